// The test server of a test program (see test_zygote.h).
#include "common/test_zygote.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlan::test {

namespace {

struct ZygoteRequest {
    int streams[3] = {-1, -1, -1};
    std::string cwd;
    std::vector<std::string> args;
    std::vector<std::string> environment;
};

bool ZygoteReadAll(int fd, char* to, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool ZygoteReceive(int conn, ZygoteRequest& request) {
    uint32_t size = 0;
    iovec iov{&size, sizeof size};
    union {
        char data[CMSG_SPACE(3 * sizeof(int))];
        cmsghdr align;
    } control{};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.data;
    msg.msg_controllen = sizeof control.data;
    ssize_t n;
    do n = recvmsg(conn, &msg, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    const cmsghdr* c = CMSG_FIRSTHDR(&msg);
    if (n != static_cast<ssize_t>(sizeof size) || !c || c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS ||
        c->cmsg_len != CMSG_LEN(3 * sizeof(int)))
        return false;
    std::memcpy(request.streams, CMSG_DATA(c), sizeof request.streams);
    if (size == 0 || size > (64u << 20)) return false;
    std::string payload(size, '\0');
    if (!ZygoteReadAll(conn, payload.data(), size) || payload.back() != '\0') return false;
    std::vector<std::string> parts;
    for (size_t at = 0; at < payload.size();) {
        const size_t end = payload.find('\0', at);
        parts.emplace_back(payload, at, end - at);
        at = end + 1;
    }
    if (parts.size() < 3) return false;
    request.cwd = parts[0];
    const long argc = std::strtol(parts[1].c_str(), nullptr, 10);
    if (argc < 1 || static_cast<size_t>(argc) > parts.size() - 2) return false;
    request.args.assign(parts.begin() + 2, parts.begin() + 2 + argc);
    request.environment.assign(parts.begin() + 2 + argc, parts.end());
    return true;
}

bool ZygoteSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void ZygoteAnswer(int conn, int32_t status) {
    (void)!write(conn, &status, sizeof status);
}

// In the forked process of a request: becomes the test process the request describes.
void ZygoteBecomeTest(const ZygoteRequest& request, int conn, int& argc, char**& argv) {
    for (int i = 0; i < 3; ++i) dup2(request.streams[i], i);  // dup2 clears close-on-exec
    for (int fd : request.streams) close(fd);
    close(conn);
    if (chdir(request.cwd.c_str()) != 0) {
        std::fprintf(stderr, "test zygote: cannot enter %s: %s\n", request.cwd.c_str(), std::strerror(errno));
        _exit(126);
    }
    clearenv();
    for (const auto& e : request.environment) putenv(strdup(e.c_str()));  // putenv keeps the string
    for (int sig : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    argc = static_cast<int>(request.args.size());
    argv = new char*[request.args.size() + 1];
    for (size_t i = 0; i < request.args.size(); ++i) argv[i] = strdup(request.args[i].c_str());
    argv[argc] = nullptr;
}

// The process of one request: forks the test, hands its wait status back, and kills it when
// the asking test_launch goes (ctest's time limit ends that one).
void ZygoteServeRequest(int conn, const struct stat& program, int& argc, char**& argv) {
    std::signal(SIGCHLD, SIG_DFL);
    ZygoteRequest request;
    if (!ZygoteReceive(conn, request)) _exit(1);
    struct stat asked {}, self {};
    if (stat(request.args[0].c_str(), &asked) != 0 || stat("/proc/self/exe", &self) != 0 ||
        !ZygoteSameFile(asked, program) || !ZygoteSameFile(self, program)) {
        ZygoteAnswer(conn, -1);  // another program, or built again since: test_launch starts it
        _exit(0);
    }
    const pid_t server = getpid();
    const pid_t test = fork();
    if (test < 0) {
        ZygoteAnswer(conn, -1);
        _exit(0);
    }
    if (test == 0) {
        // A group of its own, to end whatever it started with it; it dies with this process.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != server) _exit(1);
        ZygoteBecomeTest(request, conn, argc, argv);
        return;
    }
    for (int fd : request.streams) close(fd);
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, test, 0));
    int status = 0;
    for (;;) {
        pollfd watch[2] = {{conn, POLLIN, 0}, {exited, POLLIN, 0}};
        const int ready = poll(watch, exited >= 0 ? 2 : 1, exited >= 0 ? -1 : 50);
        if (ready < 0 && errno != EINTR) break;
        if (waitpid(test, &status, WNOHANG) == test) {
            ZygoteAnswer(conn, status);
            _exit(0);
        }
        if (ready > 0 && watch[0].revents) break;  // test_launch is gone (nothing more is sent)
    }
    kill(-test, SIGKILL);
    kill(test, SIGKILL);
    waitpid(test, &status, 0);
    _exit(0);
}

// The request processes are reaped here, so that their CPU time and their tests' add up in
// this server's (test_zygote.sh stop reports it).
void ZygoteReapRequests(int) {
    const int saved = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = saved;
}

} // namespace

void ServeTestsForked(const char* path, int& argc, char**& argv) {
    struct stat program {};
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (stat("/proc/self/exe", &program) != 0 || std::strlen(path) >= sizeof addr.sun_path) {
        std::fprintf(stderr, "test zygote: cannot serve on %s\n", path);
        _exit(1);
    }
    std::strcpy(addr.sun_path, path);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(path);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 256) != 0) {
        std::fprintf(stderr, "test zygote: cannot listen on %s: %s\n", path, std::strerror(errno));
        _exit(1);
    }
    struct sigaction reap {};
    reap.sa_handler = ZygoteReapRequests;
    reap.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&reap.sa_mask);
    sigaction(SIGCHLD, &reap, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::fprintf(stderr, "test zygote: serving on %s\n", path);
    for (;;) {
        const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) continue;
        const pid_t pid = fork();
        if (pid == 0) {
            close(listener);
            ZygoteServeRequest(conn, program, argc, argv);
            return;  // only in the test process
        }
        close(conn);
    }
}

} // namespace vorlan::test
