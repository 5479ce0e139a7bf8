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
#include <vector>

#include <QCoreApplication>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_mariadb.h"
#include "database/db_connector.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuery = "SELECT * FROM t ORDER BY id";

using bench::ProcessMeasure;
using bench::RunToFile;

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

bool StartServer(bench::MariaDbServer& s, long rows) {
    // NULLs, empty texts, binary bytes (zeros and tabs among them), Polish letters.
    const std::string fill =
        "CREATE TABLE t (id int PRIMARY KEY, "
        "name varchar(40), price double, note text NULL, created datetime, tag varbinary(8), flag varchar(4) NULL);"
        "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(rows) +
        ") SELECT i, CONCAT('Kowalski ', i, ' \xC5\xBC'), i / 7, IF(i % 10 = 0, NULL, CONCAT('uwaga \"', i, '\"')), "
        "'2024-01-02 03:04:05', UNHEX(LPAD(HEX(i), 8, '0')), IF(i % 3 = 0, '', IF(i % 3 = 1, NULL, 'tak')) FROM n;";
    return s.Start("/tmp/vorlan-bench-showall-XXXXXX", 7, {"--innodb-log-file-size=64M", "--innodb-buffer-pool-size=512M"},
                   fill, 100000000);
}

// Ours in a child process: fetches every row into the data set, hashes it (when asked)
// and writes the hash and the row count to `pipeFd`.
ProcessMeasure Ours(const bench::MariaDbServer& s, bool hash, uint64_t& hashOut, long& rowsOut) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        database::TDbServerSetting profile = s.Profile();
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
    ProcessMeasure m = bench::WaitForProcess(pid, t0);
    if (!read_) m.status = m.status == 0 ? 5 : m.status;
    hashOut = result[0];
    rowsOut = static_cast<long>(result[1]);
    return m;
}

// With `quick` the client prints each row as it comes; without, it holds the whole result
// first (as a grid must).
std::vector<std::string> ClientArgs(const bench::MariaDbServer& s, bool quick = true) {
    std::vector<std::string> args = {"/usr/bin/mariadb", "--no-defaults", "-h127.0.0.1", "-P" + std::to_string(s.port),
                                     "-uroot", "--batch", "-e", kQuery, "bench"};
    if (quick) args.insert(args.begin() + 6, "--quick");
    return args;
}

// An idle child of this program: the resident size every child of ours starts from.
ProcessMeasure IdleChild() {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    return bench::WaitForProcess(pid, t0);
}

struct Stats {
    std::vector<double> wall, cpu, rss;
    void Add(const ProcessMeasure& m) {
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
    bench::MariaDbServer server;
    if (!StartServer(server, rows)) {
        std::fprintf(stderr, "MariaDB server could not be started; see %s\n", server.dir.c_str());
        return 1;
    }
    int failures = 0;
    // Same rows on both sides.
    const std::string batchFile = (server.dir / "client.tsv").string();
    if (RunToFile(ClientArgs(server), batchFile).status != 0) ++failures;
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
        const ProcessMeasure a = Ours(server, false, h, n);
        if (a.status != 0 || n != rows) ++failures;
        ours.Add(a);
        const ProcessMeasure b = RunToFile(ClientArgs(server), "/dev/null");
        if (b.status != 0) ++failures;
        client.Add(b);
        const ProcessMeasure c = RunToFile(ClientArgs(server, false), "/dev/null");
        if (c.status != 0) ++failures;
        holding.Add(c);
    }
    const ProcessMeasure idle = IdleChild();
    std::printf("%ld rows, %d interleaved rounds (median, range); an idle child of ours: %.1f MB resident\n", rows, rounds,
                static_cast<double>(idle.maxRssKb) / 1024.0);
    ours.Print("ours: OpenQuery into the data set");
    client.Print("mariadb --batch --quick > /dev/null");
    holding.Print("mariadb --batch > /dev/null");
    std::printf("ratio ours / client: wall %.2f, cpu %.2f, peak RSS %.2f\n",
                Stats::Median(ours.wall) / Stats::Median(client.wall), Stats::Median(ours.cpu) / Stats::Median(client.cpu),
                Stats::Median(ours.rss) / Stats::Median(client.rss));
    server.Stop();
    if (failures) std::fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
