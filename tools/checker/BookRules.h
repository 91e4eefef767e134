// The rules over the whole book, from what every page's builds told (PageFacts) and the book's
// tables: fixed-role paragraphs, where restart points and detail pages lead, restart buttons
// that nothing records, variables nothing uses, paragraphs nothing reaches, side pages with
// no way back.
#pragma once

#include <vector>

#include "tools/checker/Finding.h"
#include "tools/checker/PageChecker.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora::checker {

// `pages` holds one entry per paragraph (empty for those without text).
void checkBookRules(const CompiledBook& book, const std::vector<PageFacts>& pages,
                    std::vector<Finding>& findings);

}  // namespace velmora::checker
