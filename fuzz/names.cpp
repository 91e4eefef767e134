// Compiles any input as a book's source that names its paragraphs and variables, then looks
// every name up the way the author tool and the preview do, and every word of the input as
// well: a name the book gives always leads back to its own number, and a lookup of anything
// else either finds a number the book can hold or says why not, without crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/preview/StoryLookup.h"

namespace velmora {
namespace {

void requireIn(const Lookup& lookup, int first, int last) {
    if (lookup.found() && (lookup.number < first || lookup.number > last)) {
        __builtin_trap();
    }
}

// Each given name finds its own number again.
void checkGivenNames(const CompiledBook& book, const StoryLookup& lookup) {
    const BookNames& names = book.names();
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        const std::string& name = names.paragraphs[paragraph];
        if (!name.empty() && lookup.paragraph(name).number != paragraph) {
            __builtin_trap();
        }
    }
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const std::string& name = names.variables[variable];
        if (!name.empty() && lookup.variable(name).number != variable) {
            __builtin_trap();
        }
    }
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size() && words.size() < 64) {
        const std::size_t end = std::min(text.find_first_of(" \t\n[]", at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

// Any word as a paragraph, a variable, a value of each variable it names, a restart point.
void lookUpWords(const StoryLookup& lookup, std::string_view text) {
    for (std::string_view word : wordsOf(text)) {
        requireIn(lookup.paragraph(word), 0, kParagraphCount - 1);
        const Lookup variable = lookup.variable(word);
        requireIn(variable, 0, kVariableCount - 1);
        if (variable.found()) {
            (void)lookup.describeVariable(variable.number);
            (void)lookup.value(variable.number, word);
        }
        requireIn(lookup.restartPoint(word), 0, kRestartPointCount - 1);
    }
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CompileResult result =
        compileBookText(text, "/nonexistent", "book.txt", {.checkFiles = false});
    if (!result.ok()) {
        return 0;
    }
    const StoryLookup lookup(*result.book);
    checkGivenNames(*result.book, lookup);
    lookUpWords(lookup, text);
    return 0;
}
