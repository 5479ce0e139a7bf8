// The connection worker: runs the tool's database work for one server profile on a thread
// of its own (list tables, read a table's structure, fetch a query, apply a dataset's
// changes, execute a statement), so the window stays responsive while the server answers.
//
// Pattern: create for a profile, call one command, wait until Busy() is false (pumping
// the caller's events), read Succeeded, ErrorText and the results, then the next command.
// Commands take program text and convert it to the profile's character set; results come
// back as program text (dataset values through TDbDataSet::GetText).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "database/db_data_set.h"
#include "database/db_exporter.h"
#include "database/db_server_setting.h"
#include "database/db_structure.h"

struct st_mysql_field;  // the client library's result column

namespace database {

enum TDbCommand : uint8_t { dcNone = 0, dcListTables, dcTableStructure, dcOpenQuery, dcApplyChanges, dcExecute, dcExport };

// Asks the user for a password (main thread). Caption and label are UTF-8; the answer is
// program text. False when the user cancels. Without a hook nobody answers: cancelled.
using TAskPasswordHook = std::function<bool(const std::string& caption, const std::string& label, AnsiString& password)>;
void SetAskPasswordHook(TAskPasswordHook hook);

// The designed texts, as program text.
AnsiString DbInactiveText();       // "Obiekt dostępu do bazy danych nie jest aktywny!"
AnsiString DbNoPasswordText();     // "Brak hasła dostępu do bazy danych - ..."
AnsiString DbLoginHintText();      // "Sprawdź, czy podałeś prawidłową nazwę serwera ..."
AnsiString DbNoFieldsText();       // "Nie można utworzyć tabeli bez pól!"

class TDbConnector {
public:
    // The profile must outlive the worker and stay unchanged while a command runs.
    TDbConnector(TDbServerSetting* setting, bool keepConnection);
    // Ends the loop after the current command, waits for it and closes the connection.
    ~TDbConnector();
    TDbConnector(const TDbConnector&) = delete;
    TDbConnector& operator=(const TDbConnector&) = delete;

    // The five commands (main thread); each returns at once. The database argument is
    // carried but unused: every command works on the profile's Database.
    void ListTables(std::string_view database);
    void ReadTableStructure(std::string_view database, std::string_view table);
    // maxRows > 0 reads only the first rows of the result (a preview); MoreRows then
    // tells whether it had more.
    void OpenQuery(std::string_view database, std::string_view sql, int64_t maxRows = 0);
    void ApplyChanges(std::string_view database, std::string_view table, const TDbDataSet& dataSet);
    void ExecuteSql(std::string_view database, std::string_view sql);
    // Exports the rows of a SELECT with the exporter's settings as they come from the
    // server: into the file (written as the rows arrive, replacing the file only when
    // complete), or into ExportText when the file name is empty. The rows of the text
    // formats are never held all at once (the .xls and RTF writers need the whole grid).
    // FLOAT and DOUBLE values come in their stored precision (the SQL format writes a FLOAT
    // with the fewest digits that reload to the same value within the column's range, a
    // DOUBLE with 17 significant digits). A whole table's SQL dump (the exporter's table
    // without its query) takes every column by name, INVISIBLE ones too, whatever `sql`
    // selects of them. Results: ExportedRows, ExportText.
    void ExportQuery(std::string_view database, std::string_view sql, const TDbExporter& exporter,
                     const AnsiString& fileName, bool fullPage = true);

    // Table statements, run as ExecuteSql runs a statement; their values are quoted on the
    // worker with the connection's own escaping.
    void CreateTable(std::string_view database, std::string_view table, const TDbFields& fields, const TDbIndexes& indexes);
    void RenameTable(std::string_view database, std::string_view table, std::string_view newName);
    void ClearTable(std::string_view database, std::string_view table);
    void DropTable(std::string_view database, std::string_view table);
    void AddColumn(std::string_view database, std::string_view table, std::string_view position, const TDbField& field);
    void ChangeColumn(std::string_view database, std::string_view table, std::string_view position, const TDbField& field,
                      std::string_view oldName);
    void DropColumn(std::string_view database, std::string_view table, std::string_view column);
    void AddIndex(std::string_view table, const TDbIndex& index);
    void ChangeIndex(std::string_view table, std::string_view oldName, const TDbIndex& index);
    void DropIndex(std::string_view table, std::string_view indexName);

    // Cancels the running statement on the server (KILL QUERY through a second
    // connection), lets the thread end and joins it. The worker then takes no command.
    // Nothing of the stopped command is kept, except the rows an OpenQuery had already
    // read when the stop came: DataSet then holds them (fields without key marks).
    void Stop();

    int GetEncoding() const { return setting_->Encoding; }
    bool Busy() const { return busy_.load(std::memory_order_acquire); }
    // The rows an OpenQuery has read so far (for progress; any thread, while it runs).
    int64_t FetchedRows() const { return fetchedRows_.load(std::memory_order_relaxed); }
    // Waits until the command has ended, calling pump (the caller's event processing)
    // every few milliseconds while it waits.
    void WaitWhileBusy(const std::function<void()>& pump = {});

    // "SET NAMES ..." with the profile's character set, as sent in front of statements.
    AnsiString CharsetStatement() const;
    // A server or client message made readable: tabs and runs of blanks become one blank,
    // decoded from the profile's character set.
    AnsiString FormatErrorMessage(std::string_view text) const;

    // Results; read them only while Busy() is false.
    std::vector<AnsiString> Tables;
    TDbFields Fields;
    TDbIndexes Indexes;
    AnsiString CreateTableText;  // ReadTableStructure: the server's SHOW CREATE TABLE text
    std::unique_ptr<TDbDataSet> DataSet;  // the caller takes it over
    bool MoreRows = false;                // OpenQuery with maxRows: rows were left out
    std::vector<TDbReconcileError> ReconcileData;
    int ErrorCount = 0;
    int64_t ExportedRows = 0;
    AnsiString ExportText;  // as TDbExporter::BuildText gives the format
    bool Succeeded = false;
    bool Stopped = false;
    AnsiString ErrorText;

private:
    struct Job {
        TDbCommand command = dcNone;
        AnsiString param1, param2;  // program text
        std::vector<AnsiString> keyFields;
        std::vector<TDbRecord> delta;
        std::vector<TDbDataField> deltaFields;
        AnsiString password;
        // A statement whose values the worker quotes with its connection's escaping.
        std::function<AnsiString(const TSqlValueQuoter&)> build;
        std::shared_ptr<const TDbExporter> exporter;  // dcExport
        AnsiString fileName;                          // dcExport; empty: into ExportText
        bool fullPage = true;                         // dcExport
        int64_t maxRows = 0;                          // dcOpenQuery; 0: all
    };
    struct Connection;
    static Job MakeJob(TDbCommand command, AnsiString param1, AnsiString param2) {
        Job job;
        job.command = command;
        job.param1 = std::move(param1);
        job.param2 = std::move(param2);
        return job;
    }

    bool BeginCommand();  // the stopped and password checks
    void ExecuteBuilt(std::string_view database, AnsiString preview, std::function<AnsiString(const TSqlValueQuoter&)> build);
    // A value between apostrophes, escaped by the client library for this connection.
    AnsiString QuoteValue(std::string_view text) const;
    bool RunCharsetStatement();
    void RunExport(const Job& job);
    TDbDataField ResultField(const ::st_mysql_field& f) const;
    // The generated columns of a table (server bytes; an empty schema is the current database).
    std::vector<std::string> GeneratedColumns(const std::string& schema, const std::string& table);
    // The INVISIBLE columns of a table in the current database, and the SELECT of all its
    // columns by name when it has any (else empty): server bytes.
    std::vector<std::string> InvisibleColumns(const std::string& table, std::string& selectAll);
    bool EnsurePassword();
    void Queue(Job job);
    void Loop();
    void Run(Job& job);
    bool Connect(const Job& job);
    void Fail(const AnsiString& message);
    void RunListTables();
    void RunTableStructure(const Job& job);
    void RunOpenQuery(const Job& job);
    void RunApplyChanges(const Job& job);
    void RunExecute(const Job& job);
    std::string ToServer(std::string_view text) const;
    AnsiString FromServer(std::string_view bytes) const;
    bool KillRunningQuery(const AnsiString& password);

    TDbServerSetting* setting_;
    bool keepConnection_;
    AnsiString password_;  // the connection's password parameter (main thread)
    std::unique_ptr<Connection> conn_;  // worker thread only

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job pending_;
    bool terminate_ = false;
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int64_t> fetchedRows_{0};
    std::atomic<unsigned long> serverThreadId_{0};
    std::atomic<bool> running_{false};  // a statement is on the wire
    std::atomic<bool> exited_{false};   // the loop has ended
    std::thread thread_;
};

} // namespace database
