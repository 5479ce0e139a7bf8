// Server profiles with their favourites, the list of profiles, the SQL paste formats and
// the table of character sets a profile may choose.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_sql_query.h"
#include "foundation/encoding_code.h"

namespace database {

// Set by the settings import, which has just written the settings tree and ends the
// program: the exit save of the profiles must not overwrite it.
extern bool SettingsImported;

// A sorted list of names compared without letter case, duplicates ignored.
class TSortedNameList {
public:
    std::vector<AnsiString> Items;

    // False when an equal entry (letter case ignored) is already there.
    bool Add(std::string_view s);
    bool Contains(std::string_view s) const;
    bool Delete(int index);
    int Count() const { return static_cast<int>(Items.size()); }
    // The lines of the text, sorted, duplicates dropped.
    void SetText(std::string_view text);
    // Every line followed by CR LF.
    AnsiString GetText() const;
};

class TDbSqlQueries {
public:
    std::vector<TDbSqlQuery> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TDbSqlQuery& GetQuery(int index) { return Items.at(static_cast<size_t>(index)); }
    bool Contains(const TDbSqlQuery& q) const;
    // Read and write the favourite queries of one profile key (full key path).
    void LoadFromRegistry(std::string_view profileKey);
    void SaveToRegistry(std::string_view profileKey) const;
};

inline constexpr const char* kDefaultSetCharsetStatement = "SET NAMES `%s`; SET CHARACTER SET `%s`; ";

class TDbServerSetting {
public:
    AnsiString Name;
    AnsiString Hostname;
    int Port = 3306;
    AnsiString Username;
    AnsiString Password;  // plain in memory only
    bool DoNotUsePassword = false;
    AnsiString SetCharsetStatement;
    AnsiString EnteredPassword;  // typed at connection time; never stored
    int Encoding = 0;
    AnsiString Database;
    AnsiString GroupName;
    TSortedNameList FavouriteTables;
    TDbSqlQueries FavouriteQueries;
    TSortedNameList FavouriteQueriesStrings;
};

// The character-set choices of a profile, by Encoding index.
struct DbCharsetRow {
    const char* caption;        // UTF-8, as the profile dialog shows it
    const char* mysqlName;      // the server's name; empty for row 0 (from the ANSI code page)
    foundation::TEncodingCode encoding;  // conversion of texts; 0 = unchanged
};
const std::vector<DbCharsetRow>& DbCharsetTable();
// The MySQL name of the profile's character set; rows outside 1..10 behave as row 0, whose
// name is the server's name of the ANSI code page (latin1 for 1252), or utf8mb4 for a code
// page the server does not hold.
AnsiString GetDbCharsetName(const TDbServerSetting& profile);
// The encoding code texts are converted with; for row 0 and unknown rows 0 (unchanged),
// or UTF-8 when the ANSI code page travels as utf8mb4.
foundation::TEncodingCode GetDbTextEncoding(int encodingIndex);

class TDbServersList {
public:
    std::vector<std::unique_ptr<TDbServerSetting>> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TDbServerSetting* GetServer(int index) { return Items.at(static_cast<size_t>(index)).get(); }
    TDbServerSetting* FindServer(std::string_view name);
    // Removes the profile and saves the list.
    void DeleteServer(std::string_view name);
    void SortByName();
    TDbServerSetting* Add(std::unique_ptr<TDbServerSetting> profile);
    // Appends the profiles of the settings tree (a broken profile is left out).
    void LoadFromRegistry();
    void SaveToRegistry();
};

class TDBServerPasteSQLFormatList {
public:
    std::vector<AnsiString> Items;

    void Add(std::string_view text) { Items.emplace_back(text); }
    int Count() const { return static_cast<int>(Items.size()); }
    AnsiString GetFormat(int index) const;
    bool Replace(int index, std::string_view text);
    bool Delete(int index);
    void Clear() { Items.clear(); }
    // The five built-in formats, only into an empty list.
    void AddDefaultFormats();
    bool LoadFromRegistry();
    bool SaveToRegistry();
};

// The two lists that live from before the main window until the program ends.
extern TDbServersList* DbServersList;
extern TDBServerPasteSQLFormatList* DbPasteSqlFormats;

// Start-up, before the main window: creates both lists (when missing) and loads them;
// after a settings migration it runs again (profiles are appended, formats reloaded).
void LoadDbSettings();
// Program end: saves the formats, then the profiles (skipped while SettingsImported),
// and frees both.
void SaveAndFreeDbSettings();

// The settings-tree keys of the profiles and the paste formats.
AnsiString DbServersKey();
AnsiString DbPasteFormatsKey();

} // namespace database
