#pragma once

// What the windows layer's shared library exports: it is built with hidden visibility, so a class
// or function the other layers, the host, the library or the tests use carries this mark.
#define ERP_UI_EXPORT __attribute__((visibility("default")))
