// The message class rule: companions and the stored test, value kinds, ownership and the order in
// which a message object frees what it owns.
#include "fixture_catalogue.h"
#include "platform/soap/remotable.h"

#include <gtest/gtest.h>

#include <QStringList>

using soap::Remotable;

namespace {

class RemotableTest : public ::testing::Test {
protected:
    // Must stay ahead of the two references, which are initialised from it and refer to classes of
    // this module.
    std::unique_ptr<services::CatalogueModule> module = soaptest::fixtureModule();
    const soap::ClassType& pedido = *module->classType("Pedido2");
    const soap::ClassType& item = *module->classType("Item2");
};

TEST_F(RemotableTest, FreshObjectStoresOnlyItsRequiredProperties)
{
    Remotable r(pedido);
    QStringList stored;
    // A property is left out while it is unset and its flags contain bit 1. Codigo with 1 and
    // Total with 5 are left out; Observacao with 4 and SemFlags with 0 are not.
    for (int i = 0; i < r.propertyCount(); ++i)
        if (r.isStored(i))
            stored << r.property(i).name;
    // Observacao (nillable) and SemFlags (no flags) are not optional: always stored.
    EXPECT_EQ(stored, (QStringList{"Observacao", "SemFlags"}));
}

TEST_F(RemotableTest, SetterMarksOptionalPropertySpecifiedEvenWithTheDefaultValue)
{
    Remotable r(pedido);
    // 0 and Azul, the first value of Cor, are what the properties would hold anyway, so only a
    // separate "specified" mark can tell them from unset ones.
    r.setInteger(u"Codigo", 0);
    r.setEnum(u"Cor", u"Azul");
    EXPECT_TRUE(r.isStored(u"Codigo"));
    EXPECT_TRUE(r.isStored(u"Cor"));
    EXPECT_FALSE(r.isStored(u"Total"));
    // An explicit "no value" is still a set member: it goes out as nil.
    r.set(u"Cliente", std::monostate{});
    EXPECT_TRUE(r.isStored(u"Cliente"));
}

TEST_F(RemotableTest, RejectsValuesThatDoNotFitTheProperty)
{
    Remotable r(pedido);
    EXPECT_THROW(r.setString(u"Codigo", "12"), std::invalid_argument);
    // Two to the power of 40 does not fit the 32 bits of an int, and 40000 on the next line
    // exceeds 32767, the largest short.
    EXPECT_THROW(r.setInteger(u"Codigo", qint64(1) << 40), std::invalid_argument);
    EXPECT_THROW(r.setInteger(u"SemFlags", 40000), std::invalid_argument);
    EXPECT_THROW(r.setEnum(u"Cor", u"Vermelho"), std::invalid_argument);
    // "No value" needs flag 4: Codigo has only 1 and refuses it, while Cliente with 5 accepts it
    // in the test above.
    EXPECT_THROW(r.set(u"Codigo", std::monostate{}), std::invalid_argument);
    // Cliente is declared as Item2, and Pedido2 is neither that class nor derived from it.
    EXPECT_THROW(r.set(u"Cliente", std::make_unique<Remotable>(pedido)), std::invalid_argument);
    EXPECT_THROW(r.setDecimal(u"Total", "1,5"), std::invalid_argument);
    EXPECT_THROW(r.setString(u"NaoExiste", "x"), std::out_of_range);
    soap::Array wrongItems;
    // The array itself is of the right kind; it is refused because its item is a string where
    // Item2 objects are declared.
    wrongItems.items.emplace_back(QStringLiteral("not an item"));
    EXPECT_THROW(r.set(u"Itens", std::move(wrongItems)), std::invalid_argument);
    // A rejected value leaves the property unset.
    EXPECT_FALSE(r.isStored(u"Codigo"));
    EXPECT_FALSE(r.isStored(u"Itens"));
}

TEST_F(RemotableTest, ElementClassIsAcceptedWhereItsBaseIsDeclaredAndSharesItsMembers)
{
    const soap::ClassType& element = *module->classType("Item");
    EXPECT_EQ(element.parent(), &item);
    EXPECT_TRUE(element.ownProperties().empty());
    Remotable r(pedido);
    auto nested = std::make_unique<Remotable>(element);
    nested->setString(u"Nome", "caixa");
    // Ownership passes to r, so the nested object can be reached only through object() from here
    // on.
    r.set(u"Cliente", std::move(nested));
    EXPECT_EQ(r.object(u"Cliente")->stringValue(u"Nome"), "caixa");
}

// Records the order in which owned objects go away.
QStringList destroyed;

class ProbeRemotable : public Remotable {
public:
    ProbeRemotable(const soap::ClassType& type, QString tag) : Remotable(type), tag_(std::move(tag)) {}
    ~ProbeRemotable() override { destroyed << tag_; }

private:
    QString tag_;
};

class ProbeDateTime : public soap::XsDateTime {
public:
    explicit ProbeDateTime(QString tag) : tag_(std::move(tag)) {}
    ~ProbeDateTime() override { destroyed << tag_; }

private:
    QString tag_;
};

class ProbeDecimal : public soap::XsDecimal {
public:
    explicit ProbeDecimal(QString tag) : tag_(std::move(tag)) {}
    ~ProbeDecimal() override { destroyed << tag_; }

private:
    QString tag_;
};

// Itens stands after Agendado and Cliente in the catalogue, yet its items go first: the arrays are
// emptied in a first pass and single objects follow in property order. Each item is freed
// completely before the next, so item1.valor precedes item2.
TEST_F(RemotableTest, DestructorFreesArrayItemsFirstThenObjectsInDeclarationOrder)
{
    // The list is shared by the tests of this file and may hold tags from an earlier one.
    destroyed.clear();
    {
        auto r = std::make_unique<ProbeRemotable>(pedido, "pedido");
        // Declaration order: Agendado (dateTime), Cliente (object), Itens (array), Total (decimal).
        r->set(u"Agendado", std::make_unique<ProbeDateTime>("agendado"));
        auto cliente = std::make_unique<ProbeRemotable>(item, "cliente");
        cliente->set(u"Quando", std::make_unique<ProbeDateTime>("cliente.quando"));
        cliente->set(u"Valor", std::make_unique<ProbeDecimal>("cliente.valor"));
        r->set(u"Cliente", std::move(cliente));
        soap::Array itens;
        for (const char* tag : {"item1", "item2"}) {
            auto i = std::make_unique<ProbeRemotable>(item, tag);
            i->set(u"Valor", std::make_unique<ProbeDecimal>(QString(tag) + ".valor"));
            itens.items.emplace_back(std::move(i));
        }
        r->set(u"Itens", std::move(itens));
        r->set(u"Total", std::make_unique<ProbeDecimal>("total"));
        r->set(u"Tags", soap::Array{}); // strings need no freeing
    }
    // A probe logs its own tag before its base frees what it owns.
    EXPECT_EQ(destroyed, (QStringList{"pedido", "item1", "item1.valor", "item2", "item2.valor", "agendado",
                                      "cliente", "cliente.quando", "cliente.valor", "total"}));
}

TEST_F(RemotableTest, ReplacingAnOwnedObjectFreesThePreviousOne)
{
    destroyed.clear();
    Remotable r(pedido);
    r.set(u"Total", std::make_unique<ProbeDecimal>("first"));
    r.set(u"Total", std::make_unique<ProbeDecimal>("second"));
    // Checked while r is still alive: "first" goes as soon as it is replaced, and "second" stays
    // until r itself is destroyed.
    EXPECT_EQ(destroyed, QStringList{"first"});
}

TEST(XsDecimalTest, CanonicalForms)
{
    // Trailing zeros after the point, leading zeros and a plus sign are dropped, a missing zero
    // before the point is added, and a negative zero loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"12.50", "12.5"}, {"+003", "3"}, {".5", "0.5"}, {"-0.000", "0"}, {"-1.10", "-1.1"}, {"100", "100"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(soap::XsDecimal::fromString(in).toXsString(), out) << in;
    for (const char* bad : {"", "-", "1e5", "1,5", "1.2.3", "abc"})
        EXPECT_THROW(soap::XsDecimal::fromString(bad), std::invalid_argument) << bad;
    // The double nearest to 0.1 is not exactly 0.1, so the conversion must give the short decimal
    // text and not the full binary value. The next line shows that large values are written
    // without an exponent, a form that fromString() refuses.
    EXPECT_EQ(soap::XsDecimal::fromDouble(0.1).toXsString(), "0.1");
    EXPECT_EQ(soap::XsDecimal::fromDouble(1e20).toXsString(), "100000000000000000000");
}

TEST(XsDateTimeTest, XmlSchemaFormKeepsTheOffset)
{
    const QDateTime utc(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
    EXPECT_EQ(soap::XsDateTime(utc).toXsString(), "2026-03-01T14:05:09.000Z");
    // The same clock time, three hours behind UTC. It must be written with "-03:00" and not
    // converted to 17:05:09Z, which is the same instant.
    const QDateTime offset(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::OffsetFromUTC, -3 * 3600);
    EXPECT_EQ(soap::XsDateTime(offset).toXsString(), "2026-03-01T14:05:09.000-03:00");
    // QDateTime compares instants, so this proves the moment in time; that the offset is kept is
    // shown by the text compared above.
    EXPECT_EQ(soap::XsDateTime::fromXsString("2026-03-01T14:05:09.000-03:00").value(), offset);
    EXPECT_THROW(soap::XsDateTime::fromXsString("01/03/2026"), std::invalid_argument);
}

} // namespace
