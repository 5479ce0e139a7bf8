// Starting and stopping the real servers of the remote tests.
#include "test_servers.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <netinet/in.h>
#include <random>
#include <set>
#include <sstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;

namespace remote_test {

namespace {

// The result points into the given strings, so the vector passed in must outlive it and stay
// unchanged until the spawn call has returned. The closing null pointer is how the spawn functions
// find the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// A completed connect is enough: nothing is sent, and the server sees a connection that closes at
// once. It does not tell whose server answered, which is why ServerProcess::Start also asks
// ListensOn.
bool PortAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Whether the process itself listens on 127.0.0.1:port (another program may hold a port that
// was free when it was chosen: a connection accepted there is not the process's).
bool ListensOn(pid_t pid, int port) {
    // The kernel's table names sockets by inode, not by process. So the inodes listening on the
    // port are collected first, then matched with the sockets the process holds open.
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, skip, inode;
        fields >> slot >> local >> remote >> state;
        for (int k = 0; k < 5; ++k) fields >> skip;  // queues, timers, retransmits, uid, timeout
        fields >> inode;
        const size_t colon = local.find(':');
        // State 0A is LISTEN. Other states are skipped because an ordinary connection can have the
        // same local port, such as the one PortAccepts has just made.
        if (state != "0A" || colon == std::string::npos) continue;
        // The local address looks like 0100007F:1F90, with the port in hexadecimal after the
        // colon: 1F90 is 8080.
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == port) inodes.insert(inode);
    }
    std::error_code ec;
    // With the error code given, a process that has already gone yields an empty listing and the
    // answer false, not an exception.
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        // A socket's link reads like socket:[12345]. That is 14 characters, so skipping the 8 of
        // the prefix and taking 14 - 9 = 5 leaves the inode 12345 without its bracket. A
        // descriptor closed meanwhile gives an empty target, which does not match.
        if (target.rfind("socket:[", 0) == 0 && inodes.count(target.substr(8, target.size() - 9))) return true;
    }
    return false;
}

} // namespace

// Waits for the program to end and returns its exit code, or -1 when it could not be started or
// was ended by a signal. Its output is discarded, so a caller sees only the code. A name without a
// slash is looked up in PATH.
int RunProgram(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto args = Argv(argv);
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Binds a socket to 127.0.0.1 at the port (0: any) and lets it go: the port bound, or 0.
int BindLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    int bound = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        socklen_t len = sizeof a;
        // With port 0 the kernel picks the port during bind, so the number has to be read back
        // from the socket.
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        bound = ntohs(a.sin_port);
    }
    ::close(fd);
    return bound;
}

} // namespace

// The port is free only at the moment of the check, since the socket is closed again before
// returning. Callers must cope with another program taking it first, as StartOnFreePort does by
// retrying.
int FreePort() { return BindLoopback(0); }

int FreePortBelow(int limit) {
    // Ports of the ephemeral range lie above most limits: a port is tried from a spread of
    // lower ones so that test programs running side by side rarely meet.
    const int first = 10000 + static_cast<int>(::getpid() % 10000);
    // At most 2000 ports are tried. Process 23456 starts at 10000 + 3456 = 13456 and ends at
    // 15455, or earlier at the limit. The result is 0 when none is free or the limit is not above
    // the first port.
    for (int port = first; port < limit && port < first + 2000; ++port)
        if (BindLoopback(port) == port) return port;
    return 0;
}

// The callback must write the port it is given into the configuration on each call, because a
// retry brings a new one. A wanted port gets a single attempt, as trying the same number again
// would not help a test that depends on it. The port variable is set before the callback runs and
// keeps the last number tried even on failure.
bool StartOnFreePort(int& port, int wanted, const std::function<bool(int)>& start) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = wanted > 0 ? wanted : FreePort();
        if (start(port)) return true;
        if (wanted > 0) break;
    }
    return false;
}

// A missing program marks the test as failed but does not stop the caller, which still gets the
// path back and goes on until a later step fails.
std::string RequireProgram(const std::string& path) {
    if (::access(path.c_str(), X_OK) != 0)
        ADD_FAILURE() << "The test server program " << path
                      << " is missing: install it with scripts/install-deps.";
    return path;
}

// Returns true once the spawned process itself listens on the port. The program must therefore
// stay in the foreground under the same pid: a server that forks into the background would look as
// if it had ended, and a wrapper has to exec the server. Stop any earlier process first, since its
// pid is overwritten here.
bool ServerProcess::Start(const std::vector<std::string>& argv, int port, const std::filesystem::path& logFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier attempts and restarts in the same log. Standard error
    // is duplicated from descriptor 1, so this open has to come before it.
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto args = Argv(argv);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    // Up to 300 rounds with pauses of 20 ms give the server about 6 seconds.
    for (int i = 0; i < 300; ++i) {
        if (PortAccepts(port) && ListensOn(pid_, port)) return true;
        int status = 0;
        // A server that exits early, for instance because its port was taken, is noticed and
        // reaped here, so the caller can try another port without waiting out the loop.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    return false;
}

void ServerProcess::Stop() {
    // Besides making a second call harmless, this guard matters because kill treats 0 and -1 as
    // groups of processes, not as one process.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // The server has about a second (100 times 10 ms) to end by itself before it is killed.
    // Waiting for it also reaps it, so no zombie remains and the pid is not kept after it may be
    // reused.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Makes a throwaway authority, then a server key with a signing request, then the server
// certificate signed by that authority. Each step reads files from the one before. Both
// certificates last two days, so they are meant to be made anew for a run.
TestCertificates MakeTestCertificates(const std::filesystem::path& folder) {
    const std::string openssl = RequireProgram("/usr/bin/openssl");
    TestCertificates c{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    const auto caKey = folder / "ca.key", csr = folder / "server.csr", ext = folder / "ext.cnf";
    // Clients that check the host compare an IP address with the certificate's alternative names,
    // so the address is listed here. The signing step takes it from this file.
    WriteText(ext, "subjectAltName=IP:127.0.0.1\n");
    EXPECT_EQ(RunProgram({openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-keyout", caKey, "-out", c.caFile, "-days", "2", "-subj", "/CN=Remote Test CA"}),
              0);
    EXPECT_EQ(RunProgram({openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                          "-keyout", c.keyFile, "-out", csr, "-subj", "/CN=127.0.0.1"}),
              0);
    EXPECT_EQ(RunProgram({openssl, "x509", "-req", "-in", csr, "-CA", c.caFile, "-CAkey", caKey, "-CAcreateserial",
                          "-out", c.certFile, "-days", "2", "-extfile", ext}),
              0);
    return c;
}

// mkdtemp replaces the X characters in place and creates the folder with mode 0700. An empty path
// means it failed.
std::filesystem::path MakeServerFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as empty text, so logs can be put into failure messages even
// if the server never wrote them.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same seed and size give the same bytes, so a test can produce the content again for
// comparison.
void WriteRandomFile(const std::filesystem::path& path, size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    WriteText(path, bytes);
}

// The implicitTls flag reaches the server only together with tls; without tls the configuration
// turns SSL off.
void Vsftpd::Start(bool tls, bool implicitTls) {
    const std::string binary = RequireProgram("/usr/sbin/vsftpd");
    folder = MakeServerFolder(implicitTls ? "vsftpd-implicit" : tls ? "vsftpd-tls" : "vsftpd-plain");
    const fs::path root = folder / "root", empty = folder / "empty";
    pub = root / "pub";
    fs::create_directories(pub);
    fs::create_directories(empty);
    // Anonymous users may not own the root they are shut into; they write below it.
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(root, fs::perms(0755));
    fs::permissions(empty, fs::perms(0755));
    // The mode is set by chmod because the one given by create_directories is reduced by the
    // umask.
    ASSERT_EQ(::chmod(pub.c_str(), 0777), 0);  // the anonymous user ("ftp") writes here
    const bool started = StartOnFreePort(port, wantedPort, [&](int chosen) {
        std::string conf = "listen=YES\nlisten_ipv6=NO\nbackground=NO\nlisten_address=127.0.0.1\nlisten_port=" +
                           std::to_string(chosen) +
                           "\npasv_enable=YES\npasv_address=127.0.0.1\nport_enable=YES\nseccomp_sandbox=NO\n"
                           "anonymous_enable=YES\nno_anon_password=YES\nanon_root=" +
                           root.string() + "\nsecure_chroot_dir=" + empty.string() +
                           "\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                           "anon_other_write_enable=YES\nanon_umask=022\nftp_username=ftp\n"
                           "xferlog_enable=NO\nuse_localtime=NO\nhide_ids=YES\n";
        if (tls) {
            certs = MakeTestCertificates(folder);
            // Session reuse is required, so a client's TLS data connection must resume the session
            // of its control connection or the server refuses it.
            conf += std::string("ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=NO\nforce_anon_data_ssl=NO\n"
                                "require_ssl_reuse=YES\nssl_ciphers=HIGH\nimplicit_ssl=") +
                    (implicitTls ? "YES" : "NO") + "\nrsa_cert_file=" +
                    certs.certFile.string() + "\nrsa_private_key_file=" + certs.keyFile.string() + "\n";
        } else {
            conf += "ssl_enable=NO\n";
        }
        conf += extraConfig;
        WriteText(folder / "vsftpd.conf", conf);
        return process.Start({binary, (folder / "vsftpd.conf").string()}, chosen, folder / "server.log");
    });
    ASSERT_TRUE(started) << ReadText(folder / "server.log");
}

void Vsftpd::Stop() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void Proftpd::Start() {
    const std::string binary = RequireProgram(std::string(kProftpdRoot) + "/usr/sbin/proftpd");
    // The anonymous account reaches its root as the user "ftp": every folder above it must be
    // open to others, which a private TMPDIR is not.
    std::string pattern = "/tmp/proftpd-XXXXXX";
    // mkdtemp has written the final name into the pattern, so the pattern itself is the path.
    folder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    ASSERT_FALSE(folder.empty());
    const fs::path root = folder / "root";
    pub = root / "pub";
    fs::create_directories(pub);
    fs::create_directories(folder / "run");
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(root, fs::perms(0755));
    ASSERT_EQ(::chmod(pub.c_str(), 0777), 0);
    const bool started = StartOnFreePort(port, 0, [&](int chosen) {
        // The extra configuration goes inside the Anonymous block, so it applies to anonymous
        // sessions and not to the whole server.
        const std::string conf =
            "ServerType standalone\nDefaultAddress 127.0.0.1\nPort " + std::to_string(chosen) +
            "\nUseIPv6 off\nUseReverseDNS off\nDelayTable none\nWtmpLog off\nTransferLog none\n"
            "RequireValidShell off\nAuthOrder mod_auth_unix.c\nUser nobody\nGroup nogroup\nUmask 022\n"
            "PidFile " + (folder / "run/proftpd.pid").string() + "\nScoreboardFile " +
            (folder / "run/scoreboard").string() + "\nSystemLog " + (folder / "system.log").string() +
            "\n<Anonymous " + root.string() +
            ">\n  User ftp\n  Group nogroup\n  UserAlias anonymous ftp\n  RequireValidShell off\n"
            "  <Directory pub>\n    <Limit WRITE>\n      AllowAll\n    </Limit>\n  </Directory>\n" +
            extraConfig + "\n</Anonymous>\n";
        WriteText(folder / "proftpd.conf", conf);
        return process.Start({binary, "-n", "-q", "-c", (folder / "proftpd.conf").string()}, chosen,
                             folder / "server.log");
    });
    ASSERT_TRUE(started) << ReadText(folder / "server.log") << ReadText(folder / "system.log");
}

void Proftpd::Stop() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Needs root, because the folders are handed over to www-data.
void Apache::Start() {
    const std::string binary = RequireProgram("/usr/sbin/apache2");
    const std::string htpasswd = RequireProgram("/usr/bin/htpasswd");
    const passwd* web = getpwnam("www-data");
    ASSERT_NE(web, nullptr) << "the user www-data is missing";
    // The server's own user must reach these folders, so they live in a private folder
    // of their own rather than below the test's 0700 temporary folder.
    char pattern[] = "/tmp/vorlan-dav-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    root = folder / "dav";
    for (const fs::path& p : {root, folder / "lock", folder / "run"}) fs::create_directories(p);
    for (const fs::path& p : {folder, root, folder / "lock", folder / "run"})
        ASSERT_EQ(::chown(p.c_str(), web->pw_uid, web->pw_gid), 0);
    ::chmod(folder.c_str(), 0700);
    // The -c option creates the password file, so only the first call has it; on the second it
    // would wipe out alice.
    ASSERT_EQ(RunProgram({htpasswd, "-cbm", (folder / "users").string(), "alice", "alice secret"}), 0);
    ASSERT_EQ(RunProgram({htpasswd, "-bm", (folder / "users").string(), "bob", "bob secret"}), 0);
    const bool started = StartOnFreePort(port, 0, [&](int chosen) {
        const std::string mods = "/usr/lib/apache2/modules/";
        std::string conf;
        // The name dav becomes "LoadModule dav_module /usr/lib/apache2/modules/mod_dav.so". Keep
        // dav before dav_fs, which builds on it.
        for (const char* m : {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic", "dav",
                              "dav_fs", "alias"})
            conf += std::string("LoadModule ") + m + "_module " + mods + "mod_" + m + ".so\n";
        const std::string p = std::to_string(chosen);
        // Each access log line holds the count of earlier requests on the same connection, the
        // method, the path and the final status, so a leading 0 marks a new connection. The
        // address /loop redirects to itself without end, while /moved leads to /docs.
        conf += "ServerRoot " + folder.string() + "\nServerName 127.0.0.1\nListen 127.0.0.1:" + p +
                "\nUser www-data\nGroup www-data\nPidFile " + (folder / "run/httpd.pid").string() +
                "\nDefaultRuntimeDir " + (folder / "run").string() + "\nErrorLog " + (folder / "error.log").string() +
                "\nLogLevel warn\nLogFormat \"%k %m %U %>s\" requests\nCustomLog " + (folder / "access.log").string() +
                " requests\nDavLockDB " + (folder / "lock/DavLock").string() + "\nDocumentRoot " +
                root.string() + "\n<Directory " + root.string() +
                ">\n  Dav On\n  AuthType Basic\n  AuthName dav\n  AuthUserFile " + (folder / "users").string() +
                "\n  Require valid-user\n</Directory>\n"
                "Redirect 302 /loop http://127.0.0.1:" + p + "/loop\n"
                "Redirect 302 /moved http://127.0.0.1:" + p + "/docs\n";
        WriteText(folder / "httpd.conf", conf);
        return process.Start({binary, "-f", (folder / "httpd.conf").string(), "-DFOREGROUND"}, chosen,
                             folder / "console.log");
    });
    ASSERT_TRUE(started) << ReadText(folder / "console.log") << ReadText(folder / "error.log");
}

void Apache::Stop() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Places a file straight on the disk, without a request to the server. Only the file and its
// direct parent go to www-data: for a/b/c.txt that is c.txt and b, not a. The path must not start
// with a slash, or joining it would drop the root.
void Apache::Put(const std::string& relative, const std::string& text) {
    const fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    WriteText(p, text);
    const passwd* web = getpwnam("www-data");
    ::chown(p.c_str(), web->pw_uid, web->pw_gid);
    ::chown(p.parent_path().c_str(), web->pw_uid, web->pw_gid);
}

void Sshd::MakeHostKey() {
    // ssh-keygen asks before overwriting an existing key, so the old pair is removed first. Setup
    // must have set the folder and the keygen path.
    fs::remove(folder / "hostkey");
    fs::remove(folder / "hostkey.pub");
    ASSERT_EQ(RunProgram({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (folder / "hostkey").string()}), 0);
}

// Starts sshd again with the port and configuration left by Setup, which already starts it once.
// Only the process may have been stopped in between: Stop also deletes the folder with the
// configuration.
void Sshd::Start() {
    const std::string binary = RequireProgram("/usr/sbin/sshd");
    ASSERT_TRUE(process.Start({binary, "-D", "-e", "-f", (folder / "sshd_config").string()}, port,
                              folder / "server.log"))
        << ReadText(folder / "server.log");
}

void Sshd::Setup() {
    keygen = RequireProgram("/usr/bin/ssh-keygen");
    folder = MakeServerFolder("sshd");
    std::error_code ec;
    fs::create_directories("/run/sshd", ec);  // sshd's privilege separation folder
    MakeHostKey();
    ASSERT_EQ(RunProgram({keygen, "-q", "-t", "ed25519", "-N", "pass phrase", "-f", (folder / "userkey").string()}),
              0);
    ASSERT_EQ(RunProgram({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (folder / "plainkey").string()}), 0);
    // Both user keys may log in, one protected by a pass phrase and one without, so either way of
    // loading a key can be tested against the same server.
    WriteText(folder / "authorized_keys",
              ReadText(folder / "userkey.pub") + ReadText(folder / "plainkey.pub"));
    fs::create_directories(folder / "files");
    const std::string binary = RequireProgram("/usr/sbin/sshd");
    const bool started = StartOnFreePort(port, 0, [&](int chosen) {
        // StrictModes is off because sshd would otherwise check the owner and mode of the folders
        // above the key file. The SFTP options end up on the Subsystem line, as arguments of
        // internal-sftp.
        WriteText(folder / "sshd_config",
                  "Port " + std::to_string(chosen) + "\nListenAddress 127.0.0.1\nHostKey " +
                      (folder / "hostkey").string() + "\nPidFile " + (folder / "sshd.pid").string() +
                      "\nAuthorizedKeysFile " + (folder / "authorized_keys").string() +
                      "\nStrictModes no\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                      "KbdInteractiveAuthentication no\nUsePAM no\nSubsystem sftp internal-sftp " + sftpOptions +
                      "\nLogLevel INFO\n");
        return process.Start({binary, "-D", "-e", "-f", (folder / "sshd_config").string()}, chosen, folder / "server.log");
    });
    ASSERT_TRUE(started) << ReadText(folder / "server.log");
}

void Sshd::Stop() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace remote_test
