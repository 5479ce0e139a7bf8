#include "app/markup_commands.h"

#include "app/edit_commands.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"

namespace app {

namespace {

using K = TMarkupKind;

} // namespace

const std::vector<TMarkupCommand>& MarkupCommands() {
    static const std::vector<TMarkupCommand> list = {
        {"MainMenu_HTML_Znacznik", K::Repeat, "", ""},
        {"MainMenu_HTML_Formatowanie_Bold", K::Pair, "<B>", "</B>"},
        {"MainMenu_HTML_Formatowanie_Italic", K::Pair, "<I>", "</I>"},
        {"MainMenu_HTML_Formatowanie_Underline", K::Pair, "<U>", "</U>"},
        {"MainMenu_HTML_Formatowanie_Strike", K::Pair, "<SPAN STYLE=\"text-decoration: line-through\">", "</SPAN>"},
        {"MMNU_HTML_Big", K::Pair, "<SPAN STYLE=\"font-size: larger;\">", "</SPAN>"},
        {"MMNU_HTML_Czcionka_Small", K::Pair, "<SMALL>", "</SMALL>"},
        {"MMNU_HTML_Indeks_Gorny", K::Pair, "<SUP>", "</SUP>"},
        {"MMNU_HTML_Indeks_Dolny", K::Pair, "<SUB>", "</SUB>"},
        {"MainMenu_HTML_Czcionka_Pre", K::Pair, "<PRE>", "</PRE>"},
        {"MMNU_HTML_Tekst_Em", K::Pair, "<EM>", "</EM>"},
        {"MMNU_HTML_Strong", K::Pair, "<STRONG>", "</STRONG>"},
        {"MMNU_HTML_Tekst_Cite", K::Pair, "<CITE>", "</CITE>"},
        {"MMNU_HTML_Tekst_Dfn", K::Pair, "<DFN>", "</DFN>"},
        {"MMNU_HTML_Tekst_Code", K::Pair, "<CODE>", "</CODE>"},
        {"MMNU_HTML_Tekst_Samp", K::Pair, "<SAMP>", "</SAMP>"},
        {"MMNU_HTML_Tekst_Kbd", K::Pair, "<KBD>", "</KBD>"},
        {"MMNU_HTMLTekst_Var", K::Pair, "<VAR>", "</VAR>"},
        {"MMNU_HTML_Tekst_Abbr", K::Pair, "<ABBR>", "</ABBR>"},
        {"MMNU_HTML_Tekst_Cytat", K::Pair, "<Q>", "</Q>"},
        {"MMNU_HTML_Tekst_CytatBlokowy", K::Pair, "<BLOCKQUOTE>", "</BLOCKQUOTE>"},
        {"ACT_MainMenu_HTML_Justify_ADDRESS", K::Pair, "<ADDRESS>", "</ADDRESS>"},
        {"MMNU_HTML_Zmiany_Ins", K::Pair, "<INS>", "</INS>"},
        {"MMNU_HTML_Zmiany_Del", K::Pair, "<DEL>", "</DEL>"},
        {"MainMenu_HTML_Czcionka_Naglowek_1", K::Heading, "", ""},
        {"MainMenu_HTML_Czcionka_Naglowek_2", K::Heading, "", ""},
        {"MainMenu_HTML_Czcionka_Naglowek_3", K::Heading, "", ""},
        {"MainMenu_HTML_Czcionka_Naglowek_4", K::Heading, "", ""},
        {"MainMenu_HTML_Czcionka_Naglowek_5", K::Heading, "", ""},
        {"MainMenu_HTML_Czcionka_Naglowek_6", K::Heading, "", ""},
        {"MainMenu_HTML_Wyrownanie_Paragraph", K::Pair, "<P>", "</P>"},
        {"MainMenu_HTML_Wyrownanie_DoLewej", K::Pair, "<P STYLE=\"text-align: left\">", "</P>"},
        {"MainMenu_HTML_Wyrownanie_Center", K::Pair, "<P STYLE=\"text-align: center\">", "</P>"},
        {"MainMenu_HTML_Wyrownanie_DoPrawej", K::Pair, "<P STYLE=\"text-align: right\">", "</P>"},
        {"MainMenu_HTML_Wyrownanie_DoObu", K::Pair, "<P STYLE=\"text-align: justify\">", "</P>"},
        {"MainMenu_HTML_DIV", K::Pair, "<DIV>", "</DIV>"},
        {"MainMenu_HTML_Wyrownanie_DoLewej_DIV", K::Pair, "<DIV STYLE=\"text-align: left\">", "</DIV>"},
        {"MainMenu_HTML_Center_DIV", K::Pair, "<DIV STYLE=\"text-align: center\">", "</DIV>"},
        {"MainMenu_HTML_DoPrawej_DIV", K::Pair, "<DIV STYLE=\"text-align: right\">", "</DIV>"},
        {"MainMenu_HTML_Justify_DIV", K::Pair, "<DIV STYLE=\"text-align: justify\">", "</DIV>"},
        {"MMNU_HTML_Span", K::Pair, "<SPAN>", "</SPAN>"},
        {"MainMenu_HTML_DoLewej_SPAN", K::Pair, "<SPAN STYLE=\"text-align: left\">", "</SPAN>"},
        {"MainMenu_HTML_Center_SPAN", K::Pair, "<SPAN STYLE=\"text-align: center\">", "</SPAN>"},
        {"MainMenu_HTML_DoPrawej_SPAN", K::Pair, "<SPAN STYLE=\"text-align: right\">", "</SPAN>"},
        {"MainMenu_HTML_Justify_SPAN", K::Pair, "<SPAN STYLE=\"text-align: justify\">", "</SPAN>"},
        {"MMNU_HTML_Listy_OL", K::Pair, "<OL>", "</OL>"},
        {"MMNU_HTML_Listy_UL", K::Pair, "<UL>", "</UL>"},
        {"MainMenu_HTML_Listy_LI", K::Pair, "<LI>", "</LI>"},
        {"MMNU_HTML_Listy_DL", K::DefinitionList, "", "</DL>"},
        {"ACT_MainMenu_HTML_Listy_DT", K::Pair, "<DT>", "</DT>"},
        {"ACT_MainMenu_HTML_Listy_DD", K::Pair, "<DD>", "</DD>"},
        {"MainMenu_HTML_Tablica_Table", K::Pair, "<TABLE>", "</TABLE>"},
        {"MainMenu_HTML_Tablica_TR", K::Pair, "<TR>", "</TR>"},
        {"MainMenu_HTML_Tablica_TH", K::Pair, "<TH>", "</TH>"},
        {"MainMenu_HTML_Tablica_TD", K::Pair, "<TD>", "</TD>"},
        {"MainMenu_HTML_Tablica_THead", K::Pair, "<THEAD ALIGN=\"\" VALIGN=\"\">", "</THEAD>"},
        {"MainMenu_HTML_Tablica_TBody", K::Pair, "<TBODY>", "</TBODY>"},
        {"MainMenu_HTML_Tablica_TFOOT", K::Pair, "<TFOOT>", "</TFOOT>"},
        {"MainMenu_HTML_Tablica_Colgrup", K::Empty, "<COLGROUP SPAN=\"\" ALIGN=\"\" VALIGN=\"\" WIDTH=\"\">", ""},
        {"MainMenu_HTML_Tablica__Col", K::Empty, "<COL SPAN=\"\" ALIGN=\"\" VALIGN=\"\" WIDTH=\"\">", ""},
        {"MMNU_HTML_Formularze_Forma", K::Pair, "<FORM ACTION=\"\" METHOD=\"\">", "</FORM>"},
        {"MMNU_HTML_Formularze_Tekst", K::Empty, "<INPUT TYPE=\"TEXT\" NAME=\"\" VALUE=\"\" SIZE=\"\">", ""},
        {"MMNU_HTML_Formularze_Password", K::Empty, "<INPUT TYPE=\"PASSWORD\" NAME=\"\" VALUE=\"\" SIZE=\"\">", ""},
        {"MMNU_HTML_Formularze_Textarea", K::Pair, "<TEXTAREA NAME=\"\" COLS=\"\" ROWS=\"\">", "</TEXTAREA>"},
        {"MMNU_HTML_Formularze_Hidden", K::Empty, "<INPUT TYPE=\"HIDDEN\" NAME=\"\" VALUE=\"\">", ""},
        {"MMNU_HTML_Formularze_Checkbox", K::Empty, "<INPUT TYPE=\"CHECKBOX\" NAME=\"\" VALUE=\"\">", ""},
        {"MMNU_HTML_Formularze_Radio", K::Empty, "<INPUT TYPE=\"RADIO\" NAME=\"\" VALUE=\"\">", ""},
        {"MMNU_HTML_Form_Submit", K::Button, "<INPUT TYPE=\"SUBMIT\" VALUE=\"", "Wyślij"},
        {"MMNU_HTML_Form_Reset", K::Button, "<INPUT TYPE=\"RESET\" VALUE=\"", "Wyczyść"},
        {"MMNU_HTML_Form_ImageBtn", K::Button, "<INPUT TYPE=\"IMAGE\" ALT=\"", "Wyślij"},
        {"MainMenu_HTML_Struct_HTML", K::Pair, "<HTML>", "</HTML>"},
        {"MainMenu_HTML_Struct_HEAD", K::Pair, "<HEAD>", "</HEAD>"},
        {"MainMenu_HTML_Struct_TITLE", K::Pair, "<TITLE>", "</TITLE>"},
        {"MainMenu_HTML_Struct_META", K::Empty, "<META NAME=\"\" CONTENT=\"\">", ""},
        {"MainMenu_HTML_Struct_META_HTTP", K::Empty, "<META HTTP-EQUIV=\"\" CONTENT=\"\">", ""},
        {"MainMenu_HTML_Struct_LINK", K::Empty, "<LINK REL=\"\" HREF=\"\">", ""},
        {"MainMenu_HTML_Struct_BASE", K::Empty, "<BASE HREF=\"\">", ""},
        {"MainMenu_HTML_Struct_SCRIPT", K::Pair, "<SCRIPT TYPE=\"\">", "</SCRIPT>"},
        {"MainMenu_HTML_Struct_STYLE", K::Pair, "<STYLE TYPE=\"text/css\">", "</STYLE>"},
        {"MMNU_HTML_BR_BR", K::LineBreak, "<BR>", ""},
        {"MMNU_HTML_BR_LEFT", K::LineBreak, "<BR CLEAR=\"LEFT\">", ""},
        {"MMNU_HTML_BR_RIGHT", K::LineBreak, "<BR CLEAR=\"RIGHT\">", ""},
        {"MMNU_HTML_BR_ALL", K::LineBreak, "<BR CLEAR=\"ALL\">", ""},
        {"MainMenu_HTML_Linia", K::Empty, "<HR>", ""},
        {"MainMenu_HTML_NBSP", K::Nbsp, "&nbsp;", ""},
    };
    return list;
}

const TMarkupCommand* FindMarkupCommand(std::string_view action) {
    for (const TMarkupCommand& c : MarkupCommands())
        if (action == c.Action) return &c;
    return nullptr;
}

TMarkupTexts MarkupCommandTexts(const TMarkupCommand& command) {
    using documents::FormatEmptyTagText;
    using documents::FormatTagText;
    const auto tag = [](const AnsiString& text) { return FormatTagText(text, false); };
    const std::string_view action = command.Action;
    TMarkupTexts out;
    switch (command.Kind) {
    case K::Pair: {
        AnsiString before = command.Before, after = command.After;
        if (foundation::EmStrong && action == "MainMenu_HTML_Formatowanie_Bold") before = "<STRONG>", after = "</STRONG>";
        if (foundation::EmStrong && action == "MainMenu_HTML_Formatowanie_Italic") before = "<EM>", after = "</EM>";
        out.Before = tag(before);
        out.After = tag(after);
        // The form's end tag goes on a line of its own after the selection.
        if (action == "MMNU_HTML_Formularze_Forma") out.After = "\r\n" + out.After;
        break;
    }
    case K::Heading: {
        const AnsiString level(1, action.back());
        out.Before = tag("<H" + level + ">");
        out.After = tag("</H" + level + ">");
        break;
    }
    case K::Empty:
    case K::LineBreak:
        out.Before = FormatEmptyTagText(command.Before, false);
        break;
    case K::Button:
        // The caption follows the interface language and keeps its own letter case.
        out.Before = tag(command.Before) + documents::Txt(command.After) + FormatEmptyTagText("\">", false);
        break;
    case K::DefinitionList:
        out.Before = tag("<DL>") + "\r\n" + tag("<DT>") + tag("</DT>") + "\r\n\t" + tag("<DD>") + tag("</DD>") + "\r\n";
        out.After = tag("</DL>");
        break;
    case K::Nbsp:
        out.Before = command.Before;
        break;
    case K::Repeat:
        out.Before = documents::RememberedBefore();
        out.After = documents::RememberedAfter();
        break;
    }
    return out;
}

bool RunMarkupCommand(std::string_view action, const std::function<bool(const AnsiString& question)>& ask) {
    const TMarkupCommand* command = FindMarkupCommand(action);
    if (!command) return false;
    documents::TFileObjects& list = documents::FileObjects();
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource) return false;
    const bool checked = command->Kind != K::Nbsp && command->Kind != K::Repeat;
    if (checked && !CanInsertHtmlTag(*doc, ask)) return false;
    const TMarkupTexts texts = MarkupCommandTexts(*command);
    if (texts.Before.empty() && texts.After.empty()) return false;
    documents::InsertIntoActiveDoc(texts.Before, texts.After);
    if (command->Kind == K::LineBreak && !foundation::NoNewLineAfterBR && !doc->IsVisualMode()) doc->MemoSource->NewLine();
    return true;
}

} // namespace app
