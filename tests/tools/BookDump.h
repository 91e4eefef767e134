// Writes every table of a Book as text, one fact per line, so that two books can be compared
// as strings (the test compares a book compiled in memory with its generated C++ tables).
#pragma once

#include <ostream>
#include <string>

#include "story/Book.h"

namespace velmora::test {

// Prints bytes as decimal numbers, so line breaks or control characters in a text cannot disturb
// the layout: "Hi" becomes [72 105 ]. A null pointer and an empty text both print as []. The cast
// to unsigned char makes the byte E9 print as 233 even where char is signed.
inline void dumpText(std::ostream& out, const char* text) {
    out << '[';
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        out << static_cast<int>(static_cast<unsigned char>(*c)) << ' ';
    }
    out << "]\n";
}

// Most lines carry no label, so a value is known only by its position; both books must be dumped
// by this same function.
inline void dumpBook(std::ostream& out, const Book& book) {
    const BookInfo& info = book.info;
    for (const char* text : {info.title, info.copyright, info.language, info.author,
                             info.creditsNote, info.website, info.contact, info.support}) {
        dumpText(out, text);
    }
    out << info.logoPicture << ' ' << info.coverPicture << '\n';
    for (int b = 0; b < book.blockCount; ++b) {
        const TextBlock& block = book.blocks[b];
        out << "block " << block.wordCount << ' ' << block.poolSize << '\n';
        for (int i = 0; i < block.wordCount; ++i) {
            // Prints the word each offset leads to and not the offset itself.
            dumpText(out, block.wordPool + block.wordOffsets[i]);
        }
    }
    for (int p = 0; p < kParagraphCount; ++p) {
        const ParagraphEntry& entry = book.paragraphs[p];
        out << entry.block << ' ' << entry.firstWord << ' ' << entry.endWord << '\n';
    }
    for (int i = 0; i < book.pictureCount; ++i) {
        const PictureEntry& picture = book.pictures[i];
        out << picture.bitmapId << ' ' << picture.width << ' ' << picture.height << '\n';
        dumpText(out, picture.altText);
    }
    for (int i = 0; i < book.soundCount; ++i) {
        dumpText(out, book.soundNames[i]);
    }
    for (int v = 0; v < kVariableCount; ++v) {
        const VariableDefinition& variable = book.variables[v];
        dumpText(out, variable.name);
        out << static_cast<int>(variable.kind) << ' ' << variable.count << ' ' << variable.minimum
            << ' ' << variable.detailParagraph << '\n';
        // A number variable can have a count but no value table, so the pointer is tested before
        // count is used as a limit.
        for (int i = 0; variable.valueTexts != nullptr && i < variable.count; ++i) {
            dumpText(out, variable.valueTexts[i]);
        }
        for (int i = 0; variable.valuePictures != nullptr && i < variable.count; ++i) {
            out << variable.valuePictures[i] << '\n';
        }
    }
    // Goes through the whole fixed-size table, so restarts the source left out are compared too.
    for (int r = 0; r < kRestartPointCount; ++r) {
        dumpText(out, book.restarts[r].name);
        out << book.restarts[r].paragraph << '\n';
    }
}

}  // namespace velmora::test
