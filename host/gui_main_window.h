#pragma once

#include "platform/lang/qt_translations.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

namespace host {

class HostSession;
struct GuiAction;

// erp-host's main window: the database the host has open, the company and language it hands
// to the library, and the entries (menus and a tool bar) that call the library's entry points.
// Changing the company or the language writes the parameters again and calls DBSync again, as
// the ERP does when its user switches; opening or creating another database runs the host's
// whole sequence again: LibExit, unload, load, DBSync on the new connection. Its size and the
// last databases opened are kept between runs (QSettings).
class GuiMainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int maxRecent = 5;

    // Takes the session, its library loaded or not; start() binds it.
    GuiMainWindow(std::unique_ptr<HostSession> session, int company, int language, QWidget* parent = nullptr);
    ~GuiMainWindow() override;

    HostSession& session() const { return *session_; }
    int company() const;
    int language() const;
    bool bound() const { return bound_; }

    // The host's start-up with the library: loads it (unless the session has it) and binds it.
    // Returns whether DBSync succeeded; a failure is shown.
    bool start();
    // Writes the parameters and calls DBSync; a failure is shown with the library's message.
    // Returns whether DBSync succeeded.
    bool bind();
    // Opens the database at `path` and moves the library to it as the host's sequence does
    // (LibExit, unload, load, DBSync), keeping the company when the new database has it; the
    // current connection closes after that. A database that cannot be opened is reported and
    // the current one stays. Returns whether the library is bound to the new one.
    bool openDatabase(const QString& path);
    // Creates a database file (with the demo data on request) under a progress dialog, then
    // opens it. False when the creation failed or was cancelled (the file is then untouched).
    bool createDatabase(const QString& path, bool demo);

    // The language chosen when the window was last bound (1 when none was).
    static int rememberedLanguage();

    // Most recent first, at most maxRecent.
    QStringList recentDatabases() const;
    // Version of erp-host, Qt, SQLite and the library's path.
    QString aboutText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The sequence of start() and openDatabase(): the library leaves `previous` (when given),
    // this session loads it, bind().
    bool startLibrary(HostSession* previous);
    void buildActions();
    void buildMenus();
    void addAction(const GuiAction& action);
    void fillCompanies(int company);
    void updateState();
    void closeLibraryWindows();
    void updateRecentMenu();
    void rememberDatabase(const QString& path);
    void askOpenDatabase();
    void askOpenServer();
    void askCreateDatabase();
    // Shows an export's failure with its message; returns whether the call succeeded.
    bool report(const QString& what, const QString& failure);

    std::unique_ptr<HostSession> session_;
    bool bound_ = false;
    QComboBox* companies_;
    QComboBox* languages_;
    QToolBar* toolBar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QLabel* databaseLabel_;
    QLabel* userLabel_;
    QLabel* companyLabel_;
    QLabel* languageLabel_;
    QLabel* boundLabel_;
    // The library's entries, each with the exports it needs.
    std::vector<std::pair<QAction*, QByteArrayList>> libraryActions_;
    // The host's own dialogs (open, create, messages) in the language chosen.
    lang::QtTranslations qtTranslations_;
};

} // namespace host
