/*
 * Runs the host's "catalog bankslip" command as a separate process and checks its output and exit
 * code. A few lines are compared with fixed texts, then the whole output with the catalogue built
 * inside the test process.
 */
#include "json/udedadosparajson.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>


namespace {

using HostRun = testsupport::HostOutcome;

// Runs the built erp-host with its default library beside it.
HostRun runHost(const QStringList& args)
{
    return testsupport::runHost(args, {QStringLiteral("-ERP_LIBRARY"), QStringLiteral("QT_QPA_PLATFORM=offscreen")});
}

TEST(CatalogBankslipTest, PrintsTheMapTheLibraryBuiltAtLoad)
{
    const HostRun run = runHost({QStringLiteral("catalog"), QStringLiteral("bankslip")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = run.out.split(u'\n');
    // value() gives an empty string for a line that is not there, so short output fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(lines.value(0), QStringLiteral("list\tindex\tkey\tcolumn\tjsonkey\ttype"));
    EXPECT_EQ(lines.value(1), QStringLiteral("ListaCamposTitulo\t1\tLOCAL_PAGAMENTO\tLOCAL_PAGAMENTO\tTituloLocalPagamento\ttpString"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ListaCamposImpressao\t1\tTIPO_IMPRESSAO_PLUGBOLETO\tTIPO_IMPRESSAO_PLUGBOLETO\tTipoImpressao\ttpInteger")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ListaCamposConvenio\t15\tConvenioNossoNumeroBanco\t\t\ttpBoolean")));

    // Everything else, line for line, is what the map itself prints.
    UDeDadosParaJSON_Initialization();
    // The map has to be initialised in this process first, and is read before it is finalised.
    EXPECT_EQ(run.out, CatalogoCamposJSON());
    UDeDadosParaJSON_Finalization();
}

TEST(CatalogBankslipTest, RefusesExtraArguments)
{
    const HostRun run = runHost({QStringLiteral("catalog"), QStringLiteral("bankslip"), QStringLiteral("extra")});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
