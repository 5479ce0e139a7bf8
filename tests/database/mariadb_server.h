// A real MariaDB server for the tests: a private data folder, 127.0.0.1 on a free port, a
// user with a password. Started at most once per test program and stopped at its end; under
// ctest the one server of the run (tests/tools/mariadb_server.sh) named by
// VORLAN_TEST_MARIADB_STATE, where this process works as a user of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "database/db_server_setting.h"

namespace vorlan::test {

class MariaDbServer {
public:
    // The running server, starting it on first use; nullptr with the reason in error.
    static MariaDbServer* Get(std::string& error);

    int port = 0;
    std::string user = "vorlan";
    std::string password = "Hasl0-Testowe'x";
    std::string dataDir;

    // Runs statements as root; the rows of the last result (NULL as nullopt). Raises on error.
    std::vector<std::vector<std::optional<std::string>>> Query(const std::string& sql, const std::string& db = "");
    // Runs the `mariadb` client on a file; its exit code and output.
    int RunClient(const std::string& db, const std::string& file, std::string& output);
    // The same with the client's own character set, as a user runs it (`mariadb DB < file`)
    // under the locale `lang` (LANG, with LC_ALL and LC_CTYPE cleared).
    int RunStockClient(const std::string& db, const std::string& file, const std::string& lang, std::string& output);

    // Stops the server and starts it again on the same data and port (clients lose their
    // connections); `kill` stops it as a crash does (SIGKILL). False when it did not come back,
    // and on the shared server (the other test processes use it): such a test is listed in
    // tests/CMakeLists.txt to start its own.
    bool Restart(bool kill = false);
    // Waits until a statement of a client sleeps in SLEEP(); false after 20 s.
    bool WaitForSleepingStatement();
    void Stop();
    ~MariaDbServer() { Stop(); }

private:
    bool Start(std::string& error);
    bool Attach(const std::string& stateFile, std::string& error);
    void DropOwnDatabases();
    bool shared_ = false;
    bool Launch(int onPort);
    int pid_ = 0;
    std::string runDir_;
    std::string mariadbd_;
};

// A test with a fresh database of its own on the shared server, and a profile for it.
class MariaDbTest : public IsolatedTest {
protected:
    void SetUp() override;
    MariaDbServer* server = nullptr;
    std::string dbName;
    database::TDbServerSetting profile;
};

} // namespace vorlan::test
