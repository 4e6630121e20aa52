#include "host/server_location_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QUrlQuery>

namespace host {

namespace {

// PostgreSQL's standard port, used when a location names none.
constexpr int kDefaultPort = 5432;

// Escapes the characters that delimit a location, so a part may contain them: the socket folder
// /var/run/postgresql becomes %2Fvar%2Frun%2Fpostgresql. The result is plain ASCII, which makes
// fromLatin1 enough.
QString encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

QLineEdit* field(QWidget* parent, const char* name, const QString& text = {})
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(300);
    return edit;
}

} // namespace

ServerLocationDialog::ServerLocationDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ServerLocationDialog"));
    setWindowTitle(QStringLiteral("Abrir banco de dados no servidor"));
    host_ = field(this, "Servidor", QStringLiteral("localhost"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("Porta"));
    // The same limits that setLocation checks; a spin box would silently clamp a value outside
    // them.
    port_->setRange(1, 65535);
    port_->setValue(kDefaultPort);
    database_ = field(this, "Banco");
    user_ = field(this, "Usuario");
    passwordFile_ = field(this, "ArquivoSenhas");
    passwordFile_->setPlaceholderText(QStringLiteral("~/.pgpass ou $PGPASSFILE"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Problema"));
    problem_->setStyleSheet(QStringLiteral("color: #a00000"));
    auto* note = new QLabel(QStringLiteral("A senha é lida do arquivo de senhas do PostgreSQL; ela não é digitada nem guardada aqui."), this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Abrir"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Servidor:"), host_);
    form->addRow(QStringLiteral("&Porta:"), port_);
    form->addRow(QStringLiteral("&Banco de dados:"), database_);
    form->addRow(QStringLiteral("&Usuário:"), user_);
    form->addRow(QStringLiteral("Arquivo de &senhas:"), passwordFile_);
    form->addRow(note);
    form->addRow(problem_);
    form->addRow(buttons);

    // Checks the server before the database and shows one message at a time; the dialog stays open
    // until both are there.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (host_->text().trimmed().isEmpty())
            problem_->setText(QStringLiteral("Informe o servidor."));
        else if (database_->text().trimmed().isEmpty())
            problem_->setText(QStringLiteral("Informe o banco de dados."));
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString ServerLocationDialog::location() const
{
    const QString host = host_->text().trimmed();
    const QString database = database_->text().trimmed();
    if (host.isEmpty() || database.isEmpty())
        return {};
    const QString user = user_->text().trimmed();
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += encoded(user) + u'@';
    text += encoded(host) + u':' + QString::number(port_->value()) + u'/' + encoded(database);
    const QString passwordFile = passwordFile_->text().trimmed();
    if (!passwordFile.isEmpty())
        text += QStringLiteral("?passfile=") + encoded(passwordFile);
    return text;
}

bool ServerLocationDialog::setLocation(const QString& location)
{
    // scheme://[user@]host[:port]/database[?passfile=FILE]; a socket folder comes
    // percent-encoded as the host, which a generic URL parser refuses.
    QString rest = location.trimmed();
    bool known = false;
    for (const QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (rest.startsWith(scheme)) {
            // Tries both spellings of the scheme; location() writes the first, so a text read with
            // the short one comes back with the long one.
            rest = rest.mid(scheme.size());
            known = true;
            break;
        }
    // The first slash ends the server part, since slashes inside it are escaped. A position of 0
    // means there is no server, -1 no database part.
    const qsizetype slash = rest.indexOf(u'/');
    if (!known || slash <= 0)
        return false;
    const QString authority = rest.left(slash);
    QString path = rest.mid(slash + 1);
    QString passwordFile;
    if (const qsizetype question = path.indexOf(u'?'); question >= 0) {
        // Other options in the query are ignored, so they are missing from what location() later
        // returns.
        passwordFile = QUrlQuery(path.mid(question + 1)).queryItemValue(QStringLiteral("passfile"), QUrl::FullyDecoded);
        path.truncate(question);
    }
    // Without an @ this is -1, and mid(0) below takes the whole text as server and port.
    const qsizetype at = authority.lastIndexOf(u'@');
    QString hostPort = authority.mid(at + 1);
    int port = kDefaultPort;
    if (const qsizetype colon = hostPort.lastIndexOf(u':'); colon >= 0) {
        bool ok = false;
        port = hostPort.mid(colon + 1).toInt(&ok);
        // toInt also fails on an empty text, so "db1:" is refused rather than given the default
        // port.
        if (!ok || port < 1 || port > 65535)
            return false;
        hostPort.truncate(colon);
    }
    // Decoded only after the splitting; done earlier, an escaped slash or colon would be taken for
    // a delimiter.
    const QString host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    const QString database = QUrl::fromPercentEncoding(path.toUtf8());
    if (host.isEmpty() || database.isEmpty())
        return false;
    // A password written in the location is not carried over: it is not shown or kept here.
    const QString userInfo = at >= 0 ? authority.left(at) : QString();
    // The fields change only from here on, after every check, so a refused location leaves the
    // dialog as it was. The user name ends at the first colon: "ana:x" gives "ana", and without an
    // @ the field is emptied.
    setUser(QUrl::fromPercentEncoding(userInfo.section(u':', 0, 0).toUtf8()));
    setHost(host);
    setPort(port);
    setDatabase(database);
    // Set even when empty, so a file left from an earlier location does not stay with the new one.
    setPasswordFile(passwordFile);
    return true;
}

void ServerLocationDialog::setHost(const QString& host) { host_->setText(host); }
void ServerLocationDialog::setPort(int port) { port_->setValue(port); }
void ServerLocationDialog::setDatabase(const QString& database) { database_->setText(database); }
void ServerLocationDialog::setUser(const QString& user) { user_->setText(user); }
void ServerLocationDialog::setPasswordFile(const QString& file) { passwordFile_->setText(file); }

} // namespace host
