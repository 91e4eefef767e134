// Compiles any input as a book's source in memory and, when it compiles, assembles every
// paragraph. The compiler must report bad input, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "story/MessageSink.h"
#include "story/ParagraphText.h"
#include "tools/compiler/BookCompiler.h"

namespace {

// The messages of paragraph assembly are expected here; only crashes and bad reads count.
class IgnoredMessages final : public velmora::MessageSink {
  public:
    void showMessage(const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velmora::CompileResult result =
        velmora::compileBookText(text, "/nonexistent", "book.txt", {.checkFiles = false});
    if (!result.ok()) {
        return 0;
    }
    velmora::StoryDatabase story(result.book->book());
    IgnoredMessages messages;
    velmora::ParagraphText paragraphText(story, messages);
    for (int pageIndex = velmora::kFirstPageIndex; pageIndex <= velmora::kLastPageIndex;
         ++pageIndex) {
        paragraphText.assembleParagraph(pageIndex);
    }
    return 0;
}
