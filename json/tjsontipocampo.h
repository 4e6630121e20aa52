#pragma once

#include <QString>

// JSON value type of a bank-slip field.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// The member's own name ("tpString", ...), as the diagnostics print it.
QString NomeTipoCampo(TJSONTipoCampo tipo);
