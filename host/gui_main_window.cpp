/*
 * Runs a window over one database session and the library bound to it: the company and language on
 * screen are written to the session and handed over by DBSync, and menu entries call the library's
 * exports. The constructor only builds the window, so start() must follow to load and bind the
 * library. Choosing another company or language goes straight to bind(), while opening a database
 * replaces the session and goes through startLibrary() first. Both refresh labels and entries
 * through updateState(). Failures travel as text, where empty means success, and report() shows
 * them.
 */
#include "host/gui_main_window.h"

#include "host/create_database_dialog.h"
#include "host/host_settings.h"
#include "host/printer_settings_dialog.h"
#include "host/server_location_dialog.h"
#include "host/gui_action.h"
#include "host/host_session.h"
#include "hostapi/host_interface.h"

#include "host/database/database_creator.h"
#include "platform/file/file_error.h"
#include "platform/data/connection.h"
#include "platform/data/database_location.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace host {

namespace {

// Opens the delivery map modally, as the ERP's menu does.
void openDeliveryMap(HostSession& session, QWidget*)
{
    // Looked up at each call, because opening another database unloads and reloads the library and
    // an address kept from before would be stale.
    auto function = reinterpret_cast<ExFRMapaEntregasFunction>(session.resolve(library::kExFRMapaEntregas));
    function(nullptr, 1);
}

// Registers itself before the main window is built. The last value is its place, and onToolBar
// keeps its default, so the entry gets a tool button as well.
const GuiActionRegistrar deliveryMap{
    {QStringLiteral("&Relatórios"), QStringLiteral("&Mapa de Entregas..."), {library::kExFRMapaEntregas}, &openDeliveryMap, 1}};

// These keys name values kept between runs; under a changed key the value saved earlier is no
// longer found.
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
const QString kRecentKey = QStringLiteral("databases/recent");
const QString kLanguageKey = QStringLiteral("session/language");

// A setting that cannot be written (a full disk, a folder without permission) is said; the old
// settings file stays as it was.
void keepSetting(const QString& key, const QVariant& value)
{
    try {
        HostSettings::setValue(key, value);
    } catch (const file::FileError& failure) {
        ui::dialogs().messageBox(ui::MessageKind::Error, QStringLiteral("Configurações"), failure.message());
    }
}

// Turns menu text into tool button text: "&Mapa de Entregas..." becomes "Mapa de Entregas".
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}

// Language 1 and every code outside 2 and 3 fall to the default, so the result is never empty.
QString languageName(int language)
{
    switch (language) {
    case 2: return QStringLiteral("Español");
    case 3: return QStringLiteral("English");
    default: return QStringLiteral("Português");
    }
}

// What the connection's engine says of itself; the error's text in its version when it fails.
data::Driver::Description engineOf(data::Connection& connection)
{
    try {
        return connection.engine();
    } catch (const data::DatabaseError& e) {
        // The server flag is worked out from the path here, since the engine could not answer;
        // aboutText() needs it to choose which line shows the error.
        return {QString(), e.message(), data::DatabaseLocation::isServer(connection.path())};
    }
}

// The database as people may see it: a file's path, or a server's location without a password.
QString shownLocation(const QString& location) { return data::DatabaseLocation::masked(location); }

} // namespace

// The order matters: the status labels, tool bar and menus must exist before updateState() writes
// to them. Nothing is bound here, so the status bar says the library is not bound until start()
// has run.
GuiMainWindow::GuiMainWindow(std::unique_ptr<HostSession> session, int company, int language, QWidget* parent)
    : QMainWindow(parent), session_(std::move(session))
{
    setObjectName(QStringLiteral("HostMainWindow"));
    auto* central = new QWidget(this);
    auto* box = new QGroupBox(QStringLiteral("Sessão do ERP"), central);
    auto* form = new QFormLayout(box);
    companies_ = new QComboBox(box);
    companies_->setObjectName(QStringLiteral("Empresa"));
    companies_->setMinimumWidth(360);
    languages_ = new QComboBox(box);
    languages_->setObjectName(QStringLiteral("Idioma"));
    for (int code : {1, 2, 3})
        languages_->addItem(languageName(code), code);
    // findData gives -1 for a language not in the list, and max turns that into row 0, Português.
    languages_->setCurrentIndex(std::max(0, languages_->findData(language)));
    form->addRow(QStringLiteral("Empresa:"), companies_);
    form->addRow(QStringLiteral("Idioma:"), languages_);
    auto* hint = new QLabel(QStringLiteral("Escolha a empresa e o idioma que o ERP entrega à biblioteca. "
                                           "Use a barra de ferramentas ou os menus para abrir as telas da biblioteca; "
                                           "em Arquivo, abra ou crie outro banco de dados."),
                            central);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(box);
    layout->addWidget(hint);
    layout->addStretch();
    setCentralWidget(central);

    // The object names let a label be found from outside the class; permanent widgets are not
    // hidden by temporary status messages.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setContentsMargins(8, 0, 8, 0);
        statusBar()->addPermanentWidget(l);
        return l;
    };
    databaseLabel_ = label("StatusBanco");
    userLabel_ = label("StatusUsuario");
    companyLabel_ = label("StatusEmpresa");
    languageLabel_ = label("StatusIdioma");
    boundLabel_ = label("StatusBiblioteca");

    // The company given is selected before the signals are connected, and the list is filled from
    // the session's own database.
    fillCompanies(company);
    buildActions();
    buildMenus();
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // refilling the list in openDatabase() does not bind halfway through the switch.
    connect(companies_, &QComboBox::activated, this, [this] { bind(); });
    connect(languages_, &QComboBox::activated, this, [this] { bind(); });

    resize(1000, 700);
    // With no saved geometry the byte array is empty, restoreGeometry changes nothing and the size
    // set just before stands.
    restoreGeometry(HostSettings::value(kGeometryKey).toByteArray());
    PrinterSettingsDialog::applySaved();
    rememberDatabase(session_->databasePath());
    updateState();
}

// Left to the base class, the child windows would be deleted after the session_ member, with their
// connection already gone.
GuiMainWindow::~GuiMainWindow()
{
    // Windows on the session's connection go before it does.
    closeLibraryWindows();
}

void GuiMainWindow::closeLibraryWindows()
{
    // The windows opened on the session are made to go when closed; a dialog that a caller still
    // holds (the create dialog on its stack, a progress) is not one of them and stays its owner's.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->testAttribute(Qt::WA_DeleteOnClose))
            delete child;
}

int GuiMainWindow::company() const { return companies_->currentData().toInt(); }

int GuiMainWindow::language() const { return languages_->currentData().toInt(); }

void GuiMainWindow::closeEvent(QCloseEvent* event)
{
    // keepSetting reports a failed write instead of throwing, so the window still closes.
    keepSetting(kGeometryKey, saveGeometry());
    QMainWindow::closeEvent(event);
}

// Rebuilds the list from the session's current database, so session_ must already be the new one
// when a database is switched.
void GuiMainWindow::fillCompanies(int company)
{
    companies_->clear();
    data::Database database(QStringLiteral("erp-host gui"));
    // The query reaches the session's open connection through the name of this local database
    // object, so no second connection is opened.
    database.attach(&session_->connection());
    data::Query query;
    query.setDatabaseName(database.name());
    query.setSql({QStringLiteral("select CODIGO_EMPRESA, RAZAO_SOCIAL from ORVEL_FIS.EMPRESA order by CODIGO_EMPRESA")});
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const int code = int(query.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        companies_->addItem(QStringLiteral("%1 - %2").arg(code).arg(query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()),
                            code);
    }
    // An empty table still yields one row with the code asked for, so company() returns that code
    // instead of 0.
    if (companies_->count() == 0)
        companies_->addItem(QString::number(company), company);
    // A company the database lacks falls back to the first row: with codes 1 and 3, asking for 3
    // selects row 1, and asking for 7 selects row 0, company 1.
    companies_->setCurrentIndex(std::max(0, companies_->findData(company)));
}

// Must run before buildMenus(), whose library entries are added to this tool bar.
void GuiMainWindow::buildActions()
{
    toolBar_ = addToolBar(QStringLiteral("Principal"));
    toolBar_->setObjectName(QStringLiteral("BarraPrincipal"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(40, 40));
    toolBar_->setMovable(false);
    // ToolTips must show on disabled buttons too: they say why the button is off.
    toolBar_->setAttribute(Qt::WA_AlwaysShowToolTips);
}

// Library entries are added between the file and help menus, so menus they create stand between
// those two.
void GuiMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QAction* open = file->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                    QStringLiteral("&Abrir banco de dados..."), this, [this] { askOpenDatabase(); });
    open->setObjectName(QStringLiteral("AbrirBanco"));
    open->setShortcut(QKeySequence::Open);
    QAction* server = file->addAction(style()->standardIcon(QStyle::SP_DriveNetIcon),
                                      QStringLiteral("Abrir banco no ser&vidor..."), this, [this] { askOpenServer(); });
    server->setObjectName(QStringLiteral("AbrirServidor"));
    QAction* create = file->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("&Criar banco de dados..."),
                                      this, [this] { askCreateDatabase(); });
    create->setObjectName(QStringLiteral("CriarBanco"));
    create->setShortcut(QKeySequence::New);
    // Left empty here; updateRecentMenu() fills it at each updateState().
    recentMenu_ = file->addMenu(QStringLiteral("Bancos &recentes"));
    recentMenu_->setObjectName(QStringLiteral("BancosRecentes"));
    file->addSeparator();
    QAction* printers = file->addAction(style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("&Impressoras..."),
                                        this, [this] {
                                            PrinterSettingsDialog dialog(this);
                                            ui::dialogs().showModal(&dialog);
                                        });
    printers->setObjectName(QStringLiteral("Impressoras"));
    file->addSeparator();
    // Goes through close(), so quitting from the menu also saves the geometry in closeEvent().
    QAction* quit = file->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    for (const GuiAction& action : GuiActions::all())
        addAction(action);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Aj&uda"));
    help->addAction(QStringLiteral("&Sobre o erp-host..."), this, [this] {
        ui::dialogs().messageBox(ui::MessageKind::Information, QStringLiteral("Sobre o erp-host"), aboutText());
    });
}

// Adds one registered entry to the menu it names, creating that menu when no earlier entry has. It
// stays enabled until updateState() checks its exports.
void GuiMainWindow::addAction(const GuiAction& action)
{
    QMenu* menu = nullptr;
    // Titles are compared with their mnemonic: "&Relatórios" and "Relatórios" would make two
    // menus.
    for (QAction* existing : menuBar()->actions())
        if (existing->menu() && existing->text() == action.menu)
            menu = existing->menu();
    if (!menu)
        menu = menuBar()->addMenu(action.menu);
    // Only the icon depends on this; the entry otherwise works like the others.
    const bool isMap = action.requiredExports.contains(QByteArray(library::kExFRMapaEntregas));
    QAction* entry = menu->addAction(style()->standardIcon(isMap ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileDialogContentsView),
                                     action.text);
    entry->setIconText(withoutMnemonic(action.text));
    if (action.onToolBar)
        toolBar_->addAction(entry);
    // Kept so that updateState() can check the exports again after each load of the library.
    libraryActions_.emplace_back(entry, action.requiredExports);
    // The action is captured by value, so the entry does not depend on the registry's storage,
    // which moves when the vector grows. The session is read through this at the moment of the
    // click, so after a database switch the entry works on the new one.
    connect(entry, &QAction::triggered, this, [this, action] {
        report(action.text, HostSession::callExport([&] {
            // Abort is caught inside the callable, so callExport sees a normal return and report()
            // shows nothing.
            try {
                action.run(*session_, this);
            } catch (const ui::Abort&) {
                // Cancelled by the user: nothing to report.
            }
        }));
    });
}

// Brings everything on screen in line with the current session, the chosen company and language,
// and bound_. It must run after any of them changes, including after a failed load or bind.
void GuiMainWindow::updateState()
{
    for (auto& [entry, required] : libraryActions_) {
        QStringList missing;
        for (const QByteArray& name : required)
            if (!session_->exports(name.constData()))
                missing << QString::fromLatin1(name);
        entry->setEnabled(missing.isEmpty());
        // The tooltip is rebuilt from the entry's own text, which never changes, so repeated
        // updates do not pile up. With exports A and B missing it ends in "não exporta A, B".
        const QString text = withoutMnemonic(entry->text());
        entry->setToolTip(missing.isEmpty() ? text
                                            : QStringLiteral("%1: a biblioteca não exporta %2").arg(text, missing.join(QStringLiteral(", "))));
    }
    const QString companyText = companies_->currentText();
    const QString location = session_->databasePath();
    // A file shows its name alone in the title, while the status bar has the full path; a server
    // location is masked in both places.
    const QString title = data::DatabaseLocation::isServer(location) ? shownLocation(location) : QFileInfo(location).fileName();
    setWindowTitle(QStringLiteral("%1 — %2 — ERP Expedição").arg(companyText, title));
    databaseLabel_->setText(QStringLiteral("Banco: %1").arg(shownLocation(location)));
    userLabel_->setText(QStringLiteral("Usuário: %1").arg(session_->connection().userName()));
    companyLabel_->setText(QStringLiteral("Empresa: %1").arg(companyText));
    languageLabel_->setText(QStringLiteral("Idioma: %1").arg(languageName(language())));
    boundLabel_->setText(bound_ ? QStringLiteral("Biblioteca ligada") : QStringLiteral("Biblioteca não ligada"));
    updateRecentMenu();
}

bool GuiMainWindow::start() { return startLibrary(nullptr); }

// On success the result is that of bind(). When loading fails, bind() is not called and bound_
// stays false, so the window remains usable to open another database.
bool GuiMainWindow::startLibrary(HostSession* previous)
{
    // Cleared first, so a binding to the previous session is not shown as still valid if the load
    // fails.
    bound_ = false;
    const QString failure = HostSession::callExport([&] { session_->startLibrary(previous); });
    if (!failure.isEmpty()) {
        updateState();
        return report(QStringLiteral("Carregar a biblioteca"), failure);
    }
    return bind();
}

bool GuiMainWindow::bind()
{
    // The parameters and the current company are set before dbSync, so the library is bound with
    // the choices now on screen. A step that throws skips those after it.
    const QString failure = HostSession::callExport([this] {
        session_->writeParameters(session_->defaultParameters(language(), company()));
        session_->setCurrentCompany(company());
        session_->dbSync();
    });
    bound_ = failure.isEmpty();
    qtTranslations_.setLanguage(language());
    // Written only on a change, and even when DBSync failed. A missing setting reads as 0, so the
    // first bind with language 1 stores it.
    if (HostSettings::value(kLanguageKey).toInt() != language())
        keepSetting(kLanguageKey, language());
    // Runs before report(), so the status bar already shows the outcome while the message is open.
    updateState();
    return report(QStringLiteral("DBSync"), failure);
}

// The new session is opened while the old one is still in place, and only then are they exchanged.
// After the exchange there is no way back: a library that fails to start leaves the window on the
// new database, unbound.
bool GuiMainWindow::openDatabase(const QString& path)
{
    std::unique_ptr<HostSession> next;
    try {
        // The user name of the current session is carried over to the new one.
        next = std::make_unique<HostSession>(path, session_->connection().userName());
    } catch (const data::DatabaseError& e) {
        return report(QStringLiteral("Abrir banco de dados"), e.message());
    }
    // These windows use the old connection, so they go before the sessions are exchanged.
    closeLibraryWindows();
    const std::unique_ptr<HostSession> previous = std::exchange(session_, std::move(next));
    // company() is read before fillCompanies() clears the list. With nothing selected it gives 0,
    // and company 1 is asked for instead.
    fillCompanies(company() > 0 ? company() : 1);
    rememberDatabase(session_->databasePath());
    // The previous connection closes when `previous` goes, after the library let go of it.
    return startLibrary(previous.get());
}

// Cancelling returns false without a message, while an error is shown first. Only a completed
// creation goes on to openDatabase(), whose result is then returned.
bool GuiMainWindow::createDatabase(const QString& path, bool demo)
{
    hostdb::CreateOptions options;
    options.path = path;
    options.demo = demo;
    options.force = QFileInfo(path).isFile(); // the user confirmed replacing it
    QString failure;
    {
        // The block ends the progress dialog before a message is shown or the database is opened.
        // The options hold a pointer into the dialog, so they must not be used for a creation
        // after it.
        ui::ProgressDialog dialog(this, QStringLiteral("Criando o banco de dados"));
        options.progress = &dialog.progress();
        dialog.progress().start(options.steps(), QStringLiteral("Etapas"));
        try {
            hostdb::DatabaseCreator::create(options);
        } catch (const ui::Abort&) {
            return false;
        } catch (const data::DatabaseError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!report(QStringLiteral("Criar banco de dados"), failure))
        return false;
    return openDatabase(path);
}

void GuiMainWindow::askOpenDatabase()
{
    // The dialog starts in the current database's folder, or in the home folder when that database
    // is on a server and has none. An empty answer opens nothing.
    const QString path = ui::dialogs().openFileName(QStringLiteral("Abrir banco de dados"),
                                                    data::DatabaseLocation::isServer(session_->databasePath())
                                                        ? QDir::homePath()
                                                        : QFileInfo(session_->databasePath()).absolutePath(),
                                                    QStringLiteral("Bancos SQLite (*.db *.sqlite);;Todos os arquivos (*)"));
    if (!path.isEmpty())
        openDatabase(path);
}

void GuiMainWindow::askOpenServer()
{
    ServerLocationDialog dialog(this);
    // The last server opened, if any, fills the fields.
    for (const QString& recent : recentDatabases())
        if (dialog.setLocation(recent))
            break;
    if (ui::dialogs().showModal(&dialog) == ui::Result::OK && !dialog.location().isEmpty())
        openDatabase(dialog.location());
}

void GuiMainWindow::askCreateDatabase()
{
    const QString current = session_->databasePath();
    const QDir folder = data::DatabaseLocation::isServer(current) ? QDir::home() : QFileInfo(current).absoluteDir();
    CreateDatabaseDialog dialog(folder.filePath(QStringLiteral("novo.db")), this);
    if (ui::dialogs().showModal(&dialog) != ui::Result::OK)
        return;
    // The question is asked only when the path exists, and its default answer is No. Any answer
    // but Yes leaves without creating.
    if (QFileInfo(dialog.path()).exists()
        && ui::dialogs().messageBox(ui::MessageKind::Confirmation, QStringLiteral("Criar banco de dados"),
                                    QStringLiteral("%1 já existe. Substituir?").arg(dialog.path()),
                                    ui::Button::Yes | ui::Button::No, ui::Result::No)
               != ui::Result::Yes)
        return;
    createDatabase(dialog.path(), dialog.demo());
}

int GuiMainWindow::rememberedLanguage()
{
    const int language = HostSettings::value(kLanguageKey).toInt();
    // A missing or unreadable setting gives 0 and a stored 7 is out of range; both become 1.
    return language >= 1 && language <= 3 ? language : 1;
}

QStringList GuiMainWindow::recentDatabases() const
{
    // Cut on reading as well as on writing, so a longer stored list still gives at most maxRecent
    // entries.
    return HostSettings::value(kRecentKey).toStringList().mid(0, maxRecent);
}

void GuiMainWindow::rememberDatabase(const QString& path)
{
    // The list is kept in the clear: a location that carries a password is not kept.
    if (shownLocation(path) != path)
        return;
    QStringList recent = recentDatabases();
    // Removed before it is put in front, so a path appears once: opening C with A, B, C stored
    // gives C, A, B. A sixth path pushes the oldest out.
    recent.removeAll(path);
    recent.prepend(path);
    keepSetting(kRecentKey, recent.mid(0, maxRecent));
}

void GuiMainWindow::updateRecentMenu()
{
    recentMenu_->clear();
    const QStringList recent = recentDatabases();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        // The number doubles as the keyboard mnemonic: the first entry reads "&1" and its path.
        // The path is captured by value because the list is local.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this, [this, path] { openDatabase(path); });
        // A file that is gone stays listed but disabled. Servers are enabled without being
        // contacted, so refreshing the menu does not wait on a network.
        entry->setEnabled(data::DatabaseLocation::isServer(path) || QFileInfo(path).isFile());
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

QString GuiMainWindow::aboutText() const
{
    data::Connection& connection = session_->connection();
    const data::Driver::Description engine = engineOf(connection);
    const bool server = engine.server;
    // The engine's version goes to one of the two lines and a fixed text to the other, depending
    // on whether the database is on a server.
    const QString sqlite = server ? QStringLiteral("não usado por este banco") : engine.version;
    const QString serverText = server ? engine.version : QStringLiteral("nenhum (banco em arquivo)");
    return QStringLiteral("erp-host %1, o programa que faz as vezes do ERP para a biblioteca de expedição.\n\n"
                          "Qt %2 (em execução: %3)\nSQLite %4\nServidor de banco: %5\n"
                          "Biblioteca: %6\nBanco: %7")
        .arg(QStringLiteral(ERP_HOST_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()), sqlite,
             serverText, QDir::cleanPath(LibraryLoader::defaultPath()), shownLocation(session_->databasePath()));
}

// Returns its verdict so that callers can show a failure and return in one statement.
bool GuiMainWindow::report(const QString& what, const QString& failure)
{
    if (failure.isEmpty())
        return true;
    ui::dialogs().messageBox(ui::MessageKind::Error, what, failure);
    return false;
}

} // namespace host
