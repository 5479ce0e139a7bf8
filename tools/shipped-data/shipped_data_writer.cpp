// Writes the shipped language data of the user-data tree through the program's own
// writers, from the JSON that collect.mjs and php_reflect.php print:
//   vorlan_shipped_data web <web.json> <user data folder>
//   vorlan_shipped_data php <php.json> <user data folder>
//   vorlan_shipped_data schemes <user data folder>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/syntax/scheme_file.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/file_io.h"
#include "foundation/mem_ini_file.h"
#include "foundation/user_data_folder.h"
#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace fs = std::filesystem;
using foundation::AnsiString;

namespace {

// A missing key or a JSON value that is not a string gives an empty text here, because toString()
// returns an empty QString for both. The writers below rely on that and read optional fields
// without testing for them first; a number or boolean must be read with toInt() or toBool()
// instead.
AnsiString A(const QJsonValue& v) { return platform::QStringToAnsi(v.toString()); }
AnsiString A(const QString& s) { return platform::QStringToAnsi(s); }

// Both an unreadable file and a parse failure end in an exception that carries the path, which
// main prints before returning 1. A valid document whose top level is an array passes the check
// and comes back as an empty object.
QJsonObject ReadJson(const char* path) {
    // The path comes straight from argv, so it is decoded with the local 8-bit encoding.
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("cannot read ") + path);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (doc.isNull()) throw std::runtime_error(std::string(path) + ": " + error.errorString().toStdString());
    return doc.object();
}

// A file written afresh: the writers update files in place, so old content must go first.
void Fresh(const AnsiString& file) {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing, and a file that does not exist
    // yet counts as no error. Creating the parent folders on the next line does throw on failure.
    fs::remove(platform::AnsiToNativePath(file), ec);
    fs::create_directories(fs::path(platform::AnsiToNativePath(file)).parent_path());
}

// Descriptions that an INI value cannot hold as written are left out rather than bent.
void WriteDescription(foundation::TMyMemIniFile& ini, std::string_view section, const AnsiString& key,
                      const AnsiString& text) {
    // The key is empty when filtering the name left nothing, and many items have no description;
    // neither gets an entry. Only IniValueError is swallowed below, so other failures still reach
    // the caller.
    if (key.empty() || text.empty()) return;
    try {
        ini.WriteString(section, key, text);
    } catch (const foundation::IniValueError&) {
    }
}

// Builds the key under which a description is stored: the filtered tag name alone for a tag, or
// tag and item joined by an underscore, so "a" with "href" gives "a_href". The underscore is added
// after the filtering, which keeps the two parts apart.
AnsiString TranslationKey(std::string_view tag, std::string_view item) {
    AnsiString key = language::KeepLettersAndDigits(tag);
    if (!item.empty()) {
        key += '_';
        key += language::KeepLettersAndDigits(item);
    }
    return language::TrimRight(key);
}

// Expects a lower-case name, since all comparisons are case-sensitive; WriteTagSet lowers it
// first. Mouse, drag and pointer events are matched mostly by prefix, the editing ones by exact
// name: "ondragstart" gives 1, "onkeyup" 2, "onblur" 3, "onpaste" 5, and a name that matches
// nothing, such as "onload", gives 0.
uint8_t EventGroup(const QString& name) {
    static const std::set<QString> editing = {"onbeforeinput", "oninput", "onchange", "oncut", "oncopy",
                                              "onpaste", "onselect"};
    if (name.startsWith("onmouse") || name.startsWith("ondrag") || name.startsWith("onpointer") ||
        name == "onclick" || name == "ondblclick" || name == "onauxclick" || name == "oncontextmenu" ||
        name == "onwheel" || name == "ondrop")
        return 1;
    if (name.startsWith("onkey")) return 2;
    if (name == "onfocus" || name == "onblur" || name == "onfocusin" || name == "onfocusout") return 3;
    if (editing.count(name)) return 5;
    return 0;
}

// The line break goes before each item once some text exists, so there is none at the end:
// ["a","b"] becomes "a\r\nb". A value that is not an array gives an empty text.
AnsiString Lines(const QJsonValue& list) {
    AnsiString text;
    for (const QJsonValue& v : list.toArray()) text += (text.empty() ? "" : "\r\n") + A(v);
    return text;
}

// Fills one tag set in memory and writes it with a single Save at the end. The old definition and
// language files are removed before the set and its ini object are built, so neither can pick up
// entries from an earlier run.
void WriteTagSet(const QJsonObject& s) {
    const AnsiString name = A(s["name"]);
    Fresh(language::GetTagDataFileName(name));
    Fresh(language::GetTagDataLangFileName(name));
    language::TTagData2 set(name);
    // Starts from an empty tag list, whatever the constructor put there, so the saved set holds
    // just the tags from the JSON.
    set.Tags.Clear();
    set.Description = A(s["description"]);
    set.IsXml = s["isXml"].toBool();
    set.BindToRootTag = s["bindToRootTag"].toBool();
    set.RootTag = A(s["rootTag"]);
    set.DocTypes = Lines(s["docTypes"]);
    set.Namespaces = Lines(s["namespaces"]);
    // The set owns this ini object. The reference taken on the next line stays valid only while
    // LangFile is not reassigned, and the descriptions written through it are in place before
    // Save.
    set.LangFile = std::make_unique<foundation::TMyMemIniFile>(language::GetTagDataLangFileName(name));
    foundation::TMyMemIniFile& lang = *set.LangFile;
    for (const QJsonValue& tv : s["tags"].toArray()) {
        const QJsonObject t = tv.toObject();
        language::TTagDataTag* tag = set.Tags.AddTag();
        tag->Name = A(t["name"]);
        tag->Empty = t["empty"].toBool();
        tag->CloseOptional = t["closeOptional"].toBool();
        tag->Content = A(t["content"]);
        // Without a "support" key the tag keeps the default of its type; assigning unconditionally
        // would replace that default with an empty text. Attributes are treated the same way
        // below.
        if (t.contains("support")) tag->Support = A(t["support"]);
        // Uses Empty and IsXml, so both must be set by now. An empty "br" gives "<br>", or "<br
        // />" in an XML set, while "p" gives "<p></p>".
        tag->Completion = tag->Empty ? "<" + tag->Name + (set.IsXml ? " />" : ">")
                                     : "<" + tag->Name + "></" + tag->Name + ">";
        WriteDescription(lang, name, TranslationKey(tag->Name, ""), A(t["description"]));
        for (const QJsonValue& av : t["attributes"].toArray()) {
            const QJsonObject a = av.toObject();
            language::TTagDataTagAttr* attr = tag->Attributes.Add();
            attr->Name = A(a["name"]);
            attr->ValueType = language::TextToAttrType(A(a["type"]));
            attr->Required = a["required"].toBool();
            if (a.contains("support")) attr->Support = A(a["support"]);
            QStringList values;
            for (const QJsonValue& v : a["values"].toArray()) values << v.toString();
            // The allowed values become one text separated by '|', for example "get|post"; no
            // values give an empty list.
            attr->EnumList = A(values.join('|'));
            // These three attributes take several values in one attribute, separated by a space,
            // so the separator is stored as a one-character text. The names are compared
            // case-sensitively.
            if (attr->Name == "class" || attr->Name == "rel" || attr->Name == "accesskey") attr->Multiple = AnsiString(1, ' ');
            WriteDescription(lang, name, TranslationKey(tag->Name, attr->Name), A(a["description"]));
        }
        for (const QJsonValue& ev : t["events"].toArray()) {
            const QJsonObject e = ev.toObject();
            language::TTagDataTagEvent* event = tag->Events.Add();
            event->Name = A(e["name"]);
            // Only the group lookup uses the lowered name; the event itself keeps the spelling of
            // the JSON.
            event->EventType = EventGroup(e["name"].toString().toLower());
            WriteDescription(lang, name, TranslationKey(tag->Name, event->Name), A(e["description"]));
        }
    }
    set.Save();
}

// Definitions and descriptions go through two separate objects, data and lang, which is why the
// function ends with two writes. Leaving out either one would lose that half, as Fresh has already
// removed both old files.
void WriteCss(const QJsonObject& css) {
    Fresh(language::TCSSData::DefinitionFileName());
    Fresh(language::TCSSData::TranslationFileName());
    foundation::TMyMemIniFile lang(language::TCSSData::TranslationFileName());
    language::TCSSData data;
    for (const QJsonValue& pv : css["properties"].toArray()) {
        const QJsonObject p = pv.toObject();
        language::TCssProperty prop;
        prop.Name = A(p["name"]);
        QStringList values;
        for (const QJsonValue& v : p["values"].toArray()) values << v.toString();
        prop.Values = A(values.join('|'));
        QStringList units;
        for (const QJsonValue& v : p["numberUnits"].toArray()) units << v.toString();
        prop.NumberUnits = A(units.join('|'));
        prop.Multiple = p["multiple"].toBool();
        QStringList longhands;
        for (const QJsonValue& v : p["shorthandProperties"].toArray()) longhands << v.toString();
        prop.ShorthandProperties = A(longhands.join('|'));
        prop.Shorthand = p["shorthand"].toBool();
        prop.Inherit = p["inherit"].toBool();
        prop.Css21 = p["css21"].toBool();
        prop.Css3 = p["css3"].toBool();
        // A property without support details is stored with "*", whereas tags and attributes keep
        // the default of their type in that case.
        prop.Support = p.contains("support") ? A(p["support"]) : AnsiString(1, '*');
        data.WriteProperty(prop.Name, A(p["group"]), prop);
        // All property descriptions share the section "CSS", with the filtered property name as
        // the key.
        WriteDescription(lang, "CSS", language::TrimRight(language::KeepLettersAndDigits(prop.Name)),
                         A(p["description"]));
    }
    data.Save();
    lang.UpdateFile();
}

// Globals carry no descriptions here, so removing the translation file drops the texts of an
// earlier run without passing new ones.
void WriteScriptGlobals(const QJsonArray& globals) {
    const AnsiString name = "JavaScript";
    Fresh(language::TScriptData::DefinitionFileName(name));
    Fresh(language::TScriptData::TranslationFileName(name));
    language::TScriptData data(name);
    for (const QJsonValue& gv : globals) {
        const QJsonObject g = gv.toObject();
        language::TScriptDataGlobalInfo info;
        // A missing or non-numeric kind becomes 0. The cast keeps only the low eight bits, so the
        // JSON must stay within 0 to 255; 256 would turn into 0.
        info.Kind = static_cast<uint8_t>(g["kind"].toInt());
        info.Arguments = A(g["arguments"]);
        info.Type = A(g["type"]);
        info.Support = AnsiString(1, '*');
        data.WriteGlobal(A(g["name"]), info);
    }
    data.Save();
}

// Root items are set first, then each object is written, followed by its members under the same
// path. Descriptions travel inside the info structures rather than through WriteDescription.
void WriteScriptObjects(const QJsonObject& set) {
    const AnsiString name = A(set["name"]);
    Fresh(language::TScriptObjectData::DefinitionFileName(name));
    Fresh(language::TScriptObjectData::TranslationFileName(name));
    language::TScriptObjectData data(name);
    std::vector<AnsiString> root;
    for (const QJsonValue& rv : set["root"].toArray())
        root.push_back(A(rv.toObject()["name"]) + "=" + A(rv.toObject()["type"]));
    data.SetRootItems(root);
    for (const QJsonValue& ov : set["objects"].toArray()) {
        const QJsonObject o = ov.toObject();
        const AnsiString path = A(o["name"]);
        language::TScriptObjectTypeInfo info;
        info.Description = A(o["description"]);
        data.WriteObjectInfo(path, info);
        for (const QJsonValue& mv : o["members"].toArray()) {
            const QJsonObject m = mv.toObject();
            language::TScriptObjectPropertyInfo member;
            member.Kind = static_cast<uint8_t>(m["kind"].toInt());
            member.Arguments = A(m["arguments"]);
            member.Type = A(m["type"]);
            member.TypeOfItem = A(m["typeOfItem"]);
            member.Description = A(m["description"]);
            member.Deprecated = m["deprecated"].toBool();
            member.Static = m["static"].toBool();
            data.WriteMember(path, A(m["name"]), member);
        }
    }
}

// Each colour gets a section of its own, named after it, with the single key "Value". Unlike
// descriptions, a value the ini file refuses is not skipped: the exception leaves this function
// before UpdateFile.
void WriteColours(const QJsonArray& colours) {
    const AnsiString file = language::DefinitionFolder("Palette") + "colorcodes.coc";
    Fresh(file);
    foundation::TMyMemIniFile ini(file);
    for (const QJsonValue& cv : colours) {
        const QJsonObject c = cv.toObject();
        ini.WriteString(A(c["name"]).c_str(), "Value", A(c["value"]));
    }
    ini.UpdateFile();
}

// The superglobals and the usual server variables of a request served by a web server.
void WriteVariables(language::TPhpData& php) {
    // Both lists in this function are fixed and do not depend on the JSON. The names in this one
    // keep their dollar sign, while those in list 1 are bare keys.
    php.SetVariableEntries(3, {"$GLOBALS=array", "$_COOKIE=array", "$_ENV=array", "$_FILES=array", "$_GET=array",
                               "$_POST=array", "$_REQUEST=array", "$_SERVER=array", "$_SESSION=array",
                               "$argc=int", "$argv=array", "$http_response_header=array"});
    std::vector<AnsiString> server;
    for (const char* n : {"AUTH_TYPE", "CONTENT_LENGTH", "CONTENT_TYPE", "DOCUMENT_ROOT", "GATEWAY_INTERFACE",
                          "HTTP_ACCEPT", "HTTP_ACCEPT_CHARSET", "HTTP_ACCEPT_ENCODING", "HTTP_ACCEPT_LANGUAGE",
                          "HTTP_CONNECTION", "HTTP_HOST", "HTTP_REFERER", "HTTP_USER_AGENT", "HTTPS", "PATH_INFO",
                          "PATH_TRANSLATED", "PHP_AUTH_PW", "PHP_AUTH_USER", "PHP_SELF", "QUERY_STRING",
                          "REMOTE_ADDR", "REMOTE_HOST", "REMOTE_PORT", "REMOTE_USER", "REQUEST_METHOD",
                          "REQUEST_TIME", "REQUEST_URI", "SCRIPT_FILENAME", "SCRIPT_NAME", "SERVER_ADDR",
                          "SERVER_ADMIN", "SERVER_NAME", "SERVER_PORT", "SERVER_PROTOCOL", "SERVER_SIGNATURE",
                          "SERVER_SOFTWARE"})
        server.push_back(AnsiString(n) + (AnsiString(n) == "REQUEST_TIME" || AnsiString(n) == "REMOTE_PORT" ||
                                                  AnsiString(n) == "SERVER_PORT" || AnsiString(n) == "CONTENT_LENGTH"
                                              ? "=int"
                                              : "=string"));
    php.SetVariableEntries(1, server);
}

// Collects function groups, constants and variables in one object and writes them with the final
// Save. Each group is added before its functions, which refer to it by id.
void WritePhp(const QJsonObject& doc) {
    Fresh(language::TPhpData::DefinitionFileName());
    language::TPhpData php;
    const QJsonObject groups = doc["groups"].toObject();
    // The sorted order makes the sequence of groups, functions and constants independent of their
    // order in the JSON.
    for (const QString& group : groups.keys()) {  // keys() is sorted
        const AnsiString id = A(group);
        php.AddFunctionGroup(id);
        const QJsonObject functions = groups[group].toObject();
        for (const QString& fn : functions.keys()) {
            const QJsonObject f = functions[fn].toObject();
            language::TPhpDataFunctionInfo info;
            info.ReturnType = A(f["return"]);
            info.Arguments = A(f["arguments"]);
            php.WriteFunction(id, A(fn), info);
        }
    }
    std::vector<AnsiString> constants;
    const QJsonObject cs = doc["constants"].toObject();
    // Gives "NAME=text" entries. The values have to be JSON strings, since a number would be read
    // as an empty text and leave just "NAME=".
    for (const QString& c : cs.keys()) constants.push_back(A(c) + "=" + A(cs[c]));
    php.SetVariableEntries(0, constants);
    WriteVariables(php);
    php.Save();
}

// Registry names without a scheme of their own get a copy of the closest shipped scheme.
const std::pair<const char*, const char*> kSchemeCopies[] = {
    {"Assembler", "Plain text"},        {"AWK Script", "JavaScript"},        {"C#", "JavaScript"},
    {"C", "JavaScript"},                {"C++", "JavaScript"},               {"Clipper", "Plain text"},
    {"Delphi DFM", "Plain text"},       {"Delphi Pascal", "Plain text"},     {"DOS Batch", "Plain text"},
    {"DTD", "XML"},                     {"Dynamic HTML", "HTML+PHP extended"}, {"Dynamic XHTML", "XHTML"},
    {"Fortran", "Plain text"},          {"FoxPro", "Plain text"},            {"HTML Categorized", "HTML+PHP extended"},
    {"HTML+ColdFusion", "HTML+PHP extended"}, {"HTML+CSS", "HTML+PHP extended"},
    {"HTML+CSS+Invisible", "HTML+PHP extended"}, {"HTML+JavaScript", "HTML+PHP extended"},
    {"HTML+JSP", "HTML+ASP"},           {"HTML+PHP simple", "HTML+PHP extended"},
    {"HTML+PHP+Smarty", "HTML+PHP extended"}, {"HTML+PHP+CSS", "HTML+PHP extended"},
    {"HTML+PHP+PostNuke", "HTML+PHP extended"}, {"HTML+VBScript", "HTML+ASP"},
    {"Java", "JavaScript"},             {"MathML", "XML"},                   {"Modula-2", "Plain text"},
    {"Oberon", "Plain text"},           {"PostgreSQL", "SQL"},               {"Python", "Plain text"},
    {"RSS 2.0", "XML"},                 {"Atom 1.0", "XML"},                 {"SMIL", "XML"},
    {"TclTk", "Plain text"},
};

// An existing target is left untouched, so a scheme of its own is never overwritten and a repeated
// run adds only what is missing. To replace an earlier copy, delete it first.
void CopyScheme(const fs::path& folder, const std::string& from, const std::string& to) {
    const fs::path target = folder / (to + ".sch");
    if (fs::exists(target)) return;
    editor::TSyntaxScheme scheme;
    editor::SchemeFromText(foundation::ReadWholeFile(platform::NativeToAnsiPath((folder / (from + ".sch")).string())),
                           scheme);
    // The scheme is parsed and written again rather than copied as a file, because its name is
    // part of the data and must match the new file name.
    scheme.Name = to;
    foundation::WriteWholeFile(editor::SchemeToText(scheme), platform::NativeToAnsiPath(target.string()));
}

void WriteSchemes() {
    const fs::path folder = platform::AnsiToNativePath(language::DefinitionFolder("SyntaxScripts"));
    // The table lists the new name first and the source second, the reverse of CopyScheme's
    // parameters. No source is itself a copy, so the order of the entries does not matter.
    for (const auto& [to, from] : kSchemeCopies) {
        CopyScheme(folder, from, to);
        // Each entry also yields a dark variant: "C#" gives "C#.sch" from "JavaScript.sch" and "C#
        // - dark.sch" from "JavaScript - dark.sch". The dark source has to exist as well.
        CopyScheme(folder, std::string(from) + " - dark", std::string(to) + " - dark");
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        // "schemes" takes no JSON file, so its folder is argument 2 and argc must be 3; the other
        // commands need argc 4. argv is indexed only after this count has been checked.
        const int folderArg = command == "schemes" ? 2 : 3;
        if ((command != "web" && command != "php" && command != "schemes") || argc != folderArg + 1) {
            std::fprintf(stderr, "usage: %s web|php <file.json> <user data folder> | schemes <user data folder>\n",
                         argv[0]);
            // Wrong usage returns 2, which a calling script can tell apart from the 1 of a failed
            // run.
            return 2;
        }
        AnsiString folder = platform::NativeToAnsiPath(argv[folderArg]);
        // The folder must end in a slash because file names are appended to it as plain text. The
        // empty test comes first since back() is undefined on an empty string.
        if (folder.empty() || folder.back() != '/') folder += '/';
        // Has to be set before any writer runs: they ask for their file names without passing a
        // folder.
        foundation::UserDataFolder = folder;
        if (command == "schemes") {
            WriteSchemes();
        } else if (command == "php") {
            WritePhp(ReadJson(argv[2]));
        } else {
            const QJsonObject doc = ReadJson(argv[2]);
            // A section missing from the JSON is not an error; it reads as an empty array or
            // object. The globals, CSS and colour writers still run then and replace their old
            // files. An exception stops the sequence, and files already written stay.
            for (const QJsonValue& set : doc["tagSets"].toArray()) WriteTagSet(set.toObject());
            WriteScriptGlobals(doc["scriptGlobals"].toArray());
            for (const QJsonValue& set : doc["scriptObjectSets"].toArray()) WriteScriptObjects(set.toObject());
            WriteCss(doc["css"].toObject());
            WriteColours(doc["colours"].toArray());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
