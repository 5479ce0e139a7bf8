// The list and horizontal line dialogs' logic (TListaFields, TLiniaFields).
#include "dialogs/list_markup.h"

#include <cstdio>

#include "language/lang_text.h"

namespace dialogs {

namespace {

AnsiString Cased(const TTag& tag, std::string_view text) { return TTag::ConvertCase(text, tag.CaseMode); }

AnsiString Fmt(const char* pattern, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

} // namespace

bool BuildListTag(const TListaFields& f, TTagDialogCore& core, std::vector<AnsiString>& lines) {
    TTag& tag = core.Tag;
    lines.clear();
    if (f.Definitions) {
        tag.Name = "DL";
        core.FinishCommon();
        const bool xml = !tag.HtmlMode;
        for (const auto& [term, definition] : f.Pairs)
            lines.push_back(Cased(tag, "<DT>") + term + (xml ? Cased(tag, "</DT>") : "") + "\r\n\t" + Cased(tag, "<DD>") +
                            definition + (xml ? Cased(tag, "</DD>") : ""));
        return true;
    }
    if (f.Kind < 0) return false;
    if (f.Kind == 0) {
        tag.Name = "OL";
        static const char* types[] = {"1", "A", "a", "I", "i"};
        if (f.Numbering >= 0 && f.Numbering < 5) tag.AddArgument("TYPE", types[f.Numbering]);
        if (f.Start != 1) tag.AddArgument("START", std::to_string(f.Start));
        if (f.Reversed) tag.AddArgumentEx("REVERSED", "", true);
    } else {
        tag.Name = "UL";
    }
    core.FinishCommon();
    for (size_t i = 0; i < f.Items.size(); ++i) {
        const int value = f.Kind == 0 ? static_cast<int>(i) + f.Start : static_cast<int>(i) + 1;
        const AnsiString open = f.AutoValue ? Cased(tag, Fmt("<LI VALUE=\"%d\">", value)) : Cased(tag, "<LI>");
        lines.push_back("\t" + open + f.Items[i] + Cased(tag, "</LI>"));
    }
    return true;
}

void LoadListTag(const TTag& tag, TListaFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Definitions = false;
    f.Kind = language::UpperText(tag.Name) == "UL" ? 1 : 0;
    core.Tag.Name = f.Kind == 0 ? "OL" : "UL";
    core.Exclusion = f.Kind == 0 ? kOlExclusion : kUlExclusion;
    if (f.Kind == 0) {
        if (const AnsiString start = tag.GetArgumentValue("START", false); !start.empty()) {
            int n = 0;
            if (ParseWholeNumber(start, n)) f.Start = n;
            else bad.push_back("START");
        }
        f.Reversed = tag.HasArgument("REVERSED", false);
        const AnsiString type = tag.GetArgumentValue("TYPE", false);
        static const char* types[] = {"1", "A", "a", "I", "i"};
        for (int i = 0; i < 5; ++i)
            if (type == types[i]) f.Numbering = i;
    }
    core.LoadCommon(tag);
}

void ListInsertTexts(const TTagDialogCore& core, const std::vector<AnsiString>& lines, AnsiString& before, AnsiString& after) {
    before = core.Tag.GetOpenTag() + "\r\n";
    for (const AnsiString& line : lines) before += line + "\r\n";
    after = core.Tag.GetCloseTag();
}

void BuildLineTag(const TLiniaFields& f, TTagDialogCore& core) {
    AnsiString css;
    static const char* aligns[] = {"text-align: left; ", "text-align: center; ", "text-align: right; "};
    if (f.Align >= 0 && f.Align < 3) css += aligns[f.Align];
    if (f.Thickness != 0) css += Fmt("height: %dpx; ", f.Thickness);
    if (f.Length != 0) css += Fmt(f.Percent ? "width: %d%%; " : "width: %dpx; ", f.Length);
    if (!f.Color.empty()) css += "color: " + f.Color + "; ";
    if (!css.empty()) {
        css.erase(css.size() - 2);
        core.Style = core.Style.empty() ? css : css + "; " + core.Style;
    }
    core.FinishCommon();
}

void LoadLineTag(const TTag& tag, TLiniaFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    const AnsiString align = language::UpperText(tag.GetArgumentValue("ALIGN", false));
    f.Align = align == "LEFT" ? 0 : align == "CENTER" ? 1 : align == "RIGHT" ? 2 : -1;
    AnsiString width = tag.GetArgumentValue("WIDTH", false);
    if (!width.empty()) {
        f.Percent = width.back() == '%';
        if (f.Percent) width.pop_back();
        int n = 0;
        if (ParseWholeNumber(width, n)) f.Length = n;
        else bad.push_back("WIDTH");
    }
    if (const AnsiString size = tag.GetArgumentValue("SIZE", false); !size.empty()) {
        int n = 0;
        if (ParseWholeNumber(size, n)) f.Thickness = n;
        else bad.push_back("SIZE");
    }
    f.Color = tag.GetArgumentValue("COLOR", false);
    core.LoadCommon(tag);
}

} // namespace dialogs
