/*
 * Answers whether a named command may be used at the moment: on, off, or not decided here. The
 * three public functions keep no state. One checks the name against the fixed lists below and the
 * editing state, one derives the tab commands from the tab count and selection, and one weighs
 * undo, redo, cut, copy and paste against facts about the document. Those five names also stand in
 * kDocumentGroup, so for a source document the first function enables them while the third may
 * still refuse. A caller that uses both has to let the third one decide.
 */
#include "app/command_states.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// Commands that are on in Source alone, and so off in the visual view as well as without a
// document. Moving a name between this list and kDocumentGroup changes its answer in one state,
// Visual: there MMNU_File_PrintPreview, listed here, is off, while MMNU_File_Rename, listed below,
// is on.
constexpr std::string_view kSourceGroup[] = {
    "BTN_SyntaxCheck", "MainMenu_Szukaj_Znajdz", "MainMenu_Szukaj_ZnajdzNext", "MainMenu_Szukaj_Zamien",
    "MainMenu_Szukaj_Ukosniki", "MMN_S_IdzEtyk", "BTN_Mini_Syntax", "MMNU_View_Syntax", "BTN_Mini_Special",
    "BTN_Mini_BracketHighlighting", "BTN_Mini_CodeFolding", "BTN_Mini_LineHighlighting",
    "BTN_Mini_LiveSpell", "ACT_Autocorrect_onoff", "BTN_Mini_DividedEditor_None",
    "BTN_Mini_DividedEditor_Horizontal", "BTN_Mini_DividedEditor_Vertical", "BTN_Mini_PalettaNew",
    "MMNU_View_MiniPreview", "BTN_Mini_Autocomplete", "BTN_Mini_CodeInsight", "BTN_Mini_HTMLToolTips",
    "MMNU_E_W_LTGT", "MMNU_E_W_LTGT_Re", "MMNU_E_W_Kom", "MMNU_Wstaw_Clip_Indent",
    "PopUpEdytor_Zaznaczony_Numerowana", "PopUpEdytor_Zaznaczony_NieNumerowana", "PopUpEdytor_Zaznaczony_BR",
    "PopUpEdytor_Zaznaczony_Quot", "PopUpEdytor_Zaznaczony_MaleDuze", "PMNU_Zaznaczony_DecorateURLs",
    "PMNU_Zaznaczony_DecorateEmails", "PMNU_Edytor_Sel_Class", "PMNU_Zaznaczony_Komentarz",
    "PPMNU_E_Sel_Table", "PPMNU_Edytor_SortAZ", "PPMNU_Edytor_SortZA", "ACT_Edit_Selected_Sort_Length_Up",
    "ACT_Edit_Selected_Sort_Length_Down", "ACT_SelTextCaseChangeRotate",
    "PopUpEdytor_Zaznaczony_Usun_Znaczniki", "PopUpEdytor_Zaznaczony_StartEnd",
    "PopUpEdytor_Zaznaczony_StartEnd_Re", "ACT_RemoveEmptyLines", "ACT_SelText_QuoteToEscaped",
    "ACT_SelText_EscapedToQuote", "MMNU_Edit_Tag_Case_Low", "MMNU_Edit_Tag_Case_Up",
    "SelTextTo_SubMenu_ScriptFormatting", "MMNU_EmbraceSelected", "MainMenu_Szukaj_Usun_Znaczniki",
    "MMNU_Edit_Popraw_Nieznany", "MMNU_Edit_CheckCurrentTag", "MMNU_Edit_CheckWordUnderCursor",
    "Usuwszystkiezakadki1", "PMNU_Bookmark_SetFirst", "PMNU_Bookmark_Custom_Set", "ACT_Bookmark_GoToNext",
    "ACT_Bookmark_GoToPrev", "ACT_Bookmark_DeleteLinesWith", "MMNU_HTML_CSSIns", "MMNU_HTML_IconIns",
    "MMNU_HTML_Compress", "MainMenu_HTML_Znacznik", "MainMenu_HTML_Wyrownanie_DoObu", "MMNU_HTML_Zmiany",
    "MMNU_HTML_Zmiany_Ins", "MMNU_HTML_Zmiany_Del", "MainMenu_HTML_Listy_LI", "ACT_MainMenu_HTML_Listy_DT",
    "ACT_MainMenu_HTML_Listy_DD", "MMNU_HTML_Listy_DL", "MainMenu_HTML_Tablica_Table",
    "MainMenu_HTML_Tablica_TR", "MainMenu_HTML_Tablica_TH", "MainMenu_HTML_Tablica_TD",
    "MainMenu_HTML_Tablica_THead", "MainMenu_HTML_Tablica_TBody", "MainMenu_HTML_Tablica_TFOOT",
    "MainMenu_HTML_Tablica__Col", "MainMenu_HTML_Tablica_Colgrup", "MainMenu_HTML_Struct_HTML",
    "MainMenu_HTML_Struct_HEAD", "MainMenu_HTML_Struct_META", "MMNU_Pisownia_Pisownia",
    "MMNU_Pisownia_Pisownia_Otwarte", "MMNU_Pisownia_Thesaurus", "MMNU_Pisownia_Polskie",
    "MMNU_Pisownia_Polskie_Odczytaj", "MMNU_Pisownia_Polskie_Zapisuj", "MMNU_Pisownia_Polskie_EndOfLine",
    "ACT_SyntaxCheck_CurrentDocument_Tags", "ACT_SyntaxCheck_CurrentDocument_Css",
    "ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility",
    "ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "ACT_SyntaxCheck_CurrentDocument_Standard_CSS2",
    "ACT_SyntaxCheck_CurrentDocument_Standard_CSS3", "ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1",
    "MainMenu_Wyswietl_BgSound", "MainMenu_Wyswietl_Mapa", "MainMenu_Narzedzia_Komentarz",
    "MainMenu_Narzedzia_Tabele_Tabela", "MainMenu_Narzedzia_Tabele_Caption",
    "MainMenu_Narzedzia_Tabele_Komorka", "MainMenu_Narzedzia_JS_skrypt", "MMNU_Narz_Java_Okno",
    "MainMenu_Narzedzia_JS_alert", "MMNU_NoWordWrap", "MMNU_Show_DocInfos", "MMNU_Show_DocInfo_Bookmarks2",
    "MMNU_Show_DocInfo_Todo2", "MMNU_DocInfo_Show", "MMNU_View_HTMLHint", "MMNU_CodeInsight",
    "MainMenu_Wyswietl_Set", "MMNU_HTML_CodeFormat", "MMNU_HTML_CodeFormat_AllOpen",
    "MMNU_View_UnicodeEditorek", "MMNU_Plik_Zapisz_Eksportuj", "MainMenu_Plik_Drukuj",
    "MMNU_File_PrintPreview"
};

// Commands that are on in both Source and Visual and go off only when there is no current
// document. A name left out of all the lists gets nullopt, not false, so a new command that needs
// a document must be entered in one of them or it will not be switched off when the last document
// closes.
constexpr std::string_view kDocumentGroup[] = {
    "BTN_Mini_WysiwygMode", "MMNU_Indent", "MMNU_UnIndent", "BTN_Podglad", "MMNU_Tools_Browsers",
    "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "MMNU_Undo", "MMNU_REDO", "PMNU_Additional_Edit",
    "MMN_Edit_CopyLine", "MMN_Edit_SelectLine", "ACT_DuplicateBlock", "ACT_DeleteLine",
    "ACT_DeleteLineToBegin", "ACT_DeleteLineToEnd", "ACT_InsertLine", "MMNU_SelectAll", "MMNU_E_W_OL",
    "MMNU_E_W_Lista", "MMNU_E_W_Format", "MainMenu_Data", "PopUpEdytor_Makro", "PMNU_Edytor_Sel_Styl",
    "PPMNU_E_Sel_Ramka", "PopUpEdytor_Zaznaczony_Male", "PopUpEdytor_Zaznaczony_Duze", "PPMNU_Ed_Z_Zdanie",
    "PPMNU_Edytor_Z_Tytul", "MMNU_Edycja_Znacznik", "MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink",
    "MMNU_Edit_ShowHelpForElem", "MainMenu_HTML_Linia", "MainMenu_HTML_NBSP",
    "MainMenu_HTML_Wyrownanie_Paragraph", "MainMenu_HTML_DIV", "MainMenu_HTML_Wyrownanie_DoLewej",
    "MainMenu_HTML_Wyrownanie_DoLewej_DIV", "MainMenu_HTML_DoLewej_SPAN", "MainMenu_HTML_Wyrownanie_Center",
    "MainMenu_HTML_Center_DIV", "MainMenu_HTML_Center_SPAN", "MainMenu_HTML_Wyrownanie_DoPrawej",
    "MainMenu_HTML_DoPrawej_DIV", "MainMenu_HTML_DoPrawej_SPAN", "MainMenu_HTML_Justify_DIV",
    "MainMenu_HTML_Justify_SPAN", "MMNU_HTML_Span", "MainMenu_HTML_Formatowanie_Bold",
    "MainMenu_HTML_Formatowanie_Italic", "MainMenu_HTML_Formatowanie_Underline",
    "MainMenu_HTML_Formatowanie_Strike", "MMNU_HTML_Big", "MMNU_HTML_Czcionka_Small",
    "MainMenu_HTML_Czcionka_Pre", "MMNU_HTML_Indeks_Gorny", "MMNU_HTML_Indeks_Dolny", "MMNU_HTML_Tekst_Em",
    "MMNU_HTML_Strong", "MMNU_HTML_Tekst_Cite", "MMNU_HTML_Tekst_Dfn", "MMNU_HTML_Tekst_Code",
    "MMNU_HTML_Tekst_Samp", "MMNU_HTML_Tekst_Kbd", "MMNU_HTMLTekst_Var", "MMNU_HTML_Tekst_Abbr",
    "MMNU_HTML_Tekst_Cytat", "MMNU_HTML_Tekst_CytatBlokowy", "MainMenu_HTML_Czcionka_Naglowek_1",
    "MainMenu_HTML_Czcionka_Naglowek_2", "MainMenu_HTML_Czcionka_Naglowek_3",
    "MainMenu_HTML_Czcionka_Naglowek_4", "MainMenu_HTML_Czcionka_Naglowek_5",
    "MainMenu_HTML_Czcionka_Naglowek_6", "MMNU_HTML_Formularze_Forma", "MMNU_HTML_Formularze_Tekst",
    "MMNU_HTML_Formularze_Password", "MMNU_HTML_Formularze_Textarea", "MMNU_HTML_Formularze_Hidden",
    "MMNU_HTML_Formularze_Checkbox", "MMNU_HTML_Formularze_Radio", "MMNU_HTML_Form_Submit",
    "MMNU_HTML_Form_Reset", "MMNU_HTML_Listy_OL", "MMNU_HTML_Listy_UL", "MMNU_HTML_BR_BR",
    "MMNU_HTML_BR_LEFT", "MMNU_HTML_BR_RIGHT", "MMNU_HTML_BR_ALL", "MMNU_Pisownia_Quick_CurrentDoc",
    "MMNU_Pisownia_Quick_Opened", "BTN_VerifyLinks", "MMNU_Pis_DelPol", "MMNU_Pis_DelPolAll",
    "MMNU_Narz_Body", "MMNU_Narz_Meta", "MainMenu_Narzedzia_Odnosnik", "MainMenu_Narzedzia_Grafika",
    "MainMenu_Narzedzia_Linia", "MainMenu_Narzedzia_Czcionka", "MainMenu_Narzedzia_Lista",
    "MainMenu_Narzedzia_Formularze_Form", "MainMenu_Narzedzia_Formularze_FSelect",
    "MainMenu_Narzedzia_Formularze_Ftext", "MMNU_Narzedzia_Tabele_TabEd",
    "MainMenu_Narzedzia_Tabele_BSzybka", "MainMenu_Narzedzia_Tabele_Szybka", "MMNU_Tools_JS_NoScript",
    "MMNU_Narzedzia_Inne_Object", "MainMenu_Narzedzia_Inne_Java", "MainMenu_Narzedzia_Inne_Activex",
    "MMNU_Narz_Java_Parametr", "MainMenu_Wyswietl_Embed", "MMNU_Narzedzia_Inne_SpisTresci",
    "MMNU_Tools_Multimedia", "MainMenu_Edycja", "MainMenu_HTML", "MMNU_Zachowaj", "MMNU_File_Rename",
    "MMNU_File_Delete", "MMNU_Plik_ReopenCurrent", "MainMenu_Zachowaj_Jako", "MainMenu_Zachowaj_Wszystkie",
    "MainMenu_Plik_Zamknij", "MainMenu_Plik_Zamknij_Wszystkie", "ACT_HTMLHelpPreview", "ACT_AddToOftenUsed",
    "ACT_HTMLHelpCompilerInfo", "MMNU_Show_Navigator2", "TBSubmenuItem50", "TBSubmenuItem62",
    "ACT_Navigate_Tag_MarkTagAtCursor", "ACT_Navigate_Tag_MarkTextBetweenTags",
    "ACT_Navigate_Tag_GoToOpeningClosingTag", "ACT_Navigate_Tag_GoToNextTag", "ACT_Navigate_Tag_GoToPrevTag",
    "ACT_Navigate_Tag_MarkNextTag", "ACT_Navigate_Tag_MarkPrevTag", "ACT_Navigate_Css_MarkSelectorAtCursor",
    "ACT_Navigate_Css_GoToNextSelector", "ACT_Navigate_Css_GoToPrevSelector",
    "ACT_Navigate_GoToCorresponding2Bracket", "ACT_Navigate_MarkCurrentBracketBlock",
    "ACT_Navigate_MarkWholeTag", "ACT_Navigate_MarkWholeTagInside", "ACT_Goto_ClassNameDef",
    "ACT_ExpandAbbrev", "ACT_WrapWithAbbrev", "ACT_MatchPairOutward", "ACT_MatchPairInward",
    "ACT_NextEditPoint", "ACT_PrevEditPoint", "ACT_RemoveTag", "ACT_MergeLines", "ACT_SplitJoinTag",
    "ACT_ToggleComment", "ACT_MatchingPair", "ACT_SelectLine", "ACT_CorrectLocalLinksLowercase",
    "ACT_CorrectLocalLinksUppercase", "ACT_CorrectLocalLinksRelative", "ACT_CorrectLocalLinksFileNames",
    "ACT_PublishOpenDocuments", "ACT_PublishOpenDocument", "BTN_SelTextTo", "MMNU_V_B_Mini"
};

// These need the folding setting as well as a source document. BTN_Mini_CodeFolding is
// deliberately subject to a weaker rule: it stands in kSourceGroup, so it stays enabled in Source
// while folding is off.
constexpr std::string_view kFoldingCommands[] = {"ACT_Fold_ToggleAtCursor", "ACT_Fold_CollapseAll", "ACT_Fold_ExpandAll"};

// N is deduced from the array, so a list can grow without a size to keep in step, and an array of
// another length gets its own instance.
template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view name) {
    // A linear search that compares whole names with case: MMNU_REDO is found, MMNU_Redo is not,
    // and neither is a mere prefix such as MMNU_.
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

} // namespace

// The lists are tried in turn and the first one holding the name decides, so a name entered in two
// lists would follow the earlier rule. Test the result with has_value() before reading it: an
// optional holding false still converts to true in a condition, which would confuse "disabled"
// with "not governed".
std::optional<bool> CommandEnabledInState(std::string_view action, TEditingState state, bool codeFolding) {
    // With folding off, ACT_Fold_CollapseAll gives false even in Source; with folding on it gives
    // true in Source and false in Visual.
    if (Contains(kFoldingCommands, action)) return state == TEditingState::Source && codeFolding;
    if (Contains(kSourceGroup, action)) return state == TEditingState::Source;
    if (Contains(kDocumentGroup, action)) return state != TEditingState::None;
    // Tab navigation names end up here too, as they stand in none of the lists;
    // TabNavigationEnabled answers for them.
    return std::nullopt;
}

// The editing state plays no part here, only the tabs do. selectedTab counts from 0, so with three
// tabs the last one is 2.
std::optional<bool> TabNavigationEnabled(std::string_view action, int tabCount, int selectedTab) {
    // With no tab or a single one there is nowhere to go, so all the commands below are off
    // whatever selectedTab says.
    const bool several = tabCount >= 2;
    // These stay on at either end of the tab row, since the selected tab is not looked at.
    if (action == "MainMenu_Wyswietl_Nastepny" || action == "MainMenu_Wyswietl_Poprzedni" || action == "BTN_Prev" ||
        action == "BTN_Next" || action == "BTN_AllOpen")
        return several;
    // With three tabs, selection 0 turns this off, and 1 or 2 turns it on. A selection of -1 also
    // leaves it on, because only 0 counts as being there already.
    if (action == "BTN_First") return several && selectedTab != 0;
    // With three tabs this is off at selection 2 and on at 0 or 1. When tabCount is 0, several is
    // already false, so the comparison with -1 is not reached.
    if (action == "BTN_Last") return several && selectedTab != tabCount - 1;
    return std::nullopt;
}

// Visual is answered first and ignores the facts, so they need to be right only for Source. After
// that each rule includes source, which makes all five commands false when there is no document.
std::optional<bool> EditCommandEnabled(std::string_view action, TEditingState state, const TEditFacts& facts) {
    const bool source = state == TEditingState::Source;
    // The visual view keeps its own selection, clipboard and undo: it takes the commands.
    if (state == TEditingState::Visual && (action == "MMNU_Undo" || action == "MMNU_REDO" || action == "MMNU_Wytnij" ||
                                           action == "MMNU_Kopiuj" || action == "MMNU_Wklej"))
        return true;
    // Focus is not required for undo and redo, unlike the clipboard commands: with canUndo set,
    // undo stays on while the focus is in another control.
    if (action == "MMNU_Undo") return source && facts.canUndo;
    if (action == "MMNU_REDO") return source && facts.canRedo;
    // Cut and copy share one rule and need both focus and a selection; a selection in an editor
    // without focus leaves them off.
    if (action == "MMNU_Wytnij" || action == "MMNU_Kopiuj") return source && facts.editorFocused && facts.hasSelection;
    // Paste needs text on the clipboard but no selection, so it can be on while cut and copy are
    // off.
    if (action == "MMNU_Wklej") return source && facts.editorFocused && facts.clipboardHasText;
    return std::nullopt;
}

} // namespace app
