/*
 * Renders DOT text by running dot as a child process whose three standard streams are files in a
 * temporary folder. The text is written out first, the child is then started and waited for, and
 * its output is read only after it has ended. With files in place of pipes, dot can print any
 * amount to both outputs without blocking on this process. Each failure detected on the way
 * becomes a GraphvizError.
 */
#include "tools/velmora/GraphSvg.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/harness/TemporaryFolder.h"

extern char** environ;

namespace velmora {

namespace {

// One check after the flush covers a failed open, write or flush, since the stream keeps its error
// state.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        throw GraphvizError("cannot write " + path.string() + " for dot");
    }
}

// A file that cannot be opened reads as an empty string, which renderSvg handles as no message or
// no SVG.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard input from `input`, standard output to `output`, standard error to `errors`.
class Redirections {
  public:
    Redirections(const std::filesystem::path& input, const std::filesystem::path& output,
                 const std::filesystem::path& errors) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, output.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, errors.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    ~Redirections() { ::posix_spawn_file_actions_destroy(&actions_); }
    Redirections(const Redirections&) = delete;
    Redirections& operator=(const Redirections&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    // Initialised and destroyed exactly once by this object, hence no copying.
    posix_spawn_file_actions_t actions_;
};

// Returns the raw wait status, to be taken apart with the W... macros. A wait interrupted by a
// signal (EINTR) is started again.
int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw GraphvizError(std::string("cannot wait for dot: ") + std::strerror(errno));
        }
    }
    return status;
}

// Keeps the tail, where the final error stands: 2500 bytes become "..." and the last 2000.
std::string lastLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    constexpr std::size_t kShown = 2000;
    return text.size() > kShown ? "..." + text.substr(text.size() - kShown) : text;
}

}  // namespace

std::string renderSvg(const std::string& dotText) {
    const TemporaryFolder folder("velmora-graph", "dot");  // its input, output and messages
    const auto input = folder / "story.dot";
    const auto output = folder / "story.svg";
    const auto errors = folder / "errors.txt";
    writeFile(input, dotText);
    const Redirections redirections(input, output, errors);
    std::vector<std::string> arguments = {"dot", "-Tsvg"};
    // These pointers lead into `arguments`, which must stay unchanged until the spawn; the list
    // ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started =
        ::posix_spawnp(&child, "dot", redirections.get(), nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (started == ENOENT) {
        throw GraphvizError(
            "Graphviz's dot is not on the PATH: install Graphviz (./dev installs it) or use "
            "--format dot");
    }
    if (started != 0) {
        throw GraphvizError(std::string("cannot start dot: ") + std::strerror(started));
    }
    const int status = waitFor(child);
    // The exit code has meaning only after a normal exit; otherwise the signal number is reported.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how =
            WIFEXITED(status) ? "dot failed with exit code " + std::to_string(WEXITSTATUS(status))
                              : "dot was ended by signal " + std::to_string(WTERMSIG(status));
        const std::string said = lastLines(readFile(errors));
        throw GraphvizError(said.empty() ? how : how + ": " + said);
    }
    std::string svg = readFile(output);
    // Catches an empty or unreadable output even when dot exits with 0.
    if (svg.find("<svg") == std::string::npos) {
        throw GraphvizError("dot gave no SVG");
    }
    return svg;
}

}  // namespace velmora
