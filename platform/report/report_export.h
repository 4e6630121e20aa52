#pragma once

// What the report layer's shared library exports: it is built with hidden visibility, so a class
// or function the other layers, the host, the library or the tests use carries this mark.
#define ERP_REPORT_EXPORT __attribute__((visibility("default")))
