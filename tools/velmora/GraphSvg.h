// Runs Graphviz's `dot` to turn the story map's DOT text into SVG.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Why `dot` gave no SVG: not found on the PATH, ended by an error (with what it printed on
// standard error), or the files around it could not be made.
class GraphvizError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `dot -Tsvg` over `dotText`, found on the PATH and started without a shell, its arguments
// as a list. Throws GraphvizError.
std::string renderSvg(const std::string& dotText);

}  // namespace velmora
