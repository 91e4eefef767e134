// Where the reader says in words what went wrong and what to do about it: one line each, on
// standard error for the program, beside the message boxes whose texts its rules fix. Tests
// give a log of their own to read the lines back.
#pragma once

#include <cstdio>
#include <string>

namespace velmora {

class ProblemLog {
  public:
    virtual ~ProblemLog() = default;
    // One whole line, without its line end.
    virtual void writeLine(const std::string& line) = 0;
};

class StandardErrorLog final : public ProblemLog {
  public:
    void writeLine(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
};

}  // namespace velmora
