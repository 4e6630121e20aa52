// Registrations handed over at load run when a registry is first used: in the order they were
// handed over, each once, never one inside another; one withdrawn before that never runs.
#include "platform/soap/deferred_registrations.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/type_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using soap::DeferredRegistrations;

TEST(DeferredRegistrationsTest, RunInOrderOnceOnFirstUseNeverNestedAndWithdrawnOnesNever)
{
    DeferredRegistrations& deferred = DeferredRegistrations::instance();
    std::string ran;
    int a = 0, b = 0, c = 0;
    deferred.defer(&a, [&] {
        ran += "a(";
        // A registry used from inside a registration: the next one does not run inside this one.
        soap::TypeRegistry::instance().registrations();
        ran += ")";
    });
    deferred.defer(&b, [&] { ran += "b"; });
    deferred.defer(&c, [&] { ran += "c"; });
    EXPECT_TRUE(deferred.isPending(&b));
    EXPECT_TRUE(deferred.cancel(&b));
    EXPECT_FALSE(deferred.cancel(&b));
    EXPECT_EQ(ran, "");

    soap::InvokableRegistry::instance().interfaces(); // the first use
    EXPECT_EQ(ran, "a()c");
    soap::InvokableRegistry::instance().interfaces();
    EXPECT_EQ(ran, "a()c");
    EXPECT_FALSE(deferred.isPending(&a));
}

TEST(DeferredRegistrationsTest, AFailingRegistrationGoesOnToTheCallerAndTheLaterOnesStayQueued)
{
    DeferredRegistrations& deferred = DeferredRegistrations::instance();
    int bad = 0, good = 0;
    bool goodRan = false;
    deferred.defer(&bad, [] { throw std::runtime_error("catalogue line 3: malformed"); });
    deferred.defer(&good, [&] { goodRan = true; });
    EXPECT_THROW(soap::TypeRegistry::instance().registrations(), std::runtime_error);
    EXPECT_FALSE(goodRan);
    EXPECT_TRUE(deferred.isPending(&good));
    soap::TypeRegistry::instance().registrations();
    EXPECT_TRUE(goodRan);
}

} // namespace
