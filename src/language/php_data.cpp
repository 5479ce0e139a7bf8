// PHP language data: reading and writing PHP.ldf, filtered function lists and the group
// caption table.
#include "language/php_data.h"

#include <atomic>
#include <utility>

#include "foundation/mem_ini_file.h"
#include "language/lang_text.h"

namespace language {

namespace {

// Keeps the PHP language data as sections of one ini store, ldf_, and answers queries on
// constants, variables and functions from it. A function is found in two steps: its group is a key
// of the section named here, and the function itself is a key in that group's own section, with
// return type, arguments and description packed into one value separated by "#". Queries go to the
// store each time, without a cache. The editing methods change the store and then take a new
// revision number; Save is a separate call that has to follow them for the file to be updated.
constexpr const char* kGroups = "function_groups";

// Built once, on the first call, and searched from the top by both caption lookups, so the order
// has no meaning as long as ids and captions stay unique. An empty caption means that the id
// itself is shown. Some captions end in a space, which counts when GetGroupByCaption compares
// them.
const std::vector<std::pair<const char*, const char*>>& CaptionTable() {
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"apache", "Apache-Specific"},
        {"apc", "Alternative PHP Cache"},
        {"apcu", "APC User Cache"},
        {"apd", "Advanced PHP debugger"},
        {"array", "Array"},
        {"bbcode", "Bulletin Board Code"},
        {"bcompiler", "PHP bytecode Compiler"},
        {"cairo", "Cairo"},
        {"cubrid", "CUBRID"},
        {"curl", "Client URL Library"},
        {"db2", "IBM DB2, Cloudscape, Apache Derby"},
        {"dba", "Database Abstraction Layer"},
        {"dbase", "dBase"},
        {"dbplus", "dbplus"},
        {"dbx", "dbx"},
        {"dio", "Direct IO"},
        {"eio", "Eio"},
        {"enchant", "Enchant spelling library"},
        {"event", "Event"},
        {"exif", "Exchangeable image information"},
        {"fam", "File Alteration Monitor"},
        {"fann", "FANN (Fast Artificial Neural Network)"},
        {"fbsql", "FrontBase "},
        {"fdf", "Forms Data Format"},
        {"ftp", "FTP"},
        {"geoip", "Geo IP Location"},
        {"gmp", "GNU Multiple Precision"},
        {"gnupg", "GNU Privacy Guard"},
        {"ibase", "Firebird/InterBase"},
        {"imap", "IMAP, POP3 and NNTP"},
        {"ingres", "Ingres DBMS, EDBC, and Enterprise Access Gateways"},
        {"ldap", "Lightweight Directory Access Protocol "},
        {"maxdb", "MaxDB"},
        {"mbstring", "Multibyte ansistring"},
        {"mcrypt", "Mcrypt "},
        {"ming", "Ming (flash)"},
        {"mqseries", "mqseries"},
        {"msession", "Mohawk Software Session Handler"},
        {"msql", "mSQL"},
        {"mssql", "Microsoft SQL Server"},
        {"mysql", "MySQL Drivers and Plugins"},
        {"mysqli", "MySQL Improved Extension "},
        {"ncurses", "Ncurses Terminal Screen Control"},
        {"newt", "Newt"},
        {"outcontrol", "Output Buffering Control"},
        {"oci", "Oracle OCI8"},
        {"odbc", "ODBC"},
        {"opcache", "OPcache "},
        {"openal", "OpenAL Audio Bindings"},
        {"openssl", "OpenSSL "},
        {"pcntl", "Process Control"},
        {"pdf", "PDF "},
        {"pgsql", "PostgreSQL"},
        {"posix", "POSIX"},
        {"postscript", "PostScript document creation"},
        {"pspell", "Pspell"},
        {"px", "Paradox File Access"},
        {"radius", "Radius"},
        {"rrd", "RRDtool"},
        {"runkit", "runkit"},
        {"session", "Sessions"},
        {"snmp", "SNMP"},
        {"sockets", "Sockets"},
        {"sodium", "Sodium"},
        {"spl", "Standard PHP Library (SPL)"},
        {"sqlite", "SQLite3"},
        {"sqlsrv", "Microsoft SQL Server Driver"},
        {"ssh2", "Secure Shell2"},
        {"stats", "Statistics"},
        {"stream", "Stream"},
        {"svn", "Subversion (SVN)"},
        {"swoole", "Swoole"},
        {"sybase", "Sybase"},
        {"trader", "Technical Analysis for Traders"},
        {"udm", "mnoGoSearch"},
        {"uopz", "User Operations for Zend"},
        {"vpopmail", "vpopmail"},
        {"wddx", "WDDX"},
        {"dir", "Directories"},
        {"win32ps", "win32ps"},
        {"win32service", "win32service"},
        {"wordpress", "WordPress functions"},
        {"wincache", "indows Cache for PHP"},
        {"xdiff", "xdiff"},
        {"xml", "XML Manipulation"},
        {"xmlrpc", "XML-RPC"},
        {"yaml", "YAML Data Serialization"},
        {"yaz", "YAZ"},
        {"yp", "YP/NIS"},
        {"zip", "Zip"},
        {"zlib", "Zlib Compression"},
        {"counter", "Counter"},
        {"com", "COM and .Net (Windows)"},
        {"semaphore", "Semaphore, Shared Memory and IPC"},
        {"mysqlnd", "MySQL Native Driver"},
        {"filepro", "filePro"},
        {"math", "Mathematical Functions"},
        {"filter", "Data Filtering"},
        {"filesystem", "Filesystem"},
        {"gupnp", "Gupnp"},
        {"hash", "HASH Message Digest Framework"},
        {"iconv", "iconv"},
        {"id3", "ID3 Tags"},
        {"ifx", "Informix "},
        {"iis", "IIS"},
        {"image", "GD and Image Functions"},
        {"m", "MCVE "},
        {"mailparse", "Mailparse"},
        {"phpdbg", "Interactive PHP Debugger "},
        {"readline", "GNU Readline"},
        {"shmop", "Shared Memory "},
        {"rpm", "RPM Header Reading"},
        {"cyrus", "Cyrus IMAP administration"},
        {"crack", "Cracklib"},
        {"ctype", "Character type checking"},
        {"url", "URLs"},
        {"grapheme", "Grapheme Functions "},
        {"kadm5", "Kerberos V"},
        {"tokenizer", "Tokenizer"},
        {"tidy", "Tidy"},
        {"strings", "Strings"},
        {"preg", "Regular Expressions (Perl-Compatible) "},
        {"xattr", "xattr"},
        {"xhprof", "Hierarchical Profile"},
        {"exec", "System program execution"},
        {"info", "PHP Options and Information"},
        {"log", "Mongo"},
        {"json", "JavaScript Object Notation (JSON)"},
        {"inotify", "Inotify"},
        {"ssdeep", "ssdeep Fuzzy Hashing"},
        {"Bzip2", ""},
        {"regex", "Regular Expression (POSIX Extended)"},
        {"fileinfo", "File Information"},
        {"intl", "Internationalization Functions"},
        {"calendar", "Calendar"},
        {"bc", "BCMath Arbitrary Precision Mathematics"},
        {"datetime", "Date and Time Related"},
        {"gettext", "Gettext"},
        {"lzf", "LZF"},
        {"hyperwave", "Hyperwave API"},
        {"errorfunc", "Error Handling"},
        {"mhash", "Mhash"},
        {"memcache", "Memcache"},
        {"expect", "Expect"},
        {"variables", "Variable handling "},
        {"judy", "Judy Arrays"},
        {"network", "Network"},
        {"recode", "GNU Recode"},
        {"seaslog", "Seaslog"},
        {"scoutapm", "ScoutAPM"},
        {"password", "Password Hashing"},
        {"parsekit", "Parsekit"},
        {"misc", "Miscellaneous Functions"},
        {"garbagecollector", ""},
        {"idn", "IDN Functions "},
        {"mongodb", "MongoDB"},
        {"nsapi", "NSAPI"},
        {"blenc", "BLowfish ENCoder for PHP"},
        {"chdb", "Constant hash database"},
        {"csprng", "CSPRNG"},
        {"oauth", "OAuth"},
        {"funchand", "Function handling"},
        {"classes", "Classes/Objects"},
        {"proctitle", "Proctitle"},
        {"mail", "Mail"},
        {"fpm", "FastCGI Process Manager (FPM)"},
        {"taint", "Taint"},
        {"soap", "SOAP"},
        {"stomp", "Stomp Client"},
        {"gopher", "Net Gopher"},
        {"solr", "Apache Solr"},
        {"inclued", "Inclusion hierarchy viewer"},
        {"xmlwriter", "XMLWriter"},
        {"transliterator", "Transliterato"},
        {"normalizer", "Normalizer"},
    };
    return table;
}

// Group "array" gives the section "functions_array". Reading, writing and deleting all build the
// name here, so a changed prefix would cut off the entries already stored.
AnsiString FunctionSection(std::string_view group) { return "functions_" + AnsiString(group); }

} // namespace

AnsiString TPhpData::DefinitionFileName() { return DefinitionFolder("LangDefs") + "PHP.ldf"; }

// The call to Changed gives a new object its own revision at once, so its number differs from that
// of any object created before it.
TPhpData::TPhpData() : ldf_(std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName())) { Changed(); }
TPhpData::~TPhpData() = default;

// The counter is shared by all objects and incremented before use, so the first number given is 1
// and no two calls get the same one, even from different threads. A revision seen earlier can thus
// be compared with the current one to tell whether an edit was made since.
void TPhpData::Changed() {
    static std::atomic<uint64_t> next{0};
    revision_ = ++next;
}

// Kinds 0 to 3 have a section; any other number leads to "none". A new kind also needs the loop
// bound in FindVariable raised.
AnsiString TPhpData::GetVariableSectionName(int kind) {
    switch (kind) {
    case 0: return "constants_php";
    case 1: return "variables_apache_server";
    case 2: return "variables_apache_request";
    case 3: return "variables_php";
    default: return "none";
    }
}

// Appends to the list and leaves what the caller already has there; the local vector keeps
// ReadSection away from those entries.
void TPhpData::GetVariableNames(int kind, std::vector<AnsiString>& list) {
    std::vector<AnsiString> names;
    ldf_->ReadSection(GetVariableSectionName(kind), names);
    list.insert(list.end(), names.begin(), names.end());
}

// Appends the names whose stored type occurs inside typeWord, not the other way round, so one call
// can ask for several types. With "int|string" an entry "X=int" is taken, because "INT" is found
// in "INT|STRING", while "Y=array" is left out. An empty typeWord means no filter.
void TPhpData::GetVariableNamesOfType(int kind, std::vector<AnsiString>& list, std::string_view typeWord) {
    if (typeWord.empty()) {
        GetVariableNames(kind, list);
        return;
    }
    const AnsiString word = UpperText(typeWord);
    std::vector<AnsiString> lines;
    ldf_->ReadSectionValues(GetVariableSectionName(kind), lines);
    for (const AnsiString& line : lines) {
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        const AnsiString value = UpperText(line.substr(eq + 1));
        // The test for an empty value is needed because an empty text is found in every word,
        // which would let untyped entries through.
        if (!value.empty() && word.find(value) != AnsiString::npos) list.push_back(line.substr(0, eq));
    }
}

// Unlike the two name queries above, this one replaces the list. The lines are whole "name=value"
// entries, the form SetVariableEntries takes back.
void TPhpData::GetVariableEntries(int kind, std::vector<AnsiString>& list) {
    list.clear();
    ldf_->ReadSectionValues(GetVariableSectionName(kind), list);
}

// Replaces the whole section; an empty list leaves it without entries. Lines are split at the
// first "=", so "A=b=c" becomes key "A" with value "b=c", and a line without "=" becomes a key
// with an empty value.
void TPhpData::SetVariableEntries(int kind, const std::vector<AnsiString>& list) {
    const AnsiString section = GetVariableSectionName(kind);
    for (const AnsiString& line : list) {
        const size_t eq = line.find('=');
        // All lines are checked before anything is erased: if the check throws on one of them, the
        // old section is still complete. Merging this loop with the writing one would lose that.
        foundation::CheckIniWritable(section, line.substr(0, eq),
                                     eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1));
    }
    ldf_->EraseSection(section);
    for (const AnsiString& line : list) {
        const size_t eq = line.find('=');
        ldf_->WriteString(section, line.substr(0, eq), eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1));
    }
    Changed();
}

// Tries the sections in the order of their kinds and returns the first value that isn't empty. A
// name stored with an empty value is therefore passed over like a missing one, and "" means not
// found.
AnsiString TPhpData::FindVariable(std::string_view name) {
    for (int kind = 0; kind < 4; ++kind) {
        AnsiString v = ldf_->ReadString(GetVariableSectionName(kind), name, "");
        if (!v.empty()) return v;
    }
    return "";
}

void TPhpData::GetFunctionGroups(std::vector<AnsiString>& list) {
    std::vector<AnsiString> groups;
    ldf_->ReadSection(kGroups, groups);
    // Only the groups read here are sorted; entries already in the caller's list keep their place
    // in front.
    SortIgnoreCase(groups);
    list.insert(list.end(), groups.begin(), groups.end());
}

// "curl" gives "Client URL Library". An id that is absent from the table, or has an empty caption
// there, such as "Bzip2", comes back as it is.
AnsiString TPhpData::GetGroupCaption(std::string_view id) {
    for (const auto& [gid, caption] : CaptionTable())
        if (SameText(gid, id)) return *caption ? AnsiString(caption) : AnsiString(id);
    return AnsiString(id);
}

// The reverse of GetGroupCaption, with an exact comparison: "FrontBase " with its final space
// gives "fbsql", without it the text is returned unchanged. That fallback also brings ids shown in
// place of a caption back to themselves.
AnsiString TPhpData::GetGroupByCaption(std::string_view caption) {
    for (const auto& [gid, cap] : CaptionTable())
        if (caption == cap) return gid;
    return AnsiString(caption);
}

// The empty type word switches the type filter off, and the names come without their types.
void TPhpData::GetFunctionNames(std::string_view group, bool php3Only, std::vector<AnsiString>& list) {
    GetFunctionsFiltered(group, php3Only, false, "", list);
}

// Works on raw lines of the form "name=type#arguments#description". A line must pass each filter
// that is switched on, and the survivors are sorted among themselves before being appended to the
// list.
void TPhpData::GetFunctionsFiltered(std::string_view group, bool php3Only, bool withTypes, std::string_view typeWord,
                                    std::vector<AnsiString>& list) {
    std::vector<AnsiString> lines;
    ldf_->ReadSectionValues(FunctionSection(group), lines);
    const AnsiString word = UpperText(typeWord);
    std::vector<AnsiString> items;
    for (const AnsiString& line : lines) {
        if (line.empty()) continue;
        if (php3Only) {
            // The version mark is looked for after the last "#" only, so "PHP3" in a name or
            // argument doesn't count. A line without "#" is searched whole.
            const size_t hash = line.rfind('#');
            const AnsiString tail = hash == AnsiString::npos ? line : line.substr(hash);
            if (UpperText(tail).find("PHP3") == AnsiString::npos) continue;
        }
        const size_t eq = line.find('=');
        const AnsiString name = line.substr(0, eq);
        AnsiString returnType;
        if (!word.empty() || withTypes) {
            const AnsiString value = eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1);
            // Without a "#", find returns npos and substr then takes the whole value as the type.
            returnType = value.substr(0, value.find('#'));
        }
        if (!word.empty()) {
            const AnsiString up = UpperText(returnType);
            // As with variables, the entry's type must occur inside the asked word: for "int|bool"
            // a function returning "int" stays and one returning "string" goes. "mixed" passes for
            // every word, and so does an empty return type, since empty text is always found.
            if (word.find(up) == AnsiString::npos && up != "MIXED") continue;
        }
        items.push_back(withTypes ? name + "=" + returnType : name);
    }
    SortIgnoreCase(items);
    list.insert(list.end(), items.begin(), items.end());
}

// Goes through the groups in sorted order and stops at the first that has the function, so a name
// present in two groups is reported from the earlier one. Only groups listed in the group section
// are searched. When nothing is found, info stays as it was.
bool TPhpData::FindFunction(std::string_view name, TPhpDataFunctionInfo& info) {
    std::vector<AnsiString> groups;
    GetFunctionGroups(groups);
    for (const AnsiString& g : groups)
        if (ReadFunction(g, name, info)) return true;
    return false;
}

// Splits the value at its first two "#" only, so the description may contain more: "int#string
// s#Size # bytes" gives "int", "string s" and "Size # bytes". With one "#" the parts are type and
// description; with none the whole value is the description.
bool TPhpData::ReadFunction(std::string_view group, std::string_view name, TPhpDataFunctionInfo& info) {
    const AnsiString value = ldf_->ReadString(FunctionSection(group), name, "");
    // Leaves before info is touched, which FindFunction relies on while trying group after group.
    if (value.empty()) return false;
    const size_t h1 = value.find('#');
    AnsiString rest;
    if (h1 == AnsiString::npos) {
        info.ReturnType.clear();
        info.Arguments.clear();
        info.Description = value;
    } else {
        info.ReturnType = value.substr(0, h1);
        rest = value.substr(h1 + 1);
        const size_t h2 = rest.find('#');
        if (h2 == AnsiString::npos) {
            info.Arguments.clear();
            info.Description = rest;
        } else {
            info.Arguments = rest.substr(0, h2);
            info.Description = rest.substr(h2 + 1);
        }
    }
    if (info.Description.empty()) info.Description = "b/d";
    info.Group = AnsiString(group);
    return true;
}

void TPhpData::AddFunctionGroup(std::string_view id) {
    // An id already present keeps its stored value. The revision moves on in either case.
    if (!ldf_->ValueExists(kGroups, id)) ldf_->WriteString(kGroups, id, "");
    Changed();
}

void TPhpData::DeleteFunctionGroup(std::string_view id) {
    ldf_->DeleteKey(kGroups, id);
    // The functions go together with the group's entry; left behind, they would reappear as soon
    // as a group with the same id was added.
    ldf_->EraseSection(FunctionSection(id));
    Changed();
}

// The group isn't registered here: FindFunction won't see the function until AddFunctionGroup has
// been called for that id.
void TPhpData::WriteFunction(std::string_view group, std::string_view name, const TPhpDataFunctionInfo& info) {
    // "#" separates the three parts: one inside the first two would move the split.
    if (info.ReturnType.find('#') != AnsiString::npos || info.Arguments.find('#') != AnsiString::npos)
        throw foundation::IniValueError(Ansi("Typ i argumenty funkcji PHP nie mogą zawierać znaku \"#\": ") +
                                        AnsiString(name));
    // Both separators are written even around empty parts, so ReadFunction puts each part back in
    // its place: a function with only a description "x" is stored as "##x". The value is thus
    // never empty, which would read as a missing function.
    ldf_->WriteString(FunctionSection(group), name, info.ReturnType + "#" + info.Arguments + "#" + info.Description);
    Changed();
}

// The group stays listed even when its last function is removed.
void TPhpData::DeleteFunction(std::string_view group, std::string_view name) {
    ldf_->DeleteKey(FunctionSection(group), name);
    Changed();
}

// Leaves the revision alone, as saving doesn't alter the data.
void TPhpData::Save() { ldf_->UpdateFile(); }

} // namespace language
