// One finding of the book checker: where in the source, how bad, what, and the short name of
// the rule that found it.
#pragma once

#include <string>
#include <vector>

namespace velmora {

enum class Severity { Error, Warning };

struct Finding {
    std::string file;  // as the compiler names the source, e.g. "book/book.txt"
    int line = 0;
    int column = 0;
    Severity severity = Severity::Error;
    std::string message;
    std::string rule;

    // "file:line:column: error: message [rule]"
    std::string toString() const;
};

int countFindings(const std::vector<Finding>& findings, Severity severity);

// "error" or "warning".
const char* severityName(Severity severity);

}  // namespace velmora
