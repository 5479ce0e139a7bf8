/*
 * Describes the program's basic settings as a form: six pages, the rows on them, the questions
 * asked before defaults are restored, and a final step after applying. One function per page
 * appends its rows to a shared vector. Most rows name a section and value of the settings store,
 * while some carry their own binding to a global variable or convert between the stored form and
 * the one shown. Rows refer to each other, and the final step refers to rows, by control name, so
 * a renamed control has to be renamed in those places too. A replaceable hook lets the rest of the
 * program react once the values are written.
 */
#include "settings/program_settings.h"

#include <cmath>

#include "app/interface_language.h"
#include "app/main_settings.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "settings/row_builders.h"

namespace settings {

using namespace rows;

namespace {

// Holds the one hook of the form. The static inside the function is built at first use, so the
// hook can be installed from other start-up code without depending on the order of initialisation.
// The reference lets the setter replace it.
std::function<void()>& AppliedHook() {
    static std::function<void()> hook;
    return hook;
}

// Page keys. The same constant ties a row to its page, a page to its title and a restore item to
// its page, and restorePage uses them as well, so a key has to stay the same in these places.
constexpr const char* kGeneral = "TAB_SettGeneral";
constexpr const char* kPreview = "TAB_PrevMapSett";
constexpr const char* kStart = "Tab_OnStartSett";
constexpr const char* kHistory = "TAB_HistSett";
constexpr const char* kFiles = "TAB_FileListSett";
constexpr const char* kTemplates = "TAB_MacroCSett";

void GeneralRows(std::vector<TControlRow>& r) {
    const std::string g = "Ogólne ustawienia";
    r.push_back(Check(kGeneral, g, "Check_Ogolne_Exit", "Pytaj przed wyjściem z programu", "Main", "Ask_before_quit", true));
    // The last argument is the restore value. std::nullopt gives the row none, unlike false, which
    // is a value to go back to.
    r.push_back(Check(kGeneral, g, "Check_Ogolne_Exit_AskClose", "Pytaj o zapis dokumentów przed wyjściem", "Main",
                      "Ask_before_CloseAll", std::nullopt));
    r.push_back(Check(kGeneral, g, "CHK_RunOnce", "Pozwól tylko na jedną kopię programu", "Main", "RunOnlyOnce", true));
    r.push_back(Check(kGeneral, g, "CHK_DocTitleInsteadOfFilename", "Tytuł zamiast nazwy na pasku tytułu", "Main",
                      "DocTitleInsteadOfFilename", false));
    r.push_back(Check(kGeneral, g, "CHK_Title", "Wyświetlaj pełną ścieżkę na pasku tytułu", "Main", "Title_path", true));
    r.push_back(Check(kGeneral, g, "CHK_IntelligentDocumentSwitching", "Przełączaj dokumenty w kolejności użycia", "Main",
                      "IntelligentDocumentSwitching", std::nullopt));
    r.push_back(Check(kGeneral, g, "CHK_AutoHideQuickPrev", "Automatycznie ukrywaj szybki podgląd", "Main",
                      "Auto_hide_quick_prev", false));
    r.push_back(Check(kGeneral, g, "CHK_GoToLink_ExternalBrowser", "\"Przejdź do odnośnika\" działa jak podgląd", "Main",
                      "GoToLink_ExternalBrowser", true));
    r.push_back(Check(kGeneral, g, "Check_Ogolne_GIF", "Używaj przeglądarki przy wybieraniu grafik", "Main", "GIF_Preview", true));
    // The three numbers are the lowest, the highest and the restore value: 32 to 200 here, with 64
    // as the default.
    r.push_back(Spin(kGeneral, g, "SPN_Thumbnail", "Rozmiar miniatur w przeglądarce:", "Main", "ThumbnailSize", 32, 200, 64));
    r.push_back(Spin(kGeneral, g, "EDT_MultiClipCount", "Liczba pamiętanych w wieloschowku:", "Editor", "MultiClipCount", 1,
                     200, 20));
    r.push_back(Edit(kGeneral, g, "EDT_HotKeyColor", "Skrót dla pipety:", "Main", "PipetaHotKey", AnsiString("CTRL+L")));
    r.push_back(Check(kGeneral, g, "CHK_Pipeta_UseWinKey", "+ klawisz WIN", "Main", "Pipeta_UseWinKey", true));
    TControlRow hint = Spin(kGeneral, g, "SPN_HintDisplayTime", "Czas wyświetlania podpowiedzi w sek.:", "Main",
                            "HintDisplayTime", 1, 200, 3);
    // The row stands on the general page, but its default is tied to the start page, so the
    // restore item of that page is the one that concerns it.
    hint.restorePage = kStart;
    r.push_back(hint);
    // Bound to the global flag and not to the store. The section and value still name the stored
    // setting, which the form's afterApply writes from the same global.
    TControlRow dark = Check(kGeneral, g, "CHK_UseDarkMode", "Ustaw tryb ciemny interfejsu", "", "", true);
    dark.section = "Editor";
    dark.value = "isDarkMode";
    dark.binding = BoolBinding(&foundation::isDarkMode);
    r.push_back(dark);
    // The items stand in the order of the language numbers, which start at 1 while list positions
    // start at 0: Polski is language 1 at position 0, English is language 2 at position 1. A new
    // language has to be added at the position that matches its number.
    TControlRow lang = Combo(kGeneral, g, "LST_Languages", "Język aplikacji", "", "", {"Polski", "English"}, std::nullopt);
    lang.section = "Main";
    lang.value = "ActiveLang";
    lang.binding = {[]() -> TValue { return app::ActiveLanguage() - 1; },
                    [](const TValue& v) {
                        const int index = std::get<int>(v) + 1;
                        // Applying the form with the language untouched must not set it again, so
                        // the call is made just for a real change.
                        if (index != app::ActiveLanguage()) app::SetActiveLanguage(index);
                    }};
    r.push_back(lang);

    const std::string u = "Użytkownik";
    r.push_back(Edit(kGeneral, u, "EDT_Author_Name", "Nazwa:", "Main", "AuthorName", std::nullopt));
    r.push_back(Edit(kGeneral, u, "EDT_Author_Email", "Email:", "Main", "AuthorEmail", std::nullopt));

    const std::string m = "Mapa projektu";
    r.push_back(Check(kGeneral, m, "CHK_ServiceMap_ShowImgAndMedia", "pokazuj grafiki i media", "Main",
                      "ServiceMap_ShowImgAndMedia", false));
    r.push_back(Check(kGeneral, m, "CHK_ServiceMap_ShowScripts", "pokazuj pliki skryptowe", "Main", "ServiceMap_ShowScripts", true));
    r.push_back(Check(kGeneral, m, "CHK_ServiceMap_ShowJava", "pokazuj aplety Java/ActiveX", "Main", "ServiceMap_ShowJava", false));
    r.push_back(Check(kGeneral, m, "CHK_ServiceMap_ShowCss", "pokazuj arkusze stylów", "Main", "ServiceMap_ShowCss", true));
    // The restore value of a list is a position: 0 is the first caption, the short document name.
    // Moving the items would change what an already chosen position means.
    r.push_back(Combo(kGeneral, m, "LST_ServiceMap_DocumentCaptions", "Nagłówki dokumentu:", "Main", "ServiceMap_DocumentCaptions",
                      {"krótka nazwa dokumentu", "pełna nazwa dokumentu", "adres URL dokumentu", "tytuł dokumentu"}, 0));
    r.push_back(Spin(kGeneral, m, "SPN_ServiceMap_MaxParseLevel", "Głębokość skanowania:", "Main", "ServiceMap_MaxParseLevel",
                     1, 16, 2));
    r.push_back(Check(kGeneral, m, "CHK_ServiceMap_ColoredLinks", "koloruj strzałki", "Main", "ServiceMap_ColoredLinks", true));
    r.push_back(Edit(kGeneral, m, "EDT_ServiceStartFolder", "Folder startowy projektu:", "Main", "ServiceStartFolder",
                     std::nullopt));
    r.push_back(Check(kGeneral, m, "CHK_ShowProjectDescr", "Wyświetlaj opis projektu przy zmianie", "Main", "ShowProjectDescr",
                      true));
}

void PreviewRows(std::vector<TControlRow>& r) {
    const std::string g = "Podgląd";
    // A radio row is one bool, true for the first button and false for the second. The stored flag
    // says "vertical", which is the second button, so the binding turns it round: a stored false
    // shows as the preview below the editor.
    TControlRow side = Radio(kPreview, g, "CHK_Dynamic_Preview_Horizontal", "Podgląd poniżej edytora",
                             "CHK_Dynamic_Preview_Vertical", "Podgląd obok edytora", "", "", true);
    side.section = "View_Main";
    side.value = "Dynamic_Preview_Vertical";
    side.binding = StoreBoolBinding("View_Main", "Dynamic_Preview_Vertical", false, true);
    r.push_back(side);
    // Positions of half a second; the top one (5 s) means never.
    TControlRow track = Spin(kPreview, g, "TRK_DynPrevRefresh", "Odświeżaj dynamiczny podgląd co:", "", "", 0, 10, 2);
    track.section = "Editor";
    track.value = "Dyn_preview_Delay";
    // The global holds milliseconds and the row a position: 1000 shows as 2, and position 3 is
    // written back as 1500. A delay between two positions is rounded to the nearest, so 1300 shows
    // as 3 and becomes 1500 once applied. Dividing by 500.0 and not by 500 keeps the fraction that
    // the rounding needs.
    track.binding = {[]() -> TValue { return static_cast<int>(std::lround(foundation::Dyn_preview_delay / 500.0)); },
                     [](const TValue& v) { foundation::Dyn_preview_delay = std::get<int>(v) * 500; }};
    r.push_back(track);
    r.push_back(Check(kPreview, g, "CHK_RefreshOnlyWhenSaving", "Odświeżaj tylko przy zapisie", "Editor",
                      "Dynamic_refresh_on_save", false));
    r.push_back(Check(kPreview, g, "CHK_AskBeforeNotSavedPreview", "Ostrzegaj przed podglądem niezapisanego", "Editor",
                      "AskBeforeNotSavedPreview", true));
    // True stands for the temporary file, false for saving the changes first. The row for the BASE
    // tag below depends on this one through its first button's name.
    r.push_back(Radio(kPreview, g, "RAD_Preview_Temp", "Przeglądaj za pomocą tymczasowego pliku", "RAD_Preview_Save",
                      "Przeglądaj zapisując zmiany", "Main", "PreviewTemp", true));
    r.push_back(Check(kPreview, g, "CHK_ChangeMappingOnProjectSwitch", "Zmieniaj mapowania przy zmianie projektu", "Main",
                      "ChangeMappingOnProjectSwitch", true));
    TControlRow base = Check(kPreview, g, "CHK_Base_Comm", "Usuwaj znacznik <BASE> przy podglądzie", "Main",
                             "BASE_Tag_PrevDel", true);
    // Removing the tag is offered just while the preview goes through a temporary file.
    base.enabledBy = "RAD_Preview_Temp";
    r.push_back(base);
}

void StartRows(std::vector<TControlRow>& r) {
    const std::string g = "Przy starcie programu";
    r.push_back(Check(kStart, g, "Check_Ogolne_Newpagewizard", "Wyświetlaj okno kreatora nowej strony", "Main",
                      "ShowNewPageWizard", true));
    // Its first button's name is used again below, to enable the path field, and in afterApply, to
    // decide whether the path is stored.
    TControlRow folder = Radio(kStart, g, "RAD_Start_LastFold", "Ostatnio otwarty folder", "RAD_Start_ThisFold",
                               "Zawsze ten sam wskazany poniżej folder:", "", "", true);
    folder.section = "Main";
    folder.value = "Startup_Folder";
    // Stored as a number: 1 is the fixed folder, and any other number, as well as the fallback 0,
    // shows as the last opened folder. Writing brings it back to 0 or 1.
    folder.binding = {[]() -> TValue { return foundation::ReadSettingInteger("Main", "Startup_Folder", 0) != 1; },
                      [](const TValue& v) { foundation::WriteSettingInteger("Main", "Startup_Folder", std::get<bool>(v) ? 0 : 1); }};
    r.push_back(folder);
    TControlRow path = Edit(kStart, g, "EDT_Start_ThisFold", "", "", "", std::nullopt);
    path.section = "Main";
    path.value = "Startup_Folder_Path";
    // The binding just reads. Writing depends on the choice in the row above, which a single row's
    // binding does not look at, so afterApply does it.
    path.binding = ReadOnlyBinding([]() -> TValue { return foundation::ReadSettingString("Main", "Startup_Folder_Path", ""); });
    path.enabledBy = "RAD_Start_LastFold";
    // The field is open when the "last folder" choice is false, that is, when the fixed folder is
    // chosen.
    path.enabledWhen = false;
    r.push_back(path);
    r.push_back(Check(kStart, g, "CHK_ModeSelector", "Wyświetlaj powitanie i wybór trybu pracy", "Main", "Show_modeselector",
                      std::nullopt));
    TControlRow tray = Check(kStart, g, "CHK_ShowTrayIcon", "Pokaż ikonę obok zegara i minimalizuj do niej", "Main",
                             "ShowTrayIcon", false);
    // As with the hint time above, the row is shown on one page and restored with another, here
    // the general one.
    tray.restorePage = kGeneral;
    r.push_back(tray);

    const std::string d = "Przywracanie edytowanych dokumentów";
    // The three radio buttons in the order 1, 0, 2; any other stored number shows as 0.
    TControlRow remember = Combo(kStart, d, "RAD_RememberOpened", "", {}, {}, {}, 0);
    remember.kind = TControlKind::RadioGroup;
    // Names, items and the table of stored numbers below run in the same order; a change to one
    // has to be made in the others. The digit at the end of a name is the stored number.
    remember.names = {"RAD_RememberOpened_1", "RAD_RememberOpened_0", "RAD_RememberOpened_2"};
    remember.section = "Main";
    remember.value = "RememberOpened";
    remember.items = {"Pamiętaj edytowane dokumenty dla programu", "Nie zapamiętuj edytowanych dokumentów",
                      "Pamiętaj edytowane dokumenty dla projektów"};
    remember.binding = {[]() -> TValue {
                            // From the stored number to the button's position: 1 gives 0, 2 gives
                            // 2, and 0 or anything else gives 1, the button for remembering
                            // nothing.
                            switch (foundation::RememberOpened) {
                            case 1: return 0;
                            case 2: return 2;
                            default: return 1;
                            }
                        },
                        [](const TValue& v) {
                            static constexpr int kStored[] = {1, 0, 2};
                            const int i = std::get<int>(v);
                            // The way back, by the table: position 0 writes 1, position 1 writes
                            // 0, position 2 writes 2. The range is checked before the table is
                            // read, and a position outside it, such as -1 for no choice, writes 0.
                            foundation::RememberOpened = i >= 0 && i <= 2 ? kStored[i] : 0;
                        }};
    r.push_back(remember);
    TControlRow remote = Check(kStart, d, "CHK_ReopenRemote", "Przywracaj również zdalne dokumenty", "Main", "ReopenRemote", true);
    remote.restorePage = kGeneral;
    r.push_back(remote);
}

void HistoryRows(std::vector<TControlRow>& r) {
    const std::string g = "Historia";
    // The upper limit and the restore value are both 25, and the binding gets the same number, so
    // the three should be changed together.
    TControlRow max = Spin(kHistory, g, "UP_MRU_Max", "Maks. liczba elementów na liście używanych:", "", "", 1, 25, 25);
    max.section = "History";
    max.value = "How_many_MRU";
    max.binding = StoreIntBinding("History", "How_many_MRU", 25);
    r.push_back(max);
    // The stored flag hides the paths; the box shows its opposite.
    TControlRow full = Check(kHistory, g, "CHK_MRUShowFullPath", "Wyświetlaj pełną ścieżkę na liście MRU", "", "", true);
    full.section = "History";
    full.value = "MRUShowFullPath";
    // The last two arguments are the same as for the preview's position: false as the stored
    // default and true for showing the opposite. Without a stored flag the box is therefore
    // ticked, which agrees with the restore value true.
    full.binding = StoreBoolBinding("History", "MRUShowFullPath", false, true);
    r.push_back(full);
}

void FileListRows(std::vector<TControlRow>& r) {
    const std::string g = "Lista plików i otwieranie";
    r.push_back(Check(kFiles, g, "CHK_Folders", "Wyświetlaj foldery na liście plików", "Main", "Folders_visible", true));
    r.push_back(Check(kFiles, g, "CHK_LinkMale", "Wstawiaj odnośniki lokalne małymi literami", "Main", "Links_small_caps", true));
    r.push_back(Check(kFiles, g, "CHK_ChangeDir", "Zmieniaj folder na folder otwieranego", "Main",
                      "Change_directory_on_file_open", true));
    r.push_back(Check(kFiles, g, "CHK_ChangeDirSaving", "Zmieniaj folder na folder zapisywanego", "Main",
                      "Change_directory_on_file_save", true));
    r.push_back(Check(kFiles, g, "CHK_ChangeDirChangingDoc", "Zmieniaj folder na folder uaktywnianego", "Main",
                      "ChangeDirChangingDocNew", true));
    r.push_back(Check(kFiles, g, "CHK_HideBakFilesOnFilesList", "Ukrywaj pliki kopii BAK na liście plików", "Main",
                      "HideBakFilesOnFilesList", false));
    r.push_back(Check(kFiles, g, "CHK_RemoveBaksWhenRemovingFiles", "Usuwając pliki usuwaj także ich kopie BAK", "Main",
                      "RemoveBaksWhenRemovingFiles", false));
    r.push_back(Check(kFiles, g, "CHK_HideFileListToolbar", "Ukryj pasek przycisków listy plików", "Main",
                      "HideFileTreeListToolbar", false));
    r.push_back(Check(kFiles, g, "CHK_FilesToolbarOnRight", "Pasek przycisków plików po prawej stronie listy", "Main",
                      "FilesToolbarOnRight", false));
    r.push_back(Check(kFiles, g, "CHK_ShowOverlayedIcons", "Wyświetlaj ikony overlay na liście plików", "Main",
                      "ShowOverlayedIcons", true));
    r.push_back(Check(kFiles, g, "CHK_ShowFileInfoHints", "Pokaż dymki podpowiedzi o pliku (wolniej)", "Main",
                      "ShowFileInfoHints", false));
    // The caption ends in a colon because the list of the next row continues it on the same line.
    r.push_back(Check(kFiles, g, "CHK_IncludeOnInsertingPhp", "Drag&&Drop do bloku PHP dołącz za pomocą:", "Main",
                      "IncludeOnInsertingPhp", true));
    // The list has no caption of its own and can be used just while the box before it is ticked.
    // Its restore value 0 is plain include.
    TControlRow mode = Combo(kFiles, g, "LST_IncludeOnInsertingPhp_Mode", "", "Main", "IncludeOnInsertingPhp_Mode",
                             {"include", "include_once", "require", "require_once"}, 0);
    mode.enabledBy = "CHK_IncludeOnInsertingPhp";
    mode.sameLine = true;
    r.push_back(mode);
    r.push_back(Check(kFiles, g, "CHK_WarnIfNoExtensionOnFileOpen", "Ostrzegaj przy otwieraniu bez rozszerzenia", "Main",
                      "WarnIfNoExtensionOnFileOpen", false));
    r.push_back(Check(kFiles, g, "CHK_Open_Link_Edit", "Drag&&Drop innych edytuj w narzędziu", "Main", "Open_Link_Edit", false));
    // Adds a field for file masks. Step 1 counts from zero and so points to the second question of
    // this page's restore item, the one about default extensions: a user can restore the other
    // rows and keep masks of their own.
    const auto mask = [&](const char* name, const char* caption, const char* value, AnsiString restore) {
        TControlRow row = Edit(kFiles, g, name, caption, "Main", value, restore);
        row.restoreStep = 1;
        r.push_back(row);
    };
    mask("EDT_Filter_HTML", "Dokumenty traktowane jako HTML:", "HTML_Files_Filter", DefaultHtmlFilesFilter());
    mask("EDT_Filter_GFX", "Pliki graficzne:", "GFX_Files_Filter", "*.gif;*.jpg;*.jpeg;*.png");
    mask("EDT_Filter_WEB", "Pliki Web:", "WEB_Files_Filter", DefaultWebFilesFilter());
    // An empty text is a real restore value, so restoring clears this field; std::nullopt would
    // give it no default at all.
    mask("EDT_IgnoredExtOnFileList", "Ukrywaj pliki:", "IgnoredExtOnFileList", AnsiString());
}

void TemplateRows(std::vector<TControlRow>& r) {
    const std::string g = "Szablony";
    r.push_back(Check(kTemplates, g, "CHK_MacoSampleText", "\"Przykładowy\" przy podglądzie szablonu", "Main",
                      "MacroCodeSampleText", true));
    // The restore value false selects the second button, the bare file name, and with it opens the
    // copying option below.
    r.push_back(Radio(kTemplates, g, "RAD_MacroIMGRelative", "Zamień na ścieżkę względną do dokumentu", "RAD_MacroIMGCopy",
                      "Zamień tylko na nazwę pliku", "Main", "MacroCodeImgRelative", false));
    TControlRow copy = Check(kTemplates, g, "CHK_MacroIMGCopyToFolder", "i kopiuj plik obrazu do folderu dokumentu", "Main",
                             "MacroCodeIMGCopyToDoc", true);
    copy.enabledBy = "RAD_MacroIMGRelative";
    // Copying the image belongs to the second button, so the box is open while the row's value is
    // false.
    copy.enabledWhen = false;
    r.push_back(copy);
    r.push_back(Check(kTemplates, g, "CHK_MacroCodeEnterDefInsert", "ENTER domyślną funkcja zamiast menu", "Main",
                      "MacroCodeEnterDefInsert", true));
    r.push_back(Check(kTemplates, g, "CHK_MacroCodeNewDocOnTypeDoc", "Dla \"szablon dokumentu\" twórz nowy", "Main",
                      "MacroCodeNewDocOnTypeDoc", true));
    r.push_back(Spin(kTemplates, g, "SPN_MacroCodeHotKeyTimeWait",
                     "Czekaj na wciśnięcie skrótu klawiszowego szablonu po aktywacji przez (sekund):", "Main",
                     "MacroCode_SecondHotKey_TimeOut", 1, 60, 3));
    r.push_back(Check(kTemplates, g, "CHK_MacroCodeShowPreview", "Wyświetlaj podgląd po wybraniu", "Main",
                      "MacroCode_ShowPreview", true));
    r.push_back(Check(kTemplates, g, "CHK_MacroCodeRememberLastUsedInsert", "Pamiętaj użyty sposób wstawienia szablonu ",
                      "Main", "RememberLastUsedInsert", true));
    const std::string p = "Podgląd źródła szablonu dla szablonów typu";
    // The first text of a pair becomes the end of the control name and, with the two exceptions
    // below, of the stored value's name as well; the second is the caption.
    const std::pair<const char*, const char*> kinds[] = {
        {"MacroCode", "Po prostu szablon"}, {"JavaScript", "Skrypt JavaScript"}, {"JScript", "Skrypt JScript"},
        {"VBScript", "Skrypt VBScript"},    {"PHPScript", "Skrypt PHP"},         {"PERL", "Skrypt Perl"},
        {"Image", "Obrazek"},               {"Object", "Obiekt"},                {"Template", "Szablon dokumentu"},
        {"SpecChar", "Znak specjalny"}};
    for (const auto& [kind, caption] : kinds) {
        std::string value = std::string("MacroCode_SrcPrv_") + kind;
        // Two kinds are stored under a name that differs from the control's:
        // CHK_MacroCodePrevSrc_PHPScript keeps its value in MacroCode_SrcPrv_PHP, and the one
        // ending in PERL in MacroCode_SrcPrv_Perl. The string_view makes this a comparison of
        // text; two plain char pointers would be compared by address.
        if (std::string_view(kind) == "PHPScript") value = "MacroCode_SrcPrv_PHP";
        if (std::string_view(kind) == "PERL") value = "MacroCode_SrcPrv_Perl";
        // Tests the final names, so it has to follow the two replacements. PHP and Perl come out
        // as true, and the other eight kinds as false.
        const bool on = value == "MacroCode_SrcPrv_PHP" || value == "MacroCode_SrcPrv_Perl";
        r.push_back(Check(kTemplates, p, std::string("CHK_MacroCodePrevSrc_") + kind, caption, "Main", value, on));
    }
}

} // namespace

AnsiString DefaultHtmlFilesFilter() {
    // The masks are joined by semicolons. The compiler joins the neighbouring literals without
    // adding anything, so a line that another one follows has to end in a semicolon, or two masks
    // would run together.
    return "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;"
           "*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;"
           "*.json5;*.cs;*.coffee;*.vbs;*.asp;*.aspx;*.jsp;*.asa;*.cfm;*.cfml";
}

AnsiString DefaultWebFilesFilter() {
    return "*.htm;*.html;*.shtm;*.shtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;*.php5;*.phtml5;*.xml;"
           "*.rss;*.sql;*.query;*.pl;*.js;*.json;*.vbs;*.asp;*.asa;*.cfm;*.cfml;*.pm;*.cgi;*.cdf;*.gif;*.jpg;*.jpeg;*.png;"
           "*.avi;*.mpg;*.wav;*.mid;*.mp3;*.class;*.java;*.vb";
}

// A later call replaces the earlier hook, and an empty function removes it.
void SetProgramSettingsAppliedHook(std::function<void()> hook) { AppliedHook() = std::move(hook); }

void RunProgramSettingsAppliedHook() {
    // The test is needed because calling an empty std::function throws std::bad_function_call, and
    // the hook is empty until one is installed.
    if (AppliedHook()) AppliedHook()();
}

void ClearHistories(const std::vector<std::string>& kinds) {
    // The kinds are cleared inside one WriteSettingsAtomically call and not in one call for each.
    // A history is cleared by saving an empty list under its kind; with no kinds given, nothing is
    // saved.
    foundation::WriteSettingsAtomically([&] {
        for (const std::string& kind : kinds) foundation::SaveHistoryList(kind, "");
    });
}

// Builds a new form at each call. The row functions append in the order of the pages, and the row
// order within a page is the order in which they push.
TSettingsForm ProgramSettingsForm() {
    TSettingsForm form;
    form.formName = "SettingsDlg";
    form.caption = "Podstawowe ustawienia programu";
    form.helpTopic = 990;
    form.pages = {{kGeneral, "Ogólne"},          {kPreview, "Podgląd"},        {kStart, "Przy starcie i dźwięki"},
                  {kHistory, "Historia"},        {kFiles, "Lista plików"},     {kTemplates, "Szablony"}};
    GeneralRows(form.rows);
    PreviewRows(form.rows);
    StartRows(form.rows);
    HistoryRows(form.rows);
    FileListRows(form.rows);
    TemplateRows(form.rows);
    // Each item pairs a caption and a page key with its questions. Where there are two, the second
    // covers something apart from the page's ordinary rows, and the position in this list is what
    // a row's restoreStep refers to, so questions must not be reordered without the rows.
    form.restoreItems = {
        {"Ogólne", kGeneral, {"Czy na pewno chcesz przywrócić domyślne ogólne ustawienia?"}},
        {"Przeglądanie", kPreview,
         {"Czy na pewno chcesz przywrócić domyślne ustawienia przeglądania?",
          "Czy chcesz również przywrócić domyślne ustawienia przeglądarek?\r\n\r\nJeśli dodałeś jakieś przeglądarki "
          "samodzielnie, zostaną one usunięte!"}},
        {"Przy starcie", kStart, {"Czy na pewno chcesz przywrócić domyślne ustawienia przy starcie?"}},
        {"Historia", kHistory, {"Czy na pewno chcesz przywrócić domyślne ustawienia historii?"}},
        {"Lista plików", kFiles,
         {"Czy na pewno chcesz przywrócić domyślne ustawienia listy plików?",
          "Czy chcesz również przypisać domyślne rozszerzenia do listy rozszerzeń w ustawieniach listy plików?"}},
        {"Szablony", kTemplates, {"Czy na pewno chcesz przywrócić domyślne ustawienia szablonów?"}},
    };
    // The order counts here. The globals are set before SaveMainSettings runs, the remaining
    // values are written next, and the hook comes last, so that whatever it refreshes finds the
    // new settings in place.
    form.afterApply = [](TSettingsModel& model) {
        // No row of this form shows this option; applying the form turns it on in any case.
        foundation::RemovedFilesIntoRecycleBin = true;
        // With "last folder" chosen the stored fixed folder stays as it was.
        if (!model.Bool("RAD_Start_LastFold"))
            foundation::WriteSettingString("Main", "Startup_Folder_Path", model.Text("EDT_Start_ThisFold"));
        app::SaveMainSettings();
        // The row for the dark mode changes just the global, so its stored value is written here.
        foundation::WriteSettingBool("Editor", "isDarkMode", foundation::isDarkMode);
        if (AppliedHook()) AppliedHook()();
    };
    return form;
}

} // namespace settings
