// The author tool: one command line over the reader's engine and the book compiler.
#include <iostream>
#include <string_view>

#include "tools/velmora/Subcommands.h"

namespace {

// A first word that is no option and no subcommand is a mistyped subcommand: say so, and name
// the ones there are.
bool reportUnknownSubcommand(const CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        return false;
    }
    const std::string_view word = argv[1];
    std::string known;
    for (const CLI::App* subcommand : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (subcommand->get_name() == word) {
            return false;
        }
        known += (known.empty() ? "" : ", ") + subcommand->get_name();
    }
    std::cerr << "velmora: unknown subcommand '" << word << "'; the subcommands are " << known
              << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"velmora: the author tool of the Velmora reader"};
    app.require_subcommand(1);
    velmora::addBuildCommand(app);
    velmora::addCheckCommand(app);
    velmora::addDumpCommand(app);
    velmora::addPlayCommand(app);
    velmora::addGraphCommand(app);
    velmora::addExploreCommand(app);
    velmora::addVerifyCommand(app);
    velmora::addOddsCommand(app);
    if (reportUnknownSubcommand(app, argc, argv)) {
        return velmora::kExitBadCommand;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& failure) {
        return failure.get_exit_code();
    } catch (const CLI::ParseError& error) {
        // Help is a success; anything else the parser rejects is a bad command line.
        return app.exit(error) == 0 ? 0 : velmora::kExitBadCommand;
    }
    return 0;
}
