// Export of a 100,000-row table to a CSV file and to an SQL file, side by side with the
// server's own clients on the same table of one private MariaDB server in one run:
// CSV against `mariadb --batch --quick`, SQL against `mariadb-dump`, both writing to a file.
// Ours runs two ways: the worker's streaming export (rows written as they arrive) and the
// older fetch-into-a-dataset-then-export; and the wizard's preview read whole or only its first
// rows; and the export of a 1,000,000-row query, its preview page first, beside
// `mariadb --batch --quick` running the query. Counters: the file's size, and the peak resident
// size the export added (ours: the process's high-water mark, reset before each iteration;
// the peers: their whole process's maximum resident size).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "bench_mariadb.h"
#include "database/db_connector.h"
#include "database/db_exporter.h"

namespace fs = std::filesystem;

namespace {

bench::MariaDbServer* g = nullptr;
database::TDbServerSetting g_profile;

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

bool StartServer(bench::MariaDbServer& s) {
    const std::string fill =
        "CREATE TABLE t (id int PRIMARY KEY, "
        "`first name` varchar(40), price double, weight float, note text, created datetime, tag varbinary(8));"
        "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "SELECT i, CONCAT('Kowalski ', i), i / 7, i / 3, IF(i % 10 = 0, NULL, CONCAT('O''Brien\\\\x, \"', i, '\" ż')), "
        "'2024-01-02 03:04:05', UNHEX(LPAD(HEX(i), 8, '0')) FROM n;";
    return s.Start("/tmp/vorlan-bench-db-XXXXXX", 1, {"--innodb-log-file-size=16M"}, fill, 1000000);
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
        database::TDbConnector w(&g_profile, false);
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
        database::TDbConnector w(&g_profile, false);
        w.OpenQuery("", "SELECT * FROM t");
        w.WaitWhileBusy();
        database::TDbExporter ex = Exporter(format);
        ex.DataSet = w.DataSet.get();
        benchmark::DoNotOptimize(ex.SaveToFile(file));
        peak = std::max(peak, StatusKb("VmHWM:") - base);
    }
    Counters(state, file, peak);
}

// The export wizard's preview page before the streaming export: the whole result read into
// the preview's dataset (as it was), or only its first rows (as it is now).
void Preview(benchmark::State& state, bool firstRowsOnly) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    long peak = 0;
    int rows = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const long base = StatusKb("VmRSS:");
        database::TDbConnector w(&g_profile, false);
        if (firstRowsOnly)
            w.OpenQuery("", "SELECT * FROM t LIMIT 1001", 1000);
        else
            w.OpenQuery("", "SELECT * FROM t");
        w.WaitWhileBusy();
        if (!w.Succeeded) return state.SkipWithError(w.ErrorText.c_str());
        rows = w.DataSet->RecordCount();
        peak = std::max(peak, StatusKb("VmHWM:") - base);
    }
    state.counters["rows"] = rows;
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_Preview_WholeResult(benchmark::State& state) { Preview(state, false); }
void BM_Preview_FirstRows(benchmark::State& state) { Preview(state, true); }

// The wizard's export of a query (not a table) of 1,000,000 rows: its preview page (the
// first 1000 rows of the query, as FetchData asks for them), then the streamed CSV export.
const char* const kMillionRowQuery = "SELECT seq, CONCAT('wiersz ', seq), seq / 7 FROM seq_1_to_1000000";

void QueryExport(benchmark::State& state, bool withExport) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    const std::string file = OutFile("query.csv");
    int rows = 0;
    for (auto _ : state) {
        database::TDbConnector w(&g_profile, false);
        w.OpenQuery("", kMillionRowQuery, 1000);
        w.WaitWhileBusy();
        if (!w.Succeeded) return state.SkipWithError(w.ErrorText.c_str());
        rows = w.DataSet->RecordCount();
        if (withExport) {
            database::TDbConnector e(&g_profile, false);
            database::TDbExporter ex;
            ex.Format = database::dfCsv;
            ex.SqlText = kMillionRowQuery;
            e.ExportQuery("", kMillionRowQuery, ex, file);
            e.WaitWhileBusy();
            if (!e.Succeeded) return state.SkipWithError(e.ErrorText.c_str());
        }
    }
    state.counters["preview_rows"] = rows;
}

void BM_QueryPreview(benchmark::State& state) { QueryExport(state, false); }
void BM_QueryExport_PreviewThenCsv(benchmark::State& state) { QueryExport(state, true); }

void Peer(benchmark::State& state, const std::vector<std::string>& args, const char* name) {
    if (!g) return state.SkipWithError("no MariaDB server (mariadb-server, mariadb-client)");
    const std::string file = OutFile(name);
    long peak = 0;
    for (auto _ : state) {
        const bench::ProcessMeasure m = bench::RunToFile(args, file);
        if (m.status != 0) return state.SkipWithError(args[0].c_str());
        state.SetIterationTime(m.wall);
        peak = std::max(peak, m.maxRssKb);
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
void BM_QueryExport_Peer_MariadbBatchQuick(benchmark::State& state) {
    std::vector<std::string> args = BatchArgs();
    args[8] = kMillionRowQuery;
    Peer(state, args, "peer-query.tsv");
}
void BM_Csv_Streamed(benchmark::State& state) { Streamed(state, database::dfCsv, "streamed.csv"); }
void BM_Csv_ThroughDataset(benchmark::State& state) { ThroughDataset(state, database::dfCsv, "dataset.csv"); }
void BM_Sql_Peer_MariadbDump(benchmark::State& state) { Peer(state, DumpArgs(), "peer.sql"); }
void BM_Sql_Streamed(benchmark::State& state) { Streamed(state, database::dfSql, "streamed.sql"); }
void BM_Sql_ThroughDataset(benchmark::State& state) { ThroughDataset(state, database::dfSql, "dataset.sql"); }

BENCHMARK(BM_Preview_WholeResult)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Preview_FirstRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_QueryPreview)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QueryExport_PreviewThenCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QueryExport_Peer_MariadbBatchQuick)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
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
    bench::MariaDbServer server;
    if (StartServer(server)) {
        g_profile = server.Profile();
        g = &server;
    } else {
        std::fprintf(stderr, "MariaDB server could not be started; see %s\n", server.dir.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g = nullptr;
    server.Stop();
    return 0;
}
