/*
 * Turns a field type into the name of its enumerator for printing.
 */
#include "json/tjsontipocampo.h"

QString NomeTipoCampo(TJSONTipoCampo tipo)
{
    switch (tipo) {
    case TJSONTipoCampo::tpString: return QStringLiteral("tpString");
    case TJSONTipoCampo::tpNumeric: return QStringLiteral("tpNumeric");
    case TJSONTipoCampo::tpInteger: return QStringLiteral("tpInteger");
    case TJSONTipoCampo::tpBoolean: return QStringLiteral("tpBoolean");
    case TJSONTipoCampo::tpDate: return QStringLiteral("tpDate");
    case TJSONTipoCampo::tpDateTime: return QStringLiteral("tpDateTime");
    case TJSONTipoCampo::tpMoney: return QStringLiteral("tpMoney");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer: 7 gives
    // "7".
    return QString::number(static_cast<int>(tipo));
}
