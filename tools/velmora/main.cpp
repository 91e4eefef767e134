// The author tool: one command line over the reader's engine and the book compiler.
#include "tools/velmora/Subcommands.h"

int main(int argc, char** argv) {
    CLI::App app{"velmora: the author tool of the Velmora reader"};
    app.require_subcommand(1);
    velmora::addBuildCommand(app);
    velmora::addDumpCommand(app);
    velmora::addPlayCommand(app);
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
