// Puts numbers in for the names of a book's source: checks the names that headers give
// (`[paragraph 20 yard]`, `[variable 7 owl]`), then replaces every `@yard` and `%{owl}` that
// the markup and the `detail:` and `paragraph:` fields use by its number. Afterwards the
// source reads exactly as if the author had written the numbers, and its source places still
// point at what the author wrote.
#pragma once

#include "tools/compiler/BookNames.h"
#include "tools/compiler/BookSource.h"

namespace velmora::compiler {

// The names the headers give. Bad, repeated and unknown names go to `sink`.
BookNames resolveNames(BookSource& source, DiagnosticSink& sink);

}  // namespace velmora::compiler
