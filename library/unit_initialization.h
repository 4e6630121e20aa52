#pragma once

namespace library {

// The start-up of every unit of the library, in unit order, run once when the library is
// loaded and before any shared object is created; the finalizations run in reverse order
// when it is unloaded.
void RunUnitInitializations();
void RunUnitFinalizations();

} // namespace library
