// Project synchronisation against real servers on 127.0.0.1, next to lftp on the same
// servers in the same run: the comparison of a project of 2,000 files (20 folders of 100)
// with its copy over FTPS (vsftpd, explicit TLS) and SFTP (sshd), beside `lftp mirror -R
// --dry-run`; and the publishing of 2,000 files of 10 KB to an empty folder over FTP, beside
// `lftp mirror -R`. Needs root (sshd); the servers and their folder go at the end.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "foundation/settings_store.h"
#include "remote/ftp_client.h"
#include "remote/project_sync.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace remote;

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr size_t kFileSize = 10240;

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log = "/dev/null") {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Run(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool WaitAccepts(int port) {
    for (int i = 0; i < 500; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void MakeProject(const fs::path& root) {
    std::mt19937 rng(3);
    std::string block(kFileSize, ' ');
    for (int f = 0; f < kFolders; ++f) {
        fs::create_directories(root / ("dir" + std::to_string(f)));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            for (char& c : block) c = static_cast<char>('a' + rng() % 26);
            Write(root / ("dir" + std::to_string(f)) / ("page" + std::to_string(i) + ".html"), block);
        }
    }
}

// vsftpd (plain and explicit TLS on two ports) and sshd in one private folder.
struct Servers {
    fs::path folder, local, pub, sftpFiles;
    int ftpPort = 0, ftpsPort = 0, sshPort = 0;
    std::vector<pid_t> pids;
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
        const auto vsftpd = [this](int port, bool tls, const char* name) {
            std::string conf = "listen=YES\nbackground=NO\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
                               "\npasv_address=127.0.0.1\nseccomp_sandbox=NO\nanonymous_enable=YES\nno_anon_password=YES\n"
                               "anon_root=" +
                               (folder / "ftp").string() + "\nsecure_chroot_dir=" + (folder / "empty").string() +
                               "\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                               "anon_other_write_enable=YES\nanon_umask=022\nxferlog_enable=NO\nmax_per_ip=0\n";
            conf += tls ? "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                          "require_ssl_reuse=NO\nrsa_cert_file=" +
                              (folder / "cert.pem").string() + "\nrsa_private_key_file=" + (folder / "key.pem").string() +
                              "\n"
                        : "ssl_enable=NO\n";
            Write(folder / name, conf);
            pids.push_back(Spawn({"/usr/sbin/vsftpd", (folder / name).string()}, folder / (std::string(name) + ".log")));
            if (!WaitAccepts(port)) error = std::string(name) + " did not start";
        };
        ftpPort = FreePort();
        vsftpd(ftpPort, false, "vsftpd-plain.conf");
        ftpsPort = FreePort();
        vsftpd(ftpsPort, true, "vsftpd-tls.conf");
        std::error_code ec;
        fs::create_directories("/run/sshd", ec);
        Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (folder / "hostkey").string()});
        Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (folder / "userkey").string()});
        fs::copy_file(folder / "userkey.pub", folder / "authorized_keys");
        sshPort = FreePort();
        Write(folder / "sshd_config", "Port " + std::to_string(sshPort) + "\nListenAddress 127.0.0.1\nHostKey " +
                                          (folder / "hostkey").string() + "\nPidFile " +
                                          (folder / "run/sshd.pid").string() + "\nAuthorizedKeysFile " +
                                          (folder / "authorized_keys").string() +
                                          "\nStrictModes no\nPermitRootLogin prohibit-password\n"
                                          "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                          "Subsystem sftp internal-sftp\nLogLevel ERROR\nMaxStartups 100\n");
        pids.push_back(Spawn({"/usr/sbin/sshd", "-D", "-e", "-f", (folder / "sshd_config").string()}, folder / "sshd.log"));
        if (!WaitAccepts(sshPort)) error = "sshd did not start";
    }
    ~Servers() {
        for (pid_t pid : pids) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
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
        s.Port = v.sshPort;
        s.Username = v.user;
        TFtpServerSetting def;
        def.Name = "sftp";
        def.IsSftp = true;
        def.Hostname = "127.0.0.1";
        def.Port = v.sshPort;
        def.Username = v.user;
        def.SftpAuthMode = 1;
        def.SftpPrivateKeyPath = (v.folder / "userkey").string();
        def.SftpPrivateKeyPassphrase = "-";  // the key has none; a text keeps the prompt away
        list.Add(def);
        s.Servers = &list;
    } else {
        s.Port = tls ? v.ftpsPort : v.ftpPort;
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
    const std::string url = sftp ? "sftp://" + v.user + ":x@127.0.0.1:" + std::to_string(v.sshPort)
                                 : "ftp://anonymous:bench%40@127.0.0.1:" + std::to_string(v.ftpsPort);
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
            v.Lftp("ftp://anonymous:bench%40@127.0.0.1:" + std::to_string(v.ftpPort),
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
    // The settings of this run stay in a registry of its own.
    const fs::path registry = fs::temp_directory_path() / ("vorlan-bench-sync-" + std::to_string(getpid()) + ".db");
    ::setenv("VORLAN_REGISTRY", registry.c_str(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove(registry, ec);
    return 0;
}
