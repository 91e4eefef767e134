/*
 * Writes a numbered play script per call: two comment lines, one of them the command that replays
 * it, then the given lines and a closing dump.
 */
#include "tools/explore/ScriptFiles.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "tools/script/PlayScript.h"

namespace velmora {

ScriptFiles::ScriptFiles(std::filesystem::path folder, std::filesystem::path source)
    : folder_(std::move(folder)), source_(std::move(source)) {}

std::filesystem::path ScriptFiles::write(const std::string& stem, const std::string& what,
                                         const std::vector<std::string>& lines) {
    std::filesystem::create_directories(folder_);
    // The number runs on across stems: "a" and then "b" give a-1.play and b-2.play.
    const std::filesystem::path path =
        folder_ / (stem + "-" + std::to_string(++written_) + ".play");
    std::ofstream out(path, std::ios::binary);
    out << scriptComment(what) << "\n"
        << scriptComment("velmora play " + source_.string() + " --script " + path.string()) << "\n";
    for (const std::string& line : lines) {
        out << line << "\n";
    }
    out << scriptLine(ScriptStep::of(ScriptAction::Dump)) << "\n";
    // Stream errors stick, so this one test also catches a failed open or an earlier failed write.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

}  // namespace velmora
