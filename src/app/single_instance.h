// One running copy per user: the first copy listens on a local socket in a private
// per-user folder; a later copy hands its command line over and ends. Other programs
// send their open requests ([OPEN("...")] lines) over the same socket.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QObject>

#include "foundation/ansi_string.h"

class QLocalServer;
class QLocalSocket;

namespace app {

using foundation::AnsiString;

// What a frame on the channel carries.
enum class TInstanceMessage : char {
    Activate = 'A',     // bring the window to the front
    CommandLine = 'C',  // the whole command line of a second copy
    DdeExecute = 'D',   // an execute request of another program
};

// A frame: its kind byte, the payload length as 8 bytes big-endian, the payload. The
// receiver answers each frame it has handled with one byte 'K'.
std::string EncodeInstanceFrame(TInstanceMessage kind, std::string_view payload);

// Reads frames from bytes that arrive in any chunks. An unknown kind or a length beyond
// kMaxInstancePayload makes the stream bad for good.
inline constexpr uint64_t kMaxInstancePayload = uint64_t(1) << 30;
class TInstanceFrameDecoder {
public:
    void Feed(std::string_view bytes);
    // The next complete frame; false when none is complete (or the stream is bad).
    bool Next(TInstanceMessage& kind, std::string& payload);
    bool Bad() const { return bad_; }

private:
    std::string buffer_;
    size_t offset_ = 0;
    bool bad_ = false;
};

// Only a peer running as the same user may talk to this copy.
bool InstancePeerAllowed(uid_t peerUid, uid_t ownUid);

// The private folder of the socket: "vorlan" in $XDG_RUNTIME_DIR when that is a folder of
// ours, else in the private temporary folder; created 0700 and checked to be ours and
// closed to others (a folder that is not is never used: empty path).
std::filesystem::path InstanceRuntimeFolder();
std::filesystem::path InstanceSocketPath();

// Every running copy holds this mark (a read lock on a file of the private folder) for its
// whole run, whether or not it is the one that listens; a copy asks whether another one
// holds it too (before its settings are changed, since the copy closed last writes them).
class TRunningCopyMark {
public:
    TRunningCopyMark();
    ~TRunningCopyMark();
    TRunningCopyMark(const TRunningCopyMark&) = delete;
    TRunningCopyMark& operator=(const TRunningCopyMark&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
bool OtherCopyRunning();

// The running copy's side.
class TInstanceServer : public QObject {
public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Listens at the path; a socket file left by a copy that no longer runs is replaced.
    // False when another copy answers there or the socket cannot be made.
    bool Listen(const std::filesystem::path& socketPath);
    bool Listening() const;
    void Close();

    std::function<void()> onActivate;
    std::function<void(const AnsiString& commandLine)> onCommandLine;
    std::function<void(const AnsiString& request)> onDdeExecute;
    // Told of every refused connection (the peer's user id), for the log and for tests.
    std::function<void(uid_t peerUid)> onRefused;

private:
    void Accept();
    void Serve(QLocalSocket* socket, const std::shared_ptr<TInstanceFrameDecoder>& decoder);
    // Runs the received frames in order, one at a time, from the event loop: a handler
    // may ask the user something (a nested loop) and must never run inside a socket's
    // read handler, where the socket can go away under it.
    void HandlePending();
    QLocalServer* server_;
    std::deque<std::pair<TInstanceMessage, std::string>> pending_;
    bool handling_ = false;
    bool handleQueued_ = false;
};

// The second copy's side: sends the command line (no length limit) after an activation
// request and waits until the running copy has taken both. False when no copy answers or
// the hand-over breaks off; the caller then starts normally.
bool HandOverCommandLine(const std::filesystem::path& socketPath, const AnsiString& commandLine, int timeoutMs);
// The same for an execute request of another program.
bool SendDdeExecute(const std::filesystem::path& socketPath, const AnsiString& request, int timeoutMs);

} // namespace app
