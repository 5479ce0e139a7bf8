#include "projects/name_change_rules.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/str_edit.h"
#include "language/link_extraction.h"
#include "platform/ansi_text.h"
#include "projects/project_paths.h"

namespace projects {

namespace {

AnsiString NameChangeRulesLower(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

AnsiString NameChangeRulesUpper(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The extension from the last "." of the file name on; empty when none.
AnsiString ExtOf(const AnsiString& name) {
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

AnsiString FolderPart(const AnsiString& path) { return path.substr(0, path.rfind('/') + 1); }
AnsiString NamePart(const AnsiString& path) { return path.substr(path.rfind('/') + 1); }

// The national letters of the program's code page and their plain forms.
AnsiString NationalFrom() { return platform::Utf8ToAnsi("ąśćężźółńĄŚĆĘŻŹÓŁŃ"); }
constexpr const char* kNationalTo = "ascezzolnASCEZZOLN";

AnsiString ReplaceNoCase(const AnsiString& text, const AnsiString& from, const AnsiString& to) {
    if (from.empty()) return text;
    const AnsiString lowerText = NameChangeRulesLower(text), lowerFrom = NameChangeRulesLower(from);
    AnsiString out;
    size_t pos = 0;
    for (size_t hit; (hit = lowerText.find(lowerFrom, pos)) != AnsiString::npos; pos = hit + from.size())
        out += text.substr(pos, hit - pos) + to;
    return out + text.substr(pos);
}

} // namespace

AnsiString AllFilesType() { return "Wszystkie"; }
AnsiString OtherFilesType() { return platform::Utf8ToAnsi("Pozostałe"); }

AnsiString ComputeNewName(std::vector<TNameChangeRule>& rules, const AnsiString& path, bool& deleteOriginal) {
    deleteOriginal = false;
    AnsiString folder = FolderPart(path);
    AnsiString name = NamePart(path);
    const AnsiString ext = ExtOf(name);
    TNameChangeRule* rule = nullptr;
    for (TNameChangeRule& r : rules)
        if (NameChangeRulesLower(r.FileType) == NameChangeRulesLower(ext) && !ext.empty()) {
            rule = &r;
            break;
        }
    for (const AnsiString& fallback : {AllFilesType(), OtherFilesType()})
        for (TNameChangeRule& r : rules)
            if (!rule && r.FileType == fallback) rule = &r;
    if (!rule) return "";
    deleteOriginal = rule->DeleteOriginal;
    if (rule->CopyToFolder && !rule->DestFolder.empty() && foundation::DirExistsSafe(rule->DestFolder)) {
        folder = rule->DestFolder;
        if (folder.back() != '/') folder += '/';
    }
    if (rule->NameRuleEnabled) {
        AnsiString base = rule->KeepOriginalName ? name.substr(0, name.size() - ext.size()) : AnsiString();
        base += rule->ExtraName;
        if (rule->Numbering) {
            AnsiString number = std::to_string(rule->Counter);
            if (rule->FixedDigits && static_cast<int>(number.size()) <= rule->DigitCount)
                number.insert(0, static_cast<size_t>(rule->DigitCount) - number.size(), '0');
            ++rule->Counter;
            const AnsiString separator = rule->SeparatorEnabled ? rule->Separator : AnsiString();
            base = rule->NumberBeforeName ? number + separator + base : base + separator + number;
        }
        name = base + ext;
        if (!rule->NewExtension.empty()) {
            const AnsiString current = ExtOf(name);
            const AnsiString stem = name.substr(0, name.size() - current.size());
            name = rule->NewExtension == "." ? stem : stem + rule->NewExtension;
        }
        name = ReplaceNoCase(name, rule->ReplaceFrom, rule->ReplaceTo);
        if (!rule->SpacesReplacement.empty()) name = ReplaceNoCase(name, " ", rule->SpacesReplacement);
        if (rule->NationalChars) {
            const AnsiString from = NationalFrom();
            for (size_t i = 0; i < from.size(); ++i) std::replace(name.begin(), name.end(), from[i], kNationalTo[i]);
            for (size_t i = 0; i < name.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(name[i]);
                if (c <= 128) continue;
                // All occurrences of the character, either letter case, take the code met first.
                const AnsiString code = "#" + std::to_string(c);
                const AnsiString one(1, name[i]);
                name = ReplaceNoCase(name, one, code);
                i += code.size() - 1;
            }
        }
    }
    if (rule->CaseChange == 1) name = NameChangeRulesLower(name);
    if (rule->CaseChange == 2) name = NameChangeRulesUpper(name);
    return folder + name;
}

std::vector<TRenamePlanRow> BuildRenamePlan(std::vector<TNameChangeRule>& rules, const std::vector<AnsiString>& files) {
    std::vector<TRenamePlanRow> plan;
    for (const AnsiString& file : files) {
        bool del = false;
        const AnsiString target = ComputeNewName(rules, file, del);
        if (!target.empty() && target != file) plan.push_back({file, target, del});
    }
    for (TNameChangeRule& r : rules) r.Counter = r.NumberStart;
    return plan;
}

std::vector<AnsiString> FindPlanCollisions(const std::vector<TRenamePlanRow>& plan) {
    std::vector<AnsiString> collisions;
    std::map<AnsiString, size_t> targets;
    std::set<AnsiString> leaving;  // sources moved or renamed away before a later row runs
    for (size_t i = 0; i < plan.size(); ++i) {
        const TRenamePlanRow& row = plan[i];
        const bool sameFolder = FolderPart(row.From) == FolderPart(row.To);
        const bool sourceGoes = sameFolder || row.Delete;
        bool taken = !targets.emplace(row.To, i).second;
        if (!taken && foundation::FileExistsSafe(row.To) && !leaving.count(row.To)) taken = true;
        if (taken) collisions.push_back(row.To);
        if (sourceGoes) leaving.insert(row.From);
    }
    return collisions;
}

namespace {

// rename(2) that never replaces: renameat2 with RENAME_NOREPLACE, or a hard link and an
// unlink where the file system does not offer it.
bool RenameNoReplace(const std::string& from, const std::string& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// A copy into a file that must not exist yet, written whole or removed.
bool CopyNoReplace(const std::string& from, const std::string& to, int& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        error = ec.value();
        return false;
    }
    return true;
}

} // namespace

std::vector<TRenameFailure> ExecuteRenamePlan(const std::vector<TRenamePlanRow>& plan) {
    std::vector<TRenameFailure> failures;
    for (const TRenamePlanRow& row : plan) {
        if (!foundation::FileExistsSafe(row.From)) continue;
        const std::string from = platform::AnsiToNativePath(row.From), to = platform::AnsiToNativePath(row.To);
        int error = 0;
        bool ok;
        if (FolderPart(row.From) != FolderPart(row.To) && !row.Delete) {
            ok = CopyNoReplace(from, to, error);
        } else {
            ok = RenameNoReplace(from, to, error);
            if (!ok && error == EXDEV && CopyNoReplace(from, to, error)) ok = ::unlink(from.c_str()) == 0 || true;
        }
        if (!ok) failures.push_back({row, std::strerror(error)});
    }
    return failures;
}

namespace {

// The 0-based offset of a 1-based line and column (CR LF, CR and LF each end a line).
size_t OffsetOf(const AnsiString& text, int line, int column) {
    size_t i = 0;
    for (int l = 1; l < line && i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++l;
        } else if (text[i] == '\n') {
            ++l;
        }
    }
    return i + static_cast<size_t>(column - 1);
}

bool Ascii(const AnsiString& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

} // namespace

std::vector<AnsiString> UpdateLinksAfterRename(const TProjects& list, const AnsiString& projectName,
                                               const std::vector<TRenamePlanRow>& done) {
    std::vector<AnsiString> changed;
    std::map<AnsiString, AnsiString> renamed;
    for (const TRenamePlanRow& row : done)
        if (FolderPart(row.From) == FolderPart(row.To) || row.Delete) renamed[row.From] = row.To;
    if (renamed.empty()) return changed;
    std::map<AnsiString, AnsiString> oldOf;  // a renamed page's links were written from its old place
    for (const auto& [from, to] : renamed) oldOf[to] = from;
    std::vector<AnsiString> pages;
    ListProjectFiles(list, projectName, foundation::HTML_Files_Filter + ";*.css;*.less", {}, pages);
    for (const AnsiString& page : pages) {
        AnsiString text;
        try {
            text = foundation::ReadWholeFile(page);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<AnsiString> local, remote;
        if (NameChangeRulesLower(ExtOf(page)) == ".css")
            language::ExtractCssLinks(text, local, remote);
        else
            language::ExtractDocumentLinks(text, local, remote);
        struct Edit {
            size_t at, length;
            AnsiString with;
        };
        std::vector<Edit> edits;
        for (const AnsiString& entry : local) {
            const size_t mark = entry.find("@|@");
            if (mark == AnsiString::npos) continue;
            const AnsiString link = entry.substr(1, mark - 1);
            int line = 0, column = 0, length = 0;
            if (std::sscanf(entry.c_str() + mark + 3, "%d,%d,%d", &line, &column, &length) != 3 || line < 1 || column < 1) continue;
            const size_t cut = link.find_first_of("#?");
            const AnsiString target = link.substr(0, cut);
            const AnsiString tail = cut == AnsiString::npos ? AnsiString() : link.substr(cut);
            if (target.empty()) continue;
            const auto old = oldOf.find(page);
            const auto hit = renamed.find(foundation::ResolveRelativePath(old == oldOf.end() ? page : old->second, target));
            if (hit == renamed.end()) continue;
            const AnsiString relative = foundation::MakeRelativeFilePath(page, hit->second) + tail;
            // The position is that of the tag or rule holding the link: the link is
            // rewritten only where it is found inside it.
            const size_t at = OffsetOf(text, line, column);
            if (!Ascii(relative) || at + static_cast<size_t>(length) > text.size()) continue;
            const size_t inside = text.substr(at, static_cast<size_t>(length)).find(link);
            if (inside == AnsiString::npos) continue;
            edits.push_back({at + inside, link.size(), relative});
        }
        if (edits.empty()) continue;
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
        for (const Edit& e : edits) text.replace(e.at, e.length, e.with);
        try {
            foundation::WriteWholeFile(text, page);
            changed.push_back(page);
        } catch (const std::exception&) {
        }
    }
    return changed;
}

} // namespace projects

namespace projects {

namespace {

// Every "$key" of `values` in the template (letter case ignored) replaced in one pass.
AnsiString FillTemplate(std::string_view text, const std::vector<std::pair<const char*, AnsiString>>& values) {
    AnsiString out;
    for (size_t i = 0; i < text.size();) {
        const std::pair<const char*, AnsiString>* hit = nullptr;
        size_t hitLength = 0;
        if (text[i] == '$')
            for (const auto& v : values) {
                const size_t n = std::strlen(v.first);
                if (n > hitLength && text.size() - i >= n &&
                    std::equal(v.first, v.first + n, text.begin() + static_cast<std::ptrdiff_t>(i),
                               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                           std::tolower(static_cast<unsigned char>(b)); })) {
                    hit = &v;
                    hitLength = n;
                }
            }
        if (hit) {
            out += hit->second;
            i += hitLength;
        } else {
            out += text[i++];
        }
    }
    return out;
}

AnsiString Shortened(const AnsiString& path) {
    std::string s = path;
    foundation::ShortenPathText(s, 69);
    return s;
}

AnsiString ExtensionOfPath(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash) ? AnsiString() : path.substr(dot);
}

constexpr const char* kHtmlReport =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
    "<META NAME=\"Authoring-tool\" CONTENT=\"VorlanEditor\">\r\n<TITLE>$report_title</TITLE>\r\n"
    "<STYLE TYPE=\"text/css\">\r\n<!--\r\nH2 {\r\n        font-family: Helvetica, Arial, Times}\r\n}\r\n\r\n"
    "BODY {\r\n        background: #DDEEEE;\r\n}\r\n\r\n"
    "TD, TH {\r\n        font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica;\r\n        font-size: 12;\r\n}\r\n\r\n"
    "TD {\r\n        background: #FFFFCC;\r\n        color: #000000;\r\n}\r\n\r\n"
    "TD.spacer {\r\n        background: #DDEEEE;\r\n}\r\n\r\n"
    "TH.a {\r\n        background: #000080;\r\n        color: #FFFFFF;\r\n        text-align: left;\r\n}\r\n\r\n"
    "TH.b {\r\n        background: #ff0000;\r\n        color: #FFFFFF;\r\n        text-align: left;\r\n}\r\n\r\n"
    ".small {\r\n        font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica;\r\n        font-size: 9;\r\n}\r\n\r\n"
    "-->\r\n</STYLE></HEAD>\r\n<BODY>\r\n\r\n<H2 ALIGN=\"center\">$report_title</H2>\r\n"
    "<DIV CLASS=\"small\" ALIGN=\"center\">$elements_count</DIV><BR>\r\n\r\n"
    "<HR ALIGN=\"CENTER\" SIZE=\"1\" WIDTH=\"90%\" NOSHADE COLOR=\"#000000\">\r\n\r\n"
    "<TABLE ALIGN=\"center\" BORDER=\"0\" WIDTH=\"80%\">\r\n$single_row\r\n</TABLE>\r\n\r\n"
    "<HR ALIGN=\"CENTER\" SIZE=\"1\" WIDTH=\"90%\" NOSHADE COLOR=\"#000000\">\r\n\r\n"
    "<DIV CLASS=\"small\" ALIGN=\"right\">\r\n$chameleon_footer\r\n</DIV>\r\n\r\n</BODY>\r\n</HTML>";

constexpr const char* kHtmlRow =
    "<TR>\r\n<TH CLASS=\"a\" ><B>$orig_file_header</B></TD>\r\n"
    "<TH CLASS=\"a\" ALIGN=\"center\" ><B>$file_extension_header</B></TD>\r\n</TR>\r\n"
    "<TR>\r\n<TD>$orig_file_shortenname</TD>\r\n<TD ALIGN=\"right\">$orig_file_extension</TD>\r\n</TR>\r\n"
    "<TR>\r\n<TH CLASS=\"b\" ><B>$convert_file_header</B></TD>\r\n"
    "<TH CLASS=\"b\" ALIGN=\"center\" ><B>$file_extension_header</B></TD>\r\n</TR>\r\n"
    "<TR>\r\n<TD><A HREF=\"$convert_file_link\">$convert_file_shortenname</A></TD>\r\n"
    "<TD ALIGN=\"right\">$convert_file_extension</TD>\r\n</TR>\r\n"
    "<TR>\r\n<TD CLASS=\"spacer\" COLSPAN=\"2\">&nbsp;</TD>\r\n</TR>";

constexpr const char* kTextRow =
    "-- $element_index --\r\n$orig_file_header:\r\n$orig_file_shortenname\r\n$file_extension_header:\r\n"
    "$orig_file_extension\r\n$convert_file_header:\r\n$convert_file_shortenname\r\n$file_extension_header:\r\n"
    "$convert_file_extension";

} // namespace

AnsiString BuildRenameReport(const std::vector<TRenamePlanRow>& plan, bool html, const TRenameReportInfo& info) {
    const auto esc = [html](const AnsiString& text) { return html ? AnsiString(foundation::EscapeHtmlText(text)) : text; };
    AnsiString rows;
    int index = 0;
    for (const TRenamePlanRow& r : plan) {
        const std::vector<std::pair<const char*, AnsiString>> values = {
            {"$element_index", std::to_string(++index)},
            {"$orig_file_header", platform::Utf8ToAnsi("Nazwa oryginalnego pliku")},
            {"$file_extension_header", platform::Utf8ToAnsi("Rozszerzenie")},
            {"$orig_file_shortenname", esc(Shortened(r.From))},
            {"$orig_file_extension", esc(ExtensionOfPath(r.From))},
            {"$convert_file_header", platform::Utf8ToAnsi("Nazwa pliku po zmianie nazwy")},
            {"$convert_file_shortenname", esc(Shortened(r.To))},
            {"$convert_file_link", esc(r.To)},
            {"$convert_file_extension", esc(ExtensionOfPath(r.To))},
        };
        rows += FillTemplate(html ? kHtmlRow : kTextRow, values);
        if (!html) rows += "\r\n";
    }
    const AnsiString footer =
        html ? platform::Utf8ToAnsi("Raport wykonany dnia ") + info.date + platform::Utf8ToAnsi("<BR>za pomocą programu ") +
                   "<A HREF=\"" + esc(info.address) + "\">" + esc(info.program) + "</A>"
             : "--\r\n" + platform::Utf8ToAnsi("Raport wykonany dnia ") + info.date + "\r\n" +
                   platform::Utf8ToAnsi("za pomocą programu ") + info.program + "\r\nWWW: " + info.address;
    const AnsiString page =
        html ? AnsiString(kHtmlReport)
             : AnsiString(69, '=') + "\r\n$report_title\r\n" + AnsiString(69, '=') +
                   "\r\n\r\n$elements_count\r\n\r\n$single_row\r\n\r\n$chameleon_footer";
    return FillTemplate(page, {{"$chameleon_footer", footer},
                               {"$report_title", platform::Utf8ToAnsi("Raport z operacji konwersji nazw plików")},
                               {"$elements_count", platform::Utf8ToAnsi("Wszystkich plików na liście: ") +
                                                       std::to_string(plan.size())},
                               {"$single_row", rows}});
}

} // namespace projects
