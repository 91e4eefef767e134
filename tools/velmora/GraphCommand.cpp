// `velmora graph SRC [--format dot|svg|html] [--out FILE]`: the story map of a book. A node per
// paragraph (its number, name, title and marks), an edge per link the engine finds, styled by
// its kind, and a legend; as DOT, as SVG drawn by Graphviz, or as one HTML page with search
// and the paragraphs' texts. Written to FILE, or to standard output.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/compiler/BookCompiler.h"
#include "tools/velmora/GraphDot.h"
#include "tools/velmora/GraphHtml.h"
#include "tools/velmora/GraphModel.h"
#include "tools/velmora/GraphSvg.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

enum class GraphFormat { Dot, Svg, Html };

struct GraphOptions {
    std::filesystem::path source;
    GraphFormat format = GraphFormat::Dot;
    std::filesystem::path out;
};

[[noreturn]] void failWith(std::ostream& err, const std::string& message, int code) {
    err << "velmora graph: " << message << "\n";
    throw CLI::RuntimeError(code);
}

std::string graphText(const StoryGraph& graph, GraphFormat format, std::ostream& err) {
    const std::string dot = storyGraphDot(graph);
    if (format == GraphFormat::Dot) {
        return dot;
    }
    try {
        const std::string svg = renderSvg(dot);
        return format == GraphFormat::Svg ? svg : storyGraphHtml(graph, svg);
    } catch (const std::runtime_error& error) {  // GraphvizError, or no temporary folder
        failWith(err, error.what(), kExitProblems);
    }
}

void writeOut(const std::filesystem::path& out, const std::string& text,
              const ToolConsole& console) {
    if (out.empty()) {
        console.out << text;
        return;
    }
    std::ofstream file(out, std::ios::binary);
    file << text;
    if (!file.flush()) {
        failWith(console.err, "cannot write " + out.string(), kExitProblems);
    }
}

void runGraph(const GraphOptions& options, const ToolConsole& console) {
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    const StoryGraph graph = buildStoryGraph(*book);
    writeOut(options.out, graphText(graph, options.format, console.err), console);
}

}  // namespace

void addGraphCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<GraphOptions>();
    CLI::App* graph = app.add_subcommand(
        "graph", "Draw the story map of a book's source folder: paragraphs and where they lead");
    addSourceOption(*graph, options->source);
    const std::map<std::string, GraphFormat> formats = {
        {"dot", GraphFormat::Dot}, {"svg", GraphFormat::Svg}, {"html", GraphFormat::Html}};
    graph->add_option("--format", options->format, "dot (the default), svg or html")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
        ->transform(oneOf({"dot", "svg", "html"}));
    graph->add_option("--out", options->out, "Write to this file instead of standard output");
    graph->callback([options, &console] { runGraph(*options, console); });
}

}  // namespace velmora
