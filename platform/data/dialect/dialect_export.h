#pragma once

// What the SQL dialect's shared library exports: it is built with hidden visibility, so a class
// or function the data layer, the host, the library or the tests use carries this mark.
#define ERP_DIALECT_EXPORT __attribute__((visibility("default")))
