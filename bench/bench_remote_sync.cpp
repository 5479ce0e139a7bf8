// Project synchronisation against real servers on 127.0.0.1, next to lftp on the same
// servers in the same run: the comparison of a project of 2,000 files (20 folders of 100)
// with its copy over FTPS (vsftpd, explicit TLS) and SFTP (sshd), beside `lftp mirror -R
// --dry-run`; and the publishing of 2,000 files of 10 KB to an empty folder over FTP, beside
// `lftp mirror -R`. Needs root (sshd); the servers and their folder go at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "foundation/settings_store.h"
#include "remote/ftp_client.h"
#include "remote/project_sync.h"

#include "bench_servers.h"
#include "bench_temp_folder.h"

namespace fs = std::filesystem;
using namespace remote;
using bench::Run;
using bench::Seconds;
using bench::WriteText;

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr size_t kFileSize = 10240;

void MakeProject(const fs::path& root) {
    std::mt19937 rng(3);
    std::string block(kFileSize, ' ');
    for (int f = 0; f < kFolders; ++f) {
        fs::create_directories(root / ("dir" + std::to_string(f)));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            for (char& c : block) c = static_cast<char>('a' + rng() % 26);
            WriteText(root / ("dir" + std::to_string(f)) / ("page" + std::to_string(i) + ".html"), block);
        }
    }
}

// vsftpd (plain and explicit TLS on two ports) and sshd in one private folder.
struct Servers {
    fs::path folder, local, pub, sftpFiles;
    bench::Vsftpd ftp, ftps;  // plain and explicit TLS
    bench::Sshd sshd;
    std::string error, user;

    Servers() {
        char pattern[] = "/tmp/vorlan-bench-sync-XXXXXX";
        if (!::mkdtemp(pattern)) {
            error = "no temporary folder";
            return;
        }
        folder = pattern;
        user = getpwuid(getuid())->pw_name;
        local = folder / "local";
        pub = folder / "ftp/pub";
        sftpFiles = folder / "sftp";
        for (const fs::path& p : {local, pub, sftpFiles, folder / "empty", folder / "run"}) fs::create_directories(p);
        ::chmod(folder.c_str(), 0755);
        ::chmod((folder / "ftp").c_str(), 0755);
        ::chmod(pub.c_str(), 0777);
        MakeProject(local / "site");
        // The server copies of the compared project, times kept: nothing to do.
        Run({"cp", "-a", (local / "site").string(), (pub / "same").string()});
        Run({"cp", "-a", (local / "site").string(), (sftpFiles / "same").string()});
        Run({"chmod", "-R", "a+rwX", pub.string()});
        Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", (folder / "key.pem").string(), "-out",
             (folder / "cert.pem").string()});
        const std::string tls = "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                                "require_ssl_reuse=NO\nrsa_cert_file=" +
                                (folder / "cert.pem").string() + "\nrsa_private_key_file=" + (folder / "key.pem").string() +
                                "\n";
        if (!ftp.Start(folder / "vsftpd-plain.conf", folder / "ftp", folder / "empty", "max_per_ip=0\nssl_enable=NO\n"))
            error = "vsftpd-plain.conf did not start";
        if (!ftps.Start(folder / "vsftpd-tls.conf", folder / "ftp", folder / "empty", "max_per_ip=0\n" + tls))
            error = "vsftpd-tls.conf did not start";
        if (!sshd.Start(folder, "MaxStartups 100\n")) error = "sshd did not start";
    }
    ~Servers() {
        ftp.process.Stop();
        ftps.process.Stop();
        sshd.process.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    int Lftp(const std::string& url, const std::string& commands) const {
        return Run({"lftp", "-e",
                    "set ssl:verify-certificate no; set ftp:ssl-force yes; set ftp:ssl-protect-data yes; "
                    "set sftp:connect-program \"ssh -a -x -i " + (folder / "userkey").string() +
                        " -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null\"; " + commands + "; quit",
                    url});
    }
};

Servers& TheServers() {
    static Servers servers;
    return servers;
}

// The main thread's event loop runs as the program's does: woken by each call of the runner.
void Wait(TProjectSync& s) {
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!s.Running()) loop.quit();
    });
    timer.start();
    if (s.Running()) loop.exec();
    QCoreApplication::processEvents();
}

void Setup(TProjectSync& s, TFtpServersList& list, bool sftp, bool tls) {
    Servers& v = TheServers();
    s.ServerName = sftp ? "sftp" : "ftp";
    s.Hostname = "127.0.0.1";
    s.IsSftp = sftp;
    if (sftp) {
        s.Port = v.sshd.port;
        s.Username = v.user;
        TFtpServerSetting def;
        def.Name = "sftp";
        def.IsSftp = true;
        def.Hostname = "127.0.0.1";
        def.Port = v.sshd.port;
        def.Username = v.user;
        def.SftpAuthMode = 1;
        def.SftpPrivateKeyPath = (v.folder / "userkey").string();
        def.SftpPrivateKeyPassphrase = "-";  // the key has none; a text keeps the prompt away
        list.Add(def);
        s.Servers = &list;
    } else {
        s.Port = tls ? v.ftps.port : v.ftp.port;
        s.Username = "anonymous";
        s.Password = "bench@";
        s.SecurityMode = tls ? (kFtpExplicitTls | kFtpProtectData) : 0;
    }
    s.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return true; };
    s.Questions.Certificate = [](const CertificateQuestion&) { return true; };
    s.Questions.Ask = [](const AnsiString&, const AnsiString&, int) { return 1; };
    s.OnThreadCreated = [tls](TVorClientFtpThread& t) {
        if (auto* ftp = dynamic_cast<TVorClientFtp*>(&t.Client()); ftp && tls)
            ftp->ExtraCaFile = (TheServers().folder / "cert.pem").string();
    };
    s.Ui.Error = [](const AnsiString& text) { fprintf(stderr, "sync error: %s\n", text.c_str()); };
    s.OnIsItemChecked = [&s](int index, bool& checked) { checked = s.Items[static_cast<size_t>(index)].Checked; };
    s.LocalRoot = (v.local / "site").string();
}

void Compare(benchmark::State& state, bool sftp) {
    Servers& v = TheServers();
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    const std::string remoteRoot = sftp ? (v.sftpFiles / "same").string() : "/pub/same";
    const std::string url = sftp ? "sftp://" + v.user + ":x@127.0.0.1:" + std::to_string(v.sshd.port)
                                 : "ftp://anonymous:bench%40@127.0.0.1:" + std::to_string(v.ftps.port);
    const double lftp = Seconds([&] {
        v.Lftp(url, "mirror -R --dry-run " + (v.local / "site").string() + " " + remoteRoot + " > /dev/null");
    });
    TFtpServersList list;
    TProjectSync s;
    Setup(s, list, sftp, !sftp);
    s.RemoteRoot = remoteRoot;
    double ours = 0;
    size_t actions = 0;
    for (auto _ : state) {
        ours = Seconds([&] { s.StartProjectSync(); });
        actions = s.Items.size();
    }
    state.counters["ours_s"] = ours;
    state.counters["lftp_s"] = lftp;
    state.counters["ours_per_lftp"] = ours / lftp;
    state.counters["actions"] = static_cast<double>(actions);
}

void BM_CompareFtps2000(benchmark::State& state) { Compare(state, false); }
void BM_CompareSftp2000(benchmark::State& state) { Compare(state, true); }

void Publish(benchmark::State& state, bool safe) {
    Servers& v = TheServers();
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    static bool lftpDone = false;
    static double lftp = 0;
    if (!lftpDone) {
        lftp = Seconds([&] {
            v.Lftp("ftp://anonymous:bench%40@127.0.0.1:" + std::to_string(v.ftp.port),
                   "set ftp:ssl-allow no; mirror -R " + (v.local / "site").string() + " /pub/lftp");
        });
        lftpDone = true;
    }
    foundation::WriteSettingBool("Main", "ServiceSync_SafeTransfers", safe);
    TFtpServersList list;
    TProjectSync s;
    Setup(s, list, false, false);
    s.RemoteRoot = safe ? "/pub/ours-safe" : "/pub/ours-direct";
    // The publishing entry's server folder exists; its contents are made by the run.
    fs::create_directories(v.pub / (safe ? "ours-safe" : "ours-direct"));
    ::chmod((v.pub / (safe ? "ours-safe" : "ours-direct")).c_str(), 0777);
    double compare = 0, run = 0;
    size_t actions = 0, done = 0;
    for (auto _ : state) {
        compare = Seconds([&] { s.StartProjectSync(); });
        actions = s.Items.size();
        run = Seconds([&] {
            s.RunItems();
            Wait(s);
        });
        done = static_cast<size_t>(std::count_if(s.Items.begin(), s.Items.end(), [](auto& i) { return i.Done; }));
    }
    state.counters["compare_s"] = compare;
    state.counters["run_s"] = run;
    state.counters["lftp_s"] = lftp;
    state.counters["ours_per_lftp"] = (compare + run) / lftp;
    state.counters["actions"] = static_cast<double>(actions);
    state.counters["done"] = static_cast<double>(done);
}

void BM_Publish2000Safe(benchmark::State& state) { Publish(state, true); }
void BM_Publish2000Direct(benchmark::State& state) { Publish(state, false); }

BENCHMARK(BM_CompareFtps2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompareSftp2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Publish2000Direct)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Publish2000Safe)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // The settings of this run stay in a registry of its own, in a folder removed at exit
    // with the database's side files.
    const fs::path registry = bench::ProgramTempFolder() / "registry.db";
    ::setenv("VORLAN_REGISTRY", registry.c_str(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
