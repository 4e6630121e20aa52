#pragma once

// What the host and the library share about the library's entry points. The host resolves the
// exports by name (dlsym) and calls them through these types; the library defines them with the
// same signatures. Only plain C types cross here: the database handle is the address of the
// host's open data::Connection (platform/data/connection.h), which the library never owns.

#include <cstdint>

// Marks the library's entry points, the only symbols it exports: everything else is built with
// hidden visibility (and a version script keeps the rest out of its dynamic symbol table).
#define EXPEDICAO_EXPORT __attribute__((visibility("default")))

namespace data {
class Connection;
}

extern "C" {

// The host's open database handle as DBSync receives it.
using HostDatabaseHandle = const void*;

// DBSync(ignored, host's database handle, ignored): binds the library to the host's connection,
// connection parameters and language.
using DBSyncFunction = void (*)(void* ignored, HostDatabaseHandle database, void* ignored2);
// LibExit(): frees the library's shared objects; called once before unloading.
using LibExitFunction = void (*)();
// Ex_F_RMapaEntregas(ignored, modal flag byte): 0 modeless, any other value modal.
using ExFRMapaEntregasFunction = void (*)(void* ignored, std::uint8_t modal);

}

namespace library {

inline constexpr const char* kDBSync = "DBSync";
inline constexpr const char* kLibExit = "LibExit";
inline constexpr const char* kExFRMapaEntregas = "Ex_F_RMapaEntregas";
inline constexpr const char* kExImpressaoFreteCTRCCorvelo = "ex_Impressao_Frete_CTRC_Corvelo";
inline constexpr const char* kExImpressaoFreteCTRCTamiral = "ex_impressao_frete_ctrc_tamiral";

// The handle the host hands to DBSync for its connection.
inline HostDatabaseHandle handleOf(const data::Connection& connection) { return &connection; }

} // namespace library
