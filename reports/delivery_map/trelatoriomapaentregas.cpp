/*
 * Builds the delivery map's layout in code and feeds it from four queries, each through its own
 * data source and pipeline. The main query drives the report: its rows are grouped by manifest
 * and, inside that, by invoice. The item query and the two summary queries are reopened while
 * printing, by the band events that come before their sub-reports, with the key of the main
 * query's current row. The main query is not opened here and has to be open when printing starts.
 * Positions and sizes are in millimetres.
 */
#include "reports/delivery_map/trelatoriomapaentregas.h"

#include "reports/delivery_map/consultas_mapa_entregas.h"

#include "datamodule/rotinas_banco.h"
#include "platform/report/calc_field.h"
#include "platform/report/data_field.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/region.h"
#include "platform/report/shape.h"
#include "platform/report/sub_report.h"
#include "platform/report/system_variable.h"

namespace {

using report::Band;
using report::ElementList;
using report::Font;

// 210 mm of paper less two margins of 6.35 mm; it has to change together with the page size and
// margins set in the constructor.
constexpr double kLargura = 197.3;      // printable width of the A4 page
// Shared by both summary tables, so their boxes have the same right edge when printed one below
// the other.
constexpr double kLarguraTabela = 157.2; // boxed summary tables
// The decimal is the same colour as one number: 225 * 65536 + 225 * 256 + 225.
const QColor kCinza(0xE1, 0xE1, 0xE1);   // 14803425

const QString kArial = QStringLiteral("Arial");
const QString kDevice = QStringLiteral("Device Font 10cpi");

Font arial(double size, bool bold = false, bool italic = false) { return Font{kArial, size, bold, italic}; }
Font device(double size, bool bold = false) { return Font{kDevice, size, bold}; }

// An element name only where the layout names it; the others stay anonymous.
report::Label* label(ElementList& list, const QString& text, double left, double top, double width, const Font& font,
                     Qt::Alignment alignment = Qt::AlignLeft, const QString& name = {})
{
    // Most callers drop the returned pointer; the form keeps one only for an element that it
    // changes after the layout is built.
    auto* l = list.add<report::Label>(name, text);
    l->setGeometry(left, top, width);
    l->setFont(font);
    l->setAlignment(alignment);
    return l;
}

// `field` is a column alias of the query behind the band's pipeline. The names have to match
// letter for letter, including spellings such as SEQUENCAL_ENTREGA and NOME_FANTAZIA, so an alias
// is renamed in the SQL and here together.
report::DataField* campo(ElementList& list, const QString& field, double left, double top, double width,
                         const Font& font, const QString& format = {}, Qt::Alignment alignment = Qt::AlignLeft,
                         const QString& name = {})
{
    auto* f = list.add<report::DataField>(name, field);
    f->setGeometry(left, top, width);
    f->setFont(font);
    f->setDisplayFormat(format);
    f->setAlignment(alignment);
    return f;
}

report::CalcField* soma(ElementList& list, const QString& field, double left, double top, double width,
                        const Font& font, const QString& format)
{
    // Always right-aligned, so a total lines up with its column when both boxes end at the same
    // place. Under the items' quantities, 114.6 + 22.5 and 119.9 + 17.2 both give 137.1.
    auto* s = list.add<report::CalcField>(QString(), field);
    s->setGeometry(left, top, width);
    s->setFont(font);
    s->setDisplayFormat(format);
    s->setAlignment(Qt::AlignRight);
    return s;
}

report::Line* regua(ElementList& list, double left, double top, double width, const QString& name = {})
{
    auto* line = list.add<report::Line>(name);
    line->setGeometry(left, top, width);
    line->setWeight(0.75);
    return line;
}

// A vertical rule from `top` down `height` millimetres, or down the whole band when it grows.
report::Line* coluna(ElementList& list, double left, double top, double height, bool stretch = false)
{
    auto* line = list.add<report::Line>(QString(), report::Line::Orientation::Vertical);
    line->setGeometry(left, top, 0, height);
    line->setStretchWithParent(stretch);
    return line;
}

report::Shape* caixa(ElementList& list, double left, double top, double width, double height, const QColor& fill,
                     const QColor& pen, const QString& name = {})
{
    auto* s = list.add<report::Shape>(name);
    s->setGeometry(left, top, width, height);
    s->setFill(fill);
    s->setPen(pen);
    return s;
}

const QString kInteiro = QStringLiteral("#,0;-#,0");
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kValor = QStringLiteral("#,0.00;-#,0.00");

} // namespace

// Each data source points at its query and each pipeline at its source, all of them members of
// this object, and the event handlers capture `this`. The object therefore has to stay at one
// address for as long as the report is used.
TRelatorioMapaEntregas::TRelatorioMapaEntregas()
    : ds_Relatorio(&Q_Relatorio),
      dsItens(&Q_Itens),
      dsLinha(&Q_ResumoLinha),
      dsResumoCobranca(&Q_ResumoCobranca),
      ppBDERelatorio(&ds_Relatorio),
      ppBDEItens(&dsItens),
      ppBDResumoLinha(&dsLinha),
      ppBDResumoCobranca(&dsResumoCobranca),
      ppRelatorio(QStringLiteral("ppRelatorio"))
{
    const QString base = QStringLiteral("Data_Base");
    for (data::Query* q : {&Q_Relatorio, &Q_Itens, &Q_ResumoLinha, &Q_ResumoCobranca})
        q->setDatabaseName(base);
    // The texts are set once; between prints only parameters change. The detail queries get theirs
    // in the band events, the main query from outside this class before it is opened.
    Q_Relatorio.setSql(MapaEntregasSql::Relatorio());
    Q_Itens.setSql(MapaEntregasSql::Itens());
    Q_ResumoLinha.setSql(MapaEntregasSql::ResumoLinha());
    Q_ResumoCobranca.setSql(MapaEntregasSql::ResumoCobranca());
    ds_Relatorio.setObjectName(QStringLiteral("ds_Relatorio"));
    dsItens.setObjectName(QStringLiteral("dsItens"));
    dsLinha.setObjectName(QStringLiteral("dsLinha"));
    dsResumoCobranca.setObjectName(QStringLiteral("dsResumoCobranca"));

    report::Report& r = ppRelatorio;
    r.setCaption(QStringLiteral("Mapa de Entregas"));
    r.setPageSize(QSizeF(210, 297));
    r.setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    r.setDeviceType(report::Report::Screen);
    r.setPipeline(&ppBDERelatorio);
    r.setBeforePrint([this](report::Report&) { ppRelatorioBeforePrint(); });

    buildPageHeader();
    // The groups follow the sort order of Relatorio, manifest first and invoice inside it. A group
    // ends when its key changes, so the rows of one manifest have to be adjacent.
    report::Group& romaneio = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("SEQUENCIAL_ROMANEIO"));
    romaneio.setNewPage(true);
    report::Group& nota = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    nota.setKeepTogether(true);
    // The document's bookmarks: a manifest as the dispatcher knows it, its invoices by number.
    romaneio.setOutlineText([](const report::Pipeline& row) {
        QStringList parts{QStringLiteral("Romaneio ") + row.value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toString()};
        // A manifest without a vehicle or a driver yet says only what it has.
        for (const char* field : {"PLACA_VEICULO", "MOTORISTA"}) {
            const QString part = row.value(QString::fromLatin1(field)).toString().trimmed();
            // The query builds MOTORISTA as code, ' - ' and name, so a manifest without a driver
            // yields ' - ', which is a lone dash once trimmed.
            if (!part.isEmpty() && part != QLatin1String("-"))
                parts << part;
        }
        // A manifest 15 with a plate but no driver reads "Romaneio 15 · ABC1234"; without both it
        // is just "Romaneio 15".
        return parts.join(QStringLiteral(" · "));
    });
    nota.setOutlineText([](const report::Pipeline& row) { return row.value(QStringLiteral("NOTA_SAIDA")).toString(); });

    romaneio.header().setName(QStringLiteral("ppGroupHeaderBand2"));
    romaneio.header().setHeight(19.3);
    buildManifestHeader(romaneio.header());

    nota.header().setName(QStringLiteral("ppGroupHeaderBand1"));
    nota.header().setHeight(34.7);
    // The header prints before the detail band, so the items of this invoice are loaded by the
    // time the sub-report in that band reads them.
    nota.header().setBeforePrint([this](Band&) { ppGroupHeaderBand1BeforePrint(); });
    buildCustomerHeader(nota.header());

    r.detail().setName(QStringLiteral("ppDetailBand1"));
    r.detail().setHeight(6.9);
    // The designed 6.9 mm only has to hold the start of the item sub-report; the band grows with
    // the number of products.
    r.detail().setCanGrow(true);
    buildItems(r.detail());

    nota.footer().setName(QStringLiteral("ppGroupFooterBand1"));
    nota.footer().setHeight(0.3);

    romaneio.footer().setName(QStringLiteral("ppGroupFooterBand2"));
    romaneio.footer().setHeight(33.3);
    romaneio.footer().setCanGrow(true);
    // Both summaries are loaded for the manifest that is ending, before the sub-reports of this
    // band read them.
    romaneio.footer().setBeforePrint([this](Band&) { ppGroupFooterBand2BeforePrint(); });
    buildManifestFooter(romaneio.footer());

    buildPageFooter();
}

TRelatorioMapaEntregas::~TRelatorioMapaEntregas() = default;

void TRelatorioMapaEntregas::buildPageHeader()
{
    Band& b = ppRelatorio.pageHeader();
    b.setName(QStringLiteral("ppHeaderBand1"));
    b.setHeight(34.7);
    b.setCanGrow(true);
    // Placed without a picture; ppRelatorioBeforePrint loads the logo at the first print with the
    // image visible.
    ppImage1 = b.add<report::Image>(QStringLiteral("ppImage1"));
    ppImage1->setGeometry(1.9, 0.5, 42.3, 16.4);
    label(b, QStringLiteral("Mapa de Entregas"), 137.1, 9.5, 56.1, device(14, true), Qt::AlignRight,
          QStringLiteral("ppLabel90"));
    regua(b, 0, 17.7, kLargura, QStringLiteral("ppLine2"));
    const Font rotulo = arial(8, false, true);
    label(b, QStringLiteral("Empresa:"), 4.5, 19.1, 14.3, rotulo, Qt::AlignRight, QStringLiteral("ppLabel40"));
    // The selection shown here comes as columns repeated on each row of the main query, so the
    // header can print on a page starting at any row. A print without rows has no such values.
    campo(b, QStringLiteral("P_EMPRESA"), 19.8, 19.1, 98.2, arial(8), {}, Qt::AlignLeft, QStringLiteral("ppDBText5"));
    label(b, QStringLiteral("Período:"), 4.5, 23.8, 14.3, rotulo, Qt::AlignRight, QStringLiteral("ppLabel39"));
    campo(b, QStringLiteral("P_PERIODO"), 19.8, 23.8, 51.1, arial(8), {}, Qt::AlignLeft, QStringLiteral("ppDBText4"));
    label(b, QStringLiteral("Romaneio:"), 2.1, 28.6, 16.7, rotulo, Qt::AlignRight, QStringLiteral("ppLabel10"));
    campo(b, QStringLiteral("P_ROMANEIO"), 19.8, 28.6, 104.0, arial(8), {}, Qt::AlignLeft, QStringLiteral("ppDBText6"));
}

void TRelatorioMapaEntregas::buildManifestHeader(Band& b)
{
    regua(b, 0, 0, kLargura);
    regua(b, 0, 19.1, kLargura);
    struct Linha {
        const char* rotulo;
        const char* campo;
        // A reference, so the string has to outlive the table. The named strings do, and the
        // temporary given in one row lives as long as the array because brace initialization binds
        // it directly.
        const QString& formato;
        double rotuloEsquerda, rotuloTopo, rotuloLargura;
        double valorEsquerda, valorTopo, valorLargura;
    };
    const QString semFormato;
    // Each row gives the label's left, top and width, then the same for the value. Labels are
    // right-aligned and end just before their value: 10.8 + 22.9 = 33.7, with the value starting
    // at 34.4.
    const Linha linhas[] = {
        {"Romaneio:", "SEQUENCIAL_ROMANEIO", semFormato, 10.8, 2.1, 22.9, 34.4, 2.4, 57.7},
        {"Data:", "DATA_SAIDA", semFormato, 124.4, 2.1, 12.7, 137.8, 2.4, 47.1},
        {"Veículo:", "DESCRICAO_VEICULO", semFormato, 13.2, 6.3, 20.3, 34.4, 6.6, 57.7},
        {"Placa:", "PLACA_VEICULO", semFormato, 121.7, 6.3, 15.3, 137.8, 6.6, 30.2},
        {"Peso Bruto Romaneio:", "TOTAL_PESO_BRUTO", kPeso, 0.8, 10.3, 32.8, 34.4, 10.6, 29.1},
        {"Valor Romaneio:", "VALOR_TOTAL_ROMANEIO", QStringLiteral(",#0.00"), 99.0, 10.3, 38.1, 137.8, 10.6, 60.1},
        {"Motorista:", "MOTORISTA", semFormato, 13.2, 14.3, 20.4, 34.4, 14.6, 72.0},
        {"Qtde Notas:", "QUANTIDADE_NOTAS", kInteiro, 109.0, 14.3, 28.0, 137.8, 14.6, 13.8},
        {"Qtde Títulos:", "QTDE_BOLETOS_ROMANEIO", kInteiro, 155.0, 14.3, 19.3, 175.4, 14.6, 13.8},
    };
    for (const Linha& l : linhas) {
        // Labels hold accented letters and are decoded as UTF-8; the column names below are plain
        // ASCII, for which Latin-1 is enough.
        label(b, QString::fromUtf8(l.rotulo), l.rotuloEsquerda, l.rotuloTopo, l.rotuloLargura, arial(8, true),
              Qt::AlignRight);
        campo(b, QString::fromLatin1(l.campo), l.valorEsquerda, l.valorTopo, l.valorLargura, arial(8), l.formato);
    }
}

void TRelatorioMapaEntregas::buildCustomerHeader(Band& b)
{
    ppShapeSequencial = caixa(b, 0.0, 2.6, 10.6, 8.7, Qt::black, Qt::black, QStringLiteral("ppShapeSequencial"));
    // The delivery number and its box start hidden and are shown through setSequenciaVisivel.
    ppShapeSequencial->setVisible(false);
    Font branca = arial(14, true);
    // White digits can be read only on the black box, so the two have to be shown and hidden
    // together.
    branca.color = Qt::white;
    ppdbtSequencial = campo(b, QStringLiteral("SEQUENCAL_ENTREGA"), 0.5, 2.6, 9.5, branca, {}, Qt::AlignHCenter,
                            QStringLiteral("ppdbtSequencial"));
    ppdbtSequencial->setHeight(8.7);
    ppdbtSequencial->setVisible(false);

    const Font rotulo = arial(8);
    const Font valor = arial(8);
    label(b, QStringLiteral("CNPJ:"), 11.9, 2.6, 11.1, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("CLIENTE_CNPJ"), 23.8, 2.6, 50.8, valor);
    label(b, QStringLiteral("Inscrição:"), 79.4, 2.6, 14.6, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("CLIENTE_INSC_ESTADUAL"), 94.7, 2.6, 35.2, valor);
    label(b, QStringLiteral("Cliente:"), 2.6, 7.4, 20.4, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("CLIENTE_RAZAO_SOCIAL"), 23.8, 7.4, 86.8, valor);
    campo(b, QStringLiteral("NOME_FANTAZIA"), 23.8, 11.9, 90.5, valor);
    campo(b, QStringLiteral("CLIENTE_ENDERECO"), 23.8, 16.4, 92.9, valor);
    campo(b, QStringLiteral("CLIENTE_BAIRRO"), 23.8, 20.9, 86.8, valor);
    campo(b, QStringLiteral("CLIENTE_CIDADE"), 23.8, 25.4, 86.8, valor);
    label(b, QStringLiteral("Telefone:"), 8.2, 29.9, 14.8, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("TELEFONES"), 23.8, 29.9, 59.8, valor);

    caixa(b, 136.8, 1.6, 60.9, 8.5, kCinza, QColor(), QStringLiteral("ppShape4"));
    label(b, QStringLiteral("Documento"), 144.5, 4.2, 18.0, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("NOTA_SAIDA"), 164.6, 3.7, 30.7, arial(11, true));
    label(b, QStringLiteral("Pedido:"), 124.1, 11.9, 16.9, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("SEQUENCIAL_PEDIDO"), 141.8, 11.9, 50.8, valor);
    label(b, QStringLiteral("Qtde Títulos:"), 120.7, 16.4, 20.4, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("QTDE_BOLETOS_PEDIDO"), 141.8, 16.4, 50.8, valor);
    label(b, QStringLiteral("Espécie Cobrança:"), 117.2, 20.9, 23.8, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("DESCRICAO_ESPECIE"), 141.8, 20.9, 50.5, valor);
    label(b, QStringLiteral("Condição Pagamento:"), 112.2, 25.7, 28.8, rotulo, Qt::AlignRight);
    campo(b, QStringLiteral("DESCRICAO_CONDICAO_PAGTO"), 141.8, 25.7, 50.5, valor);
}

void TRelatorioMapaEntregas::buildItems(Band& b)
{
    // The items are a report of their own inside the detail band: headings in its title, one
    // detail row per product, totals in its summary. It prints whatever Q_Itens holds at that
    // moment, which is why the invoice header reopens that query first.
    ppSubReport1 = b.add<report::SubReport>(QStringLiteral("ppSubReport1"));
    ppSubReport1->setGeometry(0.0, 0.5, kLargura);
    report::Report& sub = ppSubReport1->report();
    sub.setPipeline(&ppBDEItens);

    Band& titulo = sub.title();
    titulo.setHeight(6.1);
    const Font negrito = arial(8, true);
    label(titulo, QStringLiteral("Código"), 3.4, 1.3, 15.3, negrito, Qt::AlignRight);
    label(titulo, QStringLiteral("Produto"), 27.5, 1.3, 15.3, negrito);
    label(titulo, QStringLiteral("Quantidade"), 116.2, 1.3, 20.9, negrito, Qt::AlignRight);
    label(titulo, QStringLiteral("Peso Líquido"), 144.5, 1.3, 20.9, negrito, Qt::AlignRight);
    label(titulo, QStringLiteral("Valor Total "), 174.4, 1.3, 21.2, negrito, Qt::AlignRight);

    Band& detalhe = sub.detail();
    detalhe.setHeight(4.2);
    const Font normal = arial(8);
    campo(detalhe, QStringLiteral("CODIGO_PRODUTO"), 1.6, 0, 17.2, normal, {}, Qt::AlignRight);
    campo(detalhe, QStringLiteral("DESCRICAO"), 27.5, 0, 79.6, normal);
    campo(detalhe, QStringLiteral("QUANTIDADE"), 119.9, 0, 17.2, normal, kInteiro, Qt::AlignRight);
    campo(detalhe, QStringLiteral("PESO"), 145.0, 0, 20.4, normal, kPeso, Qt::AlignRight);
    campo(detalhe, QStringLiteral("VALOR_TOTAL"), 168.5, 0, 27.0, normal, kValor, Qt::AlignRight);

    Band& resumo = sub.summary();
    resumo.setHeight(7.9);
    regua(resumo, 0, 0.5, kLargura);
    caixa(resumo, 167.2, 1.0, 30.4, 4.8, kCinza, QColor());
    // These totals end where their columns end, at 137.1, 165.4 and 195.5 mm; a column that is
    // moved needs its total and heading moved too.
    soma(resumo, QStringLiteral("QUANTIDADE"), 114.6, 1.4, 22.5, negrito, kInteiro);
    soma(resumo, QStringLiteral("PESO"), 142.9, 1.4, 22.5, negrito, kPeso);
    soma(resumo, QStringLiteral("VALOR_TOTAL"), 171.4, 1.4, 24.1, negrito, kValor);
}

void TRelatorioMapaEntregas::buildManifestFooter(Band& b)
{
    ppSubReport2 = b.add<report::SubReport>(QStringLiteral("ppSubReport2"));
    ppSubReport2->setGeometry(0.0, 1.9, kLarguraTabela, 5.0);
    ppSubReport2->setKeepTogether(true);
    buildProductLineSummary(*ppSubReport2);

    ppSubReport3 = b.add<report::SubReport>(QStringLiteral("ppSubReport3"));
    ppSubReport3->setGeometry(0.0, 8.7, kLarguraTabela, 5.0);
    ppSubReport3->setKeepTogether(true);
    // The designed top of 8.7 mm leaves room for the first table at its 5 mm design height only.
    // Placing this table after the first one moves it down as that one gains rows; otherwise the
    // two would overlap.
    ppSubReport3->setPlaceAfter(ppSubReport2);
    buildBillingSummary(*ppSubReport3);

    // Comes last because the signature block is placed after ppSubReport3, which has to exist by
    // then.
    buildSignatures(b);
}

namespace {

// The title of a boxed summary: the grey bar with the centred title, then the column headings
// between the box's vertical rules.
void tituloTabela(Band& titulo, const QString& texto, std::initializer_list<double> divisorias)
{
    // The parts add up to the band: the bar ends at 3.7 + 6.1 = 9.8, where the vertical rules
    // start, and these end at 9.8 + 4.8 = 14.6. They so meet the rules of the first detail row
    // without a gap.
    titulo.setHeight(14.6);
    caixa(titulo, 0.0, 3.7, kLarguraTabela, 6.1, kCinza, Qt::black);
    label(titulo, texto, 0.0, 4.6, kLarguraTabela, device(10, true), Qt::AlignHCenter);
    for (double x : {0.0, kLarguraTabela})
        coluna(titulo, x, 9.8, 4.8);
    for (double x : divisorias)
        coluna(titulo, x, 9.8, 4.8);
}

// A detail row of a boxed summary: the rule above it and the vertical rules down the row.
void linhaTabela(Band& detalhe, std::initializer_list<double> divisorias)
{
    // Only the top rule is drawn for a row, so the bottom of the last row has to come from the
    // summary band of each table. The vertical rules stretch, so the box stays closed beside a row
    // that grows.
    detalhe.setHeight(4.2);
    regua(detalhe, 0, 0, kLarguraTabela);
    for (double x : {0.0, kLarguraTabela})
        coluna(detalhe, x, 0, 4.2, true);
    for (double x : divisorias)
        coluna(detalhe, x, 0, 4.2, true);
}

} // namespace

void TRelatorioMapaEntregas::buildProductLineSummary(report::SubReport& s)
{
    report::Report& sub = s.report();
    sub.setPipeline(&ppBDResumoLinha);
    // Title and detail rows share these positions so their rules run on in one line. The helpers
    // read the list before returning, so it need not outlive this method.
    const std::initializer_list<double> divisorias = {87.0, 110.0, 133.0};

    Band& titulo = sub.title();
    tituloTabela(titulo, QStringLiteral("Resumo de Produtos do Romaneio"), divisorias);
    const Font cabecalho = device(8, true);
    label(titulo, QStringLiteral("Linha de Produto"), 2.6, 10.4, 74.9, cabecalho);
    label(titulo, QStringLiteral("Quantidade"), 87.0, 10.4, 19.4, cabecalho, Qt::AlignRight);
    label(titulo, QStringLiteral("Peso Líquido"), 99.2, 10.4, 30.4, cabecalho, Qt::AlignRight);
    label(titulo, QStringLiteral("Valor"), 134.9, 10.4, 18.8, cabecalho, Qt::AlignRight);

    Band& detalhe = sub.detail();
    linhaTabela(detalhe, divisorias);
    const Font normal = device(8);
    campo(detalhe, QStringLiteral("DESCRICAO_LINHA"), 2.6, 0.5, 74.9, normal);
    campo(detalhe, QStringLiteral("QUANTIDADE"), 89.2, 0.5, 17.2, normal, kInteiro, Qt::AlignRight);
    campo(detalhe, QStringLiteral("PESO"), 112.4, 0.5, 17.2, normal, kPeso, Qt::AlignRight);
    campo(detalhe, QStringLiteral("VALOR_TOTAL"), 133.6, 0.5, 20.1, normal, kValor, Qt::AlignRight);

    Band& resumo = sub.summary();
    // The total row takes the first 4.8 mm; the other 5.5 mm stay blank below the box.
    resumo.setHeight(10.3);
    regua(resumo, 0, 0, kLarguraTabela);
    regua(resumo, 0, 4.8, kLarguraTabela);
    // The inner positions repeat those in `divisorias` and have to be changed with them, or the
    // rules of the total row break away from the columns above.
    for (double x : {0.0, 87.0, 110.0, 133.0, kLarguraTabela})
        coluna(resumo, x, 0, 4.8);
    label(resumo, QStringLiteral("TOTAL"), 2.6, 0.6, 30.0, cabecalho);
    // Each total uses the left edge and width of its detail field, so the figures stand exactly
    // below the column.
    soma(resumo, QStringLiteral("QUANTIDADE"), 89.2, 0.6, 17.2, cabecalho, kInteiro);
    soma(resumo, QStringLiteral("PESO"), 112.4, 0.6, 17.2, cabecalho, kPeso);
    soma(resumo, QStringLiteral("VALOR_TOTAL"), 133.6, 0.6, 20.1, cabecalho, kValor);
}

void TRelatorioMapaEntregas::buildBillingSummary(report::SubReport& s)
{
    report::Report& sub = s.report();
    sub.setPipeline(&ppBDResumoCobranca);
    const std::initializer_list<double> divisorias = {23.0, 123.0};

    Band& titulo = sub.title();
    tituloTabela(titulo, QStringLiteral("Resumo por Tipo de Cobrança"), divisorias);
    const Font cabecalho = device(8, true);
    label(titulo, QStringLiteral("Tipo"), 4.5, 10.4, 16.9, cabecalho);
    label(titulo, QStringLiteral("Descrição"), 23.8, 10.4, 74.9, cabecalho);
    label(titulo, QStringLiteral("Valor"), 138.4, 10.4, 14.0, cabecalho, Qt::AlignRight);

    Band& detalhe = sub.detail();
    linhaTabela(detalhe, divisorias);
    const Font normal = device(8);
    campo(detalhe, QStringLiteral("TIPO"), 4.5, 0.5, 16.9, normal);
    campo(detalhe, QStringLiteral("DESCRICAO"), 23.8, 0.5, 74.9, normal);
    // The column is not summed, because the query already returns its totals as rows: with kinds
    // of 300 and 200 there is also a row of 500, and adding up the column would count the same
    // money again. The quantity and weight the query returns are not printed.
    campo(detalhe, QStringLiteral("VALOR_TOTAL"), 132.3, 0.5, 20.1, normal, kValor, Qt::AlignRight);

    // The rule under the last row; the totals are rows of the query.
    Band& resumo = sub.summary();
    resumo.setHeight(9.8);
    regua(resumo, 0, 0, kLarguraTabela);
}

void TRelatorioMapaEntregas::buildSignatures(Band& b)
{
    auto* regiao = b.add<report::Region>(QStringLiteral("ppRegion1"));
    regiao->setGeometry(0.0, 15.0, kLargura, 18.3);
    // Lines and captions sit in one region, so the whole signature block moves down together when
    // the billing table grows.
    regiao->setPlaceAfter(ppSubReport3);
    // Positions inside the region count from its own top, so the band position less 15.0 gives
    // 11.2. The region ends at 15.0 + 18.3 = 33.3, the designed height of the footer band.
    constexpr double linha = 26.2 - 15.0; // the signature line at 26.2 mm of the band's design
    const Font normal = arial(8);

    regua(*regiao, 4.2, linha, 30.4);
    // The two slashes split the line into spaces for day, month and year, to be filled in by hand.
    label(*regiao, QStringLiteral("/"), 11.9, linha - 4.6, 2.0, arial(10));
    label(*regiao, QStringLiteral("/"), 19.3, linha - 4.6, 2.0, arial(10));
    label(*regiao, QStringLiteral("Data"), 4.2, linha + 0.8, 30.4, normal, Qt::AlignHCenter);

    regua(*regiao, 48.4, linha, 61.6);
    // The driver's name comes from the main query; without a driver it is empty and the line stays
    // without a caption.
    campo(*regiao, QStringLiteral("FANTASIA_MOTORISTA"), 48.4, linha + 0.8, 61.6, normal, {}, Qt::AlignHCenter);

    regua(*regiao, 127.0, linha, 66.1);
    label(*regiao, QStringLiteral("Conferente"), 127.0, linha + 0.8, 66.1, normal, Qt::AlignHCenter);
}

void TRelatorioMapaEntregas::buildPageFooter()
{
    Band& b = ppRelatorio.pageFooter();
    b.setName(QStringLiteral("ppFooterBand1"));
    b.setHeight(5.6);
    regua(b, 0, 0, kLargura);
    const Font normal = arial(8);
    label(b, QStringLiteral("OSTREVAN - Software "), 2.4, 1.3, 50.8, normal, Qt::AlignLeft, QStringLiteral("ppLabel17"));
    label(b, QStringLiteral("Usuário:"), 80.4, 1.3, 10.3, normal);
    // The database user of the session, returned by the main query on each row, so it is blank
    // when there are no rows.
    campo(b, QStringLiteral("USUARIO"), 92.1, 1.3, 29.1, normal);
    label(b, QStringLiteral("Emissão:"), 139.7, 1.3, 11.9, normal);
    // Date and time come from the report engine at printing, not from the query.
    auto* emissao = b.add<report::SystemVariable>(QString(), report::SystemVariable::Kind::PrintDateTime);
    emissao->setGeometry(152.1, 1.3, 26.7);
    emissao->setFont(normal);
    label(b, QStringLiteral("Página:"), 180.2, 1.3, 10.3, normal);
    auto* pagina = b.add<report::SystemVariable>(QString(), report::SystemVariable::Kind::PageNumber);
    pagina->setGeometry(192.4, 1.3, 2.6);
    pagina->setFont(normal);
}

void TRelatorioMapaEntregas::ppRelatorioBeforePrint()
{
    describeDocument();
    // Read from the database once per form: the tag stays 1, also when the company has no logo.
    if (ppImage1->isVisible() && ppImage1->tag() == 0) {
        // Set before the read, so a failing read is not repeated by later prints either. While the
        // image is hidden the tag stays 0, and the logo is read at the first print that shows it.
        ppImage1->setTag(1);
        if (std::unique_ptr<QImage> logo = LogotipoEmpresa())
            ppImage1->setPicture(*logo);
    }
}

// A written map says what it is, who printed it and for which parameters.
void TRelatorioMapaEntregas::describeDocument()
{
    report::DocumentInfo info;
    info.title = QStringLiteral("Mapa de Entregas");
    // Goes to the first row, which is enough because user, company, period and manifest texts are
    // the same on all rows of one result.
    ppBDERelatorio.first();
    // Without rows there is nothing to take the author and subject from, so the document gets only
    // its title.
    if (!ppBDERelatorio.eof()) {
        info.author = ppBDERelatorio.value(QStringLiteral("USUARIO")).toString();
        // The three values go in by one call, so a percent sign followed by a digit in a company
        // name is not taken for a marker.
        info.subject = QStringLiteral("Empresa: %1; Período: %2; Romaneio: %3")
                           .arg(ppBDERelatorio.value(QStringLiteral("P_EMPRESA")).toString(),
                                ppBDERelatorio.value(QStringLiteral("P_PERIODO")).toString(),
                                ppBDERelatorio.value(QStringLiteral("P_ROMANEIO")).toString());
    }
    ppRelatorio.setDocumentInfo(info);
}

void TRelatorioMapaEntregas::ppGroupHeaderBand1BeforePrint()
{
    // Closed first because a new parameter value takes effect only when the query is opened again.
    // The key comes from the current row of Q_Relatorio, which has to be the invoice about to be
    // printed. It passes as a double, exact for whole numbers up to 2^53.
    Q_Itens.close();
    Q_Itens.paramByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))
        .setAsFloat(Q_Relatorio.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asFloat());
    Q_Itens.open();
}

void TRelatorioMapaEntregas::ppGroupFooterBand2BeforePrint()
{
    // Read once and given to both queries, so the two summaries are sure to describe the same
    // manifest.
    const double romaneio = Q_Relatorio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asFloat();
    Q_ResumoLinha.close();
    Q_ResumoLinha.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    Q_ResumoLinha.open();
    // Reopened for each manifest like the query above; left open, it would print the previous
    // manifest's billing again.
    Q_ResumoCobranca.close();
    Q_ResumoCobranca.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    Q_ResumoCobranca.open();
}

// Affects only the layout: the query returns the delivery number either way. It has to be called
// before printing to apply to the whole document.
void TRelatorioMapaEntregas::setSequenciaVisivel(bool visivel)
{
    ppShapeSequencial->setVisible(visivel);
    ppdbtSequencial->setVisible(visivel);
}
