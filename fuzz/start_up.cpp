// Starts the whole reader (headless) from any bytes as its progress file: start-up may never
// crash, hang or read out of bounds, the page it opens on is always a page of the book, and
// what it saves at once on closing is what the next start reads back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"

namespace velmora {
namespace {

constexpr char kBook[] = R"([book]
title: Start-up
[variable 0 lamp]
values: unlit | lit
[variable 1 coins]
kind: number
count: 20
[restart 0]
paragraph: 10
name: "At the gate"
[paragraph 1]
<H>Start-up<J> A page. <G>
[paragraph 10]
<H>The gate<J> <R 0> <M "On" 11> <G>
[paragraph 11]
<H>The road<J> <M "Back" 10> <G>
)";

const CompiledBook& fuzzBook() {
    static const std::unique_ptr<CompiledBook> book =
        compileBookText(kBook, "/nonexistent", "book.txt", {.checkFiles = false}).book;
    return *book;
}

const TemporaryFolder& progressFolder() {
    static const TemporaryFolder folder("velmora-fuzz-start", "the progress file");
    return folder;
}

void writeProgressFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(progressFolder() / "VRX4korvale.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct StartedState {
    int page = 0;
    StoryProgressState story;
};

// Starts a reader on the folder's file, notes where it stands, and closes it normally.
StartedState startAndClose() {
    HeadlessReader run(fuzzBook(), progressFolder().path());
    if (!run.reader.startUp()) {
        __builtin_trap();  // a file of any content is opened: only a lock or the folder refuse
    }
    const StartedState state{run.reader.state().currentPage,
                             run.reader.page().story.progressState()};
    if (state.page < kFirstPageIndex || state.page > kLastPageIndex) {
        __builtin_trap();
    }
    run.quit();
    return state;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    writeProgressFile(data, size);
    const StartedState first = startAndClose();
    const StartedState second = startAndClose();
    if (!(first.story == second.story)) {
        __builtin_trap();
    }
    return 0;
}
