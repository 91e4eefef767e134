// The story map in Graphviz's DOT language: a node per paragraph (its number and name, its
// title and its marks), an edge per link styled by its kind and labelled with what it says,
// and a legend.
#pragma once

#include <string>

#include "tools/velmora/GraphModel.h"

namespace velmora {

// Node ids are "p" and the paragraph number; each node's class lists its marks (fixed,
// ending, unreachable, missing, built-in) and each edge's class names its kind (go-to, ...).
std::string storyGraphDot(const StoryGraph& graph);

// `text` as the content of a double-quoted DOT string.
std::string dotQuoted(std::string_view text);

}  // namespace velmora
