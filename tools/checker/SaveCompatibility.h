// What a new version of a book would break in a reader's saved progress: `velmora check SRC
// --since OLD_SRC`.
//
// A progress file holds numbers, never names: the main section's page, every variable's flag
// and value bytes, each restart point's reached flag and paragraph, and the variable snapshots
// of the restart points. A save made with the old version is read by the new one as those same
// numbers, so the checks compare what each number means in the two versions:
// - save-paragraph (error): a paragraph that had text and has none now; a save may stand there,
//   or a restart point may have been recorded there;
// - save-variable (error): a variable whose kind changed, whose value list lost entries a save
//   may hold, or whose number range (minimum to count - 1) narrowed, or that is declared no
//   more;
// - save-restart (error): a paragraph that recorded a restart point and records it no more (a
//   save that reached the point returns there), or that has no text now;
// - save-renumbered (warning): a paragraph or variable number whose name changed to another
//   name, or a name that moved to another number.
// A restart point's `paragraph:` field is not compared: the reader returns only to points a
// reader reached, and then to the paragraph the save recorded.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/checker/Finding.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

// The findings, in the new version's source and sorted by place, that a save made with
// `before` would meet when `after` reads it.
std::vector<Finding> checkSaveCompatibility(const CompiledBook& before, const CompiledBook& after);

// Checks the book in `folder` as checkBookFolder does and adds what saves of the version in
// `oldFolder` would meet. When the old version does not compile, its compiler problems come
// first, each said to be the old version's, and nothing is compared; so when the new one does
// not compile.
std::vector<Finding> checkBookFolderSince(const std::filesystem::path& folder,
                                          const std::filesystem::path& oldFolder,
                                          const CompileOptions& options = {});

}  // namespace velmora
