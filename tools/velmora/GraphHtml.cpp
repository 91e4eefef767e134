/*
 * Joins dot's drawing, the graph's data and a fixed style and script into one HTML string. The
 * drawing and the data are tied only by paragraph number: the node that GraphDot.cpp gives the id
 * p12 belongs to the JSON entry under key "12", and the script goes from one to the other by
 * adding or cutting the "p". Drawing, JSON and book title are each made fit for their place in the
 * page by a helper of their own. The script runs as soon as the browser reaches it, so it has to
 * come after the elements and the JSON that it looks up.
 */
#include "tools/velmora/GraphHtml.h"

#include <nlohmann/json.hpp>

namespace velmora {

namespace {

// The match and current rules have equal specificity, so their order decides: a node that is both
// gets the later one's wider, darker outline. Selection changes only the fill, so it shows
// together with either. These rules win over the colours dot writes, because SVG presentation
// attributes rank below a style sheet. `min-height: 0` lets main shrink to the window, so the map
// and the panel scroll by themselves. `pre-wrap` keeps the line breaks and tabs that the texts
// hold as plain characters.
constexpr const char* kStyle = R"css(
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; font-family: Helvetica, Arial, sans-serif; }
body { display: flex; flex-direction: column; }
header { display: flex; align-items: center; gap: 12px; padding: 8px 12px;
         border-bottom: 1px solid #ccc; background: #f6f6f6; }
header h1 { font-size: 16px; margin: 0 12px 0 0; }
#search { width: 22em; padding: 4px 6px; font-size: 14px; }
#found { color: #555; font-size: 13px; min-width: 8em; }
header button { font-size: 14px; min-width: 2em; }
main { flex: 1; display: flex; min-height: 0; }
#map { flex: 1; overflow: auto; background: #fff; }
#map svg { display: block; }
#map g.node { cursor: pointer; }
#map g.node.match polygon, #map g.node.match path, #map g.node.match ellipse {
    stroke: #f0a000; stroke-width: 5px; }
#map g.node.current polygon, #map g.node.current path, #map g.node.current ellipse {
    stroke: #e05000; stroke-width: 7px; }
#map g.node.selected polygon, #map g.node.selected path { fill: #fff4b8; }
#panel { width: 30em; max-width: 45%; overflow: auto; border-left: 1px solid #ccc;
         padding: 10px 14px; background: #fcfcfa; }
#panel[hidden] { display: none; }
#panel h2 { font-size: 15px; margin: 4px 0; }
#panel .title { background: #222; color: #fff; padding: 3px 8px; display: inline-block;
                margin: 6px 0; }
#panel .marks { color: #a33; font-size: 13px; }
#panel .text { white-space: pre-wrap; font-family: Georgia, serif; font-size: 15px;
               line-height: 1.45; margin: 8px 0; }
#panel .links { font-size: 13px; }
#panel .links a { cursor: pointer; color: #1f62c4; text-decoration: underline; }
#close { float: right; }
)css";

// The id filter `p` plus digits leaves out the legend, which dot also draws as a node. A query of
// digits alone is compared as a number, so "007" finds paragraph 7 and not 70; other queries look
// for a part of the label or title, in either case. A search leaves `current` at -1, so its
// `step(1)` lands on match 0, and Shift+Enter from there wraps to the last. Texts are set through
// `textContent`, so a `<` in a book shows as written. The zoom factors 1.25 and 0.8 cancel out,
// except at the limits 0.1 and 4.
constexpr const char* kScript = R"js(
(function () {
  var pages = JSON.parse(document.getElementById('pages').textContent);
  var map = document.getElementById('map');
  var svg = map.querySelector('svg');
  var search = document.getElementById('search');
  var found = document.getElementById('found');
  var panel = document.getElementById('panel');
  var nodes = Array.prototype.slice.call(map.querySelectorAll('g.node'))
      .filter(function (g) { return /^p\d+$/.test(g.id); });
  var matches = [];
  var current = -1;
  var scale = 1;
  var baseWidth = svg ? svg.width.baseVal.value : 0;
  var baseHeight = svg ? svg.height.baseVal.value : 0;

  function numberOf(node) { return node.id.slice(1); }

  function clearClass(name) {
    nodes.forEach(function (g) { g.classList.remove(name); });
  }

  function reveal(node) {
    node.scrollIntoView({ block: 'center', inline: 'center', behavior: 'smooth' });
  }

  function matchesQuery(number, query) {
    var page = pages[number];
    if (/^\d+$/.test(query)) { return number === String(Number(query)); }
    var lower = query.toLowerCase();
    return page.label.toLowerCase().indexOf(lower) >= 0 ||
           page.title.toLowerCase().indexOf(lower) >= 0;
  }

  function runSearch() {
    var query = search.value.trim();
    clearClass('match');
    clearClass('current');
    matches = [];
    current = -1;
    if (query === '') { found.textContent = ''; return; }
    matches = nodes.filter(function (g) {
      return pages[numberOf(g)] && matchesQuery(numberOf(g), query);
    });
    matches.forEach(function (g) { g.classList.add('match'); });
    found.textContent = matches.length === 1 ? '1 paragraph' : matches.length + ' paragraphs';
    step(1);
  }

  function step(by) {
    if (matches.length === 0) { return; }
    if (current >= 0) { matches[current].classList.remove('current'); }
    current = (current + by + matches.length) % matches.length;
    matches[current].classList.add('current');
    if (matches.length > 1) {
      found.textContent = (current + 1) + ' of ' + matches.length + ' paragraphs';
    }
    reveal(matches[current]);
  }

  function link(number, kind) {
    var a = document.createElement('a');
    a.textContent = (pages[number] ? pages[number].label : number) + ' (' + kind + ')';
    a.addEventListener('click', function () {
      var node = document.getElementById('p' + number);
      if (node) { reveal(node); show(number); }
    });
    return a;
  }

  function show(number) {
    var page = pages[number];
    if (!page) { return; }
    clearClass('selected');
    var node = document.getElementById('p' + number);
    if (node) { node.classList.add('selected'); }
    document.getElementById('panel-heading').textContent = 'Paragraph ' + page.label;
    var title = document.getElementById('panel-title');
    title.textContent = page.title;
    title.hidden = page.title === '';
    document.getElementById('panel-marks').textContent = page.marks;
    document.getElementById('panel-text').textContent =
        page.hasText ? page.text : '(no text of its own)';
    var links = document.getElementById('panel-links');
    links.textContent = '';
    if (page.out.length > 0) {
      links.appendChild(document.createTextNode('Leads to: '));
      page.out.forEach(function (target, i) {
        if (i > 0) { links.appendChild(document.createTextNode(', ')); }
        links.appendChild(link(String(target.to), target.kind));
      });
    }
    panel.hidden = false;
  }

  function zoom(factor) {
    if (!svg) { return; }
    scale = Math.min(4, Math.max(0.1, scale * factor));
    svg.setAttribute('width', baseWidth * scale + 'pt');
    svg.setAttribute('height', baseHeight * scale + 'pt');
  }

  search.addEventListener('input', runSearch);
  search.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') { step(event.shiftKey ? -1 : 1); event.preventDefault(); }
  });
  map.addEventListener('click', function (event) {
    var node = event.target.closest ? event.target.closest('g.node') : null;
    if (node && /^p\d+$/.test(node.id)) { show(numberOf(node)); event.preventDefault(); }
  });
  document.getElementById('close').addEventListener('click', function () {
    panel.hidden = true;
    clearClass('selected');
  });
  document.getElementById('zoom-in').addEventListener('click', function () { zoom(1.25); });
  document.getElementById('zoom-out').addEventListener('click', function () { zoom(0.8); });
})();
)js";

// For element text and double-quoted attributes; a single quote passes unchanged. Each character
// is looked at once, so the `&` of an entity just written is not escaped again: `A & <B>` becomes
// `A &amp; &lt;B&gt;`. Bytes of multi-byte UTF-8 characters never equal these four and are copied
// as they are.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The marks of a node in words, as the panel shows them.
std::string marksText(const GraphNode& node) {
    // Missing text is not named here: the script reads `hasText` and puts a note in place of the
    // text.
    std::string text;
    const auto add = [&text](std::string_view mark) {
        // The separator goes in only before a second or later mark; a node without marks gives an
        // empty string.
        text += (text.empty() ? "" : "; ") + std::string(mark);
    };
    if (node.marks.role != FixedRole::None) {
        add(fixedRoleName(node.marks.role));
    }
    if (node.marks.ending) {
        add("an ending: nothing leads on");
    }
    if (node.marks.unreachable) {
        add("unreachable: nothing leads here");
    }
    return text;
}

// Every node's label, title, text, marks and links, keyed by paragraph number, as JSON that
// can stand inside a script element.
std::string pagesJson(const StoryGraph& graph) {
    nlohmann::json pages = nlohmann::json::object();
    // Nodes go in before links: assigning an entry later would replace the links already gathered
    // in its `out`.
    for (const GraphNode& node : graph.nodes) {
        pages[std::to_string(node.paragraph)] = {
            {"label", node.label},      {"title", node.title},
            {"text", node.text},        {"hasText", node.marks.hasText},
            {"marks", marksText(node)}, {"out", nlohmann::json::array()}};
    }
    // Links keep the graph's order, which is the order the panel lists them in.
    for (const BookLink& link : graph.links) {
        pages[std::to_string(link.from)]["out"].push_back(
            {{"to", link.to}, {"kind", std::string(linkKindName(link.kind))}});
    }
    const std::string dumped = pages.dump(-1, ' ', true);
    // A `<` inside the script element could end it: every one is written as an escape.
    std::string safe;
    for (const char c : dumped) {
        // JSON has `<` only inside strings, where this escape is valid, so `JSON.parse` gives back
        // the same character.
        safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    }
    return safe;
}

// dot's SVG without its XML declaration and document type, to stand inside the page.
std::string inlineSvg(const std::string& svg) {
    const std::size_t start = svg.find("<svg");
    // Without an svg element the text is returned whole.
    return start == std::string::npos ? svg : svg.substr(start);
}

}  // namespace

std::string storyGraphHtml(const StoryGraph& graph, const std::string& svg) {
    // Escaped once here, then used in both the title element and the heading.
    const std::string title =
        htmlEscaped(graph.bookTitle.empty() ? "Story map" : "Story map: " + graph.bookTitle);
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<header>\n<h1>";
    html +=
        title +
        "</h1>\n<input id=\"search\" type=\"search\" autocomplete=\"off\" "
        "placeholder=\"Find a paragraph by number, name or title\">\n"
        "<span id=\"found\"></span>\n"
        "<button id=\"zoom-out\" title=\"Smaller\">&minus;</button>"
        "<button id=\"zoom-in\" title=\"Larger\">+</button>\n</header>\n<main>\n<div id=\"map\">\n";
    // Inserted unescaped, because it is markup: the script needs its elements, ids and classes.
    html += inlineSvg(svg);
    html +=
        "\n</div>\n<aside id=\"panel\" hidden>\n<button id=\"close\" "
        "title=\"Close\">&times;</button>\n"
        "<h2 id=\"panel-heading\"></h2>\n<div id=\"panel-title\" class=\"title\"></div>\n"
        "<div id=\"panel-marks\" class=\"marks\"></div>\n<div id=\"panel-text\" "
        "class=\"text\"></div>\n"
        "<div id=\"panel-links\" class=\"links\"></div>\n</aside>\n</main>\n"
        "<script id=\"pages\" type=\"application/json\">";
    // The type `application/json` keeps the browser from running this element; the script reads it
    // as text.
    html += pagesJson(graph);
    html += "</script>\n<script>";
    html += kScript;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

}  // namespace velmora
