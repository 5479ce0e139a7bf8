// The connection worker on MariaDB Connector/C: command hand-over, connecting, the five
// commands, Stop and the conversion of texts between the program and the server.
#include "database/db_connector.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <optional>

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include "database/sql_text.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/text_replace.h"

namespace database {

namespace {

TAskPasswordHook& AskPasswordHook() {
    static TAskPasswordHook hook;
    return hook;
}

// Key flags of SHOW KEYS rows, by column name (the server may add columns).
struct ResultColumns {
    std::vector<std::string> names;
    int Find(std::string_view name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (SameTextAscii(names[i], name)) return static_cast<int>(i);
        return -1;
    }
};

TFieldType FieldTypeOf(const MYSQL_FIELD& f) {
    const bool binary = f.charsetnr == 63;
    switch (f.type) {
        case MYSQL_TYPE_TINY: return TFieldType::ftSmallint;
        case MYSQL_TYPE_SHORT: return (f.flags & UNSIGNED_FLAG) ? TFieldType::ftWord : TFieldType::ftSmallint;
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
            if (f.flags & AUTO_INCREMENT_FLAG) return TFieldType::ftAutoInc;
            return TFieldType::ftInteger;
        case MYSQL_TYPE_LONGLONG: return TFieldType::ftLargeint;
        case MYSQL_TYPE_YEAR: return TFieldType::ftSmallint;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE: return TFieldType::ftFloat;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL: return TFieldType::ftFMTBcd;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE: return TFieldType::ftDate;
        case MYSQL_TYPE_TIME: return TFieldType::ftTime;
        case MYSQL_TYPE_DATETIME: return TFieldType::ftDateTime;
        case MYSQL_TYPE_TIMESTAMP: return TFieldType::ftTimeStamp;
        case MYSQL_TYPE_BIT: return TFieldType::ftBytes;
        case MYSQL_TYPE_TINY_BLOB:
        case MYSQL_TYPE_MEDIUM_BLOB:
        case MYSQL_TYPE_LONG_BLOB:
        case MYSQL_TYPE_BLOB: return binary ? TFieldType::ftBlob : TFieldType::ftMemo;
        case MYSQL_TYPE_STRING: return binary ? TFieldType::ftBytes : TFieldType::ftFixedChar;
        case MYSQL_TYPE_GEOMETRY: return TFieldType::ftBlob;
        case MYSQL_TYPE_VAR_STRING:
        case MYSQL_TYPE_VARCHAR:
        case MYSQL_TYPE_ENUM:
        case MYSQL_TYPE_SET:
        default: return binary ? TFieldType::ftVarBytes : TFieldType::ftString;
    }
}

} // namespace

void SetAskPasswordHook(TAskPasswordHook hook) { AskPasswordHook() = std::move(hook); }

AnsiString DbInactiveText() { return FromUtf8("Obiekt dostępu do bazy danych nie jest aktywny!"); }
AnsiString DbNoPasswordText() {
    return FromUtf8("Brak hasła dostępu do bazy danych - połączenie nie zostało zrealizowane.");
}
AnsiString DbLoginHintText() {
    return FromUtf8("Sprawdź, czy podałeś prawidłową nazwę serwera oraz użytkownika i hasło.");
}
AnsiString DbNoFieldsText() { return FromUtf8("Nie można utworzyć tabeli bez pól!"); }

// The worker's own client; opened and closed on the worker thread only.
struct TDbConnector::Connection {
    MYSQL* mysql = nullptr;
    ~Connection() { Close(); }
    void Close() {
        if (mysql) mysql_close(mysql);
        mysql = nullptr;
    }
    bool Open() const { return mysql != nullptr; }
    uint64_t affected = 0;  // rows matched by the last statement without a result
    unsigned lastErrorNumber = 0;  // of the last statement that failed, 0 after success
    // The server has closed the connection (restarted, timed out, killed it).
    bool Lost() const {
        return lastErrorNumber == CR_SERVER_GONE_ERROR || lastErrorNumber == CR_SERVER_LOST ||
               lastErrorNumber == ER_CONNECTION_KILLED;
    }
    // Runs a text that may hold several statements; keeps the last result with rows.
    // False with the server's error when any statement fails.
    bool Run(const std::string& text, MYSQL_RES** lastRows, std::string& error, unsigned& errorNumber) {
        if (lastRows) *lastRows = nullptr;
        lastErrorNumber = 0;
        if (mysql_real_query(mysql, text.data(), static_cast<unsigned long>(text.size())) != 0) {
            error = mysql_error(mysql);
            errorNumber = lastErrorNumber = mysql_errno(mysql);
            return false;
        }
        for (;;) {
            MYSQL_RES* res = mysql_store_result(mysql);
            if (res) {
                if (lastRows) {
                    if (*lastRows) mysql_free_result(*lastRows);
                    *lastRows = res;
                } else {
                    mysql_free_result(res);
                }
            } else if (mysql_field_count(mysql) != 0 || mysql_errno(mysql) != 0) {
                // A connection lost while the rows came leaves no result and may leave no
                // field count either: only the error number tells it from a statement without rows.
                error = mysql_error(mysql);
                errorNumber = lastErrorNumber = mysql_errno(mysql);
                return Discard(lastRows);
            } else {
                affected = mysql_affected_rows(mysql);
            }
            const int next = mysql_next_result(mysql);
            if (next == -1) return true;
            if (next > 0) {
                error = mysql_error(mysql);
                errorNumber = lastErrorNumber = mysql_errno(mysql);
                return Discard(lastRows);
            }
        }
    }
    // The same, but each result with rows is handed over as it streams from the server
    // (never held whole by the client library); the handler reads its rows.
    bool RunStreamed(const std::string& text, const std::function<void(MYSQL_RES*)>& onResult, std::string& error,
                     unsigned& errorNumber) {
        lastErrorNumber = 0;
        auto fail = [&] {
            error = mysql_error(mysql);
            errorNumber = lastErrorNumber = mysql_errno(mysql);
            return Discard(nullptr);
        };
        if (mysql_real_query(mysql, text.data(), static_cast<unsigned long>(text.size())) != 0) return fail();
        for (;;) {
            if (MYSQL_RES* res = mysql_use_result(mysql)) {
                onResult(res);
                // A connection lost while the rows came ends the rows early with an error.
                const bool broken = mysql_errno(mysql) != 0;
                mysql_free_result(res);
                if (broken) return fail();
            } else if (mysql_field_count(mysql) != 0 || mysql_errno(mysql) != 0) {
                return fail();
            } else {
                affected = mysql_affected_rows(mysql);
            }
            const int next = mysql_next_result(mysql);
            if (next == -1) return true;
            if (next > 0) return fail();
        }
    }
    // Frees what was kept and reads past any results still pending, so the connection
    // stays usable for the next command.
    bool Discard(MYSQL_RES** lastRows) {
        if (lastRows && *lastRows) mysql_free_result(*lastRows);
        if (lastRows) *lastRows = nullptr;
        while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0)
            if (MYSQL_RES* r = mysql_store_result(mysql)) mysql_free_result(r);
        return false;
    }
};

TDbConnector::TDbConnector(TDbServerSetting* setting, bool keepConnection)
    : setting_(setting), keepConnection_(keepConnection), password_(setting->Password),
      conn_(std::make_unique<Connection>()) {
    // The client library's own set-up is not thread-safe: once, here, before any worker runs.
    static const bool libraryReady = mysql_library_init(0, nullptr, nullptr) == 0;
    (void)libraryReady;
    thread_ = std::thread([this] { Loop(); });
}

TDbConnector::~TDbConnector() {
    // A worker freed in the middle of a statement would otherwise hold its owner until the
    // server finishes.
    Stop();
    {
        std::lock_guard lk(mutex_);
        terminate_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    conn_.reset();
}

AnsiString TDbConnector::CharsetStatement() const {
    AnsiString s = setting_->SetCharsetStatement;
    foundation::ReplaceAllText(s, "%s", GetDbCharsetName(*setting_));
    return s;
}

std::string TDbConnector::ToServer(std::string_view text) const {
    const auto code = GetDbTextEncoding(setting_->Encoding);
    if (code == 0) return std::string(text);
    // References to characters outside the program's code page reach the server as the
    // characters themselves.
    return foundation::EncodeToEncoding(text, code, foundation::ConversionSettings{});
}

AnsiString TDbConnector::FromServer(std::string_view bytes) const {
    const auto code = GetDbTextEncoding(setting_->Encoding);
    if (code == 0) return AnsiString(bytes);
    return foundation::DecodeFromEncoding(bytes, code, true, foundation::ConversionSettings{});
}

AnsiString TDbConnector::FormatErrorMessage(std::string_view text) const {
    // Decoded first: the hint that may replace the text is program text already.
    AnsiString s = FromServer(text);
    if (s == "DBX Error: Invalid Username/Password") s = DbLoginHintText();
    for (char& c : s)
        if (c == '\t') c = ' ';
    while (s.find("  ") != std::string::npos) foundation::ReplaceAllText(s, "  ", " ");
    while (s.find("\n ") != std::string::npos) foundation::ReplaceAllText(s, "\n ", "\n");
    return s;
}

// --- main thread: queuing ---

bool TDbConnector::EnsurePassword() {
    if (!password_.empty() || setting_->DoNotUsePassword) return true;
    if (!setting_->EnteredPassword.empty()) {
        password_ = setting_->EnteredPassword;
        return true;
    }
    AnsiString typed;
    const auto& hook = AskPasswordHook();
    if (hook && hook("Hasło dostępu do serwera MySQL", "Podaj hasło dostępu:", typed) && !TrimBlanks(typed).empty()) {
        password_ = typed;
        setting_->EnteredPassword = typed;
        return true;
    }
    ErrorText = DbNoPasswordText();
    Stopped = true;
    Succeeded = false;
    return false;
}

bool TDbConnector::BeginCommand() {
    if (Stopped) {
        Succeeded = false;
        ErrorText = DbInactiveText();
        return false;
    }
    return EnsurePassword();
}

void TDbConnector::Queue(Job job) {
    job.password = password_;
    fetchedRows_.store(0, std::memory_order_relaxed);  // each command counts its own rows
    busy_.store(true, std::memory_order_release);
    Succeeded = false;
    {
        std::lock_guard lk(mutex_);
        pending_ = std::move(job);
    }
    wake_.notify_all();
}

void TDbConnector::ListTables(std::string_view database) {
    if (!BeginCommand()) return;
    Queue(MakeJob(dcListTables, AnsiString(database), {}));
}

void TDbConnector::ReadTableStructure(std::string_view database, std::string_view table) {
    if (!BeginCommand()) return;
    Queue(MakeJob(dcTableStructure, AnsiString(database), AnsiString(table)));
}

void TDbConnector::OpenQuery(std::string_view database, std::string_view sql, int64_t maxRows) {
    if (!BeginCommand()) return;
    DataSet.reset();
    MoreRows = false;
    Job job = MakeJob(dcOpenQuery, AnsiString(database), AnsiString(sql));
    job.maxRows = maxRows;
    Queue(std::move(job));
}

void TDbConnector::ApplyChanges(std::string_view database, std::string_view table, const TDbDataSet& dataSet) {
    if (!BeginCommand()) return;
    Job job = MakeJob(dcApplyChanges, AnsiString(database), AnsiString(table));
    job.delta = dataSet.Delta();
    job.deltaFields = dataSet.Fields;
    for (const auto& f : dataSet.Fields)
        if (f.InKey) job.keyFields.push_back(f.Name);
    Indexes.Clear();
    if (!job.keyFields.empty()) Indexes.Add(TDbIndex{job.keyFields.front(), ikIndex, {}});
    Queue(std::move(job));
}

void TDbConnector::ExecuteSql(std::string_view database, std::string_view sql) {
    if (!BeginCommand()) return;
    Queue(MakeJob(dcExecute, AnsiString(database), AnsiString(sql)));
}

void TDbConnector::ExportQuery(std::string_view database, std::string_view sql, const TDbExporter& exporter,
                               const AnsiString& fileName, bool fullPage) {
    if (!BeginCommand()) return;
    Job job = MakeJob(dcExport, AnsiString(database), AnsiString(sql));
    auto copy = std::make_shared<TDbExporter>(exporter);
    copy->DataSet = nullptr;
    job.exporter = std::move(copy);
    job.fileName = fileName;
    job.fullPage = fullPage;
    Queue(std::move(job));
}

void TDbConnector::ExecuteBuilt(std::string_view database, AnsiString preview,
                                std::function<AnsiString(const TSqlValueQuoter&)> build) {
    if (!BeginCommand()) return;
    Job job = MakeJob(dcExecute, AnsiString(database), std::move(preview));
    job.build = std::move(build);
    Queue(std::move(job));
}

void TDbConnector::CreateTable(std::string_view database, std::string_view table, const TDbFields& fields,
                               const TDbIndexes& indexes) {
    if (fields.Count() == 0) {
        Succeeded = false;
        ErrorText = DbNoFieldsText();
        return;
    }
    ExecuteBuilt(database, BuildCreateTableSql(table, fields, indexes),
                 [t = AnsiString(table), fields, indexes](const TSqlValueQuoter& q) { return BuildCreateTableSql(t, fields, indexes, q); });
}
void TDbConnector::RenameTable(std::string_view database, std::string_view table, std::string_view newName) {
    ExecuteSql(database, BuildRenameTableSql(table, newName));
}
void TDbConnector::ClearTable(std::string_view database, std::string_view table) {
    ExecuteSql(database, BuildClearTableSql(table));
}
void TDbConnector::DropTable(std::string_view database, std::string_view table) {
    ExecuteSql(database, BuildDropTableSql(table));
}
void TDbConnector::AddColumn(std::string_view database, std::string_view table, std::string_view position,
                             const TDbField& field) {
    ExecuteBuilt(database, BuildAddColumnSql(table, position, field),
                 [t = AnsiString(table), p = AnsiString(position), field](const TSqlValueQuoter& q) {
                     return BuildAddColumnSql(t, p, field, q);
                 });
}
void TDbConnector::ChangeColumn(std::string_view database, std::string_view table, std::string_view position,
                                const TDbField& field, std::string_view oldName) {
    ExecuteBuilt(database, BuildChangeColumnSql(table, position, field, oldName),
                 [t = AnsiString(table), p = AnsiString(position), field, o = AnsiString(oldName)](const TSqlValueQuoter& q) {
                     return BuildChangeColumnSql(t, p, field, o, q);
                 });
}
void TDbConnector::DropColumn(std::string_view database, std::string_view table, std::string_view column) {
    ExecuteSql(database, BuildDropColumnSql(table, column));
}
void TDbConnector::AddIndex(std::string_view table, const TDbIndex& index) { ExecuteSql("", BuildAddIndexSql(table, index)); }
void TDbConnector::ChangeIndex(std::string_view table, std::string_view oldName, const TDbIndex& index) {
    ExecuteSql("", BuildChangeIndexSql(table, oldName, index));
}
void TDbConnector::DropIndex(std::string_view table, std::string_view indexName) {
    ExecuteSql("", BuildDropIndexSql(table, indexName));
}

void TDbConnector::WaitWhileBusy(const std::function<void()>& pump) {
    std::unique_lock lk(mutex_);
    while (Busy()) {
        if (pump) {
            lk.unlock();
            pump();
            lk.lock();
        }
        done_.wait_for(lk, std::chrono::milliseconds(5));
    }
}

// --- Stop ---

bool TDbConnector::KillRunningQuery(const AnsiString& password) {
    const unsigned long id = serverThreadId_.load();
    if (id == 0) return false;
    MYSQL* m = mysql_init(nullptr);
    if (!m) return false;
    const unsigned timeout = 5;
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const std::string pass = ToServer(password);
    bool ok = mysql_real_connect(m, setting_->Hostname.c_str(), ToServer(setting_->Username).c_str(),
                                 setting_->DoNotUsePassword ? nullptr : pass.c_str(), nullptr,
                                 static_cast<unsigned>(setting_->Port), nullptr, 0) != nullptr;
    if (ok) {
        const std::string kill = "KILL QUERY " + std::to_string(id);
        ok = mysql_real_query(m, kill.data(), static_cast<unsigned long>(kill.size())) == 0;
    }
    mysql_close(m);
    return ok;
}

void TDbConnector::Stop() {
    if (!Busy()) return;
    stopRequested_.store(true);
    AnsiString password;
    {
        std::lock_guard lk(mutex_);
        terminate_ = true;
        password = password_;
    }
    wake_.notify_all();
    // The statement may reach the server a moment after a kill: repeat while the thread
    // is still in it. The thread itself is never killed; as a last resort the socket is
    // shut down (when the second connection cannot be made) and the client fails at once.
    for (int attempt = 0; Busy() && !exited_.load() && attempt < 100; ++attempt) {
        if (running_.load() && !KillRunningQuery(password) && attempt >= 20) {
            std::lock_guard lk(mutex_);
            if (running_.load() && conn_->mysql) mariadb_cancel(conn_->mysql);
        }
        std::unique_lock lk(mutex_);
        done_.wait_for(lk, std::chrono::milliseconds(100), [&] { return !Busy() || exited_.load(); });
    }
    if (thread_.joinable()) thread_.join();
    Stopped = true;
    Succeeded = false;
    busy_.store(false, std::memory_order_release);
}

// --- worker thread ---

void TDbConnector::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lk(mutex_);
            wake_.wait(lk, [&] { return terminate_ || pending_.command != dcNone; });
            if (terminate_) break;
            job = std::move(pending_);
            pending_ = Job{};
        }
        Run(job);
        if (!keepConnection_) {
            conn_->Close();
            serverThreadId_.store(0);
        }
        {
            std::lock_guard lk(mutex_);
            busy_.store(false, std::memory_order_release);
        }
        done_.notify_all();
    }
    conn_->Close();
    serverThreadId_.store(0);
    {
        std::lock_guard lk(mutex_);
        exited_.store(true);
    }
    done_.notify_all();
}

void TDbConnector::Fail(const AnsiString& message) {
    Succeeded = false;
    ErrorText = message;
}

bool TDbConnector::Connect(const Job& job) {
    if (conn_->Open()) return true;
    MYSQL* m = mysql_init(nullptr);
    if (!m) {
        Fail({});
        return false;
    }
    const unsigned timeout = 10;
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const AnsiString charset = GetDbCharsetName(*setting_);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, charset.c_str());
    const std::string user = ToServer(setting_->Username);
    const std::string pass = ToServer(job.password);
    const std::string db = ToServer(setting_->Database);
    if (!mysql_real_connect(m, setting_->Hostname.c_str(), user.c_str(),
                            setting_->DoNotUsePassword ? nullptr : pass.c_str(), db.empty() ? nullptr : db.c_str(),
                            static_cast<unsigned>(setting_->Port), nullptr,
                            CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        const unsigned number = mysql_errno(m);
        AnsiString message = FormatErrorMessage(mysql_error(m));
        if (number == ER_ACCESS_DENIED_ERROR) message = DbLoginHintText() + "\r\n" + message;
        mysql_close(m);
        Fail(message);
        // Only a password the server refused is asked for again: a server that is down or
        // out of reach says nothing of it.
        if (number == ER_ACCESS_DENIED_ERROR || number == ER_ACCESS_DENIED_NO_PASSWORD_ERROR) {
            setting_->EnteredPassword.clear();
            std::lock_guard lk(mutex_);
            if (password_ == job.password) password_.clear();
        }
        return false;
    }
    conn_->mysql = m;
    serverThreadId_.store(mysql_thread_id(m));
    return true;
}

// A statement that only reads: running it twice does no harm.
static bool IsReadingStatement(std::string_view sql) {
    size_t i = 0;
    for (;;) {
        while (i < sql.size() && (static_cast<unsigned char>(sql[i]) <= ' ' || sql[i] == '(')) ++i;
        if (sql.substr(i, 2) == "/*") {
            const size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
        } else if (sql.substr(i, 2) == "--" || sql.substr(i, 1) == "#") {
            const size_t end = sql.find('\n', i);
            if (end == std::string_view::npos) return false;
            i = end + 1;
        } else {
            break;
        }
    }
    size_t e = i;
    while (e < sql.size() && std::isalpha(static_cast<unsigned char>(sql[e]))) ++e;
    const AnsiString word = UpperAscii(sql.substr(i, e - i));
    if (word == "SELECT") {
        // SELECT ... INTO a file or variables, or taking locks, is not a plain read.
        const AnsiString upper = UpperAscii(sql);
        return upper.find(" INTO ") == std::string::npos && upper.find("FOR UPDATE") == std::string::npos &&
               upper.find("LOCK") == std::string::npos && upper.find(';', e) == std::string::npos;
    }
    return word == "SHOW" || word == "DESCRIBE" || word == "DESC" || word == "EXPLAIN";
}

void TDbConnector::Run(Job& job) {
    if (job.command == dcNone) return;
    const bool reused = conn_->Open();
    if (stopRequested_.load() || !Connect(job)) return;
    running_.store(true);
    auto runCommand = [&] {
        switch (job.command) {
            case dcListTables: RunListTables(); break;
            case dcTableStructure: RunTableStructure(job); break;
            case dcOpenQuery: RunOpenQuery(job); break;
            case dcApplyChanges: RunApplyChanges(job); break;
            case dcExecute: RunExecute(job); break;
            case dcExport: RunExport(job); break;
            default: break;
        }
    };
    if (!stopRequested_.load()) runCommand();
    // A kept connection the server has closed meanwhile (a restart, its idle time-out):
    // connect again. A read is repeated once; anything else is reported as failed, since
    // whether the server did it cannot be known, and the next command gets the new
    // connection.
    if (conn_->Lost() && !stopRequested_.load()) {
        conn_->Close();
        serverThreadId_.store(0);
        const bool repeatable = job.command == dcListTables || job.command == dcTableStructure ||
                                ((job.command == dcOpenQuery || job.command == dcExport) && IsReadingStatement(job.param2));
        if (!Succeeded && reused && repeatable && Connect(job) && !stopRequested_.load()) runCommand();
    }
    {
        // Under the lock: Stop's last-resort cancel must not meet a connection being closed.
        std::lock_guard lk(mutex_);
        running_.store(false);
    }
    if (stopRequested_.load()) {
        // Only the rows an interrupted fetch had already taken are kept.
        if (job.command != dcOpenQuery) DataSet.reset();
        Succeeded = false;
    }
}

void TDbConnector::RunListTables() {
    Tables.clear();
    MYSQL_RES* res = nullptr;
    std::string error;
    unsigned number = 0;
    if (!conn_->Run(ToServer(CharsetStatement()) + " SHOW TABLES", &res, error, number)) {
        Fail(FormatErrorMessage(error));
        return;
    }
    while (res) {
        MYSQL_ROW row = mysql_fetch_row(res);
        if (!row) break;
        const unsigned long* len = mysql_fetch_lengths(res);
        Tables.push_back(FromServer(std::string_view(row[0], len[0])));
    }
    if (res) mysql_free_result(res);
    std::sort(Tables.begin(), Tables.end(), [](const AnsiString& a, const AnsiString& b) {
        return UpperAscii(a) < UpperAscii(b);
    });
    Succeeded = true;
    ErrorText.clear();
}

namespace {

struct Rows {
    ResultColumns columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

Rows ReadAll(MYSQL_RES* res) {
    Rows r;
    if (!res) return r;
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* f = mysql_fetch_fields(res);
    for (unsigned i = 0; i < n; ++i) r.columns.names.emplace_back(f[i].name, f[i].name_length);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        std::vector<std::optional<std::string>> values;
        for (unsigned i = 0; i < n; ++i) {
            if (row[i]) values.emplace_back(std::string(row[i], len[i]));
            else values.emplace_back(std::nullopt);
        }
        r.rows.push_back(std::move(values));
    }
    mysql_free_result(res);
    return r;
}

std::string Cell(const std::vector<std::optional<std::string>>& row, int col) {
    if (col < 0 || static_cast<size_t>(col) >= row.size() || !row[static_cast<size_t>(col)]) return {};
    return *row[static_cast<size_t>(col)];
}

// A result column taken straight from one of the named columns of `table` (server bytes).
bool IsColumnOf(const MYSQL_FIELD& f, const std::string& table, const std::vector<std::string>& columns) {
    if (columns.empty() || std::string_view(f.org_table, f.org_table_length) != table) return false;
    const std::string_view column(f.org_name, f.org_name_length);
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

} // namespace

void TDbConnector::RunTableStructure(const Job& job) {
    const std::string prefix = ToServer(CharsetStatement());
    MYSQL_RES* res = nullptr;
    std::string error;
    unsigned number = 0;
    // The catalogue holds all a column has (the exact default, character set, collation,
    // comment, generation), which SHOW COLUMNS partly leaves out.
    const std::string columns =
        " SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, CHARACTER_SET_NAME, COLLATION_NAME,"
        " COLUMN_COMMENT, IS_GENERATED, GENERATION_EXPRESSION FROM information_schema.COLUMNS"
        " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " + std::string(QuoteValue(ToServer(job.param2))) +
        " ORDER BY ORDINAL_POSITION";
    if (!conn_->Run(prefix + columns, &res, error, number)) {
        Fail(FormatErrorMessage(error));
        return;
    }
    Rows cols = ReadAll(res);
    if (cols.rows.empty()) {
        // No such table: the server's own message.
        if (!conn_->Run(prefix + " SHOW COLUMNS FROM " + ToServer(QuoteSqlIdentifier(job.param2)), &res, error, number)) {
            Fail(FormatErrorMessage(error));
            return;
        }
        if (res) mysql_free_result(res);
    }
    Fields.Clear();
    for (const auto& row : cols.rows) {
        TDbField f;
        f.Name = FromServer(Cell(row, 0));
        f.DataType = FromServer(Cell(row, 1));
        f.NotNull = UpperAscii(Cell(row, 2)) != "YES";
        const std::string extra = Cell(row, 4);
        const AnsiString upperExtra = UpperAscii(extra);
        f.AutoIncrement = upperExtra.find("AUTO_INCREMENT") != std::string::npos;
        f.Invisible = upperExtra.find("INVISIBLE") != std::string::npos;
        const size_t onUpdate = upperExtra.find("ON UPDATE ");
        if (onUpdate != std::string::npos) {
            const std::string expr = extra.substr(onUpdate + 10, extra.find(' ', onUpdate + 10) - (onUpdate + 10));
            if (IsCurrentTimestampExpression(expr)) f.OnUpdate = expr;
        }
        // The default as the server writes it: 'text' (quoted in its own way), NULL for
        // none, anything else an expression or a number.
        const std::optional<std::string>& def = row.size() > 3 ? row[3] : std::optional<std::string>();
        if (def && *def != "NULL") {
            AnsiString text;
            if (UnquoteSqlString(*def, text)) {
                f.DefaultKind = TDbDefaultKind::Literal;
                f.DefaultValue = FromServer(text);
            } else {
                f.DefaultKind = TDbDefaultKind::Expression;
                f.DefaultValue = FromServer(*def);
            }
        }
        f.Charset = FromServer(Cell(row, 5));
        f.Collation = FromServer(Cell(row, 6));
        f.Comment = FromServer(Cell(row, 7));
        if (UpperAscii(Cell(row, 8)) == "ALWAYS") {
            f.Generated = FromServer(Cell(row, 9));
            f.GeneratedStored = upperExtra.find("STORED") != std::string::npos ||
                                upperExtra.find("PERSISTENT") != std::string::npos;
        }
        Fields.Add(std::move(f));
    }
    if (!conn_->Run(prefix + " SHOW KEYS FROM " + ToServer(QuoteSqlIdentifier(job.param2)), &res, error, number)) {
        Fail(FormatErrorMessage(error));
        return;
    }
    Rows keys = ReadAll(res);
    // The table as the server itself writes it, checks and options included: the structure
    // an SQL export puts in front of the rows, as the standard dump does.
    CreateTableText.clear();
    if (!conn_->Run(prefix + " SHOW CREATE TABLE " + ToServer(QuoteSqlIdentifier(job.param2)), &res, error, number)) {
        Fail(FormatErrorMessage(error));
        return;
    }
    {
        Rows create = ReadAll(res);
        // A view answers with its CREATE VIEW: its rows go into a table built from the columns.
        if (!create.rows.empty() && !create.columns.names.empty() && create.columns.names[0] == "Table")
            CreateTableText = FromServer(Cell(create.rows[0], 1));
    }
    Indexes.Clear();
    const int indexType = keys.columns.Find("Index_type");
    for (const auto& row : keys.rows) {
        const AnsiString name = FromServer(Cell(row, 2));
        TDbIndex* index = Indexes.FindByName(name);
        if (!index) {
            Indexes.Add(TDbIndex{name, ikIndex, {}});
            index = &Indexes.Items.back();
        }
        if (UpperAscii(name) == "PRIMARY") index->Kind = ikPrimary;
        else if (Cell(row, 1) == "0") index->Kind = ikUnique;
        else if (indexType >= 0 && UpperAscii(Cell(row, indexType)) == "FULLTEXT") index->Kind = ikFulltext;
        else index->Kind = ikIndex;
        index->FieldNames.push_back(FromServer(Cell(row, 4)));
    }
    Succeeded = true;
    ErrorText.clear();
}

TDbDataField TDbConnector::ResultField(const MYSQL_FIELD& f) const {
    TDbDataField field;
    field.Name = FromServer(std::string_view(f.name, f.name_length));
    field.OrgName = FromServer(std::string_view(f.org_name, f.org_name_length));
    field.DataType = FieldTypeOf(f);
    field.Required = (f.flags & NOT_NULL_FLAG) != 0;
    field.DisplayWidth = 20;
    if (f.charsetnr == 63 && (field.DataType == TFieldType::ftBlob || field.DataType == TFieldType::ftBytes ||
                              field.DataType == TFieldType::ftVarBytes)) {
        field.Tag = 0;  // bytes, never text of a character set
        field.Binary = true;
    } else {
        field.Tag = setting_->Encoding;
    }
    return field;
}

namespace {

// A FLOAT in an SQL statement: the shortest text that the server reads back (as a double,
// then rounded to the column's float) to the same bits and that stays within the column's
// range. The shortest round-trip text of the largest float (3.4028235e+38) lies above it
// and is refused on reload, so a text rounded toward zero is tried at each length too.
std::string SqlFloatText(float f) {
    char buf[64];
    const std::to_chars_result shortest = std::to_chars(buf, buf + sizeof buf, f);
    if (!std::isfinite(f)) return std::string(buf, shortest.ptr);
    // The significant digits of the shortest text: no length below it can read back.
    std::string digits;
    for (const char* c = buf; c < shortest.ptr && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    const size_t first = digits.find_first_not_of('0');
    const size_t last = digits.find_last_not_of('0');
    const int start = first == std::string::npos ? 1 : static_cast<int>(last - first + 1);
    const auto fits = [f](const std::string& text) {
        const double d = std::strtod(text.c_str(), nullptr);
        return static_cast<float>(d) == f && std::fabs(d) <= std::numeric_limits<float>::max();
    };
    for (int p = std::max(start, 1); p <= 9; ++p) {
        std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::general, p);
        if (fits(std::string(buf, r.ptr))) return std::string(buf, r.ptr);
        r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::scientific, p - 1);
        const std::string nearest(buf, r.ptr);
        // The same length one unit lower in magnitude in its last digit.
        const size_t e = nearest.find('e');
        const bool negative = nearest[0] == '-';
        std::string mantissa;
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (nearest[i] != '.') mantissa += nearest[i];
        int exponent = std::atoi(nearest.c_str() + e + 1) - (p - 1);  // value = mantissa * 10^exponent
        size_t i = mantissa.size();
        while (i > 0 && mantissa[i - 1] == '0') mantissa[--i] = '9';
        if (i == 0) continue;
        --mantissa[i - 1];
        if (mantissa.size() > 1 && mantissa[0] == '0') mantissa.erase(0, 1);
        std::string lower = negative ? "-" : "";
        lower += mantissa[0];
        if (mantissa.size() > 1) lower += "." + mantissa.substr(1);
        exponent += static_cast<int>(mantissa.size()) - 1;
        lower += exponent < 0 ? "e-" : "e+";
        lower += (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
        if (fits(lower)) return lower;
    }
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
    return std::string(buf, r.ptr);
}

// A FLOAT or DOUBLE as text: for SQL statements FLOAT as SqlFloatText gives it and DOUBLE
// with the 17 significant digits that bring it back bit for bit; otherwise the shortest
// text that does.
std::string FloatText(double value, bool isFloat, bool forSql) {
    char buf[64];
    std::to_chars_result r;
    if (isFloat) {
        const float f = static_cast<float>(value);
        if (forSql) return SqlFloatText(f);
        r = std::to_chars(buf, buf + sizeof buf, f);
    } else {
        r = forSql ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17)
                   : std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

void SetValue(TDbValue& v, const char* data, size_t size) {
    if (v) v->assign(data, size);
    else v.emplace(data, size);
}

enum class FetchResult { Done, Failed, NotPreparable };

// The rows of a statement through the binary protocol, one at a time (nothing is held by
// the client library): FLOAT and DOUBLE arrive as their stored values, everything else as
// the library's text of it.
FetchResult FetchPrepared(MYSQL* m, const std::string& sql, bool fixedDigits,
                          const std::function<void(MYSQL_FIELD*, unsigned)>& onFields,
                          const std::function<void(const std::vector<TDbValue>&)>& onRow, std::string& error,
                          unsigned& number) {
    MYSQL_STMT* st = mysql_stmt_init(m);
    if (!st) {
        error = mysql_error(m);
        number = mysql_errno(m);
        return FetchResult::Failed;
    }
    struct Closer {
        MYSQL_STMT* st;
        MYSQL_RES* meta = nullptr;
        ~Closer() {
            if (meta) mysql_free_result(meta);
            mysql_stmt_close(st);
        }
    } closer{st};
    auto fail = [&] {
        error = mysql_stmt_error(st);
        number = mysql_stmt_errno(st);
        if (number == 0 || error.empty()) {  // a lost connection is told on the connection only
            error = mysql_error(m);
            number = mysql_errno(m);
        }
        return FetchResult::Failed;
    };
    if (mysql_stmt_prepare(st, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        if (mysql_stmt_errno(st) == ER_UNSUPPORTED_PS) return FetchResult::NotPreparable;
        return fail();
    }
    // A statement without rows is left to the plain protocol, as are several statements.
    if (mysql_stmt_field_count(st) == 0) return FetchResult::NotPreparable;
    closer.meta = mysql_stmt_result_metadata(st);
    if (!closer.meta) return fail();
    if (mysql_stmt_execute(st) != 0) return fail();
    const unsigned n = mysql_num_fields(closer.meta);
    MYSQL_FIELD* f = mysql_fetch_fields(closer.meta);
    onFields(f, n);
    std::vector<MYSQL_BIND> bind(n);
    std::vector<std::string> buffers(n);
    std::vector<unsigned long> lengths(n);
    std::vector<my_bool> nulls(n), errors(n);
    std::vector<double> doubles(n);
    std::vector<float> floats(n);
    for (unsigned i = 0; i < n; ++i) {
        MYSQL_BIND& b = bind[i];
        std::memset(&b, 0, sizeof b);
        b.length = &lengths[i];
        b.is_null = &nulls[i];
        b.error = &errors[i];
        if (f[i].type == MYSQL_TYPE_FLOAT) {
            b.buffer_type = MYSQL_TYPE_FLOAT;
            b.buffer = &floats[i];
        } else if (f[i].type == MYSQL_TYPE_DOUBLE) {
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &doubles[i];
        } else {
            buffers[i].resize(256);
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = buffers[i].data();
            b.buffer_length = static_cast<unsigned long>(buffers[i].size());
        }
    }
    if (mysql_stmt_bind_result(st, bind.data()) != 0) return fail();
    std::vector<TDbValue> values(n);
    for (;;) {
        const int rc = mysql_stmt_fetch(st);
        if (rc == MYSQL_NO_DATA) break;
        if (rc == 1) return fail();
        bool rebind = false;
        for (unsigned i = 0; i < n; ++i) {
            if (nulls[i]) {
                values[i].reset();
            } else if (f[i].type == MYSQL_TYPE_FLOAT) {
                const std::string t = FloatText(floats[i], true, fixedDigits);
                SetValue(values[i], t.data(), t.size());
            } else if (f[i].type == MYSQL_TYPE_DOUBLE) {
                const std::string t = FloatText(doubles[i], false, fixedDigits);
                SetValue(values[i], t.data(), t.size());
            } else {
                if (lengths[i] > buffers[i].size()) {
                    // Longer than the buffer: fetch the whole value into a larger one.
                    buffers[i].resize(lengths[i]);
                    bind[i].buffer = buffers[i].data();
                    bind[i].buffer_length = lengths[i];
                    if (mysql_stmt_fetch_column(st, &bind[i], i, 0) != 0) return fail();
                    rebind = true;
                }
                SetValue(values[i], buffers[i].data(), lengths[i]);
            }
        }
        if (rebind && mysql_stmt_bind_result(st, bind.data()) != 0) return fail();
        onRow(values);
    }
    return FetchResult::Done;
}

// The rows of a statement through the plain protocol, one at a time.
bool FetchText(MYSQL* m, const std::string& sql, const std::function<void(MYSQL_FIELD*, unsigned)>& onFields,
               const std::function<void(const std::vector<TDbValue>&)>& onRow, std::string& error, unsigned& number) {
    auto fail = [&] {
        error = mysql_error(m);
        number = mysql_errno(m);
        while (mysql_more_results(m) && mysql_next_result(m) == 0)
            if (MYSQL_RES* r = mysql_use_result(m)) mysql_free_result(r);
        return false;
    };
    if (mysql_real_query(m, sql.data(), static_cast<unsigned long>(sql.size())) != 0) return fail();
    bool rowsSeen = false;
    for (;;) {
        MYSQL_RES* res = mysql_use_result(m);
        if (res) {
            // The last result with rows is the export (earlier ones are read past).
            const unsigned n = mysql_num_fields(res);
            if (!mysql_more_results(m) || !rowsSeen) {
                onFields(mysql_fetch_fields(res), n);
                rowsSeen = true;
            }
            std::vector<TDbValue> values(n);
            while (MYSQL_ROW row = mysql_fetch_row(res)) {
                const unsigned long* len = mysql_fetch_lengths(res);
                for (unsigned i = 0; i < n; ++i) {
                    if (row[i]) SetValue(values[i], row[i], len[i]);
                    else values[i].reset();
                }
                onRow(values);
            }
            const bool broken = mysql_errno(m) != 0;
            mysql_free_result(res);
            if (broken) return fail();
        } else if (mysql_field_count(m) != 0) {
            return fail();
        }
        const int next = mysql_next_result(m);
        if (next == -1) return true;
        if (next > 0) return fail();
    }
}

} // namespace

// Sends the profile's character-set statement; false (the failure reported) when it fails.
bool TDbConnector::RunCharsetStatement() {
    std::string error;
    unsigned number = 0;
    const std::string charset = ToServer(CharsetStatement());
    if (!TrimBlanks(charset).empty() && !conn_->Run(charset, nullptr, error, number)) {
        Fail(FormatErrorMessage(error));
        return false;
    }
    return true;
}

void TDbConnector::RunExport(const Job& job) {
    ExportedRows = 0;
    ExportText.clear();
    const TDbExporter& ex = *job.exporter;
    if (!RunCharsetStatement()) return;
    std::string error;
    unsigned number = 0;
    const bool grid = ex.Format == dfRtf || ex.Format == dfExcel;
    std::optional<foundation::StreamedFileWriter> file;
    std::string piece, whole;
    std::vector<TDbDataField> fields;
    std::unique_ptr<TDbDataSet> gridRows;
    int64_t rows = 0;
    try {
        if (!job.fileName.empty() && !grid) file.emplace(job.fileName);
        // A dump's rows leave out the columns the server computes (it refuses a value for one).
        const std::string exportTable = ToServer(ex.TableName);
        std::vector<std::string> generated, invisible;
        std::string sql = ToServer(job.param2);
        if (ex.Format == dfSql && ex.InsertData && !exportTable.empty()) {
            generated = GeneratedColumns({}, exportTable);
            // SELECT * leaves INVISIBLE columns out: a dump without them loses their values.
            std::string selectAll;
            if (ex.SqlText.empty()) invisible = InvisibleColumns(exportTable, selectAll);
            if (!selectAll.empty()) sql = std::move(selectAll);
        }
        auto flush = [&] {
            if (file) file->Write(piece);
            else whole += piece;
            piece.clear();
        };
        auto onFields = [&](MYSQL_FIELD* f, unsigned n) {
            fields.clear();
            rows = 0;
            piece.clear();
            whole.clear();
            for (unsigned i = 0; i < n; ++i) {
                fields.push_back(ResultField(f[i]));
                fields.back().Generated = IsColumnOf(f[i], exportTable, generated);
                fields.back().Invisible = IsColumnOf(f[i], exportTable, invisible);
            }
            if (grid) {
                gridRows = std::make_unique<TDbDataSet>();
                gridRows->Fields = fields;
            } else {
                ex.WriteHead(piece, fields, job.fullPage);
            }
        };
        auto onRow = [&](const std::vector<TDbValue>& values) {
            ++rows;
            if (grid) {
                gridRows->AddFetched(values);
                return;
            }
            ex.WriteRow(piece, fields, values);
            if (piece.size() >= TDbExporter::kExportChunk) flush();
        };
        FetchResult result = FetchPrepared(conn_->mysql, sql, ex.Format == dfSql, onFields, onRow, error, number);
        if (result == FetchResult::NotPreparable) {
            result = FetchText(conn_->mysql, sql, onFields, onRow, error, number) ? FetchResult::Done : FetchResult::Failed;
        }
        if (stopRequested_.load()) return;
        if (result != FetchResult::Done) {
            conn_->lastErrorNumber = number;
            Fail(FormatErrorMessage(error));
            return;  // the file, unfinished, is dropped; the old one stays
        }
        if (grid) {
            if (!gridRows) gridRows = std::make_unique<TDbDataSet>();
            TDbExporter copy = ex;
            copy.DataSet = gridRows.get();
            const std::string bytes = copy.BuildFile();
            if (!job.fileName.empty()) foundation::WriteWholeFile(bytes, job.fileName);
        } else {
            if (fields.empty()) ex.WriteHead(piece, fields, job.fullPage);
            ex.WriteTail(piece, job.fullPage, rows);
            flush();
            if (file) file->Commit();
            else ExportText = ex.ToProgramText(std::move(whole));
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    ExportedRows = rows;
    Succeeded = true;
    ErrorText.clear();
}

void TDbConnector::RunOpenQuery(const Job& job) {
    std::string error;
    unsigned number = 0;
    std::unique_ptr<TDbDataSet> ds;
    std::string table, schema;
    bool oneTable = true;
    bool cutShort = false;  // a stop ended the rows of the result in ds
    bool more = false;      // the row limit left rows of the result out
    // A preview has the server send one row past it and no more: freeing a result reads
    // every row still to come, which for a large query costs as much as the whole export.
    // (A LIMIT the statement gives itself takes precedence; such rows still stream by.)
    const bool limited =
        job.maxRows > 0 && conn_->Run("SET SESSION sql_select_limit = " + std::to_string(job.maxRows + 1), nullptr, error, number);
    // The last result with rows is the one shown; its rows go straight into the data set.
    const bool ok = conn_->RunStreamed(
        ToServer(CharsetStatement() + job.param2),
        [&](MYSQL_RES* res) {
            auto rows = std::make_unique<TDbDataSet>();
            std::string t0, d0;
            bool one = true;
            const unsigned n = mysql_num_fields(res);
            MYSQL_FIELD* f = mysql_fetch_fields(res);
            for (unsigned i = 0; i < n; ++i) {
                TDbDataField field = ResultField(f[i]);
                const std::string t(f[i].org_table, f[i].org_table_length), d(f[i].db, f[i].db_length);
                if (i == 0) t0 = t, d0 = d;
                if (t.empty() || t != t0 || d != d0 || field.OrgName.empty()) one = false;
                rows->Fields.push_back(std::move(field));
            }
            // A stop is seen between rows: the rows taken so far stay, the rest is left to
            // the server's cancel (freeing the result then reads only what is already on
            // the way). A result that only began after the stop is not used at all.
            if (stopRequested_.load(std::memory_order_relaxed)) return;
            bool left = false;
            for (;;) {
                if (stopRequested_.load(std::memory_order_relaxed)) {
                    cutShort = true;
                    break;
                }
                MYSQL_ROW row = mysql_fetch_row(res);
                if (!row) break;
                // Past the limit the rest only streams by (freeing the result reads it).
                if (job.maxRows > 0 && rows->RecordCount() >= job.maxRows) {
                    left = true;
                    break;
                }
                rows->AddFetchedRow(row, mysql_fetch_lengths(res));
                if ((rows->RecordCount() & 1023) == 1) fetchedRows_.store(rows->RecordCount(), std::memory_order_relaxed);
            }
            fetchedRows_.store(rows->RecordCount(), std::memory_order_relaxed);
            ds = std::move(rows);
            more = left;
            table = std::move(t0);
            schema = std::move(d0);
            oneTable = one;
        },
        error, number);
    if (limited) {
        std::string ignored;
        unsigned ignoredNumber = 0;
        conn_->Run("SET SESSION sql_select_limit = DEFAULT", nullptr, ignored, ignoredNumber);
    }
    if (stopRequested_.load()) {
        // The rows read before the stop, for a caller that shows them; not locatable for
        // changes (the key lookup is not run). An earlier, whole result is not what the
        // statement shows: nothing then.
        if (cutShort) DataSet = std::move(ds);
        return;
    }
    if (!ok) {
        Fail(FormatErrorMessage(error));
        return;
    }
    if (!ds) ds = std::make_unique<TDbDataSet>();
    if (oneTable && !ds->Fields.empty()) {
        const std::vector<std::string> generated = GeneratedColumns(schema, table);
        for (auto& field : ds->Fields)
            field.Generated = std::find(generated.begin(), generated.end(), ToServer(field.OrgName)) != generated.end();
    }
    // Rows are located by the primary key, else by a unique key of NOT NULL columns, when
    // the result holds all its columns; otherwise by every column.
    if (oneTable && !ds->Fields.empty()) {
        MYSQL_RES* keysRes = nullptr;
        const std::string sql = "SHOW KEYS FROM " + QuoteSqlIdentifier(schema) + "." + QuoteSqlIdentifier(table);
        if (conn_->Run(sql, &keysRes, error, number)) {
            Rows keys = ReadAll(keysRes);
            const int nullCol = keys.columns.Find("Null");
            std::vector<std::pair<std::string, std::vector<std::string>>> order;  // in server order
            std::vector<std::string> nullable;
            for (const auto& row : keys.rows) {
                if (Cell(row, 1) != "0") continue;  // not unique
                const std::string name = Cell(row, 2);
                auto it = std::find_if(order.begin(), order.end(), [&](const auto& p) { return p.first == name; });
                if (it == order.end()) {
                    order.push_back({name, {}});
                    it = order.end() - 1;
                }
                it->second.push_back(Cell(row, 4));
                if (nullCol >= 0 && UpperAscii(Cell(row, nullCol)) == "YES") nullable.push_back(name);
            }
            std::stable_partition(order.begin(), order.end(), [](const auto& p) { return UpperAscii(p.first) == "PRIMARY"; });
            for (const auto& [name, columns] : order) {
                if (std::find(nullable.begin(), nullable.end(), name) != nullable.end()) continue;
                std::vector<int> at;
                for (const auto& c : columns) {
                    const AnsiString col = FromServer(c);
                    int found = -1;
                    for (int i = 0; i < ds->FieldCount(); ++i)
                        if (SameTextAscii(ds->Fields[static_cast<size_t>(i)].OrgName, col)) found = i;
                    if (found < 0) break;
                    at.push_back(found);
                }
                if (at.size() != columns.size()) continue;
                for (int i : at) ds->Fields[static_cast<size_t>(i)].InKey = true;
                break;
            }
        }
    }
    DataSet = std::move(ds);
    MoreRows = more;
    Succeeded = true;
    ErrorText.clear();
}

void TDbConnector::RunApplyChanges(const Job& job) {
    ReconcileData.clear();
    ErrorCount = 0;
    if (!RunCharsetStatement()) return;
    std::string error;
    unsigned number = 0;
    const auto& fields = job.deltaFields;
    auto column = [&](size_t i) {
        return ToServer(QuoteSqlIdentifier(fields[i].OrgName.empty() ? fields[i].Name : fields[i].OrgName));
    };
    auto literal = [&](const TDbValue& v) { return v ? std::string(QuoteValue(*v)) : std::string("NULL"); };
    std::vector<size_t> locate;
    for (size_t i = 0; i < fields.size(); ++i)
        for (const auto& k : job.keyFields)
            if (fields[i].Name == k) locate.push_back(i);
    if (locate.empty())
        for (size_t i = 0; i < fields.size(); ++i) locate.push_back(i);
    auto where = [&](const TDbRecord& r) {
        std::string w;
        for (size_t i : locate) {
            if (!w.empty()) w += " AND ";
            // A FLOAT or DOUBLE value came as the server's shortest text, which is not the
            // stored value: compared as that text, the row read is the row found.
            if (fields[i].DataType == TFieldType::ftFloat) w += "CAST(" + column(i) + " AS CHAR)";
            else w += column(i);
            w += " <=> " + literal(r.OldValues[i]);
        }
        return " WHERE " + w + " LIMIT 1";
    };
    const std::string table = ToServer(QuoteSqlIdentifier(job.param2));
    for (const auto& r : job.delta) {
        std::string sql;
        if (r.Status == TUpdateStatus::usInserted) {
            std::string cols, vals;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (i) cols += ", ", vals += ", ";
                cols += column(i);
                vals += literal(r.Values[i]);
            }
            sql = "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
        } else if (r.Status == TUpdateStatus::usModified) {
            std::string set;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (r.Values[i] == r.OldValues[i]) continue;
                if (!set.empty()) set += ", ";
                set += column(i) + " = " + literal(r.Values[i]);
            }
            if (set.empty()) continue;
            sql = "UPDATE " + table + " SET " + set + where(r);
        } else if (r.Status == TUpdateStatus::usDeleted) {
            sql = "DELETE FROM " + table + where(r);
        } else {
            continue;
        }
        if (!conn_->Run(sql, nullptr, error, number)) {
            ReconcileData.push_back({r.Id, FormatErrorMessage(error)});
        } else if (r.Status != TUpdateStatus::usInserted && conn_->affected == 0) {
            ReconcileData.push_back({r.Id, FromUtf8("Rekord nie został odnaleziony lub został zmieniony przez innego użytkownika.")});
        }
    }
    ErrorCount = static_cast<int>(ReconcileData.size());
    Succeeded = true;
    ErrorText.clear();
}

AnsiString TDbConnector::QuoteValue(std::string_view text) const {
    // The client library knows the connection's character set and whether the server
    // reads backslashes as escapes.
    std::string out(text.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(conn_->mysql, out.data(), text.data(), static_cast<unsigned long>(text.size()));
    out.resize(n);
    return "'" + out + "'";
}

std::vector<std::string> TDbConnector::GeneratedColumns(const std::string& schema, const std::string& table) {
    std::vector<std::string> names;
    const std::string sql = "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                            (schema.empty() ? std::string("DATABASE()") : QuoteValue(schema)) +
                            " AND TABLE_NAME = " + QuoteValue(table) + " AND IS_GENERATED = 'ALWAYS'";
    MYSQL_RES* res = nullptr;
    std::string error;
    unsigned number = 0;
    if (conn_->Run(sql, &res, error, number))
        for (const auto& row : ReadAll(res).rows) names.push_back(Cell(row, 0));
    return names;
}

std::vector<std::string> TDbConnector::InvisibleColumns(const std::string& table, std::string& selectAll) {
    selectAll.clear();
    const std::string sql = "SELECT COLUMN_NAME, EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                            " AND TABLE_NAME = " + QuoteValue(table) + " ORDER BY ORDINAL_POSITION";
    MYSQL_RES* res = nullptr;
    std::string error;
    unsigned number = 0;
    if (!conn_->Run(sql, &res, error, number)) return {};
    std::vector<std::string> invisible;
    std::string list;
    const auto quote = [](const std::string& name) {
        std::string q = "`";
        for (char c : name) q += c == '`' ? std::string("``") : std::string(1, c);
        return q + "`";
    };
    for (const auto& row : ReadAll(res).rows) {
        std::string extra = Cell(row, 1);
        for (char& c : extra) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extra.find("INVISIBLE") != std::string::npos) invisible.push_back(Cell(row, 0));
        list += (list.empty() ? "" : ", ") + quote(Cell(row, 0));
    }
    if (!invisible.empty() && !list.empty()) selectAll = "SELECT " + list + " FROM " + quote(table);
    return invisible;
}

void TDbConnector::RunExecute(const Job& job) {
    std::string error;
    unsigned number = 0;
    const AnsiString statement = job.build ? job.build([this](std::string_view t) { return QuoteValue(t); }) : job.param2;
    const bool ok = conn_->Run(ToServer(CharsetStatement() + statement), nullptr, error, number);
    if (!ok) {
        Fail(FormatErrorMessage(error));
        return;
    }
    Succeeded = true;
    ErrorText.clear();
}

} // namespace database
