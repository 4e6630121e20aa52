/*
 * Compares the five global field lists with a table of expected rows: keys, columns, JSON keys and
 * types, the catalogue text made from them, look-ups by key, and how the lists are built and
 * freed. The fixture builds the lists before each test and frees them after it, so no test sees
 * what another did to these shared globals. Tests reach the lists through the addresses of the
 * global pointers, which also lets them see the pointers become null on finalization.
 */
#include "json/udedadosparajson.h"
#include "tests/json/expected_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

using fieldmaptest::expectedRows;

struct NamedList {
    const char* name;
    // The address of the global pointer, not its value: the lists are built after this table is
    // initialized and can be freed and built again, so each use has to read the pointer anew.
    TListaCampos** list;
};

const NamedList allLists[] = {
    {"ListaCamposTitulo", &ListaCamposTitulo},   {"ListaCamposImpressao", &ListaCamposImpressao},
    {"ListaCamposCedente", &ListaCamposCedente}, {"ListaCamposConta", &ListaCamposConta},
    {"ListaCamposConvenio", &ListaCamposConvenio},
};

// Gives null for an unknown name, and also for a known list that is not built; callers assert on
// the result before using it.
TListaCampos* listNamed(const QString& name)
{
    for (const NamedList& named : allLists) {
        if (name == QLatin1String(named.name))
            return *named.list;
    }
    return nullptr;
}

class FieldMapTest : public ::testing::Test {
protected:
    void SetUp() override { UDeDadosParaJSON_Initialization(); }
    // A test may have finalized already, so this relies on a repeated finalization doing nothing.
    void TearDown() override { UDeDadosParaJSON_Finalization(); }
};

TEST_F(FieldMapTest, EveryRowIsInItsListInInsertionOrder)
{
    std::map<QString, int> position;
    for (const auto& row : expectedRows) {
        SCOPED_TRACE(std::string(row.list) + " " + row.jsonKey + " " + row.key);
        const TListaCampos* list = listNamed(QLatin1String(row.list));
        ASSERT_NE(list, nullptr);
        // A counter not yet in the map starts at 0, and the postfix increment gives the row's
        // place within its own list, so the rows of different lists may be mixed in the table.
        const int index = position[QLatin1String(row.list)]++;
        ASSERT_LT(index, list->Count());
        const TDeDadosParaJSON* entry = list->Objects(index);
        EXPECT_EQ(list->Strings(index), QLatin1String(row.key));
        EXPECT_EQ(entry->NomeColunaDataSet(), QLatin1String(row.column));
        EXPECT_EQ(entry->NomeColunaAPI(), QLatin1String(row.jsonKey));
        EXPECT_EQ(NomeTipoCampo(entry->TipoDoCampoJSON()), QLatin1String(row.type));
    }
    // Each counter now holds the number of rows met for its list, so a list with entries beyond
    // the table fails here; a list without rows counts as 0.
    for (const NamedList& named : allLists)
        EXPECT_EQ((*named.list)->Count(), position[QLatin1String(named.name)]) << named.name;
}

TEST_F(FieldMapTest, CatalogueHasOneLineForEveryEntryInListAndInsertionOrder)
{
    QString expected = QStringLiteral("list\tindex\tkey\tcolumn\tjsonkey\ttype\n");
    std::map<QString, int> position;
    for (const auto& row : expectedRows) {
        const QString list = QLatin1String(row.list);
        // The catalogue numbers entries from 1, hence the prefix increment, while the lists
        // themselves count from 0.
        expected += QStringList{list, QString::number(++position[list]), QLatin1String(row.key),
                                QLatin1String(row.column), QLatin1String(row.jsonKey), QLatin1String(row.type)}
                        .join(u'\t')
                    + u'\n';
    }
    const QString catalogue = CatalogoCamposJSON();
    EXPECT_EQ(catalogue, expected);
    // A fixed line beside the computed ones: the entry at index 25 is printed as 26, and its empty
    // key and column leave three tabs in a row.
    EXPECT_TRUE(catalogue.contains(QStringLiteral("\nListaCamposTitulo\t26\t\t\tTituloCodDesconto\ttpString\n")));
}

struct LookUp {
    const char* list;
    const char* key;
    int index;           // -1: not found
    const char* jsonKey; // of the entry found; registration entries have none
};

TEST_F(FieldMapTest, LookUpByKeyFindsTheFirstEntryWithExactlyThatKey)
{
    // VALOR and valor together show that case matters, and an empty key is found only where a list
    // holds one: at 25 in ListaCamposTitulo, but -1 in ListaCamposCedente.
    const LookUp cases[] = {
        {"ListaCamposTitulo", "", 25, "TituloCodDesconto"}, // first of the 26 entries without a column
        {"ListaCamposTitulo", "VALOR", 22, "TituloValor"},
        {"ListaCamposTitulo", "SacadoTelefone", 16, "SacadoTelefone"},
        {"ListaCamposTitulo", "TituloTipoCobranca", -1, ""}, // a JSON key is not a key here
        {"ListaCamposTitulo", "valor", -1, ""},
        {"ListaCamposImpressao", "TIPO_IMPRESSAO_PLUGBOLETO", 0, "TipoImpressao"},
        {"ListaCamposConvenio", "Conta", 8, ""},
        {"ListaCamposConta", "ContaImpressaoAtualizada", 9, ""},
        {"ListaCamposCedente", "", -1, ""},
    };
    for (const LookUp& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.key + "'");
        const TListaCampos* list = listNamed(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->IndexOf(QLatin1String(c.key)), c.index);
        const TDeDadosParaJSON* found = list->Busca(QLatin1String(c.key));
        if (c.index < 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        // The same object, not merely an equal one: Busca has to return the entry stored at the
        // index that IndexOf reports.
        EXPECT_EQ(found, list->Objects(c.index));
        EXPECT_EQ(found->NomeColunaAPI(), QLatin1String(c.jsonKey));
    }
    EXPECT_EQ(ListaCamposTitulo->Busca(QStringLiteral("VALOR"))->TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
}

TEST_F(FieldMapTest, FinalizationFreesEveryEntryInOrderWhenSomeFail)
{
    // Collected while the entries still exist; after finalization the pointers are only compared,
    // never dereferenced.
    std::vector<const TDeDadosParaJSON*> expectedOrder;
    for (const NamedList& named : allLists) {
        for (int i = 0; i < (*named.list)->Count(); ++i)
            expectedOrder.push_back((*named.list)->Objects(i));
    }
    // The first title entry, one in the middle and the only print entry refuse to go quietly.
    const std::vector<const TDeDadosParaJSON*> failing = {ListaCamposTitulo->Objects(0), ListaCamposTitulo->Objects(25),
                                                          ListaCamposImpressao->Objects(0)};
    std::vector<const TDeDadosParaJSON*> freed;
    const auto liberador = [&](TDeDadosParaJSON* entry) {
        freed.push_back(entry);
        delete entry;
        // This one throws an int and the others a std::runtime_error, so catching std::exception
        // alone would not contain them all.
        if (entry == failing[2])
            throw 1;
        if (std::find(failing.begin(), failing.end(), entry) != failing.end())
            throw std::runtime_error("cannot free");
    };
    // One recorder serves all the lists, so freed shows the order across lists as well as within
    // each.
    for (const NamedList& named : allLists)
        (*named.list)->SetLiberador(liberador);

    EXPECT_NO_THROW(UDeDadosParaJSON_Finalization());

    EXPECT_EQ(freed, expectedOrder);
    for (const NamedList& named : allLists)
        EXPECT_EQ(*named.list, nullptr) << named.name;
}

TEST_F(FieldMapTest, StartingTwiceKeepsOneMapAndFinishingTwiceIsHarmless)
{
    const TListaCampos* built = ListaCamposTitulo;
    UDeDadosParaJSON_Initialization();
    // The same pointer shows that the second start kept the existing list, and the counts show
    // that it did not append the rows again.
    EXPECT_EQ(ListaCamposTitulo, built);
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    EXPECT_EQ(ListaCamposConvenio->Count(), 15);

    UDeDadosParaJSON_Finalization();
    EXPECT_NO_THROW(UDeDadosParaJSON_Finalization());
    for (const NamedList& named : allLists)
        EXPECT_EQ(*named.list, nullptr) << named.name;
    // With every list null the catalogue is its header line alone, so building it has to cope with
    // null lists.
    EXPECT_EQ(CatalogoCamposJSON(), QStringLiteral("list\tindex\tkey\tcolumn\tjsonkey\ttype\n"));

    // Loaded again after an unload: the map is whole again.
    UDeDadosParaJSON_Initialization();
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
}

} // namespace
