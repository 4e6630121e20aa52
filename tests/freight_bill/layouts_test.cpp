// The two page layouts: every item of an ordinary bill where the customer's form expects it, and
// the branches: rural and ordinary parties, typed and registered delivery places, who pays and
// the billing type, number masks and the one-line remark.
#include "tests/freight_bill/freight_fixture.h"

#include "platform/text/regional_settings.h"
#include "printing/freight_bill/billing_type_query.h"
#include "printing/freight_bill/corvelo_layout.h"

namespace freighttest {
namespace {

using Layout = host::FreightBillWindow::Layout;
using Items = std::vector<Placed>;

// Checks where, in which order and in which pitch the two layouts put their texts. A test stores
// bills with addBill, prints them and compares the collected page with expected values: whole
// pages as a list of items built by L and R, single boxes through textAt or itemAt, and X marks
// through markColumns. The party test crosses two tables, the boxes of each layout and the field
// combinations of a bill, so both layouts face the same cases. All prints go into the shared
// collector_, which the tests empty before a further print so that a page found there belongs to
// the last job.
Placed L(int line, int column, const char* text, const char* pitch = "default")
{
    return {line, column, QStringLiteral("left"), QLatin1String(pitch), QString::fromUtf8(text)};
}
Placed R(int line, int column, const char* text, const char* pitch = "default")
{
    return {line, column, QStringLiteral("right"), QLatin1String(pitch), QString::fromUtf8(text)};
}

class Layouts : public FreightFixture {};

TEST_F(Layouts, FirstLayoutPlacesAnOrdinaryBillOnTheForm)
{
    addBill(1234);
    const Items expected = {
        L(3, 120, "001234"), L(2, 120, "5353"), L(4, 120, "05/03/2024"),
        L(8, 12, "REMETENTE LTDA"), L(9, 12, "RUA A 1"), L(10, 12, "MARINGÁ"), L(10, 60, "PR"),
        L(11, 12, "90123456-78"), L(11, 41, "04.512.398/0001-75"),
        L(8, 81, "DESTINATÁRIO S/A"), L(9, 81, "AVENIDA B 2"), L(10, 81, "SÃO PAULO"), L(10, 130, "SP"),
        L(11, 81, "110.042"), L(11, 110, "34.567.890/0001-23"),
        L(13, 12, "CONSIGNATÁRIO"), L(14, 12, "RUA C 3"), L(15, 12, "LONDRINA"), L(15, 60, "PR"),
        L(17, 24, "X"),
        R(20, 11, "9800,00"), R(20, 29, "9800,00"), R(20, 43, "0,00"), R(20, 56, "0,00"), R(20, 66, "230,00"),
        R(20, 76, "100,00"), R(20, 94, "10287,50"), R(20, 110, "10287,50"), R(20, 119, "12,0"),
        R(20, 132, "1234,50"),
        L(23, 3, "CARNES"), L(23, 25, "120"), L(23, 37, "CAIXAS"), R(23, 63, "2400,00"), R(23, 84, "48750,00"),
        L(25, 3, "001001"), L(28, 6, "Entregar cedo."),
    };
    EXPECT_EQ(placed(printOne(1234, Layout::Corvelo)), expected);
    // Columns are counted in the default pitch whatever pitch an item uses, so a change of
    // defaultPitch would move every box on the form. 36 lines at 6 per inch make a form 6 inches
    // long.
    const matrix::PageSetup& setup = collector_.setup();
    EXPECT_EQ(setup.lines, 36);
    EXPECT_EQ(setup.columns, 140);
    EXPECT_EQ(setup.linesPerInch, 6);
    EXPECT_EQ(setup.defaultPitch, matrix::Pitch::Cpi17);
}

TEST_F(Layouts, SecondLayoutPlacesAnOrdinaryBillOnTheForm)
{
    addBill(1234);
    const Items expected = {
        L(6, 86, "5353", "10"), L(8, 83, "05", "10"), L(8, 90, "03", "10"), L(8, 97, "2024", "10"),
        L(10, 11, "REMETENTE LTDA", "10"), L(12, 11, "RUA A 1", "10"), L(13, 11, "MARINGÁ", "10"),
        L(13, 76, "PR", "10"), L(14, 11, "04.512.398/0001-75", "10"), L(15, 11, "90123456-78", "10"),
        L(17, 11, "DESTINATÁRIO S/A", "10"), L(19, 11, "AVENIDA B 2", "10"), L(20, 11, "SÃO PAULO", "10"),
        L(20, 76, "SP", "10"), L(21, 11, "34.567.890/0001-23", "10"), L(22, 11, "110.042", "10"),
        L(24, 12, "X", "10"), L(24, 63, "SÃO PAULO", "10"),
        L(28, 1, "CARNES", "17"), L(28, 29, "120", "10"), L(28, 42, "CAIXAS", "10"), R(28, 71, "2400,00", "10"),
        R(28, 83, "12,5", "10"), L(28, 86, "001001", "10"), R(28, 130, "48750,00", "10"),
        R(32, 16, "9800,00", "17"), R(32, 35, "9800,00", "10"), R(32, 47, "150,00", "17"),
        R(32, 58, "230,00", "17"), R(32, 67, "7,50", "17"), R(32, 76, "100,00", "17"),
        R(32, 94, "10287,50", "10"), R(32, 110, "10287,50", "10"), R(32, 119, "12,0", "10"),
        R(32, 130, "1234,50", "10"),
        L(36, 10, "RODOSUL LTDA", "10"), L(36, 78, "ANTÔNIO LIMA", "10"), L(37, 10, "AV BRASIL 3200", "10"),
        L(37, 78, "01234567890", "10"), L(37, 105, "45.896.321-7", "10"), L(38, 10, "MARINGÁ - PR", "10"),
        L(38, 78, "AAY1B23", "10"), L(38, 112, "DEF4G56", "10"), L(39, 10, "67.890.123/0001-89", "10"),
        L(39, 47, "(44) 3225-9000", "10"), L(39, 78, "MARINGÁ", "10"), L(40, 78, "(44) 99901-1234", "10"),
        L(40, 105, "529.982.247-25", "10"),
        L(34, 82, "Entregar cedo.", "17"),
    };
    EXPECT_EQ(placed(printOne(1234, Layout::Tamiral)), expected);
    EXPECT_EQ(collector_.setup().lines, 48);
    EXPECT_EQ(collector_.setup().columns, 140);
    EXPECT_EQ(collector_.setup().defaultPitch, matrix::Pitch::Cpi17);
}

// Where each layout prints a party's address, city, state, registration and CPF/CNPJ.
struct PartyBoxes {
    // Each pair is line, then column. The table below fills these members by position, so changing
    // their order here would silently give the numbers to other boxes.
    std::pair<int, int> endereco, cidade, uf, inscricao, cpf;
};
struct LayoutBoxes {
    Layout layout;
    PartyBoxes remetente;
    PartyBoxes destinatario;
    int colunaInscricaoRural;  // the addressee's registration column when rural
};
const LayoutBoxes layoutBoxes[] = {
    {Layout::Corvelo, {{9, 12}, {10, 12}, {10, 60}, {11, 12}, {11, 41}},
     {{9, 81}, {10, 81}, {10, 130}, {11, 81}, {11, 110}}, 80},
    {Layout::Tamiral, {{12, 11}, {13, 11}, {13, 76}, {15, 11}, {14, 11}},
     {{19, 11}, {20, 11}, {20, 76}, {22, 11}, {21, 11}}, 11},
};

struct PartyCase {
    const char* name;
    // Column values handed to addBill for this case; an empty hash leaves the bill as the fixture
    // makes it.
    QVariantHash fields;
    QStringList remetente;     // endereco, cidade, uf, inscricao, cpf
    QStringList destinatario;
    // Says which registration column to expect. It follows the flag on the bill, not the look-up,
    // so it is true even when the property does not exist.
    bool destinatarioRural;
};

// These lists must stay above partyCases. Objects at namespace scope are built in the order they
// are defined in a file, and the table copies the lists while it is being built.
const QStringList remetenteComum = {"RUA A 1", "MARINGÁ", "PR", "90123456-78", "04.512.398/0001-75"};
const QStringList destinatarioComum = {"AVENIDA B 2", "SÃO PAULO", "SP", "110.042", "34.567.890/0001-23"};
// Registration and CPF of a rural party are expected as bare digits, 9034567812 and 52998224725,
// while an ordinary party's carry their punctuation.
const QStringList sitio = {"SÍTIO BOA ESPERANÇA", "JUSSARA", "PR", "9034567812", "52998224725"};

// Only flag 1 makes a party rural; with flag 2 the property's id is ignored. Typed delivery fields
// replace the others one by one: with only CANOAS typed, the state stays SP for the ordinary
// addressee and SC, the property's, for the rural one. A property that is not found gives five
// empty texts, not the ordinary party's data.
const PartyCase partyCases[] = {
    {"ordinary parties", {}, remetenteComum, destinatarioComum, false},
    {"rural sender, city and state of the property's postal code",
     {{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801}}, sitio, destinatarioComum, false},
    {"rural flag 2 is ordinary",
     {{"PROPRIEDADE_RURAL_REMETENTE", 2}, {"ID_PROPRIEDADE_REMETENTE", 801},
      {"PROPRIEDADE_RURAL_DESTINATARIO", 2}, {"ID_PROPRIEDADE_DESTINATARIO", 802}},
     remetenteComum, destinatarioComum, false},
    {"ordinary addressee, typed city only",
     {{"CIDADE_DESTINATARIO", "CANOAS"}},
     remetenteComum, {"AVENIDA B 2", "CANOAS", "SP", "110.042", "34.567.890/0001-23"}, false},
    {"ordinary addressee, typed delivery place",
     {{"ENDERECO_DESTINATARIO", "RUA DIGITADA 9"}, {"CIDADE_DESTINATARIO", "CANOAS"}, {"UF_DESTINATARIO", "RS"}},
     remetenteComum, {"RUA DIGITADA 9", "CANOAS", "RS", "110.042", "34.567.890/0001-23"}, false},
    {"rural addressee, typed city only",
     {{"PROPRIEDADE_RURAL_DESTINATARIO", 1}, {"ID_PROPRIEDADE_DESTINATARIO", 802}, {"CIDADE_DESTINATARIO", "CANOAS"}},
     remetenteComum, {"CHÁCARA RECANTO", "CANOAS", "SC", "254778899", "11144477735"}, true},
    {"rural sender and addressee, looked up one after the other",
     {{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801},
      {"PROPRIEDADE_RURAL_DESTINATARIO", 1}, {"ID_PROPRIEDADE_DESTINATARIO", 803}},
     sitio, {"FAZENDA SEM CEP", "CIANORTE", "PR", "9045678123", "98765432000198"}, true},
    {"rural addressee whose property is missing",
     {{"PROPRIEDADE_RURAL_DESTINATARIO", 1}, {"ID_PROPRIEDADE_DESTINATARIO", 899}},
     remetenteComum, {"", "", "", "", ""}, true},
};

// textAt gives an optional, so an expected "" asks for an item with empty text in that box; a box
// with no item at all does not match. The texts must hold five entries in the order of the array
// below.
void expectParty(const matrix::Page& page, const PartyBoxes& boxes, const QStringList& texts)
{
    const std::pair<int, int> at[] = {boxes.endereco, boxes.cidade, boxes.uf, boxes.inscricao, boxes.cpf};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(textAt(page, at[i].first, at[i].second), texts[i]) << "at " << at[i].first << '/' << at[i].second;
}

TEST_F(Layouts, PartiesComeFromTheBillTheTypedPlaceOrTheRuralProperty)
{
    int numero = 2000;
    for (const PartyCase& c : partyCases)
        addBill(++numero, c.fields);
    for (const LayoutBoxes& boxes : layoutBoxes) {
        // Starting again from 2000 gives each case the number it was stored under, 2001 for the
        // first, so the bills are added once and printed in both layouts.
        numero = 2000;
        for (const PartyCase& c : partyCases) {
            SCOPED_TRACE(std::string(c.name) + (boxes.layout == Layout::Corvelo ? " / first layout" : " / second layout"));
            collector_ = {};
            const matrix::Page& page = printOne(++numero, boxes.layout);
            expectParty(page, boxes.remetente, c.remetente);
            // A copy, because the rural column may be changed for this case while the shared table
            // must keep the ordinary one for the next.
            PartyBoxes destinatario = boxes.destinatario;
            if (c.destinatarioRural)
                destinatario.inscricao.second = boxes.colunaInscricaoRural;
            expectParty(page, destinatario, c.destinatario);
            // The ordinary column must then hold nothing, or the registration would be printed
            // twice. Where both columns are equal, as in the second layout, the test would
            // contradict the one before it and is left out.
            if (c.destinatarioRural && boxes.colunaInscricaoRural != boxes.destinatario.inscricao.second) {
                EXPECT_FALSE(itemAt(page, boxes.destinatario.inscricao.first, boxes.destinatario.inscricao.second));
            }
        }
    }
}

TEST_F(Layouts, SecondLayoutRepeatsTheTypedOrRegisteredDestinationCityNeverThePropertys)
{
    addBill(1, {{"PROPRIEDADE_RURAL_DESTINATARIO", 1}, {"ID_PROPRIEDADE_DESTINATARIO", 802}, {"CIDADE_DESTINATARIO", "CANOAS"}});
    addBill(2, {{"PROPRIEDADE_RURAL_DESTINATARIO", 1}, {"ID_PROPRIEDADE_DESTINATARIO", 802}});
    EXPECT_EQ(textAt(printOne(1, Layout::Tamiral), 24, 63), QStringLiteral("CANOAS"));
    collector_ = {};
    const matrix::Page& page = printOne(2, Layout::Tamiral);
    EXPECT_EQ(textAt(page, 20, 11), QStringLiteral("CHAPECÓ"));
    EXPECT_EQ(textAt(page, 24, 63), QStringLiteral("SÃO PAULO"));
}

// Returns the column of every X on the line, so a comparison with a one-element list also proves
// that no second box is marked.
std::vector<int> markColumns(const matrix::Page& page, int line)
{
    std::vector<int> columns;
    for (const matrix::Item& item : page.items())
        if (item.line == line && item.text == QLatin1String("X"))
            columns.push_back(item.column);
    return columns;
}

TEST_F(Layouts, FirstLayoutMarksBillingTypeAndWhoPays)
{
    struct Case {
        const char* name;
        QStringList receivables;
        bool invoice;
        int quemPaga;
        int column;
    };
    // The billing type chooses the pair of boxes and QUEMPAGA the box within it: 24 or 30 for
    // cash, 50 or 57 for the types CO and CA. QUEMPAGA 0 takes the first box, 1 and 3 the second.
    // A bill without an invoice, or whose invoice has no receivable, counts as cash.
    const Case cases[] = {
        {"no receivable, paid", {}, true, 0, 24},
        {"no receivable, to be paid", {}, true, 1, 30},
        {"no freight invoice", {}, false, 0, 24},
        {"cash receivable, others pay", {"AV"}, true, 3, 30},
        {"bank collection, paid", {"CO"}, true, 0, 50},
        {"bank collection, others pay", {"CO"}, true, 3, 57},
        {"two in-house receivables", {"CA", "CA"}, true, 1, 57},
    };
    int numero = 0;
    for (const Case& c : cases) {
        ++numero;
        QVariantHash fields{{"QUEMPAGA", c.quemPaga}};
        // The invoice number ties the receivables added below to this bill alone: case 4 gets
        // 90004. When the case has no invoice the field is not set at all.
        if (c.invoice)
            fields[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90000 + numero;
        addBill(numero, fields);
        for (const QString& tipo : c.receivables)
            addReceivable(90000 + numero, tipo);
    }
    numero = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collector_ = {};
        EXPECT_EQ(markColumns(printOne(++numero, Layout::Corvelo), 17), std::vector<int>{c.column});
    }
    // One job over all of them, last first: each page reads its own bill's type.
    collector_ = {};
    refresh();
    select({7, 6, 5, 4, 3, 2, 1});
    print(Layout::Corvelo);
    // The loop below must not run with more pages than cases, since the index size - 1 - i is
    // unsigned and would wrap around. With 7 cases, page 0 is bill 7 and reads cases[6].
    ASSERT_EQ(pages().size(), std::size(cases));
    for (size_t i = 0; i < pages().size(); ++i)
        EXPECT_EQ(markColumns(pages()[i], 17), std::vector<int>{cases[std::size(cases) - 1 - i].column})
            << cases[std::size(cases) - 1 - i].name;
}

TEST_F(Layouts, BillingTypeIsCashWhenTheInvoiceHasNoReceivable)
{
    addReceivable(500, "CO");
    addReceivable(501, "CA");
    addReceivable(501, "CA");
    EXPECT_EQ(ObtemTipoCobranca(500), QStringLiteral("CO"));
    EXPECT_EQ(ObtemTipoCobranca(501), QStringLiteral("CA"));
    EXPECT_EQ(ObtemTipoCobranca(502), QStringLiteral("AV"));
    // One statement asked again and again, as a job asks it.
    BillingTypeQuery tipos;
    // 502 has no receivable and follows 501, so a type kept from the previous invoice would show
    // as CA instead of AV. Asking for 501 again at the end checks that an empty answer does not
    // spoil the next one.
    const std::pair<double, const char*> sequence[] = {{501, "CA"}, {502, "AV"}, {500, "CO"}, {501, "CA"}};
    for (const auto& [invoice, tipo] : sequence)
        EXPECT_EQ(tipos.of(invoice), QLatin1String(tipo)) << invoice;
}

TEST_F(Layouts, SecondLayoutMarksOnlyWhoPays)
{
    const std::pair<int, int> cases[] = {{0, 12}, {1, 24}, {3, 24}};
    for (const auto& [quemPaga, column] : cases) {
        // Adding 1 keeps the bill number above zero when QUEMPAGA is 0; the bills are 1, 2 and 4.
        addBill(quemPaga + 1, {{"QUEMPAGA", quemPaga}, {"SEQUENCIAL_NOTA_SAIDA_FRETE", 777}});
        collector_ = {};
        EXPECT_EQ(markColumns(printOne(quemPaga + 1, Layout::Tamiral), 24), std::vector<int>{column}) << quemPaga;
    }
}

TEST_F(Layouts, NumbersFollowTheirMasksAndTheRegionalDecimalSeparator)
{
    // The values sit on rounding edges. 7.25 must give 7,3, which rounding half to even would make
    // 7,2. 2.675 is held in binary as slightly less, so rounding the raw double would give 2,67
    // and not the expected 2,68. 3.5 volumes print as 4.
    addBill(7, {{"NOTA_SAIDA_TRANSPORTADA", 0}, {"ALIQUOTA", 7.25}, {"VALOR_ICMS", 2.675}, {"QTDE_VOLUMES", 3.5},
                {"M3_LITROS", QVariant()}});
    // Numbers are filled with zeros to six digits, but the mask is a minimum: seven digits come
    // out whole.
    addBill(1234567, {{"NOTA_SAIDA_TRANSPORTADA", 7654321}});
    const matrix::Page& page = printOne(7, Layout::Corvelo);
    EXPECT_EQ(textAt(page, 3, 120), QStringLiteral("000007"));
    EXPECT_EQ(textAt(page, 25, 3), QStringLiteral("000000"));
    EXPECT_EQ(textAt(page, 20, 119), QStringLiteral("7,3"));
    EXPECT_EQ(textAt(page, 20, 132), QStringLiteral("2,68"));
    EXPECT_EQ(textAt(page, 23, 25), QStringLiteral("4"));

    collector_ = {};
    const matrix::Page& seven = printOne(1234567, Layout::Corvelo);
    EXPECT_EQ(textAt(seven, 3, 120), QStringLiteral("1234567"));
    EXPECT_EQ(textAt(seven, 25, 3), QStringLiteral("7654321"));

    collector_ = {};
    EXPECT_EQ(textAt(printOne(7, Layout::Tamiral), 28, 83), QString());  // no volume: nothing, no mask

    text::RegionalSettings point = text::RegionalSettings::brazilian();
    point.decimalSeparator = u'.';
    point.thousandSeparator = u',';
    // The changed separators hold until this object goes out of scope at the end of the test, so
    // other tests still see the earlier settings.
    const text::ScopedRegionalSettings scoped(point);
    collector_ = {};
    const matrix::Page& english = printOne(1234567, Layout::Corvelo);
    // The thousand separator is set as well, yet no comma appears in 1234.50: the mask has no
    // grouping.
    EXPECT_EQ(textAt(english, 20, 132), QStringLiteral("1234.50"));
    EXPECT_EQ(textAt(english, 20, 43), QStringLiteral("0,00"));  // the form's fixed boxes
    EXPECT_EQ(textAt(english, 20, 56), QStringLiteral("0,00"));
}

TEST_F(Layouts, RightAlignedAmountsEndAtTheirColumnInTheirOwnPitch)
{
    addBill(1);
    const matrix::Page& page = printOne(1, Layout::Tamiral);
    const matrix::Item* toll = itemAt(page, 32, 67);
    ASSERT_TRUE(toll);
    EXPECT_EQ(toll->text, QStringLiteral("7,50"));
    EXPECT_EQ(toll->pitch, matrix::Pitch::Cpi17);
    // Four condensed characters end where column 67 of the default (condensed) pitch ends.
    EXPECT_DOUBLE_EQ(toll->startInches, (67 - 4) / 17.0);
    const matrix::Item* icms = itemAt(page, 32, 130);
    ASSERT_TRUE(icms);
    // The right edge is counted in the default pitch and the width in the item's own: the text
    // ends at 130/17 inches, and its 7 characters at 10 per inch take 0.7 inch, so it starts at
    // about 6.95 inches.
    EXPECT_DOUBLE_EQ(icms->startInches, 130 / 17.0 - 7 / 10.0);
}

TEST_F(Layouts, TheRemarkIsTrimmedAndPrintedOnOneLine)
{
    // Trimming removes the outer spaces and the last line break. Each remaining carriage return or
    // line feed becomes one space, which is why \r\n leaves two spaces between a and b but \n only
    // one between b and c.
    addBill(1, {{"OBSERVACAO", "  a\r\nb\nc\r\n  "}});
    // A null remark still puts an item in the box, with empty text.
    addBill(2, {{"OBSERVACAO", QVariant()}});
    EXPECT_EQ(textAt(printOne(1, Layout::Corvelo), 28, 6), QStringLiteral("a  b c"));
    collector_ = {};
    EXPECT_EQ(textAt(printOne(1, Layout::Tamiral), 34, 82), QStringLiteral("a  b c"));
    collector_ = {};
    EXPECT_EQ(textAt(printOne(2, Layout::Corvelo), 28, 6), QString());
}

TEST_F(Layouts, IssueDateBoxesTakeTheCharactersOfDayMonthAndYear)
{
    // A date with a time of day shows it after the date; the boxes take their characters only.
    addBill(1, {{"DATA_EMISSAO", QDateTime(QDate(2024, 12, 31), QTime(10, 30))}});
    // Day, month and year come from fixed places at the start of the date's text, so the year box
    // must stop at 2024 and not run on into 10:30.
    const matrix::Page& page = printOne(1, Layout::Tamiral);
    EXPECT_EQ(textAt(page, 8, 83), QStringLiteral("31"));
    EXPECT_EQ(textAt(page, 8, 90), QStringLiteral("12"));
    EXPECT_EQ(textAt(page, 8, 97), QStringLiteral("2024"));
}

} // namespace
} // namespace freighttest
