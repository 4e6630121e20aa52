// What a peer receives: stored properties only, nil, arrays with their item names, enumerations
// by name, XML Schema date-times and decimals.
#include "fixture_catalogue.h"
#include "platform/soap/xml_writer.h"

#include <gtest/gtest.h>

using soap::Remotable;

namespace {

// Each test gets its own catalogue module and two empty registries, so nothing registered in one
// test reaches another. SetUp fills both registries before the test body runs, and xml() then
// writes an object against the filled type registry.
class XmlWriterTest : public ::testing::Test {
protected:
    void SetUp() override { module->registerAll(interfaces, types); }

    // A new writer is built for each call, so no namespace prefix or other state carries over from
    // one document to the next.
    QString xml(const Remotable& r) const { return soap::XmlWriter(types).toXml(r); }

    std::unique_ptr<services::CatalogueModule> module = soaptest::fixtureModule();
    soap::InvokableRegistry interfaces;
    soap::TypeRegistry types;
    // Members are initialised in declaration order, and both references are taken from module, so
    // they must stay below it.
    const soap::ClassType& pedido = *module->classType("Pedido2");
    const soap::ClassType& item = *module->classType("Item2");
};

TEST_F(XmlWriterTest, FreshAllOptionalObjectIsAnEmptyElement)
{
    Remotable r(item);
    EXPECT_EQ(xml(r), R"(<n1:Item xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:fixture"/>)");
}

TEST_F(XmlWriterTest, RequiredMembersAreAlwaysSentAndNilWhenNillableWithoutValue)
{
    // Nothing is set, yet two members come out: Observacao as nil and SemFlags as 0. The members
    // that may be left out don't appear at all.
    Remotable r(pedido);
    EXPECT_EQ(xml(r), R"(<n1:Pedido xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:fixture">)"
                      R"(<n1:Observacao xsi:nil="true"/><n1:SemFlags>0</n1:SemFlags></n1:Pedido>)");
}

TEST_F(XmlWriterTest, WritesSetMembersInDeclarationOrderWithTheirXmlForms)
{
    // The setters run in another order than the expected elements: Total is set first and written
    // last. The decimal 1234.50 loses its trailing zero, and SemFlags is written although it is
    // never set.
    Remotable r(pedido);
    r.setDecimal(u"Total", "1234.50");
    r.setEnum(u"Cor", u"Poupança");
    r.setDateTime(u"Agendado", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    r.setString(u"Observacao", "a < b & c");
    // Setting an empty value is not the same as leaving the member unset: Cliente is now sent as
    // nil, whereas the fresh object above omits it.
    r.set(u"Cliente", std::monostate{});
    r.setInteger(u"Codigo", 7);
    const QString out = xml(r);
    EXPECT_EQ(out, R"(<n1:Pedido xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:fixture">)"
                   R"(<n1:Agendado>2026-01-02T03:04:05.000Z</n1:Agendado><n1:Cliente xsi:nil="true"/>)"
                   R"(<n1:Codigo>7</n1:Codigo><n1:Cor>Poupança</n1:Cor>)"
                   R"(<n1:Observacao>a &lt; b &amp; c</n1:Observacao><n1:SemFlags>0</n1:SemFlags>)"
                   R"(<n1:Total>1234.5</n1:Total></n1:Pedido>)");
}

TEST_F(XmlWriterTest, ArraysUseTheirItemNamesAndTheArrayNamespace)
{
    Remotable r(pedido);
    soap::Array itens;
    auto first = std::make_unique<Remotable>(item);
    first->setString(u"Nome", "caixa");
    itens.items.emplace_back(std::move(first));
    // This element has the class Item rather than Item2 and no members set, so it must come out as
    // an empty element under the same item name.
    itens.items.emplace_back(std::make_unique<Remotable>(*module->classType("Item"))); // element class item
    r.set(u"Itens", std::move(itens));
    soap::Array tags;
    tags.items.emplace_back(QStringLiteral("x"));
    r.set(u"Tags", std::move(tags));
    soap::Array cores;
    // The enumeration item holds the number 1 and must be written by its name, Verde.
    cores.items.emplace_back(soap::EnumValue{1});
    r.set(u"Cores", std::move(cores));
    const QString out = xml(r);
    EXPECT_TRUE(out.contains(R"(<n1:Cores><n1:Cor>Verde</n1:Cor></n1:Cores>)")) << qPrintable(out);
    EXPECT_TRUE(out.contains(R"(<n1:Itens><n1:Item><n1:Nome>caixa</n1:Nome></n1:Item><n1:Item/></n1:Itens>)"))
        << qPrintable(out);
    // String items belong to the array namespace, so the prefix n2 is declared on the item element
    // itself, while the wrapper Tags stays in n1.
    EXPECT_TRUE(out.contains(R"(<n1:Tags><n2:string xmlns:n2="urn:arrays">x</n2:string></n1:Tags>)")) << qPrintable(out);
}

TEST_F(XmlWriterTest, UnboundedUnqualifiedPropertyRepeatsItsItemsWithoutWrapperOrNamespace)
{
    // Two items must give two sibling fields elements with no element around them. Neither context
    // nor fields carries a prefix, but the Nome inside each item keeps its own n1.
    Remotable r(*module->classType("requestTO"));
    r.setString(u"context", "Consulta");
    soap::Array fields;
    for (const char* name : {"a", "b"}) {
        auto f = std::make_unique<Remotable>(item);
        f->setString(u"Nome", name);
        fields.items.emplace_back(std::move(f));
    }
    r.set(u"fields", std::move(fields));
    EXPECT_EQ(xml(r), R"(<n1:requestTO xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:fixture">)"
                      R"(<context>Consulta</context><fields><n1:Nome>a</n1:Nome></fields>)"
                      R"(<fields><n1:Nome>b</n1:Nome></fields></n1:requestTO>)");
}

} // namespace
