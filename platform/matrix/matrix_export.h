#pragma once

// What the matrix layer's shared library exports: it is built with hidden visibility, so a class
// or function the other layers, the host, the library or the tests use carries this mark.
#define ERP_MATRIX_EXPORT __attribute__((visibility("default")))
