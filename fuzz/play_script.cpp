// Reads any input as a `velmora play` script and plays it on the example book, as the author
// tool does: the parser must write back every step it reads as a line it reads the same way,
// and playing may end with any of the tool's exit codes, but never crash or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/harness/TemporaryFolder.h"
#include "tools/script/PlayScript.h"
#include "tools/velmora/AuthorTool.h"

namespace velmora {
namespace {

const TemporaryFolder& scratch() {
    static const TemporaryFolder folder("velmora-fuzz-play", "the script and progress file");
    return folder;
}

// Every step read is written back as a line that reads as the same step.
void checkRoundTrip(const ParsedScript& script) {
    for (const NumberedStep& numbered : script.steps) {
        const ParsedScript again = parsePlayScript(scriptLine(numbered.step));
        if (again.error || again.steps.size() != 1 || !(again.steps[0].step == numbered.step)) {
            __builtin_trap();
        }
    }
}

int play(std::string_view text) {
    const std::filesystem::path script = scratch() / "fuzz.play";
    std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::remove(scratch() / "VRX4korvale.dat");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    return runAuthorTool({"play", VELMORA_EXAMPLE_BOOK, "--script", script.string(), "--dir",
                          scratch().path().string(), "--seed", "1"},
                         ToolConsole{in, out, err});
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = parsePlayScript(text);
    checkRoundTrip(script);
    if (script.error) {
        return 0;  // the tool refuses it before anything runs
    }
    const int exitCode = play(text);
    if (exitCode < 0 || exitCode > 2) {
        __builtin_trap();
    }
    return 0;
}
