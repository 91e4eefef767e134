// The story map as one self-contained HTML page: the SVG inline, a search box (by number, name
// or title) that highlights the nodes found and scrolls to them, and a panel that shows a
// paragraph's text as the reader shows it when its node is clicked. All style and script are
// in the page; it loads nothing.
#pragma once

#include <string>

#include "tools/velmora/GraphModel.h"

namespace velmora {

std::string storyGraphHtml(const StoryGraph& graph, const std::string& svg);

}  // namespace velmora
