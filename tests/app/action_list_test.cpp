#include <algorithm>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/command_states.h"
#include "app/shortcut_store.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"

namespace {

using app::TEditingState;

// The commands of the main window as the design names them: category, default shortcut
// (as the design writes it) and the menu of the menu bar that shows them ("" where the
// window places them itself: bookmark and navigation submenus, the editor switches, the
// export and panel submenus, or nowhere).
struct TDesignedAction {
    const char* name;
    const char* category;
    const char* shortcut;
    const char* menu;
};
const TDesignedAction kDesigned[] = {
    {"MMNU_Plik_New", "File", "Ctrl+N", "MainMenu_PLIK"},
    {"MMNU_Plik_NewTemplate", "File", "Shift+Ctrl+N", "MainMenu_PLIK"},
    {"MainMenu_Wczytaj", "File", "Ctrl+O", "MainMenu_PLIK"},
    {"MainMenu_OpenWeb", "File", "", "MainMenu_PLIK"},
    {"MMNU_Plik_ReopenCurrent", "File", "", "MainMenu_PLIK"},
    {"MMNU_Plik_ReopenAll", "File", "", "MainMenu_PLIK"},
    {"MMNU_Plik_Import", "File", "", "MainMenu_PLIK"},
    {"MMNU_Plik_Zapisz_W_HTML", "File", "", ""},
    {"MMNU_Plik_Zapisz_W_RTF", "File", "", ""},
    {"MMNU_Zachowaj", "File", "Ctrl+S", "MainMenu_PLIK"},
    {"MainMenu_Zachowaj_Jako", "File", "Shift+Ctrl+S", "MainMenu_PLIK"},
    {"MainMenu_Zachowaj_Wszystkie", "File", "", "MainMenu_PLIK"},
    {"MainMenu_Plik_Zamknij", "File", "Ctrl+W", "MainMenu_PLIK"},
    {"MainMenu_Plik_Zamknij_Wszystkie", "File", "Shift+Ctrl+F4", "MainMenu_PLIK"},
    {"MainMenu_Plik_Zamknij_WszystkieProczTego", "File", "", "MainMenu_PLIK"},
    {"ACT_CloseAllDocsAtRight", "File", "", "MainMenu_PLIK"},
    {"ACT_CloseAllDocsAtLeft", "File", "", "MainMenu_PLIK"},
    {"MainMenu_Plik_Ustawienia_Drukarki", "File", "", "MainMenu_PLIK"},
    {"MMNU_File_PageSetup", "File", "", "MainMenu_PLIK"},
    {"MainMenu_Plik_Drukuj", "File", "Ctrl+P", "MainMenu_PLIK"},
    {"MMNU_File_PrintPreview", "File", "", "MainMenu_PLIK"},
    {"MainMenu_Zamknij", "File", "Alt+F4", "MainMenu_PLIK"},
    {"ACT_LoadAllFromMRU", "File", "", "MainMenu_PLIK"},
    {"MMNU_File_Rename", "File", "Ctrl+F2", "MainMenu_PLIK"},
    {"MMNU_File_RenameChamel", "File", "", "MainMenu_PLIK"},
    {"MMNU_File_Delete", "File", "", "MainMenu_PLIK"},
    {"ACT_OpenDocsList", "File", "", "MainMenu_PLIK"},
    {"ACT_SaveDocsList", "File", "", "MainMenu_PLIK"},
    {"ACT_NewPageWizard", "File", "", "MainMenu_PLIK"},
    {"MMNU_NewApplication", "File", "", "MainMenu_PLIK"},
    {"MainMenu_Plik_Projects_Add", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Del", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Rename", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Ins", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Rem", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Properties", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_ToDo", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Archive", "Services", "", "MainMenu_Plik_Projects"},
    {"MainMenu_Plik_Projects_Dearchive", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_SearchReplace", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_ConvertCharset", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_SpellCheck", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_FormatCode", "Services", "", "MainMenu_Plik_Projects"},
    {"ACT_OpenOftenUsed", "Services", "", "MainMenu_Plik_Projects"},
    {"ACT_AddToOftenUsed", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_CheckConsistence", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_FindOrphanStyles", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_FindOrphanAdds", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_Publish", "Services", "", "MainMenu_Plik_Projects"},
    {"ACT_ServiceNotes", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_Structure", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_Project_LinkVerify", "Services", "", "MainMenu_Plik_Projects"},
    {"BTN_Service_Help", "Services", "", "MainMenu_Plik_Projects"},
    {"PMNU_ProjectQuickCompile", "Services", "", "MainMenu_Plik_Projects"},
    {"MMNU_Undo", "Edit", "Ctrl+Z", "MainMenu_Edycja"},
    {"MMNU_REDO", "Edit", "Shift+Ctrl+Z", "MainMenu_Edycja"},
    {"MMNU_Wytnij", "Edit", "Ctrl+X", "MainMenu_Edycja"},
    {"MMNU_Kopiuj", "Edit", "Ctrl+C", "MainMenu_Edycja"},
    {"MMNU_Wklej", "Edit", "Ctrl+V", "MainMenu_Edycja"},
    {"MMNU_SelectAll", "Edit", "Ctrl+A", "MainMenu_Edycja"},
    {"MMNU_Indent", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_UnIndent", "Edit", "", "MainMenu_Edycja"},
    {"MMN_Edit_SelectLine", "Edit", "", "MainMenu_Edycja"},
    {"MMN_Edit_CopyLine", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DuplicateBlock", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DuplicateLine", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DeleteLine", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DeleteLineToBegin", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DeleteLineToEnd", "Edit", "", "MainMenu_Edycja"},
    {"ACT_InsertLine", "Edit", "", "MainMenu_Edycja"},
    {"ACT_MoveLineUp", "Edit", "", "MainMenu_Edycja"},
    {"ACT_MoveLineDown", "Edit", "", "MainMenu_Edycja"},
    {"ACT_RemoveEmptyLines", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_Male", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_Duze", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_MaleDuze", "Edit", "", "MainMenu_Edycja"},
    {"PPMNU_Ed_Z_Zdanie", "Edit", "", "MainMenu_Edycja"},
    {"PPMNU_Edytor_Z_Tytul", "Edit", "", "MainMenu_Edycja"},
    {"ACT_SelTextCaseChangeRotate", "Edit", "Shift+F3", "MainMenu_Edycja"},
    {"PPMNU_Edytor_SortAZ", "Edit", "", "MainMenu_Edycja"},
    {"PPMNU_Edytor_SortZA", "Edit", "", "MainMenu_Edycja"},
    {"ACT_Edit_Selected_Sort_Length_Up", "Edit", "", "MainMenu_Edycja"},
    {"ACT_Edit_Selected_Sort_Length_Down", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_StartEnd", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_StartEnd_Re", "Edit", "", "MainMenu_Edycja"},
    {"ACT_SelText_QuoteToEscaped", "Edit", "", "MainMenu_Edycja"},
    {"ACT_SelText_EscapedToQuote", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_Quot", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_Numerowana", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_NieNumerowana", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_BR", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Zaznaczony_Usun_Znaczniki", "Edit", "", "MainMenu_Edycja"},
    {"MainMenu_Szukaj_Usun_Znaczniki", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edit_Tag_Case_Low", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edit_Tag_Case_Up", "Edit", "", "MainMenu_Edycja"},
    {"PMNU_Zaznaczony_DecorateURLs", "Edit", "", "MainMenu_Edycja"},
    {"PMNU_Zaznaczony_DecorateEmails", "Edit", "", "MainMenu_Edycja"},
    {"PPMNU_E_Sel_Ramka", "Edit", "", "MainMenu_Edycja"},
    {"PPMNU_E_Sel_Table", "Edit", "", "MainMenu_Edycja"},
    {"PMNU_Edytor_Sel_Styl", "Edit", "", "MainMenu_Edycja"},
    {"PMNU_Edytor_Sel_Class", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_EmbraceSelected", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_LTGT", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_OL", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_Lista", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_Kom", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_Format", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_E_W_LTGT_Re", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Wstaw_Clip_Indent", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edycja_Znacznik", "Edit", "F5", "MainMenu_Edycja"},
    {"MMNU_Edit_Popraw_Nieznany", "Edit", "F6", "MainMenu_Edycja"},
    {"MMNU_Edit_OpenLink", "Edit", "Shift+Ctrl+O", "MainMenu_Edycja"},
    {"MMNU_Edit_GoToLink", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edit_CheckCurrentTag", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edit_CheckWordUnderCursor", "Edit", "", "MainMenu_Edycja"},
    {"MMNU_Edit_ShowHelpForElem", "Edit", "Ctrl+F1", "MainMenu_Edycja"},
    {"ACT_CorrectLocalLinksLowercase", "Edit", "", "MainMenu_Edycja"},
    {"ACT_CorrectLocalLinksUppercase", "Edit", "", "MainMenu_Edycja"},
    {"ACT_CorrectLocalLinksFileNames", "Edit", "", "MainMenu_Edycja"},
    {"ACT_CorrectLocalLinksRelative", "Edit", "", "MainMenu_Edycja"},
    {"MainMenu_Data", "Edit", "", "MainMenu_Edycja"},
    {"PopUpEdytor_Makro", "Edit", "", "MainMenu_Edycja"},
    {"ACT_DocsOrderchanger", "Edit", "", "MainMenu_Edycja"},
    {"PMNU_Zaznaczony_Komentarz", "Edit", "", "MainMenu_Edycja"},
    {"MainMenu_Szukaj_Znajdz", "Search", "Ctrl+F", "MainMenu_Szukaj"},
    {"MainMenu_Szukaj_ZnajdzNext", "Search", "F3", "MainMenu_Szukaj"},
    {"MainMenu_Szukaj_Zamien", "Search", "Ctrl+R", "MainMenu_Szukaj"},
    {"MMN_S_IdzEtyk", "Search", "Ctrl+G", "MainMenu_Szukaj"},
    {"MainMenu_Szukaj_Ukosniki", "Search", "", "MainMenu_Szukaj"},
    {"MMNU_Szukaj_ExtSzukZam", "Search", "Ctrl+Shift+R", "MainMenu_Szukaj"},
    {"MMNU_Szukaj_ExtSzukZam_Refresh", "Search", "", "MainMenu_Szukaj"},
    {"ACT_SetBookMarka0", "Bookmarks", "Ctrl+Shift+0", ""},
    {"ACT_SetBookMarka1", "Bookmarks", "Ctrl+Shift+1", ""},
    {"ACT_SetBookMarka2", "Bookmarks", "Ctrl+Shift+2", ""},
    {"ACT_SetBookMarka3", "Bookmarks", "Ctrl+Shift+3", ""},
    {"ACT_SetBookMarka4", "Bookmarks", "Ctrl+Shift+4", ""},
    {"ACT_SetBookMarka5", "Bookmarks", "Ctrl+Shift+5", ""},
    {"ACT_SetBookMarka6", "Bookmarks", "Ctrl+Shift+6", ""},
    {"ACT_SetBookMarka7", "Bookmarks", "Ctrl+Shift+7", ""},
    {"ACT_SetBookMarka8", "Bookmarks", "Ctrl+Shift+8", ""},
    {"ACT_SetBookMarka9", "Bookmarks", "Ctrl+Shift+9", ""},
    {"ACT_GotoBookMarka0", "Bookmarks", "Ctrl+0", ""},
    {"ACT_GotoBookMarka1", "Bookmarks", "Ctrl+1", ""},
    {"ACT_GotoBookMarka2", "Bookmarks", "Ctrl+2", ""},
    {"ACT_GotoBookMarka3", "Bookmarks", "Ctrl+3", ""},
    {"ACT_GotoBookMarka4", "Bookmarks", "Ctrl+4", ""},
    {"ACT_GotoBookMarka5", "Bookmarks", "Ctrl+5", ""},
    {"ACT_GotoBookMarka6", "Bookmarks", "Ctrl+6", ""},
    {"ACT_GotoBookMarka7", "Bookmarks", "Ctrl+7", ""},
    {"ACT_GotoBookMarka8", "Bookmarks", "Ctrl+8", ""},
    {"ACT_GotoBookMarka9", "Bookmarks", "Ctrl+9", ""},
    {"PMNU_Bookmark_SetFirst", "Bookmarks", "Ctrl+K", ""},
    {"Usuwszystkiezakadki1", "Bookmarks", "", ""},
    {"ACT_Bookmark_GoToNext", "Bookmarks", "F2", ""},
    {"ACT_Bookmark_GoToPrev", "Bookmarks", "Shift+F2", ""},
    {"ACT_Bookmark_DeleteLinesWith", "Bookmarks", "", ""},
    {"PMNU_Bookmark_Custom_Set", "Bookmarks", "", ""},
    {"PMNU_Bookmark_Todo_Add", "Bookmarks", "", ""},
    {"ACT_Navigate_Tag_MarkTagAtCursor", "Navigate", "Ctrl+Alt+T", ""},
    {"ACT_Navigate_Tag_MarkTextBetweenTags", "Navigate", "Ctrl+Alt+D", ""},
    {"ACT_Navigate_Tag_GoToNextTag", "Navigate", "Ctrl+Alt+Right", ""},
    {"ACT_Navigate_Tag_GoToPrevTag", "Navigate", "Ctrl+Alt+Left", ""},
    {"ACT_Navigate_Tag_MarkNextTag", "Navigate", "Ctrl+Shift+Alt+Right", ""},
    {"ACT_Navigate_Tag_MarkPrevTag", "Navigate", "Ctrl+Shift+Alt+Left", ""},
    {"ACT_Navigate_Tag_GoToOpeningClosingTag", "Navigate", "Ctrl+Alt+G", ""},
    {"ACT_Navigate_MarkWholeTag", "Navigate", "", ""},
    {"ACT_Navigate_MarkWholeTagInside", "Navigate", "", ""},
    {"ACT_Navigate_Css_GoToNextSelector", "Navigate", "Ctrl+]", ""},
    {"ACT_Navigate_Css_GoToPrevSelector", "Navigate", "Ctrl+[", ""},
    {"ACT_Navigate_Css_MarkSelectorAtCursor", "Navigate", "Ctrl+'", ""},
    {"ACT_Navigate_GoToCorresponding2Bracket", "Navigate", "", ""},
    {"ACT_Navigate_MarkCurrentBracketBlock", "Navigate", "Ctrl+Shift+Alt+9", ""},
    {"ACT_Navigate_MarkCurrentBracketBlockWithoutBrackets", "Navigate", "Ctrl+Alt+9", ""},
    {"ACT_Fold_ToggleAtCursor", "Navigate", "Ctrl+Shift+[", ""},
    {"ACT_Fold_CollapseAll", "Navigate", "Ctrl+Shift+]", ""},
    {"ACT_Fold_ExpandAll", "Navigate", "Ctrl+Alt+0", ""},
    {"ACT_Goto_ClassNameDef", "Navigate", "Ctrl+Shift+E", ""},
    {"MainMenu_HTML_Znacznik", "HTML", "Ctrl+Q", "MainMenu_HTML"},
    {"MainMenu_HTML_Formatowanie_Bold", "HTML", "Ctrl+B", "MainMenu_HTML"},
    {"MainMenu_HTML_Formatowanie_Italic", "HTML", "Ctrl+I", "MainMenu_HTML"},
    {"MainMenu_HTML_Formatowanie_Underline", "HTML", "Ctrl+U", "MainMenu_HTML"},
    {"MMNU_HTML_Indeks_Gorny", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Indeks_Dolny", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Listy_OL", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Listy_UL", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Czcionka_Small", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Pre", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Em", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Strong", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Cite", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Dfn", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Code", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Samp", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Kbd", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTMLTekst_Var", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Abbr", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_Cytat", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Tekst_CytatBlokowy", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Zmiany_Ins", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Zmiany_Del", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Span", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_Paragraph", "HTML", "Ctrl+Shift+P", "MainMenu_HTML"},
    {"MainMenu_HTML_DIV", "HTML", "Ctrl+Shift+D", "MainMenu_HTML"},
    {"ACT_MainMenu_HTML_Justify_ADDRESS", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Listy_LI", "HTML", "", "MainMenu_HTML"},
    {"ACT_MainMenu_HTML_Listy_DT", "HTML", "", "MainMenu_HTML"},
    {"ACT_MainMenu_HTML_Listy_DD", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_Table", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_TR", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_TH", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_TD", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_TBody", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_TFOOT", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_HTML", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_HEAD", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_TITLE", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_1", "HTML", "Ctrl+H", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_2", "HTML", "Ctrl+Shift+H", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_3", "HTML", "Ctrl+Shift+Alt+H", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_4", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_5", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Czcionka_Naglowek_6", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Formatowanie_Strike", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Big", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_DoLewej", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_Center", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_DoPrawej", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_DoObu", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Wyrownanie_DoLewej_DIV", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Center_DIV", "HTML", "Ctrl+E", "MainMenu_HTML"},
    {"MainMenu_HTML_DoPrawej_DIV", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Justify_DIV", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_DoLewej_SPAN", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Center_SPAN", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_DoPrawej_SPAN", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Justify_SPAN", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_THead", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Textarea", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Forma", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_SCRIPT", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_STYLE", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Linia", "HTML", "Ctrl+L", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Tekst", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Password", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Hidden", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Checkbox", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Formularze_Radio", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica_Colgrup", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Tablica__Col", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_META", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_META_HTTP", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_LINK", "HTML", "", "MainMenu_HTML"},
    {"MainMenu_HTML_Struct_BASE", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Form_Submit", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Form_Reset", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Form_ImageBtn", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Listy_DL", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_BR_BR", "HTML", "Ctrl+Enter", "MainMenu_HTML"},
    {"MMNU_HTML_BR_LEFT", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_BR_RIGHT", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_BR_ALL", "HTML", "Ctrl+Shift+Enter", "MainMenu_HTML"},
    {"MainMenu_HTML_NBSP", "HTML", "Alt+Space", "MainMenu_HTML"},
    {"MMNU_HTML_CSSIns", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_IconIns", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_Compress", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_CodeFormat", "HTML", "", "MainMenu_HTML"},
    {"MMNU_HTML_CodeFormat_AllOpen", "HTML", "", "MainMenu_HTML"},
    {"MMNU_Pisownia_Pisownia", "", "F7", "MMNU_Pisownia"},
    {"MMNU_Pisownia_Pisownia_Otwarte", "", "Shift+F7", "MMNU_Pisownia"},
    {"MMNU_Pisownia_Quick_CurrentDoc", "", "", "MMNU_Pisownia"},
    {"MMNU_Pisownia_Quick_Opened", "", "", "MMNU_Pisownia"},
    {"MMNU_Pisownia_Ext_Folder", "", "", "MMNU_Pisownia"},
    {"MMNU_Pisownia_EditCustomDict", "", "", "MMNU_Pisownia"},
    {"MMNU_Pisownia_Thesaurus", "", "", "MMNU_Pisownia"},
    {"MMNU_Pis_TypoCorr", "", "", "MMNU_Pisownia"},
    {"MMNU_Pis_TypoCorr_CurrentProject", "", "", "MMNU_Pisownia"},
    {"MMNU_Pis_Polskie", "", "", "MMNU_Pisownia"},
    {"MMNU_Pis_DelPol", "", "", "MMNU_Pisownia"},
    {"MMNU_Pis_DelPolAll", "", "", "MMNU_Pisownia"},
    {"BTN_VerifyLinks", "", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Czcionka", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_JS_skrypt", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narz_Java_Okno", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_JS_alert", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Inne_Java", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Inne_Activex", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narz_Java_Parametr", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Wyswietl_Embed", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Tabele_Szybka", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Tabele_Tabela", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Tabele_Caption", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Tabele_Komorka", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Formularze_Form", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Formularze_FSelect", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Formularze_Ftext", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Lista", "Tools", "Ctrl+Shift+L", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_DocType", "Tools", "Ctrl+Shift+Q", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Odnosnik", "Tools", "Ctrl+Shift+A", "MainMenu_Narzedzia"},
    {"MainMenu_Wyswietl_BgSound", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Grafika", "Tools", "Ctrl+Shift+I", "MainMenu_Narzedzia"},
    {"MainMenu_Wyswietl_Mapa", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Linia", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Komentarz", "Tools", "Ctrl+Shift+K", "MainMenu_Narzedzia"},
    {"MMNU_Narz_Meta", "Tools", "Ctrl+Shift+M", "MainMenu_Narzedzia"},
    {"MMNU_Narz_Body", "Tools", "Ctrl+Shift+B", "MainMenu_Narzedzia"},
    {"MMNU_Tools_Geniek", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narzedzia_Tabele_TabEd", "Tools", "", "MainMenu_Narzedzia"},
    {"MainMenu_Narzedzia_Tabele_BSzybka", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Tools_JS_NoScript", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narzedzia_Inne_Object", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narzedzia_Inne_SpisTresci", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Tools_Multimedia", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Narzedzia_Inne_Galeria", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_GFX_Converter", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Tools_XsltWizard", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_KeywordBuilder", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_LoremIpsum", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SearchPageBrowsers", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_AddFrameworks", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_Terminal", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_PublishOpenDocument", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_PublishOpenDocuments", "Tools", "", "MainMenu_Narzedzia"},
    {"MMNU_Form_QSInvite", "Tools", "", ""},
    {"MMNU_generatory_Form", "Tools", "", ""},
    {"BTN_SyntaxCheck", "Tools", "", ""},
    {"ACT_SyntaxCheck_CurrentDocument_Tags", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Css", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS2", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS21", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS3", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_Standard_CSStv1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Tags", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Css", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_TagsAndCss", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_BrowserCompatibility", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSS1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSS2", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSS21", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSS3", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSSm1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentProject_Standard_CSStv1", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "Tools", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpCompile", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpCompileFolder", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpPreview", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpRunWorkshop", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpTOCEditor", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpIDXEditor", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpHHPEditor", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_HTMLHelpCompilerInfo", "HTMLHelp", "", "MainMenu_Narzedzia"},
    {"ACT_FTP_StartQueue", "FTP", "Shift+Alt+F", "MainMenu_Narzedzia"},
    {"ACT_FTP_Connect_Selected_Server", "FTP", "", "MainMenu_Narzedzia"},
    {"ACT_FTP_Server_Search", "FTP", "", "MainMenu_Narzedzia"},
    {"MainMenu_PlikiPanel", "View", "F9", "MainMenu_Wyswietl"},
    {"MainMenu_PlikiPanelRight", "View", "Ctrl+F9", "MainMenu_Wyswietl"},
    {"MMNU_Show_MyDocuments2", "View", "", ""},
    {"MMNU_Show_DocInspector", "View", "", ""},
    {"MMNU_Show_CSSInspector2", "View", "", ""},
    {"MMNU_Show_MakroCodes2", "View", "", ""},
    {"MMNU_Show_2FTP", "View", "", ""},
    {"MMNU_Show_SQL_2Tool", "View", "", ""},
    {"MMNU_Show_Navigator2", "View", "", ""},
    {"MMNU_Show_2Lang", "View", "", ""},
    {"MMNU_View_Bottom", "View", "Alt+F9", "MainMenu_Wyswietl"},
    {"MMNU_View_Bottom_Ftp_Log", "View", "", ""},
    {"MMNU_View_Bottom_Ftp_Queue", "View", "", ""},
    {"MMNU_View_Bottom_Ftp_Publishing", "View", "", ""},
    {"MMNU_View_UnicodeEditorek", "View", "", "MainMenu_Wyswietl"},
    {"ACT_MultiClipB", "View", "", "MainMenu_Wyswietl"},
    {"ACT_Palette", "View", "Shift+Ctrl+C", "MainMenu_Wyswietl"},
    {"MMNU_View_FullScreen", "View", "Shift+F9", "MainMenu_Wyswietl"},
    {"ACT_PreviewPosition", "View", "", "MainMenu_Wyswietl"},
    {"ACT_CloseToolbar", "View", "", ""},
    {"ACT_TBVisibleChangeTB", "View", "", ""},
    {"ACT_SetMenuTBVisible", "View", "", ""},
    {"MainMenu_Opcje_Ustawienia", "View", "F8", "MainMenu_Wyswietl"},
    {"ACT_SettingsToolB", "View", "", "MainMenu_Wyswietl"},
    {"ACT_SettingsEditor", "View", "", "MainMenu_Wyswietl"},
    {"ACT_SettingsUlatw", "View", "", "MainMenu_Wyswietl"},
    {"ACT_SettingsNetFTP", "View", "", "MainMenu_Wyswietl"},
    {"ACT_SettingsAddTools", "View", "", "MainMenu_Wyswietl"},
    {"MMNU_Opcje_TdfEditor", "View", "Shift+F8", ""},
    {"MMNU_Opcje_PhpEd", "View", "", ""},
    {"MMNU_Opcje_ScriptEd", "View", "", ""},
    {"MMNU_Opcje_CssEd", "View", "", ""},
    {"MainMenu_Opcje_SchemeEditor", "View", "Shift+Ctrl+F8", ""},
    {"MMNU_CodeInsight", "View", "Ctrl+Space", "MainMenu_Wyswietl"},
    {"MMNU_View_HTMLHint", "View", "Shift+Space", "MainMenu_Wyswietl"},
    {"MMNU_Activate_MakroCodes", "View", "Ctrl+J", "MainMenu_Wyswietl"},
    {"BTN_First", "View", "", "MainMenu_Wyswietl"},
    {"BTN_Last", "View", "", "MainMenu_Wyswietl"},
    {"MainMenu_Wyswietl_Nastepny", "View", "Ctrl+Tab", "MainMenu_Wyswietl"},
    {"MainMenu_Wyswietl_Poprzedni", "View", "Shift+Ctrl+Tab", "MainMenu_Wyswietl"},
    {"MMNU_DocInfo_Show", "View", "", "MainMenu_Wyswietl"},
    {"MMNU_Show_DocInfo_Bookmarks2", "View", "", "MainMenu_Wyswietl"},
    {"MMNU_Show_DocInfo_Todo2", "View", "", "MainMenu_Wyswietl"},
    {"ACT_ModeSelector", "View", "", "MainMenu_Wyswietl"},
    {"BTN_Podglad", "View", "", "MainMenu_Wyswietl"},
    {"ACT_MaximizeWindow", "Other_Actions", "", ""},
    {"ACT_MinimizeWindow", "Other_Actions", "", ""},
    {"ACT_RestoreWindow", "Other_Actions", "", ""},
    {"ACT_OpenDocs_Filenames", "Other_Actions", "", "MainMenu_Wyswietl"},
    {"ACT_OpenDocs_ProjectNames", "Other_Actions", "", "MainMenu_Wyswietl"},
    {"ACT_OpenDocs_Titles", "Other_Actions", "", "MainMenu_Wyswietl"},
    {"OLDBTN_NowyClick", "Other_Actions", "", ""},
    {"MainMenu_Pomoc_Pomoc", "Help", "F1", "MainMenu_Pomoc"},
    {"MMNU_Pomoc_HlpCtx", "Help", "Shift+F1", "MainMenu_Pomoc"},
    {"MMNU_Pomoc_Wyszukiwanie", "Help", "", "MainMenu_Pomoc"},
    {"ACT_Help_ToolbarsMenu", "Help", "", "MainMenu_Pomoc"},
    {"ACT_Help_Editor", "Help", "", "MainMenu_Pomoc"},
    {"MainMenu_Pomoc_Tips", "Help", "", "MainMenu_Pomoc"},
    {"MainMenu_Pomoc_O", "Help", "", "MainMenu_Pomoc"},
    {"ACT_VorlanOnline", "Help", "", "MainMenu_Pomoc"},
    {"MMNU_Help_Update", "Help", "", "MainMenu_Pomoc"},
    {"MMNU_NoWordWrap", "Editor_Options", "", ""},
    {"BTN_Mini_Special", "Editor_Options", "", ""},
    {"BTN_Mini_WysiwygMode", "Editor_Options", "", ""},
    {"BTN_Mini_DividedEditor_None", "Editor_Options", "", ""},
    {"BTN_Mini_DividedEditor_Horizontal", "Editor_Options", "", ""},
    {"BTN_Mini_DividedEditor_Vertical", "Editor_Options", "", ""},
    {"BTN_Mini_Autocomplete", "Editor_Options", "", ""},
    {"BTN_Mini_HTMLToolTips", "Editor_Options", "", ""},
    {"BTN_Mini_CodeInsight", "Editor_Options", "", ""},
    {"BTN_Mini_BracketHighlighting", "Editor_Options", "", ""},
    {"BTN_Mini_LineHighlighting", "Editor_Options", "", ""},
    {"BTN_Mini_CodeFolding", "Editor_Options", "", ""},
    {"ACT_Autocorrect_onoff", "Editor_Options", "", ""},
    {"ACT_Autocorrect_Settings", "Editor_Options", "", ""},
    {"MMNU_View_MiniPreview", "Editor_Options", "F11", ""},
    {"MainMenu_Wyswietl_Set", "Editor_Options", "", ""},
    {"MMNU_View_MiniPreview_Refresh", "Editor_Options", "Ctrl+Y", ""},
    {"BTN_Mini_LiveSpell", "Editor_Options", "", "MMNU_Pisownia"},
    {"ACT_ExpandAbbrev", "zen-coding", "Ctrl+Alt+E", ""},
    {"ACT_WrapWithAbbrev", "zen-coding", "Ctrl+Alt+W", ""},
    {"ACT_MatchPairOutward", "zen-coding", "Alt+Up", ""},
    {"ACT_MatchPairInward", "zen-coding", "Alt+Down", ""},
    {"ACT_NextEditPoint", "zen-coding", "Alt+Right", ""},
    {"ACT_PrevEditPoint", "zen-coding", "Alt+Left", ""},
    {"ACT_RemoveTag", "zen-coding", "Alt+Del", ""},
    {"ACT_MergeLines", "zen-coding", "Alt+M", ""},
    {"ACT_SplitJoinTag", "zen-coding", "Alt+J", ""},
    {"ACT_ToggleComment", "zen-coding", "Alt+K", ""},
    {"ACT_MatchingPair", "zen-coding", "Ctrl+Alt+P", ""},
    {"ACT_SelectLine", "zen-coding", "Alt+L", ""},
};

// A key text in one spelling: modifiers in a fixed order, "Enter" as the main Return key.
std::string NormalKey(const std::string& text) {
    if (text.empty()) return text;
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "+" right after a separator is the key itself.
        if (text[i] == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += text[i];
        }
    }
    parts.push_back(part);
    std::string key = parts.back();
    if (key == "Enter") key = "Return";
    if (key == "Delete") key = "Del";
    std::set<std::string> mods(parts.begin(), parts.end() - 1);
    std::string out;
    for (const char* mod : {"Ctrl", "Shift", "Alt", "Meta"})
        if (mods.erase(mod)) out += std::string(mod) + "+";
    EXPECT_TRUE(mods.empty()) << "unknown modifier in " << text;
    return out + key;
}

// The menus of the bar that show an action, through the submenus the tables define.
std::set<std::string> MenusShowing(const std::string& action) {
    std::set<std::string> found;
    std::function<bool(const app::TMenuDef&, int)> holds = [&](const app::TMenuDef& menu, int depth) {
        for (const char* item : menu.items) {
            const std::string name = item;
            if (name == action) return true;
            if (name.starts_with(">") && depth < 5)
                if (const app::TMenuDef* sub = app::FindSubmenuDef(name.substr(1)); sub && holds(*sub, depth + 1)) return true;
        }
        return false;
    };
    for (const auto& menu : app::MainMenuBarDefs())
        if (holds(menu, 0)) found.insert(menu.name);
    return found;
}

TEST(ActionList, EveryDesignedCommandIsThereWithItsCategoryShortcutAndMenu) {
    for (const auto& d : kDesigned) {
        const app::TActionDef* def = app::FindActionDef(d.name);
        ASSERT_NE(def, nullptr) << d.name;
        EXPECT_EQ(std::string(def->category), d.category) << d.name;
        EXPECT_EQ(NormalKey(def->shortcut), NormalKey(d.shortcut)) << d.name;
        if (*d.menu) EXPECT_TRUE(MenusShowing(d.name).count(d.menu)) << d.name << " not in " << d.menu;
    }
    // Only the close command has a second key.
    for (const auto& def : app::MainActionList()) {
        if (std::string(def.name) == "MainMenu_Plik_Zamknij")
            EXPECT_EQ(NormalKey(def.shortcut2), "Ctrl+F4");
        else
            EXPECT_STREQ(def.shortcut2, "") << def.name;
    }
}

TEST(ActionList, NamesAreUniqueAndEveryEntryIsComplete) {
    const std::set<std::string> categories = {"HTML", "Edit", "Tools", "View", "File", "Bookmarks", "Services",
                                              "Navigate", "Editor_Options", "", "zen-coding", "Help", "HTMLHelp",
                                              "Other_Actions", "Search", "FTP"};
    std::set<std::string> names;
    for (const auto& def : app::MainActionList()) {
        EXPECT_TRUE(names.insert(def.name).second) << "twice: " << def.name;
        EXPECT_NE(std::string(def.caption), "") << def.name;
        EXPECT_NE(std::string(def.hint), "") << def.name;
        EXPECT_TRUE(categories.count(def.category)) << def.name << ": " << def.category;
    }
    // The scheme submenu's holder: a caption for the menu the window fills with schemes.
    ASSERT_NE(app::FindActionDef("PMNU_SyntaxScript"), nullptr);
}

TEST(ActionList, OneCommandPerKey) {
    std::map<std::string, std::string> owner;
    for (const auto& def : app::MainActionList()) {
        for (const char* key : {def.shortcut, def.shortcut2}) {
            if (!*key) continue;
            const auto [it, fresh] = owner.emplace(NormalKey(key), def.name);
            EXPECT_TRUE(fresh) << key << ": " << it->second << " and " << def.name;
        }
    }
    EXPECT_EQ(owner["Ctrl+Y"], "MMNU_View_MiniPreview_Refresh");
    EXPECT_EQ(owner["Ctrl+Shift+Z"], "MMNU_REDO");
}

TEST(ActionList, TheMenuBarHoldsTheNineMenusInOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MainMenu_PLIK", "&Plik"},        {"MainMenu_Plik_Projects", "P&rojekty"}, {"MainMenu_Edycja", "&Edycja"},
        {"MainMenu_Szukaj", "&Szukaj"},    {"MainMenu_HTML", "Kod &HTML"},          {"MMNU_Pisownia", "Pisowni&a"},
        {"MainMenu_Narzedzia", "&Narzędzia"}, {"MainMenu_Wyswietl", "&Wyświetl"},   {"MainMenu_Pomoc", "Pomo&c"},
    };
    std::vector<std::pair<std::string, std::string>> bar;
    for (const auto& menu : app::MainMenuBarDefs()) bar.emplace_back(menu.name, menu.caption);
    EXPECT_EQ(bar, expected);
}

TEST(ActionList, MenusAndToolbarsNameOnlyKnownActions) {
    std::set<std::string> menuNames;
    std::vector<const app::TMenuDef*> menus;
    for (const auto* defs : {&app::MainMenuBarDefs(), &app::MainToolbarDefs()})
        for (const auto& menu : *defs) menus.push_back(&menu);
    for (size_t i = 0; i < menus.size(); ++i) {
        const app::TMenuDef& menu = *menus[i];
        EXPECT_TRUE(menuNames.insert(menu.name).second) << menu.name;
        for (const char* item : menu.items) {
            const std::string name = item;
            if (name == "-") continue;
            if (name.starts_with(">")) {
                // Submenus the tables define are checked too (each once).
                const app::TMenuDef* sub = app::FindSubmenuDef(name.substr(1));
                if (sub && std::find(menus.begin(), menus.end(), sub) == menus.end()) menus.push_back(sub);
                continue;
            }
            EXPECT_NE(app::FindActionDef(name), nullptr) << menu.name << ": " << name;
        }
    }
    EXPECT_EQ(app::FindActionDef("NoSuchAction"), nullptr);
}

TEST(ActionList, TheToolbarsOfTheWindow) {
    std::vector<std::string> names;
    for (const auto& bar : app::MainToolbarDefs()) names.push_back(bar.name);
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"TTB_Frequently", "TTB_Gfx",   "TTB_Java",  "TTB_MainBar",   "TTB_MiniBar_Dark",
                                               "TTB_Tables",     "TTB_Text",  "TTB_User1", "TTB_User2",     "TTB_User3"};
    EXPECT_EQ(names, expected);
    for (const auto& bar : app::MainToolbarDefs()) {
        const std::string name = bar.name;
        if (!name.starts_with("TTB_User")) EXPECT_FALSE(bar.items.empty()) << name;
    }
}

TEST(CommandStates, EditingStateDecidesTheGroups) {
    struct Case {
        const char* action;
        TEditingState state;
        bool folding;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {"MMNU_Zachowaj", TEditingState::None, true, false},
        {"MMNU_Zachowaj", TEditingState::Source, true, true},
        {"MMNU_Zachowaj", TEditingState::Visual, true, true},
        {"MMNU_Undo", TEditingState::None, true, false},
        {"MMNU_Undo", TEditingState::Visual, true, true},
        {"MainMenu_Plik_Drukuj", TEditingState::Source, true, true},
        {"MainMenu_Plik_Drukuj", TEditingState::Visual, true, false},
        {"MainMenu_Plik_Drukuj", TEditingState::None, true, false},
        {"MMNU_CodeInsight", TEditingState::Visual, true, false},
        {"ACT_Fold_CollapseAll", TEditingState::Source, true, true},
        {"ACT_Fold_CollapseAll", TEditingState::Source, false, false},
        {"ACT_Fold_CollapseAll", TEditingState::Visual, true, false},
        {"ACT_Fold_ExpandAll", TEditingState::None, true, false},
        // Not governed by the editing state.
        {"MMNU_Plik_New", TEditingState::None, true, std::nullopt},
        {"MainMenu_Wczytaj", TEditingState::None, true, std::nullopt},
        {"MainMenu_Zamknij", TEditingState::None, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CommandEnabledInState(c.action, c.state, c.folding), c.enabled)
            << c.action << " in state " << static_cast<int>(c.state);
}

TEST(CommandStates, TabNavigation) {
    struct Case {
        const char* action;
        int tabs, selected;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {"MainMenu_Wyswietl_Nastepny", 1, 0, false}, {"MainMenu_Wyswietl_Poprzedni", 1, 0, false},
        {"MainMenu_Wyswietl_Nastepny", 2, 1, true},  {"BTN_First", 3, 1, true},
        {"BTN_Last", 3, 1, true},                    {"BTN_First", 3, 0, false},
        {"BTN_Last", 3, 2, false},                   {"BTN_Last", 1, 0, false},
        {"BTN_First", 0, -1, false},                 {"MMNU_Zachowaj", 3, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::TabNavigationEnabled(c.action, c.tabs, c.selected), c.enabled) << c.action << " " << c.tabs << " " << c.selected;
}

TEST(CommandStates, ClipboardAndUndoFollowTheDocument) {
    using F = app::TEditFacts;
    struct Case {
        const char* action;
        TEditingState state;
        F facts;
        std::optional<bool> enabled;
    };
    const F all{true, true, true, true, true};
    const Case cases[] = {
        {"MMNU_Undo", TEditingState::None, all, false},
        {"MMNU_Undo", TEditingState::Source, F{true, false, false, false, false}, true},
        {"MMNU_Undo", TEditingState::Source, F{false, true, true, true, true}, false},
        {"MMNU_REDO", TEditingState::Source, F{false, true, false, false, false}, true},
        {"MMNU_Kopiuj", TEditingState::Source, F{false, false, true, false, true}, false},   // nothing selected
        {"MMNU_Kopiuj", TEditingState::Source, F{false, false, false, true, true}, false},   // editor not focused
        {"MMNU_Wytnij", TEditingState::Source, F{false, false, true, true, false}, true},
        {"MMNU_Wklej", TEditingState::Source, F{false, false, true, false, false}, false},   // no text to paste
        {"MMNU_Wklej", TEditingState::Source, F{false, false, true, false, true}, true},
        // The visual view answers them itself, whatever the source editor's state.
        {"MMNU_Wklej", TEditingState::Visual, F{}, true},
        {"MMNU_Undo", TEditingState::Visual, F{}, true},
        {"MMNU_REDO", TEditingState::Visual, F{}, true},
        {"MMNU_Wytnij", TEditingState::Visual, F{}, true},
        {"MMNU_Kopiuj", TEditingState::Visual, F{}, true},
        {"MMNU_Kopiuj", TEditingState::None, all, false},
        {"MMNU_SelectAll", TEditingState::Source, all, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::EditCommandEnabled(c.action, c.state, c.facts), c.enabled) << c.action;
}

class ShortcutStore : public vorlan::test::IsolatedTest {};

TEST_F(ShortcutStore, ChangesAndRemovalsSurviveARestart) {
    struct Case {
        app::TShortcutPair builtIn, changed;
    };
    const Case cases[] = {
        {{"Ctrl+W", "Ctrl+F4"}, {"", ""}},            // both removed
        {{"Ctrl+W", "Ctrl+F4"}, {"Ctrl+W", ""}},      // additional removed
        {{"Ctrl+S", ""}, {"F2", "Ctrl+Alt+S"}},       // replaced and added
        {{"Ctrl+S", ""}, {"Ctrl+S", ""}},             // unchanged
        {{"", ""}, {"Ctrl+Q", ""}},                   // given to an action without one
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string action = "Act" + std::to_string(n++);
        app::SaveActionShortcuts(action, c.changed, c.builtIn);
        EXPECT_EQ(app::LoadActionShortcuts(action, c.builtIn), c.changed) << action;
    }
}

TEST_F(ShortcutStore, StoredValuesAreRead) {
    struct Case {
        const char* main;
        const char* add;
        app::TShortcutPair expected;
    };
    const app::TShortcutPair builtIn{"Ctrl+W", "Ctrl+F4"};
    const Case cases[] = {
        {"", "", builtIn},
        {"Ctrl+E", "", {"Ctrl+E", "Ctrl+F4"}},
        {"[---]", "1", {"", ""}},
        {"", "Alt+X", {"Ctrl+W", "Alt+X"}},
    };
    for (const auto& c : cases) {
        foundation::WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Main", c.main);
        foundation::WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Add", c.add);
        EXPECT_EQ(app::LoadActionShortcuts("MainMenu_Plik_Zamknij", builtIn), c.expected) << c.main << "/" << c.add;
        // The window's pass over all actions reads only the names it found stored.
        EXPECT_EQ(app::LoadActionShortcuts("MainMenu_Plik_Zamknij", builtIn, app::TStoredShortcutNames()), c.expected)
            << c.main << "/" << c.add;
    }
}

// The store ignores the letter case of names (a file from the older program may write them
// otherwise); the names read for the window's pass must find such values too, and nothing
// for an action without them.
TEST_F(ShortcutStore, StoredNamesInAnotherLetterCaseAreFound) {
    foundation::WriteSettingString("Shortcuts", "mainmenu_plik_zamknij_MAIN", "Ctrl+E");
    foundation::WriteSettingString("Shortcuts", "MAINMENU_PLIK_ZAMKNIJ_add", "[---]");
    const app::TStoredShortcutNames stored;
    EXPECT_EQ(app::LoadActionShortcuts("MainMenu_Plik_Zamknij", {"Ctrl+W", "Ctrl+F4"}, stored),
              (app::TShortcutPair{"Ctrl+E", ""}));
    EXPECT_EQ(app::LoadActionShortcuts("MainMenu_Plik_Otworz", {"Ctrl+O", ""}, stored), (app::TShortcutPair{"Ctrl+O", ""}));
}

} // namespace
