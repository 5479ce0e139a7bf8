// Hostile loopback servers for the remote tests.
#include "fake_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace remote_test {

namespace {

// Returns a listening socket that the caller must close, and puts the port it got into `port`.
int ListenLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed address leaves the port at 0, so bind picks a free one; getsockname is the only
    // way to learn which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    ::listen(fd, 16);
    return fd;
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    // On failure the socket is closed here and -1 returned; on success the caller owns it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of a SIGPIPE that would end the test program. The failure
        // isn't reported; callers notice it at their next read.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Reads up to and including `end`; false when the peer went away first.
bool ReadUntil(int fd, std::string& buffer, const std::string& end, std::string& out) {
    char chunk[4096];
    size_t at;
    // The whole buffer is searched after each read, so a terminator split over two reads is still
    // found.
    while ((at = buffer.find(end)) == std::string::npos) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    out = buffer.substr(0, at);
    // Bytes after the terminator stay for the next call: "USER a\r\nPASS b\r\n" arriving at once
    // gives "USER a" now and "PASS b" later without another read.
    buffer.erase(0, at + end.size());
    return true;
}

} // namespace

// One thread accepts and each connection gets its own worker running `serve`, so callbacks can run
// at the same time and must guard what they share. The port is known before the constructor
// returns. A callback must not close the descriptor it is given; the destructor does.
LoopbackServer::LoopbackServer(std::function<void(int)> serve, int receiveBuffer, int segment)
    : serve_(std::move(serve)) {
    fd_ = ListenLoopback(port_);
    // Set on the listening socket, so the connections start with them (and their window).
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (segment > 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    acceptor_ = std::thread([this] {
        while (!stop_) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            // Checked again under the lock, because stopping may begin while accept4 is returning;
            // such a connection is closed instead of getting a worker.
            if (stop_) {
                ::close(c);
                return;
            }
            open_.push_back(c);
            workers_.emplace_back([this, c] {
                // The worker only shuts the connection down. Closing it here would let the system
                // reuse the number while open_ still lists it, and the destructor would then hit a
                // stranger's descriptor.
                serve_(c);
                ::shutdown(c, SHUT_RDWR);
            });
        }
    });
}

// The order matters. The acceptor is joined first, so open_ and workers_ can't grow any more;
// shutting the connections down then wakes workers blocked in a read; descriptors are closed only
// after every worker has ended.
LoopbackServer::~LoopbackServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (acceptor_.joinable()) acceptor_.join();
    for (int c : open_) ::shutdown(c, SHUT_RDWR);
    for (std::thread& t : workers_) t.join();
    for (int c : open_) ::close(c);
}

FakeFtp::FakeFtp() : server_([this](int fd) { Serve(fd); }) {}

std::vector<std::string> FakeFtp::Retrieved() {
    // Workers append under the same lock, so the caller gets a copy and not a reference.
    std::lock_guard<std::mutex> lock(mutex_);
    return retrieved_;
}

void FakeFtp::Serve(int fd) {
    ++connections_;
    // The greeting is 10 bytes, so a delay of 100 ms stretches it to about a second.
    if (const int greeting = greetingTrickleMs; greeting > 0) {
        for (char c : std::string("220 fake\r\n")) {
            if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(greeting));
        }
    } else {
        SendAll(fd, "220 fake\r\n");
    }
    std::string buffer, line;
    // The listening socket of the last PASV, or -1 when there is none.
    int passive = -1;
    // Sends `text` over the passive data connection the client opens.
    const auto sendData = [&](const std::string& text) {
        // Waits for the client to connect, then drops the listener, so each transfer needs its own
        // PASV. Without one the result is false and the caller answers 425.
        const int d = passive < 0 ? -1 : ::accept4(passive, nullptr, nullptr, SOCK_CLOEXEC);
        if (passive >= 0) ::close(passive);
        passive = -1;
        if (d < 0) return false;
        SendAll(fd, "150 data\r\n");
        const int trickle = trickleMs;
        if (trickle <= 0) {
            SendAll(d, text);
        } else {
            // A byte at a time: the line never falls silent but hardly moves.
            for (char c : text) {
                // Leaves only the loop when the client hangs up, so the data connection is still
                // closed below.
                if (::send(d, &c, 1, MSG_NOSIGNAL) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(trickle));
            }
        }
        ::shutdown(d, SHUT_RDWR);
        ::close(d);
        return true;
    };
    while (ReadUntil(fd, buffer, "\r\n", line)) {
        const std::string verb = line.substr(0, line.find(' '));
        // A verb without an argument needs the test: npos + 1 wraps to 0, and the argument would
        // become the whole line.
        const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
        if (verb == "USER") SendAll(fd, "331 password\r\n");
        else if (verb == "PASS") SendAll(fd, "230 in\r\n");
        else if (verb == "TYPE" || verb == "NOOP") SendAll(fd, "200 ok\r\n");
        else if (verb == "REST") SendAll(fd, "350 ok\r\n");
        else if (verb == "CWD") SendAll(fd, "250 ok\r\n");
        else if (verb == "PWD") SendAll(fd, "257 \"/\"\r\n");
        else if (verb == "QUIT") {
            SendAll(fd, "221 bye\r\n");
            break;
        } else if (verb == "PASV") {
            int port = 0;
            // A repeated PASV replaces a listener that was never used.
            if (passive >= 0) ::close(passive);
            passive = ListenLoopback(port);
            char reply[80];
            // The port travels as two bytes: 50000 becomes 195,80, since 195 * 256 + 80 = 50000.
            std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n", port / 256, port % 256);
            SendAll(fd, reply);
        } else if (verb == "LIST") {
            if (sendData(listing)) SendAll(fd, "226 done\r\n");
            else SendAll(fd, "425 no data\r\n");
        } else if (verb == "SIZE" || verb == "RETR") {
            // The argument must equal a key of `files` exactly, any leading slash included.
            const auto it = files.find(arg);
            if (it == files.end()) {
                SendAll(fd, "550 no such file\r\n");
                continue;
            }
            if (verb == "SIZE") {
                SendAll(fd, "213 " + std::to_string(it->second.size()) + "\r\n");
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Noted before the data goes out, so a transfer broken off midway counts too,
                // while SIZE and missing files don't.
                retrieved_.push_back(arg);
            }
            if (sendData(it->second)) SendAll(fd, "226 done\r\n");
            else SendAll(fd, "425 no data\r\n");
        } else {
            SendAll(fd, "502 not here\r\n");
        }
    }
    if (passive >= 0) ::close(passive);
}

FakeDav::FakeDav() : server_([this](int fd) { Serve(fd); }) {}

// Answers one request per connection and returns, as the "Connection: close" header announces; the
// worker then shuts the line.
void FakeDav::Serve(int fd) {
    std::string buffer, head;
    while (ReadUntil(fd, buffer, "\r\n\r\n", head)) {
        size_t length = 0;
        const size_t at = head.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". The match is case-sensitive, and without the
        // header the body counts as empty.
        if (at != std::string::npos) length = std::stoul(head.substr(at + 16));
        char chunk[4096];
        // The request body is read to its end and discarded before answering.
        while (buffer.size() < length) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) return;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        buffer.erase(0, length);
        const std::string method = head.substr(0, head.find(' '));
        std::string answer, status = "200 OK", type = "application/octet-stream";
        if (method == "PROPFIND") {
            status = "207 Multi-Status";
            type = "text/xml; charset=\"utf-8\"";
            const auto response = [](const std::string& href, bool collection, size_t size) {
                return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>"
                       "<D:getlastmodified>Mon, 01 Jan 2024 10:00:00 GMT</D:getlastmodified>"
                       "<D:getcontentlength>" + std::to_string(size) + "</D:getcontentlength><D:resourcetype>" +
                       (collection ? "<D:collection/>" : "") +
                       "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
            };
            answer = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">" +
                     response(folder, true, 0);
            // Each entry is listed with the size of `body`, which is what GET returns for any
            // path.
            for (const std::string& href : hrefs) answer += response(href, false, body.size());
            answer += "</D:multistatus>\n";
            // Runs before the length is taken, so a mangled listing still arrives in a well-formed
            // HTTP answer.
            if (mangleListing) answer = mangleListing(answer);
        } else if (method == "GET") {
            answer = body;
        }
        SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                        std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" +
                        (method == "HEAD" ? std::string() : answer));
        return;
    }
}

// A slow line gets a 4096-byte receive buffer and 536-byte segments; zeros leave the system's
// defaults.
StallingRelay::StallingRelay(int target, bool slowLine)
    : target_(target), server_([this](int fd) { Serve(fd); }, slowLine ? 4096 : 0, slowLine ? 536 : 0) {}

void StallingRelay::Serve(int client) {
    const int server = ConnectLoopback(target_);
    if (server < 0) return;
    // Index 0 is the client and 1 the server, so fds[1 - i] is the side to forward to.
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char chunk[65536];
    while (::poll(fds, 2, -1) > 0) {
        bool ended = false;
        for (int i = 0; i < 2; ++i) {
            // Hang-ups and errors go on to the read as well, which then reports the end; skipping
            // them would make poll return at once forever.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int throttle = throttleBytes_;
            // The throttle caps each read, and the pause below sets the rate: 1000 bytes every 100
            // ms is about 10,000 a second. One thread serves both directions, so the pause holds
            // up both.
            const ssize_t n = ::read(fds[i].fd, chunk, throttle > 0 ? static_cast<size_t>(throttle) : sizeof chunk);
            if (n <= 0) {
                ended = true;
                break;
            }
            if (stalled_) continue;  // swallowed: the other side hears nothing more
            SendAll(fds[1 - i].fd, std::string(chunk, static_cast<size_t>(n)));
            // Counts only bytes passed from server to client, so nothing swallowed during a stall
            // is included.
            if (i == 1) serverBytes_ += n;
            if (throttle > 0) std::this_thread::sleep_for(std::chrono::milliseconds(throttleTickMs_.load()));
        }
        // Either side ending ends both: the server socket is closed here, the client's is left to
        // LoopbackServer.
        if (ended) break;
    }
    ::shutdown(server, SHUT_RDWR);
    ::close(server);
}

} // namespace remote_test
