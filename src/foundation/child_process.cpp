// Child processes over posix_spawn, pipes and poll (see child_process.h).
#include "foundation/child_process.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/ansi_text.h"

extern char** environ;

namespace foundation {

namespace {

// How long a child that is told to end may take before it is killed.
constexpr int kTerminateGraceMs = 500;

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

void SleepMs(int ms) {
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// True when the child has ended; it is left unreaped, so its pid and process-group
// id cannot be taken by another process meanwhile.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    while (true) {
        int rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc == 0) return info.si_pid == pid;
        if (errno != EINTR) return true;  // not our child any more: nothing to wait for
    }
}

int ReapBlocking(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return ExitCodeOf(status);
}

// Native argv for posix_spawn; the strings live as long as the holder.
struct NativeArgv {
    std::vector<std::string> items;
    std::vector<char*> pointers;

    explicit NativeArgv(const std::vector<AnsiString>& commandLine) {
        items.reserve(commandLine.size());
        for (const auto& arg : commandLine) items.push_back(platform::AnsiToNativePath(arg));
        for (auto& s : items) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

// Spawn attributes shared by both ways: own process group, default signal
// dispositions and an empty signal mask in the child (whatever the program set).
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setpgroup(&attr_, 0);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&fa_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&fa_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &fa_; }

private:
    posix_spawn_file_actions_t fa_;
};

bool OnEventLoopThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Waits up to ms for the child to end without reaping it.
void WaitForEnd(pid_t pid, int ms) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {  // kernel without pidfd: a short nap instead
        SleepMs(ms < 10 ? ms : 10);
        return;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, ms);
    ::close(fd);
}

// The one piped child of the process. Invariant: inUse is set from the start of
// the pipe set-up until ClosePipedProcess; pid > 0 only while a spawned child is
// not yet reaped or its exit code is cached in exitCode.
struct PipedChild {
    bool inUse = false;
    pid_t pid = 0;
    bool reaped = false;
    int exitCode = kStillActive;
    int inputWrite = -1;   // ours: the child's standard input
    int outputRead = -1;   // ours: the child's standard output and error
    std::string pending;   // output read while a write waited for room

    void Release() {
        CloseFd(inputWrite);
        CloseFd(outputRead);
        pid = 0;
        reaped = false;
        exitCode = kStillActive;
        pending.clear();
        pending.shrink_to_fit();
        inUse = false;
    }

    // Reaps the child when it has ended; answers whether it has.
    bool Poll() {
        if (pid <= 0 || reaped) return true;
        int status = 0;
        pid_t rc;
        do {
            rc = waitpid(pid, &status, WNOHANG);
        } while (rc < 0 && errno == EINTR);
        if (rc == pid) {
            reaped = true;
            exitCode = ExitCodeOf(status);
            return true;
        }
        if (rc < 0) {  // someone else reaped it; the code is lost
            reaped = true;
            exitCode = -1;
            return true;
        }
        return false;
    }
};

PipedChild& Piped() {
    static PipedChild child;
    return child;
}

// Blocks SIGPIPE in this thread for a write, so that a child that closed its
// input makes write() fail with EPIPE instead of ending the program.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
    }
    ~SigpipeGuard() {
        if (raised_ && !wasPending_) {
            timespec zero{0, 0};
            while (sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;
    void NoteEpipe() { raised_ = true; }

private:
    sigset_t pipeSet_;
    sigset_t old_;
    bool wasPending_ = false;
    bool raised_ = false;
};

} // namespace

int RunAndWait(const std::vector<AnsiString>& commandLine) {
    if (commandLine.empty()) return -1;
    NativeArgv argv(commandLine);
    SpawnAttributes attr;
    FileActions fa;
    posix_spawn_file_actions_addopen(fa.get(), 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv.pointers[0], fa.get(), attr.get(), argv.pointers.data(), environ) != 0)
        return -1;

    if (!OnEventLoopThread()) return ReapBlocking(pid);
    while (!HasEnded(pid)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        WaitForEnd(pid, 20);
    }
    return ReapBlocking(pid);
}

void StartPipedProcess(const std::vector<AnsiString>& commandLine) {
    PipedChild& c = Piped();
    if (c.inUse) throw Error("Pipe unavailable/in use");
    c.Release();
    c.inUse = true;

    // The child's ends are only held here and closed once the child has them.
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    auto fail = [&](const std::string& message) {
        CloseFd(input[0]);
        CloseFd(output[1]);
        c.inputWrite = input[1];
        c.outputRead = output[0];
        c.Release();
        throw Error(message);
    };
    if (pipe2(input, O_CLOEXEC) != 0) fail("Error creating STDIN pipe");
    if (pipe2(output, O_CLOEXEC) != 0) fail("Error creating STDOUT pipe");
    fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
    fcntl(input[1], F_SETFL, fcntl(input[1], F_GETFL) | O_NONBLOCK);

    int rc = EINVAL;
    pid_t pid = 0;
    if (!commandLine.empty()) {
        NativeArgv argv(commandLine);
        SpawnAttributes attr;
        FileActions fa;
        posix_spawn_file_actions_adddup2(fa.get(), input[0], 0);
        posix_spawn_file_actions_adddup2(fa.get(), output[1], 1);
        posix_spawn_file_actions_adddup2(fa.get(), output[1], 2);
        rc = posix_spawnp(&pid, argv.pointers[0], fa.get(), attr.get(), argv.pointers.data(), environ);
    }
    if (rc != 0) fail("Error " + std::to_string(rc) + " creating re-directed process");

    CloseFd(input[0]);
    CloseFd(output[1]);
    c.pid = pid;
    c.inputWrite = input[1];
    c.outputRead = output[0];
}

int WritePipedInput(std::string_view text) {
    PipedChild& c = Piped();
    if (!c.inUse || c.pid <= 0 || text.empty() || c.inputWrite < 0) return 0;

    SigpipeGuard guard;
    size_t written = 0;
    bool outputOpen = c.outputRead >= 0;
    while (written < text.size()) {
        ssize_t n = ::write(c.inputWrite, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            int err = errno;
            if (err == EPIPE) guard.NoteEpipe();
            throw Error("Error " + std::to_string(err) + " writing to pipe");
        }
        // The pipe is full: take what the child prints meanwhile, so that a child
        // waiting for us to read cannot hold the write forever.
        pollfd fds[2] = {{c.inputWrite, POLLOUT, 0}, {c.outputRead, POLLIN, 0}};
        int count = outputOpen ? 2 : 1;
        if (poll(fds, count, 100) < 0 && errno != EINTR) break;
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char chunk[4096];
            ssize_t r = ::read(c.outputRead, chunk, sizeof chunk);
            if (r > 0)
                c.pending.append(chunk, static_cast<size_t>(r));
            else if (r == 0 || (errno != EINTR && errno != EAGAIN))
                outputOpen = false;  // nothing more will come; stop polling it
        }
        // A child that has ended reads no more; whoever still holds its input
        // (an orphaned grandchild) does not get to block us.
        if (!(fds[0].revents & (POLLOUT | POLLERR)) && HasEnded(c.pid)) break;
    }
    return static_cast<int>(written);
}

int ReadPipedOutput(std::string& buffer) {
    PipedChild& c = Piped();
    if (!c.inUse || buffer.empty()) return 0;
    if (!c.pending.empty()) {
        // Keep the child moving: take what waits in the pipe behind the kept output.
        if (c.outputRead >= 0) {
            char chunk[65536];
            ssize_t r = ::read(c.outputRead, chunk, sizeof chunk);
            if (r > 0) c.pending.append(chunk, static_cast<size_t>(r));
        }
        size_t n = std::min(buffer.size(), c.pending.size());
        buffer.replace(0, n, c.pending, 0, n);
        c.pending.erase(0, n);
        return static_cast<int>(n);
    }
    if (c.outputRead < 0) return 0;
    pollfd p{c.outputRead, POLLIN, 0};
    int ready;
    do {
        ready = poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return 0;
    while (true) {
        ssize_t n = ::read(c.outputRead, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<int>(n);  // 0: end of output
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        throw Error("Error " + std::to_string(errno) + " reading from pipe");
    }
}

void ClosePipedInput() {
    CloseFd(Piped().inputWrite);
}

int PipedProcessExitCode() {
    PipedChild& c = Piped();
    if (!c.inUse || c.pid <= 0) return -1;
    c.Poll();
    return c.exitCode;
}

pid_t PipedProcessId() {
    const PipedChild& c = Piped();
    return c.inUse ? c.pid : 0;
}

bool PipedProcessInUse() {
    return Piped().inUse;
}

void ClosePipedProcess() {
    PipedChild& c = Piped();
    if (!c.inUse) return;
    if (c.pid > 0 && !c.reaped) {
        if (!HasEnded(c.pid)) {
            // The leader stays unreaped until the end, so its group id cannot be
            // reused by an unrelated process while we signal the group.
            kill(-c.pid, SIGTERM);
            for (int waited = 0; waited < kTerminateGraceMs && !HasEnded(c.pid); waited += 10)
                WaitForEnd(c.pid, 10);
            kill(-c.pid, SIGKILL);
        }
        ReapBlocking(c.pid);
    }
    c.Release();
}

} // namespace foundation
