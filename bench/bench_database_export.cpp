// Export of a 100,000-row table to a CSV file and to an SQL file, side by side with the
// server's own clients on the same table of one private MariaDB server in one run:
// CSV against `mariadb --batch --quick`, SQL against `mariadb-dump`, both writing to a file.
// Ours runs two ways: the worker's streaming export (rows written as they arrive) and the
// older fetch-into-a-dataset-then-export. Counters: the file's size, and the peak resident
// size the export added (ours: the process's high-water mark, reset before each iteration;
// the peers: their whole process's maximum resident size).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <mysql.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/db_connector.h"
#include "database/db_exporter.h"

namespace fs = std::filesystem;

namespace {

struct Server {
    fs::path dir;
    int port = 0;
    pid_t pid = 0;
    database::TDbServerSetting profile;
};
Server* g = nullptr;

// Runs a program with its output into a file; its wall time and maximum resident size (KB).
int Run(const std::vector<std::string>& args, const std::string& out, double* seconds = nullptr, long* maxRssKb = nullptr) {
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
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (maxRssKb) *maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Resets the high-water mark of the resident size, so VmHWM shows this iteration's peak.
void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

bool StartServer(Server& s) {
    char tmpl[] = "/tmp/vorlan-bench-db-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    s.dir = tmpl;
    s.port = 20000 + static_cast<int>(getpid() % 20000);
    const std::string data = (s.dir / "data").string();
    if (Run({"/usr/bin/mariadb-install-db", "--no-defaults", "--user=root", "--datadir=" + data,
             "--auth-root-authentication-method=normal", "--skip-test-db", "--innodb-log-file-size=16M"},
            (s.dir / "install.log").string()) != 0)
        return false;
    s.pid = fork();
    if (s.pid == 0) {
        const std::vector<std::string> args = {"/usr/sbin/mariadbd", "--no-defaults", "--user=root", "--datadir=" + data,
                                               "--socket=" + (s.dir / "sock").string(), "--port=" + std::to_string(s.port),
                                               "--bind-address=127.0.0.1", "--skip-log-bin", "--innodb-log-file-size=16M",
                                               "--tmpdir=" + s.dir.string()};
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
            std::string sql =
                "CREATE DATABASE bench CHARACTER SET utf8mb4; USE bench; CREATE TABLE t (id int PRIMARY KEY, "
                "`first name` varchar(40), price double, weight float, note text, created datetime, tag varbinary(8));"
                "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "SELECT i, CONCAT('Kowalski ', i), i / 7, i / 3, IF(i % 10 = 0, NULL, CONCAT('O''Brien\\\\x, \"', i, '\" ż')), "
                "'2024-01-02 03:04:05', UNHEX(LPAD(HEX(i), 8, '0')) FROM n;";
            bool ok = mysql_query(m, "SET SESSION max_recursive_iterations = 1000000") == 0;
            ok = ok && mysql_real_query(m, sql.data(), static_cast<unsigned long>(sql.size())) == 0;
            while (ok && mysql_next_result(m) == 0) {
            }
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

std::string OutFile(const char* name) { return (g->dir / name).string(); }

database::TDbExporter Exporter(database::TDbExportFormat format) {
    database::TDbExporter ex;
    ex.TableName = "t";
    ex.Format = format;
    ex.InsertData = true;
    return ex;
}

void Counters(benchmark::State& state, const std::string& file, long peakKb) {
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file, ec)) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}

// The worker's streaming export: the rows go to the file as they come.
void Streamed(benchmark::State& state, database::TDbExportFormat format, const char* name) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    const std::string file = OutFile(name);
    const database::TDbExporter ex = Exporter(format);
    long peak = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const long base = StatusKb("VmRSS:");
        database::TDbConnector w(&g->profile, false);
        w.ExportQuery("", "SELECT * FROM t", ex, file);
        w.WaitWhileBusy();
        if (!w.Succeeded) return state.SkipWithError(w.ErrorText.c_str());
        peak = std::max(peak, StatusKb("VmHWM:") - base);
    }
    Counters(state, file, peak);
}

// The older way: the whole result fetched into a dataset, then written out.
void ThroughDataset(benchmark::State& state, database::TDbExportFormat format, const char* name) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    const std::string file = OutFile(name);
    long peak = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const long base = StatusKb("VmRSS:");
        database::TDbConnector w(&g->profile, false);
        w.OpenQuery("", "SELECT * FROM t");
        w.WaitWhileBusy();
        database::TDbExporter ex = Exporter(format);
        ex.DataSet = w.DataSet.get();
        benchmark::DoNotOptimize(ex.SaveToFile(file));
        peak = std::max(peak, StatusKb("VmHWM:") - base);
    }
    Counters(state, file, peak);
}

void Peer(benchmark::State& state, const std::vector<std::string>& args, const char* name) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    const std::string file = OutFile(name);
    long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        long rss = 0;
        if (Run(args, file, &seconds, &rss) != 0) return state.SkipWithError(args[0].c_str());
        state.SetIterationTime(seconds);
        peak = std::max(peak, rss);
    }
    Counters(state, file, peak);
}

std::vector<std::string> BatchArgs() {
    return {"/usr/bin/mariadb", "--no-defaults", "-h127.0.0.1", "-P" + std::to_string(g ? g->port : 0), "-uroot",
            "--batch", "--quick", "-e", "SELECT * FROM t", "bench"};
}
std::vector<std::string> DumpArgs() {
    return {"/usr/bin/mariadb-dump", "--no-defaults", "-h127.0.0.1", "-P" + std::to_string(g ? g->port : 0), "-uroot",
            "bench", "t"};
}

void BM_Csv_Peer_MariadbBatchQuick(benchmark::State& state) { Peer(state, BatchArgs(), "peer.tsv"); }
void BM_Csv_Streamed(benchmark::State& state) { Streamed(state, database::dfCsv, "streamed.csv"); }
void BM_Csv_ThroughDataset(benchmark::State& state) { ThroughDataset(state, database::dfCsv, "dataset.csv"); }
void BM_Sql_Peer_MariadbDump(benchmark::State& state) { Peer(state, DumpArgs(), "peer.sql"); }
void BM_Sql_Streamed(benchmark::State& state) { Streamed(state, database::dfSql, "streamed.sql"); }
void BM_Sql_ThroughDataset(benchmark::State& state) { ThroughDataset(state, database::dfSql, "dataset.sql"); }

BENCHMARK(BM_Csv_Peer_MariadbBatchQuick)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_Csv_Streamed)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Csv_ThroughDataset)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Sql_Peer_MariadbDump)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_Sql_Streamed)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Sql_ThroughDataset)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 0);
    Server server;
    if (StartServer(server)) {
        server.profile.Hostname = "127.0.0.1";
        server.profile.Port = server.port;
        server.profile.Username = "root";
        server.profile.DoNotUsePassword = true;
        server.profile.Database = "bench";
        server.profile.Encoding = 10;
        server.profile.SetCharsetStatement = database::kDefaultSetCharsetStatement;
        g = &server;
    } else {
        std::fprintf(stderr, "MariaDB server could not be started; see %s\n", server.dir.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g = nullptr;
    StopServer(server);
    return 0;
}
