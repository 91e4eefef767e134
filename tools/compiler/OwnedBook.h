// A compiled book that owns its storage: the tables of story/Book.h built in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/compiler/BookCompiler.h"

namespace velmora::compiler {

struct OwnedBlock {
    std::string pool;  // NUL-terminated words laid end to end
    std::vector<std::uint16_t> offsets;
};

struct OwnedVariable {
    std::string name;
    std::vector<std::string> texts;
    std::vector<const char*> textPointers;
    std::vector<std::int16_t> pictures;
};

class OwnedBook final : public CompiledBook {
  public:
    OwnedBook() = default;
    OwnedBook(const OwnedBook&) = delete;
    OwnedBook& operator=(const OwnedBook&) = delete;

    const Book& book() const override { return book_; }
    const std::vector<PictureResource>& pictures() const override { return pictureFiles; }
    const std::vector<SoundResource>& sounds() const override { return soundFiles; }
    const BookSourceMap& sourceMap() const override { return sources; }
    const BookNames& names() const override { return sourceNames; }

    // Points the Book's references at the storage below; call once everything is filled in.
    void link();

    std::array<std::string, 8> infoTexts;  // title, copyright, language, author, creditsNote,
                                           // website, contact, support
    std::int16_t logoPicture = 0;
    std::int16_t coverPicture = 0;
    std::vector<OwnedBlock> blockStorage;
    std::array<ParagraphEntry, kParagraphCount> paragraphs{};
    std::vector<PictureEntry> pictureTable;
    std::vector<std::string> pictureAltTexts;  // one per entry of pictureTable
    std::vector<std::string> soundNames;
    std::array<OwnedVariable, kVariableCount> variableStorage;
    std::array<VariableDefinition, kVariableCount> variables{};
    std::array<std::string, kRestartPointCount> restartNames;
    std::array<RestartDefinition, kRestartPointCount> restarts{};
    std::vector<PictureResource> pictureFiles;
    std::vector<SoundResource> soundFiles;
    // Kept for the author tool's reports only: the reader's tables never hold source places.
    BookSourceMap sources;
    BookNames sourceNames;

  private:
    std::vector<TextBlock> blocks_;
    std::vector<const char*> soundNamePointers_;
    Book book_;
};

}  // namespace velmora::compiler
