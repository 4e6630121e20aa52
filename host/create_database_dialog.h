#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace host {

// Asks where to create a database file and whether it gets the demo data.
class CreateDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateDatabaseDialog(const QString& suggestedPath, QWidget* parent = nullptr);

    QString path() const;
    bool demo() const;
    void setPath(const QString& path);
    void setDemo(bool on);

private:
    QLineEdit* path_;
    QCheckBox* demo_;
};

} // namespace host
