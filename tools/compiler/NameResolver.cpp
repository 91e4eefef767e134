/*
 * Turns names into numbers inside a BookSource, in place. Header names are gathered first into one
 * table per kind, since every later lookup reads those tables. Then the name fields of variables
 * and restarts are resolved, and last the markup of each paragraph, where the uses found become
 * text edits. A name that cannot be resolved goes to the sink and leaves its field or markup as it
 * was, so one run can report many problems.
 */
#include "tools/compiler/NameResolver.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "tools/compiler/NameUses.h"
#include "tools/compiler/TextEdits.h"

namespace velmora::compiler {

namespace {

const char* kindName(NameKind kind) {
    return kind == NameKind::Paragraph ? "paragraph" : "variable";
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

class NameResolver {
  public:
    NameResolver(BookSource& source, DiagnosticSink& sink) : source_(source), sink_(sink) {}

    // Good for one call: the name tables are moved out at the end, leaving the resolver without
    // them.
    BookNames resolve() {
        nameEntries(source_.paragraphs, NameKind::Paragraph, names_.paragraphs);
        nameEntries(source_.variables, NameKind::Variable, names_.variables);
        // Copies made for spelling suggestions, so they must follow both nameEntries calls.
        // Entries without a name come along as empty strings.
        known_[0].assign(names_.paragraphs.begin(), names_.paragraphs.end());
        known_[1].assign(names_.variables.begin(), names_.variables.end());
        for (auto& [number, variable] : source_.variables) {
            resolveField(variable.detailName, variable.detailParagraph);
        }
        for (auto& [number, restart] : source_.restarts) {
            resolveField(restart.paragraphName, restart.paragraph);
        }
        for (auto& [number, paragraph] : source_.paragraphs) {
            resolveMarkup(paragraph);
        }
        return std::move(names_);
    }

  private:
    // The names of the headers, in the order the author wrote them, so that a repeated name is
    // reported where it is repeated.
    template <typename Entry, std::size_t N>
    void nameEntries(const std::map<int, Entry>& entries, NameKind kind,
                     std::array<std::string, N>& names) {
        std::vector<std::pair<SourcePosition, int>> named;
        for (const auto& [number, entry] : entries) {
            if (entry.sourceName.given()) {
                named.emplace_back(entry.sourceName.position, number);
            }
        }
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first.line, a.first.column) < std::tie(b.first.line, b.first.column);
        });
        std::map<std::string, int> firstLines;
        for (const auto& [position, number] : named) {
            const std::string& name = entries.at(number).sourceName.name;
            if (!isValidName(name)) {
                reportBadName(kind, name, position);
                continue;
            }
            // try_emplace leaves an existing entry alone, so a third use of a name still cites the
            // first line.
            const auto [first, isNew] = firstLines.try_emplace(name, position.line);
            if (!isNew) {
                sink_.errorAt(position, "duplicate " + std::string(kindName(kind)) + " name " +
                                            quoted(name) + ", first at line " +
                                            std::to_string(first->second));
                continue;
            }
            // Reached only by valid first uses; a refused entry keeps its empty slot. The index is
            // not checked here, so entry numbers must lie below N.
            names[static_cast<std::size_t>(number)] = name;
        }
    }

    void reportBadName(NameKind kind, const std::string& name, SourcePosition at) {
        // A lone `@` or `%{}` yields an empty name, which gets its own message because there is
        // nothing to quote.
        if (name.empty()) {
            sink_.errorAt(at, kind == NameKind::Paragraph
                                  ? "'@' is not followed by a paragraph name"
                                  : "'%{}' holds no variable name");
            return;
        }
        sink_.errorAt(at, "bad " + std::string(kindName(kind)) + " name " + quoted(name) +
                              ": a name is a letter followed by letters, digits, '_' and '-'");
    }

    // The number of a name used at `at`, or nothing (reported).
    std::optional<int> numberOf(NameKind kind, const std::string& name, SourcePosition at) {
        if (!isValidName(name)) {
            reportBadName(kind, name, at);
            return std::nullopt;
        }
        const std::optional<int> number =
            kind == NameKind::Paragraph ? names_.paragraphNamed(name) : names_.variableNamed(name);
        // The lookup comes first, so a name that some header did establish still resolves even if
        // it is also among the refused ones.
        if (!number && source_.refusedNames.count(name) != 0) {
            return number;  // its header's problem is reported
        }
        if (!number) {
            const auto& known = known_[kind == NameKind::Paragraph ? 0 : 1];
            sink_.errorAt(at, "unknown " + std::string(kindName(kind)) + " name " + quoted(name) +
                                  didYouMean(closeMatches(name, known)));
        }
        return number;
    }

    // The number is written only on success; otherwise `paragraph` keeps the value it came with.
    void resolveField(const NameSource& name, int& paragraph) {
        if (!name.given()) {
            return;
        }
        const std::optional<int> number = numberOf(NameKind::Paragraph, name.name, name.position);
        if (number) {
            paragraph = *number;
        }
    }

    void resolveMarkup(ParagraphSource& paragraph) {
        const std::string text = assembledText(paragraph);
        // Edits are gathered and applied together after the loop, because every offset in a use
        // refers to the text as assembled before any replacement.
        std::vector<TextEdit> edits;
        for (const NameUse& use : findNameUses(text)) {
            // A variable's `{name}` is reported at the `%` before it.
            const int reported = use.kind == NameKind::Variable ? use.start - 1 : use.start;
            const SourcePosition at = positionAmong(paragraph.places, paragraph.line, reported);
            // Both problem cases skip numberOf, so a use gets one message and its text stays
            // unedited.
            if (use.problem == NameUse::Problem::Unclosed) {
                sink_.errorAt(at, "'%{' has no '}' before the command ends");
                continue;
            }
            if (use.problem == NameUse::Problem::Misplaced) {
                sink_.errorAt(at, "variable name " + quoted(use.name) +
                                      " where the command reads no variable number");
                continue;
            }
            const std::optional<int> number = numberOf(use.kind, use.name, at);
            if (number) {
                // The span of a paragraph name includes its `@`, while that of a variable leaves
                // out the `%`: with owl as 7, `%{owl}` becomes `%7`.
                edits.push_back({use.start, use.end, std::to_string(*number)});
            }
        }
        applyEdits(paragraph, edits);
    }

    // Held by reference and edited in place, so the source must outlive the resolver.
    BookSource& source_;
    DiagnosticSink& sink_;
    BookNames names_;
    std::array<std::vector<std::string>, 2> known_;  // paragraph names, variable names
};

}  // namespace

BookNames resolveNames(BookSource& source, DiagnosticSink& sink) {
    return NameResolver(source, sink).resolve();
}

}  // namespace velmora::compiler
