#pragma once

#include "hostapi/tf_fretes_ctrc.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QDate>

#include <optional>

class QLabel;
class QPushButton;

namespace ui {
class Progress;
}

namespace data {
class Connection;
}

namespace host {

class FreightBillGrid;
class HostSession;

// The host's freight bill window: the freight bills of one company and issue-date period with
// the chosen statuses, a multi-select grid, the rural property query and the matrix print
// component, and one button per print layout of the library. The buttons hand the library the
// address of the variable that holds this window.
class FreightBillWindow : public TF_Fretes_CTRC {
public:
    enum class Layout { Corvelo = 1, Tamiral = 2 };
    // The library's print exports; a missing one leaves its button disabled.
    struct Exports {
        TImpressaoFreteCTRC corvelo = nullptr;
        TImpressaoFreteCTRC tamiral = nullptr;
        static Exports resolve(const HostSession& session);
    };

    // Lists on the host's open connection, which it never closes.
    FreightBillWindow(data::Connection& connection, Exports exports, QWidget* parent = nullptr);
    ~FreightBillWindow() override;

    // Opens a window on the session's connection and library for the GUI (preview on, freed
    // when closed) and shows it.
    static FreightBillWindow* open(HostSession& session, QWidget* parent = nullptr);

    // ---- filters -------------------------------------------------------------------------
    bool setCompany(int code);  // false when the company is not in the look-up
    void setPeriod(const QDate& from, const QDate& to);
    void setStatuses(bool pendentes, bool impressos, bool cancelados);
    // Shortens the period to the issue dates of the company's bills numbered from the lowest to
    // the highest of these numbers (within the period), so that a list read for a few bills
    // holds the days they were issued on rather than the whole period. The bills the period
    // listed are all still listed; nothing changes when none of them is.
    void narrowPeriodTo(const QList<qint64>& numeros);
    // Re-reads the list with the filters on screen; the selection is forgotten.
    void refresh();

    // ---- selection and printing -----------------------------------------------------------
    // Selects the listed bill with this number after those selected before; false when the
    // list does not hold it.
    bool selectBill(qint64 numero);
    // Selects the listed bills with these numbers, in this order, after those selected before,
    // in one pass over the list. Returns the first number the list does not hold, and then
    // selects none of them.
    std::optional<qint64> selectBills(const QList<qint64>& numeros);
    // Selects every listed bill, in the list's order.
    void selectAll();
    void clearSelection();
    // What the status bar shows: the bills selected and the sum of their VALOR_TOTAL.
    int selectedCount() const;
    double selectedTotal() const;
    QString selectionSummary() const;
    // Calls the layout's export with the address of the variable holding this window. Whatever
    // the library raises comes back to the caller. With a progress, the job counts the bills
    // printed of those selected and stops at the next page break once it is cancelled
    // (ui::Abort; the job is closed and the list refreshed first).
    void print(Layout layout, ui::Progress* progress = nullptr);
    // Whether the bills selected are selected again in the list the library reads after a print
    // (on by default). A headless job that lets the window go after it turns it off: finding
    // every bill of a long list again would read the whole list a second time for nobody.
    void setKeepsSelectionAfterPrint(bool keeps) { keepsSelection_ = keeps; }
    // A headless job that lists, prints every bill once and lets the window go reads the list
    // once, as the pages reach it: the list holds a window of its last rows read (more than the
    // library's job looks ahead), its count is a statement of its own, and selectAll selects
    // every row without reading them. The print then reads the count and the rows on one
    // snapshot. A grid scrolled back past the window, or a selection of single bills out of
    // the list's order, fails (Record not found): the windows people use read the whole list.
    // Takes effect at the next refresh.
    void setReadsListOnce(bool once);
    bool canPrint(Layout layout) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildQueries();
    void showSummary();
    void buildControls();
    void presentColumns();
    // Only the titled columns, at their widths: the query's other fields are for the layouts.
    void showListColumns();
    void loadCompanies();
    void printFromButton(Layout layout);

    data::Database database_;
    data::Query fretes_;
    data::Query propriedades_;
    data::Query empresas_;
    data::DataSource source_;
    Exports exports_;
    FreightBillGrid* grid_ = nullptr;
    QPushButton* corveloButton_ = nullptr;
    QPushButton* tamiralButton_ = nullptr;
    QLabel* summary_ = nullptr;
    // The GUI's window prints to the matrix printer the host's settings name.
    bool printerFromSettings_ = false;
    bool summaryStale_ = true;
    bool keepsSelection_ = true;
    // The host's variable that holds this window, whose address the library receives.
    TF_Fretes_CTRC* variavel_ = this;
};

} // namespace host
