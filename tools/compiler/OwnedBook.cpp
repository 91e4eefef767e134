/*
 * Fills the Book's tables with pointers into the strings and vectors that OwnedBook holds. The
 * Book copies no text, so changing that storage afterwards can leave its pointers dangling until
 * link runs again.
 */
#include "tools/compiler/OwnedBook.h"

namespace velmora::compiler {

void OwnedBook::link() {
    // The order is that of the Book's info fields, which is why the two picture numbers stand
    // among the texts.
    book_.info = {infoTexts[0].c_str(), infoTexts[1].c_str(), infoTexts[2].c_str(),
                  infoTexts[3].c_str(), logoPicture,          infoTexts[4].c_str(),
                  coverPicture,         infoTexts[5].c_str(), infoTexts[6].c_str(),
                  infoTexts[7].c_str()};
    // Cleared first, so that a repeated call rebuilds the list instead of adding to it.
    blocks_.clear();
    for (const OwnedBlock& block : blockStorage) {
        // The size is passed along because a pool has NULs inside: two words of two letters take 6
        // bytes, but a string length would stop at 2.
        blocks_.push_back({block.offsets.data(), static_cast<std::int32_t>(block.offsets.size()),
                           block.pool.c_str(), static_cast<std::int32_t>(block.pool.size())});
    }
    soundNamePointers_.clear();
    for (const std::string& name : soundNames) {
        soundNamePointers_.push_back(name.c_str());
    }
    for (int i = 0; i < kVariableCount; ++i) {
        OwnedVariable& owned = variableStorage[i];
        owned.textPointers.clear();
        for (const std::string& text : owned.texts) {
            owned.textPointers.push_back(text.c_str());
        }
        variables[i].name = owned.name.c_str();
        // Taken after the loop, since push_back may move the array. A variable without texts gets
        // null.
        variables[i].valueTexts = owned.texts.empty() ? nullptr : owned.textPointers.data();
        variables[i].valuePictures = owned.pictures.empty() ? nullptr : owned.pictures.data();
    }
    // Resizing comes before any c_str, as it may move the strings; pictures lacking a text get an
    // empty one.
    pictureAltTexts.resize(pictureTable.size());
    for (std::size_t i = 0; i < pictureTable.size(); ++i) {
        pictureTable[i].altText = pictureAltTexts[i].c_str();
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        restarts[i].name = restartNames[i].c_str();
    }
    book_.blocks = blocks_.data();
    book_.blockCount = static_cast<int>(blocks_.size());
    book_.paragraphs = paragraphs.data();
    book_.pictures = pictureTable.data();
    book_.pictureCount = static_cast<int>(pictureTable.size());
    book_.soundNames = soundNamePointers_.data();
    book_.soundCount = static_cast<int>(soundNamePointers_.size());
    book_.variables = variables.data();
    book_.restarts = restarts.data();
}

}  // namespace velmora::compiler
