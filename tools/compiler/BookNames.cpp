/*
 * Looks up the names of paragraphs and variables in both directions and suggests near misses for a
 * name that is not found. The tables are indexed by number, so finding a name is a linear search
 * and finding a number's name is a checked index. For suggestions, closeMatches scores the known
 * names by edit distance on lowercase copies, and didYouMean turns its result into the tail of a
 * message.
 */
#include "tools/compiler/BookNames.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

template <std::size_t N>
std::optional<int> indexNamed(const std::array<std::string, N>& names, std::string_view name) {
    // An empty entry marks a number without a name, so searching for "" would otherwise return the
    // first unnamed number.
    if (name.empty()) {
        return std::nullopt;
    }
    // The comparison is exact, and if two entries held the same name the lowest number would be
    // found.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - names.begin());
}

// The name of `number`, or "" when it is outside the table.
template <std::size_t N>
std::string nameAt(const std::array<std::string, N>& names, int number) {
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    return number >= 0 && static_cast<std::size_t>(number) < N
               ? names[static_cast<std::size_t>(number)]
               : std::string();
}

std::string labelOf(int number, const std::string& name) {
    return name.empty() ? std::to_string(number) : std::to_string(number) + " " + name;
}

char lower(char c) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be, hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The edit distance between two texts: insertions, deletions, substitutions, and swaps of
// two neighbouring characters ("yrad" is one edit from "yard"), each one edit.
int editDistance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    // Three rows: two back (for swaps), the one before, the current one.
    std::vector<int> twoBack(width), before(width), row(width);
    for (std::size_t j = 0; j < width; ++j) {
        // Reaching the first j characters of b from an empty text takes j insertions.
        before[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j < width; ++j) {
            const int substitution = before[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({before[j] + 1, row[j - 1] + 1, substitution});
            // For "yrad" and "yard" this holds at i = 3, j = 3: twoBack[1] is 0 for the shared
            // "y", so the cell becomes 1, where substitutions alone would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
            }
        }
        // The two swaps rotate the rows: the current one becomes the one before, and the oldest is
        // reused as row, which the next turn overwrites in full.
        std::swap(twoBack, before);
        std::swap(before, row);
    }
    // The last finished row was rotated into before; with an empty a it is still the starting row
    // and yields b's length.
    return before[b.size()];
}

}  // namespace

std::optional<int> BookNames::paragraphNamed(std::string_view name) const {
    return indexNamed(paragraphs, name);
}

std::optional<int> BookNames::variableNamed(std::string_view name) const {
    return indexNamed(variables, name);
}

std::string BookNames::paragraphName(int paragraph) const {
    return nameAt(paragraphs, paragraph);
}

std::string BookNames::paragraphLabel(int paragraph) const {
    return labelOf(paragraph, paragraphName(paragraph));
}

std::string BookNames::variableLabel(int variable) const {
    return labelOf(variable, nameAt(variables, variable));
}

bool isValidName(std::string_view name) {
    // The empty test must come first, since front() of an empty view is undefined.
    if (name.empty() || std::isalpha(static_cast<unsigned char>(name.front())) == 0) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

std::vector<std::string> closeMatches(std::string_view wanted,
                                      const std::vector<std::string>& known, int limit) {
    const std::string key = lowered(wanted);
    // Up to a third of the name may be wrong, and at least one edit is always allowed.
    const int allowed = std::max(1, static_cast<int>(key.size()) / 3);
    std::vector<std::pair<int, std::string>> scored;
    for (const std::string& name : known) {
        if (name.empty()) {
            continue;
        }
        const std::string candidate = lowered(name);
        const int distance = editDistance(key, candidate);
        // An empty key is found inside every text, so without the first test it would match all
        // names.
        const bool holds = !key.empty() && (candidate.find(key) != std::string::npos ||
                                            key.find(candidate) != std::string::npos);
        if (distance <= allowed || holds) {
            // A name related by containment may be many edits away, so its score is capped: "yard"
            // against "courtyard" is 5 edits but scores 1, level with a single typo.
            scored.emplace_back(holds ? std::min(distance, allowed) : distance, name);
        }
    }
    // Stable, so names with equal scores keep their order in known.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& entry : scored) {
        if (static_cast<int>(out.size()) == limit) {
            break;
        }
        // Repeated names are skipped here, after scoring, so the limit counts distinct names.
        if (std::find(out.begin(), out.end(), entry.second) == out.end()) {
            out.push_back(entry.second);
        }
    }
    return out;
}

std::string didYouMean(const std::vector<std::string>& matches) {
    if (matches.empty()) {
        return "";
    }
    std::string out = ", did you mean ";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0) {
            // Only the last match gets "or": two give 'a' or 'b', three give 'a', 'b' or 'c'.
            out += i + 1 == matches.size() ? " or " : ", ";
        }
        out += "'" + matches[i] + "'";
    }
    return out + "?";
}

}  // namespace velmora
