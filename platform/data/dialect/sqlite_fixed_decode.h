#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// DECODE(a, b1, r1, ..., [default]) whose operand and search values are fixed for a run of the
// statement (DECODE(NVL(:EMPRESA, 0), 0, CODIGO_EMPRESA, :EMPRESA)) and whose results are inert:
// CASE ORA_DECODE_INDEX(a, b1, ...) WHEN 1 THEN r1 ... [ELSE default] END. The engine makes the
// choice once per run instead of calling DECODE for every row; ORA_DECODE_INDEX matches as DECODE
// does, and a CASE gives its result as it stands, without affinity, as the function does. Only up
// to SQLite's 127 arguments, beyond which DECODE is refused as before.
class SqliteFixedDecode {
public:
    static void rewrite(Nodes& list);
};

} // namespace data::dialect
