// The server log: the protocol lines of every remote thread, each with its source, bounded
// in size. A PASS command never reaches it with its argument.
#pragma once

#include <functional>
#include <vector>

#include "foundation/ansi_string.h"

namespace remote {

using foundation::AnsiString;

class TServerLog {
public:
    // "prefix message"; a message beginning with "> PASS " (any letter case) keeps its first
    // seven characters followed by "********". At 1000 lines the 301 oldest go first.
    void Add(const AnsiString& message, const AnsiString& prefix);
    const std::vector<AnsiString>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // Each line as it is added (the log view mirrors it).
    std::function<void(const AnsiString& line)> OnLine;

private:
    std::vector<AnsiString> lines_;
};

// The program's one log (main thread).
TServerLog& ServerLog();

} // namespace remote
