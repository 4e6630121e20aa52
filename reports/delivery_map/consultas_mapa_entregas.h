#pragma once

// The SQL texts of the delivery map's queries, as the form description holds them. Kept apart
// from the form so the report can be printed from the same queries without the window.

#include <QStringList>

namespace MapaEntregasSql {

// Companies the user may see, for the company combo: CODIGO_EMPRESA, RAZAO_SOCIAL ("01 - name").
QStringList Empresa();
// One typed manifest number in the period (no company filter): :sequencial_romaneio,
// :data_inicial, :data_final.
QStringList ValidaRomaneio();
// One row per invoice of the chosen manifests: :DATA_INICIAL, :DATA_FINAL, :CODIGO_EMPRESA,
// :TODOS_ROMANEIOS (0: the manifests of ORVEL.CLAUSULA_IN under key 1).
QStringList Relatorio();
// Products of one invoice, kits by their components when the company asks for it:
// :SEQUENCIAL_NOTA_SAIDA.
QStringList Itens();
// Product lines of one manifest: :SEQUENCIAL_ROMANEIO.
QStringList ResumoLinha();
// Billing kinds of one manifest with the two total rows, by description: :SEQUENCIAL_ROMANEIO.
QStringList ResumoCobranca();

} // namespace MapaEntregasSql
