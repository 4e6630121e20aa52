// The library's load registers the service modules in unit order, each once.
#include "platform/soap/invokable_registry.h"
#include "platform/soap/type_registry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <dlfcn.h>

namespace {

// Consecutive duplicates collapsed: the order in which units first appear.
QStringList runs(const QStringList& units)
{
    QStringList out;
    for (const QString& u : units)
        if (out.isEmpty() || out.back() != u)
            out << u;
    return out;
}

TEST(ModuleOrderTest, LoadingTheLibraryRegistersTheModulesInUnitOrder)
{
    void* library = dlopen(ERP_BINARY_DIR "/lib/libexpedicao.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    QStringList interfaceUnits;
    for (const auto* e : soap::InvokableRegistry::instance().interfaces())
        interfaceUnits << e->type->unitName;
    EXPECT_EQ(runs(interfaceUnits),
              (QStringList{"WS_CEP", "WSIntegracaoRavex", "WSIntegracaoSafeTrace", "WSCargas", "WSNFe", "WSCTe", "WSMDFe",
                           "InvoiceCareServices1", "WS_MDE", "U_RoterizacaoVisilogWS", "WS_PamCard",
                           "U_AverbacaoSeguroATM"}));
    EXPECT_EQ(interfaceUnits.size(), 14);

    QStringList typeUnits;
    for (const auto* r : soap::TypeRegistry::instance().registrations())
        typeUnits << r->unitName();
    // Modules without types register none; each module's types form one block.
    EXPECT_EQ(runs(typeUnits), (QStringList{"WS_CEP", "WSIntegracaoRavex", "WSCargas", "WSNFe", "WSCTe", "WSMDFe",
                                            "InvoiceCareServices1", "WS_MDE", "WS_PamCard"}));

    dlclose(library);
}

} // namespace
