// The terminal `velmora play` talks to: lines typed on standard input, with line editing and
// history (libedit) when it is a terminal and plain line reading when keystrokes are piped in;
// and what standard output can show: its width, and whether ANSI bold may be used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/ToolConsole.h"

namespace velmora {

class Terminal {
  public:
    // Reads from and prints to the console's streams.
    explicit Terminal(const ToolConsole& console);

    // Shows `prompt` and reads one line, without its line end; none at the end of input. Piped
    // input is echoed after the prompt, so that the output reads as a transcript.
    std::optional<std::string> readLine(std::string_view prompt);

    // The width of standard output when it is a terminal (80 otherwise); bold only on a
    // terminal.
    const TextStyle& style() const { return style_; }

    // Where the player prints.
    std::ostream& out() const { return console_.out; }

  private:
    const ToolConsole& console_;
    TextStyle style_;
};

}  // namespace velmora
