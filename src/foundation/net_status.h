// Network status and the texts of transfers: the connection test, socket error texts,
// the progress line with speed and time left, durations, the time of day in
// milliseconds, and Unix permission texts as numbers.
//
// Everything but IsInternetConnected keeps no state and may run on worker threads.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"

struct sockaddr;

namespace foundation {

// True when an interface other than loopback is up and running with an address that
// can reach beyond the link (the system's nearest answer to "a connection exists").
bool IsInternetConnected();
// The address test behind it: IPv4 or IPv6, not loopback, not link-local, not unset.
bool IsRoutableAddress(const sockaddr* address);

// The Polish text of a socket error code (Windows socket numbering); empty for 0,
// "Błąd WINSOCK: <code>" for a code not in the table.
AnsiString SocketErrorText(int code);

// The progress line of a transfer, at most every 150 ms: bytes present before a
// resumed transfer count in what is done but not in the speed. Ticks in ms; a start
// tick of 0 asks for the short form.
void FormatTransferProgress(std::int64_t totalBytes, std::int64_t presentBefore, std::int64_t movedBytes,
                            std::int64_t startTick, std::int64_t currentTick, AnsiString& text, int& percent);

// "0:59", "1:01", "1:00:01": hours only when there are any.
AnsiString FormatDuration(std::int64_t seconds);

// Milliseconds since local midnight.
int GetMillisecondsOfDay();

// "rwxr-xr-x" -> 755 and "755"; any character but "-" grants the right. A text that is
// not nine characters long gives 0 and empty text.
int PermissionTextToNumber(std::string_view text);
AnsiString PermissionTextToOctal(std::string_view text);

} // namespace foundation
