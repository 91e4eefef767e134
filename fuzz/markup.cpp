// Runs the markup scanner with the whole command set on arbitrary text, then activates every
// control the page declared. Nothing may crash or touch memory outside the engine's tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

// Variables of every kind (with a minimum above count − 1 among them), pictures, sounds and a
// named restart point, so that every command finds something to work on.
constexpr const char* kFixtureBook = R"([book]
title: Fuzz
[pictures]
0 1100 logo.bmp
1 1701 one.bmp
2 1702 two.bmp
[sounds]
0 CHIME chime.wav
1 SPLASH splash.wav
[variable 0]
name: key
kind: list
values: here | gone | lost
[variable 1]
name: coins
kind: number
count: 9
minimum: 0
[variable 2]
name: portrait
kind: pictures
values: 1 | 2
count: 2
[variable 3]
name: stubborn
kind: number
count: 2
minimum: 5
[restart 1]
name: at the gate
paragraph: 3
[paragraph 1]
<G>
)";

const CompiledBook& fixtureBook() {
    static const CompileResult result =
        compileBookText(kFixtureBook, "/nonexistent", "book.txt", {.checkFiles = false});
    return *result.book;
}

// A fresh page for every input, so that no input depends on the ones before it.
struct FuzzPage : HeadlessPage {
    explicit FuzzPage(const CompiledBook& book) : HeadlessPage(book.book()) {
        platform.addBitmap(1100, 30, 20);
        platform.addBitmap(1701, 40, 30);
        story.restartPoint(1).reached = 1;
        story.setVariableValue(1, 4);
        engine.seedRandom(7);
    }
};

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated
    FuzzPage page(fixtureBook());
    page.engine.runMarkup(text.c_str());
    const int hotwords = page.engine.hotwordCount();
    for (int i = 0; i < hotwords; ++i) {
        page.engine.activateHotword(page.engine.hotword(i).controlId, text.c_str());
    }
    page.controls.destroyPageControls();
    return 0;
}
