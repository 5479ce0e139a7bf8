// The tag object.
#include "language/tag.h"

#include <mutex>
#include <utility>

#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "foundation/text_replace.h"

namespace language {

using namespace foundation;

namespace {

std::mutex gHooksMutex;
TagFormatHooks gHooks;

TagFormatHooks Hooks()
{
    std::lock_guard lock(gHooksMutex);
    return gHooks;
}

AnsiString Upper(std::string_view text) { return TTag::ConvertCase(text, TTag::kUpper); }

// A value holding double quotes that reads back whole when written without quotes: one
// piece (no blank, its quotes paired), nothing stripped as a quote at its ends, no tag end.
bool ReadsBackBare(std::string_view value)
{
    if (value.empty() || value.front() == '"' || value.back() == '"') return false;
    size_t quotes = 0;
    for (const char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\'' || c == '<' || c == '>') return false;
        if (c == '"') ++quotes;
    }
    return quotes % 2 == 0;
}

bool SameName(std::string_view a, std::string_view b, bool exact)
{
    if (exact)
        return a == b;
    return a.size() == b.size() && Upper(a) == Upper(b);
}

void TagTrim(AnsiString& text, char c)
{
    const size_t first = text.find_first_not_of(c);
    if (first == AnsiString::npos) {
        text.clear();
        return;
    }
    text.erase(0, first);
    text.erase(text.find_last_not_of(c) + 1);
}

void StripAll(AnsiString& text, char quote)
{
    const size_t first = text.find_first_not_of(quote);
    if (first == AnsiString::npos) {
        text.clear();
        return;
    }
    text.erase(0, first);
    text.erase(text.find_last_not_of(quote) + 1);
}

// Pieces split at blanks outside quotes; a quote opens a run only the same quote closes.
std::vector<AnsiString> SplitOutsideQuotes(std::string_view text)
{
    std::vector<AnsiString> pieces;
    AnsiString piece;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            piece += c;
            if (c == quote)
                quote = 0;
        } else if (c == ' ') {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            if (c == '"' || c == '\'')
                quote = c;
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace

void SetTagFormatHooks(TagFormatHooks hooks)
{
    std::lock_guard lock(gHooksMutex);
    gHooks = std::move(hooks);
}

TTag::TTag() { SetCaseFromOptions(-1); }

TTag TTag::CreateFromText(std::string_view text)
{
    TTag tag;
    tag.Parse(text);
    return tag;
}

AnsiString TTag::ConvertCase(std::string_view text, uint8_t mode)
{
    AnsiString out(text);
    if (mode == kUpper)
        for (char& c : out)
            c = UpCaseChar(c);
    else if (mode == kLower)
        for (char& c : out)
            c = LowCaseChar(c);
    return out;
}

void TTag::SetCaseFromOptions(int documentIndex)
{
    CaseMode = TagsLowerCase ? kLower : kUpper;
    if (documentIndex < 0)
        return;
    const TagFormatHooks hooks = Hooks();
    if (!hooks.projectTagCase)
        return;
    const int projectCase = hooks.projectTagCase(documentIndex);
    if (projectCase == 1)
        CaseMode = kLower;
    else if (projectCase == 0)
        CaseMode = kUpper;
}

namespace {

// The set's rule: true when found (HtmlMode and CaseMode set).
bool ApplySetRule(TTag& tag, const TagFormatHooks& hooks, const AnsiString& setName)
{
    if (setName.empty() || !hooks.isXmlSet)
        return false;
    const std::optional<bool> xml = hooks.isXmlSet(setName);
    if (!xml)
        return false;
    tag.HtmlMode = !*xml;
    tag.CaseMode = *xml ? TTag::kLower : (TagsLowerCase ? TTag::kLower : TTag::kUpper);
    return true;
}

} // namespace

void TTag::SetFormatForText(std::string_view text)
{
    const TagFormatHooks hooks = Hooks();
    const AnsiString setName = hooks.tagSetNameOfText ? hooks.tagSetNameOfText(text) : AnsiString();
    if (!ApplySetRule(*this, hooks, setName))
        SetCaseFromOptions(-1);
}

void TTag::SetFormatForDocument(int documentIndex)
{
    if (documentIndex < 0)
        return;
    const TagFormatHooks hooks = Hooks();
    const AnsiString setName = hooks.documentLanguage ? hooks.documentLanguage(documentIndex) : AnsiString();
    if (!ApplySetRule(*this, hooks, setName)) {
        SetCaseFromOptions(documentIndex);
        return;
    }
    // The project's case setting wins over the set's rule, also for XML sets.
    const int projectCase = hooks.projectTagCase ? hooks.projectTagCase(documentIndex) : -1;
    if (projectCase == 0)
        CaseMode = kUpper;
    else if (projectCase == 1)
        CaseMode = kLower;
}

void TTag::SetFormatForActiveDocument()
{
    const TagFormatHooks hooks = Hooks();
    const int active = hooks.activeDocument ? hooks.activeDocument() : -1;
    if (active >= 0)
        SetFormatForDocument(active);
    else
        SetCaseFromOptions(-1);
}

void TTag::CopyFormatFrom(const TTag& other)
{
    CaseMode = other.CaseMode;
    HtmlMode = other.HtmlMode;
    EscapeMode = other.EscapeMode;
}

void TTag::GetArgument(int index, TTagArgument& out) const
{
    if (index >= 0 && index < ArgumentCount())
        out = Arguments[static_cast<size_t>(index)];
}

int TTag::IndexOfArgument(std::string_view name, bool exact) const
{
    for (int i = 0; i < ArgumentCount(); ++i)
        if (SameName(Arguments[static_cast<size_t>(i)].Name, name, exact))
            return i;
    return -1;
}

void TTag::GetArgumentByName(std::string_view name, bool exact, TTagArgument& out) const
{
    GetArgument(IndexOfArgument(name, exact), out);
}

AnsiString TTag::GetArgumentValue(std::string_view name, bool exact) const
{
    const int i = IndexOfArgument(name, exact);
    return i < 0 ? AnsiString() : Arguments[static_cast<size_t>(i)].Value;
}

void TTag::AddArgumentEx(std::string_view name, std::string_view value, bool noValue)
{
    Arguments.push_back({AnsiString(name), AnsiString(value), noValue});
}

void TTag::DeleteArgument(int index)
{
    if (index >= 0 && index < ArgumentCount())
        Arguments.erase(Arguments.begin() + index);
}

void TTag::RemoveArgument(std::string_view name, bool exact) { DeleteArgument(IndexOfArgument(name, exact)); }

void TTag::CopyArgumentsFrom(const TTag& other)
{
    const std::vector<TTagArgument> copy = other.Arguments;  // the other may be this tag
    Arguments.insert(Arguments.end(), copy.begin(), copy.end());
}

AnsiString TTag::GetArgumentNames() const
{
    AnsiString out;
    for (const TTagArgument& a : Arguments)
        out += a.Name + "\r\n";
    return out;
}

void TTag::Parse(std::string_view source)
{
    Arguments.clear();
    AnsiString text(source);
    foundation::ReplaceAllExact(text, "\r\n", " ");
    foundation::ReplaceAllExact(text, "\r", " ");
    foundation::ReplaceAllExact(text, "\n", " ");
    TagTrim(text, ' ');
    switch (UnescapeMode) {
    case 1:
        foundation::ReplaceAllExact(text, "\\\"", "\"");
        break;
    case 2:
        foundation::ReplaceAllExact(text, "\"\"", "\"");
        foundation::ReplaceAllExact(text, "%\\", "%");
        break;
    case 3:
        foundation::ReplaceAllExact(text, "<\\%", "<%");
        foundation::ReplaceAllExact(text, "%\\>", "%>");
        foundation::ReplaceAllExact(text, "''", "\x03");
        foundation::ReplaceAllExact(text, "\\'", "'");
        foundation::ReplaceAllExact(text, "\\\"", "\"");
        foundation::ReplaceAllExact(text, "\x03", "\\");
        break;
    default:
        break;
    }
    if (text.rfind("</", 0) == 0)
        text.erase(1, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "?>") == 0)
        text.erase(text.size() - 2, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "/>") == 0)
        text.erase(text.size() - 2, 1);
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : AnsiString();

    Name.clear();
    bool first = true;
    for (AnsiString piece : SplitOutsideQuotes(text)) {
        TagTrim(piece, ' ');
        TagTrim(piece, '\t');
        if (piece.empty())
            continue;
        if (first) {
            Name = piece;
            first = false;
            continue;
        }
        const size_t eq = piece.find('=');
        if (eq == AnsiString::npos) {
            Arguments.push_back({piece, AnsiString(), true});
            continue;
        }
        AnsiString name = piece.substr(0, eq);
        std::erase(name, '=');
        std::erase(name, '"');
        TagTrim(name, ' ');
        AnsiString value = piece.substr(eq + 1);
        const size_t dq = value.find('"');
        const size_t sq = value.find('\'');
        if (dq != AnsiString::npos && (dq == 0 || dq == value.size() - 1))
            StripAll(value, '"');
        else if (sq != AnsiString::npos && (sq == 0 || sq == value.size() - 1))
            StripAll(value, '\'');
        Arguments.push_back({name, value, false});
    }
    if (const size_t colon = Name.find(':'); colon != AnsiString::npos) {
        Prefix = Name.substr(0, colon);
        Name.erase(0, colon + 1);
    }
}

AnsiString TTag::GetOpenTag() const
{
    AnsiString out = "<";
    if (!Prefix.empty())
        out += ConvertCase(Prefix, CaseMode) + ":";
    out += ConvertCase(Name, CaseMode);
    for (const TTagArgument& a : Arguments) {
        out += ' ';
        const AnsiString name = ConvertCase(a.Name, CaseMode);
        if (a.NoValue) {
            out += name;
            if (!HtmlMode)
                out += "=\"" + name + "\"";
        } else if (a.Value.find('"') == AnsiString::npos) {
            out += name + "=\"" + a.Value + "\"";
        } else if (!foundation::AddApostrofBeforeEvent && HtmlMode && ReadsBackBare(a.Value)) {
            // Event code such as alert("x") written bare, as the option asks; a value that
            // would not read back that way keeps its quotes.
            out += name + "=" + a.Value;
        } else if (a.Value.find('\'') == AnsiString::npos) {
            // The quote the value does not hold.
            out += name + "='" + a.Value + "'";
        } else {
            AnsiString value = a.Value;
            foundation::ReplaceAllExact(value, "\"", "&quot;");
            out += name + "=\"" + value + "\"";
        }
    }
    out += '>';
    if (EscapeMode != 0)
        EscapeTagForScriptString(EscapeMode, out);
    return out;
}

AnsiString TTag::GetCloseTag() const
{
    AnsiString out = "</";
    if (!Prefix.empty())
        out += ConvertCase(Prefix, CaseMode) + ":";
    return out + ConvertCase(Name, CaseMode) + ">";
}

AnsiString TTag::GetEmptyTag() const
{
    AnsiString out = GetOpenTag();
    if (!HtmlMode && !out.empty()) {
        out.pop_back();
        out += TagsXmlSpaceBeforeSlash ? " />" : "/>";
    }
    return out;
}

void EscapeTagForScriptString(uint8_t mode, AnsiString& text)
{
    switch (mode) {
    case 1:
        if (EncodeSpecialCharsInScriptNew == 0)
            foundation::ReplaceAllExact(text, "\"", "\\\"");
        else if (EncodeSpecialCharsInScriptNew == 1)
            foundation::ReplaceAllExact(text, "\"", "'");
        break;
    case 2:
        foundation::ReplaceAllExact(text, "\"", "\"\"");
        foundation::ReplaceAllExact(text, "%", "%\\");
        break;
    case 3:
        foundation::ReplaceAllExact(text, "\\", "\x03");
        foundation::ReplaceAllExact(text, "'", "\\'");
        foundation::ReplaceAllExact(text, "\x03", "''");
        foundation::ReplaceAllExact(text, "\"", "\\\"");
        foundation::ReplaceAllExact(text, "<%", "<\\%");
        foundation::ReplaceAllExact(text, "%>", "%\\>");
        break;
    default:
        break;
    }
}

} // namespace language
