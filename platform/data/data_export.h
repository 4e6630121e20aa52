#pragma once

// What the data-access layer's shared library exports: it is built with hidden visibility, so a class
// or function the other layers, the host, the library or the tests use carries this mark.
#define ERP_DATA_EXPORT __attribute__((visibility("default")))
