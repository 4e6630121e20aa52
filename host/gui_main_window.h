#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;

namespace host {

class HostSession;
struct GuiAction;

// erp-host's main window: the company and language the host hands to the library, and the menu
// entries that call the library's entry points. Changing the company or the language writes the
// parameters again and calls DBSync again, as the ERP does when its user switches.
class GuiMainWindow : public QMainWindow {
    Q_OBJECT
public:
    GuiMainWindow(HostSession& session, int company, int language, QWidget* parent = nullptr);

    int company() const;
    int language() const;

    // Writes the parameters and calls DBSync; a failure is shown with the library's message.
    // Returns whether DBSync succeeded.
    bool bind();

private:
    void buildMenus();
    void addAction(const GuiAction& action);
    void fillCompanies(int company);
    // Shows an export's failure with its message; returns whether the call succeeded.
    bool report(const QString& what, const QString& failure);

    HostSession& session_;
    QComboBox* companies_;
    QComboBox* languages_;
    QLabel* status_;
};

} // namespace host
