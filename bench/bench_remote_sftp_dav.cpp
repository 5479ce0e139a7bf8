// SFTP and WebDAV transfers of the remote clients against a real sshd and apache (mod_dav)
// on 127.0.0.1, next to OpenSSH's sftp and curl on the same servers, reported as ratios
// (ours / reference: below 1 is faster); a 50 MB FTP upload cut half-way and resumed; a 50 MB
// safe download with a named temporary file beside an unnamed one; and
// 2,000 small files through the transfer queue against the same files put (or got) one
// after another on one client, beside OpenSSH's sftp and curl; and the memory a WebDAV
// listing of 400,000 entries takes while it is read.
// Needs root (sshd, apache's www-data folders); started servers are stopped at the end.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <functional>
#include <algorithm>
#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "foundation/file_io.h"
#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/sftp_client.h"
#include "remote/transfer_queue.h"

#include "bench_servers.h"

namespace fs = std::filesystem;
using namespace remote;
using bench::FreePort;
using bench::Run;
using bench::Seconds;
using bench::WriteRandom;
using bench::WriteText;

namespace {

// 209,715,200 bytes. Compare() uses this size for its bytes per second, so what it times has to be
// a transfer of big.bin.
constexpr size_t kBigFile = 200u << 20;
// 52,428,800 bytes; the aborted upload is cut once the server holds half of it, 26,214,400.
constexpr size_t kCutFile = 50u << 20;

// sshd, apache and vsftpd in one private folder for the whole program; the folder is
// reachable by www-data (apache's user) and nobody else.
struct Servers {
    // local holds the sources and what is downloaded; files, davRoot and ftpPub are what sshd,
    // apache and vsftpd serve. All lie on this machine's disk, so the benchmarks can put files
    // there and check results directly, without a transfer.
    fs::path folder, local, files, davRoot, ftpPub;
    int davPort = 0;
    bench::Sshd sshd;
    bench::ServerProcess apache;
    bench::Vsftpd vsftpd;
    // Empty when all servers started. Otherwise it holds the last failure noted, which Ready()
    // passes on as the reason for skipping.
    std::string error;

    Servers() {
        const passwd* web = getpwnam("www-data");
        // An array and not a string literal, because mkdtemp writes the chosen name over the X
        // characters.
        char pattern[] = "/tmp/vorlan-bench-remote-XXXXXX";
        if (!web || !::mkdtemp(pattern)) {
            error = "no www-data user or temporary folder";
            return;
        }
        folder = pattern;
        local = folder / "local";
        files = folder / "sftp";
        davRoot = folder / "dav";
        ftpPub = folder / "ftp/pub";
        for (const fs::path& p : {local, files, davRoot, folder / "lock", folder / "run", ftpPub, folder / "empty"})
            fs::create_directories(p);
        // Apache's workers run as www-data and write uploads, locks and run files in these
        // folders. Giving a folder to another user needs root.
        for (const fs::path& p : {folder, davRoot, folder / "lock", folder / "run"})
            if (::chown(p.c_str(), web->pw_uid, web->pw_gid) != 0) error = "chown failed";
        ::chmod(folder.c_str(), 0755);  // vsftpd's anonymous user and www-data pass through
        ::chmod((folder / "ftp").c_str(), 0755);
        ::chmod(ftpPub.c_str(), 0777);
        ::chmod(local.c_str(), 0700);
        ::chmod(files.c_str(), 0700);
        // Both sources are written before any server starts, so making them never falls into a
        // measured time.
        WriteRandom(local / "big.bin", kBigFile);
        WriteRandom(local / "cut.bin", kCutFile);
        if (!sshd.Start(folder)) error = "sshd did not start";
        StartApache();
        if (!vsftpd.Start(folder / "vsftpd.conf", folder / "ftp", folder / "empty")) error = "vsftpd did not start";
    }
    // The servers are stopped first, because they still use files below the folder. The error_code
    // form of remove_all keeps a failed removal from throwing out of the destructor.
    ~Servers() {
        sshd.process.Stop();
        apache.Stop();
        vsftpd.process.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void StartApache() {
        // -c makes the user file anew, -b takes the password from the command line instead of
        // asking for it, and -m stores it as an MD5 hash. The name and password are those that
        // Curl(), DavClient() and DavItem() send.
        Run({"htpasswd", "-cbm", (folder / "users").string(), "alice", "alice secret"});
        // Chosen before the configuration is put together, as its Listen line needs the number.
        davPort = FreePort();
        std::string conf;
        for (const char* m : {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic", "dav",
                              "dav_fs"})
            conf += std::string("LoadModule ") + m + "_module /usr/lib/apache2/modules/mod_" + m + ".so\n";
        // LimitRequestBody 0 lifts apache's limit on the size of a request body, which a 200 MB
        // PUT could meet. mod_dav_fs needs the lock database in a folder that www-data may write,
        // hence the separate lock folder.
        conf += "ServerRoot " + folder.string() + "\nServerName 127.0.0.1\nListen 127.0.0.1:" + std::to_string(davPort) +
                "\nUser www-data\nGroup www-data\nPidFile " + (folder / "run/httpd.pid").string() +
                "\nDefaultRuntimeDir " + (folder / "run").string() + "\nErrorLog " + (folder / "error.log").string() +
                "\nLogLevel warn\nLimitRequestBody 0\nDavLockDB " + (folder / "lock/DavLock").string() +
                "\nDocumentRoot " + davRoot.string() + "\n<Directory " + davRoot.string() +
                ">\n  Dav On\n  AuthType Basic\n  AuthName dav\n  AuthUserFile " + (folder / "users").string() +
                "\n  Require valid-user\n</Directory>\n";
        WriteText(folder / "httpd.conf", conf);
        // With -DFOREGROUND apache does not detach from the process started here, so stopping that
        // process stops the server.
        if (!apache.Start({"/usr/sbin/apache2", "-f", (folder / "httpd.conf").string(), "-DFOREGROUND"}, davPort,
                          folder / "apache.log"))
            error = "apache did not start";
    }

    // The name goes in without a leading slash, which is added here: "small-up/f0/page1000.html"
    // becomes the path /small-up/f0/page1000.html, stored below davRoot.
    std::string DavUrl(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(davPort) + "/" + name;
    }
    // OpenSSH's sftp in batch mode with the same key.
    bool Sftp(const std::string& command) const {
        // Each call overwrites the same batch file, so two calls must not run at the same time.
        WriteText(folder / "batch", command + "\n");
        // In batch mode sftp stops at the first failing command and exits with an error, so 0
        // means that the whole batch went through. BatchMode=yes rules out a password prompt that
        // would wait for ever, and the null known-hosts file leaves no host key behind.
        return Run({"sftp", "-q", "-b", (folder / "batch").string(), "-i", (folder / "userkey").string(), "-P",
                    std::to_string(sshd.port), "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                    "-o", "BatchMode=yes", std::string(getpwuid(getuid())->pw_name) + "@127.0.0.1"}) == 0;
    }
    bool Curl(const std::vector<std::string>& args) const {
        // -f turns an HTTP error status into a failing exit code; without it a refused request
        // would count as a success.
        std::vector<std::string> argv{"curl", "-s", "-f", "-u", "alice:alice secret"};
        argv.insert(argv.end(), args.begin(), args.end());
        return Run(argv) == 0;
    }
};

// The servers start at the first call and are stopped by the static's destructor, after main has
// returned.
Servers& TheServers() {
    static Servers servers;
    return servers;
}

// Turns a failed server start into a skipped benchmark with its reason. Callers return at once on
// false, since ports and files may then be missing.
bool Ready(benchmark::State& state) {
    if (!TheServers().error.empty()) {
        state.SkipWithError(TheServers().error.c_str());
        return false;
    }
    return true;
}

// Returns a client that has already tried to connect. Callers declare the owner before the client,
// so that it is destroyed after it.
std::unique_ptr<TVorClientSftp> SftpClient(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientSftp>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServers().sshd.port;
    c->Username = getpwuid(getuid())->pw_name;
    // The login goes by the private key named in the next line; no password is set.
    c->AuthMode = 1;
    c->PrivateKeyPath = (TheServers().folder / "userkey").string();
    // Set before Connect, which may ask about the host key: the server's key is not known
    // beforehand, and the question is answered with yes.
    c->OnHostKeyQuestion = [](const AnsiString&, const AnsiString&) { return true; };
    c->Connect();
    return c;
}

// Unlike SftpClient, this only fills in the fields and does not call Connect.
std::unique_ptr<TVorClientDav> DavClient(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientDav>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServers().davPort;
    c->Username = "alice";
    c->Password = "alice secret";
    return c;
}

// Times ours and the reference once each (after one untimed warm-up of the reference for
// the page cache), checks the bytes, and reports the ratio.
void Compare(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& reference,
             const fs::path& oursResult, const fs::path& referenceResult, const char* ratioName) {
    if (!Ready(state)) return;
    bool ok = reference();
    double theirs = 0, mine = 0;
    // The times are overwritten in each round, so the counters show the last one; the
    // registrations ask for a single iteration.
    for (auto _ : state) {
        theirs = Seconds([&] { ok = reference(); });
        if (!ok) return state.SkipWithError("the reference client failed");
        mine = Seconds([&] { ok = ours(); });
        if (!ok) return state.SkipWithError("our client failed");
    }
    // The check always takes big.bin as the source. It runs after the loop, so that hashing three
    // large files is not part of the two times.
    const std::string source = FileSha256((TheServers().local / "big.bin").string());
    if (FileSha256(oursResult.string()) != source || FileSha256(referenceResult.string()) != source)
        return state.SkipWithError("transferred bytes differ from the source");
    state.counters["ours_s"] = mine;
    state.counters["reference_s"] = theirs;
    // With 1.2 s for ours and 1.5 s for the reference this gives 0.8.
    state.counters[ratioName] = mine / theirs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

void BM_SftpUpload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    DirectOwner owner;
    auto c = SftpClient(owner);
    // The remote path is an ordinary disk path, because sshd serves this machine's own file
    // system. That is why the same path can be hashed as the result afterwards.
    Compare(
        state, [&] { return c->UploadFile((s.files / "ours.bin").string(), (s.local / "big.bin").string(), {}, false); },
        [&] { return s.Sftp("put " + (s.local / "big.bin").string() + " " + (s.files / "theirs.bin").string()); },
        s.files / "ours.bin", s.files / "theirs.bin", "ours_per_sftp");
}

void BM_SftpDownload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    // The file to download is put in place on the disk, which costs no transfer. Overwriting
    // allows the benchmark to run again in the same program.
    fs::copy_file(s.local / "big.bin", s.files / "down.bin", fs::copy_options::overwrite_existing);
    DirectOwner owner;
    auto c = SftpClient(owner);
    Compare(
        state,
        [&] { return c->DownloadFile((s.files / "down.bin").string(), (s.local / "sftp-ours.bin").string(), false); },
        [&] { return s.Sftp("get " + (s.files / "down.bin").string() + " " + (s.local / "sftp-theirs.bin").string()); },
        s.local / "sftp-ours.bin", s.local / "sftp-theirs.bin", "ours_per_sftp");
}

void BM_DavUpload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    DirectOwner owner;
    auto c = DavClient(owner);
    // "/ours.bin" is seen from the server's root, so on the disk it is davRoot / "ours.bin".
    Compare(
        state, [&] { return c->UploadFile("/ours.bin", (s.local / "big.bin").string(), {}, false); },
        [&] { return s.Curl({"-T", (s.local / "big.bin").string(), s.DavUrl("theirs.bin")}); }, s.davRoot / "ours.bin",
        s.davRoot / "theirs.bin", "ours_per_curl");
}

void BM_DavDownload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    // The copy belongs to root, while apache reads as www-data; the mode 0644 set after it lets
    // that user read the file.
    fs::copy_file(s.local / "big.bin", s.davRoot / "down.bin", fs::copy_options::overwrite_existing);
    ::chmod((s.davRoot / "down.bin").c_str(), 0644);
    DirectOwner owner;
    auto c = DavClient(owner);
    Compare(
        state, [&] { return c->DownloadFile("/down.bin", (s.local / "dav-ours.bin").string(), false); },
        [&] { return s.Curl({"-o", (s.local / "dav-theirs.bin").string(), s.DavUrl("down.bin")}); },
        s.local / "dav-ours.bin", s.local / "dav-theirs.bin", "ours_per_curl");
}

// A 50 MB FTP upload broken off half-way (from another thread, as the panel's Stop does)
// and resumed from the size the server reports; against one whole upload of the file.
void BM_FtpCutAndResume50MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    DirectOwner owner;
    // Makes a new logged-in client at each call: one for the whole upload, then one for the upload
    // to be cut and another for the resumed one, so the resume does not depend on a connection
    // that was aborted.
    auto connect = [&] {
        auto c = std::make_unique<TVorClientFtp>(owner);
        c->Host = "127.0.0.1";
        c->Port = s.vsftpd.port;
        c->Username = "anonymous";
        c->Connect();
        return c;
    };
    const std::string source = (s.local / "cut.bin").string();
    bool ok = false;
    auto whole = connect();
    // Timed once before the loop; it is the base of resume_per_whole.
    const double wholeSeconds = Seconds([&] { ok = whole->UploadFile("/pub/whole.bin", source, {}, false); });
    if (!ok) return state.SkipWithError("the whole upload failed");
    double resumeSeconds = 0;
    std::int64_t leftBehind = 0;
    for (auto _ : state) {
        // A file left from an earlier run would already be past half, and the aborter would break
        // off the upload before it had begun.
        fs::remove(s.ftpPub / "cut.bin");
        auto c = connect();
        // Half-way as the server sees it: the size of the file it is writing.
        std::atomic<bool> ended{false};
        std::thread aborter([&] {
            // A file the server has not created yet gives an error code, which counts as 0 bytes,
            // so the wait goes on.
            auto written = [&] {
                std::error_code ec;
                const auto size = fs::file_size(s.ftpPub / "cut.bin", ec);
                return ec ? 0 : size;
            };
            while (!ended && written() < kCutFile / 2) std::this_thread::sleep_for(std::chrono::microseconds(100));
            // Reached in both cases: when half the file has arrived, and when the upload ended
            // first and set ended.
            c->Abort();
        });
        const bool finished = c->UploadFile("/pub/cut.bin", source, {}, false);
        ended = true;  // lets the aborter end when the upload ended on its own
        // The thread uses c, ended and written from this scope, so it has to finish before any
        // return below. Destroying a thread that was not joined would also end the program.
        aborter.join();
        // An upload that got through before the abort leaves nothing to resume, so the round would
        // measure the wrong thing.
        if (finished) return state.SkipWithError("the upload was not cut");
        leftBehind = static_cast<std::int64_t>(fs::file_size(s.ftpPub / "cut.bin"));
        auto again = connect();
        // The last argument true asks for a resume; the uploads above pass false and start from
        // the beginning.
        resumeSeconds = Seconds([&] { ok = again->UploadFile("/pub/cut.bin", source, {}, true); });
        if (!ok) return state.SkipWithError("the resumed upload failed");
    }
    // The hash of the whole file shows bytes lost or sent twice at the point where the two parts
    // meet.
    if (FileSha256((s.ftpPub / "cut.bin").string()) != FileSha256(source))
        return state.SkipWithError("the resumed file differs from the source");
    state.counters["bytes_kept_MB"] = static_cast<double>(leftBehind) / (1 << 20);
    state.counters["resume_s"] = resumeSeconds;
    state.counters["whole_s"] = wholeSeconds;
    // If 26 of 50 MB were kept, 24 MB remain to be sent, so about 0.48 means that resuming costs
    // no more than its share of the bytes.
    state.counters["resume_per_whole"] = resumeSeconds / wholeSeconds;
}


// A 50 MB safe download over SFTP, WebDAV and FTP with the temporary file named (as where the
// file system has no unnamed ones: its record is kept up to date while it is written) beside
// the unnamed one, the client's thread on one core; and how many times the record was written.
void BM_SafeDownload50MBNamedBesideUnnamed(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    const int protocol = static_cast<int>(state.range(0));  // 0 SFTP, 1 WebDAV, 2 FTP
    state.SetLabel(protocol == 0 ? "SFTP" : protocol == 1 ? "WebDAV" : "FTP");
    const fs::path source = s.local / "cut.bin";
    fs::copy_file(source, s.files / "safe.bin", fs::copy_options::overwrite_existing);
    fs::copy_file(source, s.davRoot / "safe.bin", fs::copy_options::overwrite_existing);
    fs::copy_file(source, s.ftpPub / "safe.bin", fs::copy_options::overwrite_existing);
    ::chmod((s.davRoot / "safe.bin").c_str(), 0644);
    ::chmod((s.ftpPub / "safe.bin").c_str(), 0644);
    DirectOwner owner;
    std::unique_ptr<TVorClient> c;
    AnsiString remotePath;
    // The same file has a different path on each server: the full disk path for SFTP, a path from
    // davRoot for WebDAV, and one from the folder above pub for FTP.
    if (protocol == 0) {
        c = SftpClient(owner);
        remotePath = (s.files / "safe.bin").string();
    } else if (protocol == 1) {
        c = DavClient(owner);
        remotePath = "/safe.bin";
    } else {
        // Built through its own type, because the fields and Connect are set on TVorClientFtp
        // here, and then moved into the base class pointer.
        auto ftp = std::make_unique<TVorClientFtp>(owner);
        ftp->Host = "127.0.0.1";
        ftp->Port = s.vsftpd.port;
        ftp->Username = "anonymous";
        ftp->Connect();
        c = std::move(ftp);
        remotePath = "/pub/safe.bin";
    }
    const fs::path target = s.local / "safe-download.bin";
    // Each record entry is written as a new file (of a fresh name) renamed into place: count them.
    const fs::path records = foundation::OwnTempRecordFolder();
    // inotify can only watch a folder that exists.
    fs::create_directories(records);
    // Non-blocking, so that read() fails when no event is left and the counting loop below ends
    // instead of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, records.c_str(), IN_CREATE) < 0)
        return state.SkipWithError("cannot watch the record folder");
    // Takes all waiting events off the queue and returns how many there were. The watch asks for
    // IN_CREATE only, and a rename does not raise that event, so a record written as a new file
    // and then renamed counts once.
    const auto renames = [&] {
        long long count = 0;
        // Events have varying lengths: a fixed header and then len bytes of name, which is how the
        // loop steps on. The alignment is needed to read the buffer as inotify_event.
        alignas(inotify_event) char buffer[1 << 16];
        ssize_t n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                ++count;
        return count;
    };
    // all keeps the thread's present set of cores, so that it can be put back after the loop.
    cpu_set_t all, one;
    ::sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    // Pins the calling thread to the core it is on at this moment, so that both downloads run
    // under the same conditions.
    CPU_SET(::sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
    // Both arrays are indexed by named: entry 0 is the unnamed temporary file, entry 1 the named
    // one.
    double seconds[2] = {0, 0};
    long long recordWrites[2] = {0, 0};
    bool ok = true;
    for (auto _ : state) {
        for (const bool named : {false, true}) {
            foundation::SetUnnamedTempFilesAllowed(!named);
            // Both downloads start without a target file, so the second does not replace the
            // result of the first.
            fs::remove(target);
            // Called to empty the queue: events from before this download would otherwise be added
            // to its count.
            renames();
            // ok && leaves out the remaining downloads once one has failed, which also keeps
            // LastErrorText on that failure.
            seconds[named] = Seconds([&] { ok = ok && c->DownloadFileSafe(remotePath, target.string()); });
            recordWrites[named] = renames();
            if (ok && FileSha256(target.string()) != FileSha256(source.string())) ok = false;
        }
    }
    // The switch and the core set are put back before the error return, as later benchmarks in
    // this program would otherwise run with them.
    foundation::SetUnnamedTempFilesAllowed(true);
    ::sched_setaffinity(0, sizeof all, &all);
    ::close(watch);
    if (!ok) return state.SkipWithError(("the safe download failed: " + c->LastErrorText()).c_str());
    state.counters["unnamed_s"] = seconds[0];
    state.counters["named_s"] = seconds[1];
    // 1.0 means that keeping the record costs nothing; 1.1 means that a download with a named file
    // takes a tenth longer.
    state.counters["named_per_unnamed"] = seconds[1] / seconds[0];
    state.counters["record_writes_named"] = static_cast<double>(recordWrites[1]);
}

// ---- 2,000 small files: the queue's cost per file ----

constexpr int kSmallFolders = 4;
// With the four folders this makes 2,000 files.
constexpr int kSmallPerFolder = 500;
// 10,240 bytes each, so the tree holds 20,480,000 bytes and the work per file weighs more than the
// data.
constexpr size_t kSmallSize = 10u << 10;

// Adding 1000 keeps all names equally long, from page1000 to page1499. Folder 3, file 7 is
// "f3/page1007.html".
std::string SmallName(int folder, int file) {
    return "f" + std::to_string(folder) + "/page" + std::to_string(1000 + file) + ".html";
}

// Walks the small tree in order, each folder ("f0"...) before its files (SmallName); stops
// at the first false.
bool EachSmallFile(const std::function<bool(const std::string& folder)>& onFolder,
                   const std::function<bool(const std::string& name)>& onFile) {
    for (int f = 0; f < kSmallFolders; ++f) {
        if (!onFolder("f" + std::to_string(f))) return false;
        for (int n = 0; n < kSmallPerFolder; ++n)
            if (!onFile(SmallName(f, n))) return false;
    }
    return true;
}

// A folder walk that makes each folder below `target` on the local disk.
std::function<bool(const std::string&)> MakeLocalSmallFolder(const fs::path& target) {
    // The folder is captured by value, because the returned function is used after this call has
    // ended.
    return [target](const std::string& folder) {
        fs::create_directories(target / folder);
        return true;
    };
}

// The local tree of small files (made once): local/small/f0..f3/page1000.html...
const fs::path& SmallTree() {
    static const fs::path tree = [] {
        const fs::path root = TheServers().local / "small";
        for (int f = 0; f < kSmallFolders; ++f) {
            fs::create_directories(root / ("f" + std::to_string(f)));
            for (int n = 0; n < kSmallPerFolder; ++n) {
                std::string bytes(kSmallSize, '\0');
                // The letters depend on position, file and folder. In f0, file 1 starts with 13
                // steps from a, which is n, then 20 steps, which is u. Neighbouring files
                // therefore differ, and content swapped between them is noticed.
                for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7 + n * 13 + f) % 26);
                WriteText(root / SmallName(f, n), bytes);
            }
        }
        return root;
    }();
    return tree;
}

bool SameSmallTree(const fs::path& a, const fs::path& b) {
    // A file that cannot be opened reads as "(missing)", which is far shorter than a small file,
    // so a file absent on one side makes the comparison fail.
    auto read = [](const fs::path& p) {
        std::string text;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            char buffer[1 << 14];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        } else {
            return std::string("(missing)");
        }
        return text;
    };
    // Compares file by file in the order of the walk and stops at the first difference.
    return EachSmallFile([](const std::string&) { return true; },
                         [&](const std::string& name) { return read(a / name) == read(b / name); });
}

// User and system time together, in seconds. The system counts this from the start of the process,
// so callers need the difference of two readings.
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Both values are in seconds. With several busy threads cpu can be larger than wall.
struct Cost {
    double wall = 0, cpu = 0;
};

// Wall time and CPU time of our process (all threads), or of the programs it waited for.
Cost Measure(const std::function<bool()>& f, bool& ok, bool children = false) {
    // RUSAGE_CHILDREN takes in a child only once it has ended and been waited for, which is the
    // case when f has returned from a program started by Run.
    const int who = children ? RUSAGE_CHILDREN : RUSAGE_SELF;
    const double cpu = CpuSeconds(who);
    Cost c;
    c.wall = Seconds([&] { ok = f(); });
    c.cpu = CpuSeconds(who) - cpu;
    return c;
}

// Log-ins of the last queue run (SFTP), from its protocol log.
int gQueueLogins = 0;

// Runs the queue until it ends, answering nothing (a question fails the run).
bool RunQueue(const TFtpQueueItem& item, bool& asked) {
    TFtpQueue queue;
    // Starts again for each run, so the counter holds the log-ins of the latest queue and not a
    // sum.
    gQueueLogins = 0;
    queue.OnLogLine = [](const AnsiString& line, const AnsiString&) {
        if (line.find("> SSH CONNECT") != AnsiString::npos) ++gQueueLogins;
    };
    // asked belongs to the caller and is never set back here. A question, an error or a warning
    // marks the run as failed even if the queue becomes empty.
    queue.Ui.Ask = [&](const AnsiString&, const AnsiString&, int) {
        asked = true;
        return -1;
    };
    queue.Ui.Error = [&](const AnsiString&, const AnsiString&) { asked = true; };
    queue.Ui.Warning = [&](const AnsiString&, const AnsiString&) { asked = true; };
    // These two answers do not set asked: accepting the host key here does not fail the run.
    queue.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return true; };
    queue.Questions.Ask = [](const AnsiString&, const AnsiString&, int) { return 1; };
    queue.AddItem(item);
    // The main thread waits in an event loop, as the program's does (a loop of
    // processEvents calls would spin and count its own time).
    QEventLoop loop;
    // Set before StartQueue, so that the end of a very short run is not missed.
    queue.OnRunStateChange = [&] {
        if (!queue.Running()) loop.quit();
    };
    queue.StartQueue();
    // If the queue has already ended, quit() was called before the loop ran and had no effect, and
    // exec() would then never return. Hence the check first.
    if (queue.Running()) loop.exec();
    // Items still in the queue after it has stopped mean that not everything was done, so the run
    // fails.
    return queue.GetCount() == 0 && !asked;
}

// Fills in the part common to upload and download; the caller adds TaskKind and the two paths. One
// item stands for the whole folder tree.
TFtpQueueItem SftpItem(const AnsiString& fingerprint) {
    TFtpQueueItem item;
    item.IsSftp = true;
    item.ServerName = "127.0.0.1";
    item.ServerPort = TheServers().sshd.port;
    item.ServerUsername = getpwuid(getuid())->pw_name;
    item.ServerSftpAuthMode = 1;
    item.ServerSftpPrivateKeyPath = (TheServers().folder / "userkey").string();
    // With the fingerprint given beforehand, the item already names the host key the server will
    // show.
    item.ServerSftpHostKeyFingerprint = fingerprint;
    item.IsDirectory = true;
    return item;
}

// The counterpart of SftpItem for apache, logging in with the user from StartApache(). TaskKind
// and the paths are again left to the caller.
TFtpQueueItem DavItem() {
    TFtpQueueItem item;
    item.IsDav = true;
    item.ServerName = "127.0.0.1";
    item.ServerPort = TheServers().davPort;
    item.ServerUsername = "alice";
    item.ServerPassword = "alice secret";
    item.IsDirectory = true;
    return item;
}

// Three interleaved rounds of the queue, the client alone and the reference program; the
// best wall and CPU time of each (the machine is shared) and the ratios.
void CompareSmall(benchmark::State& state, const std::function<void()>& clear, const std::function<bool()>& queued,
                  const std::function<bool()>& direct, const std::function<bool()>& reference,
                  const std::function<bool()>& check) {
    if (!Ready(state)) return;
    // Makes the small files now if they do not exist yet, so that writing them does not fall into
    // the first measured run.
    SmallTree();
    // Larger than any real time, so the first result replaces it. A run left out by
    // VORLAN_BENCH_ONLY keeps this value.
    constexpr double kNone = 1e30;
    Cost best[3] = {{kNone, kNone}, {kNone, kNone}, {kNone, kNone}};
    const std::function<bool()>* runs[3] = {&queued, &direct, &reference};
    // VORLAN_BENCH_ONLY=0, 1 or 2 runs only that one (for a profiler).
    const char* only = std::getenv("VORLAN_BENCH_ONLY");
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 3; ++k) {
                // An empty function is passed over, so a comparison without a reference program is
                // possible. The choice is an index into runs: 0 the queue, 1 the client, 2 the
                // reference.
                if (!*runs[k] || (only && *only && std::atoi(only) != k)) continue;
                // All three runs write to the same target, so it is emptied before each one,
                // outside the measured time.
                clear();
                bool ok = false;
                // The reference is another program, so for k == 2 the CPU time of the children is
                // read instead of our own.
                const Cost c = Measure(*runs[k], ok, k == 2);
                if (!ok) return state.SkipWithError(k == 0 ? "the queue failed" : k == 1 ? "the client failed"
                                                                                           : "the reference failed");
                // Checked after each run, before the next clear removes the files.
                if (!check()) return state.SkipWithError("transferred bytes differ from the source");
                // Wall and CPU time are kept separately, so the two best values may come from
                // different rounds.
                best[k].wall = std::min(best[k].wall, c.wall);
                best[k].cpu = std::min(best[k].cpu, c.cpu);
            }
    }
    state.counters["queue_s"] = best[0].wall;
    state.counters["direct_s"] = best[1].wall;
    state.counters["queue_cpu_s"] = best[0].cpu;
    state.counters["direct_cpu_s"] = best[1].cpu;
    // Counted from SSH log lines, so it says something for the SFTP benchmarks only.
    state.counters["queue_logins"] = gQueueLogins;
    // The ratios need at least two of the runs; with one alone they would be worked out from the
    // starting value 1e30.
    if (only && *only) return;
    // With 2 s for the queue and 4 s for the single client this is 0.5: the queue takes half the
    // time.
    state.counters["queue_per_direct"] = best[0].wall / best[1].wall;
    state.counters["queue_per_direct_cpu"] = best[0].cpu / best[1].cpu;
    if (reference) {
        state.counters["reference_s"] = best[2].wall;
        state.counters["reference_cpu_s"] = best[2].cpu;
        state.counters["direct_per_reference"] = best[1].wall / best[2].wall;
    }
}

// Logs in once, accepting the key, and reads the fingerprint from that client. Called before the
// measuring starts, so this login is not part of any result.
AnsiString TrustedFingerprint() {
    DirectOwner owner;
    auto c = SftpClient(owner);
    return c->HostKeyFingerprint;
}

void BM_SftpQueueUpload2000Small(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    const fs::path target = s.files / "small-up";
    TFtpQueueItem item = SftpItem(TrustedFingerprint());
    // 0 is set for the two uploads and 1 for the two downloads.
    item.TaskKind = 0;
    item.RemotePath = target.string();
    item.LocalPath = SmallTree().string();
    bool asked = false;
    CompareSmall(
        state, [&] { fs::remove_all(target); }, [&] { return RunQueue(item, asked); },
        [&] {
            // The client is made and logged in inside the measured function, as the queue and the
            // sftp program have to log in during their runs as well.
            DirectOwner owner;
            auto c = SftpClient(owner);
            // The top folder has to exist before f0 to f3 can be made in it. The && stops the run
            // at the first call that fails.
            return c->MakeFolder(target.string(), {}) &&
                   EachSmallFile([&](const std::string& folder) { return c->MakeFolder((target / folder).string(), {}); },
                                 [&](const std::string& name) {
                                     return c->UploadFile((target / name).string(), (SmallTree() / name).string(), {}, false);
                                 });
        },
        [&] {
            // The whole run is written as one batch in the same order as the walk, a folder before
            // its files, so sftp needs a single login for all of them.
            std::string batch = "mkdir " + target.string() + "\n";
            EachSmallFile(
                [&](const std::string& folder) {
                    batch += "mkdir " + (target / folder).string() + "\n";
                    return true;
                },
                [&](const std::string& name) {
                    batch += "put " + (SmallTree() / name).string() + " " + (target / name).string() + "\n";
                    return true;
                });
            // Drops the last line break, because Sftp() adds one of its own.
            batch.pop_back();
            return s.Sftp(batch);
        },
        [&] { return SameSmallTree(SmallTree(), target); });
}

void BM_SftpQueueDownload2000Small(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    const fs::path source = s.files / "small-src", target = s.local / "small-down";
    // fs::copy without an overwrite option fails on files that exist, so a tree left from an
    // earlier run has to go first.
    fs::remove_all(source);
    fs::copy(SmallTree(), source, fs::copy_options::recursive);
    TFtpQueueItem item = SftpItem(TrustedFingerprint());
    item.TaskKind = 1;
    item.RemotePath = source.string();
    item.LocalPath = target.string();
    bool asked = false;
    CompareSmall(
        state, [&] { fs::remove_all(target); }, [&] { return RunQueue(item, asked); },
        [&] {
            DirectOwner owner;
            auto c = SftpClient(owner);
            // The walk reaches a folder before its files, so the local folder is there when the
            // first download into it starts.
            return EachSmallFile(MakeLocalSmallFolder(target), [&](const std::string& name) {
                return c->DownloadFile((source / name).string(), (target / name).string(), false);
            });
        },
        [&] {
            // The batch holds only get commands: the local folders are made directly on the disk
            // while the batch is being put together.
            std::string batch;
            EachSmallFile(MakeLocalSmallFolder(target), [&](const std::string& name) {
                batch += "get " + (source / name).string() + " " + (target / name).string() + "\n";
                return true;
            });
            batch.pop_back();
            return s.Sftp(batch);
        },
        [&] { return SameSmallTree(SmallTree(), target); });
}

// curl reads its transfers from a file: one process, the connection reused between them.
bool CurlConfig(const std::string& lines) {
    // The same file is overwritten by each run. Curl() puts the login and the failure option
    // before -K.
    const fs::path config = TheServers().folder / "curl.conf";
    WriteText(config, lines);
    return TheServers().Curl({"-K", config.string()});
}

void BM_DavQueueUpload2000Small(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    const fs::path target = s.davRoot / "small-up";
    TFtpQueueItem item = DavItem();
    item.TaskKind = 0;
    // Seen from the server's root this is davRoot / "small-up", the folder that clear removes and
    // the check reads.
    item.RemotePath = "/small-up";
    item.LocalPath = SmallTree().string();
    bool asked = false;
    const passwd* web = getpwnam("www-data");
    CompareSmall(
        state, [&] { fs::remove_all(target); }, [&] { return RunQueue(item, asked); },
        [&] {
            DirectOwner owner;
            auto c = DavClient(owner);
            return c->MakeFolder("/small-up", {}) &&
                   EachSmallFile([&](const std::string& folder) { return c->MakeFolder("/small-up/" + folder, {}); },
                                 [&](const std::string& name) {
                                     return c->UploadFile("/small-up/" + name, (SmallTree() / name).string(), {}, false);
                                 });
        },
        [&] {
            // The folders are made beforehand on the disk (curl has no MKCOL batch).
            std::string lines;
            const bool made = EachSmallFile(
                [&](const std::string& name) {
                    const fs::path folder = target / name;
                    // Made by root, so the folders are handed to www-data below; otherwise apache
                    // could not write the uploads into them.
                    fs::create_directories(folder);
                    for (const fs::path& p : {target, folder})
                        if (::chown(p.c_str(), web->pw_uid, web->pw_gid) != 0) return false;
                    return true;
                },
                [&](const std::string& name) {
                    // curl pairs the upload-file and url entries in their order, so the two lines
                    // of a file have to stay together.
                    lines += "upload-file = \"" + (SmallTree() / name).string() + "\"\nurl = \"" +
                             s.DavUrl("small-up/" + name) + "\"\n";
                    return true;
                });
            // If a folder could not be made ready, curl is not started and the run counts as
            // failed.
            return made && CurlConfig(lines);
        },
        [&] { return SameSmallTree(SmallTree(), target); });
}

void BM_DavQueueDownload2000Small(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    const fs::path source = s.davRoot / "small-src", target = s.local / "small-down";
    fs::remove_all(source);
    fs::copy(SmallTree(), source, fs::copy_options::recursive);
    // The copies belong to root, so other users need the right to enter the folders (0755) and to
    // read the files (0644). The iterator does not visit source itself, which is why its mode is
    // set separately afterwards.
    for (const auto& e : fs::recursive_directory_iterator(source))
        ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    ::chmod(source.c_str(), 0755);
    TFtpQueueItem item = DavItem();
    item.TaskKind = 1;
    item.RemotePath = "/small-src";
    item.LocalPath = target.string();
    bool asked = false;
    CompareSmall(
        state, [&] { fs::remove_all(target); }, [&] { return RunQueue(item, asked); },
        [&] {
            DirectOwner owner;
            auto c = DavClient(owner);
            return EachSmallFile(MakeLocalSmallFolder(target), [&](const std::string& name) {
                return c->DownloadFile("/small-src/" + name, (target / name).string(), false);
            });
        },
        [&] {
            std::string lines;
            EachSmallFile(MakeLocalSmallFolder(target), [&](const std::string& name) {
                // Each url is followed by the output file that belongs to it; curl matches them in
                // order.
                lines += "url = \"" + s.DavUrl("small-src/" + name) + "\"\noutput = \"" + (target / name).string() + "\"\n";
                return true;
            });
            return CurlConfig(lines);
        },
        [&] { return SameSmallTree(SmallTree(), target); });
}


// A PROPFIND answer of `entries` files (some 190 bytes an entry), served by a
// loopback server of its own that answers every request with it.
class CannedListingServer {
public:
    explicit CannedListingServer(int entries) {
        // For 400,000 entries this reserves 80,001,000 bytes, so the text can be built without
        // being copied to a larger block again and again.
        answer.reserve(static_cast<size_t>(entries) * 200 + 1000);
        answer = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" "
                 "xmlns:ns0=\"DAV:\">\n";
        const auto row = [this](const std::string& href, bool folder, int size) {
            answer += "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop><D:resourcetype>" +
                      (folder ? "<D:collection/>" : "") + "</D:resourcetype><D:getcontentlength>" +
                      std::to_string(size) +
                      "</D:getcontentlength><D:getlastmodified>Mon, 01 Jan 2024 10:00:00 GMT"
                      "</D:getlastmodified></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                      "</D:response>\n";
        };
        // The folder lists itself first, as a WebDAV server does. The benchmark expects exactly
        // the number of files, so this entry must not be counted by the client.
        row("/big/", true, 0);
        char name[48];
        for (int i = 0; i < entries; ++i) {
            std::snprintf(name, sizeof name, "/big/page-%07d.html", i);
            // Sizes run from 1000 to 5999 and then repeat: entry 5000 has 1000 again.
            row(name, false, 1000 + i % 5000);
        }
        answer += "</D:multistatus>\n";
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which lets the system choose a free one; getsockname then tells which
        // it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(fd_, 4);
        // Started last, when answer, port and the listening socket are complete. The thread only
        // reads them afterwards, so no lock is needed. Connections are served one after another.
        thread_ = std::thread([this] {
            while (true) {
                const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                // accept4 fails once the destructor has shut the socket down, and that ends the
                // thread.
                if (c < 0) return;
                std::string request;
                char chunk[4096];
                size_t end = std::string::npos;
                // A request may arrive in pieces, so reading goes on until the blank line after
                // the headers. If the peer closes before that, end stays npos and no body is read.
                while ((end = request.find("\r\n\r\n")) == std::string::npos) {
                    const ssize_t n = ::read(c, chunk, sizeof chunk);
                    if (n <= 0) break;
                    request.append(chunk, static_cast<size_t>(n));
                }
                const size_t at = request.find("Content-Length: ");
                // The searched text is 16 characters long, so at + 16 is the first digit, and
                // stoul stops at the line end. Without the header the body counts as empty.
                const size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                // With the blank line at 300 and a body of 120 bytes, reading goes on to 424
                // bytes. The body is taken in although it is not used: closing a connection with
                // unread data can reset it and cut off the answer.
                while (end != std::string::npos && request.size() < end + 4 + body) {
                    const ssize_t n = ::read(c, chunk, sizeof chunk);
                    if (n <= 0) break;
                    request.append(chunk, static_cast<size_t>(n));
                }
                const std::string head = "HTTP/1.1 207 Multi-Status\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n"
                                         "Content-Length: " + std::to_string(answer.size()) +
                                         "\r\nConnection: close\r\n\r\n";
                // send may take only a part of a large block, so done moves on until the part is
                // out. MSG_NOSIGNAL turns a connection closed by the client into an error code
                // instead of a signal that would end the program.
                for (const std::string* part : std::initializer_list<const std::string*>{&head, &answer}) {
                    size_t done = 0;
                    while (done < part->size()) {
                        const ssize_t n = ::send(c, part->data() + done, part->size() - done, MSG_NOSIGNAL);
                        if (n <= 0) break;
                        done += static_cast<size_t>(n);
                    }
                }
                ::shutdown(c, SHUT_RDWR);
                ::close(c);
            }
        });
    }
    // The shutdown wakes the thread from its waiting accept4 on Linux; without it join() would
    // wait for ever.
    ~CannedListingServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string answer;
    int port = 0;

private:
    int fd_ = -1;
    std::thread thread_;
};

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The name has to stand at the start of the line. From "VmRSS:   1234 kB" the text after the
    // name is read: atol passes over the blanks and stops before kB, giving 1234.
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The memory a listing of 400,000 entries (some 75 MB of answer) takes: the peak resident
// size during ListFolder above what the process held before it, and what the list keeps.
void BM_DavListing400k(benchmark::State& state) {
    constexpr int kEntries = 400000;
    // The server lives in this same process. Its finished answer is already part of the memory
    // read as before, so the differences below do not contain it.
    CannedListingServer server(kEntries);
    double peakMb = 0, keptMb = 0, seconds = 0;
    int count = 0;
    for (auto _ : state) {
        DirectOwner owner;
        TVorClientDav c(owner);
        c.Host = "127.0.0.1";
        c.Port = server.port;
        const long before = StatusKb("VmRSS:");
        // Writing 5 here sets the peak VmHWM back to the present resident size. Without it the
        // peak could come from building the answer or from an earlier benchmark. The unnamed
        // stream is closed at once, so the reset happens before the listing starts.
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TVorListItems> list = c.ListFolder("/big/");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!list) return state.SkipWithError(("the listing failed: " + c.LastErrorText()).c_str());
        count = list->Count();
        // Both readings are in kB: a peak of 180,000 over 100,000 before gives 80,000 kB, which is
        // 78.1 MB.
        peakMb = (StatusKb("VmHWM:") - before) / 1024.0;
        // Read while list still exists, so its entries are included.
        keptMb = (StatusKb("VmRSS:") - before) / 1024.0;
    }
    // Also catches a listing that ended early: its memory figures would look better than they are.
    if (count != kEntries) return state.SkipWithError("not every entry was listed");
    state.counters["answer_MB"] = static_cast<double>(server.answer.size()) / (1 << 20);
    state.counters["peak_MB"] = peakMb;
    state.counters["kept_MB"] = keptMb;
    // A value below 1 shows that the client did not hold the complete answer in memory at once.
    state.counters["peak_per_answer"] = peakMb / (static_cast<double>(server.answer.size()) / (1 << 20));
    state.counters["listing_s"] = seconds;
}

// One iteration for each of these: a round moves a lot of data or repeats its runs itself, and the
// counters are set from a single pass.
BENCHMARK(BM_SftpUpload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SftpDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavUpload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FtpCutAndResume50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
// The argument picks the protocol: 0 SFTP, 1 WebDAV, 2 FTP.
BENCHMARK(BM_SafeDownload50MBNamedBesideUnnamed)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SftpQueueUpload2000Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SftpQueueDownload2000Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavQueueUpload2000Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavQueueDownload2000Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavListing400k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // created in main: a static one crashes at exit
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Servers object is destroyed after this return, which stops the servers and
    // removes their folder.
    return 0;
}
