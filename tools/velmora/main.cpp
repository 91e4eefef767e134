// The author tool: one command line over the reader's engine and the book compiler.
#include <string>
#include <vector>

#include "tools/velmora/AuthorTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return velmora::runAuthorTool(arguments, velmora::ToolConsole::standard());
}
