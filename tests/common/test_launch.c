/* Runs one test of a test program, as ctest asks: `test_launch PROGRAM ARGS...`.
 *
 * Loading a test program (its libraries' symbols bound at start, Qt's among them) took each
 * test process 0.1-0.3 s of CPU, more than many tests themselves. When the program is already
 * running as a test server (`PROGRAM --vorlan-test-zygote=PROGRAM.zygote`, started by a ctest
 * fixture), the test is forked from it instead: still a process of its own, with this
 * process's arguments, environment, working folder and standard streams, and its exit status
 * handed back as this process's. Without a server, or when it refuses (the program was built
 * again since it started), the program is started here as before. Plain C: this process is
 * started once per test and must cost nothing itself. */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static int TestLaunchAppend(char** buf, size_t* len, size_t* cap, const char* text) {
    const size_t n = strlen(text) + 1;
    if (*len + n > *cap) {
        size_t grown = *cap ? *cap * 2 : 4096;
        while (grown < *len + n) grown *= 2;
        char* more = realloc(*buf, grown);
        if (!more) return -1;
        *buf = more;
        *cap = grown;
    }
    memcpy(*buf + *len, text, n);
    *len += n;
    return 0;
}

/* The wait status of the test run by the server; -1 when it did not run it. */
static int TestLaunchThroughServer(int argc, char** argv) {
    if (getenv("VORLAN_TEST_NO_ZYGOTE")) return -1;
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if ((size_t)snprintf(addr.sun_path, sizeof addr.sun_path, "%s.zygote", argv[1]) >= sizeof addr.sun_path) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, (struct sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    /* The request: cwd, argc, the arguments, then the environment, each ending in NUL. */
    char* buf = NULL;
    size_t len = 0, cap = 0;
    char cwd[4096];
    char count[16];
    int bad = !getcwd(cwd, sizeof cwd);
    snprintf(count, sizeof count, "%d", argc - 1);
    bad = bad || TestLaunchAppend(&buf, &len, &cap, cwd) || TestLaunchAppend(&buf, &len, &cap, count);
    for (int i = 1; i < argc && !bad; ++i) bad = TestLaunchAppend(&buf, &len, &cap, argv[i]);
    for (char** e = environ; *e && !bad; ++e) bad = TestLaunchAppend(&buf, &len, &cap, *e);
    if (bad) {
        free(buf);
        close(fd);
        return -1;
    }
    /* The length and this process's standard streams in the first message, then the rest. */
    uint32_t size = (uint32_t)len;
    struct iovec iov = {&size, sizeof size};
    int fds[3] = {0, 1, 2};
    union {
        char data[CMSG_SPACE(sizeof fds)];
        struct cmsghdr align;
    } control;
    memset(&control, 0, sizeof control);
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.data;
    msg.msg_controllen = sizeof control.data;
    struct cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof fds);
    memcpy(CMSG_DATA(c), fds, sizeof fds);
    ssize_t sent = sendmsg(fd, &msg, MSG_NOSIGNAL);
    for (size_t off = 0; sent >= 0 && off < len; off += (size_t)sent) {
        sent = send(fd, buf + off, len - off, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) sent = 0;
    }
    free(buf);
    if (sent < 0) {
        close(fd);
        return -1;
    }
    /* The answer: -1 refused (nothing ran), else the test's wait status. */
    int32_t answer = -1;
    size_t got = 0;
    while (got < sizeof answer) {
        const ssize_t n = read(fd, (char*)&answer + got, sizeof answer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fd);
    if (got == 0) return -1; /* the server went before it took the test: nothing ran */
    if (got < sizeof answer) {
        fprintf(stderr, "test_launch: the test server of %s ended during the test\n", argv[1]);
        return 0x7f00; /* exit code 127 */
    }
    return answer;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: test_launch PROGRAM [ARGS...]\n");
        return 2;
    }
    const int status = TestLaunchThroughServer(argc, argv);
    if (status == -1) {
        execv(argv[1], argv + 1);
        fprintf(stderr, "test_launch: cannot start %s: %s\n", argv[1], strerror(errno));
        return 127;
    }
    if (WIFSIGNALED(status)) {
        /* Dies of the same signal, so ctest reports what it would have reported. */
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
