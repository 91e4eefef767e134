// Pools the paragraphs' words into text blocks. Each distinct word is stored once per pool and
// every occurrence refers to it by a 16-bit offset; a paragraph's words always share one
// block, so a new block is opened before a paragraph whose new words would take its pool past
// kMaximumPoolSize bytes.
#include <set>
#include <string_view>
#include <unordered_map>

#include "tools/compiler/BookBuilder.h"

namespace velmora::compiler {

namespace {

class PoolBuilder {
  public:
    explicit PoolBuilder(std::vector<OwnedBlock>& blocks) : blocks_(blocks) {}

    ParagraphEntry add(const std::vector<std::string>& words) {
        if (blocks_.empty() || !fits(words)) {
            blocks_.emplace_back();
            index_.clear();
        }
        OwnedBlock& block = blocks_.back();
        ParagraphEntry entry;
        entry.block = static_cast<std::int16_t>(blocks_.size() - 1);
        entry.firstWord = static_cast<std::int32_t>(block.offsets.size());
        for (const std::string& word : words) {
            block.offsets.push_back(offsetOf(block, word));
        }
        entry.endWord = static_cast<std::int32_t>(block.offsets.size());
        return entry;
    }

  private:
    // Counts a word repeated within the paragraph twice: at worst a block opens early.
    bool fits(const std::vector<std::string>& words) const {
        std::size_t size = blocks_.back().pool.size();
        for (const std::string& word : words) {
            if (index_.count(word) == 0) {
                size += word.size() + 1;
            }
        }
        return size <= static_cast<std::size_t>(kMaximumPoolSize);
    }

    std::uint16_t offsetOf(OwnedBlock& block, const std::string& word) {
        const auto [found, isNew] =
            index_.try_emplace(word, static_cast<std::uint16_t>(block.pool.size()));
        if (isNew) {
            block.pool.append(word);
            block.pool.push_back('\0');
        }
        return found->second;
    }

    std::vector<OwnedBlock>& blocks_;
    // Keys view the source's words, which outlive the builder.
    std::unordered_map<std::string_view, std::uint16_t> index_;
};

// False when a problem was reported.
bool checkParagraph(int number, const ParagraphSource& paragraph, DiagnosticSink& sink) {
    bool fits = true;
    std::size_t length = 0;
    for (const std::string& word : paragraph.words) {
        if (word.size() > static_cast<std::size_t>(kMaximumWordLength)) {
            sink.error(paragraph.line,
                       "a word of " + std::to_string(word.size()) +
                           " characters is longer than a pool allows (" +
                           std::to_string(kMaximumWordLength) + ")",
                       "word-length");
            fits = false;
        }
        length += word.size() + 1;
    }
    if (length > static_cast<std::size_t>(kParagraphTextLimit)) {
        sink.error(paragraph.line,
                   "paragraph " + std::to_string(number) + " assembles to " +
                       std::to_string(length) + " characters, more than " +
                       std::to_string(kParagraphTextLimit),
                   "paragraph-length");
        fits = false;
    }
    return fits;
}

}  // namespace

void buildParagraphs(const BookSource& source, OwnedBook& book, DiagnosticSink& sink,
                     bool bestEffort) {
    std::set<int> fitting;
    for (const auto& [number, paragraph] : source.paragraphs) {
        if (checkParagraph(number, paragraph, sink)) {
            fitting.insert(number);
        }
    }
    if (!sink.empty() && !bestEffort) {
        return;
    }
    PoolBuilder pools(book.blockStorage);
    for (const auto& [number, paragraph] : source.paragraphs) {
        // A paragraph that cannot be stored stands as an empty page, so that what leads to
        // it is not reported as leading nowhere.
        static const std::vector<std::string> kStandIn = {"<G>"};
        book.paragraphs[number] =
            pools.add(fitting.count(number) != 0 ? paragraph.words : kStandIn);
    }
}

}  // namespace velmora::compiler
