// The table tag dialogs' logic (TTabelaFields, TTabKomFields).
#include "dialogs/table_markup.h"

#include "language/lang_text.h"

namespace dialogs {

void BuildTableTag(const TTabelaFields& f, TTagDialogCore& core) {
    core.Tag.Name = "TABLE";
    if (f.Border) core.Tag.AddArgument("BORDER", "1");
    // A border the box cannot show is written back as it was.
    else if (!f.LoadedBorder.empty()) core.Tag.AddArgument("BORDER", f.LoadedBorder);
    core.FinishCommon();
}

void LoadTableTag(const TTag& tag, TTabelaFields& f, TTagDialogCore& core) {
    const AnsiString border = tag.GetArgumentValue("BORDER", false);
    f.Border = border == "1";
    // "0" is what the box off means; any other width has no place in the box.
    f.LoadedBorder = f.Border || border == "0" || !tag.HasArgument("BORDER", false) ? AnsiString() : border;
    core.LoadCommon(tag);
}

void BuildCellTag(const TTabKomFields& f, TTagDialogCore& core) {
    core.Tag.Name = f.Header ? "TH" : "TD";
    if (f.Colspan != 1) core.Tag.AddArgument("COLSPAN", std::to_string(f.Colspan));
    if (f.Rowspan != 1) core.Tag.AddArgument("ROWSPAN", std::to_string(f.Rowspan));
    core.FinishCommon();
}

void LoadCellTag(const TTag& tag, TTabKomFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Header = language::UpperText(tag.Name) == "TH";
    core.Tag.Name = f.Header ? "TH" : "TD";
    for (const auto& [name, value] : {std::pair<const char*, int*>{"COLSPAN", &f.Colspan}, {"ROWSPAN", &f.Rowspan}}) {
        const AnsiString text = tag.GetArgumentValue(name, false);
        if (text.empty()) continue;
        int n = 0;
        if (ParseWholeNumber(text, n)) *value = n;
        else bad.push_back(name);
    }
    core.LoadCommon(tag);
}

bool BuildCaptionTag(const AnsiString& text, bool textEnabled, TTagDialogCore& core) {
    if (text.empty() && textEnabled) return false;
    core.Tag.Name = "CAPTION";
    core.FinishCommon();
    return true;
}

void LoadCaptionTag(const TTag& tag, TTagDialogCore& core) { core.LoadCommon(tag); }

AnsiString QuickTableText(const TTag& table, int columns, int rows) {
    const auto cased = [&](const char* t) { return TTag::ConvertCase(t, table.CaseMode); };
    AnsiString out = table.GetOpenTag() + "\r\n";
    for (int r = 0; r < rows; ++r) {
        out += cased("<TR>") + "\r\n";
        for (int c = 0; c < columns; ++c) out += "\t" + cased("<TD></TD>") + "\r\n";
        out += cased("</TR>") + "\r\n";
    }
    return out + table.GetCloseTag();
}

} // namespace dialogs
