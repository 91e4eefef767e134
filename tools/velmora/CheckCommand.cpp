// `velmora check SRC [--since OLD_SRC] [--json]`: every finding of a book's source at once, each
// as `file:line:column: error|warning: message [rule]` sorted by place, then a summary line; or
// with --json the same findings as one JSON array. With --since, also what the new version would
// break in progress saved with the old one. Exits with 1 when any finding is an error.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/checker/BookChecker.h"
#include "tools/checker/SaveCompatibility.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

struct CheckOptions {
    std::filesystem::path source;
    std::filesystem::path since;  // empty: no older version to compare with
    bool json = false;
};

// "1 error", "2 warnings".
std::string counted(int count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

nlohmann::ordered_json findingsJson(const std::vector<Finding>& findings) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Finding& finding : findings) {
        array.push_back({{"file", finding.file},
                         {"line", finding.line},
                         {"column", finding.column},
                         {"severity", severityName(finding.severity)},
                         {"rule", finding.rule},
                         {"message", finding.message}});
    }
    return array;
}

void runCheck(const CheckOptions& options, const ToolConsole& console) {
    const std::vector<Finding> findings = options.since.empty()
                                              ? checkBookFolder(options.source)
                                              : checkBookFolderSince(options.source, options.since);
    if (options.json) {
        // The book's text is 8-bit; bytes that are not UTF-8 are shown as replacement characters.
        console.out << findingsJson(findings).dump(2, ' ', false,
                                                   nlohmann::ordered_json::error_handler_t::replace)
                    << "\n";
    } else {
        for (const Finding& finding : findings) {
            console.out << finding.toString() << "\n";
        }
        console.out << "velmora check: "
                    << counted(countFindings(findings, Severity::Error), "error") << ", "
                    << counted(countFindings(findings, Severity::Warning), "warning") << "\n";
    }
    if (countFindings(findings, Severity::Error) > 0) {
        throw CLI::RuntimeError(kExitProblems);
    }
}

}  // namespace

void addCheckCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = app.add_subcommand(
        "check", "Report every fault of a book's source folder that a reader would meet");
    addSourceOption(*check, options->source);
    check
        ->add_option("--since", options->since,
                     "Also report what would break progress saved with this older version's folder")
        ->check(CLI::ExistingDirectory);
    check->add_flag("--json", options->json, "Print the findings as one JSON array");
    check->callback([options, &console] { runCheck(*options, console); });
}

}  // namespace velmora
