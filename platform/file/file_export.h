#pragma once

// What the file layer's shared library exports: it is built with hidden visibility, so a class
// or function the other layers, the host, the library or the tests use carries this mark.
#define ERP_FILE_EXPORT __attribute__((visibility("default")))
