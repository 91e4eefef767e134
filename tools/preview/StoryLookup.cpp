/*
 * Resolves what an author typed into a number the book can hold, or into an error text to show.
 * Each lookup tries the text as a number first and checks its range; only text that is no number
 * is compared with names or entry texts. A name that matches nothing yields an error with close
 * matches from the names collected on the way. A value lookup needs a variable number that is
 * already valid, such as one that the variable lookup returned.
 */
#include "tools/preview/StoryLookup.h"

#include <algorithm>
#include <vector>

#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/script/ParseNumber.h"

namespace velmora {

namespace {

Lookup found(int number) {
    return Lookup{number, ""};
}

Lookup notFound(std::string error) {
    return Lookup{0, std::move(error)};
}

// A number given for something numbered from 0 to count − 1.
Lookup numbered(const std::string& what, int number, int count) {
    // The lower bound matters because parseNumber lets a minus sign through for int: "-1" arrives
    // here as -1.
    if (number < 0 || number >= count) {
        return notFound(what + " " + std::to_string(number) + " is not between 0 and " +
                        std::to_string(count - 1));
    }
    return found(number);
}

std::string unknownName(const std::string& what, std::string_view name,
                        const std::vector<std::string>& known) {
    return "no " + what + " is named '" + std::string(name) + "'" +
           didYouMean(closeMatches(name, known));
}

template <std::size_t N>
std::vector<std::string> givenNames(const std::array<std::string, N>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        // Paragraphs and variables without a source name hold "" here; left in, they would count
        // as candidates for a suggestion.
        if (!name.empty()) {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace

StoryLookup::StoryLookup(const CompiledBook& book) : book_(book) {}

Lookup StoryLookup::paragraph(std::string_view text) const {
    // Text that is a whole number is never tried as a name, so one out of range gives the range
    // error.
    if (const auto number = parseNumber(text)) {
        return numbered("paragraph", *number, kParagraphCount);
    }
    const BookNames& names = book_.names();
    if (const auto named = names.paragraphNamed(text)) {
        return found(*named);
    }
    return notFound(unknownName("paragraph", text, givenNames(names.paragraphs)));
}

Lookup StoryLookup::variable(std::string_view text) const {
    if (const auto number = parseNumber(text)) {
        return numbered("variable", *number, kVariableCount);
    }
    const BookNames& names = book_.names();
    // A source name wins over any `name:`, even when another variable shows the same text.
    if (const auto named = names.variableNamed(text)) {
        return found(*named);
    }
    // Every match is collected instead of stopping at the first, since a `name:` counts only when
    // exactly one variable has it.
    std::vector<int> shown;  // the variables whose `name:` it is
    std::vector<std::string> known = givenNames(names.variables);
    for (int v = 0; v < kVariableCount; ++v) {
        const std::string name = compiler::windows1252ToUtf8(book_.book().variables[v].name);
        if (name == text) {
            shown.push_back(v);
        }
        if (!name.empty()) {
            known.push_back(name);
        }
    }
    if (shown.size() == 1) {
        return found(shown.front());
    }
    // The message names the first two matches, which is enough to show that the name is ambiguous.
    if (shown.size() > 1) {
        return notFound("'" + std::string(text) + "' is the name of variables " +
                        std::to_string(shown[0]) + " and " + std::to_string(shown[1]) +
                        ": give its number");
    }
    return notFound(unknownName("variable", text, known));
}

Lookup StoryLookup::value(int variable, std::string_view text) const {
    // Indexes the book's table without a check, so the caller must pass a valid variable number.
    const VariableDefinition& definition = book_.book().variables[variable];
    if (definition.kind != VariableKind::Number) {
        return listValue(variable, text);
    }
    const int lowest = definition.minimum;
    // A minimum of 5 and a count of 10 allow 5 to 9. When count − 1 is below the minimum, the
    // range shrinks to the minimum alone, so lowest never exceeds highest.
    const int highest = std::max(lowest, definition.count - 1);
    const auto number = parseNumber(text);
    if (!number) {
        return notFound(describeVariable(variable) + " is a number: '" + std::string(text) +
                        "' is not one");
    }
    if (*number < lowest || *number > highest) {
        return notFound(describeVariable(variable) + " holds " + std::to_string(lowest) + " to " +
                        std::to_string(highest) + ", not " + std::to_string(*number));
    }
    return found(*number);
}

Lookup StoryLookup::listValue(int variable, std::string_view text) const {
    const int count = book_.book().variables[variable].count;
    // Index before text: in a list whose entry 0 reads "3", typing 3 means entry 3, not entry 0.
    if (const auto index = parseNumber(text)) {
        if (*index >= 0 && *index < count) {
            return found(*index);
        }
        if (count == 0) {
            // An empty list reads as its first entry, which it lacks: only 0 stands for it.
            return *index == 0
                       ? found(0)
                       : notFound(describeVariable(variable) +
                                  " has no values: it holds only 0, not " + std::to_string(*index));
        }
        return notFound(describeVariable(variable) + " holds the entries 0 to " +
                        std::to_string(count - 1) + ", not " + std::to_string(*index));
    }
    std::vector<std::string> known;
    for (int i = 0; i < count; ++i) {
        known.push_back(entryText(variable, i));
        // The first entry with this text wins when a list repeats one. The list of known texts is
        // complete only when no entry matched, which is the only case that uses it.
        if (known.back() == text) {
            return found(i);
        }
    }
    return notFound("'" + std::string(text) + "' is not a value of " + describeVariable(variable) +
                    didYouMean(closeMatches(text, known)));
}

// A list's entry as its text; a picture list's as the name of its picture's file.
std::string StoryLookup::entryText(int variable, int index) const {
    // The index must be within the list; nothing here checks it.
    const VariableDefinition& definition = book_.book().variables[variable];
    if (definition.kind == VariableKind::PictureList) {
        const int picture = definition.valuePictures[index];
        for (const PictureResource& resource : book_.pictures()) {
            if (resource.pictureNumber == picture) {
                // The stem drops folder and extension, so "art/owl.png" is typed and shown as
                // "owl".
                return resource.file.stem().string();
            }
        }
        // With no picture resource of that number, the number itself serves as the text.
        return std::to_string(picture);
    }
    return compiler::windows1252ToUtf8(definition.valueTexts[index]);
}

Lookup StoryLookup::restartPoint(std::string_view text) const {
    // Restart points are known by number only, so there is no name to look up or suggest.
    const auto number = parseNumber(text);
    if (!number) {
        return notFound("'" + std::string(text) + "' is not a restart point number");
    }
    return numbered("restart point", *number, kRestartPointCount);
}

std::string StoryLookup::describeVariable(int variable) const {
    const std::string& source = book_.names().variables.at(static_cast<std::size_t>(variable));
    const std::string shown = compiler::windows1252ToUtf8(book_.book().variables[variable].name);
    std::string out = "variable " + book_.names().variableLabel(variable);
    // The `name:` is added in brackets only when there is no source name, so the label never
    // carries both.
    if (source.empty() && !shown.empty()) {
        out += " (" + shown + ")";
    }
    return out;
}

}  // namespace velmora
