#include "tools/macro_code.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>

#include "documents/insertion.h"
#include "editor/syntax/scheme_file.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/mem_ini_file.h"
#include "foundation/paths.h"
#include "foundation/text_replace.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/custom_ini_file.h"

namespace tools {

namespace {

constexpr std::string_view kDataSection = "macrocode_data";
constexpr std::string_view kLineBreakEscape = "#31#01";
constexpr std::string_view kBlankEscape = "#32";
constexpr std::string_view kTabEscape = "#9tab";
constexpr std::string_view kHashEscape = "#35hash";

bool StartsEscape(std::string_view text) {
    for (const std::string_view escape : {kLineBreakEscape, kBlankEscape, kTabEscape, kHashEscape})
        if (text.size() >= escape.size() && language::SameText(text.substr(0, escape.size()), escape)) return true;
    return false;
}

// The keys of the references that are text, beside each part's own key.
constexpr std::string_view kLiteralsKeySuffix = "_literals";

// The '&' offsets of the character references in `text`, in order.
std::vector<size_t> ReferenceOffsets(std::string_view text) {
    std::vector<size_t> at;
    char32_t value = 0;
    for (size_t i = text.find("&#"); i != std::string_view::npos; i = text.find("&#", i + 1))
        if (platform::ParseCharReference(text, i, value) > 0) at.push_back(i);
    return at;
}

// "2,5": the 1-based numbers, among the references of `text`, of those at `literals`.
AnsiString LiteralOrdinals(std::string_view text, const std::vector<size_t>& literals) {
    const std::vector<size_t> refs = ReferenceOffsets(text);
    AnsiString out;
    for (size_t k = 0; k < refs.size(); ++k) {
        if (!std::binary_search(literals.begin(), literals.end(), refs[k])) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(k + 1);
    }
    return out;
}

std::vector<size_t> LiteralOffsets(std::string_view text, std::string_view ordinals) {
    const std::vector<size_t> refs = ReferenceOffsets(text);
    std::vector<size_t> out;
    for (const AnsiString& item : language::Split(AnsiString(ordinals), ',', false)) {
        int32_t n = 0;
        if (platform::ParseIniInteger(item, n) && n >= 1 && static_cast<size_t>(n) <= refs.size())
            out.push_back(refs[static_cast<size_t>(n - 1)]);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The kinds of break a file names, by their TLineBreakKind values (the usual one has none).
constexpr std::string_view kBreakKindNames[] = {"", "CRLF", "CR", "LF"};
constexpr std::string_view kBreaksKeySuffix = "_breaks";

// The breaks of a part's text: CR LF, CR or LF each one.
size_t BreakCount(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++n;
    }
    return n;
}

// "2:LF,3:CR": the 1-based numbers of the breaks of another kind than the usual one.
AnsiString BreakOrdinals(std::string_view kinds) {
    AnsiString out;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const auto kind = static_cast<unsigned char>(kinds[k]);
        if (kind == 0 || kind >= std::size(kBreakKindNames)) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(k + 1) + ":" + AnsiString(kBreakKindNames[kind]);
    }
    return out;
}

std::string BreakKindsFromOrdinals(std::string_view text, std::string_view ordinals) {
    std::string kinds(BreakCount(text), '\0');
    bool any = false;
    for (const AnsiString& item : language::Split(AnsiString(ordinals), ',', false)) {
        const size_t colon = item.find(':');
        if (colon == AnsiString::npos) continue;
        int32_t n = 0;
        if (!platform::ParseIniInteger(item.substr(0, colon), n) || n < 1 || static_cast<size_t>(n) > kinds.size()) continue;
        const std::string_view name = std::string_view(item).substr(colon + 1);
        for (size_t kind = 1; kind < std::size(kBreakKindNames); ++kind) {
            if (!language::SameText(name, kBreakKindNames[kind])) continue;
            kinds[static_cast<size_t>(n - 1)] = static_cast<char>(kind);
            any = true;
        }
    }
    return any ? kinds : std::string();
}

AnsiString VariableSection(int n) { return "macro_variable_" + std::to_string(n); }
AnsiString BlockSection(int n) { return "macro_block_" + std::to_string(n); }

// Names are stored unescaped: blanks around them would not survive the trimming reader,
// and a line break would break the file.
AnsiString StorableName(std::string_view name) {
    AnsiString s(name);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    const size_t first = s.find_first_not_of(" \t");
    if (first == AnsiString::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

int ReadNumber(platform::TCustomIniFile& ini, std::string_view section, std::string_view key, int def) {
    int32_t value = 0;
    const AnsiString text = ini.ReadString(section, key, "");
    if (!platform::ParseIniInteger(text, value)) return def;
    return value;
}

bool IsAbsoluteOrUrl(std::string_view path) {
    return !path.empty() && (path.front() == '/' || path.find(':') != std::string_view::npos);
}

// "a/./b/../c" -> "a/c"; false when ".." climbs above the start.
bool FoldDots(std::string_view path, AnsiString& out) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(pos, slash - pos);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out.append(parts[i]);
    }
    if (!path.empty() && path.back() == '/' && !parts.empty()) out += '/';
    return true;
}

AnsiString ToSlashes(std::string_view path) { return foundation::ReplaceCharCopy(path, '\\', '/'); }

} // namespace

// ---- escapes ----

AnsiString EscapeMacroText(std::string_view text) {
    AnsiString s(text);
    foundation::NormalizeLineBreaks(s);  // a lone CR or LF would end the file's line
    // A "#" that would read back as the start of an escape ("#32CD32") is escaped itself;
    // every other one is written as it is, so older files keep their bytes.
    AnsiString kept;
    kept.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && StartsEscape(std::string_view(s).substr(i))) kept += kHashEscape;
        else kept += s[i];
    }
    s = std::move(kept);
    foundation::ReplaceAllExact(s, "\r\n", kLineBreakEscape);
    foundation::ReplaceAllExact(s, " ", kBlankEscape);
    foundation::ReplaceAllExact(s, "\t", kTabEscape);
    return s;
}

AnsiString UnescapeMacroText(std::string_view text, bool anyCase) {
    AnsiString s(text);
    auto replace = anyCase ? foundation::ReplaceAllText : foundation::ReplaceAllExact;
    replace(s, kLineBreakEscape, "\r\n");
    replace(s, kBlankEscape, " ");
    replace(s, kTabEscape, "\t");
    replace(s, kHashEscape, "#");
    return s;
}

AnsiString MarkLiterals(std::string_view text, const std::vector<size_t>& literals) {
    return documents::MarkLiteralReferences(text, literals, kLiteralMark);
}

AnsiString TakeLiteralMarks(std::string_view marked, std::vector<size_t>& literals) {
    return documents::UnmarkLiteralReferences(marked, literals, kLiteralMark);
}

std::string BreakKindsFitting(std::string_view text, std::string_view kinds) {
    if (kinds.size() != BreakCount(text) || kinds.find_first_not_of('\0') == std::string_view::npos) return {};
    return std::string(kinds);
}

AnsiString MarkBreaks(std::string_view text, std::string_view kinds) {
    if (kinds.empty() || kinds.size() != BreakCount(text)) return AnsiString(text);
    AnsiString out;
    out.reserve(text.size() + kinds.size());
    size_t k = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            const auto kind = static_cast<unsigned char>(kinds[k++]);
            if (kind > 0 && kind < std::size(kBreakMarks)) out += kBreakMarks[kind];
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += text[i++];
        }
        out += text[i];
    }
    return out;
}

AnsiString TakeBreakMarks(std::string_view marked, std::string& kinds) {
    kinds.clear();
    AnsiString out;
    out.reserve(marked.size());
    char pending = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
        const char c = marked[i];
        if (const char* mark = std::find(std::begin(kBreakMarks) + 1, std::end(kBreakMarks), c); mark != std::end(kBreakMarks)) {
            pending = static_cast<char>(mark - std::begin(kBreakMarks));
            continue;
        }
        out += c;
        if (c == '\r' || c == '\n') {
            kinds += pending;
            pending = 0;
            if (c == '\r' && i + 1 < marked.size() && marked[i + 1] == '\n') out += marked[++i];
        } else if (c != kLiteralMark) {
            // A mark stands right before its break: one elsewhere (a variable put in between) is lost.
            pending = 0;
        }
    }
    if (kinds.find_first_not_of('\0') == std::string::npos) kinds.clear();
    return out;
}

bool IsTemplateMark(char c) {
    return c == kLiteralMark || std::find(std::begin(kBreakMarks) + 1, std::end(kBreakMarks), c) != std::end(kBreakMarks);
}

// ---- the file ----

void TCurrentMacroCode::LoadFromFile() {
    try {
        foundation::TMyMemIniFile ini(fileName);
        name = ini.ReadString(kDataSection, "name", "");
        leftSide = UnescapeMacroText(ini.ReadString(kDataSection, "left_side", ""), true);
        rightSide = UnescapeMacroText(ini.ReadString(kDataSection, "right_side", ""), true);
        center = UnescapeMacroText(ini.ReadString(kDataSection, "center", ""), true);
        const auto literals = [&](std::string_view key, const AnsiString& text) {
            return LiteralOffsets(text, ini.ReadString(kDataSection, AnsiString(key) + AnsiString(kLiteralsKeySuffix), ""));
        };
        leftLiterals = literals("left_side", leftSide);
        rightLiterals = literals("right_side", rightSide);
        centerLiterals = literals("center", center);
        const auto breaks = [&](std::string_view key, const AnsiString& text) {
            return BreakKindsFromOrdinals(text, ini.ReadString(kDataSection, AnsiString(key) + AnsiString(kBreaksKeySuffix), ""));
        };
        leftBreaks = breaks("left_side", leftSide);
        rightBreaks = breaks("right_side", rightSide);
        centerBreaks = breaks("center", center);
        type = static_cast<uint8_t>(ReadNumber(ini, kDataSection, "type", 0));
        // Every variable and block takes a section of the file: a count beyond the file's
        // size is a damaged file, not a reason to build millions of empty entries.
        const int limit = std::max(0, foundation::GetFileSizeSafe(fileName));
        variablesCount = std::clamp(ReadNumber(ini, kDataSection, "variablescount", 0), 0, limit);
        blocksCount = std::clamp(ReadNumber(ini, kDataSection, "blockscount", 0), 0, limit);
        if (variablesCount) variables.assign(static_cast<size_t>(variablesCount), TVariable{});
        for (int n = 1; n <= variablesCount; ++n) {
            const AnsiString section = VariableSection(n);
            TVariable& v = variables[static_cast<size_t>(n - 1)];
            v.name = ini.ReadString(section, "name", "");
            v.value = UnescapeMacroText(ini.ReadString(section, "value", ""), false);
            v.kind = static_cast<uint8_t>(ReadNumber(ini, section, "type", 0));
            v.hidden = ReadNumber(ini, section, "hidden", 0) != 0;
        }
        if (blocksCount) blocks.assign(static_cast<size_t>(blocksCount), TMBlock{});
        for (int n = 1; n <= blocksCount; ++n) {
            const AnsiString section = BlockSection(n);
            TMBlock& b = blocks[static_cast<size_t>(n - 1)];
            b.name = ini.ReadString(section, "name", "");
            b.value = UnescapeMacroText(ini.ReadString(section, "value", ""), false);
            b.active = ReadNumber(ini, section, "active", 1) != 0;
        }
    } catch (const foundation::Error&) {
        // Loading never reports: what was read so far stays.
    }
}

void TCurrentMacroCode::SaveToFile(bool whole) const {
    foundation::TMyMemIniFile ini(fileName);
    if (whole) {
        std::vector<AnsiString> sections;
        ini.ReadSections(sections);
        for (const AnsiString& section : sections) ini.EraseSection(section);
    }
    ini.WriteString(kDataSection, "name", StorableName(name));
    ini.WriteString(kDataSection, "left_side", EscapeMacroText(leftSide));
    ini.WriteString(kDataSection, "right_side", EscapeMacroText(rightSide));
    ini.WriteString(kDataSection, "center", EscapeMacroText(center));
    // Offsets kept as ordinals: the file's text has other line breaks than a part may have.
    for (const auto& [key, text, literals] : {std::tuple{"left_side", &leftSide, &leftLiterals},
                                             std::tuple{"right_side", &rightSide, &rightLiterals},
                                             std::tuple{"center", &center, &centerLiterals}}) {
        const AnsiString name = AnsiString(key) + AnsiString(kLiteralsKeySuffix);
        const AnsiString ordinals = LiteralOrdinals(*text, *literals);
        if (ordinals.empty()) ini.DeleteKey(kDataSection, name);
        else ini.WriteString(kDataSection, name, ordinals);
    }
    // The file's own lines end in CR LF: the breaks of other kinds are named apart.
    for (const auto& [key, text, kinds] : {std::tuple{"left_side", &leftSide, &leftBreaks},
                                          std::tuple{"right_side", &rightSide, &rightBreaks},
                                          std::tuple{"center", &center, &centerBreaks}}) {
        const AnsiString name = AnsiString(key) + AnsiString(kBreaksKeySuffix);
        const AnsiString ordinals = BreakOrdinals(BreakKindsFitting(*text, *kinds));
        if (ordinals.empty()) ini.DeleteKey(kDataSection, name);
        else ini.WriteString(kDataSection, name, ordinals);
    }
    ini.WriteInteger(kDataSection, "type", type);
    ini.WriteInteger(kDataSection, "variablescount", variablesCount);
    ini.WriteInteger(kDataSection, "blockscount", blocksCount);
    for (int n = 1; n <= variablesCount && n <= static_cast<int>(variables.size()); ++n) {
        const TVariable& v = variables[static_cast<size_t>(n - 1)];
        const AnsiString section = VariableSection(n);
        ini.WriteString(section, "name", StorableName(v.name));
        ini.WriteString(section, "value", EscapeMacroText(v.value));
        ini.WriteInteger(section, "type", v.kind);
        ini.WriteString(section, "hidden", v.hidden ? "1" : "0");
    }
    for (int n = 1; n <= blocksCount && n <= static_cast<int>(blocks.size()); ++n) {
        const TMBlock& b = blocks[static_cast<size_t>(n - 1)];
        const AnsiString section = BlockSection(n);
        ini.WriteString(section, "name", StorableName(b.name));
        ini.WriteString(section, "value", EscapeMacroText(b.value));
        ini.WriteString(section, "active", b.active ? "1" : "0");
    }
    ini.UpdateFile();
}

// ---- value formats ----

int32_t MacroColorFromText(std::string_view text) {
    AnsiString t(text);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    if (const auto named = editor::ColorFromIdent(t)) return *named;
    int32_t value = 0;
    if (!t.empty() && platform::ParseIniInteger(t, value)) return value;
    return 0;  // neither a name nor a number: black
}

AnsiString ColorToHtmlHex(int32_t color) {
    const auto v = static_cast<uint32_t>(color);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buffer;
}

AnsiString MacroColorToText(int32_t color) {
    const AnsiString named = editor::ColorToText(color);
    if (!named.empty() && named[0] == 'c') return named;
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<uint32_t>(color));
    return buffer;
}

bool ParseMacroDate(std::string_view text, int& year, int& month, int& day) {
    int d = 0, m = 0, y = 0;
    char tail = 0;
    const AnsiString s(text);
    if (std::sscanf(s.c_str(), "%2d.%2d.%4d%c", &d, &m, &y, &tail) != 3) return false;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

AnsiString FormatMacroDate(int year, int month, int day) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
    return buffer;
}

AnsiString TodayMacroDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatMacroDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

AnsiString ExpandPathFromFolder(const AnsiString& path, const AnsiString& folder) {
    const AnsiString p = ToSlashes(path);
    AnsiString joined;
    if (!p.empty() && p.front() == '/') {
        joined = p;
    } else {
        AnsiString base = ToSlashes(folder);
        if (base.empty() || base.front() != '/') return path;
        if (base.back() != '/') base += '/';
        joined = base + p;
    }
    AnsiString out;
    if (!FoldDots(joined, out)) return path;
    return out;
}

// ---- TMacroCode ----

TMacroCode::TMacroCode() = default;
TMacroCode::~TMacroCode() = default;

void TMacroCode::OpenCurrent(const AnsiString& path) {
    current_ = std::make_unique<TCurrentMacroCode>();
    current_->fileName = path;
    current_->LoadFromFile();
}

void TMacroCode::CloseCurrent() { current_.reset(); }

void TMacroCode::SaveCurrent() {
    if (!current_) throw foundation::Error("No template is open");
    current_->SaveToFile();
}

void TMacroCode::SetExpandRelativePaths(bool on) {
    if (!current_) throw foundation::Error("No template is open");
    current_->expandRelativePaths = on;
}

AnsiString TMacroCode::GetFileName() const { return current_ ? current_->fileName : AnsiString(); }
AnsiString TMacroCode::GetName() const { return current_ ? current_->name : AnsiString(); }
void TMacroCode::SetName(const AnsiString& name) {
    if (current_) current_->name = name;
}
AnsiString TMacroCode::GetLeftSideText() const { return current_ ? current_->leftSide : AnsiString(); }
AnsiString TMacroCode::GetCenterText() const { return current_ ? current_->center : AnsiString(); }
AnsiString TMacroCode::GetRightSideText() const { return current_ ? current_->rightSide : AnsiString(); }
void TMacroCode::SetLeftSide(const AnsiString& text) {
    if (current_) current_->leftSide = text;
}
void TMacroCode::SetCenter(const AnsiString& text) {
    if (current_) current_->center = text;
}
void TMacroCode::SetRightSide(const AnsiString& text) {
    if (current_) current_->rightSide = text;
}
AnsiString TMacroCode::GetLeftSide() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(current_->leftSide)) : AnsiString();
}
AnsiString TMacroCode::GetCenter() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(current_->center)) : AnsiString();
}
AnsiString TMacroCode::GetRightSide() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(current_->rightSide)) : AnsiString();
}
namespace {
// A part with both kinds of mark (a literal mark is no break: the breaks count the same).
AnsiString MarkedPart(const AnsiString& text, const std::vector<size_t>& literals, const std::string& breaks) {
    return MarkBreaks(MarkLiterals(text, literals), breaks);
}
} // namespace

AnsiString TMacroCode::GetLeftSideMarked() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(MarkedPart(current_->leftSide, current_->leftLiterals, current_->leftBreaks)))
                    : AnsiString();
}
AnsiString TMacroCode::GetCenterMarked() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(MarkedPart(current_->center, current_->centerLiterals, current_->centerBreaks)))
                    : AnsiString();
}
AnsiString TMacroCode::GetRightSideMarked() const {
    return current_ ? ReplaceVariables(ReplaceBlocks(MarkedPart(current_->rightSide, current_->rightLiterals, current_->rightBreaks)))
                    : AnsiString();
}
std::string TMacroCode::GetLeftSideBreaks() const { return current_ ? current_->leftBreaks : std::string(); }
std::string TMacroCode::GetCenterBreaks() const { return current_ ? current_->centerBreaks : std::string(); }
std::string TMacroCode::GetRightSideBreaks() const { return current_ ? current_->rightBreaks : std::string(); }
std::vector<size_t> TMacroCode::GetLeftSideLiterals() const { return current_ ? current_->leftLiterals : std::vector<size_t>{}; }
std::vector<size_t> TMacroCode::GetCenterLiterals() const { return current_ ? current_->centerLiterals : std::vector<size_t>{}; }
std::vector<size_t> TMacroCode::GetRightSideLiterals() const { return current_ ? current_->rightLiterals : std::vector<size_t>{}; }
uint8_t TMacroCode::GetMacroType() const { return current_ ? current_->type : 0; }
void TMacroCode::SetMacroType(uint8_t type) {
    if (current_) current_->type = type;
}

int TMacroCode::GetVariablesCount() const { return current_ ? current_->variablesCount : 0; }
int TMacroCode::GetBlocksCount() const { return current_ ? current_->blocksCount : 0; }

void TMacroCode::SetVariablesCount(int count) {
    if (!current_ || count < 0) return;
    current_->variablesCount = count;
    if (count) current_->variables.resize(static_cast<size_t>(count));
}

void TMacroCode::SetBlocksCount(int count) {
    if (!current_ || count < 0) return;
    current_->blocksCount = count;
    if (count) current_->blocks.resize(static_cast<size_t>(count));
}

TVariable* TMacroCode::Variable(int index) const {
    if (!current_ || index < 0 || index >= current_->variablesCount ||
        index >= static_cast<int>(current_->variables.size()))
        return nullptr;
    return &current_->variables[static_cast<size_t>(index)];
}

TMBlock* TMacroCode::Block(int index) const {
    if (!current_ || index < 0 || index >= current_->blocksCount || index >= static_cast<int>(current_->blocks.size()))
        return nullptr;
    return &current_->blocks[static_cast<size_t>(index)];
}

AnsiString TMacroCode::GetVariableName(int index) const {
    const TVariable* v = Variable(index);
    return v ? v->name : AnsiString();
}
AnsiString TMacroCode::GetBlockName(int index) const {
    const TMBlock* b = Block(index);
    return b ? b->name : AnsiString();
}
void TMacroCode::SetVariableName(int index, const AnsiString& name) {
    if (TVariable* v = Variable(index)) v->name = name;
}
void TMacroCode::SetBlockName(int index, const AnsiString& name) {
    if (TMBlock* b = Block(index)) b->name = name;
}

int TMacroCode::IndexOfVariable(std::string_view name) const {
    for (int i = 0; i < GetVariablesCount(); ++i)
        if (const TVariable* v = Variable(i); v && language::SameText(v->name, name)) return i;
    return -1;
}

int TMacroCode::IndexOfBlock(std::string_view name) const {
    for (int i = 0; i < GetBlocksCount(); ++i)
        if (const TMBlock* b = Block(i); b && language::SameText(b->name, name)) return i;
    return -1;
}

AnsiString TMacroCode::GetVariableValue(int index, bool raw) const {
    const TVariable* v = Variable(index);
    if (!v) return {};
    switch (v->kind) {
    case vkColor: {
        if (raw) return v->value;
        const int32_t color = MacroColorFromText(v->value);
        return color == kMacroNoColor ? AnsiString("#000000") : ColorToHtmlHex(color);
    }
    case vkDate: {
        int y = 0, m = 0, d = 0;
        return ParseMacroDate(v->value, y, m, d) ? FormatMacroDate(y, m, d) : TodayMacroDate();
    }
    case vkNumber: {
        int32_t n = 0;
        AnsiString t = v->value;
        // Only a plain whole number counts ("$10" or "0x10" are not numbers here).
        const bool plain = !t.empty() && t.find_first_not_of("+-0123456789") == AnsiString::npos;
        if (!plain || !platform::ParseIniInteger(t, n)) n = 0;
        return std::to_string(n);
    }
    case vkDocLink:
    case vkImageLink:
        if (current_->expandRelativePaths && v->value.find(':') == AnsiString::npos)
            return ExpandPathFromFolder(v->value, foundation::FolderOf(current_->fileName));
        return v->value;
    default:
        return v->value;
    }
}

void TMacroCode::SetVariableValue(int index, const AnsiString& value) {
    if (TVariable* v = Variable(index)) v->value = value;
}
void TMacroCode::SetBlockValue(int index, const AnsiString& value) {
    if (TMBlock* b = Block(index)) b->value = value;
}
AnsiString TMacroCode::GetBlockValue(int index) const {
    const TMBlock* b = Block(index);
    return b ? b->value : AnsiString();
}
uint8_t TMacroCode::GetVariableType(int index) const {
    const TVariable* v = Variable(index);
    return v ? v->kind : static_cast<uint8_t>(vkText);
}
void TMacroCode::SetVariableType(int index, uint8_t kind) {
    if (TVariable* v = Variable(index)) v->kind = kind;
}
bool TMacroCode::GetBlockActive(int index) const {
    if (!current_) return true;
    const TMBlock* b = Block(index);
    return b && b->active;
}
void TMacroCode::SetBlockActive(int index, bool active) {
    if (TMBlock* b = Block(index)) b->active = active;
}
bool TMacroCode::GetVariableHidden(int index) const {
    if (!current_) return true;
    const TVariable* v = Variable(index);
    return v && v->hidden;
}
void TMacroCode::SetVariableHidden(int index, bool hidden) {
    if (TVariable* v = Variable(index)) v->hidden = hidden;
}

AnsiString TMacroCode::ReplaceBlocks(const AnsiString& text) const {
    if (!current_) throw foundation::Error("No template is open");
    AnsiString s = text;
    for (int i = 0; i < GetBlocksCount(); ++i) {
        const TMBlock* b = Block(i);
        const AnsiString marker = "%pblock%" + b->name + "%pblock%";
        foundation::ReplaceAllExact(s, marker, b->active ? std::string_view(b->value) : std::string_view());
    }
    return s;
}

AnsiString TMacroCode::ReplaceVariables(const AnsiString& text) const {
    if (!current_) throw foundation::Error("No template is open");
    AnsiString s = text;
    for (int i = 0; i < GetVariablesCount(); ++i) {
        const TVariable* v = Variable(i);
        AnsiString value = GetVariableValue(i, false);
        if (v->kind == vkList) value = foundation::FirstLineOf(value);
        foundation::ReplaceAllExact(s, "%pvar%" + v->name + "%pvar%", value);
    }
    return s;
}

int TMacroCode::CopyTemplateFiles(const AnsiString& targetFolder, bool move,
                                  const std::function<bool(const AnsiString& target)>& replaceExisting) {
    if (!current_) throw foundation::Error("No template is open");
    const AnsiString folder = foundation::FolderOf(current_->fileName);
    AnsiString target = targetFolder;
    if (!target.empty() && target.back() != '/') target += '/';

    // Each entry: the source and its path below the template's folder.
    std::vector<std::pair<AnsiString, AnsiString>> files{{current_->fileName, foundation::ExtractUrlFileName(current_->fileName)}};
    for (int i = 0; i < GetVariablesCount(); ++i) {
        const TVariable* v = Variable(i);
        if (v->kind != vkDocLink && v->kind != vkImageLink) continue;
        AnsiString relative;
        const AnsiString link = ToSlashes(v->value);
        // Only files below the template's own folder travel with it.
        if (link.empty() || IsAbsoluteOrUrl(link) || !FoldDots(link, relative) || relative.empty()) continue;
        const AnsiString source = folder + relative;
        if (foundation::FileExistsSafe(source)) files.emplace_back(source, relative);
    }
    std::set<AnsiString> kept;
    for (const auto& [source, relative] : files) {
        if (!foundation::FileExistsSafe(source)) continue;
        const AnsiString destination = target + relative;
        // The template file itself was asked about by the caller.
        if (replaceExisting && source != current_->fileName && foundation::FileExistsSafe(destination) &&
            !foundation::SameFileContents(source, destination) && !replaceExisting(destination)) {
            kept.insert(source);
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(foundation::FolderOf(destination)), ec);
        foundation::CopyFileAtomically(source, destination);
    }
    if (move) {
        // A linked file another template of the folder still names stays.
        std::set<AnsiString> usedElsewhere;
        std::vector<AnsiString> others;
        foundation::FindFiles(folder, "*.mcd", false, others);
        for (const AnsiString& other : others) {
            if (other == current_->fileName) continue;
            TCurrentMacroCode t;
            t.fileName = other;
            t.LoadFromFile();
            for (const TVariable& v : t.variables) {
                AnsiString relative;
                if ((v.kind == vkDocLink || v.kind == vkImageLink) && FoldDots(ToSlashes(v.value), relative))
                    usedElsewhere.insert(folder + relative);
            }
        }
        for (const auto& [source, relative] : files)
            if (!usedElsewhere.count(source) && !kept.count(source)) foundation::DeleteFileIfExists(source);
    }
    return 0;
}

// ---- the template editor ----

bool FindOrphanMarker(std::string_view text, std::string_view marker, const std::vector<AnsiString>& names,
                      AnsiString& orphan) {
    size_t pos = 0;
    while ((pos = text.find(marker, pos)) != std::string_view::npos) {
        const size_t nameStart = pos + marker.size();
        const size_t close = text.find(marker, nameStart);
        if (close == std::string_view::npos) return false;
        const std::string_view name = text.substr(nameStart, close - nameStart);
        const bool known = std::any_of(names.begin(), names.end(), [&](const AnsiString& n) { return language::SameText(n, name); });
        if (!known) {
            orphan = AnsiString(name);
            return true;
        }
        pos = close + marker.size();
    }
    return false;
}

void WriteTemplateReplacing(const TCurrentMacroCode& code, const AnsiString& oldFile) {
    // Nothing of what the file held before stays; the one atomic write puts it in place
    // (a second name of our own beside it could be swapped for a link before a rename).
    code.SaveToFile(true);
    if (!oldFile.empty() && oldFile != code.fileName) foundation::DeleteFileIfExists(oldFile);
}

// ---- default template ----

AnsiString TMacroDefaultTemplate::GetPath() const {
    foundation::TMyMemIniFile ini(FileName);
    const AnsiString path = ini.ReadString("default_macro_template", "path", "");
    return !path.empty() && foundation::FileExistsSafe(path) ? path : AnsiString();
}

bool TMacroDefaultTemplate::SetPath(const AnsiString& path) {
    foundation::TMyMemIniFile ini(FileName);
    ini.WriteString("default_macro_template", "path", path);
    ini.UpdateFile();
    return true;
}

} // namespace tools
