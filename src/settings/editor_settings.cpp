#include "settings/editor_settings.h"

#include <algorithm>

#include "app/main_settings.h"
#include "documents/file_objects.h"
#include "editor/model/memo_options.h"
#include "editor/model/memo_source.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "foundation/encoding_code.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"
#include "editor/syntax/syntax_scheme.h"
#include <cctype>
#include <tuple>
#include "settings/row_builders.h"
#include "settings/scheme_settings.h"

namespace settings {

using namespace rows;
using editor::TMemoOption;
using editor::TStringsOption;

namespace {

std::function<void(bool)>& AppliedHook() {
    static std::function<void(bool)> hook;
    return hook;
}

constexpr const char* kGeneral = "TAB_EditorGenSett";
constexpr const char* kDocs = "TAB_EditorDocs";
constexpr const char* kFont = "TAB_EditorFontSett";
constexpr const char* kSyntax = "TAB_EditorSyntaxSett";
constexpr const char* kSpelling = "TAB_EditorSpelling";

TFontLists& FontListsOfScreen() {
    static TFontLists lists;
    return lists;
}
constexpr const char* kAdd = "TAB_Wysiwyg";

// Remembered between the steps of one apply.
bool g_foldingWasOn = true;

TControlRow StoredCheck(const std::string& page, const std::string& group, const std::string& name,
                        const std::string& caption, const std::string& value, bool* variable,
                        std::optional<TValue> restore) {
    TControlRow row = Check(page, group, name, caption, "", "", std::move(restore));
    row.section = "Editor";
    row.value = value;
    row.binding = BoolBinding(variable);
    return row;
}

TControlRow MemoCheck(const std::string& group, TMemoOption option, const std::string& caption,
                      std::optional<TValue> restore, int step = 0, bool inverted = false) {
    const std::string name = editor::MemoOptionName(option);
    TControlRow row = Check(kGeneral, group, "CHK_" + name, caption, "", "", std::move(restore));
    row.section = "Editor";
    row.value = name;
    row.binding = MemoOptionBinding(option, inverted);
    row.restoreStep = step;
    return row;
}

const char* SourceOptionName(TStringsOption option) {
    static const char* const names[] = {
        "soBackUnindents", "soGroupUndo", "soBeyondFileEnd", "soForceCutCopy", "soAutoIndent", "soSmartTab",
        "soFindTextAtCursor", "soCreateBackups", "soPersistentBlocks", "soOverwriteBlocks", "soLimitEOL",
        "soUseTabCharacter", "soCursorOnTabs", "soOptimalFill", "soSelectFoundText", "soExcludeReadOnlyLines",
        "soCursorAlwaysOnTabs", "soUsePrevIndent", "soRetainColumn", "soUndoOnlyChanges"};
    return names[static_cast<int>(option)];
}

TControlRow SourceCheck(const std::string& group, TStringsOption option, const std::string& caption,
                        std::optional<TValue> restore, int step = 0, bool inverted = false) {
    const std::string name = SourceOptionName(option);
    TControlRow row = Check(kGeneral, group, "CHK_" + name, caption, "", "", std::move(restore));
    row.section = "Editor";
    row.value = name;
    row.binding = SourceOptionBinding(option, inverted);
    row.restoreStep = step;
    return row;
}

void GeneralRows(std::vector<TControlRow>& r) {
    namespace st = editor::stored;
    const std::string g = "Ogólne ustawienia";
    r.push_back(Check(kGeneral, g, "CHK_Zakladki", "Zakładki dokumentów u góry ekranu", "Editor", "Tabs", true));
    r.push_back(Check(kGeneral, g, "CHK_ShortenTitleDoc", "Skróć tytuł na zakładkach do znaków", "Editor", "ShortenTitleDoc", true));
    TControlRow shortVal = Spin(kGeneral, g, "EDT_ShortenTitleDocVal", "", "Editor", "ShortenTitleDocVal", 10, 200, 20);
    shortVal.enabledBy = "CHK_ShortenTitleDoc";
    shortVal.sameLine = true;
    r.push_back(shortVal);
    TControlRow center = Check(kGeneral, g, "CHK_ShowCenterPartTitle", "Pokaż początek i koniec tytułu", "Editor",
                               "ShowCenterPartTitle", true);
    center.enabledBy = "CHK_ShortenTitleDoc";
    r.push_back(center);
    r.push_back(StoredCheck(kGeneral, g, "CHK_Editor_Special", "Domyślnie wyświetlaj znaki specjalne", "Special", &st::Special, false));
    r.push_back(Check(kGeneral, g, "CHK_TryToMoveSearchWindow", "Ustaw okno wyszukiwania, aby nie zasłaniało", "Main",
                      "TryToMoveSearchWindow", true));
    r.push_back(StoredCheck(kGeneral, g, "CHK_Editor_WordWrap", "Domyślnie zawijaj długie wiersze w edytorze", "WordWrap",
                            &st::WordWrap, true));
    r.push_back(Check(kGeneral, g, "CHK_ShowCloseButtonOnTabs", "Wyświetlaj przycisk zamykania na zakładce", "Editor",
                      "ShowCloseButtonOnTabs", true));
    r.push_back(SourceCheck(g, editor::soGroupUndo, "Grupowe cofnij/ponów", true));
    r.push_back(StoredCheck(kGeneral, g, "CHK_CodeFoldingEnabled", "Włącz zwijanie kodu", "CodeFoldingEnabled",
                            &st::CodeFoldingEnabled, true));

    const std::string m = "Margines, rynna, wcięcia i tab";
    r.push_back(MemoCheck(m, editor::moDrawMargin, "Prawy margines w kolumnie", false));
    TControlRow margin = Spin(kGeneral, m, "SPN_MarginPos", "znaków", "", "", 2, 1000, 70);
    margin.sameLine = true;
    margin.section = "Editor";
    margin.value = "MarginPos";
    margin.binding = {[]() -> TValue { return editor::GetMemoEnvOptions().MarginPos(); },
                      [](const TValue& v) { editor::GetMemoEnvOptions().SetMarginPos(std::get<int>(v)); }};
    r.push_back(margin);
    r.push_back(MemoCheck(m, editor::moBreakWordAtMargin, "Zawijaj na marginesie", false));
    r.push_back(MemoCheck(m, editor::moWrapWithIndent, "Zawijaj z wcięciem", false));
    r.push_back(SourceCheck(m, editor::soBackUnindents, "Backspace do wcięcia", true));
    r.push_back(SourceCheck(m, editor::soAutoIndent, "Pozycjonuj na wcięciu", true));
    r.push_back(SourceCheck(m, editor::soOptimalFill, "Optymalne wcięcia (krok)", true));
    TControlRow step = Spin(kGeneral, m, "SPN_Indent_Step", "", "", "", 1, 50, 1);
    step.sameLine = true;
    step.section = "Editor";
    step.value = "IndentSteps";
    step.binding = {[]() -> TValue { return editor::GetMemoSourceOptions().BlockIndent(); },
                    [](const TValue& v) { editor::GetMemoSourceOptions().SetBlockIndent(std::get<int>(v)); }};
    r.push_back(step);
    r.push_back(SourceCheck(m, editor::soUsePrevIndent, "Używaj wcięcia z powyżej", true));
    // "Punkty tabulacji" is true; the tab stops themselves are set by the apply step.
    TControlRow tabs = Radio(kGeneral, m, "RAD_TabStops", "Punkty tabulacji", "RAD_SpaceInTabs", "Tabulacja co", "", "", false);
    tabs.section = "Editor";
    tabs.value = "UseTabStopsInsteadOfSpacesInTabs";
    tabs.binding = BoolBinding(&st::UseTabStopsInsteadOfSpacesInTabs);
    r.push_back(tabs);
    TControlRow stops = Edit(kGeneral, m, "EDT_TabStops", "", "", "", AnsiString("4"));
    stops.section = "Editor";
    stops.value = "TabStopSpaces";
    stops.binding = ReadOnlyBinding([]() -> TValue { return AnsiString(editor::GetMemoSourceOptions().TabStops()); });
    stops.enabledBy = "RAD_TabStops";
    r.push_back(stops);
    TControlRow every = Spin(kGeneral, m, "SPN_Tabul", "", "", "", 1, 50, 4);
    every.section = "Editor";
    every.value = "TabStopSpaces";
    every.binding = ReadOnlyBinding([]() -> TValue {
        try {
            size_t used = 0;
            const std::string& text = editor::GetMemoSourceOptions().TabStops();
            const int n = std::stoi(text, &used);
            return used == text.size() ? n : 4;
        } catch (const std::exception&) {
            return 4;
        }
    });
    every.enabledBy = "RAD_TabStops";
    every.enabledWhen = false;
    r.push_back(every);
    TControlRow left = MemoCheck(m, editor::moLeftIndent, "Wcięcie po lewej włączone", false);
    left.hidden = true;
    r.push_back(left);
    r.push_back(Check(kGeneral, m, "CHK_AddBookmarkOnGutterClick", "Dodawaj zakładki po kliknięciu na rynnie", "Editor",
                      "AddBookmarkOnGutterClick", true));

    const std::string c = "Konfiguracja edytora";
    r.push_back(MemoCheck(c, editor::moOverwriteCaret, "Kursor blokowy w trybie nadpisywania", true));
    r.push_back(MemoCheck(c, editor::moShowScrollHint, "Wyświetlaj numer przy przewijaniu paskami", true));
    r.push_back(SourceCheck(c, editor::soRetainColumn, "Nie zmieniaj kolumny podczas przesuwania", true));
    r.push_back(MemoCheck(c, editor::moLimitLineNumbers, "Ogranicz numerowanie do końca dokumentu", true));
    r.push_back(SourceCheck(c, editor::soUseTabCharacter, "Używaj znaku TAB zamiast spacji przy TAB", false));
    r.push_back(Check(kGeneral, c, "CHK_PasteUnicodeAsEntities", "Przy wklejaniu zamieniaj Unicode na encje", "Editor",
                      "PasteUnicodeAsEntities", true));
    r.push_back(Check(kGeneral, c, "CHK_DontAskForBookmarks", "Nie pytaj o ustawienie zakładki, gdzie istnieje", "Editor",
                      "DontAskForBookmarks", false));
    r.push_back(MemoCheck(c, editor::moDisableDrag, "Wyłącz drag&&drop", false, 1));
    r.push_back(MemoCheck(c, editor::moSelectOnlyText, "Zaznaczaj tylko tekst", false, 1));
    r.push_back(MemoCheck(c, editor::moExtendedSel, "Zaznaczaj słowo po słowie", true, 1));
    r.push_back(SourceCheck(c, editor::soSmartTab, "Sprytny TAB", false, 1));
    r.push_back(SourceCheck(c, editor::soCursorOnTabs, "Poruszaj kursorem po TAB", false, 1));
    r.push_back(SourceCheck(c, editor::soBeyondFileEnd, "Nie pozwalaj na kursor poza końcem", true, 1, true));
    TControlRow click = Radio(kGeneral, c, "CHK_moDblClickLine", "Zaznacz linię po dwukliku", "CHK_moTripleClick",
                              "Zaznacz linię po trójkliku", "", "", false);
    click.section = "Editor";
    click.value = "moDblClickLine";
    click.binding = {[]() -> TValue { return editor::GetMemoEnvOptions().Options().Has(editor::moDblClickLine); },
                     [](const TValue& v) {
                         editor::TMemoEnvOptions& env = editor::GetMemoEnvOptions();
                         editor::TMemoOptions options = env.Options();
                         options.Set(editor::moDblClickLine, std::get<bool>(v));
                         options.Set(editor::moTripleClick, !std::get<bool>(v));
                         env.SetOptions(options);
                     }};
    click.restoreStep = 1;
    r.push_back(click);
    r.push_back(MemoCheck(c, editor::moNotePadCursorStyle, "Lewo/prawo przenosi wyżej/niżej ", true, 1));
    r.push_back(SourceCheck(c, editor::soLimitEOL, "Nie pozwalaj na kursor poza końcem linii", true, 1));
    for (TControlRow row : {SourceCheck(c, editor::soCursorAlwaysOnTabs, "Nie pozwalaj na kursor pomiędzy TAB", false, 1),
                            SourceCheck(c, editor::soPersistentBlocks, "Nie usuwaj zaznaczenia gdy zmiana pozycji kursora",
                                        false, 1),
                            MemoCheck(c, editor::moDisableInvertedSel,
                                      "Wyłącz inwersję kolorów zaznaczenia w liniach z zadaniami", false, 1)}) {
        row.hidden = true;
        r.push_back(row);
    }
}

TControlRow ColourRow(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                      const std::string& value, int32_t* variable, std::optional<TValue> restore) {
    TControlRow row = Edit(page, group, name, caption, "", "", std::move(restore));
    row.kind = TControlKind::Colour;
    row.section = "Editor";
    row.value = value;
    row.binding = IntBinding(variable);
    return row;
}

void FontRows(std::vector<TControlRow>& r) {
    namespace st = editor::stored;
    const std::string f = "Kolory i czcionka edytora";
    TControlRow mono = Radio(kFont, f, "RAD_UseMonoFont", "Używaj czcionki o stałej szerokości", "RAD_DontUseMonoFont",
                             "Używaj wskazanej niżej czcionki", "", "", false);
    mono.section = "Editor";
    mono.value = "UseTTFFontInDCM";
    mono.binding = BoolBinding(&st::UseTTFFontInDCM, true);
    r.push_back(mono);
    TControlRow name = Edit(kFont, f, "LST_FontName", "Krój czcionki", "", "", AnsiString("Consolas"));
    name.kind = TControlKind::ListText;
    name.section = "Editor";
    name.value = "FontName";
    name.binding = ReadOnlyBinding([]() -> TValue { return AnsiString(editor::GetMemoEnvOptions().Font().Name); });
    name.itemsOf = [](const TSettingsModel& model) {
        return model.Bool("RAD_UseMonoFont") ? FontListsOfScreen().mono : FontListsOfScreen().all;
    };
    name.fallback = "Consolas";
    r.push_back(name);
    TControlRow size = Spin(kFont, f, "Spin_FontSize", "Rozmiar", "", "", 5, 72, 11);
    size.section = "Editor";
    size.value = "FontSize";
    size.binding = ReadOnlyBinding([]() -> TValue { return editor::GetMemoEnvOptions().Font().Size(); });
    r.push_back(size);
    std::vector<std::string> charsets;
    for (const auto& [caption, number] : FontCharsets()) charsets.push_back(caption);
    TControlRow charset = Combo(kFont, f, "LST_FontCharset", "Zestaw znaków", "", "", charsets, 17);
    charset.section = "Editor";
    charset.value = "FontCharset";
    charset.binding = ReadOnlyBinding([]() -> TValue {
        const int number = editor::GetMemoEnvOptions().Font().Charset & 0xFF;
        const auto& list = FontCharsets();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].second == number) return static_cast<int>(i);
        return -1;
    });
    r.push_back(charset);

    const std::string l = "Podświetlanie linii z kursorem";
    TControlRow visible = StoredCheck(kFont, l, "CHK_LineHighlightVisible", "Podświetlaj bieżącą linię w edytorze",
                                      "LineHighlightVisible", &st::LineHighlightVisible, true);
    visible.restorePage = kGeneral;
    r.push_back(visible);
    for (TControlRow row : {ColourRow(kFont, l, "LST_LineHighlightBrushColor", "Podświetlenie w trybie jasnym",
                                      "LineHighlightBrushColor", &st::LineHighlightBrushColor, 0xF4F4F4),
                            ColourRow(kFont, l, "LST_LineHighlightPenColor", "Obramowanie w trybie jasnym",
                                      "LineHighlightPenColor", &st::LineHighlightPenColor, 0x808080),
                            ColourRow(kFont, l, "LST_LineHighlightBrushColorDark", "Podświetlenie w trybie ciemnym",
                                      "LineHighlightBrushColorDark", &st::LineHighlightBrushColorDark, 0x414141),
                            ColourRow(kFont, l, "LST_LineHighlightPenColorDark", "Obramowanie w trybie ciemnym",
                                      "LineHighlightPenColorDark", &st::LineHighlightPenColorDark, 0xC0C0C0)}) {
        row.enabledBy = "CHK_LineHighlightVisible";
        r.push_back(row);
    }
    TControlRow style = Combo(kFont, l, "LST_LineHeighlightStyle", "Styl ramki", "", "",
                              {"Linia", "Kreska", "Kropka", "Kreska-Kropka", "Kreska-Kropka-Kropka"}, 2);
    style.section = "Editor";
    style.value = "LineHighlightStyle";
    style.binding = IntBinding(&st::LineHighlightStyle);
    style.enabledBy = "CHK_LineHighlightVisible";
    r.push_back(style);

    const std::string t = "Podświetlanie linii z zadaniami do wykonania";
    r.push_back(Check(kFont, t, "CHK_HideTodoItems", "Nie podświetlaj linii z zadaniami", "Main", "HideTodoItems", std::nullopt));
    TControlRow checked = Check(kFont, t, "CHK_HideCheckedTodoItems", "Nie podświetlaj linii z wykonanymi", "Main",
                                "HideCheckedTodoItems", std::nullopt);
    checked.enabledBy = "CHK_HideTodoItems";
    checked.enabledWhen = false;
    r.push_back(checked);
    // The twenty priority colours; the dialog shows the pair of the chosen priority.
    static constexpr int32_t kLines[10] = {255, 20223, 29695, 42239, 58111, 586983, 1958338, 3590802, 5614163, 7573017};
    static constexpr int32_t kTexts[10] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) {
        TControlRow line = ColourRow(kFont, t, "ToDoLinecolor_" + std::to_string(i), "", "ToDoLinecolor_" + std::to_string(i),
                                     &st::ToDoLinecolor[static_cast<size_t>(i)], kLines[i]);
        line.hidden = true;
        r.push_back(line);
        TControlRow text = ColourRow(kFont, t, "ToDoTextcolor_" + std::to_string(i), "", "ToDoTextcolor_" + std::to_string(i),
                                     &st::ToDoTextcolor[static_cast<size_t>(i)], kTexts[i]);
        text.hidden = true;
        r.push_back(text);
    }

    const std::string b = "Podświetlanie nawiasów";
    r.push_back(StoredCheck(kFont, b, "CHK_HighlightedBracket_Enabled", "Podświetlaj pary nawiasów w edytorze",
                            "HighlightedBracket_Enabled", &st::HighlightedBracket_Enabled, true));
    const auto bracket = [&](TControlRow row) {
        row.enabledBy = "CHK_HighlightedBracket_Enabled";
        r.push_back(row);
    };
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracket_FontColor", "zmień kolor czcionki",
                        "HighlightedBracket_FontColor_Enabled", &st::HighlightedBracket_FontColor_Enabled, true));
    TControlRow fontColour = ColourRow(kFont, b, "LST_HighlightedBracket_FontColor", "", "HighlightedBracket_FontColor",
                                       &st::HighlightedBracket_FontColor, 255);
    fontColour.enabledBy = "CHK_HighlightedBracket_FontColor";
    fontColour.sameLine = true;
    r.push_back(fontColour);
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracket_FontBackground", "zmień kolor tła",
                        "HighlightedBracket_FontBackground_Enabled", &st::HighlightedBracket_FontBackground_Enabled, false));
    TControlRow backColour = ColourRow(kFont, b, "LST_HighlightedBracket_FontBackground", "",
                                       "HighlightedBracket_FontBackground", &st::HighlightedBracket_FontBackground, 0);
    backColour.enabledBy = "CHK_HighlightedBracket_FontBackground";
    backColour.sameLine = true;
    r.push_back(backColour);
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracketsExcludeComments", "Ignoruj komentarze przy podświetlaniu",
                        "HighlightedBracketsExcludeComments", &st::HighlightedBracketsExcludeComments, false));
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracket_Bold", "pogrubienie", "HighlightedBracket_Bold",
                        &st::HighlightedBracket_Bold, true));
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracket_Italic", "pochylenie", "HighlightedBracket_Italic",
                        &st::HighlightedBracket_Italic, false));
    bracket(StoredCheck(kFont, b, "CHK_HighlightedBracket_Underline", "podkreślenie", "HighlightedBracket_Underline",
                        &st::HighlightedBracket_Underline, false));
    // The bracket kinds, one bit each.
    const char* const kinds[] = {"{ ... }", "( ... )", "[ ... ]", "< ... >"};
    for (int i = 0; i < 4; ++i) {
        TControlRow row = Check(kFont, b, "LST_HighlightedBracket_WhatToHighlight_" + std::to_string(i), kinds[i], "", "", true);
        row.section = "Editor";
        row.value = "HighlightedBracket_WhatToHighlight";
        row.binding = {[i]() -> TValue { return (st::HighlightedBracket_WhatToHighlight >> i & 1) != 0; },
                       [i](const TValue& v) {
                           const int bit = 1 << i;
                           st::HighlightedBracket_WhatToHighlight =
                               std::get<bool>(v) ? st::HighlightedBracket_WhatToHighlight | bit
                                                 : st::HighlightedBracket_WhatToHighlight & ~bit;
                       }};
        bracket(row);
    }

    const std::string s = "Kolor zaznaczenia tekstu";
    r.push_back(ColourRow(kFont, s, "LST_SelTextColor_Light", "Tekst w trybie jasnym", "SelTextColorLight",
                          &foundation::SelTextColorLight, 0));
    r.push_back(ColourRow(kFont, s, "LST_SelTextColor_Dark", "Tekst w trybie ciemnym", "SelTextColorDark",
                          &foundation::SelTextColorDark, 0));
    r.push_back(ColourRow(kFont, s, "LST_SelTextColor_LightBG", "Tło w trybie jasnym", "SelTextColorLightBG",
                          &foundation::SelTextColorLightBG, 0x7CDAF7));
    r.push_back(ColourRow(kFont, s, "LST_SelTextColor_DarkBG", "Tło w trybie ciemnym", "SelTextColorDarkBG",
                          &foundation::SelTextColorDarkBG, 0xFFAA25));
}

void SpellingRows(std::vector<TControlRow>& r) {
    const std::string g = "Pisownia, słownik, ignorowane wyrazy, autokorekta";
    // The spell checker keeps its option set in its own section.
    for (const auto& [option, caption, on] : std::vector<std::tuple<const char*, const char*, bool>>{
             {"soUpcase", "Ignoruj wyrazy pisane WIELKIMI literami", true},
             {"soNumbers", "Ignoruj wyrazy z cyframi", true},
             {"soHTML", "Ignoruj znaczniki HTML/XML", true},
             {"soInternet", "Ignoruj adresy URL i e-mail", true},
             {"soAbbreviations", "Ignoruj skróty", true},
             {"soRepeated", "Zwracaj uwagę na powtórzone wyrazy", true},
             {"soPrimaryOnly", "Sugestie tylko z głównego słownika", false}}) {
        std::string name = std::string("CHK_Spell_") + (option + 2);
        TControlRow row = Check(kSpelling, g, name, caption, "", "", on);
        row.section = "Spelling";
        row.value = option;
        row.binding = StoreBoolBinding("Spelling", option, on);
        r.push_back(row);
    }
    r.push_back(Check(kSpelling, g, "CHK_Editor_LiveSpell", "Domyślnie podkreślaj błędy pisowni kolorem", "Editor", "LiveSpell", true));
    TControlRow colour = Spin(kSpelling, g, "LST_LiveSpell_Color", "", "Editor", "LiveSpell_Color", 0, 0, 255);
    colour.kind = TControlKind::Colour;
    colour.sameLine = true;
    colour.enabledBy = "CHK_Editor_LiveSpell";
    r.push_back(colour);
    r.push_back(Check(kSpelling, g, "CHK_AutoCorrect_Wersaliki", "Poprawiaj DWa POczątkowe WErsaliki", "Editor",
                      "AutoCorrect_Wersaliki", std::nullopt));
    r.push_back(Check(kSpelling, g, "CHK_AutoCorrect_UseReplaceTable", "Zamieniaj podczas pisania", "Editor",
                      "AutoCorrect_UseReplaceTable", std::nullopt));

    const std::string h = "Weryfikacja znacznikowych";
    for (const auto& [name, caption, value, on] : std::vector<std::tuple<const char*, const char*, const char*, bool>>{
             {"CHK_SyntaxCheck_ReportUnclosedOptionalTags", "Zgłaszaj niedomknięte, jeśli opcjonalne",
              "SyntaxCheck_ReportUnclosedOptionalTags", false},
             {"CHK_SyntaxCheck_Tag_CheckFontValues", "Sprawdzaj czcionki użyte w dokumencie", "SyntaxCheck_Tag_CheckFontValues",
              true},
             {"CHK_SyntaxCheck_Tag_ReportDuplicateIds", "Ostrzegaj, gdy kilka ma tę samą wartość ID",
              "SyntaxCheck_Tag_ReportDuplicateIds", true},
             {"CHK_SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements", "Nie raportuj znaczników/atrybutów \"deprecated\"",
              "SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements", false},
             {"CHK_SyntaxCheck_RevertResults", "Domyślnie wyświetlaj rezultaty od końca", "SyntaxCheck_RevertResults", true},
             {"CHK_DoNotWarnOnDuplicateIDsInScripts", "Nie sprawdzaj dupl. ID, gdy kursor w skrypcie",
              "DoNotWarnOnDuplicateIDsInScripts", true},
             {"CHK_WarnOnIncorrectLinkCase", "Uwzglęniaj wielkość liter przy weryfikacji linków", "WarnOnIncorrectLinkCase", true},
             {"CHK_SyntaxCheck_CheckUsingPreviewDocument", "Weryfikuj za pomocą podglądu, jeśli dostępny",
              "SyntaxCheck_CheckUsingPreviewDocument", false}})
        r.push_back(Check(kSpelling, h, name, caption, "Main", value, on));
    const std::string c = "Weryfikacja składni CSS";
    r.push_back(Check(kSpelling, c, "CHK_SyntaxCheck_Tag_ReportUnneededClasses", "Raportuj ID klas nie odnoszące się do żadnych stylów",
                      "Main", "SyntaxCheck_Tag_ReportUnneededClasses", true));
    r.push_back(Combo(kSpelling, c, "LST_CSS_DEF_Compatibility", "Przy weryfikacji składni CSS sprawdź zgodność z", "Main",
                      "CSS_DEF_Compatibility",
                      {"CSS Level 1.0", "CSS Level 2.0", "CSS Level 2.1", "CSS Level 3.0", "CSS Mobile Profile 1.0",
                       "CSS TV Profile 1.0"},
                      2));
}

void SchemeOptionRows(std::vector<TControlRow>& r) {
    const std::string g = "Schematy kolorowania";
    TControlRow always = Check(kSyntax, g, "CHK_UseDefaultSchemeAlways", "Użyj domyślnego niezależnie od rozszerzenia", "", "",
                               false);
    always.section = "SyntaxScripts";
    always.value = "UseDefaultSchemeAlways";
    always.binding = StoreBoolBinding("SyntaxScripts", "UseDefaultSchemeAlways", false);
    r.push_back(always);
    TControlRow types = Check(kSyntax, g, "CHK_ShowSchemesAsTypeView", "Wyświetlaj schematy na liście wg typów", "", "", true);
    types.section = "SyntaxScripts";
    types.value = "ShowSchemesAsTypeView";
    types.binding = StoreBoolBinding("SyntaxScripts", "ShowSchemesAsTypeView", true);
    r.push_back(types);
}

void DocumentRows(std::vector<TControlRow>& r) {
    const std::string o = "Otwieranie dokumentów";
    r.push_back(Check(kDocs, o, "CHK_Encje", "Konwertuj encje przy otwieraniu dokumentu", "Main", "Entities", true));
    r.push_back(Check(kDocs, o, "CHK_Editor_DontConvert_Open", "Nie konwertuj przy otwieraniu", "Editor", "DontConvertOpen", false));
    // The list shows the open encoding when it is one of its codes; "nie przeprowadzaj
    // konwersji" is an encoding of its own (the ANSI code page, bytes as they are).
    TControlRow list = Combo(kDocs, o, "LST_DefCharset_Open", "Jeżeli nie rozpoznano kodowania dokumentu", "", "",
                             {"ISO-8859-1 (Zachodnia Europa)", "ISO-8859-2 (Centralna Europa)", "ISO-8859-3 (Esperanto)",
                              "ISO-8859-4 (Bałtycki)", "ISO-8859-5 (Cyrylica)", "ISO-8859-6 (Arabski)", "ISO-8859-7 (Greka)",
                              "ISO-8859-8 (Hebrajski)", "ISO-8859-9 (Turecki)", "UTF-8"},
                             1);
    list.section = "Editor";
    list.value = "DefaultEncodingOpen";
    list.binding = {[]() -> TValue {
                        const auto& codes = OpenEncodingCodes();
                        const auto it = std::find(codes.begin(), codes.end(), foundation::DefaultEncodingOpen);
                        return it == codes.end() ? 9 : static_cast<int>(it - codes.begin());
                    },
                    [](const TValue& v) {
                        const int i = std::get<int>(v);
                        const auto& codes = OpenEncodingCodes();
                        if (i >= 0 && i < static_cast<int>(codes.size()))
                            foundation::DefaultEncodingOpen = static_cast<foundation::TEncodingCode>(codes[static_cast<size_t>(i)]);
                    }};
    list.enabledBy = "RAD_DefCharset_Open_Convert";
    list.restoreStep = 0;
    TControlRow convert = Radio(kDocs, o, "RAD_DefCharset_Open_Convert", "otwórz używając kodowania",
                                "RAD_DefCharset_Open_None", "nie przeprowadzaj konwersji", "", "", false);
    convert.section = "Editor";
    convert.value = "DefaultEncodingOpen";
    convert.binding = {[]() -> TValue {
                           const auto& codes = OpenEncodingCodes();
                           return std::find(codes.begin(), codes.end(), foundation::DefaultEncodingOpen) != codes.end();
                       },
                       {}};
    convert.enabledBy = "CHK_Editor_DontConvert_Open";
    convert.enabledWhen = false;
    r.push_back(convert);
    r.push_back(list);
    r.push_back(Check(kDocs, o, "CHK_ShowTodoListOnDocOpen", "Przypomnij, jeżeli w dokumencie są zadania", "Main",
                      "ShowTodoListOnDocOpen", true));
    r.push_back(Check(kDocs, o, "CHK_NotifyOnChangeOutside", "Sprawdzaj, czy zmieniony poza edytorem co", "Editor",
                      "NotifyOnChangeOutside", true));
    TControlRow outside = Spin(kDocs, o, "SPN_NotifyOnChangeOutside", "sek", "Editor", "NotifyOnChangeOutsideInterval", 1, 60, 5);
    outside.enabledBy = "CHK_NotifyOnChangeOutside";
    outside.sameLine = true;
    r.push_back(outside);
    TControlRow mapping = Check(kDocs, o, "CHK_AutoCheckMapping", "Zmień mapowanie, gdy z podfolderu", "Editor",
                                "AutoCheckMapping", false);
    mapping.restorePage = kGeneral;
    r.push_back(mapping);
    r.push_back(Check(kDocs, o, "CHK_RemoveTrailingSpacesOnLoad", "Usuwaj puste znaki na końcach (spacje, tab)", "Editor",
                      "RemoveTrailingSpacesOnLoad", false));
    r.push_back(Check(kDocs, o, "CHK_AskBigDocsHighlightOff", "Pytaj czy wyłączyć podświetlanie dla dużych", "Editor",
                      "AskBigDocsHighlightOff", true));

    const std::string s = "Zapisywanie dokumentów";
    r.push_back(Check(kDocs, s, "CHK_CreateBackupOnSave", "Twórz kopię (BAK.*) przy zapisie lokalnym", "Editor",
                      "CreateBackupOnSave", false));
    r.push_back(Check(kDocs, s, "CHK_CreateBackupOnFtpSave", "Twórz kopię (BAK.*) przy zapisie na serwerze", "Editor",
                      "CreateBackupOnFtpSave", false));
    TControlRow save = Combo(kDocs, s, "LST_DefCharset_Save", "Domyślne kodowanie przy zapisie", "", "",
                             {"bez konwersji", "ISO-8859-1 (Zachodnia Europa)", "ISO-8859-2 (Centralna Europa)",
                              "ISO-8859-3 (Esperanto)", "ISO-8859-4 (Bałtycki)", "ISO-8859-5 (Cyrylica)", "ISO-8859-6 (Arabski)",
                              "ISO-8859-7 (Greka)", "ISO-8859-8 (Hebrajski)", "ISO-8859-9 (Turecki)", "UTF-8", "UTF-16"},
                             2);
    save.section = "Editor";
    save.value = "DefaultEncodingSave";
    save.binding = {[]() -> TValue { return SaveEncodingIndex(foundation::DefaultEncodingSave); },
                    [](const TValue& v) {
                        const int i = std::get<int>(v);
                        const auto& codes = SaveEncodingCodes();
                        if (i >= 0 && i < static_cast<int>(codes.size()))
                            foundation::DefaultEncodingSave = static_cast<foundation::TEncodingCode>(codes[static_cast<size_t>(i)]);
                    }};
    save.enabledBy = "CHK_Editor_DontConvert_Save";
    save.enabledWhen = false;
    r.push_back(save);
    r.push_back(Check(kDocs, s, "CHK_Editor_DontConvert_Save", "Nie konwertuj przy zapisie", "Editor", "DontConvertSave", false));
    TControlRow ext = Edit(kDocs, s, "EDT_HtmlExt", "Domyślne rozszerzenie", "Main", "HTML_Files_Ext", AnsiString("html"));
    ext.kind = TControlKind::ComboEdit;
    for (const char* e : {"htm", "html", "shtm", "shtml", "xhtml", "xhtm", "jhtml", "css", "less", "scss", "php", "php3",
                          "php4", "phtml", "phtm3", "php5", "phps", "phtml5", "xml", "rss", "sql", "query", "pl", "js",
                          "json", "mjs", "ts", "tsx", "ls", "es6", "es", "jsx", "json5", "cs", "coffee", "vbs", "asp",
                          "aspx", "jsp", "asa", "cfm", "cfml"})
        ext.items.push_back(e);
    r.push_back(ext);
    r.push_back(Check(kDocs, s, "CHK_Autosave", "Autozapis dokumentów co", "Editor", "Autosave", true));
    TControlRow autosave = Spin(kDocs, s, "SPN_Autosave_Interval", "minut", "Editor", "Autosave_interval", 1, 60, 10);
    autosave.enabledBy = "CHK_Autosave";
    autosave.sameLine = true;
    r.push_back(autosave);
    TControlRow warn = Check(kDocs, s, "CHK_Editor_WarnOnNoMetaEncoding", "Ostrzegaj, jeśli brak deklaracji kodowania", "Editor",
                             "WarnOnNoMetaEncoding", true);
    warn.enabledBy = "CHK_Editor_DontConvert_Save";
    warn.enabledWhen = false;
    r.push_back(warn);
    TControlRow first = Check(kDocs, s, "CHK_Editor_WarnOnNoMetaEncoding_OnlyFirstTime", "Ostrzegaj tylko przy pierwszej próbie",
                              "Editor", "WarnOnNoMetaEncoding_OnlyFirstTime", std::nullopt);
    first.enabledBy = "CHK_Editor_WarnOnNoMetaEncoding";
    r.push_back(first);
    TControlRow loaded = Radio(kDocs, s, "RAD_Editor_DefEncoding_Loaded", "zapisz w pierwotnym", "RAD_Editor_DefEncoding_Default",
                               "zawsze zapisuj w domyślnym", "Editor", "UseLoadedEncodingWhenSaving", true);
    loaded.enabledBy = "CHK_Editor_DontConvert_Save";
    loaded.enabledWhen = false;
    r.push_back(loaded);
    r.push_back(Check(kDocs, s, "CHK_NoUtf3Bytes", "Nie stosuj trzybajtowego nagłówka dla UTF-8", "Editor", "Editor_NoUtf3Bytes",
                      false));
    r.push_back(Check(kDocs, s, "CHK_Editor_EntitiesToUTFConvert", "Konwertuj encje przy zapisie w Unicode", "Editor",
                      "Editor_EntitiesToUTFConvert", std::nullopt));
    r.push_back(Combo(kDocs, s, "LST_EndOfLineEncoding", "Znaki końca linii", "Main", "EndOfLineEncoding",
                      {"CRLF (DOS/Windows)", "CR (Mac)", "LF (Unix)"}, 0));
    r.push_back(Check(kDocs, s, "CHK_RemoveTrailingSpacesOnSave", "Usuwaj puste znaki na końcach (spacje, tab)", "Editor",
                      "RemoveTrailingSpacesOnSave", false));
}

void AddFileRows(std::vector<TControlRow>& r) {
    const std::string w = "Wizualna edycja dokumentów";
    r.push_back(Check(kAdd, w, "CHK_Editor_Wysiwyg", "Edytuj nowo otwierane w trybie wizualnym", "Editor", "Wysiwyg", false));
    r.push_back(Check(kAdd, w, "CHK_Wysiwyg_ShowGlyphs", "Ikonki dla niektórych znaczników", "Editor", "Wysiwyg_ShowGlyphs", true));
    r.push_back(Check(kAdd, w, "CHK_Wysiwyg_ShowBorders", "Wyświetlaj niewidoczne obramowania tabel", "Editor",
                      "Wysiwyg_ShowBorders", true));
    r.push_back(Check(kAdd, w, "CHK_FormatCodeAfterWysiwyg", "Oczyść kod źródłowy po wyjściu", "Editor", "FormatCodeAfterWysiwyg",
                      std::nullopt));
    const std::string a = "Pamiętanie ustawień wraz z dokumentem (pliki .ADD)";
    const auto keep = [&](const char* name, const char* caption, const char* value, std::optional<TValue> restore) {
        TControlRow row = Check(kAdd, a, name, caption, "Editor", value, std::move(restore));
        row.enabledBy = "CHK_Editor_DoNotUseADDFiles";
        row.enabledWhen = false;
        r.push_back(row);
    };
    keep("CHK_Editor_KeepBookmarksInAdd", "Ustawienia zakładek", "KeepBookmarksInAdd", true);
    keep("CHK_Editor_KeepTodoInAdd", "Listę zadań do wykonania", "KeepTodoInAdd", true);
    keep("CHK_Editor_KeepPreviewDocInAdd", "Przypisany dokument podglądu", "KeepPreviewDocInAdd", true);
    keep("CHK_Editor_KeepOptionsInAdd", "Konfigurację edytora", "KeepOptionsInAdd", true);
    keep("CHK_Editor_KeepParserInAdd", "Schemat kolorowania", "KeepParserInAdd", true);
    keep("CHK_Editor_KeepCursorPosInAdd", "Położenie kursora", "KeepCursorPosInAdd", true);
    keep("CHK_Editor_KeepNavigatorTreeStateInAdd", "Rozwinięcie drzewka nawigatora", "KeepNavigatorTreeStateInAdd", std::nullopt);
    keep("CHK_Editor_KeepAuthorInAdd", "Imię i nazwisko autora", "KeepAuthorInAdd", std::nullopt);
    r.push_back(Check(kAdd, a, "CHK_Editor_DoNotUseADDFiles", "Całkowicie wyłącz tworzenie plików ADD", "Editor",
                      "Editor_DoNotUseADDFiles", false));
}

} // namespace

TFontLists BuildFontLists(std::vector<std::string> families) {
    static const std::vector<std::string> symbols = {"shapes1", "balloons", "marlett", "ms outlook",
                                                     "opensymbol", "webdings", "wingdings"};
    static const std::vector<std::string> monospace = {
        "@dengxian", "@ms gothic", "@nsimsun", "@simsun-extb", "consolas", "courier", "courier new", "dejavu sans mono",
        "dengxian", "fixedsys", "liberation mono", "lucida console", "lucida sans typewriter", "ms gothic", "noto mono",
        "nsimsun", "simsun-extb", "source code pro", "source code pro extralight", "source code pro light",
        "source code pro medium", "source code pro semibold", "terminal"};
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    TFontLists lists;
    for (const std::string& family : families) {
        std::string lower = family;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(symbols.begin(), symbols.end(), lower) != symbols.end()) continue;
        lists.all.push_back(family);
        if (std::find(monospace.begin(), monospace.end(), lower) != monospace.end()) lists.mono.push_back(family);
    }
    return lists;
}

void SetFontFamilies(std::vector<std::string> families) { FontListsOfScreen() = BuildFontLists(std::move(families)); }

const std::vector<std::pair<std::string, int>>& FontCharsets() {
    static const std::vector<std::pair<std::string, int>> list = {
        {"ANSI", 0},        {"Domyślny", 1},       {"Symbol", 2},    {"Mac", 77},       {"SHIFTJIS", 128},
        {"Hangeul", 129},   {"Johab", 130},        {"GB2312", 134},  {"Chinese BIG5", 136}, {"Greek", 161},
        {"Turkish", 162},   {"Vietnamese", 163},   {"Hebrew", 177},  {"Arabic", 178},   {"Baltic", 186},
        {"Russian", 204},   {"Thai", 222},         {"East Europe", 238}, {"Oem", 255}};
    return list;
}

const std::vector<int>& OpenEncodingCodes() {
    static const std::vector<int> codes = {4, 5, 6, 7, 8, 9, 10, 11, 12, 3};
    return codes;
}

const std::vector<int>& SaveEncodingCodes() {
    static const std::vector<int> codes = {13, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3, 2};
    return codes;
}

int SaveEncodingIndex(int code) {
    if (code == foundation::kEncUtf16BE || code == foundation::kEncUtf16LE) return 11;
    if (code == foundation::kEncUtf8) return 10;
    if (code >= foundation::kEncIso8859_1 && code <= foundation::kEncIso8859_9) return code - foundation::kEncIso8859_1 + 1;
    return 0;
}

bool TabStopsAccepted(const std::string& text) {
    if (text.empty()) return false;
    try {
        editor::TMemoSource probe;
        probe.SetTabStops(text);
        return true;
    } catch (...) {
        return false;
    }
}

void SetEditorSettingsAppliedHook(std::function<void(bool)> hook) { AppliedHook() = std::move(hook); }

TSettingsForm EditorSettingsForm() {
    TSettingsForm form;
    form.formName = "FRM_SettingsEditor";
    form.caption = "Ustawienia edytora, dokumentów, schematów kolorowania, pisowni";
    form.helpTopic = 1030;
    form.pages = {{kGeneral, "Ogólne"},
                  {kFont, "Kolory i czcionka"},
                  {kSpelling, "Pisownia"},
                  {kSyntax, "Kolorowanie"},
                  {kDocs, "Dokumenty"},
                  {kAdd, "*.add i inne"}};
    GeneralRows(form.rows);
    FontRows(form.rows);
    SpellingRows(form.rows);
    SchemeOptionRows(form.rows);
    DocumentRows(form.rows);
    AddFileRows(form.rows);
    form.restoreItems = {
        {"Ogólne", kGeneral,
         {"Czy na pewno chcesz przywrócić domyślne ogólne ustawienia edytora?",
          "Czy na pewno chcesz przywrócić domyślne ustawienia konfiguracji edytora?"}},
        {"Kolory i czcionka", kFont, {"Czy na pewno chcesz przywrócić domyślne ustawienia czcionki edytora?"}},
        {"Pisownia i weryfikacja składni", kSpelling,
         {"Czy na pewno chcesz przywrócić domyślne ustawienia sprawdzania pisowni i weryfikacji składni?"}},
        {"Kolorowanie składni", kSyntax, {"Czy na pewno chcesz przywrócić domyślne ustawienia schematów kolorowania?"}},
        {"Dokumenty", kDocs, {"Czy na pewno chcesz przywrócić domyślne ustawienia dla dokumentów?"}},
        {"*.add i inne", kAdd, {"Czy na pewno chcesz przywrócić domyślne ustawienia dla edycji wizualnej?"}},
    };
    form.afterLoad = [](TSettingsModel& model) {
        if (model.Bool("RAD_TabStops")) model.SetValue("SPN_Tabul", 4);
    };
    form.afterRestore = [](TSettingsModel& model, const std::string& page, int step) {
        // "Dokumenty": no conversion on open, with ISO-8859-2 offered in the list.
        if (page == kDocs && step == 0) model.SetValue("RAD_DefCharset_Open_Convert", false);
        // The scheme settings are erased at once; the built-in ones come at the next start.
        if (page == kSyntax && step == 0) ResetSchemeSettings();
    };
    form.beforeApply = [](TSettingsModel&) {
        g_foldingWasOn = editor::stored::CodeFoldingEnabled;
        editor::GetMemoEnvOptions().BeginUpdate();
        editor::GetMemoSourceOptions().BeginUpdate();
    };
    form.afterApply = [](TSettingsModel& model) {
        // The list gave the open encoding; "nie przeprowadzaj konwersji" overrides it.
        if (!model.Bool("RAD_DefCharset_Open_Convert")) foundation::DefaultEncodingOpen = foundation::kEncAnsi;
        editor::TMemoEnvOptions& env = editor::GetMemoEnvOptions();
        editor::TMemoSourceOptions& source = editor::GetMemoSourceOptions();
        editor::TMemoOptions mo = env.Options();
        mo.Set(editor::moHideInvisibleLines, editor::stored::CodeFoldingEnabled);
        env.SetOptions(mo);
        editor::TStringsOptions so = source.Options();
        so.Include(editor::soUndoOnlyChanges);
        source.SetOptions(so);
        // The font: the chosen face (none chosen keeps the font), its size and set.
        env.SetUseMonoFont(!editor::stored::UseTTFFontInDCM);
        if (const AnsiString face = model.Text("LST_FontName"); !face.empty()) {
            editor::TFont font = env.Font();
            font.Name = face;
            font.SetSize(model.Int("Spin_FontSize"));
            const int charset = model.Int("LST_FontCharset");
            if (charset >= 0 && charset < static_cast<int>(FontCharsets().size()))
                font.Charset = FontCharsets()[static_cast<size_t>(charset)].second;
            env.SetFont(font);
        }
        // Selected text takes the colours of the current look; the to-do styles theirs.
        if (env.TextStyles().Count() > 15) {
            editor::TTextStyle& marked = env.TextStyles().GetItem(15);
            marked.SetFontColor(foundation::ThemeSelectionTextColor());
            marked.SetColor(foundation::ThemeSelectionBackColor());
        }
        editor::ApplyTodoPriorityColors(true);
        // Tab stops: the list of stops, or one width; a text the model refuses gives "4".
        std::string stops = editor::stored::UseTabStopsInsteadOfSpacesInTabs ? std::string(model.Text("EDT_TabStops"))
                                                                              : std::to_string(model.Int("SPN_Tabul"));
        if (!TabStopsAccepted(stops)) stops = "4";
        source.SetTabStops(stops);
        source.EndUpdate();
        env.EndUpdate();
        documents::FileObjects().SetTabSpaces(stops);
        // Documents with live spelling check themselves again.
        documents::FileObjects().InvalidateSpelling();
        app::SaveMainSettings();
        foundation::SaveSelectionColors();
        if (AppliedHook()) AppliedHook()(g_foldingWasOn);
    };
    return form;
}

} // namespace settings
