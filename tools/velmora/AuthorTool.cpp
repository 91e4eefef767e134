#include "tools/velmora/AuthorTool.h"

#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookNames.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

// A first word that is no option and no subcommand is a mistyped subcommand: say so, and name
// the closest ones, or else all there are.
bool reportUnknownSubcommand(const CLI::App& app, const std::vector<std::string>& arguments,
                             std::ostream& err) {
    if (arguments.empty() || arguments.front().empty() || arguments.front()[0] == '-') {
        return false;
    }
    const std::string_view word = arguments.front();
    std::vector<std::string> names;
    std::string known;
    for (const CLI::App* subcommand : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (subcommand->get_name() == word) {
            return false;
        }
        names.push_back(subcommand->get_name());
        known += (known.empty() ? "" : ", ") + subcommand->get_name();
    }
    const std::string guess = didYouMean(closeMatches(word, names));
    err << "velmora: unknown subcommand '" << word << "'";
    if (guess.empty()) {
        err << "; the subcommands are " << known;
    } else {
        err << guess;
    }
    err << "\n";
    return true;
}

}  // namespace

int runAuthorTool(const std::vector<std::string>& arguments, const ToolConsole& console) {
    CLI::App app{"velmora: the author tool of the Velmora reader", "velmora"};
    app.require_subcommand(1);
    // One line for each mistake on the command line, as for the tool's own checks.
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "velmora: " + std::string(error.what()) + "\n";
    });
    addBuildCommand(app, console);
    addCheckCommand(app, console);
    addDumpCommand(app, console);
    addPlayCommand(app, console);
    addGraphCommand(app, console);
    addExploreCommand(app, console);
    addVerifyCommand(app, console);
    addOddsCommand(app, console);
    if (reportUnknownSubcommand(app, arguments, console.err)) {
        return kExitBadCommand;
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::RuntimeError& failure) {
        return failure.get_exit_code();
    } catch (const CLI::ParseError& error) {
        // Help is a success; anything else the parser rejects is a bad command line.
        return app.exit(error, console.out, console.err) == 0 ? 0 : kExitBadCommand;
    }
    return 0;
}

}  // namespace velmora
