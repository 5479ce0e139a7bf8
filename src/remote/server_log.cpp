/*
 * Keeps the log lines in memory, masks the argument of a PASS command and hands each stored line
 * to the listener when one is set.
 */
#include "remote/server_log.h"

#include "remote/remote_text.h"

namespace remote {

void TServerLog::Add(const AnsiString& message, const AnsiString& prefix) {
    AnsiString text = message;
    if (StartsWithNoCase(text, "> PASS ")) text = text.substr(0, 7) + "********";
    if (lines_.size() >= 1000) lines_.erase(lines_.begin(), lines_.begin() + 301);
    lines_.push_back(prefix + " " + text);
    if (OnLine) OnLine(lines_.back());
}

TServerLog& ServerLog() {
    static TServerLog log;
    return log;
}

} // namespace remote
