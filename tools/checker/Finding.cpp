/*
 * Formats a finding as one line of text, counts the findings of one severity and gives the
 * severity's printed name.
 */
#include "tools/checker/Finding.h"

#include <algorithm>

namespace velmora {

std::string Finding::toString() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           severityName(severity) + ": " + message + " [" + rule + "]";
}

int countFindings(const std::vector<Finding>& findings, Severity severity) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

const char* severityName(Severity severity) {
    // Whatever is not Error prints as "warning", so a third severity would need its own case.
    return severity == Severity::Error ? "error" : "warning";
}

}  // namespace velmora
