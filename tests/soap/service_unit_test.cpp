// A module's start-up registers once; its shut-down takes the registrations out of the shared
// registries and lets a later start-up register again.
#include "platform/soap/invokable_registry.h"
#include "platform/soap/type_registry.h"
#include "services/ws_pamcard.h"

#include <gtest/gtest.h>

namespace {

int registrationsOf(const QString& unit)
{
    int n = 0;
    for (const auto* e : soap::InvokableRegistry::instance().interfaces())
        n += e->type->unitName == unit;
    for (const auto* r : soap::TypeRegistry::instance().registrations())
        n += r->unitName() == unit;
    return n;
}

TEST(ServiceUnitTest, SecondStartUpDoesNothingAndShutDownUnregisters)
{
    ASSERT_EQ(registrationsOf("WS_PamCard"), 0);
    WS_PamCard_Initialization();
    const int once = registrationsOf("WS_PamCard");
    EXPECT_EQ(once, 1 + 4); // the port; requestTO, its item name, fieldTO, responseTO
    const auto* entry = soap::InvokableRegistry::instance().findByName("WSTransacional");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->methods.size(), 1u);

    WS_PamCard_Initialization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), once);
    EXPECT_EQ(soap::InvokableRegistry::instance().findByName("WSTransacional")->methods.size(), 1u);

    WS_PamCard_Finalization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), 0);
    EXPECT_EQ(soap::InvokableRegistry::instance().findByName("WSTransacional"), nullptr);

    WS_PamCard_Initialization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), once);
    WS_PamCard_Finalization();
}

// The catalogue is read when a registry is first used; a module shut down before that leaves
// nothing behind and starts up again as if it never had.
TEST(ServiceUnitTest, AStartUpShutDownBeforeTheRegistriesAreUsedRegistersNothing)
{
    WS_PamCard_Initialization();
    WS_PamCard_Finalization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), 0);
    WS_PamCard_Initialization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), 1 + 4);
    WS_PamCard_Finalization();
    EXPECT_EQ(registrationsOf("WS_PamCard"), 0);
}

} // namespace
