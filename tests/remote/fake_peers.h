// Small hostile servers on 127.0.0.1 for the answers real servers never give: an FTP server
// and a WebDAV server that list whatever names a test hands them, and a TCP relay that
// stops passing bytes on when told to.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace remote_test {

// Accepts connections on a free loopback port and runs `serve` for each on its own thread.
class LoopbackServer {
public:
    // receiveBuffer, segment: when above 0, the accepted connections' receive buffer and
    // largest segment (a slow line's, where a sender's bytes are taken as they pass on).
    explicit LoopbackServer(std::function<void(int fd)> serve, int receiveBuffer = 0, int segment = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    int Port() const { return port_; }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<int> open_;
};

// FTP (plain, passive): anonymous login, LIST answers `listing` for any folder, RETR answers
// `files[path]` (550 when absent).
class FakeFtp {
public:
    FakeFtp();
    int Port() const { return server_.Port(); }
    std::string listing;
    std::map<std::string, std::string> files;
    // When above 0, data goes out one byte every this many milliseconds.
    std::atomic<int> trickleMs{0};
    // When above 0, so does the greeting of each connection.
    std::atomic<int> greetingTrickleMs{0};
    std::vector<std::string> Retrieved();
    int Connections() const { return connections_; }

private:
    void Serve(int fd);
    std::mutex mutex_;
    std::vector<std::string> retrieved_;
    std::atomic<int> connections_{0};
    LoopbackServer server_;
};

// WebDAV over plain HTTP: PROPFIND of `folder` answers the hrefs in `hrefs` (a file each,
// besides the folder itself); GET of anything answers `body`.
class FakeDav {
public:
    FakeDav();
    int Port() const { return server_.Port(); }
    std::string folder = "/d/";
    std::vector<std::string> hrefs;
    std::string body = "from the server";
    // When set, the 207 answer of a PROPFIND is what this makes of the well-formed one
    // (cut short, replaced by a page, emptied).
    std::function<std::string(const std::string&)> mangleListing;

private:
    void Serve(int fd);
    LoopbackServer server_;
};

// Passes bytes both ways between a client and 127.0.0.1:target until Stall() is called;
// from then on it reads what either side sends and passes nothing on (the peer is silent).
// After Throttle() it passes bytes on slowly but steadily: `bytes` each way every `tickMs`.
// A relay made as a slow line takes the client's bytes in small segments into a small
// buffer, so the client sees them acknowledged as they pass on, not all at once.
class StallingRelay {
public:
    explicit StallingRelay(int target, bool slowLine = false);
    int Port() const { return server_.Port(); }
    void Stall() { stalled_ = true; }
    void Throttle(int bytes, int tickMs) {
        throttleTickMs_ = tickMs;
        throttleBytes_ = bytes;
    }
    // Bytes passed from the server to the client so far.
    long long ServerBytes() const { return serverBytes_; }

private:
    void Serve(int fd);
    int target_;
    std::atomic<bool> stalled_{false};
    std::atomic<int> throttleBytes_{0};  // 0: not throttled
    std::atomic<int> throttleTickMs_{0};
    std::atomic<long long> serverBytes_{0};
    LoopbackServer server_;
};

} // namespace remote_test
