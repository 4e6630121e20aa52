#pragma once

// The bank-slip field map: five keyed lists built when the library loads and freed when it
// unloads. Nothing in the library reads them; the host's diagnostics print them.
#include "json/tdedadosparajson.h"
#include "json/tlistacampos.h"

#include <QString>

#include <memory>

// The lists belong to this unit: built by its initialization, freed by its finalization and
// never by a static destructor, which at process exit may run before the unit is finalized.

// The slip itself, keyed by dataset column (empty for fields without one).
extern TListaCampos* ListaCamposTitulo;
// The print type, keyed by dataset column.
extern TListaCampos* ListaCamposImpressao;
// Payee, account and agreement registration, keyed by JSON key.
extern TListaCampos* ListaCamposCedente;
extern TListaCampos* ListaCamposConta;
extern TListaCampos* ListaCamposConvenio;

// Builds every list not yet built, in the order above.
void UDeDadosParaJSON_Initialization();
// Frees the lists in the order above, each entry from the first to the last; a failure while
// freeing one entry is ignored. Lists not built are skipped.
void UDeDadosParaJSON_Finalization();

// Every entry of the five lists in list and insertion order, one tab-separated line each under
// the header "list index key column jsonkey type"; index counts from 1.
QString CatalogoCamposJSON();
