/*
 * Lists a company's freight bills by period and status, lets the user select some, and hands the
 * window itself to one of two library exports that print them. Construction attaches a database of
 * its own to the host's connection, then prepares the queries, the controls and the company list.
 * refresh() copies the filters into the parameters of fretes_ and opens it; source_ announces the
 * opening, and the grid, the columns and the summary follow from that signal. The filter setters
 * only change the controls, so refresh() must come after them. print() works on the current
 * selection and, where asked, keeps it while the library reads the list again.
 */
#include "host/freight_bill_window.h"

#include "hostapi/host_interface.h"

#include "host/freight_bill_grid.h"
#include "host/host_session.h"
#include "host/host_settings.h"
#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/data/query_model.h"
#include "platform/data/read_transaction.h"
#include "platform/text/number_format.h"
#include "platform/ui/abort.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"
#include "platform/ui/progress_dialog.h"

#include <QAction>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace host {

namespace {

// The grid shows the first columns of the freight query; the rest are there for the print layouts.
constexpr int shownColumnCount = 6;

// The shown columns as a clerk reads them: title and width (0 stretches with the window).
struct ShownColumn {
    const char* field;
    const char* title;
    int width;
};
// The order must match the first six columns of freightSql(): titles are set by field name, but
// widths are set by position. The titles hold accented letters and are read as UTF-8.
constexpr ShownColumn shownColumns[shownColumnCount] = {
    {"NUMERO_CTRC", "Número", 80},          {"STATUS", "Situação", 90},
    {"DATA_EMISSAO", "Emissão", 90},        {"NOME_REMETENTE", "Remetente", 230},
    {"NOME_DESTINATARIO", "Destinatário", 230}, {"VALOR_TOTAL", "Valor total (R$)", 0},
};

QString statusText(const QVariant& value)
{
    const QString code = value.toString();
    if (code == QLatin1String("P")) return QStringLiteral("Pendente");
    if (code == QLatin1String("I")) return QStringLiteral("Impresso");
    if (code == QLatin1String("C")) return QStringLiteral("Cancelado");
    return code;
}

// The bills the filters list, without the columns: what the list reads and what its count counts.
const QStringList& freightFilter()
{
    // The select lists put in front of this text must use the alias CF. BETWEEN takes in both
    // ends, but refresh() passes the start of each day, so a bill issued at 15:00 on the last day
    // falls outside the period.
    static const QStringList sql = {
        QStringLiteral("  FROM ORVEL_FRO.CONHECIMENTO_FRETE CF"),
        QStringLiteral(" WHERE CF.CODIGO_EMPRESA = :Empresa"),
        QStringLiteral("   AND CF.STATUS IN (:Pendentes, :Impressos, :Cancelados)"),
        QStringLiteral("   AND CF.DATA_EMISSAO BETWEEN :Data_Inicial AND :Data_Final"),
    };
    return sql;
}

const QStringList& freightCountSql()
{
    // Built on the same filter as the list, so it takes the same parameters and its count agrees
    // with the rows the list returns.
    static const QStringList sql = QStringList{QStringLiteral("SELECT COUNT(*) CONHECIMENTOS")} + freightFilter();
    return sql;
}

// A list read once holds this many of its last rows: more than the library's print job looks
// ahead for its look-ups (512 bills) with a packet read beyond them.
constexpr int kListWindowRows = 1024;

const QStringList& freightSql()
{
    // A new column belongs after the sixth, because the grid shows the first six by position and
    // hides the rest. SEQUENCIAL_CTRC must stay in the list: the grid uses it as the key for
    // selecting rows again.
    static const QStringList sql = QStringList{
        QStringLiteral("SELECT CF.NUMERO_CTRC, CF.STATUS, CF.DATA_EMISSAO, CF.NOME_REMETENTE, CF.NOME_DESTINATARIO,"),
        QStringLiteral("       CF.VALOR_TOTAL, CF.SEQUENCIAL_CTRC, CF.CODIGO_NATUREZA_OPERACAO,"),
        QStringLiteral("       CF.END_REMETENTE, CF.CID_REMETENTE, CF.UF_REMETENTE, CF.CPF_CNPJ_REMETENTE, CF.RG_INSC_REMETENTE,"),
        QStringLiteral("       NVL(CF.PROPRIEDADE_RURAL_REMETENTE, 0) PROPRIEDADE_RURAL_REMETENTE, CF.ID_PROPRIEDADE_REMETENTE,"),
        QStringLiteral("       CF.END_DESTIN, CF.CID_DESTIN, CF.UF_DESTIN,"),
        QStringLiteral("       CF.ENDERECO_DESTINATARIO, CF.CIDADE_DESTINATARIO, CF.UF_DESTINATARIO,"),
        QStringLiteral("       CF.CPF_CNPJ_DESTINATARIO, CF.RG_INSC_DESTINATARIO,"),
        QStringLiteral("       NVL(CF.PROPRIEDADE_RURAL_DESTINATARIO, 0) PROPRIEDADE_RURAL_DESTINATARIO, CF.ID_PROPRIEDADE_DESTINATARIO,"),
        QStringLiteral("       CF.NOME_CONSIGNATARIO, CF.ENDERECO_CONSIGNATARIO, CF.CIDADE_CONSIGNATARIO, CF.UF_CONSIGNATARIO,"),
        QStringLiteral("       CF.QUEMPAGA, CF.SEQUENCIAL_NOTA_SAIDA_FRETE,"),
        QStringLiteral("       CF.PESO_FRETE, CF.VALOR_SUBTOTAL, CF.VALOR_SEC_CAT, CF.VALOR_PEDAGIO, CF.VALOR_DESPESAS,"),
        QStringLiteral("       CF.VALOR_OUTROS, CF.BASE_CALCULO, CF.ALIQUOTA, CF.VALOR_ICMS,"),
        QStringLiteral("       CF.DESCRICAO_NATUREZA, CF.QTDE_VOLUMES, CF.ESPECIE, CF.PESO_FATURA, CF.M3_LITROS, CF.TOTAL_FATURA,"),
        QStringLiteral("       CF.NOTA_SAIDA_TRANSPORTADA, CF.OBSERVACAO,"),
        QStringLiteral("       CF.RAZAO_SOCIAL_TRANSPORTADORA, CF.ENDERECO_TRANSPORTADORA, CF.CIDADE_TRANSPORTADORA,"),
        QStringLiteral("       CF.CGC_TRANSPORTADORA, CF.TELEFONE_TRANSPORTADORA,"),
        QStringLiteral("       CF.NOME_MOTORISTA, CF.CNH_MOTORISTA, CF.RG_MOTORISTA, CF.CPF_MOTORISTA, CF.FONE_MOTORISTA,"),
        QStringLiteral("       CF.PLACA, CF.PLACA_CARRETA, CF.CIDADE_PLACA"),
    } + freightFilter() + QStringList{QStringLiteral(" ORDER BY CF.NUMERO_CTRC")};
    return sql;
}

// The property, the city and state of its postal code (its own when the code is unknown), its
// producer registration and its CNPJ or else its owner's CPF/CNPJ, already kept in CPF.
const QStringList& propertySql()
{
    // The left joins keep the property when its postal code or city is not found. City and state
    // fall back separately: a known code without a city row gives the state of the code and the
    // city of the property.
    static const QStringList sql = {
        QStringLiteral("SELECT PR.PROPRIEDADE, NVL(CI.NOME, PR.CIDADE) CIDADE, NVL(CE.UF, PR.UF) UF,"),
        QStringLiteral("       PR.CPF, PR.INSCRICAO"),
        QStringLiteral("  FROM ORVEL_FIN.PROPRIEDADE_RURAL PR"),
        QStringLiteral("  LEFT JOIN ORVEL_FIN.CEP CE ON CE.CEP = PR.CEP"),
        QStringLiteral("  LEFT JOIN ORVEL_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE"),
        QStringLiteral(" WHERE PR.ID_PROPRIEDADE = :PROPRIEDADE"),
    };
    return sql;
}

// Each window lists through a database of its own name on the host's connection.
QString nextDatabaseName()
{
    // The counter only goes up, so a name is not given out again after its window closes; the
    // first window gets Host_Fretes_CTRC_1.
    static std::atomic<int> counter{0};
    return QStringLiteral("Host_Fretes_CTRC_%1").arg(++counter);
}

// Gives back the widget in its own type, so that it can be created, named and assigned in one
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FreightBillWindow::Exports FreightBillWindow::Exports::resolve(const HostSession& session)
{
    // The casts are not checked by the compiler: both exports must have exactly the signature and
    // calling convention of TImpressaoFreteCTRC. A null pointer here is what canPrint() reports as
    // a layout that cannot be printed.
    return {reinterpret_cast<TImpressaoFreteCTRC>(session.resolve(library::kExImpressaoFreteCTRCCorvelo)),
            reinterpret_cast<TImpressaoFreteCTRC>(session.resolve(library::kExImpressaoFreteCTRCTamiral))};
}

FreightBillWindow::FreightBillWindow(data::Connection& connection, Exports exports, QWidget* parent)
    : TF_Fretes_CTRC(parent),
      database_(nextDatabaseName(), connection.session()),
      fretes_(connection.session()),
      propriedades_(connection.session()),
      empresas_(connection.session()),
      source_(&fretes_),
      exports_(exports)
{
    setObjectName(QStringLiteral("F_Fretes_CTRC"));
    setWindowTitle(QStringLiteral("Conhecimentos de Frete (CTRC)"));
    // The steps build on each other: the queries need the attached database, and loadCompanies()
    // needs both its query and the combo box that buildControls() creates.
    database_.attach(&connection);
    buildQueries();
    buildControls();
    loadCompanies();
}

FreightBillWindow::~FreightBillWindow()
{
    // The grid's model and the status bar watch the data source: let them go before the queries.
    source_.disconnect(this);
    // As a child widget the grid would otherwise be deleted by the QWidget destructor, which runs
    // after the members source_ and fretes_ are already gone.
    delete grid_;
    source_.setQuery(nullptr);
}

// Opens the window for interactive use, with a preview and the printer taken from the settings.
// The window deletes itself when closed, so the returned pointer is good only until then. The list
// is opened before show(), which leaves the summary to be filled in by showEvent().
FreightBillWindow* FreightBillWindow::open(HostSession& session, QWidget* parent)
{
    auto* window = new FreightBillWindow(session.connection(), Exports::resolve(session), parent);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->RDprint1->setPreview(true);
    window->printerFromSettings_ = true;
    window->refresh();
    window->show();
    return window;
}

void FreightBillWindow::buildQueries()
{
    for (data::Query* query : {&fretes_, &propriedades_, &empresas_})
        query->setDatabaseName(database_.name());
    fretes_.setSql(freightSql());
    // The list is read as far as it is used: a print of every bill reads it whole, once; the
    // refresh after a print reads the rows the grid shows.
    fretes_.setFetchOnDemand(true);
    propriedades_.setSql(propertySql());
    empresas_.setSql({QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA ORDER BY CODIGO_EMPRESA")});
    // The form's query pointers refer to members of this window, so they hold only as long as the
    // window does.
    Q_Fretes = &fretes_;
    Q_PropriedadeRural = &propriedades_;
}

void FreightBillWindow::buildControls()
{
    grid_ = new FreightBillGrid(source_, this);
    DBGrid1 = grid_;
    presentColumns();
    DBLookupComboBox1 = named(new QComboBox(this), "DBLookupComboBox1");
    cbPendentes = named(new QCheckBox(QStringLiteral("Pendentes"), this), "cbPendentes");
    cbImpressos = named(new QCheckBox(QStringLiteral("Impressos"), this), "cbImpressos");
    cbCancelados = named(new QCheckBox(QStringLiteral("Cancelados"), this), "cbCancelados");
    // Only the pending bills are listed until the user or setStatuses() chooses otherwise.
    cbPendentes->setChecked(true);
    RDprint1 = named(new matrix::PrintComponent(this), "RDprint1");
    RDprint1->setTitle(QStringLiteral("Conhecimentos de frete"));
    ZiriroDateTimeEdit1 = named(new ui::DateEdit(this), "ZiriroDateTimeEdit1");
    ZiriroDateTimeEdit2 = named(new ui::DateEdit(this), "ZiriroDateTimeEdit2");

    auto* listar = named(new QPushButton(QStringLiteral("&Listar"), this), "B_Lista");
    corveloButton_ = named(new QPushButton(QStringLiteral("Imprimir modelo &1"), this), "B_ImprimeCorvelo");
    tamiralButton_ = named(new QPushButton(QStringLiteral("Imprimir modelo &2"), this), "B_ImprimeTamiral");
    // A layout without its export keeps its button disabled; print() checks again for callers that
    // do not go through a button.
    corveloButton_->setEnabled(canPrint(Layout::Corvelo));
    tamiralButton_->setEnabled(canPrint(Layout::Tamiral));
    auto* todos = named(new QPushButton(QStringLiteral("Selecionar &todos"), this), "B_SelecionaTodos");
    auto* limpar = named(new QPushButton(QStringLiteral("Limpar s&eleção"), this), "B_LimpaSelecao");
    connect(todos, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(limpar, &QPushButton::clicked, this, [this] { clearSelection(); });
    connect(listar, &QPushButton::clicked, this, [this] { refresh(); });
    connect(corveloButton_, &QPushButton::clicked, this, [this] { printFromButton(Layout::Corvelo); });
    connect(tamiralButton_, &QPushButton::clicked, this, [this] { printFromButton(Layout::Tamiral); });

    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Empresa"), DBLookupComboBox1);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(ZiriroDateTimeEdit1);
    periodo->addWidget(ZiriroDateTimeEdit2);
    filtros->addRow(QStringLiteral("Emissão de / até"), periodo);
    auto* situacao = new QHBoxLayout;
    // The casts give the braced list one element type, without which the loop over check boxes and
    // a button would not compile.
    for (QWidget* w : {static_cast<QWidget*>(cbPendentes), static_cast<QWidget*>(cbImpressos),
                       static_cast<QWidget*>(cbCancelados), static_cast<QWidget*>(listar)})
        situacao->addWidget(w);
    filtros->addRow(QStringLiteral("Situação"), situacao);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(todos);
    botoes->addWidget(limpar);
    botoes->addStretch();
    botoes->addWidget(corveloButton_);
    botoes->addWidget(tamiralButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    // The stretch factor gives the grid the spare height when the window grows.
    layout->addWidget(grid_, 1);
    layout->addLayout(botoes);
    auto* status = named(new QStatusBar(this), "StatusBar");
    summary_ = named(new QLabel(status), "Selecao");
    status->addWidget(summary_, 1);
    layout->addWidget(status);
    // Also when the list is read again (Listar, or the library's refresh after a print).
    connect(grid_, &FreightBillGrid::selectedRowsChanged, this, &FreightBillWindow::showSummary);
    // Opening or closing the list changes the total in the summary even when the selection stays
    // empty.
    connect(&source_, &data::DataSource::activeChanged, this, &FreightBillWindow::showSummary);
    // Whoever reads the list again (Listar, the library after a print), it keeps its columns.
    connect(&source_, &data::DataSource::activeChanged, this, [this](bool active) {
        if (active)
            showListColumns();
    });
    // The key is what keepSelection() notes before a print, since row numbers can change when the
    // list is read again.
    grid_->setKeyField(QStringLiteral("SEQUENCIAL_CTRC"));
    auto* close = new QAction(this);
    close->setShortcut(Qt::Key_Escape);
    // With the window context Escape works whichever control has the focus; the action must also
    // be added to the window for the shortcut to be active.
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    // The window is not visible yet, so this only marks the summary as stale.
    showSummary();
    resize(900, 560);
}

void FreightBillWindow::showSummary()
{
    // Counting the list reads all of it: a window nobody sees (a headless print) counts only
    // once it is shown.
    summaryStale_ = !isVisible();
    if (!summaryStale_)
        summary_->setText(selectionSummary());
}

// Fills in the summary that showSummary() put off. Qt already counts the widget as visible when
// this event arrives, so the call goes through and clears the mark.
void FreightBillWindow::showEvent(QShowEvent* event)
{
    TF_Fretes_CTRC::showEvent(event);
    if (summaryStale_)
        showSummary();
}

// Fills the combo box with entries such as "1 - " followed by the company's name, with the code as
// the item's data. setCompany() and the query parameters use that code and not the text. With no
// companies there is no current item, and the code passed to the queries becomes 0.
void FreightBillWindow::loadCompanies()
{
    empresas_.open();
    for (empresas_.first(); !empresas_.eof(); empresas_.next())
        DBLookupComboBox1->addItem(QStringLiteral("%1 - %2")
                                       .arg(empresas_.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger())
                                       .arg(empresas_.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()),
                                   empresas_.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    empresas_.close();
}

// Returns false and leaves the current company as it was when the code is not in the list. The
// bills listed stay the same until refresh().
bool FreightBillWindow::setCompany(int code)
{
    const int index = DBLookupComboBox1->findData(qint64(code));
    if (index < 0)
        return false;
    DBLookupComboBox1->setCurrentIndex(index);
    return true;
}

void FreightBillWindow::setPeriod(const QDate& from, const QDate& to)
{
    // The lower limits are widened before the dates are set, so that early dates fall within what
    // the controls accept.
    ZiriroDateTimeEdit1->setMinimumDate(QDate(100, 1, 1));
    ZiriroDateTimeEdit2->setMinimumDate(QDate(100, 1, 1));
    ZiriroDateTimeEdit1->setDate(from);
    ZiriroDateTimeEdit2->setDate(to);
}

// Shrinks the period to the days on which bills in the range of these numbers were issued, so that
// the next refresh() reads fewer rows. It never widens the period. Every bill between the smallest
// and the largest number counts, not just the ones asked for, so the result may be wider than
// strictly needed but does not cut off a requested bill that the old period listed.
void FreightBillWindow::narrowPeriodTo(const QList<qint64>& numeros)
{
    if (numeros.isEmpty())
        return;
    // These are iterators into the list, which is why an empty list has to return before they are
    // dereferenced.
    const auto [menor, maior] = std::minmax_element(numeros.cbegin(), numeros.cend());
    data::Query datas(database_.session());
    datas.setDatabaseName(database_.name());
    datas.setSql({QStringLiteral("SELECT MIN(CF.DATA_EMISSAO) PRIMEIRA, MAX(CF.DATA_EMISSAO) ULTIMA"),
                  QStringLiteral("  FROM ORVEL_FRO.CONHECIMENTO_FRETE CF"),
                  QStringLiteral(" WHERE CF.CODIGO_EMPRESA = :Empresa"),
                  QStringLiteral("   AND CF.NUMERO_CTRC BETWEEN :Menor AND :Maior"),
                  QStringLiteral("   AND CF.DATA_EMISSAO BETWEEN :Data_Inicial AND :Data_Final")});
    datas.paramByName(QStringLiteral("Empresa")).setAsFloat(DBLookupComboBox1->currentData().toDouble());
    // A double holds whole numbers exactly up to 2^53, so bill numbers below that pass unchanged.
    datas.paramByName(QStringLiteral("Menor")).setAsFloat(double(*menor));
    datas.paramByName(QStringLiteral("Maior")).setAsFloat(double(*maior));
    datas.paramByName(QStringLiteral("Data_Inicial")).setAsDateTime(ZiriroDateTimeEdit1->date().startOfDay());
    datas.paramByName(QStringLiteral("Data_Final")).setAsDateTime(ZiriroDateTimeEdit2->date().startOfDay());
    datas.open();
    const QDateTime primeira = datas.fieldByName(QStringLiteral("PRIMEIRA")).asDateTime();
    const QDateTime ultima = datas.fieldByName(QStringLiteral("ULTIMA")).asDateTime();
    // MIN and MAX over no rows still return one row, with nulls in it. The period then stays as it
    // was.
    if (!primeira.isValid() || !ultima.isValid())
        return;
    // The list compares with the start of a day: a bill issued later on its last day is kept by
    // ending the period a day after it.
    const QDate fim = std::min(ZiriroDateTimeEdit2->date(), ultima.date().addDays(1));
    // Example: in a period from 1 January to 31 December, with bills from 10 March 08:00 to 12
    // March 15:30, the new period is 10 March to 13 March. Taking the later start and the earlier
    // end keeps the result inside the period the user chose.
    setPeriod(std::max(ZiriroDateTimeEdit1->date(), primeira.date()), fim);
}

void FreightBillWindow::setStatuses(bool pendentes, bool impressos, bool cancelados)
{
    cbPendentes->setChecked(pendentes);
    cbImpressos->setChecked(impressos);
    cbCancelados->setChecked(cancelados);
}

// Reads the list again with the filters as they stand. Closing makes the grid forget its
// selection; opening restores it only if keepSelection() has noted keys.
void FreightBillWindow::refresh()
{
    auto status = [](const QCheckBox* box, const char* code) {
        return box->isChecked() ? QString::fromLatin1(code) : QStringLiteral(" ");
    };
    fretes_.close();
    fretes_.paramByName(QStringLiteral("Pendentes")).setAsString(status(cbPendentes, "P"));
    fretes_.paramByName(QStringLiteral("Impressos")).setAsString(status(cbImpressos, "I"));
    fretes_.paramByName(QStringLiteral("Cancelados")).setAsString(status(cbCancelados, "C"));
    fretes_.paramByName(QStringLiteral("Empresa")).setAsFloat(DBLookupComboBox1->currentData().toDouble());
    fretes_.paramByName(QStringLiteral("Data_Inicial")).setAsDateTime(ZiriroDateTimeEdit1->date().startOfDay());
    fretes_.paramByName(QStringLiteral("Data_Final")).setAsDateTime(ZiriroDateTimeEdit2->date().startOfDay());
    fretes_.open();
}

void FreightBillWindow::showListColumns()
{
    // Fields from the seventh on stay in the query for the print layouts and are only hidden in
    // the grid.
    for (int column = shownColumnCount; column < fretes_.fieldCount(); ++column)
        grid_->setColumnHidden(column, true);
    // The last shown column gets no width, because the header stretches it over the remaining
    // space.
    for (int column = 0; column < shownColumnCount - 1; ++column)
        grid_->setColumnWidth(column, shownColumns[column].width);
}

void FreightBillWindow::presentColumns()
{
    data::QueryModel& model = grid_->queryModel();
    for (const ShownColumn& column : shownColumns)
        model.setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
    // Display functions change only the text in the grid. selectedTotal() reads the query directly
    // and so adds up the stored values, not the formatted ones.
    model.setDisplayFunction(QStringLiteral("STATUS"), statusText);
    model.setDisplayFunction(QStringLiteral("VALOR_TOTAL"),
                             [](const QVariant& value) { return text::formatFloat(QStringLiteral("#,0.00"), value.toDouble()); });
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->horizontalHeader()->setStretchLastSection(true);
}

// selectBills() returns the number it could not find, so an empty result means that the bill was
// selected.
bool FreightBillWindow::selectBill(qint64 numero)
{
    return fretes_.active() && !selectBills({numero});
}

// Selects the bills in the order given, after those already selected, or none at all: the first
// number not listed is returned before the grid is touched. On a closed list the first number
// counts as missing, and an empty request succeeds.
std::optional<qint64> FreightBillWindow::selectBills(const QList<qint64>& numeros)
{
    if (!fretes_.active())
        return numeros.isEmpty() ? std::nullopt : std::optional<qint64>(numeros.first());
    const int column = fretes_.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    // The first row of each number, as a scan from the top would find it.
    QHash<qint64, int> rowOf;
    // One pass over the list builds the index, so each number is then a single look-up instead of
    // a scan of its own. It does go through the whole list, even one that is otherwise fetched on
    // demand.
    rowOf.reserve(fretes_.recordCount());
    for (int row = 0; row < fretes_.recordCount(); ++row) {
        const qint64 numero = fretes_.valueAt(row, column).toLongLong();
        if (!rowOf.contains(numero))
            rowOf.insert(numero, row);
    }
    QList<int> rows;
    rows.reserve(numeros.size());
    for (qint64 numero : numeros) {
        const auto it = rowOf.constFind(numero);
        if (it == rowOf.cend())
            return numero;
        // A number asked for twice puts its row here twice; the grid selects it once, at its first
        // place.
        rows << *it;
    }
    grid_->selectRowsInOrder(rows);
    return std::nullopt;
}

// Switches between a list held in full and one that holds only a window of its rows, whose size
// then comes from the count query. The list is left closed, so refresh() must follow before
// anything can be selected or printed.
void FreightBillWindow::setReadsListOnce(bool once)
{
    fretes_.close();
    fretes_.setRowWindow(once ? kListWindowRows : 0, once ? freightCountSql() : QStringList());
}

void FreightBillWindow::selectAll()
{
    if (!fretes_.active())
        return;
    // Marking each row would store a bookmark for each one, which defeats a list that keeps only
    // its last rows. There the grid just notes that every row is selected.
    if (fretes_.rowWindow() > 0)
        grid_->selectEveryRow();
    else
        grid_->selectRows(0, fretes_.recordCount() - 1);
}

void FreightBillWindow::clearSelection()
{
    grid_->selectionModel()->clearSelection();
}

int FreightBillWindow::selectedCount() const { return grid_->SelectedRowsCount(); }

// Adds up VALOR_TOTAL over the selected rows, reading each of them from the query, so a large
// selection costs as many reads. A null value adds 0, and a closed list gives 0.
double FreightBillWindow::selectedTotal() const
{
    if (!fretes_.active())
        return 0;
    // The query's look-ups are not const; reading a column changes nothing in it.
    auto& fretes = const_cast<data::Query&>(fretes_);
    const data::Field* valor = fretes.findField(QStringLiteral("VALOR_TOTAL"));
    if (!valor)
        return 0;
    const int column = valor->index();
    double total = 0;
    for (int row : grid_->selectedRowNumbers())
        total += fretes_.valueAt(row, column).toDouble();
    return total;
}

// With 2 of 15 bills selected the text begins "2 de 15 conhecimento(s)". It needs the record count
// and the selected rows' values, which is the cost that showSummary() avoids for a hidden window.
QString FreightBillWindow::selectionSummary() const
{
    const int count = selectedCount();
    return QStringLiteral("%1 de %2 conhecimento(s) selecionado(s) — valor total R$ %3")
        .arg(count)
        .arg(fretes_.active() ? fretes_.recordCount() : 0)
        .arg(text::formatNumber(selectedTotal(), 2));
}

bool FreightBillWindow::canPrint(Layout layout) const
{
    return (layout == Layout::Corvelo ? exports_.corvelo : exports_.tamiral) != nullptr;
}

// Runs the chosen export on the current selection; progress may be null. The order of the steps
// matters: the snapshot starts before the selection is counted, and the clean-up is in place
// before the selection is kept and the progress handed over, so both are undone even when a later
// step throws.
void FreightBillWindow::print(Layout layout, ui::Progress* progress)
{
    const TImpressaoFreteCTRC export_ = layout == Layout::Corvelo ? exports_.corvelo : exports_.tamiral;
    if (!export_)
        throw std::runtime_error("the library does not export this freight bill layout");
    // A list read once is counted and read on one snapshot.
    std::optional<data::ReadTransaction> reading;
    if (fretes_.rowWindow() > 0 && database_.connection())
        reading.emplace(*database_.connection());
    if (progress)
        progress->start(selectedCount(), QStringLiteral("Conhecimentos impressos"));
    // The component outlives this call; it must not keep a token that goes with the caller.
    // The library reads the list again when it is done: the bills selected stay selected.
    struct Detach {
        matrix::PrintComponent* component;
        FreightBillGrid* grid;
        // Runs on return and on an exception alike. Releasing the kept keys here means that a
        // later Listar starts with nothing selected.
        ~Detach()
        {
            component->setProgress(nullptr);
            grid->releaseSelection();
        }
    } detach{RDprint1, grid_};
    // The keys must be noted before the export runs, because its reading of the list again makes
    // the grid drop its bookmarks.
    if (keepsSelection_)
        grid_->keepSelection();
    RDprint1->setProgress(progress);
    // The export receives the address of a pointer to the form, not the form itself, so the
    // pointer is held in a member of the window.
    variavel_ = this;
    export_(&variavel_);
}

// Wraps print() for the buttons, with a progress dialog and with failures shown to the user
// instead of thrown. The queue is taken from the settings only in windows made by open(); others
// keep the one already set on RDprint1.
void FreightBillWindow::printFromButton(Layout layout)
{
    // The preview's Imprimir sends the ESC/P as a raw job to the matrix printer's queue, as
    // the settings name it now.
    if (printerFromSettings_)
        RDprint1->setPrinterQueue(HostSettings::matrixPrinterQueue());
    try {
        // The dialog lives inside the try block, so it is already gone when a handler writes the
        // summary or opens the message box.
        ui::ProgressDialog dialog(this, QStringLiteral("Imprimindo conhecimentos"));
        print(layout, &dialog.progress());
    } catch (const ui::Abort&) {
        // A cancelled print is told in the status bar and not as an error. The text stays until
        // the next showSummary() replaces it.
        summary_->setText(QStringLiteral("Impressão cancelada. ") + selectionSummary());
    } catch (const std::exception& e) {
        ui::dialogs().messageBox(ui::MessageKind::Error, windowTitle(), QString::fromUtf8(e.what()));
    }
}

} // namespace host
