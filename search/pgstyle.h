#pragma once

// How a search dialog opens: the list only, or the list with the search panel. Generations 2
// and 5 and the multi-select dialog share the one declaration.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
