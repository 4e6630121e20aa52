#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace host {

// Asks where a database server is: host (a name, an address or the folder of a local socket),
// port, database and user, and optionally a password file. The password itself is never typed
// here: it comes from the password file (~/.pgpass, $PGPASSFILE or the file named), so it never
// lands in a location, a recent-databases list or a message.
class ServerLocationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerLocationDialog(QWidget* parent = nullptr);

    // "postgresql://user@host:port/database[?passfile=FILE]", each part percent-encoded; empty
    // while the database is not given.
    QString location() const;
    // Fills the fields from a location of that form (what location() gives); false when the text
    // is not one.
    bool setLocation(const QString& location);

    void setHost(const QString& host);
    void setPort(int port);
    void setDatabase(const QString& database);
    void setUser(const QString& user);
    void setPasswordFile(const QString& file);

private:
    QLineEdit* host_;
    QSpinBox* port_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* passwordFile_;
    QLabel* problem_;
};

} // namespace host
