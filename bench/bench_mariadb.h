// A private MariaDB server for the database benchmarks, and the measured runs of the
// programs they compare against: a data folder of its own under /tmp, mariadbd on
// 127.0.0.1, a database "bench" filled by the benchmark's own statements, and a profile
// (root without a password) for the worker.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <mysql.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/db_server_setting.h"

namespace bench {

// One measured process: wall seconds, CPU seconds (user + system), maximum resident size
// and exit code (-1 when it did not exit normally).
struct ProcessMeasure {
    double wall = 0, cpu = 0;
    long maxRssKb = 0;
    int status = -1;
};

inline ProcessMeasure WaitForProcess(pid_t pid, std::chrono::steady_clock::time_point t0) {
    ProcessMeasure m;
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

// Runs a program (by its full path, no shell) with its output into a file.
inline ProcessMeasure RunToFile(const std::vector<std::string>& args, const std::string& out) {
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
    return WaitForProcess(pid, t0);
}

struct MariaDbServer {
    std::filesystem::path dir;
    int port = 0;
    pid_t pid = 0;

    MariaDbServer() = default;
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;
    ~MariaDbServer() { Stop(); }

    // Makes a data folder (in a folder made from `dirTemplate`, "...XXXXXX"), starts the
    // server with `serverOptions` added, creates the database "bench" and runs `fillSql`
    // in it (several statements; recursive CTEs may run up to `maxRecursion` rows). False,
    // with the server's message on stderr, when any step fails.
    bool Start(const std::string& dirTemplate, int portSalt, const std::vector<std::string>& serverOptions,
               const std::string& fillSql, long maxRecursion) {
        std::vector<char> tmpl(dirTemplate.begin(), dirTemplate.end());
        tmpl.push_back('\0');
        if (!mkdtemp(tmpl.data())) return false;
        dir = tmpl.data();
        port = 20000 + static_cast<int>((getpid() * portSalt) % 20000);
        const std::string data = (dir / "data").string();
        std::vector<std::string> install = {"/usr/bin/mariadb-install-db", "--no-defaults", "--user=root",
                                            "--datadir=" + data, "--auth-root-authentication-method=normal",
                                            "--skip-test-db"};
        for (const auto& o : serverOptions)
            if (o.rfind("--innodb-log-file-size=", 0) == 0) install.push_back(o);
        if (RunToFile(install, (dir / "install.log").string()).status != 0) return false;
        pid = fork();
        if (pid == 0) {
            std::vector<std::string> args = {"/usr/sbin/mariadbd", "--no-defaults", "--user=root", "--datadir=" + data,
                                             "--socket=" + (dir / "sock").string(), "--port=" + std::to_string(port),
                                             "--bind-address=127.0.0.1", "--skip-log-bin"};
            args.insert(args.end(), serverOptions.begin(), serverOptions.end());
            args.push_back("--tmpdir=" + dir.string());
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            FILE* f = std::freopen((dir / "server.log").c_str(), "w", stderr);
            (void)f;
            execv(argv[0], argv.data());
            _exit(127);
        }
        for (int i = 0; i < 400; ++i) {
            MYSQL* m = mysql_init(nullptr);
            if (mysql_real_connect(m, "127.0.0.1", "root", nullptr, nullptr, static_cast<unsigned>(port), nullptr,
                                   CLIENT_MULTI_STATEMENTS)) {
                const std::string sql = "CREATE DATABASE bench CHARACTER SET utf8mb4; USE bench; " + fillSql;
                const std::string recursion = "SET SESSION max_recursive_iterations = " + std::to_string(maxRecursion);
                bool ok = mysql_query(m, recursion.c_str()) == 0;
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

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            dir.clear();
        }
    }

    // The worker's profile for the database "bench".
    database::TDbServerSetting Profile() const {
        database::TDbServerSetting p;
        p.Hostname = "127.0.0.1";
        p.Port = port;
        p.Username = "root";
        p.DoNotUsePassword = true;
        p.Database = "bench";
        p.Encoding = 10;
        p.SetCharsetStatement = database::kDefaultSetCharsetStatement;
        return p;
    }
};

} // namespace bench
