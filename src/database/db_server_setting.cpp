// Server profiles, favourites and paste formats, and how they live in the settings tree.
#include "database/db_server_setting.h"

#include <algorithm>
#include <charconv>

#include "database/sql_text.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "platform/code_pages.h"
#include "platform/registry.h"

namespace database {

// Two global lists are filled by LoadDbSettings, changed in memory by the program, and written
// back and freed by SaveAndFreeDbSettings. A profile is one registry key holding text values, with
// its favourite tables and queries stored inside it; the paste formats share a key of their own.
// Loading a profile is all or nothing, because it joins the list only after its last value was
// read. While SettingsImported is true, saving the profiles does nothing, so the stored keys stay
// as they are; the paste formats do not look at this flag.
bool SettingsImported = false;
TDbServersList* DbServersList = nullptr;
TDBServerPasteSQLFormatList* DbPasteSqlFormats = nullptr;

namespace {

// Letter case ignored, the way the profile's lists sort.
bool LessText(const AnsiString& a, const AnsiString& b) {
    // The common part decides first; when it is equal the shorter text sorts first, so "ab" comes
    // before "ABC". The casts to unsigned char are needed because toupper is undefined for
    // negative values, which bytes above 127 would give where char is signed.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(a[i])));
        const unsigned char y = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(b[i])));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// CR, LF and CR LF each count as one break. Blank lines inside the text are kept, but a break at
// the very end adds no line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<AnsiString> SplitLinesOf(std::string_view text) {
    std::vector<AnsiString> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line after
            // each one.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// A string value; a value of another type raises, which drops the profile being read.
AnsiString ReadString(platform::Registry& reg, std::string_view key, std::string_view name,
                      std::string_view def) {
    const auto v = reg.Read(key, name);
    if (!v) return AnsiString(def);
    if (v->type != platform::RegType::String)
        throw foundation::Error("Wartość \"" + std::string(name) + "\" nie jest tekstem");
    return v->text;
}

// Numbers are stored as text. A missing value, an empty one, one too large for int or one with
// anything after the digits gives def: " 3307 " is 3307, while "3307x" falls back. A value that is
// not a string still raises, through ReadString.
int ReadNumber(platform::Registry& reg, std::string_view key, std::string_view name, int def) {
    const AnsiString t = TrimBlanks(ReadString(reg, key, name, ""));
    int n = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return def;
    return n;
}

constexpr const char* kTemporaryKeyName = "5CD3DA8D-47AD-4090-9A68-9BE690A98FFE";

const char* const kDefaultFormats[] = {
    "%s",
    "$result = mysql_query(\"%s\", $dbname);",
    "$sql = \"%s\";",
    "$dbresult = $dbconn->Execute(\"%s\");",
    "$result = mysql_query(\"%s\") or die(\"Error in the query\");",
};

} // namespace

// Loading and saving both take their path from here, so the two cannot drift apart.
AnsiString DbServersKey() { return foundation::SettingsKeyPath("DbServers"); }
AnsiString DbPasteFormatsKey() { return foundation::SettingsKeyPath("DbSQLPasteFormats"); }

// --- sorted name lists ---

bool TSortedNameList::Contains(std::string_view s) const {
    // Looks at the items one by one and does not depend on the sort order, as equality here comes
    // from SameTextAscii and not from LessText.
    return std::any_of(Items.begin(), Items.end(), [&](const AnsiString& i) { return SameTextAscii(i, s); });
}

// Refuses a name already present in another letter case, then inserts at the sorted place: "beta"
// goes between "alpha" and "Gamma". The binary search needs Items to be in LessText order already,
// so code that changes Items directly must keep that order.
bool TSortedNameList::Add(std::string_view s) {
    if (Contains(s)) return false;
    AnsiString v(s);
    Items.insert(std::upper_bound(Items.begin(), Items.end(), v, LessText), v);
    return true;
}

bool TSortedNameList::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    Items.erase(Items.begin() + index);
    return true;
}

// Every line goes through Add, so the stored text need not be sorted or free of duplicates; of two
// spellings of one name the first stays.
void TSortedNameList::SetText(std::string_view text) {
    Items.clear();
    for (const auto& l : SplitLinesOf(text)) Add(l);
}

// The inverse of SetText: the break after the last name adds no empty entry when the text is split
// again. A name must not contain a line break itself, or it would come back as two.
AnsiString TSortedNameList::GetText() const {
    AnsiString s;
    for (const auto& i : Items) s += i + "\r\n";
    return s;
}

// --- favourite queries ---

bool TDbSqlQueries::Contains(const TDbSqlQuery& q) const {
    return std::any_of(Items.begin(), Items.end(), [&](const TDbSqlQuery& i) { return i.SameAs(q); });
}

// The count decides what is read: 2 reads FavouriteQueries_0 and FavouriteQueries_1. A missing or
// negative count leaves the list empty, and a missing numbered value still makes an entry, loaded
// from empty text.
void TDbSqlQueries::LoadFromRegistry(std::string_view profileKey) {
    auto& reg = platform::Registry::Current();
    Items.clear();
    const int count = ReadNumber(reg, profileKey, "FavouriteQueriesCount", 0);
    for (int n = 0; n < count; ++n) {
        TDbSqlQuery q;
        q.LoadFromText(ReadString(reg, profileKey, "FavouriteQueries_" + std::to_string(n), ""));
        Items.push_back(std::move(q));
    }
}

// After the list shrinks from three to two, FavouriteQueries_2 may remain in the key, but the new
// count keeps LoadFromRegistry from reading it.
void TDbSqlQueries::SaveToRegistry(std::string_view profileKey) const {
    auto& reg = platform::Registry::Current();
    reg.WriteString(profileKey, "FavouriteQueriesCount", std::to_string(Items.size()));
    for (size_t n = 0; n < Items.size(); ++n)
        reg.WriteString(profileKey, "FavouriteQueries_" + std::to_string(n), Items[n].SaveToText());
}

// --- character sets ---

const std::vector<DbCharsetRow>& DbCharsetTable() {
    // The server has no ISO-8859-3, -4, -5 or -6 (and its koi8r and cp1256 are other code
    // pages than the ISO ones these rows name): those rows talk utf8mb4 with the server,
    // which converts every column to it, and the program converts from UTF-8, so nothing is
    // read as another alphabet. The server's "utf8" is the three-byte form, which turns
    // characters outside the BMP into "?": the UTF-8 row asks for utf8mb4.
    static const std::vector<DbCharsetRow> table = {
        {"bieżąca strona kodowa Windows", "", 0},
        {"ISO-8859-1 (Zachodnia Europa)", "latin1", 4},
        {"ISO-8859-2 (Centralna Europa)", "latin2", 5},
        {"ISO-8859-3 (Esperanto)", "utf8mb4", foundation::kEncUtf8},
        {"ISO-8859-4 (Bałtycki)", "utf8mb4", foundation::kEncUtf8},
        {"ISO-8859-5 (Cyrylica)", "utf8mb4", foundation::kEncUtf8},
        {"ISO-8859-6 (Arabski)", "utf8mb4", foundation::kEncUtf8},
        {"ISO-8859-7 (Greka)", "greek", 10},
        {"ISO-8859-8 (Hebrajski)", "hebrew", 11},
        {"ISO-8859-9 (Turecki)", "latin5", 12},
        {"UTF-8", "utf8mb4", foundation::kEncUtf8},
    };
    // A profile's Encoding is an index into these rows, so moving or inserting a row changes the
    // meaning of profiles already stored. Row 0 is only a label for the list: the functions below
    // work out its name and encoding from the Windows code page.
    return table;
}

namespace {

// The server's name of a Windows code page it holds byte for byte; empty when it has none
// (its latin1 is Windows-1252).
const char* ServerNameOfCodePage(int codePage) {
    switch (codePage) {
        case 1250: return "cp1250";
        case 1251: return "cp1251";
        case 1252: return "latin1";
        case 1256: return "cp1256";
        case 1257: return "cp1257";
        default: return "";
    }
}

} // namespace

// Encoding 2 gives "latin2". 0, or a stored number outside the table, follows the Windows code
// page: "cp1250" on 1250, "utf8mb4" on 932.
AnsiString GetDbCharsetName(const TDbServerSetting& profile) {
    if (profile.Encoding >= 1 && profile.Encoding <= 10) return DbCharsetTable()[static_cast<size_t>(profile.Encoding)].mysqlName;
    // A code page the server lacks travels as utf8mb4 and is converted here.
    const AnsiString name = ServerNameOfCodePage(platform::AnsiCodePage());
    return name.empty() ? AnsiString("utf8mb4") : name;
}

// Must agree with GetDbCharsetName, or text would be converted from another character set than the
// one the connection uses. Both therefore use the same range and the same test: index 2 pairs
// encoding 5 with "latin2", and a code page without a server name gives UTF-8 here and "utf8mb4"
// there.
foundation::TEncodingCode GetDbTextEncoding(int encodingIndex) {
    if (encodingIndex >= 1 && encodingIndex <= 10) return DbCharsetTable()[static_cast<size_t>(encodingIndex)].encoding;
    return *ServerNameOfCodePage(platform::AnsiCodePage()) ? 0 : foundation::kEncUtf8;
}

// --- the profile list ---

TDbServerSetting* TDbServersList::FindServer(std::string_view name) {
    // The list keeps ownership. Profiles are held by unique_ptr, so the pointer survives sorting
    // and growth of the list, but not the deletion of that profile.
    for (auto& p : Items)
        if (SameTextAscii(p->Name, name)) return p.get();
    return nullptr;
}

void TDbServersList::DeleteServer(std::string_view name) {
    for (auto it = Items.begin(); it != Items.end(); ++it) {
        if (SameTextAscii((*it)->Name, name)) {
            // The erase invalidates the iterator, so the loop has to end here.
            Items.erase(it);
            break;
        }
    }
    // This is what removes the stored key: SaveToRegistry deletes keys whose profile is no longer
    // in the list.
    SaveToRegistry();
}

void TDbServersList::SortByName() {
    // Stable, so names that differ only in letter case keep their present order.
    std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) { return LessText(a->Name, b->Name); });
}

// Appends at the end without sorting or saving; the caller does both when needed. The returned
// pointer is still owned by the list.
TDbServerSetting* TDbServersList::Add(std::unique_ptr<TDbServerSetting> profile) {
    Items.push_back(std::move(profile));
    return Items.back().get();
}

void TDbServersList::LoadFromRegistry() {
    auto& reg = platform::Registry::Current();
    const AnsiString root = DbServersKey();
    std::vector<AnsiString> names;
    foundation::ReadRegistryKeyNames(root, names);
    for (const auto& name : names) {
        try {
            const AnsiString key = root + "\\" + name;
            auto p = std::make_unique<TDbServerSetting>();
            p->Name = name;
            p->Hostname = ReadString(reg, key, "Hostname", "");
            p->Port = ReadNumber(reg, key, "Port", 3306);
            p->Username = ReadString(reg, key, "Username", "");
            p->Password = ReadString(reg, key, "Password", "");
            // The label has to be the one SaveToRegistry passes when it scrambles the password.
            foundation::UnscrambleStoredText(p->Password, "Password");
            p->DoNotUsePassword = ReadNumber(reg, key, "DoNotUsePassword", 0) != 0;
            p->Encoding = ReadNumber(reg, key, "Encoding", 0);
            p->SetCharsetStatement = ReadString(reg, key, "SetCharsetStatement", kDefaultSetCharsetStatement);
            p->Database = ReadString(reg, key, "Database", "");
            p->GroupName = ReadString(reg, key, "GroupName", "");
            p->FavouriteTables.SetText(ReadString(reg, key, "FavouriteTables", ""));
            p->FavouriteQueriesStrings.SetText(ReadString(reg, key, "FavouriteQueriesStrings", ""));
            p->FavouriteQueries.LoadFromRegistry(key);
            Items.push_back(std::move(p));
        } catch (const std::exception&) {
            // A damaged profile is left out; the others still load.
        }
    }
}

void TDbServersList::SaveToRegistry() {
    if (SettingsImported) return;
    auto& reg = platform::Registry::Current();
    const AnsiString root = DbServersKey();
    std::vector<AnsiString> names;
    foundation::ReadRegistryKeyNames(root, names);
    // Drops the keys of deleted and renamed profiles. FindServer ignores letter case, so a key
    // that differs only in case is kept here and renamed below.
    for (const auto& name : names)
        if (!FindServer(name)) reg.DeleteKey(root + "\\" + name);
    for (const auto& p : Items) {
        if (p->Name.empty()) continue;
        try {
            const AnsiString key = root + "\\" + p->Name;
            const AnsiString temp = root + "\\" + kTemporaryKeyName;
            // Through a temporary name, so the key takes the letter case of the profile's name.
            if (reg.RenameKey(key, temp)) reg.RenameKey(temp, key);
            // A copy is scrambled, so the profile in memory keeps the password it connects with.
            AnsiString password = p->Password;
            foundation::ScrambleStoredText(password, "Password");
            reg.Transact([&] {
                reg.WriteString(key, "Hostname", p->Hostname);
                // Numbers and flags are written as text because ReadNumber reads them through
                // ReadString, which raises on any other type.
                reg.WriteString(key, "Port", std::to_string(p->Port));
                reg.WriteString(key, "Username", p->Username);
                reg.WriteString(key, "Password", password);
                reg.WriteString(key, "DoNotUsePassword", p->DoNotUsePassword ? "1" : "0");
                reg.WriteString(key, "Encoding", std::to_string(p->Encoding));
                reg.WriteString(key, "SetCharsetStatement", p->SetCharsetStatement);
                reg.WriteString(key, "Database", p->Database);
                reg.WriteString(key, "GroupName", p->GroupName);
                reg.WriteString(key, "FavouriteTables", p->FavouriteTables.GetText());
                reg.WriteString(key, "FavouriteQueriesStrings", p->FavouriteQueriesStrings.GetText());
                p->FavouriteQueries.SaveToRegistry(key);
            });
        } catch (const std::exception&) {
            // The rest of this profile is skipped; the next one is written.
        }
    }
}

// --- paste formats ---

AnsiString TDBServerPasteSQLFormatList::GetFormat(int index) const {
    // An index out of range, such as -1 for no selection, gives an empty text.
    if (index < 0 || index >= Count()) return {};
    return Items[static_cast<size_t>(index)];
}

bool TDBServerPasteSQLFormatList::Replace(int index, std::string_view text) {
    if (index < 0 || index >= Count()) return false;
    Items[static_cast<size_t>(index)] = AnsiString(text);
    return true;
}

bool TDBServerPasteSQLFormatList::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    Items.erase(Items.begin() + index);
    return true;
}

void TDBServerPasteSQLFormatList::AddDefaultFormats() {
    // Defaults go only into an empty list, so formats that were loaded are never mixed with them.
    if (!Items.empty()) return;
    for (const char* f : kDefaultFormats) Items.emplace_back(f);
}

bool TDBServerPasteSQLFormatList::LoadFromRegistry() {
    auto& reg = platform::Registry::Current();
    const AnsiString key = DbPasteFormatsKey();
    Items.clear();
    std::vector<AnsiString> names;
    foundation::ReadRegistryValueNames(key, names);
    for (const auto& name : names) {
        // The marker shares the key with the formats and is not one of them.
        if (name == "<empty>") continue;
        const auto v = reg.Read(key, name);
        if (!v || v->type != platform::RegType::String || v->text.empty()) continue;
        Items.push_back(v->text);
    }
    // The marker tells a list that was saved empty from one that was never saved. Without it, a
    // user who deleted every format would get the defaults back at the next start. When formats
    // exist but the marker does not, no defaults are added and the save only puts the marker in
    // place.
    const auto mark = reg.Read(key, "<empty>");
    if (!mark || mark->text != " ") {
        AddDefaultFormats();
        SaveToRegistry();
    }
    return true;
}

bool TDBServerPasteSQLFormatList::SaveToRegistry() {
    auto& reg = platform::Registry::Current();
    const AnsiString key = DbPasteFormatsKey();
    reg.Transact([&] {
        // The key is cleared first because loading takes every value in it, with no count: going
        // from five formats to three would otherwise bring SQLFormat_3 and SQLFormat_4 back.
        reg.DeleteKey(key);
        reg.WriteString(key, "<empty>", " ");
        for (size_t i = 0; i < Items.size(); ++i) reg.WriteString(key, "SQLFormat_" + std::to_string(i), Items[i]);
    });
    return true;
}

// Creates the lists on the first call; until then both pointers are null. Loading the formats may
// also write, when the defaults are stored for the first time.
void LoadDbSettings() {
    if (!DbServersList) DbServersList = new TDbServersList;
    DbServersList->LoadFromRegistry();
    if (!DbPasteSqlFormats) DbPasteSqlFormats = new TDBServerPasteSQLFormatList;
    DbPasteSqlFormats->LoadFromRegistry();
}

void SaveAndFreeDbSettings() {
    // Each list is saved before it is deleted, and its pointer is then cleared, so a second call
    // finds nothing to do.
    if (DbPasteSqlFormats) {
        try {
            DbPasteSqlFormats->SaveToRegistry();
        } catch (const std::exception&) {
            // The program is ending: a settings tree that cannot be written loses only this.
        }
        delete DbPasteSqlFormats;
        DbPasteSqlFormats = nullptr;
    }
    if (DbServersList) {
        DbServersList->SaveToRegistry();
        delete DbServersList;
        DbServersList = nullptr;
    }
}

} // namespace database
