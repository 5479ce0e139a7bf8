// The form dialogs' logic (TFormularzFields, TFTextFields, TFSelectFields).
#include "dialogs/form_markup.h"

#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "language/lang_text.h"

namespace dialogs {

namespace {

// An absent or empty attribute leaves `value` as the caller set it, so a field keeps its default.
// Text that does not parse leaves it alone too and appends the attribute name with an exclamation
// mark to `bad`: COLS="abc" adds "COLS!". The number is parsed into a local first, so a failed
// parse cannot disturb the field.
void FormMarkupWholeNumber(const TTag& tag, const char* name, int& value, std::vector<AnsiString>& bad) {
    const AnsiString text = tag.GetArgumentValue(name, false);
    if (text.empty()) return;
    int n = 0;
    if (ParseWholeNumber(text, n)) value = n;
    else bad.push_back(AnsiString(name) + "!");
}

// Only `line` is upper-cased, so `what` must be given in upper case or it will not match.
bool Contains(const AnsiString& line, std::string_view what) { return language::UpperText(line).find(what) != AnsiString::npos; }

} // namespace

// Empty texts are left out instead of being written as empty attributes. FinishCommon comes last,
// once the dialog's own attributes are in the tag.
void BuildFormTag(const TFormularzFields& f, TTagDialogCore& core) {
    TTag& tag = core.Tag;
    tag.Name = "FORM";
    if (!f.Action.empty()) tag.AddArgument("ACTION", f.Action);
    // A Method of -1 writes no METHOD at all. The keyword goes through ConvertCase so that it
    // follows the tag's own letter case.
    if (f.Method == 0 || f.Method == 1) tag.AddArgument("METHOD", TTag::ConvertCase(f.Method == 0 ? "GET" : "POST", tag.CaseMode));
    if (!f.Enctype.empty()) tag.AddArgument("ENCTYPE", f.Enctype);
    if (!f.Target.empty()) tag.AddArgument("TARGET", f.Target);
    if (!f.AcceptCharset.empty()) tag.AddArgument("ACCEPT-CHARSET", f.AcceptCharset);
    core.FinishCommon();
}

void LoadFormTag(const TTag& tag, TFormularzFields& f, TTagDialogCore& core) {
    f.Action = tag.GetArgumentValue("ACTION", false);
    f.Target = tag.GetArgumentValue("TARGET", false);
    f.Enctype = tag.GetArgumentValue("ENCTYPE", false);
    f.AcceptCharset = tag.GetArgumentValue("ACCEPT-CHARSET", false);
    const AnsiString method = language::UpperText(tag.GetArgumentValue("METHOD", false));
    // Everything but POST, a missing METHOD included, loads as 0, in line with GET being the HTML
    // default; -1 does not come out of loading.
    f.Method = method == "POST" ? 1 : 0;
    core.LoadCommon(tag);
}

// Needs core.Tag already built. Content "x" with a bare FORM gives `before` = start tag, CR LF,
// "x", CR LF, end tag, and an empty `after`; `joined` tells the caller that `before` then holds
// the whole form.
void FormInsertTexts(const TTagDialogCore& core, const AnsiString& content, AnsiString& before, AnsiString& after, bool& joined) {
    joined = !content.empty();
    if (joined) {
        before = core.Tag.GetOpenTag() + "\r\n" + content + "\r\n" + core.Tag.GetCloseTag();
        after.clear();
    } else {
        before = core.Tag.GetOpenTag() + "\r\n";
        after = core.Tag.GetCloseTag();
    }
}

// INPUT has no end tag and goes through FormatEmptyTagText; TEXTAREA has one and goes through
// FormatTagText.
AnsiString FormQuickInsert(std::string_view item) {
    using documents::FormatEmptyTagText;
    using documents::FormatTagText;
    const auto empty = [](const char* text) { return FormatEmptyTagText(text, false); };
    // The tag is put together from three pieces because the caption needs Txt while the markup
    // around it needs the tag formatters. `opening` must therefore stop right after the quote that
    // starts the attribute value; the last piece closes both quote and tag.
    const auto button = [](const char* opening, const char* caption) {
        return FormatTagText(opening, false) + documents::Txt(caption) + FormatEmptyTagText("\">", false);
    };
    if (item == "TBItem185") return empty("<INPUT TYPE=\"TEXT\" NAME=\"\" VALUE=\"\" SIZE=\"\">");
    if (item == "TBItem186") return empty("<INPUT TYPE=\"PASSWORD\" NAME=\"\" VALUE=\"\" SIZE=\"\">");
    if (item == "TBItem187") return empty("<INPUT TYPE=\"HIDDEN\" NAME=\"\" VALUE=\"\">");
    if (item == "TBItem188") return empty("<INPUT TYPE=\"CHECKBOX\" NAME=\"\" VALUE=\"\">");
    if (item == "TBItem189") return empty("<INPUT TYPE=\"RADIO\" NAME=\"\" VALUE=\"\">");
    if (item == "TBItem619") return FormatTagText("<TEXTAREA NAME=\"\" COLS=\"\" ROWS=\"\"></TEXTAREA>", false);
    if (item == "TBItem190") return button("<INPUT TYPE=\"SUBMIT\" VALUE=\"", "Wyślij");
    if (item == "TBItem191") return button("<INPUT TYPE=\"RESET\" VALUE=\"", "Wyczyść");
    if (item == "TBItem407") return button("<INPUT TYPE=\"IMAGE\" ALT=\"", "Wyślij");
    return {};
}

// Zero in Cols, Rows or MaxLength means "not given" and writes nothing; any other number is
// written as it stands.
void BuildTextAreaTag(const TFTextFields& f, TTagDialogCore& core) {
    TTag& tag = core.Tag;
    tag.Name = "TEXTAREA";
    if (!f.Name.empty()) tag.AddArgument("NAME", f.Name);
    if (f.Cols) tag.AddArgument("COLS", std::to_string(f.Cols));
    if (f.MaxLength) tag.AddArgument("MAXLENGTH", std::to_string(f.MaxLength));
    if (f.Rows) tag.AddArgument("ROWS", std::to_string(f.Rows));
    if (f.Wrap == 0 || f.Wrap == 1) tag.AddArgument("WRAP", TTag::ConvertCase(f.Wrap == 0 ? "SOFT" : "HARD", tag.CaseMode));
    // The pairs deduce to one type, bool with const char*, which is what lets names of different
    // lengths stand in a single braced list. A flag that is off writes nothing.
    for (const auto& [on, name] : {std::pair{f.Readonly, "READONLY"}, std::pair{f.Disabled, "DISABLED"},
                                   std::pair{f.Required, "REQUIRED"}, std::pair{f.Autofocus, "AUTOFOCUS"}})
        if (on) tag.AddArgumentEx(name, "", true);
    core.FinishCommon();
}

// Name, Wrap and the flags are overwritten on every call, but the three numbers keep their old
// values when the tag lacks them, so pass fresh fields if earlier numbers must not show through.
void LoadTextAreaTag(const TTag& tag, TFTextFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Name = tag.GetArgumentValue("NAME", false);
    FormMarkupWholeNumber(tag, "COLS", f.Cols, bad);
    FormMarkupWholeNumber(tag, "ROWS", f.Rows, bad);
    FormMarkupWholeNumber(tag, "MAXLENGTH", f.MaxLength, bad);
    const AnsiString wrap = language::UpperText(tag.GetArgumentValue("WRAP", false));
    // "soft" becomes 0 and "hard" 1; any other value becomes -1, for which BuildTextAreaTag writes
    // no WRAP.
    f.Wrap = wrap == "SOFT" ? 0 : wrap == "HARD" ? 1 : -1;
    // Presence alone counts, as usual for HTML boolean attributes: READONLY="false" still sets the
    // flag.
    f.Readonly = tag.HasArgument("READONLY", false);
    f.Disabled = tag.HasArgument("DISABLED", false);
    f.Required = tag.HasArgument("REQUIRED", false);
    f.Autofocus = tag.HasArgument("AUTOFOCUS", false);
    core.LoadCommon(tag);
}

// Unlike the numbers of TEXTAREA, SIZE is written even when it is 0. `lines` is emptied first, so
// the same vector can be passed again.
void BuildSelectTag(const TFSelectFields& f, TTagDialogCore& core, std::vector<AnsiString>& lines) {
    TTag& tag = core.Tag;
    tag.Name = "SELECT";
    if (!f.Name.empty()) tag.AddArgument("NAME", f.Name);
    tag.AddArgument("SIZE", std::to_string(f.Size));
    for (const auto& [on, name] : {std::pair{f.Multiple, "MULTIPLE"}, std::pair{f.Disabled, "DISABLED"},
                                   std::pair{f.Autofocus, "AUTOFOCUS"}})
        if (on) tag.AddArgumentEx(name, "", true);
    core.FinishCommon();
    lines.clear();
    for (const auto& [text, value] : f.Options) {
        TTag option;
        // Each option takes over the format settings of the SELECT tag so that both are written in
        // the same style.
        option.CopyFormatFrom(tag);
        option.Name = "OPTION";
        // Without VALUE a browser submits the option's text, so an empty value can be left out.
        if (!value.empty()) option.AddArgument("VALUE", value);
        lines.push_back("\t" + option.GetOpenTag() + text + option.GetCloseTag());
    }
}

// The options are not part of the start tag, so f.Options is left untouched here. A missing SIZE
// keeps the value already in f.Size.
void LoadSelectTag(const TTag& tag, TFSelectFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Name = tag.GetArgumentValue("NAME", false);
    f.Multiple = tag.HasArgument("MULTIPLE", false);
    f.Disabled = tag.HasArgument("DISABLED", false);
    f.Autofocus = tag.HasArgument("AUTOFOCUS", false);
    FormMarkupWholeNumber(tag, "SIZE", f.Size, bad);
    core.LoadCommon(tag);
}

// The lines from BuildSelectTag carry no line break of their own; adding one here puts the end tag
// on its own line. With no options the two tags stand on neighbouring lines.
AnsiString SelectInsertText(const TTagDialogCore& core, const std::vector<AnsiString>& lines) {
    AnsiString text = core.Tag.GetOpenTag() + "\r\n";
    for (const AnsiString& line : lines) text += line + "\r\n";
    return text + core.Tag.GetCloseTag();
}

TFormPlacement FormPlacementAt(const std::vector<AnsiString>& lines, int caretLine) {
    const int count = static_cast<int>(lines.size());
    // A caret past the end starts at the last line. An empty page starts at -1, which skips the
    // loop.
    for (int i = std::min(caretLine, count - 1); i >= 0; --i) {
        // Going upwards the end tag is tested first, so a line holding a complete form counts as
        // Outside.
        if (Contains(lines[static_cast<size_t>(i)], "</FORM>")) return TFormPlacement::Outside;
        if (Contains(lines[static_cast<size_t>(i)], "<FORM")) return TFormPlacement::Inside;
    }
    for (int i = std::max(caretLine, 0); i < count; ++i) {
        // Going downwards the order is reversed: a start tag met first means the form begins after
        // the caret, while a lone end tag means the caret stands before the end of an open form.
        if (Contains(lines[static_cast<size_t>(i)], "<FORM")) return TFormPlacement::Outside;
        if (Contains(lines[static_cast<size_t>(i)], "</FORM>")) return TFormPlacement::Inside;
    }
    return TFormPlacement::NoForm;
}

} // namespace dialogs
