#include "host/gui_main_window.h"

#include "host/gui_action.h"
#include "host/host_session.h"
#include "hostapi/host_interface.h"

#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace host {

namespace {

// Opens the delivery map modally, as the ERP's menu does.
void openDeliveryMap(HostSession& session, QWidget*)
{
    auto function = reinterpret_cast<ExFRMapaEntregasFunction>(session.resolve(library::kExFRMapaEntregas));
    function(nullptr, 1);
}

const GuiActionRegistrar deliveryMap{
    {QStringLiteral("&Relatórios"), QStringLiteral("&Mapa de Entregas..."), {library::kExFRMapaEntregas}, &openDeliveryMap}};

} // namespace

GuiMainWindow::GuiMainWindow(HostSession& session, int company, int language, QWidget* parent)
    : QMainWindow(parent), session_(session)
{
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("ERP — Expedição"));
    auto* central = new QWidget(this);
    auto* form = new QFormLayout(central);
    companies_ = new QComboBox(central);
    companies_->setObjectName(QStringLiteral("Empresa"));
    languages_ = new QComboBox(central);
    languages_->setObjectName(QStringLiteral("Idioma"));
    languages_->addItem(QStringLiteral("Português"), 1);
    languages_->addItem(QStringLiteral("Español"), 2);
    languages_->addItem(QStringLiteral("English"), 3);
    languages_->setCurrentIndex(std::max(0, languages_->findData(language)));
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("Status"));
    form->addRow(QStringLiteral("Empresa:"), companies_);
    form->addRow(QStringLiteral("Idioma:"), languages_);
    form->addRow(status_);
    setCentralWidget(central);
    fillCompanies(company);
    buildMenus();
    connect(companies_, &QComboBox::activated, this, [this] { bind(); });
    connect(languages_, &QComboBox::activated, this, [this] { bind(); });
    resize(480, 160);
}

int GuiMainWindow::company() const { return companies_->currentData().toInt(); }

int GuiMainWindow::language() const { return languages_->currentData().toInt(); }

void GuiMainWindow::fillCompanies(int company)
{
    data::Database database(QStringLiteral("erp-host gui"));
    database.attach(&session_.connection());
    data::Query query;
    query.setDatabaseName(database.name());
    query.setSql({QStringLiteral("select CODIGO_EMPRESA, RAZAO_SOCIAL from ORVEL_FIS.EMPRESA order by CODIGO_EMPRESA")});
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const int code = int(query.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        companies_->addItem(QStringLiteral("%1 - %2").arg(code).arg(query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()),
                            code);
    }
    if (companies_->count() == 0)
        companies_->addItem(QString::number(company), company);
    companies_->setCurrentIndex(std::max(0, companies_->findData(company)));
}

void GuiMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    file->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    for (const GuiAction& action : GuiActions::all())
        addAction(action);
}

void GuiMainWindow::addAction(const GuiAction& action)
{
    QMenu* menu = nullptr;
    for (QAction* existing : menuBar()->actions())
        if (existing->menu() && existing->text() == action.menu)
            menu = existing->menu();
    if (!menu)
        menu = menuBar()->addMenu(action.menu);
    QAction* entry = menu->addAction(action.text);
    bool available = true;
    for (const QByteArray& name : action.requiredExports)
        available = available && session_.exports(name.constData());
    entry->setEnabled(available);
    if (!available)
        entry->setToolTip(QStringLiteral("A biblioteca não exporta %1").arg(QString::fromLatin1(action.requiredExports.join(", "))));
    connect(entry, &QAction::triggered, this, [this, action] {
        report(action.text, HostSession::callExport([&] { action.run(session_, this); }));
    });
}

bool GuiMainWindow::bind()
{
    const QString failure = HostSession::callExport([this] {
        session_.writeParameters(session_.defaultParameters(language(), company()));
        session_.setCurrentCompany(company());
        session_.dbSync();
    });
    status_->setText(failure.isEmpty() ? QStringLiteral("Biblioteca ligada: empresa %1, idioma %2").arg(company()).arg(language())
                                       : QStringLiteral("DBSync falhou"));
    return report(QStringLiteral("DBSync"), failure);
}

bool GuiMainWindow::report(const QString& what, const QString& failure)
{
    if (failure.isEmpty())
        return true;
    QMessageBox::critical(this, what, failure);
    return false;
}

} // namespace host
