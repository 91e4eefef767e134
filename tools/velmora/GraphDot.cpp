#include "tools/velmora/GraphDot.h"

#include <array>
#include <sstream>

namespace velmora {

namespace {

// How an edge of each kind is drawn, and what the legend says of it.
struct EdgeStyle {
    const char* attributes;
    const char* legend;
};

constexpr std::array<EdgeStyle, kLinkKindCount> kEdgeStyles = {{
    {"color=\"#333333\"", "go-to (M)"},
    {"color=\"#1f62c4\", style=dashed", "side page in (g)"},
    {"color=\"#1f62c4\", style=dashed, arrowhead=empty", "side page out (m)"},
    {"color=\"#8a3fb0\"", "setter (N Q R r)"},
    {"color=\"#d07a00\", style=dotted, penwidth=1.6", "chance (L)"},
    {"color=\"#9b5b1d\", style=dotted, penwidth=1.6, arrowhead=diamond", "percentage (d)"},
    {"color=\"#1e8a3c\", penwidth=1.8", "answer (S)"},
    {"color=\"#c0392b\", style=dashed, penwidth=1.4", "restart (u; dotted: where s records)"},
    {"color=\"#8c8c8c\", arrowhead=vee", "Next (n)"},
    {"color=\"#8c8c8c\", arrowhead=vee, style=dashed", "Prev (p)"},
    {"color=\"#8c8c8c\", style=dotted", "detail page"},
}};

// A map with more links than this is laid out with dot's work bounded: on a full-size book
// its x placement and edge routing would otherwise take a minute. Fewer passes to reduce
// crossings, a bounded network simplex for the x placement, and straight edges.
constexpr std::size_t kLargeMap = 500;
constexpr const char* kLargeMapLayout =
    ", mclimit=0.3, remincross=false, nslimit=0.2, searchsize=10, splines=line";

// Titles longer than this many characters are cut on the map (the page panel shows them whole).
constexpr int kTitleShown = 36;
// Edge labels longer than this are cut on the map too.
constexpr int kEdgeLabelShown = 28;

// The first `limit` characters of a UTF-8 text, with an ellipsis when cut.
std::string shortened(const std::string& text, int limit) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++characters > limit) {
            return text.substr(0, i) + "\xE2\x80\xA6";
        }
    }
    return text;
}

bool builtIn(const GraphNode& node) {
    return !node.marks.hasText &&
           (node.marks.role == FixedRole::Information || node.marks.role == FixedRole::Hints);
}

bool fixedRole(const GraphNode& node) {
    return node.marks.role != FixedRole::None && node.marks.role != FixedRole::NeverShown;
}

std::string nodeClasses(const GraphNode& node) {
    std::string classes = "paragraph";
    if (node.marks.role != FixedRole::None) {
        classes += " fixed";
    }
    if (node.marks.ending) {
        classes += " ending";
    }
    if (node.marks.unreachable) {
        classes += " unreachable";
    }
    if (!node.marks.hasText) {
        classes += builtIn(node) ? " built-in" : " missing";
    }
    return classes;
}

// The marks shown under the title: the fixed role, ending, unreachable, missing text.
std::string markLine(const GraphNode& node) {
    std::string line;
    const auto add = [&line](std::string_view mark) {
        line += (line.empty() ? "" : ", ") + std::string(mark);
    };
    if (node.marks.role != FixedRole::None) {
        add(fixedRoleName(node.marks.role));
    }
    if (node.marks.ending) {
        add("ending");
    }
    if (node.marks.unreachable) {
        add("unreachable");
    }
    if (!node.marks.hasText) {
        add(builtIn(node) ? "built in" : "no text");
    }
    return line.empty() ? "" : "[" + line + "]";
}

std::string nodeStyle(const GraphNode& node) {
    if (!node.marks.hasText) {
        return builtIn(node) ? "style=\"rounded,filled,dashed\", fillcolor=\"#eef3fb\""
                             : "style=\"filled,dashed\", color=\"#c0392b\", fillcolor=\"#fbe3e0\"";
    }
    std::string style = "style=\"rounded,filled\"";
    if (node.marks.unreachable) {
        style += ", color=\"#c0392b\", penwidth=2";
    }
    if (fixedRole(node)) {
        style += ", fillcolor=\"#d6e6fb\", peripheries=2";
    } else if (node.marks.ending) {
        style += ", fillcolor=\"#dff2df\", shape=octagon";
    } else if (node.marks.unreachable) {
        style += ", fillcolor=\"#fdf0ef\"";
    }
    return style;
}

void writeNode(std::ostream& out, const GraphNode& node) {
    std::string label = node.label;
    if (!node.title.empty()) {
        label += '\n';
        label += shortened(node.title, kTitleShown);
    }
    const std::string marks = markLine(node);
    if (!marks.empty()) {
        label += '\n';
        label += marks;
    }
    out << "  p" << node.paragraph << " [id=\"p" << node.paragraph << "\", class=\""
        << nodeClasses(node) << "\", label=\"" << dotQuoted(label) << "\", " << nodeStyle(node)
        << "];\n";
}

// `large`: the label is an external one, placed once the layout is done, so that it costs the
// layout nothing.
void writeEdge(std::ostream& out, const BookLink& link, const std::string& label, bool large) {
    const EdgeStyle& style = kEdgeStyles[static_cast<int>(link.kind)];
    out << "  p" << link.from << " -> p" << link.to << " [class=\"" << linkKindName(link.kind)
        << "\", " << style.attributes;
    // A restart button also returns to where an `s` recorded its point: drawn dotted.
    if (link.command == MarkupCommand::RecordRestart) {
        out << ", style=dotted";
    }
    if (!label.empty()) {
        out << (large ? ", xlabel=\"" : ", label=\"")
            << dotQuoted(shortened(label, kEdgeLabelShown)) << "\"";
    }
    out << "];\n";
}

// A line in an edge's colour and dash, drawn with characters, for the legend's table.
std::string legendSample(const EdgeStyle& style) {
    const std::string attributes = style.attributes;
    const std::size_t at = attributes.find("color=\"") + 7;
    const std::string colour = attributes.substr(at, attributes.find('"', at) - at);
    const char* line = attributes.find("dotted") != std::string::npos
                           ? "&#183;&#183;&#183;&#183;&#9656;"
                       : attributes.find("dashed") != std::string::npos ? "- - &#9656;"
                                                                        : "&#8212;&#8212;&#9656;";
    return "<FONT COLOR=\"" + colour + "\">" + line + "</FONT>";
}

// The legend: one small table in a node of its own, in the map's top row, that names each
// edge kind beside a sample of its line and each node mark beside its colour, four to a row.
void writeLegend(std::ostream& out) {
    constexpr int kPerRow = 4;
    out << "  legend [id=\"legend\", class=\"legend\", shape=plaintext, fontsize=8, "
           "label=<<TABLE BORDER=\"1\" COLOR=\"#999999\" CELLBORDER=\"0\" CELLSPACING=\"0\" "
           "CELLPADDING=\"2\">";
    int cell = 0;
    const auto add = [&out, &cell](const std::string& sample, const std::string& name) {
        if (cell % kPerRow == 0) {
            out << (cell == 0 ? "" : "</TR>") << "<TR>";
        }
        ++cell;
        out << "<TD ALIGN=\"RIGHT\">" << sample << "</TD><TD ALIGN=\"LEFT\">" << name << "</TD>";
    };
    for (int kind = 0; kind < kLinkKindCount; ++kind) {
        add(legendSample(kEdgeStyles[kind]), kEdgeStyles[kind].legend);
    }
    add("<FONT COLOR=\"#4a7fc9\">&#9632;</FONT>", "fixed role (double border)");
    add("<FONT COLOR=\"#4f9a4f\">&#11043;</FONT>", "ending");
    add("<FONT COLOR=\"#c0392b\">&#9633;</FONT>", "unreachable (red border)");
    add("<FONT COLOR=\"#c0392b\">&#9643;</FONT>", "no text (dashed)");
    out << "</TR></TABLE>>];\n"
        << "  { rank=min; legend; }\n";
}

}  // namespace

std::string dotQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
            case '\t':
                out += ' ';
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string storyGraphDot(const StoryGraph& graph) {
    std::ostringstream out;
    out << "digraph story {\n"
        << "  graph [label=\"" << dotQuoted(graph.bookTitle)
        << "\", labelloc=t, fontname=\"Helvetica\", rankdir=TB, nodesep=0.25, ranksep=0.45, "
           "newrank=true"
        << (graph.links.size() > kLargeMap ? kLargeMapLayout : "") << "];\n"
        << "  node [shape=box, fontname=\"Helvetica\", fontsize=10, margin=\"0.08,0.04\", "
           "fillcolor=\"#ffffff\"];\n"
        << "  edge [arrowsize=0.6, fontname=\"Helvetica\", fontsize=8, fontcolor=\"#555555\"];\n";
    for (const GraphNode& node : graph.nodes) {
        writeNode(out, node);
    }
    const bool large = graph.links.size() > kLargeMap;
    for (std::size_t i = 0; i < graph.links.size(); ++i) {
        writeEdge(out, graph.links[i], i < graph.linkLabels.size() ? graph.linkLabels[i] : "",
                  large);
    }
    writeLegend(out);
    out << "}\n";
    return out.str();
}

}  // namespace velmora
