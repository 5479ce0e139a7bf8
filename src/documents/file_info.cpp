// The per-document state file: reading, writing, taking from and applying to a document.
#include "documents/file_info.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "editor/model/linear_offsets.h"
#include "foundation/charset_tokens.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "language/tag.h"

namespace documents {

using namespace foundation;

// A document's working state is kept in a text file beside it, one tag per line. ApplyStateFile
// reads it through LoadFromFile and Parse into a TFileInfo, and ApplyToFileObject passes that on
// to the document. WriteStateFile goes the other way through TakeFromFileObject, SaveToFile and
// Format. Global Keep options select groups of values when writing and when applying, while Parse
// does not look at them. The constant tables tie stored words to codes or members, so a changed
// word or order alters what existing state files mean.
const char* const kDocumentStatusCodes[9] = {"", "DR", "R1", "R2", "R3", "AL", "BT", "FL", "NA"};

namespace {

// The index is the value of NavigatorType. Entry 0 stands for no type; searches begin at 1 so that
// an empty TYPE does not match it.
const char* const kNavigatorTypes[8] = {"", "HTMLGROUP", "HTMLNORMAL", "CSS", "PHP", "JS", "VBS", "ASP"};
const char* const kEndOfLines[4] = {"", "CRLF", "CR", "LF"};

// Pairs a stored name with a pointer to member, so that Parse and Format share one table and a new
// tree needs just one new row.
struct TreeField {
    const char* name;
    AnsiString TFileInfo::*field;
};
const TreeField kTrees[] = {
    {"CSS", &TFileInfo::TreeStateCss}, {"HTML_TAGS", &TFileInfo::TreeStateHtmlTags},
    {"HTML_GROUP", &TFileInfo::TreeStateHtmlGroup}, {"PHP", &TFileInfo::TreeStatePhp},
    {"JS", &TFileInfo::TreeStateJs}, {"VBS", &TFileInfo::TreeStateVbs}, {"ASP", &TFileInfo::TreeStateAsp},
};

struct OptionField {
    const char* name;
    bool TFileInfo::*field;
};
// Parse looks switches up here, but Format writes the same names by hand; a new switch has to be
// added in both places.
const OptionField kOptions[] = {
    {"WORDWRAP", &TFileInfo::WordWrap},       {"LINEHIGHLIGHT", &TFileInfo::LineHighlight},
    {"BRACKETHIGHLIGHT", &TFileInfo::BracketHighlight}, {"LINENUMBERS", &TFileInfo::LineNumbers},
    {"SHOWALLCHARS", &TFileInfo::ShowAllChars},
};

struct Token {
    char ch;
    const char* token;
};
// Characters that would break a quoted attribute or a tag, and the control bytes 2 to 7, each with
// a replacement. DecodeAddValue relies on a token being exactly five characters long and starting
// with "#".
const Token kTokens[] = {{'\2', "#&^2$"}, {'\3', "#&^3$"}, {'\4', "#&^4$"}, {'\5', "#&^5$"}, {'\6', "#&^-$"},
                         {'\7', "#&^+$"}, {'<', "#&^6$"},  {'>', "#&^7$"},  {'"', "#&^8$"},  {'\'', "#&^9$"}};

// Changes ASCII letters alone, independent of the locale; other bytes pass through untouched.
AnsiString Upper(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// "ON"/"OFF" in any case; nullopt for anything else.
std::optional<bool> ReadOnOff(std::string_view value)
{
    const AnsiString up = Upper(value);
    if (up == "ON")
        return true;
    if (up == "OFF")
        return false;
    return std::nullopt;
}

// The whole value has to be a number within int range: "12" gives 12, while "12px", an empty text
// or a number too large gives def.
int ReadInt(std::string_view value, int def = 0)
{
    const std::string text(value);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number look bad.
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX)
        return def;
    return static_cast<int>(n);
}

bool IsWebAddress(std::string_view text)
{
    const AnsiString up = Upper(text.substr(0, 8));
    return up.rfind("HTTP://", 0) == 0 || up.rfind("HTTPS://", 0) == 0;
}

// Collects the tags of a state file. Values go out exactly as given, so callers escape free text
// beforehand; a raw quote would end the attribute early.
class Writer {
public:
    // The views may point into temporaries such as the result of EscapeInfoValue. Those live until
    // the end of the calling statement, so the views must not be kept after the call.
    void Line(const char* element, std::initializer_list<std::pair<const char*, std::string_view>> attrs,
              bool closeWithSlash = true)
    {
        out_ << '<' << element;
        for (const auto& [name, value] : attrs)
            out_ << ' ' << name << "=\"" << value << '"';
        out_ << (closeWithSlash ? "/>" : ">") << "\r\n";
    }
    AnsiString Text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

} // namespace

// Replaces the characters of kTokens one by one and copies the rest: "a<b" becomes "a#&^6$b".
AnsiString EncodeAddValue(std::string_view state)
{
    AnsiString out;
    for (const char c : state) {
        const Token* hit = nullptr;
        for (const Token& t : kTokens)
            if (t.ch == c)
                hit = &t;
        if (hit)
            out += hit->token;
        else
            out += c;
    }
    return out;
}

AnsiString DecodeAddValue(std::string_view encoded)
{
    AnsiString out;
    size_t i = 0;
    while (i < encoded.size()) {
        const Token* hit = nullptr;
        // A "#" that starts no known token is copied like other characters. In "a#&^6$b" the token
        // at index 1 yields "<" and moves i to 6, the "b".
        if (encoded[i] == '#')
            for (const Token& t : kTokens)
                if (encoded.substr(i, 5) == t.token)
                    hit = &t;
        if (hit) {
            out += hit->ch;
            i += 5;
        } else {
            out += encoded[i++];
        }
    }
    return out;
}

// The suffix is appended and the document's own extension stays, so "index.html" and "index.css"
// get separate state files.
AnsiString StateFileName(const AnsiString& documentName) { return documentName + ".add"; }

TFileInfo::TFileInfo() : LastEditedBy(AuthorName) {}

// First sets defaults, then lets the state file override them. Members that are not reset here,
// ParserName among them, keep what the caller put in, and ApplyStateFile depends on that.
void TFileInfo::LoadFromFile(const AnsiString& documentName)
{
    Bookmarks.clear();
    CustomBookmarks.clear();
    TodoItems.clear();
    PreviewParams.clear();
    // 2 leaves the choice to the project; 1 and 0 are an explicit on and off.
    UsePreview = 2;
    UsePreviewParams = false;
    Comment.clear();
    // Removes the author name set by the constructor, so that a file without a LASTEDITED tag does
    // not credit the present user.
    LastEditedBy.clear();
    PreviewDocument.clear();
    Status = 0;
    NavigatorType = 0;
    VirtualIncludes.Clear();
    WordWrap = ReadSettingBool("Editor", "WordWrap", false);
    LineNumbers = true;
    ShowAllChars = ReadSettingBool("Editor", "Special", false);
    WysiwygMode = Wysiwyg;
    LineHighlight = ReadSettingBool("Editor", "LineHighlightVisible", true);
    BracketHighlight = ReadSettingBool("Editor", "HighlightedBracket_Enabled", true);
    LiveSpell = foundation::LiveSpell;
    AutoCorrect = AutoCorrect_UseReplaceTable;
    // This test follows the defaults on purpose: a document without a usable state file still
    // leaves with a full set of them.
    if (Editor_DoNotUseADDFiles || IsRemotePath(documentName) || !FileExistsSafe(StateFileName(documentName)))
        return;
    try {
        Parse(LoadFileToString(StateFileName(documentName)), documentName);
    } catch (const std::exception&) {
        // What was read before the failure stays.
    }
}

// Reads the text line by line and stores values straight into the members, so whatever was read
// stays when a later line fails. Unknown tags are passed over. For a repeated tag the last single
// value wins, while bookmarks, parameters, includes and tasks are appended, which is why
// LoadFromFile clears those lists first.
void TFileInfo::Parse(std::string_view text, const AnsiString& documentName)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // Skips a whole run of line breaks, so blank lines do not reach the tag parser.
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            pos = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? pos + 2 : pos + 1;
        if (line.find('<') == std::string_view::npos)
            continue;
        const language::TTag tag = language::TTag::CreateFromText(line);
        const AnsiString element = Upper(tag.Name);
        auto arg = [&](const char* name) { return tag.GetArgumentValue(name, false); };
        if (element == "STATUS") {
            const AnsiString code = Upper(arg("VALUE"));
            // Starts at 1 because entry 0 is empty; a missing or unknown code leaves Status as it
            // was.
            for (int i = 1; i < 9; ++i)
                if (code == kDocumentStatusCodes[i])
                    Status = i;
        } else if (element == "OPTION") {
            const AnsiString name = Upper(arg("NAME"));
            const AnsiString state = arg("STATE");
            if (name == "DIVIDEEDITOR") {
                const AnsiString up = Upper(state);
                // Any other word, such as the "SINGLE" that Format writes, means an undivided
                // editor.
                SplitMode = up == "HORIZONTAL" ? 1 : up == "VERTICAL" ? 2 : 0;
            } else if (name == "WYSIWYGMODE") {
                // A value other than ON or OFF keeps the default from LoadFromFile.
                if (auto on = ReadOnOff(state))
                    WysiwygMode = *on;
            } else {
                for (const OptionField& o : kOptions)
                    if (name == o.name)
                        if (auto on = ReadOnOff(state))
                            this->*o.field = *on;
            }
        } else if (element == "DO_NOT_WARN") {
            DoNotWarnNoEncodingDecl = ReadOnOff(arg("NO_ENCODING_DECL")).value_or(false);
        } else if (element == "PARSER") {
            ParserName = UnescapeInfoValue(arg("NAME"));
        } else if (element == "NAVIGATOR") {
            const AnsiString type = Upper(arg("TYPE"));
            for (int i = 1; i < 8; ++i)
                if (type == kNavigatorTypes[i])
                    NavigatorType = static_cast<uint8_t>(i);
        } else if (element == "TREESTATE") {
            const AnsiString tree = Upper(arg("TREE"));
            for (const TreeField& t : kTrees)
                if (tree == t.name)
                    this->*t.field = DecodeAddValue(arg("STATE"));
        } else if (element == "POSITION") {
            TopLine = ReadInt(arg("LINE"));
            LeftCol = ReadInt(arg("CHAR"));
        } else if (element == "POSITION2") {
            TopLine2 = ReadInt(arg("LINE"));
            LeftCol2 = ReadInt(arg("CHAR"));
        } else if (element == "SELECTION") {
            SelStart = ReadInt(arg("START"));
            SelLength = ReadInt(arg("LENGTH"));
        } else if (element == "SELECTIONNEW") {
            const AnsiString block = Upper(arg("ISBLOCK"));
            // Takes the words that Format writes as well as numbers: "True" and "1" give a block,
            // "False", "0" and an empty value do not.
            SelIsBlock = block == "TRUE" || (block != "FALSE" && ReadInt(block, 0) != 0);
            SelRect.Left = ReadInt(arg("LEFT"));
            SelRect.Right = ReadInt(arg("RIGHT"));
            SelRect.Top = ReadInt(arg("TOP"));
            SelRect.Bottom = ReadInt(arg("BOTTOM"));
        } else if (element == "SECONDMEMO") {
            SecondMemoFocused = ReadOnOff(arg("FOCUSED")).value_or(false);
        } else if (element == "FORCED_ENCODING") {
            ForcedEncoding = static_cast<uint8_t>(TokenToEncodingCode(arg("ENCODING")));
        } else if (element == "FORCED_DOCUMENT_LANGUAGE") {
            ForcedDocumentLanguage = UnescapeInfoValue(arg("LANGUAGE"));
        } else if (element == "ENDOFLINE") {
            const AnsiString type = Upper(arg("TYPE"));
            // Reset first, so an unknown type ends as 0, meaning no stored line ending, instead of
            // keeping an earlier one.
            EndOfLine = 0;
            for (int i = 1; i < 4; ++i)
                if (type == kEndOfLines[i])
                    EndOfLine = static_cast<uint8_t>(i);
        } else if (element == "LIVESPELL" || element == "AUTOCORRECT") {
            const auto on = ReadOnOff(arg("ENABLED"));
            if (!on)
                return;  // a broken switch ends the reading here
            (element == "LIVESPELL" ? LiveSpell : AutoCorrect) = *on;
        } else if (element == "USEPREVIEW") {
            const AnsiString mode = Upper(arg("FILENAME"));
            UsePreview = mode == "ON" ? 1 : mode == "OFF" ? 0 : 2;
            const auto params = ReadOnOff(arg("PARAMS"));
            // The mode from FILENAME is already stored at this point; the return drops PARAMS and
            // the lines that follow.
            if (!params)
                return;
            UsePreviewParams = *params;
        } else if (element == "PREVIEWDOCUMENT") {
            const AnsiString name = UnescapeInfoValue(arg("FILENAME"));
            // Web addresses stay as they are, other names are resolved against the document.
            // Format does the reverse.
            PreviewDocument = IsWebAddress(name) ? name : ResolveRelativePath(documentName, name);
        } else if (element == "PREVIEWDOCUMENTPARAM") {
            // Name and value share one string with byte 3 between them; Format splits it at the
            // first such byte.
            PreviewParams.push_back(UnescapeInfoValue(arg("NAME")) + '\3' + UnescapeInfoValue(arg("VALUE")));
        } else if (element == "VIRTUALINCLUDE") {
            const AnsiString kind = Upper(arg("KIND"));
            const AnsiString name = UnescapeInfoValue(arg("FILENAME"));
            if (kind == "JS")
                VirtualIncludes.JsFiles.push_back(name);
            else if (kind == "PHP")
                VirtualIncludes.PhpFiles.push_back(name);
            else if (kind == "CSS")
                VirtualIncludes.CssFiles.push_back(name);
        } else if (element == "COMMENT") {
            Comment = UnescapeInfoValue(arg("TEXT"));
        } else if (element == "LASTEDITED") {
            LastEditedBy = UnescapeInfoValue(arg("BY"));
        } else if (element == "BOOKMARK") {
            const AnsiString type = Upper(arg("TYPE"));
            if (type == "NORMAL")
                Bookmarks.push_back({ReadInt(arg("NUMBER")), ReadInt(arg("LINE")), ReadInt(arg("COL"))});
            else if (type == "CUSTOM")
                CustomBookmarks.push_back({UnescapeInfoValue(arg("NAME")), ReadInt(arg("LINE")), ReadInt(arg("COL"))});
        } else if (element == "TODOITEM") {
            TTodoItem item;
            item.Name = UnescapeInfoValue(arg("NAME"));
            item.Description = UnescapeInfoValue(arg("DESCRIPTION"));
            item.Author = UnescapeInfoValue(arg("AUTHOR"));
            item.Line = ReadInt(arg("LINE"));
            item.Col = ReadInt(arg("COL"));
            // A missing or unreadable priority becomes 5, unlike line and column, which fall back
            // to 0.
            item.Priority = ReadInt(arg("PRIORITY"), 5);
            const std::string date = arg("DATE");
            char* dateEnd = nullptr;
            const double days = std::strtod(date.c_str(), &dateEnd);
            const auto checked = ReadOnOff(arg("CHECKED"));
            // A task with a bad date or switch is left out, but reading goes on with the next
            // line. The empty date needs its own test because strtod then stops at the terminator,
            // just as after a complete number. The isfinite test is there because strtod also
            // accepts "inf" and "nan".
            if (date.empty() || *dateEnd != '\0' || !std::isfinite(days) || !checked)
                continue;
            item.Date = days;
            item.Checked = *checked;
            TodoItems.push_back(std::move(item));
        }
    }
}

// Builds the whole text in memory in a fixed order. It is not const because a blank LastEditedBy
// is filled in on the way. Values equal to their defaults are partly left out, so the result can
// be empty, which SaveToFile takes as nothing to keep.
AnsiString TFileInfo::Format(const AnsiString& documentName)
{
    Writer w;
    // The range test guards the table index and also leaves out 0, which stands for no status.
    if (Status > 0 && Status < 9)
        w.Line("STATUS", {{"VALUE", kDocumentStatusCodes[Status]}});
    if (!Comment.empty())
        w.Line("COMMENT", {{"TEXT", EscapeInfoValue(Comment)}});
    if (KeepAuthorInAdd) {
        // True for an empty name too, since npos is returned when no other character is found.
        if (LastEditedBy.find_first_not_of(" \t") == AnsiString::npos)
            LastEditedBy = AuthorName;
        w.Line("LASTEDITED", {{"BY", EscapeInfoValue(LastEditedBy)}});
    }
    if (KeepOptionsInAdd) {
        w.Line("OPTION", {{"NAME", "WORDWRAP"}, {"STATE", OnOff(WordWrap)}});
        w.Line("OPTION", {{"NAME", "LINEHIGHLIGHT"}, {"STATE", OnOff(LineHighlight)}});
        w.Line("OPTION", {{"NAME", "BRACKETHIGHLIGHT"}, {"STATE", OnOff(BracketHighlight)}});
        w.Line("OPTION", {{"NAME", "LINENUMBERS"}, {"STATE", OnOff(LineNumbers)}});
        w.Line("OPTION", {{"NAME", "SHOWALLCHARS"}, {"STATE", OnOff(ShowAllChars)}});
        w.Line("OPTION", {{"NAME", "DIVIDEEDITOR"},
                          {"STATE", SplitMode == 1 ? "HORIZONTAL" : SplitMode == 2 ? "VERTICAL" : "SINGLE"}});
        w.Line("OPTION", {{"NAME", "WYSIWYGMODE"}, {"STATE", OnOff(WysiwygMode)}});
        w.Line("LIVESPELL", {{"ENABLED", OnOff(LiveSpell)}});
        w.Line("AUTOCORRECT", {{"ENABLED", OnOff(AutoCorrect)}});
        if (DoNotWarnNoEncodingDecl)
            w.Line("DO_NOT_WARN", {{"NO_ENCODING_DECL", "ON"}});
    }
    if (KeepParserInAdd)
        w.Line("PARSER", {{"NAME", EscapeInfoValue(ParserName)}});
    if (KeepNavigatorTreeStateInAdd) {
        if (NavigatorType > 0 && NavigatorType < 8)
            w.Line("NAVIGATOR", {{"TYPE", kNavigatorTypes[NavigatorType]}});
        // Tree states use the token encoding, not EscapeInfoValue, and Parse has to decode them
        // the same way. The false argument ends this tag without a slash.
        for (const TreeField& t : kTrees)
            if (!(this->*t.field).empty())
                w.Line("TREESTATE", {{"TREE", t.name}, {"STATE", EncodeAddValue(this->*t.field)}}, false);
    }
    if (KeepCursorPosInAdd) {
        const auto num = [](int n) { return std::to_string(n); };
        w.Line("POSITION", {{"LINE", num(TopLine)}, {"CHAR", num(LeftCol)}});
        w.Line("SELECTION", {{"START", num(SelStart)}, {"LENGTH", num(SelLength)}});
        w.Line("SELECTIONNEW", {{"LEFT", num(SelRect.Left)},
                                {"TOP", num(SelRect.Top)},
                                {"RIGHT", num(SelRect.Right)},
                                {"BOTTOM", num(SelRect.Bottom)},
                                {"ISBLOCK", SelIsBlock ? "True" : "False"}});
        // The second view's position and focus have a meaning just while the editor is divided.
        if (SplitMode != 0) {
            w.Line("POSITION2", {{"LINE", num(TopLine2)}, {"CHAR", num(LeftCol2)}});
            w.Line("SECONDMEMO", {{"FOCUSED", OnOff(SecondMemoFocused)}});
        }
    }
    if (ForcedEncoding != 0)
        w.Line("FORCED_ENCODING", {{"ENCODING", EncodingCodeToToken(ForcedEncoding)}});
    if (!ForcedDocumentLanguage.empty())
        w.Line("FORCED_DOCUMENT_LANGUAGE", {{"LANGUAGE", EscapeInfoValue(ForcedDocumentLanguage)}});
    if (EndOfLine > 0 && EndOfLine < 4)
        w.Line("ENDOFLINE", {{"TYPE", kEndOfLines[EndOfLine]}});
    if (KeepPreviewDocInAdd) {
        // Left out when both values are the defaults that LoadFromFile sets, since reading the
        // file back gives the same result.
        if (UsePreviewParams || UsePreview != 2)
            w.Line("USEPREVIEW", {{"FILENAME", UsePreview == 1 ? "ON" : UsePreview == 0 ? "OFF" : "PROJECT"},
                                  {"PARAMS", OnOff(UsePreviewParams)}});
        // A local preview is stored relative to the document, so the link still holds when both
        // are moved together.
        if (!PreviewDocument.empty())
            w.Line("PREVIEWDOCUMENT",
                   {{"FILENAME", EscapeInfoValue(IsWebAddress(PreviewDocument)
                                                     ? PreviewDocument
                                                     : MakeExactRelativeFilePath(documentName, PreviewDocument))}});
        for (const AnsiString& item : PreviewParams) {
            // An item without the separator counts as a name with an empty value: substr with npos
            // then takes the whole string.
            const size_t sep = item.find('\3');
            const std::string_view name = std::string_view(item).substr(0, sep);
            const std::string_view value =
                sep == AnsiString::npos ? std::string_view() : std::string_view(item).substr(sep + 1);
            w.Line("PREVIEWDOCUMENTPARAM", {{"NAME", EscapeInfoValue(name)}, {"VALUE", EscapeInfoValue(value)}});
        }
    }
    // Pointers avoid copying the lists. No Keep option governs these entries.
    const std::pair<const char*, const std::vector<AnsiString>*> includes[] = {
        {"JS", &VirtualIncludes.JsFiles}, {"PHP", &VirtualIncludes.PhpFiles}, {"CSS", &VirtualIncludes.CssFiles}};
    for (const auto& [kind, list] : includes)
        for (const AnsiString& name : *list)
            w.Line("VIRTUALINCLUDE", {{"KIND", kind}, {"FILENAME", EscapeInfoValue(name)}});
    if (KeepBookmarksInAdd) {
        for (const TFileInfoBookmark& b : Bookmarks)
            w.Line("BOOKMARK", {{"TYPE", "NORMAL"},
                                {"NUMBER", std::to_string(b.Number)},
                                {"LINE", std::to_string(b.Line)},
                                {"COL", std::to_string(b.Col)}});
        for (const TCustomBookmark& b : CustomBookmarks)
            w.Line("BOOKMARK", {{"TYPE", "CUSTOM"},
                                {"NAME", EscapeInfoValue(b.Name)},
                                {"LINE", std::to_string(b.Line)},
                                {"COL", std::to_string(b.Col)}});
    }
    // The date is cut to whole days, so 45000.75 is stored as 45000 and the time of day is lost.
    // An integer also has no decimal sign that could depend on the locale.
    if (KeepTodoInAdd)
        for (const TTodoItem& t : TodoItems)
            w.Line("TODOITEM", {{"NAME", EscapeInfoValue(t.Name)},
                                {"DESCRIPTION", EscapeInfoValue(t.Description)},
                                {"AUTHOR", EscapeInfoValue(t.Author)},
                                {"DATE", std::to_string(static_cast<long long>(std::floor(t.Date)))},
                                {"LINE", std::to_string(t.Line)},
                                {"COL", std::to_string(t.Col)},
                                {"PRIORITY", std::to_string(t.Priority)},
                                {"CHECKED", OnOff(t.Checked)}});
    return w.Text();
}

// Does nothing for remote documents or when state files are switched off. Formatting lies inside
// the try block too, so a failure there is swallowed like a failed write.
void TFileInfo::SaveToFile(const AnsiString& documentName)
{
    if (Editor_DoNotUseADDFiles || IsRemotePath(documentName))
        return;
    const AnsiString target = StateFileName(documentName);
    try {
        const AnsiString text = Format(documentName);
        // An old state file must go when nothing is left to store; otherwise its values would
        // return at the next load.
        if (text.empty()) {
            DeleteFileIfExists(target);
            return;
        }
        // Has to come before the write, which a read-only file would refuse.
        ClearReadOnlyAttr(target);
        SaveStringToFile(target, text, true);
    } catch (const std::exception&) {
        // A state file is a convenience: its failure never stops the document's work.
    }
}

// Copies the document's values and asks its text model for selection and bookmark positions.
// doc.MemoSource must be set, as it is dereferenced without a test. LastEditedBy is not taken;
// WriteStateFile supplies it afterwards.
void TFileInfo::TakeFromFileObject(const TFileObject& doc)
{
    Status = doc.Status;
    Comment = doc.Comment;
    PreviewDocument = doc.PreviewDocument;
    PreviewParams = doc.PreviewParams;
    UsePreview = doc.UsePreview;
    UsePreviewParams = doc.UsePreviewParams;
    WordWrap = doc.WordWrap;
    LineNumbers = doc.LineNumbers;
    ShowAllChars = doc.ShowAllChars;
    SplitMode = doc.SplitMode;
    WysiwygMode = doc.WysiwygMode;
    BracketHighlight = doc.BracketHighlight;
    LineHighlight = doc.LineHighlight;
    LiveSpell = doc.LiveSpell;
    AutoCorrect = doc.AutoCorrect;
    NavigatorType = doc.NavigatorType;
    TreeStateCss = doc.TreeStateCss;
    TreeStateHtmlTags = doc.TreeStateHtmlTags;
    TreeStateHtmlGroup = doc.TreeStateHtmlGroup;
    TreeStatePhp = doc.TreeStatePhp;
    TreeStateJs = doc.TreeStateJs;
    TreeStateVbs = doc.TreeStateVbs;
    TreeStateAsp = doc.TreeStateAsp;
    VirtualIncludes = doc.VirtualIncludes;
    ForcedEncoding = static_cast<uint8_t>(doc.ForcedEncoding);
    EndOfLine = doc.EndOfLine;
    ForcedDocumentLanguage = doc.ForcedDocumentLanguage;
    ParserName = doc.SchemeName;
    DoNotWarnNoEncodingDecl = doc.DoNotWarnNoEncodingDecl;
    TopLine = doc.TopLine;
    LeftCol = doc.LeftCol;
    TopLine2 = doc.TopLine2;
    LeftCol2 = doc.LeftCol2;
    SecondMemoFocused = doc.SecondMemoFocused;
    editor::TCustomMemoSource& model = *doc.MemoSource;
    SelStart = static_cast<int>(editor::GetSelStart(model));
    // Without a selection the length is stored as 0, and a negative one is raised to 0.
    SelLength = model.SelectionType() != editor::stNotSelected ? std::max(0, static_cast<int>(editor::GetSelLength(model))) : 0;
    SelRect = model.GetSelectionRect();
    SelIsBlock = model.SelectionType() == editor::stBlockSel;
    // Emptied first, so that taking from a document twice does not double the entries.
    Bookmarks.clear();
    CustomBookmarks.clear();
    TodoItems.clear();
    editor::TPoint at{};
    // Numbers 1 to 10 are the plain bookmarks; those the model does not have are skipped.
    for (int number = 1; number <= 10; ++number)
        if (model.GetBookmark(number, at))
            Bookmarks.push_back({number, at.Y, at.X});
    // The position comes from the model under the bookmark's Number, not from the document's own
    // entry. Entries unknown to the model are left out. Y is the line and X the column.
    for (const auto& b : doc.CustomBookmarks)
        if (model.GetBookmark(b->Number, at))
            CustomBookmarks.push_back({b->Name, at.Y, at.X});
    // Tasks are located in the same way, through a bookmark in the model. The values follow the
    // member order of TTodoItem, so a reordered struct would need this line changed.
    for (const auto& t : doc.TodoItems)
        if (model.GetBookmark(t->Number, at))
            TodoItems.push_back({t->Name, t->Description, t->Date, t->Author, t->Priority, at.Y, at.X, t->Checked});
}

// Passes the values to the document, group by group. A group whose Keep option is off leaves the
// document's present values alone; status, comment and virtual includes are handed over
// regardless.
void TFileInfo::ApplyToFileObject(TFileObject& doc) const
{
    doc.Status = Status;
    doc.Comment = Comment;
    if (KeepPreviewDocInAdd) {
        doc.PreviewDocument = PreviewDocument;
        doc.PreviewParams = PreviewParams;
        doc.UsePreview = UsePreview;
        doc.UsePreviewParams = UsePreviewParams;
    }
    // An empty name means that no parser is known, and the document keeps its scheme.
    if (KeepParserInAdd && !ParserName.empty())
        doc.SetSchemeName(ParserName);
    if (KeepOptionsInAdd) {
        doc.SplitMode = SplitMode;
        doc.SetLineNumbers(LineNumbers);
        doc.SetShowAllChars(ShowAllChars);
        doc.SetWordWrap(WordWrap);
        doc.WysiwygMode = WysiwygMode;
        doc.SetLiveSpell(LiveSpell);
        doc.SetBracketHighlight(BracketHighlight);
        doc.SetLineHighlight(LineHighlight);
        doc.SetAutoCorrect(AutoCorrect);
        doc.NavigatorType = NavigatorType;
        doc.ForcedEncoding = ForcedEncoding;
        doc.EndOfLine = EndOfLine;
        doc.ForcedDocumentLanguage = ForcedDocumentLanguage;
        doc.DoNotWarnNoEncodingDecl = DoNotWarnNoEncodingDecl;
    }
    if (KeepNavigatorTreeStateInAdd) {
        doc.TreeStateCss = TreeStateCss;
        doc.TreeStateHtmlTags = TreeStateHtmlTags;
        doc.TreeStateHtmlGroup = TreeStateHtmlGroup;
        doc.TreeStatePhp = TreeStatePhp;
        doc.TreeStateJs = TreeStateJs;
        doc.TreeStateVbs = TreeStateVbs;
        doc.TreeStateAsp = TreeStateAsp;
    }
    editor::TCustomMemoSource& model = *doc.MemoSource;
    if (KeepCursorPosInAdd) {
        // For a block the linear selection is set first, if its start is not 0, and the type and
        // rectangle come after it, so the rectangle has the last word.
        if (SelIsBlock) {
            if (SelStart != 0)
                doc.SetSelection(SelStart, SelLength);
            model.SetSelectionType(editor::stBlockSel);
            model.SetSelectionRect(SelRect);
        } else if (SelLength != 0 || SelStart != 0) {
            doc.SetSelection(SelStart, SelLength);
        }
        doc.TopLine = TopLine;
        doc.LeftCol = LeftCol;
        doc.TopLine2 = TopLine2;
        doc.LeftCol2 = LeftCol2;
        doc.SecondMemoFocused = SecondMemoFocused;
    }
    doc.VirtualIncludes = VirtualIncludes;
    if (KeepBookmarksInAdd) {
        // Numbers come from a file and may be anything; those outside 1 to 10 are dropped. The
        // point takes the column first, the reverse of the stored order.
        for (const TFileInfoBookmark& b : Bookmarks)
            if (b.Number >= 1 && b.Number <= 10)
                model.SetBookmark(b.Number, {b.Col, b.Line});
        for (const TCustomBookmark& b : CustomBookmarks)
            doc.AddCustomBookmark(b.Name, b.Col, b.Line);
    }
    if (KeepTodoInAdd)
        for (const TTodoItem& t : TodoItems) {
            // The item carries no position here; column and line go to AddTodoItem as separate
            // arguments.
            TFileObjectTodoItem item;
            item.Name = t.Name;
            item.Description = t.Description;
            item.Date = t.Date;
            item.Author = t.Author;
            item.Priority = t.Priority;
            item.Checked = t.Checked;
            doc.AddTodoItem(item, t.Col, t.Line);
        }
}

// Brings a newly loaded document to its stored state. Without a state file the defaults from
// LoadFromFile are still applied, so this is more than a plain read.
void ApplyStateFile(TFileObject& document)
{
    if (Editor_DoNotUseADDFiles || IsRemotePath(document.FileName) || document.FileName == kUntitledName)
        return;
    TFileInfo info;
    // Set before loading, so that a file without a PARSER tag hands the document's present scheme
    // back to it.
    info.ParserName = document.SchemeName;
    info.LoadFromFile(document.FileName);
    info.ApplyToFileObject(document);
    // ApplyToFileObject does not pass this on, so it is copied here; it is empty when the file
    // names nobody.
    document.LastEditedBy = info.LastEditedBy;
}

// target names the document whose state file is written; when empty, the document's own name is
// used. Relative preview paths are then worked out from that same name.
void WriteStateFile(const TFileObject& document, const AnsiString& lastEditedBy, const AnsiString& target)
{
    const AnsiString owner = target.empty() ? document.FileName : target;
    if (Editor_DoNotUseADDFiles || IsRemotePath(owner) || document.FileName == kUntitledName || owner.empty())
        return;
    TFileInfo info;
    info.TakeFromFileObject(document);
    // Comes after TakeFromFileObject and before saving, because Format writes it and replaces a
    // blank name with AuthorName when authors are kept.
    info.LastEditedBy = lastEditedBy;
    info.SaveToFile(owner);
}

} // namespace documents
