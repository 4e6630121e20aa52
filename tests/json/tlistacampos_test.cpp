/*
 * Checks two promises of TListaCampos. Equal keys are kept side by side in insertion order, with
 * look-ups giving the first, and destroying the list passes each entry to its deleter once, in
 * order, even when that deleter throws. The entries carry distinct JSON keys, which tell them
 * apart when their list keys are equal.
 */
#include "json/tlistacampos.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::unique_ptr<TDeDadosParaJSON> entry(const char* jsonKey)
{
    return std::make_unique<TDeDadosParaJSON>(QString(), QString::fromLatin1(jsonKey), TJSONTipoCampo::tpString);
}

TEST(TListaCamposTest, KeepsDuplicatesInInsertionOrderAndFindsTheFirst)
{
    TListaCampos list;
    const char* keys[] = {"B", "A", "", "A", ""};
    const char* jsonKeys[] = {"b", "a1", "empty1", "a2", "empty2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.Add(QLatin1String(keys[i]), entry(jsonKeys[i])), i);

    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Strings(i), QLatin1String(keys[i]));
        EXPECT_EQ(list.Objects(i)->NomeColunaAPI(), QLatin1String(jsonKeys[i]));
    }
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 1);
    EXPECT_EQ(list.Busca(QStringLiteral("A"))->NomeColunaAPI(), QStringLiteral("a1"));
    // In Qt a null QString equals an empty one, so this finds index 2, the first of the two empty
    // keys, and not -1.
    EXPECT_EQ(list.IndexOf(QString()), 2);
    EXPECT_EQ(list.Busca(QString())->NomeColunaAPI(), QStringLiteral("empty1"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("C")), -1);
    EXPECT_EQ(list.Busca(QStringLiteral("C")), nullptr);
}

TEST(TListaCamposTest, DestroyingTheListFreesEveryEntryOnceEvenWhenOneFails)
{
    std::vector<QString> freed;
    {
        TListaCampos list;
        for (const char* key : {"first", "failing", "last"})
            list.Add(QLatin1String(key), entry(key));
        list.SetLiberador([&](TDeDadosParaJSON* e) {
            freed.push_back(e->NomeColunaAPI());
            // Decided before the delete, as e cannot be read after it; the throw then comes with
            // the entry already freed.
            const bool fail = e->NomeColunaAPI() == QLatin1String("failing");
            delete e;
            if (fail)
                throw std::runtime_error("cannot free");
        });
    }
    EXPECT_EQ(freed, (std::vector<QString>{"first", "failing", "last"}));
}

} // namespace
