#pragma once

// What hostapi's shared library exports: it is built with hidden visibility, so a class or
// function the host and the library use carries this mark.
#define ERP_HOSTAPI_EXPORT __attribute__((visibility("default")))
