// The constant tables of one book: what the book compiler produces and the reader links in.
// Nothing here changes while the story runs; the changing parts (variable flags and values,
// restart points, snapshots) live in StoryDatabase.
#pragma once

#include <cstdint>

namespace velmora {

// Dimensions every book is padded to. The progress file's layout depends on the last two.
inline constexpr int kParagraphCount = 531;
inline constexpr int kFirstPageIndex = 1;
inline constexpr int kLastPageIndex = kParagraphCount;
inline constexpr int kVariableCount = 107;
inline constexpr int kRestartPointCount = 16;

// Page indexes with fixed roles (a page index is the paragraph number plus one).
inline constexpr int kStoryStartPage = 2;
inline constexpr int kRestartScreenPage = 3;
inline constexpr int kObjectivePage = 4;
inline constexpr int kCreditsPage = 5;
inline constexpr int kInformationPage = 6;
inline constexpr int kHintsPage = 7;

// Longest assembled paragraph text, and the store that holds it with its NUL and one spare.
inline constexpr int kParagraphTextLimit = 1822;
inline constexpr int kParagraphStoreSize = 1824;

// Word offsets are 16 bits wide, so a block's pool holds at most this many bytes.
inline constexpr int kMaximumPoolSize = 65536;

enum class VariableKind : std::uint8_t { ValueList = 0, Number = 1, PictureList = 2 };

struct BookInfo {
    const char* title = "";
    const char* copyright = "";
    const char* language = "";
    const char* author = "";
    std::int16_t logoPicture = 0;
    const char* creditsNote = "";
    std::int16_t coverPicture = 0;
    const char* website = "";
    const char* contact = "";
    const char* support = "";
};

struct TextBlock {
    const std::uint16_t* wordOffsets = nullptr;
    std::int32_t wordCount = 0;  // entries of wordOffsets
    const char* wordPool = nullptr;
    std::int32_t poolSize = 0;  // bytes of wordPool, NULs included
};

struct ParagraphEntry {
    std::int16_t block = -1;  // -1: the paragraph has no text
    std::int32_t firstWord = 0;
    std::int32_t endWord = 0;
};

struct PictureEntry {
    std::uint16_t bitmapId = 0;
    std::int16_t width = 0;  // nominal; layout always uses the loaded bitmap's size
    std::int16_t height = 0;
    // What a screen reader says in place of the picture; empty when the book gives nothing.
    const char* altText = "";
};

inline bool hasAltText(const PictureEntry& picture) {
    return picture.altText != nullptr && picture.altText[0] != '\0';
}

// The longest alternative text a picture may have, in characters.
inline constexpr int kAltTextLimit = 150;

// The constant part of a story variable.
struct VariableDefinition {
    const char* name = "";
    VariableKind kind = VariableKind::ValueList;
    std::int16_t count = 0;  // entries of the value list; assignments clamp below it
    std::int16_t minimum = 0;
    std::int16_t detailParagraph = 0;
    const char* const* valueTexts = nullptr;      // ValueList: `count` texts
    const std::int16_t* valuePictures = nullptr;  // PictureList: `count` picture numbers
};

// The constant part of a restart point: its name and the paragraph it starts with.
struct RestartDefinition {
    const char* name = "";
    std::int16_t paragraph = 1;
};

// One whole book. Paragraphs, variables and restart points are always padded to the fixed
// counts above; pictures, sounds and blocks have the counts the book needs.
struct Book {
    BookInfo info;
    const TextBlock* blocks = nullptr;
    int blockCount = 0;
    const ParagraphEntry* paragraphs = nullptr;  // kParagraphCount entries
    const PictureEntry* pictures = nullptr;
    int pictureCount = 0;
    const char* const* soundNames = nullptr;
    int soundCount = 0;
    const VariableDefinition* variables = nullptr;  // kVariableCount entries
    const RestartDefinition* restarts = nullptr;    // kRestartPointCount entries
};

}  // namespace velmora
