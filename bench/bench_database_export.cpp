// Export of a 100,000-row table to CSV and to SQL by the result exporter, next to
// `mariadb --batch` and `mariadb-dump` on the same table of a private MariaDB server.
// Each exporter benchmark reports its time as a ratio to the matching peer.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <signal.h>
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
    std::unique_ptr<database::TDbDataSet> rows;
    double batchSeconds = 0;
    double dumpSeconds = 0;
};
Server* g = nullptr;

int Shell(const std::vector<std::string>& args, const std::string& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::freopen(out.c_str(), "w", stdout);
        (void)f;
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double TimeOf(const std::vector<std::string>& args) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        Shell(args, "/dev/null");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

bool StartServer(Server& s) {
    char tmpl[] = "/tmp/vorlan-bench-db-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    s.dir = tmpl;
    s.port = 20000 + static_cast<int>(getpid() % 20000);
    const std::string data = (s.dir / "data").string();
    if (Shell({"/usr/bin/mariadb-install-db", "--no-defaults", "--user=root", "--datadir=" + data,
               "--auth-root-authentication-method=normal", "--skip-test-db", "--innodb-log-file-size=16M"},
              (s.dir / "install.log").string()) != 0)
        return false;
    s.pid = fork();
    if (s.pid == 0) {
        const std::vector<std::string> args = {"/usr/sbin/mariadbd", "--no-defaults", "--user=root", "--datadir=" + data,
                                               "--socket=" + (s.dir / "sock").string(), "--port=" + std::to_string(s.port),
                                               "--bind-address=127.0.0.1", "--skip-log-bin", "--innodb-log-file-size=16M"};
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
                "`first name` varchar(40), price double, note text, created datetime);"
                "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "SELECT i, CONCAT('Kowalski ', i), i / 7, IF(i % 10 = 0, NULL, CONCAT('O''Brien\\\\x, \"', i, '\"')), "
                "'2024-01-02 03:04:05' FROM n;";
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

void Fetch(Server& s) {
    database::TDbConnector w(&s.profile, false);
    w.OpenQuery("", "SELECT * FROM t");
    w.WaitWhileBusy();
    s.rows = std::move(w.DataSet);
}

void Export(benchmark::State& state, database::TDbExportFormat format, double peerSeconds) {
    if (!g || !g->rows) {
        state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
        return;
    }
    database::TDbExporter ex;
    ex.DataSet = g->rows.get();
    ex.TableName = "t";
    ex.Format = format;
    ex.InsertData = true;
    const std::string file = (g->dir / "out.txt").string();
    for (auto _ : state) benchmark::DoNotOptimize(ex.SaveToFile(file));
    state.counters["peer_s"] = peerSeconds;
    state.counters["ratio_to_peer"] = benchmark::Counter(peerSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

// Fetch and export, as the peers do both.
void FetchAndExport(benchmark::State& state, database::TDbExportFormat format, double peerSeconds) {
    if (!g || !g->rows) {
        state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
        return;
    }
    const std::string file = (g->dir / "out.txt").string();
    for (auto _ : state) {
        database::TDbConnector w(&g->profile, false);
        w.OpenQuery("", "SELECT * FROM t");
        w.WaitWhileBusy();
        database::TDbExporter ex;
        ex.DataSet = w.DataSet.get();
        ex.TableName = "t";
        ex.Format = format;
        ex.InsertData = true;
        benchmark::DoNotOptimize(ex.SaveToFile(file));
    }
    state.counters["peer_s"] = peerSeconds;
    state.counters["ratio_to_peer"] = benchmark::Counter(peerSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

void BM_ExportCsv(benchmark::State& state) { Export(state, database::dfCsv, g ? g->batchSeconds : 1); }
void BM_ExportSql(benchmark::State& state) { Export(state, database::dfSql, g ? g->dumpSeconds : 1); }
void BM_FetchExportCsv_vs_MariadbBatch(benchmark::State& state) { FetchAndExport(state, database::dfCsv, g ? g->batchSeconds : 1); }
void BM_FetchExportSql_vs_MariadbDump(benchmark::State& state) { FetchAndExport(state, database::dfSql, g ? g->dumpSeconds : 1); }
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportSql)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FetchExportCsv_vs_MariadbBatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FetchExportSql_vs_MariadbDump)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
        const std::string port = "-P" + std::to_string(server.port);
        server.batchSeconds = TimeOf({"/usr/bin/mariadb", "--no-defaults", "-h127.0.0.1", port, "-uroot", "--batch",
                                      "-e", "SELECT * FROM t", "bench"});
        server.dumpSeconds = TimeOf({"/usr/bin/mariadb-dump", "--no-defaults", "-h127.0.0.1", port, "-uroot", "bench", "t"});
        Fetch(server);
        g = &server;
        std::printf("mariadb --batch: %.3f s, mariadb-dump: %.3f s (peer_s below)\n", server.batchSeconds, server.dumpSeconds);
    } else {
        std::fprintf(stderr, "MariaDB server could not be started; see %s\n", server.dir.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g = nullptr;
    server.rows.reset();
    StopServer(server);
    return 0;
}
