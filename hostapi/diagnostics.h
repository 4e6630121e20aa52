#pragma once

// The library's diagnostic interface: text about the library's inner state that the host
// prints (catalogues, ...). It stands apart from the entry points the ERP calls, and the host
// reads it through dlsym, so this header stays free of Qt and of the library's own headers.

extern "C" {

// The UTF-8 text of a topic ("bankslip": the bank-slip field map), valid until the next call;
// the empty string for an unknown or null topic.
__attribute__((visibility("default"))) const char* ExpedicaoDiagnostic(const char* topic);

using ExpedicaoDiagnosticFunction = const char* (*)(const char* topic);

}
