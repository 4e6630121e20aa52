/*
 * Lets the user type or browse to a path for a new database file and choose whether demo data goes
 * in. The line edit and the check box hold the state; path() and demo() read them at the moment of
 * the call, so a caller can fill them in before showing the dialog and read them after it is
 * accepted. Creating the database is left to the caller.
 */
#include "host/create_database_dialog.h"

#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace host {

CreateDatabaseDialog::CreateDatabaseDialog(const QString& suggestedPath, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateDatabaseDialog"));
    setWindowTitle(QStringLiteral("Criar banco de dados"));
    path_ = new QLineEdit(suggestedPath, this);
    path_->setObjectName(QStringLiteral("Arquivo"));
    path_->setMinimumWidth(380);
    auto* browse = new QPushButton(QStringLiteral("&Procurar..."), this);
    browse->setObjectName(QStringLiteral("Procurar"));
    demo_ = new QCheckBox(QStringLiteral("Incluir os &dados de demonstração"), this);
    demo_->setObjectName(QStringLiteral("Demo"));
    demo_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Criar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));

    auto* file = new QHBoxLayout;
    file->addWidget(path_, 1);
    file->addWidget(browse);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Arquivo:"), file);
    form->addRow(demo_);
    form->addRow(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        // Starts in the folder of the path typed so far. An empty answer leaves that path as it
        // was.
        const QString chosen = ui::dialogs().saveFileName(windowTitle(), QFileInfo(path()).absolutePath(),
                                                          QStringLiteral("Bancos SQLite (*.db *.sqlite)"));
        if (!chosen.isEmpty())
            setPath(chosen);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // With an empty path the dialog stays open, so an accepted dialog has a path. Blanks alone
        // count as empty, because path() trims the text.
        if (!path().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CreateDatabaseDialog::path() const { return path_->text().trimmed(); }

bool CreateDatabaseDialog::demo() const { return demo_->isChecked(); }

void CreateDatabaseDialog::setPath(const QString& path) { path_->setText(path); }

void CreateDatabaseDialog::setDemo(bool on) { demo_->setChecked(on); }

} // namespace host
