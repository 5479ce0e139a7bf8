// "Show all" of a table of 1,000,000 rows: the worker's fetch into the grid's data set
// (TDbConnector::OpenQuery) next to `mariadb --batch --quick -e 'SELECT ...' > /dev/null`
// (and the same without --quick, which holds the whole result as a grid must), all
// against one private MariaDB server. Rounds are interleaved (ours, the client, ours,
// ...); each fetch runs in a process of its own so that both are measured alike: wall
// time, CPU time (user + system) and peak resident size from wait4(). Both must read the
// same rows: the client's tab-separated output (once, to a file) and our data set give
// the same hash of every cell (NULL marked apart from an empty value).
//   bench_database_show_all [rows (1000000)] [rounds (5)]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <fcntl.h>
#include <mysql.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/db_connector.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuery = "SELECT * FROM t ORDER BY id";

struct Server {
    fs::path dir;
    int port = 0;
    pid_t pid = 0;
};

// One measured process: wall seconds, CPU seconds and maximum resident size.
struct Measure {
    double wall = 0, cpu = 0;
    long maxRssKb = 0;
    int status = -1;
};

Measure WaitFor(pid_t pid, std::chrono::steady_clock::time_point t0) {
    Measure m;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.maxRssKb = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// Runs a program with its output into a file.
Measure Run(const std::vector<std::string>& args, const std::string& out) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) _exit(126);
        dup2(fd, 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return WaitFor(pid, t0);
}

// FNV-1a over each cell: a marker (NULL or value), the length, the bytes.
struct RowHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Cell(const std::string_view* v) {
        const unsigned char mark = v ? 1 : 0;
        Bytes(&mark, 1);
        if (!v) return;
        const uint64_t n = v->size();
        Bytes(&n, sizeof n);
        Bytes(v->data(), v->size());
    }
};

// The hash of the client's --batch output: a header line, then tab-separated cells with
// \0 \t \n \\ escaped and NULL written as NULL.
uint64_t HashBatchOutput(const std::string& file, long& rows) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    RowHash hash;
    rows = 0;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        ++rows;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            const std::string_view raw(line.data() + start, (tab == std::string::npos ? line.size() : tab) - start);
            if (raw == "NULL") {
                hash.Cell(nullptr);
            } else {
                std::string cell;
                for (size_t i = 0; i < raw.size(); ++i) {
                    if (raw[i] != '\\' || i + 1 == raw.size()) {
                        cell.push_back(raw[i]);
                        continue;
                    }
                    const char e = raw[++i];
                    cell.push_back(e == '0' ? '\0' : e == 't' ? '\t' : e == 'n' ? '\n' : e);
                }
                const std::string_view v(cell);
                hash.Cell(&v);
            }
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    return hash.h;
}

bool StartServer(Server& s, long rows) {
    char tmpl[] = "/tmp/vorlan-bench-showall-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    s.dir = tmpl;
    s.port = 20000 + static_cast<int>((getpid() * 7) % 20000);
    const std::string data = (s.dir / "data").string();
    if (Run({"/usr/bin/mariadb-install-db", "--no-defaults", "--user=root", "--datadir=" + data,
             "--auth-root-authentication-method=normal", "--skip-test-db", "--innodb-log-file-size=64M"},
            (s.dir / "install.log").string())
            .status != 0)
        return false;
    s.pid = fork();
    if (s.pid == 0) {
        const std::vector<std::string> args = {"/usr/sbin/mariadbd", "--no-defaults", "--user=root", "--datadir=" + data,
                                               "--socket=" + (s.dir / "sock").string(), "--port=" + std::to_string(s.port),
                                               "--bind-address=127.0.0.1", "--skip-log-bin", "--innodb-log-file-size=64M",
                                               "--innodb-buffer-pool-size=512M", "--tmpdir=" + s.dir.string()};
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        FILE* f = std::freopen((s.dir / "server.log").c_str(), "w", stderr);
        (void)f;
        execv(argv[0], argv.data());
        _exit(127);
    }
    for (int i = 0; i < 400; ++i) {
        MYSQL* m = mysql_init(nullptr);
        if (mysql_real_connect(m, "127.0.0.1", "root", nullptr, nullptr, static_cast<unsigned>(s.port), nullptr,
                               CLIENT_MULTI_STATEMENTS)) {
            // NULLs, empty texts, binary bytes (zeros and tabs among them), Polish letters.
            const std::string sql =
                "CREATE DATABASE bench CHARACTER SET utf8mb4; USE bench; CREATE TABLE t (id int PRIMARY KEY, "
                "name varchar(40), price double, note text NULL, created datetime, tag varbinary(8), flag varchar(4) NULL);"
                "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(rows) +
                ") SELECT i, CONCAT('Kowalski ', i, ' \xC5\xBC'), i / 7, IF(i % 10 = 0, NULL, CONCAT('uwaga \"', i, '\"')), "
                "'2024-01-02 03:04:05', UNHEX(LPAD(HEX(i), 8, '0')), IF(i % 3 = 0, '', IF(i % 3 = 1, NULL, 'tak')) FROM n;";
            bool ok = mysql_query(m, "SET SESSION max_recursive_iterations = 100000000") == 0;
            ok = ok && mysql_real_query(m, sql.data(), static_cast<unsigned long>(sql.size())) == 0;
            while (ok && mysql_next_result(m) == 0) {
            }
            if (!ok) std::fprintf(stderr, "%s\n", mysql_error(m));
            mysql_close(m);
            return ok;
        }
        mysql_close(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void StopServer(Server& s) {
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        waitpid(s.pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(s.dir, ec);
}

database::TDbServerSetting Profile(const Server& s) {
    database::TDbServerSetting p;
    p.Hostname = "127.0.0.1";
    p.Port = s.port;
    p.Username = "root";
    p.DoNotUsePassword = true;
    p.Database = "bench";
    p.Encoding = 10;
    p.SetCharsetStatement = database::kDefaultSetCharsetStatement;
    return p;
}

// Ours in a child process: fetches every row into the data set, hashes it (when asked)
// and writes the hash and the row count to `pipeFd`.
Measure Ours(const Server& s, bool hash, uint64_t& hashOut, long& rowsOut) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        database::TDbServerSetting profile = Profile(s);
        database::TDbConnector w(&profile, false);
        w.OpenQuery("", kQuery);
        w.WaitWhileBusy();
        if (!w.Succeeded || !w.DataSet) _exit(3);
        const database::TDbDataSet& ds = *w.DataSet;
        uint64_t result[2] = {0, static_cast<uint64_t>(ds.RecordCount())};
        if (hash) {
            RowHash h;
            for (int r = 0; r < ds.RecordCount(); ++r)
                for (int f = 0; f < ds.FieldCount(); ++f) {
                    const database::TDbValue v = ds.Value(r, f);
                    const std::string_view view = v ? std::string_view(*v) : std::string_view();
                    h.Cell(v ? &view : nullptr);
                }
            result[0] = h.h;
        }
        if (write(fds[1], result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    uint64_t result[2] = {0, 0};
    const bool read_ = read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    Measure m = WaitFor(pid, t0);
    if (!read_) m.status = m.status == 0 ? 5 : m.status;
    hashOut = result[0];
    rowsOut = static_cast<long>(result[1]);
    return m;
}

// With `quick` the client prints each row as it comes; without, it holds the whole result
// first (as a grid must).
std::vector<std::string> ClientArgs(const Server& s, bool quick = true) {
    std::vector<std::string> args = {"/usr/bin/mariadb", "--no-defaults", "-h127.0.0.1", "-P" + std::to_string(s.port),
                                     "-uroot", "--batch", "-e", kQuery, "bench"};
    if (quick) args.insert(args.begin() + 6, "--quick");
    return args;
}

// An idle child of this program: the resident size every child of ours starts from.
Measure IdleChild() {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    return WaitFor(pid, t0);
}

struct Stats {
    std::vector<double> wall, cpu, rss;
    void Add(const Measure& m) {
        wall.push_back(m.wall * 1000);
        cpu.push_back(m.cpu * 1000);
        rss.push_back(static_cast<double>(m.maxRssKb) / 1024.0);
    }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    static double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    static double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
    void Print(const char* name) const {
        std::printf("%-40s wall %8.0f ms (%.0f-%.0f)  cpu %8.0f ms (%.0f-%.0f)  peak RSS %7.1f MB (%.1f-%.1f)\n", name,
                    Median(wall), Min(wall), Max(wall), Median(cpu), Min(cpu), Max(cpu), Median(rss), Min(rss), Max(rss));
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 0);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    Server server;
    if (!StartServer(server, rows)) {
        std::fprintf(stderr, "MariaDB server could not be started; see %s\n", server.dir.c_str());
        StopServer(server);
        return 1;
    }
    int failures = 0;
    // Same rows on both sides.
    const std::string batchFile = (server.dir / "client.tsv").string();
    if (Run(ClientArgs(server), batchFile).status != 0) ++failures;
    long clientRows = 0;
    const uint64_t clientHash = HashBatchOutput(batchFile, clientRows);
    uint64_t ourHash = 0;
    long ourRows = 0;
    if (Ours(server, true, ourHash, ourRows).status != 0) ++failures;
    std::printf("rows: ours %ld, client %ld; hash: ours %016llx, client %016llx: %s\n", ourRows, clientRows,
                static_cast<unsigned long long>(ourHash), static_cast<unsigned long long>(clientHash),
                ourRows == clientRows && ourHash == clientHash ? "same" : "DIFFERENT");
    if (ourRows != clientRows || ourHash != clientHash) ++failures;
    std::error_code ec;
    fs::remove(batchFile, ec);

    Stats ours, client, holding;
    for (int round = 0; round < rounds; ++round) {
        uint64_t h = 0;
        long n = 0;
        const Measure a = Ours(server, false, h, n);
        if (a.status != 0 || n != rows) ++failures;
        ours.Add(a);
        const Measure b = Run(ClientArgs(server), "/dev/null");
        if (b.status != 0) ++failures;
        client.Add(b);
        const Measure c = Run(ClientArgs(server, false), "/dev/null");
        if (c.status != 0) ++failures;
        holding.Add(c);
    }
    const Measure idle = IdleChild();
    std::printf("%ld rows, %d interleaved rounds (median, range); an idle child of ours: %.1f MB resident\n", rows, rounds,
                static_cast<double>(idle.maxRssKb) / 1024.0);
    ours.Print("ours: OpenQuery into the data set");
    client.Print("mariadb --batch --quick > /dev/null");
    holding.Print("mariadb --batch > /dev/null");
    std::printf("ratio ours / client: wall %.2f, cpu %.2f, peak RSS %.2f\n",
                Stats::Median(ours.wall) / Stats::Median(client.wall), Stats::Median(ours.cpu) / Stats::Median(client.cpu),
                Stats::Median(ours.rss) / Stats::Median(client.rss));
    StopServer(server);
    if (failures) std::fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
