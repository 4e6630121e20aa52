// The run time's registries: what goes in is read back by interface, by class and by namespace
// and name, in registration order, and a unit's entries leave with it.
#include "platform/soap/invokable_registry.h"
#include "platform/soap/registry_dump.h"
#include "platform/soap/type_registry.h"

#include <gtest/gtest.h>

namespace {

// Op1 returns a string and Op2 nothing; neither takes parameters. Registry entries point at the
// descriptor itself, so callers keep the returned value in a variable.
soap::InterfaceType interfaceType(const char* name, const char* guid, const char* unit)
{
    return {name, guid, unit, {{"Op1", "string", {}}, {"Op2", {}, {}}}};
}

TEST(InvokableRegistryTest, RegistersAndReadsBackInterfacesInOrder)
{
    soap::InvokableRegistry registry;
    const auto a = interfaceType("IA", "{AAAAAAAA-0000-0000-0000-000000000001}", "UnitA");
    const auto b = interfaceType("IB", "{BBBBBBBB-0000-0000-0000-000000000002}", "UnitB");
    // IB goes in before IA so that registration order differs from order by name.
    registry.registerInterface(b, "urn:b", "UTF-8");
    registry.registerDefaultSoapAction(b, QString());
    registry.registerInterface(a, "urn:a", "utf-8");
    registry.registerDefaultSoapAction(a, "urn:a#%operationName%");
    registry.registerInvokeOptions(a, soap::InvokeDocument);
    registry.registerMethodInfo(a, "Op1", {}, R"([ReturnName="Op1Result"])", 5);
    registry.registerParamInfo(a, "Op1", "x", {}, {}, 4);
    registry.registerParamInfo(a, "Op1", "Op1Result", {}, R"([Namespace="urn:a"])", 4);

    const auto all = registry.interfaces();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->type, &b);
    EXPECT_EQ(all[1]->type, &a);
    EXPECT_EQ(registry.findByName("IA"), registry.find(a));
    // The GUID was registered in capitals, so this shows that the lookup ignores case.
    EXPECT_EQ(registry.findByGuid("{aaaaaaaa-0000-0000-0000-000000000001}"), registry.find(a));
    EXPECT_EQ(registry.find(a)->soapActionFor("Op1"), "urn:a#Op1");
    EXPECT_TRUE(registry.find(a)->isDocument());
    // An empty action is registered, and a port without invoke options stays RPC.
    EXPECT_TRUE(registry.find(b)->soapAction.isEmpty());
    EXPECT_FALSE(registry.find(b)->isDocument());
    ASSERT_NE(registry.methodInfo(a, "Op1"), nullptr);
    EXPECT_EQ(registry.methodInfo(a, "Op1")->flags, 5u);
    // An operation that has no method description gives null, not an empty entry.
    EXPECT_EQ(registry.methodInfo(a, "Op2"), nullptr);
    const auto params = registry.paramInfos(a, "Op1");
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[1].parameter, "Op1Result");
    EXPECT_EQ(params[1].extraInfo, R"([Namespace="urn:a"])");

    // Registering again updates in place.
    registry.registerInterface(b, "urn:b2", "UTF-8");
    // The entry keeps its place at index 0 and takes the new namespace.
    EXPECT_EQ(registry.interfaces().size(), 2u);
    EXPECT_EQ(registry.interfaces()[0]->nameSpace, "urn:b2");

    // Fields are separated by tabs and operations numbered from 1. IB has an empty action, hence
    // the two tabs between "UTF-8" and "rpc". Method and parameter lines follow the operations of
    // their interface.
    EXPECT_EQ(soap::RegistryDump::interfaces(registry),
              "interface\tUnitB\tIB\t{BBBBBBBB-0000-0000-0000-000000000002}\turn:b2\tUTF-8\t\trpc\n"
              "operation\tIB\t1\tOp1\n"
              "operation\tIB\t2\tOp2\n"
              "interface\tUnitA\tIA\t{AAAAAAAA-0000-0000-0000-000000000001}\turn:a\tutf-8\turn:a#%operationName%\tdocument\n"
              "operation\tIA\t1\tOp1\n"
              "operation\tIA\t2\tOp2\n"
              "method\tIA\tOp1\t[ReturnName=\"Op1Result\"]\t5\n"
              "param\tIA\tOp1\tx\t\t4\n"
              "param\tIA\tOp1\tOp1Result\t[Namespace=\"urn:a\"]\t4\n");

    // Removal goes by unit name, so IA from UnitA stays.
    registry.removeUnit("UnitB");
    ASSERT_EQ(registry.interfaces().size(), 1u);
    EXPECT_EQ(registry.findByName("IB"), nullptr);
}

TEST(InvokableRegistryTest, DescriptionsOfAnUnregisteredInterfaceAreRefused)
{
    // The interface has to be registered before anything that describes it. Each of the three
    // calls throws std::logic_error instead of creating an entry on its own.
    soap::InvokableRegistry registry;
    const auto a = interfaceType("IA", "{A}", "UnitA");
    EXPECT_THROW(registry.registerDefaultSoapAction(a, {}), std::logic_error);
    EXPECT_THROW(registry.registerMethodInfo(a, "Op1", {}, {}, 5), std::logic_error);
    EXPECT_THROW(registry.registerParamInfo(a, "Op1", "x", {}, {}, 4), std::logic_error);
}

class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest()
    {
        base.setOwnProperties({{"Itens", soap::ValueKind::Array, 5, "ArrayOfstring", nullptr, &strings}});
        element.setOwnProperties({});
        other.setOwnProperties({});
        registry.registerXSInfo(strings, "urn:arr", "ArrayOfstring");
        // Declared as Carga2 but named Carga in XML. Together with the two classes below, three
        // classes answer to the same namespace and name.
        registry.registerXSClass(base, "urn:x", "Carga2", "Carga");
        registry.registerExternalPropName(base, "Itens", R"([ArrayItemName="string"])");
        registry.registerXSClass(element, "urn:x", "Carga");
        registry.registerXSClass(other, "urn:x", "Carga");
    }

    // Member order matters: base refers to strings and element to base, so each is built before
    // its user. The registry comes last and is destroyed first, while the descriptors it points at
    // still exist.
    soap::TypeInfo strings{soap::TypeInfo::Kind::Array, "ArrayOfstring", "M1"};
    soap::ClassType base{"Carga2", "M1"};
    soap::ClassType element{"Carga", "M1", &base};
    soap::ClassType other{"Carga", "M2"};
    soap::TypeRegistry registry;
};

TEST_F(TypeRegistryTest, EveryClassUnderOneNameIsKeptAndTheFirstAnswersByName)
{
    EXPECT_EQ(registry.classesByXmlName("urn:x", "Carga"),
              (std::vector<const soap::ClassType*>{&base, &element, &other}));
    // Of several classes under one name the one registered first answers, here the base and not
    // the element class.
    EXPECT_EQ(registry.classByXmlName("urn:x", "Carga"), &base);
    EXPECT_EQ(registry.classByXmlName("urn:y", "Carga"), nullptr);
    EXPECT_EQ(registry.infoByXmlName("urn:arr", "ArrayOfstring"), &strings);
    EXPECT_EQ(registry.findClass(base)->name, "Carga2");
    EXPECT_EQ(registry.findClass(base)->xmlName(), "Carga");
    // externalName is filled only when the XML name differs from the declared one; for this class
    // both are Carga.
    EXPECT_EQ(registry.findClass(element)->externalName, QString());
    // An element class inherits the item names of its base's array properties.
    EXPECT_EQ(registry.externalPropName(element, "Itens"), R"([ArrayItemName="string"])");
}

TEST_F(TypeRegistryTest, ReadsBackInRegistrationOrderAndDropsAUnitsEntries)
{
    // A class line gives the XML name, the declared name and the parent, with TRemotable standing
    // for no parent. The element class has no member lines because it declares no properties of
    // its own.
    EXPECT_EQ(soap::RegistryDump::types(registry),
              "array\tM1\turn:arr\tArrayOfstring\t\n"
              "class\tM1\turn:x\tCarga\tCarga2\tTRemotable\n"
              "member\tM1\tCarga2\tItens\tArrayOfstring\t5\n"
              "itemname\tM1\tCarga2\tItens\t[ArrayItemName=\"string\"]\n"
              "class\tM1\turn:x\tCarga\tCarga\tCarga2\n"
              "class\tM2\turn:x\tCarga\tCarga\tTRemotable\n");
    // Four of the five entries belong to M1: the array, the two classes and the item name. The
    // class from M2 remains and now answers for Carga, which it did not while base was registered.
    registry.removeUnit("M1");
    EXPECT_EQ(registry.registrations().size(), 1u);
    EXPECT_EQ(registry.classByXmlName("urn:x", "Carga"), &other);
    EXPECT_EQ(registry.findClass(base), nullptr);
    EXPECT_EQ(registry.externalPropName(base, "Itens"), QString());
}

} // namespace
