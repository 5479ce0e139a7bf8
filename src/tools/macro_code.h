// Code templates: one template per ".mcd" file below Templates/ of the user data folder,
// with three parts (left, center, right), typed variables and switchable blocks, and the
// file naming the default template.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/template_folders.h"

namespace tools {

using foundation::AnsiString;

// Variable kinds as stored in the file.
enum TVariableKind : uint8_t {
    vkColor = 0,
    vkCssClass = 1,
    vkDate = 2,
    vkList = 3,
    vkNumber = 4,
    vkDocLink = 5,
    vkImageLink = 6,
    vkStyle = 7,
    vkWindow = 8,
    vkText = 9,
    vkMultiLine = 10,
};
inline constexpr int kVariableKindCount = 11;
inline constexpr int kTemplateTypeCount = 10;

struct TVariable {
    AnsiString name;
    AnsiString value;
    uint8_t kind = 0;
    bool hidden = false;
};

struct TMBlock {
    AnsiString name;
    AnsiString value;
    bool active = false;
};

struct TCurrentMacroCode {
    AnsiString fileName;
    AnsiString name;
    AnsiString leftSide;
    AnsiString rightSide;
    AnsiString center;
    uint8_t type = 0;
    int32_t variablesCount = 0;
    std::vector<TVariable> variables;
    int32_t blocksCount = 0;
    std::vector<TMBlock> blocks;
    bool expandRelativePaths = false;
    // The '&' offsets in leftSide, center and rightSide of the references that are text
    // rather than the characters they name (ascending). The file keeps them as the ordinal
    // numbers of those references among the part's references, in keys of their own that an
    // older file lacks: its references then name their characters, as they always did.
    std::vector<size_t> leftLiterals, centerLiterals, rightLiterals;
    // The kind of each line break of leftSide, center and rightSide (editor::TLineBreakKind
    // values, one a break; empty when every one is the document's usual break). The file
    // names the breaks of another kind by their ordinal numbers ("2:LF,3:CR"), in keys an
    // older file lacks: its breaks are then all of the usual kind, as they always were.
    std::string leftBreaks, centerBreaks, rightBreaks;

    // A missing or unreadable file leaves what was read so far.
    void LoadFromFile();
    // Keeps whatever else the file holds, unless `whole`: then the file holds the template
    // alone. A write failure raises foundation::Error.
    void SaveToFile(bool whole = false) const;
};

// The escapes that keep a multi-line value on one trimmed line.
AnsiString EscapeMacroText(std::string_view text);
// anyCase: the three parts recognise the escapes in any letter case; values and block
// texts only as written.
AnsiString UnescapeMacroText(std::string_view text, bool anyCase);

// A template's text on its way into a document: each reference that is text has this mark
// before its '&' (variables and blocks put in between leave it where it is).
inline constexpr char kLiteralMark = '\x01';
AnsiString MarkLiterals(std::string_view text, const std::vector<size_t>& literals);
// The text without its marks; `literals` gets the '&' offsets of the marked references.
AnsiString TakeLiteralMarks(std::string_view marked, std::vector<size_t>& literals);

// A template's text on its way into a document: each line break of a kind of its own has
// the mark of that kind before it (kBreakMarks[kind]; the usual kind has none).
inline constexpr char kBreakMarks[] = {'\0', '\x02', '\x03', '\x04'};  // -, CR LF, CR, LF
// `kinds` as TCurrentMacroCode keeps them; nothing when their count is not the text's.
AnsiString MarkBreaks(std::string_view text, std::string_view kinds);
// The text without its break marks; `kinds` gets the kind of each of its breaks (empty
// when none was marked).
AnsiString TakeBreakMarks(std::string_view marked, std::string& kinds);
// Whether the character is one of the marks above (literal or break).
bool IsTemplateMark(char c);
// The kind of each break of `text` for a template part: `kinds` when it names as many
// breaks as the text has, else none (the text was edited into other lines).
std::string BreakKindsFitting(std::string_view text, std::string_view kinds);

// Colours: a colour identifier ("clRed") or a number (decimal or "$" hex, 00BBGGRR).
// Anything else reads as black (0).
int32_t MacroColorFromText(std::string_view text);
// "#RRGGBB" from the lowest three bytes.
AnsiString ColorToHtmlHex(int32_t color);
// The text a variable row stores: the identifier when the colour has one, else "$00BBGGRR".
AnsiString MacroColorToText(int32_t color);
inline constexpr int32_t kMacroNoColor = 0x1FFFFFFF;

// Dates in the short form the templates store ("dd.mm.yyyy").
bool ParseMacroDate(std::string_view text, int& year, int& month, int& day);
AnsiString FormatMacroDate(int year, int month, int day);
AnsiString TodayMacroDate();

// A possibly relative path resolved against a folder ("." and ".." folded); an absolute
// path comes back normalised, and anything that fails unchanged.
AnsiString ExpandPathFromFolder(const AnsiString& path, const AnsiString& folder);

class TMacroCode {
public:
    TMacroCode();
    ~TMacroCode();

    void OpenCurrent(const AnsiString& path);
    void CloseCurrent();
    bool IsOpen() const { return current_ != nullptr; }
    // Raise foundation::Error without an open template.
    void SaveCurrent();
    void SetExpandRelativePaths(bool on);

    AnsiString GetFileName() const;
    AnsiString GetName() const;
    void SetName(const AnsiString& name);
    AnsiString GetLeftSideText() const;
    AnsiString GetCenterText() const;
    AnsiString GetRightSideText() const;
    void SetLeftSide(const AnsiString& text);
    void SetCenter(const AnsiString& text);
    void SetRightSide(const AnsiString& text);
    // The parts with blocks and then variables substituted.
    AnsiString GetLeftSide() const;
    AnsiString GetCenter() const;
    AnsiString GetRightSide() const;
    // The same with the references that are text marked (MarkLiterals).
    AnsiString GetLeftSideMarked() const;
    AnsiString GetCenterMarked() const;
    AnsiString GetRightSideMarked() const;
    std::vector<size_t> GetLeftSideLiterals() const;
    std::vector<size_t> GetCenterLiterals() const;
    std::vector<size_t> GetRightSideLiterals() const;
    std::string GetLeftSideBreaks() const;
    std::string GetCenterBreaks() const;
    std::string GetRightSideBreaks() const;
    uint8_t GetMacroType() const;
    void SetMacroType(uint8_t type);

    int GetVariablesCount() const;
    int GetBlocksCount() const;
    void SetVariablesCount(int count);
    void SetBlocksCount(int count);
    AnsiString GetVariableName(int index) const;
    AnsiString GetBlockName(int index) const;
    void SetVariableName(int index, const AnsiString& name);
    void SetBlockName(int index, const AnsiString& name);
    int IndexOfVariable(std::string_view name) const;
    int IndexOfBlock(std::string_view name) const;
    AnsiString GetVariableValue(int index, bool raw) const;
    void SetVariableValue(int index, const AnsiString& value);
    void SetBlockValue(int index, const AnsiString& value);
    AnsiString GetBlockValue(int index) const;
    uint8_t GetVariableType(int index) const;
    void SetVariableType(int index, uint8_t kind);
    bool GetBlockActive(int index) const;
    void SetBlockActive(int index, bool active);
    bool GetVariableHidden(int index) const;
    void SetVariableHidden(int index, bool hidden);

    AnsiString ReplaceBlocks(const AnsiString& text) const;
    AnsiString ReplaceVariables(const AnsiString& text) const;

    // Copies (or moves) the template file and the files its link variables name into the
    // target folder. A link's sub-folders are kept below the target; a link that leaves
    // the template's folder is refused. With move, a linked file that another template of
    // the same folder also names stays where it is.
    // A linked file that is in the target already with other contents is replaced only
    // when `replaceExisting` (empty: always) says so; a file kept there stays in the source
    // too when moving.
    int CopyTemplateFiles(const AnsiString& targetFolder, bool move,
                          const std::function<bool(const AnsiString& target)>& replaceExisting = {});

private:
    TVariable* Variable(int index) const;
    TMBlock* Block(int index) const;
    std::unique_ptr<TCurrentMacroCode> current_;
};

// Templates/mcdeftempl.mch.
class TMacroDefaultTemplate {
public:
    AnsiString FileName;
    // Empty when missing or when the named file no longer exists.
    AnsiString GetPath() const;
    bool SetPath(const AnsiString& path);
};

// The template editor's checks and its save.
// The first name between a pair of markers ("%pvar%" or "%pblock%", exact letter case,
// shortest match) that names none of `names` (letter case ignored); false when none.
bool FindOrphanMarker(std::string_view text, std::string_view marker, const std::vector<AnsiString>& names,
                      AnsiString& orphan);
// Writes the template as the whole content of code.fileName (through a temporary file in
// the same folder, renamed over it; a read-only file is replaced too), and only then removes
// oldFile when it is another file: a failed write leaves the old template as it was.
void WriteTemplateReplacing(const TCurrentMacroCode& code, const AnsiString& oldFile);

} // namespace tools
