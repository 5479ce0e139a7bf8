// The MariaDB server of the database tests.
#include "mariadb_server.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mysql.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace vorlan::test {

namespace fs = std::filesystem;

namespace {

// The order of the candidates is the order of preference. An empty result means that none of them
// can be run, and the callers turn that into an error message.
std::string FindProgram(const std::vector<std::string>& candidates) {
    for (const auto& c : candidates)
        if (access(c.c_str(), X_OK) == 0) return c;
    return {};
}

// Port 0 lets the system choose a free port, and getsockname tells which one it was. The socket is
// closed before the server opens the port, so another process can take it in between; Start
// therefore tries again with a new number.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Starts a program with its output in a log file. The child dies with the test process,
// so a crashed test leaves no server behind.
int Spawn(const std::vector<std::string>& args, const std::string& logFile) {
    // The pointers refer to the strings in `args`, which live until execv. The list is built
    // before the fork, so the child does not need to allocate memory.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before the prctl call took effect, no signal would ever come. The
        // child has a different parent by then, which this comparison notices.
        if (getppid() != parent) _exit(1);
        const int in = open("/dev/null", O_RDONLY);
        // Appending keeps the earlier output when a server is started again on the same log file.
        const int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and the buffered output
        // copied from the test process, which must not run or be written twice.
        _exit(127);
    }
    return pid > 0 ? pid : -1;
}

// Both the program that makes the template and the server that opens its copy get these options,
// so the two agree. They favour speed over durability: a commit does not wait for the log to reach
// the disk, so a crash can lose the latest commits.
const char* const kInnodbOptions[] = {"--innodb-log-file-size=4M", "--innodb-buffer-pool-size=16M",
                                      "--innodb-doublewrite=0", "--innodb-flush-log-at-trx-commit=0"};

// Initialising a data folder costs seconds; every test process of this build copies one
// made once beside the test program (made under a lock, for parallel test runs).
bool TemplateDataDir(const std::string& installDb, fs::path& out, std::string& error) {
    const fs::path base = SelfExecutable().parent_path();
    out = base / "mariadb-template";
    const fs::path lock = base / "mariadb-template.lock";
    // The lock file lies beside the template folder and not in it, because the folder may be
    // deleted below while the lock is held.
    const int fd = open(lock.c_str(), O_CREAT | O_RDWR, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
        error = "cannot lock " + lock.string();
        return false;
    }
    // The system database's folder marks a finished template. A process that waited for the lock
    // finds it here and skips the work.
    bool ok = fs::exists(out / "mysql");
    if (!ok) {
        std::error_code ec;
        fs::remove_all(out, ec);
        const fs::path log = base / "mariadb-template.log";
        // The `normal` method leaves root with an empty password over TCP, which is how
        // MariaDbConnection logs in by default.
        std::vector<std::string> args = {installDb, "--no-defaults", "--user=root", "--datadir=" + out.string(),
                                         "--auth-root-authentication-method=normal", "--skip-test-db",
                                         "--skip-name-resolve"};
        for (const char* o : kInnodbOptions) args.emplace_back(o);
        const int pid = Spawn(args, log.string());
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        // Success needs a normal exit with code 0 and the marker folder as well. Otherwise the
        // remains are deleted, so that the next process begins afresh.
        ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(out / "mysql");
        if (!ok) {
            error = "mariadb-install-db failed; see " + log.string();
            fs::remove_all(out, ec);
        }
    }
    flock(fd, LOCK_UN);
    close(fd);
    return ok;
}

// Returns null when the server does not answer or refuses the login; otherwise the caller must
// close the connection. The numeric address makes the client library use TCP and not a local
// socket, and the flag allows several statements in one call, as Attach and Start send them.
MYSQL* MariaDbConnection(int port, const std::string& db, const char* user = "root", const char* password = nullptr) {
    MYSQL* m = mysql_init(nullptr);
    if (!mysql_real_connect(m, "127.0.0.1", user, password, db.empty() ? nullptr : db.c_str(),
                            static_cast<unsigned>(port), nullptr, CLIENT_MULTI_STATEMENTS)) {
        mysql_close(m);
        return nullptr;
    }
    mysql_set_character_set(m, "utf8mb4");
    return m;
}

class StopAtEnd : public ::testing::Environment {
public:
    void TearDown() override;
};

// These two remember the outcome for the whole process: either a running server or the reason
// there is none.
MariaDbServer* g_server = nullptr;
std::string g_startError;
// TMPDIR as the process found it, before a test isolates its own.
const std::string g_startTempDir = fs::temp_directory_path().string();

void StopAtEnd::TearDown() {
    if (g_server) g_server->Stop();
}

// The initialiser runs before main, so the environment is known when the tests start. Google Test
// owns the object and deletes it; the constant exists only to have the lambda run.
const bool g_registered = [] {
    ::testing::AddGlobalTestEnvironment(new StopAtEnd);
    return true;
}();

} // namespace

// The work is done on the first call. After a failed start the error text is set, so later tests
// get null and the same reason at once and do not wait for another attempt.
MariaDbServer* MariaDbServer::Get(std::string& error) {
    if (!g_server && g_startError.empty()) {
        const char* state = std::getenv("VORLAN_TEST_MARIADB_STATE");
        std::string attachError;
        if (state && *state) {
            auto* shared = new MariaDbServer;
            // A failed attach is not final: the half-set object is deleted and a private server is
            // tried below.
            if (shared->Attach(state, attachError)) g_server = shared;
            else delete shared;
        }
        if (!g_server) {
            // Run outside ctest, or the run's server did not start: a server of our own.
            if (!attachError.empty()) std::fprintf(stderr, "shared MariaDB server not used: %s\n", attachError.c_str());
            auto* s = new MariaDbServer;
            if (s->Start(g_startError)) g_server = s;
            else delete s;
        }
    }
    error = g_startError;
    return g_server;
}

bool MariaDbServer::Attach(const std::string& stateFile, std::string& error) {
    // The state file begins with the port number. A missing file, other text or a number below 1
    // all count as no server.
    std::ifstream in(stateFile);
    int statePort = 0;
    if (!(in >> statePort) || statePort <= 0) {
        error = "no server named in " + stateFile;
        return false;
    }
    port = statePort;
    MYSQL* m = MariaDbConnection(port, "");
    if (!m) {
        error = "no answer on port " + std::to_string(port);
        return false;
    }
    mysql_close(m);
    shared_ = true;
    // A user of this process: without the PROCESS privilege it sees only its own
    // connections in the process list, as the only client of a private server would. The
    // number of a finished process comes back, so whatever it left is dropped first.
    user = "vorlan_" + std::to_string(static_cast<int>(getpid()));
    // A quote inside an SQL text is written twice, so a'b becomes a''b.
    std::string quotedPassword;
    for (char c : password) {
        if (c == '\'') quotedPassword += '\'';
        quotedPassword += c;
    }
    try {
        const std::string account = "'" + user + "'@'%'";
        shared_ = false;  // as root
        // Query chooses its account by `shared_`, and the new user does not exist yet, so this
        // must run as root. PROCESS is taken away after the general grant, since the grant would
        // include it.
        Query("CREATE OR REPLACE USER " + account + " IDENTIFIED BY '" + quotedPassword + "'; GRANT ALL ON *.* TO " +
              account + " WITH GRANT OPTION; REVOKE PROCESS ON *.* FROM " + account + ";");
        DropOwnDatabases();
        shared_ = true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void MariaDbServer::DropOwnDatabases() {
    // The names MariaDbTest gives: t<process>_<n>, and the tests' own ones made from them.
    const std::string pattern = "t" + std::to_string(static_cast<int>(getpid())) + "\\_%";
    // The backslash makes the underscore literal in LIKE. For process 12 the pattern finds t12_0
    // but not t123_0, which belongs to another process; a bare underscore would match the 3.
    for (const auto& row : Query("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '" +
                                 pattern + "'")) {
        if (!row.empty() && row[0]) {
            // A backtick inside a name is doubled, so the DROP below names exactly the database
            // that was listed.
            std::string quoted;
            for (char c : *row[0]) {
                if (c == '`') quoted += '`';
                quoted += c;
            }
            Query("DROP DATABASE `" + quoted + "`");
        }
    }
}

bool MariaDbServer::Start(std::string& error) {
    const std::string mariadbd = FindProgram({"/usr/sbin/mariadbd", "/usr/bin/mariadbd", "/usr/sbin/mysqld"});
    const std::string installDb = FindProgram({"/usr/bin/mariadb-install-db", "/usr/bin/mysql_install_db"});
    if (mariadbd.empty() || installDb.empty()) {
        error = "MariaDB server not found (mariadbd, mariadb-install-db): run scripts/install-deps";
        return false;
    }
    fs::path templ;
    if (!TemplateDataDir(installDb, templ, error)) return false;
    // Not under TMPDIR: each test points it at a folder of its own that goes with the test.
    const fs::path root = fs::path(g_startTempDir) / "mariadb";
    fs::create_directories(root);
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a closing
    // zero and cannot work on the string itself.
    const std::string rootPattern = (root / "srv-XXXXXX").string();
    std::vector<char> buf(rootPattern.begin(), rootPattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    if (!made) {
        error = "cannot create a data folder";
        return false;
    }
    runDir_ = made;
    mariadbd_ = mariadbd;
    dataDir = (fs::path(runDir_) / "data").string();
    fs::copy(templ, dataDir, fs::copy_options::recursive);
    // Each attempt takes a new port, because the usual reason for an early exit is that the last
    // one was taken. The loop ends once Launch has set `pid_`.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) Launch(FreePort());
    if (pid_ <= 0) {
        error = "mariadbd did not start; see " + (fs::path(runDir_) / "server.log").string();
        return false;
    }
    std::string quotedPassword;
    for (char c : password) {
        if (c == '\'') quotedPassword += '\'';
        quotedPassword += c;
    }
    Query("CREATE USER '" + user + "'@'%' IDENTIFIED BY '" + quotedPassword + "'; GRANT ALL ON *.* TO '" + user +
          "'@'%' WITH GRANT OPTION;");
    return true;
}

// `pid_` is set only after the server has answered a login, so a positive value means it is ready
// for use. `port` changes even when the launch fails.
bool MariaDbServer::Launch(int onPort) {
    port = onPort;
    const fs::path dir = runDir_;
    std::vector<std::string> args = {mariadbd_, "--no-defaults", "--user=root", "--datadir=" + dataDir,
                                     "--socket=" + (dir / "sock").string(), "--port=" + std::to_string(port),
                                     "--bind-address=127.0.0.1", "--skip-name-resolve", "--skip-log-bin",
                                     "--pid-file=" + (dir / "pid").string(), "--tmpdir=" + (dir / "tmp").string()};
    for (const char* o : kInnodbOptions) args.emplace_back(o);
    std::error_code ec;
    fs::create_directories(dir / "tmp", ec);
    const int pid = Spawn(args, (dir / "server.log").string());
    if (pid <= 0) return false;
    // Waits at least 600 times 50 ms, about 30 seconds, before giving up. Each round first looks
    // for an exited child, which spares the full wait when the server stops at once.
    for (int i = 0; i < 600; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // exited: the port may be taken
        if (MYSQL* m = MariaDbConnection(port, "")) {
            mysql_close(m);
            pid_ = pid;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A server that never answered is killed and waited for, so it neither keeps the data folder
    // open nor stays as a zombie before the next attempt.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// Lets a test act while a statement is certainly running: the server shows this state during
// SLEEP(). It gives up after 400 rounds of 50 ms, about 20 seconds. On the shared server the list
// holds only this process's connections, so a sleep in another test is not taken for its own.
bool MariaDbServer::WaitForSleepingStatement() {
    for (int i = 0; i < 400; ++i) {
        if (!Query("SELECT ID FROM information_schema.PROCESSLIST WHERE STATE = 'User sleep'").empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool MariaDbServer::Restart(bool crash) {
    if (shared_) {
        // The failure is recorded without ending the test, so the caller must still look at the
        // false result.
        ADD_FAILURE() << "the test restarts the MariaDB server the other test processes share: "
                         "list it in tests/CMakeLists.txt among those that start their own";
        return false;
    }
    if (pid_ <= 0) return false;
    // SIGKILL gives the server no chance to close its files, so the next start has to recover;
    // SIGTERM asks for an orderly shutdown.
    kill(pid_, crash ? SIGKILL : SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    // The port was just freed; another process taking it meanwhile is not expected.
    for (int attempt = 0; attempt < 20 && pid_ <= 0; ++attempt) {
        // The same port and data folder are used again, so connection profiles made before the
        // restart stay valid.
        if (Launch(port)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return pid_ > 0;
}

void MariaDbServer::Stop() {
    if (shared_) {
        // The databases and the user of this process go; the server stays for the others.
        shared_ = false;
        // With `shared_` now false Query works as root, which is needed to drop this process's own
        // user. An error is ignored because the run is over, and Attach clears such remains when
        // the process number comes back.
        try {
            DropOwnDatabases();
            Query("DROP USER IF EXISTS '" + user + "'@'%'");
        } catch (const std::exception&) {
        }
        return;
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // The server must be gone before its folder is removed, or it could still be writing there.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    std::error_code ec;
    fs::remove_all(runDir_, ec);
}

// Opens a connection for this call alone, so session variables, temporary tables and open
// transactions do not last into the next call. It throws when the connection or any statement
// fails, and the message includes the SQL.
std::vector<std::vector<std::optional<std::string>>> MariaDbServer::Query(const std::string& sql, const std::string& db) {
    // On the shared server as this process's user (see Attach), else as root.
    MYSQL* m = shared_ ? MariaDbConnection(port, db, user.c_str(), password.c_str()) : MariaDbConnection(port, db);
    if (!m) throw std::runtime_error("cannot connect to the test server");
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::string error;
    if (mysql_real_query(m, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        error = mysql_error(m);
    } else {
        do {
            if (MYSQL_RES* res = mysql_store_result(m)) {
                // Only the last result set is kept: SELECT 1; SELECT 2 returns the single row 2. A
                // statement without a result set leaves the earlier rows alone.
                rows.clear();
                const unsigned n = mysql_num_fields(res);
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    // The lengths belong to the row just fetched and must be asked for again each
                    // time. They keep values with zero bytes whole, while a null pointer means
                    // NULL.
                    const unsigned long* len = mysql_fetch_lengths(res);
                    std::vector<std::optional<std::string>> r;
                    for (unsigned i = 0; i < n; ++i)
                        r.push_back(row[i] ? std::optional<std::string>(std::string(row[i], len[i])) : std::nullopt);
                    rows.push_back(std::move(r));
                }
                mysql_free_result(res);
            }
            // Zero means that another result follows, -1 that there are no more, and a positive
            // value that a later statement failed. Without this loop such a late error would go
            // unnoticed.
            const int next = mysql_next_result(m);
            if (next > 0) error = mysql_error(m);
            if (next != 0) break;
        } while (true);
    }
    mysql_close(m);
    if (!error.empty()) throw std::runtime_error(error + " in: " + sql);
    return rows;
}

namespace {

// The mariadb client on a file: its exit code and output. `lang` set: the client runs under
// that locale and chooses its own character set; empty: it is told utf8mb4.
int RunMariaDbClient(const MariaDbServer& server, const std::string& db, const std::string& file, const std::string* lang,
                     std::string& output) {
    const std::string client = FindProgram({"/usr/bin/mariadb", "/usr/bin/mysql"});
    if (client.empty()) {
        output = "the mariadb client is not installed: run scripts/install-deps";
        return -1;
    }
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    // The client reads the password from this variable, which keeps it off the command line.
    env.insert("MYSQL_PWD", QString::fromStdString(server.password));
    if (lang) {
        // LC_ALL and LC_CTYPE take precedence over LANG, so they must go for the given locale to
        // have effect.
        env.remove("LC_ALL");
        env.remove("LC_CTYPE");
        env.insert("LANG", QString::fromStdString(*lang));
    }
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QString::fromStdString(file));
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The client accepts --no-defaults only as its first argument; with it, option files on the
    // machine cannot change the result.
    QStringList args = {"--no-defaults", "-h127.0.0.1", "-P" + QString::number(server.port),
                        "-u" + QString::fromStdString(server.user)};
    if (!lang) args << "--default-character-set=utf8mb4";
    args << QString::fromStdString(db);
    p.start(QString::fromStdString(client), args);
    p.waitForFinished(60000);
    output = p.readAll().toStdString();
    // A crashed client gives -1, the same as a missing one; the output tells them apart.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

int MariaDbServer::RunClient(const std::string& db, const std::string& file, std::string& output) {
    return RunMariaDbClient(*this, db, file, nullptr, output);
}

int MariaDbServer::RunStockClient(const std::string& db, const std::string& file, const std::string& lang,
                                  std::string& output) {
    return RunMariaDbClient(*this, db, file, &lang, output);
}

void MariaDbTest::SetUp() {
    std::string error;
    server = MariaDbServer::Get(error);
    // A failed assertion here ends SetUp, and Google Test then skips the test body, so no test
    // runs with a null server.
    ASSERT_NE(server, nullptr) << error;
    // The counter is shared by all tests of the process, so process 4321 makes t4321_0, then
    // t4321_1. DropOwnDatabases looks for exactly this form, so the two must change together.
    static std::atomic<int> counter{0};
    char name[64];
    std::snprintf(name, sizeof name, "t%d_%d", static_cast<int>(getpid()), counter++);
    dbName = std::string(name);
    server->Query("CREATE DATABASE `" + dbName + "` CHARACTER SET utf8mb4");
    profile.Name = "test";
    profile.Hostname = "127.0.0.1";
    profile.Port = server->port;
    profile.Username = server->user;
    profile.Password = server->password;
    profile.Database = dbName;
    profile.Encoding = 10;
    profile.SetCharsetStatement = database::kDefaultSetCharsetStatement;
}

} // namespace vorlan::test
