/*
 * Fills a grid and a printed report from a single query over the accounting inconsistency table,
 * so both list the same rows in the same order. The constructor wires the query to a data source,
 * hangs the grid's model and the report's pipeline on it, builds both and opens the query last.
 * Between the query's model and the grid sits a proxy that picks and orders columns by field name.
 * The company and period texts are prepared in FormCreate, kept in two strings and copied into the
 * report's labels just before printing.
 */
#include "forms/u_processarcontabilizacaoinconsistencia.h"

#include "datamodule/rotinas_banco.h"
#include "forms/botao_barra.h"
#include "platform/data/query_model.h"
#include "platform/report/data_field.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memo.h"
#include "platform/report/system_variable.h"
#include "platform/text/date_format.h"
#include "platform/text/date_time_value.h"
#include "platform/text/number_format.h"
#include "platform/ui/align.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/tool_bar.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QAbstractProxyModel>
#include <QTableView>
#include <QToolButton>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// One grid column. The field name is matched against the source model's header text, and the title
// is UTF-8 text for the user.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura; // 0: the grid's default
};
// The position in this table is the grid's column number: the proxy's column count, titles and
// mapping and the widths set in buildGrid all index it. DESCRICAO is the alias given in the
// constructor's SQL, so the two must be renamed together.
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", "Empresa", 76}, {"DATA", "Data", 74},           {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},       {"DOCUMENTO", "Documento", 146}, {"DESCRICAO", "Descrição", 0},
};

// The grid's table view: the six columns bound by field name, in this order whatever the
// table's own order, titled and with centred headers, over the query's model.
class VisaoInconsistencia : public QAbstractProxyModel {
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    // Switches to another source inside a reset, so views drop indexes that belong to the old one.
    // Changes in the source are passed on by hand through the connections made here, and the
    // column mapping is rebuilt before each reset ends because views read the model again at that
    // moment.
    void setSourceModel(QAbstractItemModel* origem) override
    {
        beginResetModel();
        // Without this the previous source would go on triggering resets and row signals here
        // after being replaced.
        if (sourceModel())
            disconnect(sourceModel(), nullptr, this, nullptr);
        QAbstractProxyModel::setSourceModel(origem);
        if (origem) {
            connect(origem, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
            connect(origem, &QAbstractItemModel::modelReset, this, [this] {
                mapeia();
                endResetModel();
            });
            // Columns are found by header text, so a changed header can move or remove any of
            // them; a full reset makes the views read everything again with the new mapping.
            connect(origem, &QAbstractItemModel::headerDataChanged, this, [this] {
                beginResetModel();
                mapeia();
                endResetModel();
            });
            // Row numbers are the same on both sides, so the range passes through unchanged; only
            // columns are remapped.
            connect(origem, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this](const QModelIndex&, int primeira, int ultima) { beginInsertRows({}, primeira, ultima); });
            connect(origem, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
            // The changed source columns are not translated one by one: the signal is widened to
            // the whole width of the affected rows, which also covers shown columns lying in
            // another order in the source.
            connect(origem, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& de, const QModelIndex& ate) {
                        emit dataChanged(index(de.row(), 0), index(ate.row(), columnCount() - 1));
                    });
        }
        mapeia();
        endResetModel();
    }

    // The model is a flat table: a valid parent or a position out of range gives an invalid index,
    // and no internal data is stored in the index.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
    }
    // Fixed by the table, even with no source or when the query lacks a field; such a column stays
    // visible but empty.
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::size(kColunas));
    }
    // Keeps the row and swaps the column through the mapping. If CHAVE, grid column 2, is source
    // column 5, then grid cell (7, 2) becomes source cell (7, 5). A column mapped to -1 gives an
    // invalid index, which data() turns into an empty value.
    QModelIndex mapToSource(const QModelIndex& indice) const override
    {
        if (!indice.isValid() || !sourceModel())
            return {};
        const int origem = origens_.value(indice.column(), -1);
        return origem < 0 ? QModelIndex() : sourceModel()->index(indice.row(), origem);
    }
    // The reverse lookup: a source column the grid does not show, such as DESCRICAO_ERRO, is not
    // found in the list and gives an invalid index.
    QModelIndex mapFromSource(const QModelIndex& origem) const override
    {
        const int coluna = origem.isValid() ? origens_.indexOf(origem.column()) : -1;
        return coluna < 0 ? QModelIndex() : index(origem.row(), coluna);
    }
    QVariant data(const QModelIndex& indice, int role) const override
    {
        const QModelIndex origem = mapToSource(indice);
        return origem.isValid() ? sourceModel()->data(origem, role) : QVariant();
    }
    // Answered without asking the source, so cells can be selected but never edited, and cells
    // whose field is absent behave like the others.
    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // Horizontal titles come from the column table and not from the source, whose header holds
    // field names. Roles other than text and alignment get an empty value.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
            if (role == Qt::DisplayRole)
                return QString::fromUtf8(kColunas[section].titulo);
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        return QAbstractProxyModel::headerData(section, orientation, role);
    }
    // The source column behind a column of the grid; -1 when the query lacks its field.
    int origemDe(int coluna) const { return origens_.value(coluna, -1); }

private:
    // Rebuilds the list with exactly one entry per grid column, -1 where no header matches or
    // there is no source. Letter case is ignored, and the first match wins if a name occurs twice.
    void mapeia()
    {
        origens_.clear();
        QAbstractItemModel* origem = sourceModel();
        for (const Coluna& coluna : kColunas) {
            int achada = -1;
            for (int i = 0; origem && i < origem->columnCount(); ++i)
                if (origem->headerData(i, Qt::Horizontal).toString().compare(QLatin1String(coluna.campo),
                                                                             Qt::CaseInsensitive)
                    == 0) {
                    achada = i;
                    break;
                }
            origens_ << achada;
        }
    }

    QList<int> origens_;
};

report::Font arial(double pontos, bool negrito = false, bool italico = false)
{
    report::Font fonte;
    fonte.family = QStringLiteral("Arial");
    fonte.size = pontos;
    fonte.bold = negrito;
    fonte.italic = italico;
    return fonte;
}

// Places and styles an item that the caller has already added to a band. Being a template, it
// returns the item's own type, which lets callers keep a label pointer or go on to set memo
// options.
template <typename T>
T* texto(report::Band&, T* item, double esquerda, double topo, double largura, const report::Font& fonte,
         Qt::Alignment alinhamento = Qt::AlignLeft)
{
    item->setGeometry(esquerda, topo, largura);
    item->setFont(fonte);
    item->setAlignment(alinhamento);
    return item;
}

void linha(report::Band& banda, const QString& nome, double topo, double esquerda = 0)
{
    auto* l = banda.add<report::Line>(nome);
    l->setGeometry(esquerda, topo, 202.142, 0.265);
    l->setWeight(0.75);
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    ToolButton1 = CriaDivisorBarra(ToolBar1, QStringLiteral("ToolButton1"));
    B_Imprime = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               QString::fromUtf8("Imprimir o relatório"), TGlifo::Imprimir);
    ToolBar1->add(ToolButton1);
    ToolBar1->add(B_Imprime);
    ui::setOnClick(B_Imprime, [this](QObject* sender) { B_ImprimeClick(sender); });

    // The select brings both forms of the description: i.* carries the full DESCRICAO_ERRO that
    // the report's memo prints, and the alias carries the shortened text for the grid.
    Q_Inconsistencia.setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia.setSql({QStringLiteral("select i.*,"), QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"),
                             QStringLiteral("from orvel_fis.inconsistencia_contabilizacao i"),
                             QStringLiteral("order by i.data, i.especie")});
    DS_Inconsistencia.setQuery(&Q_Inconsistencia);
    Q_Relatorio.setDataSource(&DS_Inconsistencia);

    // Both are built before the query opens, so the model's connections already exist when the
    // rows arrive.
    buildGrid();
    buildReport();
    // The query opens as the form is loaded.
    Q_Inconsistencia.open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Clears the global pointer only if it refers to this window; destroying another instance
    // leaves it alone.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1Footer = new QFrame(this);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setFrameShape(QFrame::StyledPanel);
    cxGrid1Footer->resize(width(), 22);
    cxGrid1FooterCount = new QLabel(cxGrid1Footer);
    cxGrid1FooterCount->setObjectName(QStringLiteral("cxGrid1FooterCount"));
    ui::setAlign(cxGrid1Footer, ui::Align::Bottom);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->verticalHeader()->hide();
    // One line per row, as a grid of records reads: a long description is cut, never wrapped.
    cxGrid1->setWordWrap(false);
    cxGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    // Description is last and has no width of its own in the column table, so it takes whatever
    // space the other columns leave.
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* modelo = new data::QueryModel(DS_Inconsistencia, cxGrid1);
    cxGrid1DBTableView1 = new VisaoInconsistencia(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSourceModel(modelo);
    cxGrid1->setModel(cxGrid1DBTableView1);
    ui::setAlign(cxGrid1, ui::Align::Client);

    // Sets the listed widths and refreshes the footer. As it also runs after each model reset,
    // widths dragged by the user for those columns last only until the next reset.
    const auto larguras = [this] {
        for (int i = 0; i < int(std::size(kColunas)); ++i)
            if (kColunas[i].largura > 0)
                cxGrid1->setColumnWidth(i, kColunas[i].largura);
        updateFooter();
    };
    // Connected after setModel, so the view handles a reset first and the widths are applied to
    // the header it leaves behind.
    connect(cxGrid1DBTableView1, &QAbstractItemModel::modelReset, this, larguras);
    connect(cxGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateFooter(); });
    // The footer label lies outside the scrolled area, so it has to be moved by hand whenever the
    // grid scrolls sideways.
    connect(cxGrid1->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { updateFooter(); });
    // The resets caused by setSourceModel happened before the connection above, so the first run
    // is made directly.
    larguras();
}

// Recounts and repositions on every call, whether it comes from a reset, a column resize or a
// scroll. A closed query shows a total of zero.
void TF_ProcessarContabilizacaoInconsistencia::updateFooter()
{
    // The count of CODIGO_EMPRESA, format "Total:,0", under the company column.
    int total = 0;
    if (Q_Inconsistencia.active()) {
        // The pattern is anchored so that only the exact name matches, in any letter case. If the
        // field is missing the index is -1 and the loop does not run.
        const int coluna = Q_Inconsistencia.fieldNames().indexOf(
            QRegularExpression(QStringLiteral("^CODIGO_EMPRESA$"), QRegularExpression::CaseInsensitiveOption));
        // Rows with a null company are left out, as in a database count of a column: five rows
        // with one null give 4.
        for (int linha = 0; coluna >= 0 && linha < Q_Inconsistencia.recordCount(); ++linha)
            total += Q_Inconsistencia.valueAt(linha, coluna).isNull() ? 0 : 1;
    }
    cxGrid1FooterCount->setText(QStringLiteral("Total:") + text::formatNumber(total, 0));
    QHeaderView* cabecalho = cxGrid1->horizontalHeader();
    // The section position is relative to the viewport and goes negative when scrolled, so the
    // label slides along with its column; the frame width makes up for the grid's border.
    const int x = cxGrid1->frameWidth() + cabecalho->sectionViewportPosition(0);
    // A 76-wide column gives a 72-wide label. Below 60 the label stops shrinking at 56, so a
    // narrow column does not squeeze the total away.
    cxGrid1FooterCount->setGeometry(x + 2, 2, std::max(cabecalho->sectionSize(0), 60) - 4, 18);
}

// Lays out the three bands once; the rows come later through the pipeline when the report is
// printed. Positions are literal, so moving a column means changing both its heading and its
// field.
void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    Relatorio.setCaption(QString::fromUtf8("Relação Inconsistências Contabilização"));
    Relatorio.setPipeline(&Q_Relatorio);
    Relatorio.setPageSize(QSizeF(210.079, 296.863));
    Relatorio.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio.setBeforePrint([this](report::Report&) { RelatorioBeforePrint(nullptr); });

    report::Band& cabecalho = Relatorio.pageHeader();
    cabecalho.setHeight(38.1);
    texto(cabecalho,
          cabecalho.add<report::Label>(QStringLiteral("ppLabel1"), QString::fromUtf8("Relação Inconsistências Contabilização")),
          99.748, 11.377, 97.102, arial(14, true), Qt::AlignRight);
    linha(cabecalho, QStringLiteral("ppLine1"), 18.256, 0.265);
    texto(cabecalho, cabecalho.add<report::Label>(QStringLiteral("ppLabel2"), QStringLiteral("Empresa:")), 0.794,
          20.638, 0, arial(9, false, true));
    // This label and the period label are created without text and kept as members, because
    // RelatorioBeforePrint fills them in.
    pplbEmpresa = texto(cabecalho, cabecalho.add<report::Label>(QStringLiteral("pplbEmpresa")), 15.61, 20.638,
                        113.242, arial(9, false, true));
    texto(cabecalho, cabecalho.add<report::Label>(QStringLiteral("ppLabel3"), QString::fromUtf8("Período:")), 2.117,
          25.4, 0, arial(9, false, true));
    pplbPeriodo = texto(cabecalho, cabecalho.add<report::Label>(QStringLiteral("pplbPeriodo")), 15.61, 25.4, 67.733,
                        arial(9, false, true));
    linha(cabecalho, QStringLiteral("ppLine2"), 32.808);
    linha(cabecalho, QStringLiteral("ppLine3"), 37.306);
    const struct {
        const char* nome;
        const char* titulo;
        double esquerda;
    } titulos[] = {{"ppLabel4", "Empresa", 0.794},   {"ppLabel5", "Data", 13.229},
                   {"ppLabel6", "Chave", 40.217},    {"ppLabel7", "Espécie", 49.477},
                   {"ppLabel8", "Documento", 86.519}, {"ppLabel9", "Descrição", 107.95}};
    for (const auto& t : titulos)
        texto(cabecalho, cabecalho.add<report::Label>(QString::fromUtf8(t.nome), QString::fromUtf8(t.titulo)),
              t.esquerda, 33.338, 0, arial(8));

    report::Band& detalhe = Relatorio.detail();
    detalhe.setHeight(3.704);
    // Works together with the memo's stretch setting below: a long description wraps and makes its
    // row taller.
    detalhe.setCanGrow(true);
    const struct {
        const char* nome;
        const char* campo;
        double esquerda;
        double largura;
        Qt::Alignment alinhamento;
    } campos[] = {{"ppDBText1", "CODIGO_EMPRESA", 0.529, 11.113, Qt::AlignRight},
                  {"ppDBText2", "DATA", 13.229, 16.933, Qt::AlignLeft},
                  {"ppDBText3", "CHAVE", 30.956, 17.463, Qt::AlignRight},
                  {"ppDBText4", "ESPECIE", 49.213, 35.983, Qt::AlignLeft},
                  {"ppDBText5", "DOCUMENTO", 86.519, 20.638, Qt::AlignLeft}};
    for (const auto& c : campos)
        texto(detalhe, detalhe.add<report::DataField>(QString::fromUtf8(c.nome), QString::fromUtf8(c.campo)),
              c.esquerda, 0, c.largura, arial(8), c.alinhamento);
    auto* memo = texto(detalhe, detalhe.add<report::Memo>(QStringLiteral("ppDBMemo1")), 107.95, 0, 85.461, arial(8));
    memo->setField(QStringLiteral("DESCRICAO_ERRO"));
    memo->setHeight(3.704);
    memo->setWordWrap(true);
    memo->setStretch(true);

    report::Band& rodape = Relatorio.pageFooter();
    rodape.setHeight(5.027);
    linha(rodape, QStringLiteral("ppLine4"), 0);
    texto(rodape, rodape.add<report::Label>(QStringLiteral("ppLabel10"), QStringLiteral("Orvel - Sistemas Corporativos - RB")),
          0, 0.529, 0, arial(9));
    texto(rodape, rodape.add<report::Label>(QStringLiteral("ppLabel11"), QString::fromUtf8("Emissão:")), 138.377,
          0.529, 0, arial(9));
    texto(rodape, rodape.add<report::SystemVariable>(QStringLiteral("ppSystemVariable1"),
                                                     report::SystemVariable::Kind::PrintDate),
          153.723, 0.529, 0, arial(9));
    texto(rodape, rodape.add<report::Label>(QStringLiteral("ppLabel12"), QStringLiteral("Pag.:")), 178.859, 0.529, 0,
          arial(9));
    // Right-aligned to end at 194.998 + 7.144 = 202.142, the same point where the rule above it
    // ends.
    texto(rodape, rodape.add<report::SystemVariable>(QStringLiteral("ppSystemVariable2"),
                                                     report::SystemVariable::Kind::PageNumber),
          194.998, 0.529, 7.144, arial(9), Qt::AlignRight);
}

// The base class runs first. Both texts are fixed here, so a later print shows the company and
// server date read when the form was created, with that date at both ends of the period.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    sPeriodoContabil = text::dateToText(text::fromDateTimeValue(DataHoraServidor()).date()) + QStringLiteral(" a ")
                       + text::dateToText(text::fromDateTimeValue(DataHoraServidor()).date());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

// Printing goes through the callback set in buildReport, which fills the header labels.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    Relatorio.setDeviceType(report::Report::Printer);
    Relatorio.print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*)
{
    pplbEmpresa->setCaption(sEmpresaContabil);
    pplbPeriodo->setCaption(sPeriodoContabil);
}
