/*
 * Edits shortcut rows in the caller's vector, turns them into the shortcuts to apply or into an
 * HTML page, and checks new toolbar names. Both assign functions share one routine, which puts a
 * clash to the caller's question before it writes a cell. Removing a shortcut leaves a marker in
 * the cell, which is read as no shortcut when the applied pair is worked out. No state is kept
 * here between calls.
 */
#include "settings/customisation.h"

#include <cctype>

#include "foundation/escaping.h"
#include "platform/ansi_text.h"

namespace settings {

namespace {

AnsiString Lower(AnsiString s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Utf8(const AnsiString& ansi) { return platform::AnsiToQString(ansi).toStdString(); }

// The format must hold two "%s", the shortcut first and the caption second, since the results of
// the searches are used unchecked.
std::string Question(const char* utf8Format, const std::string& shortcut, const AnsiString& caption) {
    std::string text = utf8Format;
    const size_t first = text.find("%s");
    text.replace(first, 2, shortcut);
    // Searching starts behind the inserted shortcut, so a "%s" inside that text is not taken for
    // the caption's place.
    const size_t second = text.find("%s", first + shortcut.size());
    text.replace(second, 2, Utf8(caption));
    return text;
}

constexpr const char* kChoices =
    "!\r\nCo mam zrobić?\r\n\r\nTAK - Zamienić skrótami\r\nNIE - Ustawić skrót, a ten drugi usunąć\r\nANULUJ - Nic nie robić";

// One assignment: `own` is the cell being set, `other` the other cell of the row; the
// clash with another row's same cell is looked for first, then with its other cell.
void Assign(std::vector<TShortcutRow>& rows, size_t index, const std::string& text, const TClashQuestion& ask, bool main) {
    // An empty text is ignored, so a cell cannot be cleared this way.
    if (index >= rows.size() || text.empty()) return;
    // With `same` true this is the column being set, otherwise the opposite one: setting an
    // additional shortcut, cell(r, false) gives r.main.
    const auto cell = [main](TShortcutRow& r, bool same) -> std::string& {
        return same == main ? r.main : r.additional;
    };
    const std::string sameQuestion = std::string(main ? "Główny skrót %s jest już przypisany do polecenia:\r\n\"%s\""
                                                      : "Dodatkowy skrót %s jest już przypisany do polecenia:\r\n\"%s\"") +
                                     kChoices;
    const std::string otherQuestion =
        std::string(main ? "Główny skrót %s jest już przypisany jako dodatkowy skrót do polecenia:\r\n\"%s\""
                         : "Dodatkowy skrót %s jest już przypisany jako główny skrót do polecenia:\r\n\"%s\"") +
        kChoices;
    // The outer loop runs over the columns, so a clash in the same column of a late row is asked
    // about before one in the other column of an early row. Only the first clash found is handled.
    for (bool same : {true, false}) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == index || cell(rows[i], same) != text) continue;
            const TClashAnswer answer = ask(Question((same ? sameQuestion : otherQuestion).c_str(), text, rows[i].caption));
            if (answer == TClashAnswer::Cancel) return;
            // This must come before the next write, which overwrites the old shortcut that a swap
            // hands over. If row 0 has main F5 and takes F6 from row 1, a swap leaves F6 in row 0
            // and F5 in row 1; the remaining answer empties the cell in row 1.
            cell(rows[i], same) = answer == TClashAnswer::Swap ? cell(rows[index], true) : std::string();
            cell(rows[index], true) = text;
            return;
        }
    }
    cell(rows[index], true) = text;
}

} // namespace

void AssignMainShortcut(std::vector<TShortcutRow>& rows, size_t index, const std::string& text, const TClashQuestion& ask) {
    Assign(rows, index, text, ask, true);
}

void AssignAdditionalShortcut(std::vector<TShortcutRow>& rows, size_t index, const std::string& text,
                              const TClashQuestion& ask) {
    Assign(rows, index, text, ask, false);
}

// Only a filled cell gets the marker; an empty one stays empty, so "removed" remains distinct from
// "never set".
void RemoveMainShortcut(std::vector<TShortcutRow>& rows, size_t index) {
    if (index < rows.size() && !rows[index].main.empty()) rows[index].main = kRemovedCell;
}

void RemoveAdditionalShortcut(std::vector<TShortcutRow>& rows, size_t index) {
    if (index < rows.size() && !rows[index].additional.empty()) rows[index].additional = kRemovedCell;
}

// Turns the markers back into empty texts. A removed main shortcut ends the work early, so the
// additional one is then dropped as well.
TAppliedShortcuts AppliedShortcuts(const TShortcutRow& row) {
    TAppliedShortcuts applied;
    if (row.main == kRemovedCell) return applied;
    applied.main = row.main;
    if (row.additional != kRemovedCell) applied.additional = row.additional;
    return applied;
}

// On the Polish programmer's keyboard Ctrl+Alt acts as AltGr, and with these nine base letters it
// types the accented ones. Either case of the letter matches, while a chord lacking Ctrl or Alt
// never does.
bool IsPolishLetterChord(char letter, bool ctrl, bool alt) {
    if (!ctrl || !alt) return false;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return std::string_view("ACELNOSXZ").find(upper) != std::string_view::npos;
}

// Builds the whole page in memory and returns it; writing it out is left to the caller.
AnsiString ShortcutsHtml(const std::vector<TShortcutRow>& rows, const std::string& version) {
    const AnsiString title = platform::Utf8ToAnsi("Skróty klawiszowe programu Vorlan V6 (" + version + ")");
    AnsiString page;
    const auto line = [&page](const AnsiString& text) { page += text + "\r\n"; };
    line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    line("<HTML>");
    line("<HEAD>");
    line("<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=iso-8859-2\">");
    line("<TITLE>" + foundation::EscapeHtmlWithBreaks(title) + "</TITLE>");
    // The style rules sit inside an HTML comment so that browsers without style sheet support do
    // not show them as text.
    for (const char* s : {"<STYLE TYPE=\"text/css\">", "<!--", "H2 {", "        font-family: Helvetica, Arial, Times}", "}", "",
                          "BODY {", "        background: #DDEEEE;", "}", "", "TD, TH {",
                          "        font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica;", "        font-size: 12;",
                          "}", "", "TD {", "        background: #FFFFCC;", "        color: #000000;", "}", "", "TH {",
                          "        background: #000080;", "        color: #FFFFFF;", "        text-align: left;", "}", "-->",
                          "</STYLE>", "</HEAD>", "<BODY>", ""})
        line(s);
    line("<H2 ALIGN=\"center\">" + foundation::EscapeHtmlWithBreaks(title) + "</H2>");
    line("");
    line("<TABLE BORDER=\"0\" WIDTH=\"100%\">");
    line("<TR>");
    line("<TH><B>Polecenie</B></TH>");
    line(platform::Utf8ToAnsi("<TH><B>Skrót główny</B></TH>"));
    line(platform::Utf8ToAnsi("<TH><B>Skrót dodatkowy</B></TH>"));
    line("</TR>");
    for (const TShortcutRow& row : rows) {
        // Commands with neither shortcut are left out; one filled cell is enough for a row.
        if (row.main.empty() && row.additional.empty()) continue;
        line("<TR>");
        line("<TD>" + foundation::EscapeHtmlWithBreaks(row.caption) + "</TD>");
        line("<TD>" + foundation::EscapeHtmlWithBreaks(row.main) + "</TD>");
        line("<TD>" + foundation::EscapeHtmlWithBreaks(row.additional) + "</TD>");
        line("</TR>");
        line("");
    }
    line("</TABLE>");
    line("");
    line("</BODY>");
    page += "</HTML>";
    return page;
}

std::optional<std::string> ToolbarRenameProblem(const std::vector<AnsiString>& captions,
                                                const std::vector<AnsiString>& pendingNames, const AnsiString& name) {
    // An empty name is reported as no problem, so a caller that does not accept one has to check
    // for it.
    if (name.empty()) return std::nullopt;
    const std::string warning = "Pasek o nazwie \"" + Utf8(name) + "\" już istnieje!";
    const AnsiString lower = Lower(name);
    for (const AnsiString& caption : captions)
        if (Lower(caption) == lower) return warning;
    for (const AnsiString& pending : pendingNames)
        if (Lower(pending).find(lower) != AnsiString::npos && !pending.empty()) return warning;
    return std::nullopt;
}

} // namespace settings
