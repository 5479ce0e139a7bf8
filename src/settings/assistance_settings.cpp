/*
 * Describes the dialog for code hints, tag completion and related editing aids as data: pages,
 * rows and restore commands. AssistanceSettingsForm sets up the pages and passes one row list
 * through the page functions, which append to it in turn. A row ties a named control to a stored
 * section and value, and some rows add a binding that converts between a control position and a
 * global option. Rows refer to one another by control name for enabling and to pages by id for
 * restoring, so those strings must agree across the functions. Two text helpers serve the delay
 * label and the check of a user-written construct.
 */
#include "settings/assistance_settings.h"

#include <cmath>

#include "app/main_settings.h"
#include "foundation/global_options.h"
#include "settings/program_settings.h"
#include "settings/row_builders.h"
#include "language/tag_data_factory.h"

namespace settings {

using namespace rows;

namespace {

// These ids join the parts of the form: rows use them as their page, restorePage and
// alsoRestoredBy use them to name a restore group, and AssistanceSettingsForm lists them in its
// pages and restore items. Use the constants rather than the text, so that a row cannot drift away
// from its page.
constexpr const char* kTags = "TAB_DynamHelpSett";
constexpr const char* kPhp = "TAB_DynAttrPHP";
constexpr const char* kScripts = "TAB_DynAttrScript";
constexpr const char* kCss = "TAB_FacilsConstSett";
constexpr const char* kComplete = "TAB_FacComplete";
constexpr const char* kCodeFormat = "TAB_CodeFormat";

// Makes one row out of several buttons that share a single setting. names and captions are matched
// by index, and that index is also the value the binding reads and writes, so both lists must keep
// the same length and order.
TControlRow Group(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  std::vector<std::string> names, std::vector<std::string> captions, const std::string& section,
                  const std::string& value, TBinding binding, std::optional<TValue> restore) {
    // Combo supplies the common fields. Its section and value are passed empty here and filled in
    // below, together with the binding and the button names.
    TControlRow row = Combo(page, group, name, caption, "", "", std::move(captions), std::move(restore));
    row.kind = TControlKind::RadioGroup;
    row.names = std::move(names);
    row.section = section;
    row.value = value;
    row.binding = std::move(binding);
    return row;
}

// A number stored as one of `stored` by the index of its button; others show `fallback`.
TBinding MappedBinding(int32_t* variable, std::vector<int> stored, int fallback) {
    // The list is copied into both functions, but the variable is held by pointer, so it must
    // outlive the rows; the callers here pass global options. With stored {0, 2, 1}, a variable of
    // 2 is found at index 1 and selects the second button.
    return {[variable, stored, fallback]() -> TValue {
                for (size_t i = 0; i < stored.size(); ++i)
                    if (stored[i] == *variable) return static_cast<int>(i);
                // The fallback is a button index, not a stored number. It only affects what is
                // shown: reading does not change the variable.
                return fallback;
            },
            [variable, stored](const TValue& v) {
                const int i = std::get<int>(v);
                // An index outside the list leaves the variable alone. This matters for a group
                // whose fallback is -1, where having no button selected must not overwrite the
                // stored number.
                if (i >= 0 && i < static_cast<int>(stored.size())) *variable = stored[static_cast<size_t>(i)];
            }};
}

// Rows of the tag page: first the hint mode with the controls that depend on it, then the contents
// of the hint list, and last some hidden rows.
void TagRows(std::vector<TControlRow>& r) {
    const std::string g = "Ogólne ustawienia";
    // The buttons are not in the order of the stored numbers: the first (off) stores 0, the second
    // (hints for tags, attributes and values) stores 2 and the third (help) stores 1. Reordering
    // the buttons means reordering {0, 2, 1} with them, or existing settings would select another
    // mode.
    TControlRow mode = Group(kTags, g, "CodeInsightMode", "",
                             {"CHK_TipsCode", "CHK_CodeI", "CHK_HTMLTips"},
                             {"Wyłącz funkcje dynamicznych podpowiedzi", "Podpowiedzi do znaczników, atrybutów i wartości",
                              "Dynamiczna pomoc do znaczników i atrybutów"},
                             "Editor", "CodeInsight_Hint", MappedBinding(&foundation::CodeInsight_Hint, {0, 2, 1}, 0), 1);
    mode.alsoRestoredBy = {};
    r.push_back(mode);
    TControlRow click = Check(kTags, g, "CHK_CodeINotOnClick", "Nie wyświetlaj automatycznie przy klikaniu", "Editor",
                              "CodeINotOnClick", false);
    // This names one button of the group above, not the group itself, so the box depends on the
    // second mode being selected.
    click.enabledBy = "CHK_CodeI";
    r.push_back(click);
    // Positions of half a second from 0.5 s.
    TControlRow track = Spin(kTags, g, "Track", "Wyświetlaj po:", "", "", 0, 7, 2);
    track.section = "Editor";
    track.value = "CodeInsight_Hints_Delay_msec";
    // The control holds a position from 0 to 7 while the option holds milliseconds, so both
    // directions convert. Position 0 writes 500, position 2 writes 1500 and position 7 writes
    // 4000. DelayTrackLabel uses the same scale.
    track.binding = {[]() -> TValue {
                         // Dividing by 500.0 keeps the fraction, so a delay between two steps goes
                         // to the nearest one: 1700 ms gives 2.4 and shows position 2, 1800 ms
                         // gives 2.6 and shows position 3. Applying position 2 then stores 1500.
                         return static_cast<int>(std::lround(foundation::CodeInsight_Hints_Delay_msec / 500.0 - 1));
                     },
                     [](const TValue& v) { foundation::CodeInsight_Hints_Delay_msec = std::get<int>(v) * 500 + 500; }};
    track.enabledBy = "CHK_TipsCode";
    // The condition is inverted: CHK_TipsCode is the button that turns hints off, so the delay is
    // available in either of the other two modes.
    track.enabledWhen = false;
    r.push_back(track);
    // The button index is cast straight to the enumeration and back, without a table like the one
    // in MappedBinding. The buttons must therefore stay in the order of the enumeration's values.
    r.push_back(Group(kTags, g, "TagsHelpSource", "Źródło pomocy:",
                      {"RAD_TagsHelpSource_MDN", "RAD_TagsHelpSource_W3C", "RAD_TagsHelpSource_W3S"},
                      {"MDN (Mozilla)", "W3C HTML", "www.w3schools.com"}, "Editor", "TagHelpSource",
                      {[]() -> TValue { return static_cast<int>(foundation::TagHelpSource); },
                       [](const TValue& v) { foundation::TagHelpSource = static_cast<foundation::TTagHelpSource>(std::get<int>(v)); }},
                      0));

    const std::string l = "Lista znaczników, atrybutów i zdarzeń";
    // Rows like this one have no binding set here; the section and value name tie the box to its
    // setting. Changing the value name would point the box at a different stored entry.
    r.push_back(Check(kTags, l, "CHK_Code_Insight_ShowNsPrefixes", "Wyświetlaj prefiksy przestrzeni nazw na liście", "Editor",
                      "CodeInsightShowNsPrefixes", true));
    // std::nullopt leaves the row without a restore value, unlike the neighbours that pass true.
    r.push_back(Check(kTags, l, "CHK_Code_Insight_ShowOnlySubtags", "Wyświetlaj znaczniki zależnie od kontekstu", "Editor",
                      "CodeInsightShowOnlySubtags", std::nullopt));
    r.push_back(Check(kTags, l, "CHK_Code_Insight_MatchTypedPattern", "Zawężaj do wpisanego fragmentu nazwy", "Editor",
                      "Code_Insight_MatchTypedPattern", true));
    r.push_back(Check(kTags, l, "CHK_Code_Insight_ShowXMLs", "Wyświetlaj xml:space i xml:lang na liście", "Editor",
                      "CodeInsightShowXMLs", true));
    r.push_back(Check(kTags, l, "CHK_Code_Insight_ShowXmlNs", "Wyświetlaj xmlns: na liście atrybutów", "Editor",
                      "CodeInsightShowXmlNs", true));
    r.push_back(Check(kTags, l, "CHK_Code_Insight_ShowEventsOnAttrList", "Wyświetlaj zdarzenia na liście atrybutów", "Editor",
                      "Code_Insight_ShowEventsOnAttrList", std::nullopt));
    // One suffix builds both the control name and the stored name: "Mouse" gives
    // CHK_Code_Insight_ShowEventsOnAttrList_Mouse and Code_Insight_ShowEventsOnAttrList_Mouse.
    // Changing a suffix therefore changes the key under which the setting is kept.
    for (const auto& [suffix, caption, hidden] :
         std::vector<std::tuple<const char*, const char*, bool>>{{"Keyboard", "zdarzenia klawiatury", false},
                                                                 {"Mouse", "zdarzenia myszy", false},
                                                                 {"Focus", "zdarzenia fokusa", false},
                                                                 {"General", "pozostałe", false},
                                                                 {"DataBinding", "data binding (MSIE)", true},
                                                                 {"Editing", "edycji strony (MSIE)", true}}) {
        TControlRow row = Check(kTags, l, std::string("CHK_Code_Insight_ShowEventsOnAttrList_") + suffix, caption, "Editor",
                                std::string("Code_Insight_ShowEventsOnAttrList_") + suffix, std::nullopt);
        // Each event category depends on the general event box added just before the loop, the
        // hidden categories included.
        row.enabledBy = "CHK_Code_Insight_ShowEventsOnAttrList";
        // The two MSIE categories are hidden but still added as rows, so their settings stay part
        // of the form.
        row.hidden = hidden;
        r.push_back(row);
    }
    // Hidden boxes that carry their settings through.
    for (const auto& [name, value, restore] : std::vector<std::tuple<const char*, const char*, std::optional<TValue>>>{
             {"CHK_Code_Insight_HideDeprTags", "CodeInsightHideDeprTags", std::nullopt},
             {"CHK_Code_Insight_HideExtensionTags", "CodeInsightHideExtensionTags", std::nullopt},
             {"CHK_Code_Insight_HideDeprAttrs", "Code_Insight_HideDeprAttrs", std::nullopt},
             {"CHK_Code_Insight_HideExtensionAttrs", "Code_Insight_HideExtensionAttrs", std::nullopt},
             {"CHK_Code_Insight_HideExtensionEvents", "Code_Insight_HideExtensionEvents", std::nullopt},
             {"CHK_Html_Hint_Attrs", "HTML_Hint_Attrs", true},
             {"CHK_Html_Hint_HideEvents", "HTML_Hint_HideEvents", std::nullopt}}) {
        // Control and stored names are listed side by side because one cannot be derived from the
        // other: some keys begin with "CodeInsight", others with "Code_Insight_" or "HTML_". The
        // caption is empty since the box is not shown.
        TControlRow row = Check(kTags, l, name, "", "Editor", value, restore);
        row.hidden = true;
        r.push_back(row);
    }
}

// Rows of the PHP page: what the hint list offers, how strictly argument types must match, and the
// help shown in tips.
void PhpRows(std::vector<TControlRow>& r) {
    const std::string g = "Dynamiczne podpowiedzi do PHP";
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowPhpConstants", "Wyświetlaj stałe PHP na liście", "Editor",
                      "Code_Insight_PHP_ShowPhpConstants", false));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowApacheVariablesServer", "Wyświetlaj zmienne serwera dotyczące serwera",
                      "Editor", "Code_Insight_PHP_ShowApacheVariablesServer", true));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowApacheVariablesRequest", "Wyświetlaj zmienne serwera typu (request)",
                      "Editor", "Code_Insight_PHP_ShowApacheVariablesRequest", true));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowPhpVariables", "Wyświetlaj zmienne PHP", "Editor",
                      "Code_Insight_PHP_ShowPhpVariables", true));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowFunctions", "Wyświetlaj funkcje PHP z kategorii:", "Editor",
                      "Code_Insight_PHP_ShowFunctions", true));
    // Shown as a list of groups with check boxes by the dialog.
    TControlRow groups = Edit(kPhp, g, "LST_PHP_FunctionGroups", "", "Editor", "Code_Insight_PHP_FunctionGroups", std::nullopt);
    // Hiding the row keeps its plain text field out of the page, since the dialog presents this
    // setting in its own way. The row must stay, as it carries the stored text.
    groups.hidden = true;
    r.push_back(groups);
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_OnlyPhp3Functions", "Wyświetlaj tylko funkcje zgodne z PHP 3", "Editor",
                      "Code_Insight_PHP_OnlyPhp3Functions", false));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_ShowFunctionResultType", "Wyświetlaj zwracany typ dla funkcji PHP",
                      "Editor", "Code_Insight_PHP_ShowFunctionResultType", std::nullopt));
    // The numbers equal the button indexes here, so the mapping serves as a range check: a stored
    // 7 selects the second button instead of none, and an index outside 0 to 2 is not written.
    r.push_back(Group(kPhp, g, "PhpTypeCompatibility", "Zgodność typów:",
                      {"RAD_Code_Insight_PHP_FunctionArgumentsTypeCompatibility_0",
                       "RAD_Code_Insight_PHP_FunctionArgumentsTypeCompatibility_1",
                       "RAD_Code_Insight_PHP_FunctionArgumentsTypeCompatibility_2"},
                      {"wyświetlaj tylko absolutnie zgodne typem", "wyświetlaj zgodne oraz kompatybilne typem",
                       "wyświetlaj wszystkie"},
                      "Editor", "Code_Insight_PHP_FunctionArgumentsTypeCompatibility",
                      MappedBinding(&foundation::Code_Insight_PHP_FunctionArgumentsTypeCompatibility, {0, 1, 2}, 1), 1));
    r.push_back(Check(kPhp, g, "CHK_SlowerPhpBlockFind", "Nie traktuj ?> w cudzysłowie jako ogranicznika", "Editor",
                      "SlowerPhpBlockFind", std::nullopt));
    r.push_back(Check(kPhp, g, "CHK_Code_Insight_PHP_OnlyBeginningWithWrittenText", "Tylko frazy zaczynające się pod kursorem",
                      "Editor", "Code_Insight_PHP_OnlyBeginningWithWrittenText", std::nullopt));
    r.push_back(Check(kPhp, g, "CHK_CompletePHPTagWithNewLine", "Uzupełniając <? i <?php wstaw pustą linię", "Editor",
                      "CompletePHPTagWithNewLine", false));
    const std::string h = "Dynamiczna pomoc do PHP";
    r.push_back(Check(kPhp, h, "CHK_CodeTips_PHP_ShowFunctionArgumentsTypes", "Wyświetlaj typy argumentów w dymkach", "Editor",
                      "CodeTips_PHP_ShowFunctionArgumentsTypes", true));
    r.push_back(Check(kPhp, h, "CHK_CodeTips_PHP_BoldCurrentArgument", "Wyróżniaj bieżący argument funkcji", "Editor",
                      "CodeTips_PHP_BoldCurrentArgument", true));
}

// Rows of the script page. Several help rows depend on a box added earlier in the same group, and
// the last group mixes three ways of storing a choice: a text, a yes/no value and a number.
void ScriptRows(std::vector<TControlRow>& r) {
    const std::string g = "Dynamiczne podpowiedzi do JavaScript";
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_ShowGlobalFunctions", "Wyświetlaj listę globalnych funkcji JavaScript",
                      "Editor", "Code_Insight_JS_ShowGlobalFunctions", false));
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_ShowLocalFunctions", "Pokaż listę funkcji dokumentu i powiązanych",
                      "Editor", "Code_Insight_JS_ShowLocalFunctions", true));
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_AlphaSortPropertiesAndMethods", "Mieszaj właściwości z metodami sortując",
                      "Editor", "Code_Insight_JS_AlphaSortPropertiesAndMethods", true));
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_ShowGlobalProperties", "Wyświetlaj listę globalnych własności", "Editor",
                      "Code_Insight_JS_ShowGlobalProperties", false));
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_HideDeprecated", "Pomijaj własności oznaczone \"deprecated\"", "Editor",
                      "Code_Insight_JS_HideDeprecated", true));
    r.push_back(Check(kScripts, g, "CHK_Code_Insight_JS_HideInternal", "Pomijaj własności oznaczone \"internal\"", "Editor",
                      "Code_Insight_JS_HideInternal", true));
    const std::string h = "Dynamiczna pomoc do JavaScript";
    r.push_back(Check(kScripts, h, "CHK_CodeTips_JS_ShowCurrentObjectMethods", "Wyświetlaj metody i własności po kropce", "Editor",
                      "CodeTips_JS_ShowCurrentObjectMethods", true));
    TControlRow descr = Check(kScripts, h, "CHK_CodeTips_JS_ShowMethodsDescriptions", "Wyświetlaj opisy tych metod i własności",
                              "Editor", "CodeTips_JS_ShowMethodsDescriptions", true);
    // Descriptions and sorting both refine the list of methods and properties, so this row and the
    // next one depend on the box that turns that list on.
    descr.enabledBy = "CHK_CodeTips_JS_ShowCurrentObjectMethods";
    r.push_back(descr);
    TControlRow sort = Check(kScripts, h, "CHK_CodeTips_JS_AlphaSortPropertiesAndMethods", "Mieszaj właściwości z metodami sortując",
                             "Editor", "CodeTips_JS_AlphaSortPropertiesAndMethods", true);
    sort.enabledBy = "CHK_CodeTips_JS_ShowCurrentObjectMethods";
    r.push_back(sort);
    r.push_back(Check(kScripts, h, "CHK_CodeTips_JS_ShowCurrentObjectDescriptions", "Wyświetlaj opis pól, własności oraz obiektów",
                      "Editor", "CodeTips_JS_ShowCurrentObjectDescriptions", true));
    r.push_back(Check(kScripts, h, "CHK_CodeTips_JS_ShowCurrentFunctionArguments", "Wyświetlaj listę argumentów funkcji", "Editor",
                      "CodeTips_JS_ShowCurrentFunctionArguments", true));
    TControlRow bold = Check(kScripts, h, "CHK_CodeTips_JS_BoldCurrentArgument", "Wyróżniaj nazwę bieżącego argumentu", "Editor",
                             "CodeTips_JS_BoldCurrentArgument", true);
    // Highlighting the current argument only has a meaning while the argument list is shown.
    bold.enabledBy = "CHK_CodeTips_JS_ShowCurrentFunctionArguments";
    r.push_back(bold);

    const std::string o = "Pozostałe opcje";
    // The stored texts, in the order of the captions passed to Combo below; the first, empty one
    // stands for showing everything. The list is static because the binding's functions use it
    // without capturing it, after this function has returned.
    static const std::vector<std::string> versions = {"", "JS10", "JS11", "JS12", "JS13", "ECMA262"};
    TControlRow js = Combo(kScripts, o, "LST_Code_Insight_JS", "Wyświetlaj tylko metody i własności zgodne z:", "", "",
                           {"(pokazuj wszystkie)", "JavaScript 1.0", "JavaScript 1.1", "JavaScript 1.2", "JavaScript 1.3",
                            "ECMA Script 262"},
                           0);
    js.section = "Editor";
    js.value = "Code_Insight_JS_OnlyCompatibileWith";
    js.binding = {[]() -> TValue {
                      // The option keeps a text, so the position is found by comparing. "JS12"
                      // gives 3, and a text that is not in the list shows as position 0, the
                      // unrestricted choice.
                      for (size_t i = 0; i < versions.size(); ++i)
                          if (versions[i] == foundation::Code_Insight_JS_OnlyCompatibileWith) return static_cast<int>(i);
                      return 0;
                  },
                  [](const TValue& v) {
                      const int i = std::get<int>(v);
                      // A position outside the list leaves the stored text unchanged.
                      if (i >= 0 && i < static_cast<int>(versions.size()))
                          foundation::Code_Insight_JS_OnlyCompatibileWith = versions[static_cast<size_t>(i)];
                  }};
    r.push_back(js);
    // One yes/no setting shown as two buttons, which is why the row takes two names and two
    // captions but a single value name and a boolean restore value.
    r.push_back(Radio(kScripts, o, "RAD_ASP_DefaultLanguage_VBScript", "VBScript", "RAD_ASP_DefaultLanguage_JavaScript",
                      "JavaScript", "Editor", "ASP_DefaultLanguage_VBScript", true));
    // The fallback of -1 matches no button, so a stored number other than 0, 1 or 2 is shown as no
    // selection. MappedBinding does not write -1 back, so that number survives until a button is
    // chosen.
    TControlRow encode = Group(kScripts, o, "EncodeSpecialChars", "",
                               {"CHK_EncodeSpecialCharsInScript", "CHK_EncodeSpecialCharsInScriptApostrof",
                                "CHK_EncodeSpecialCharsInScriptNothing"},
                               {"Wstawiaj \\ w znacznikach w skryptach", "Używaj apostrofu ' zamiast \" dla atrybutów",
                                "Wstawiaj bez znaku \\"},
                               "Editor", "EncodeSpecialCharsInScriptNew",
                               MappedBinding(&foundation::EncodeSpecialCharsInScriptNew, {0, 1, 2}, -1), 0);
    // The row is shown on the script page but belongs to the restore command of the completion
    // page.
    encode.restorePage = kComplete;
    r.push_back(encode);
}

// Rows of the CSS and navigator page. Several of them are restored with another page, so the page
// a row is shown on does not tell which restore command covers it.
void CssRows(std::vector<TControlRow>& r) {
    const std::string g = "Dynamiczne podpowiedzi dla atrybutu STYLE i inne związane z CSS";
    TControlRow mode = Group(kCss, g, "StyleAttrMode", "",
                             {"RAD_Code_Insight_HTML_StyleAttrMode_0", "RAD_Code_Insight_HTML_StyleAttrMode_1",
                              "RAD_Code_Insight_HTML_StyleAttrMode_2"},
                             {"Tylko polecenie \"Edytuj styl...\"", "Dynamiczne podpowiedzi do CSS",
                              "Polecenie \"Edytuj styl\" oraz podpowiedzi CSS"},
                             "Editor", "Code_Insight_HTML_StyleAttrMode",
                             MappedBinding(&foundation::Code_Insight_HTML_StyleAttrMode, {0, 1, 2}, 2), 2);
    // Restoring the tag hints resets this row as well, because it decides what the hints offer for
    // the STYLE attribute.
    mode.alsoRestoredBy = {kTags};
    r.push_back(mode);
    TControlRow style = Check(kCss, g, "CHK_NoComments_Style", "Nie ukrywaj STYLE za pomocą komentarzy", "Editor",
                              "NoComments_Style", false);
    style.restorePage = kComplete;
    // CHK_Comments_Cdata is on the completion page and is added later by CompletionRows. Such
    // links work by control name across pages, so control names have to be unique in the whole
    // form.
    style.enabledBy = "CHK_Comments_Cdata";
    // The box is available only while the CDATA option is off.
    style.enabledWhen = false;
    r.push_back(style);
    TControlRow shortColour = Check(kCss, g, "CHK_CSSShortColorInsert", "Wstawiaj skrócone kolory w CSS, jeśli możliwe", "Editor",
                                    "CSSShortColorInsert", true);
    shortColour.restorePage = kComplete;
    r.push_back(shortColour);
    TControlRow span = Radio(kCss, g, "RAD_StyleInsertMode_Span", "<span style=\"...\">", "RAD_StyleInsertMode_Div",
                             "<div style=\"...\">", "Editor", "StyleInsertMode_Span", false);
    // Like the two rows before it, this one is about inserting code, and it is restored with the
    // completion aids rather than with the CSS hints.
    span.restorePage = kComplete;
    r.push_back(span);
    // As with the help source for tags, the index is cast directly to the enumeration, so the
    // buttons must follow the order of its values.
    TControlRow help = Group(kCss, g, "CSSHelpSource", "Źródło pomocy:",
                             {"RAD_CSSHelpSource_MDN", "RAD_CSSHelpSource_W3C", "RAD_CSSHelpSource_W3S"},
                             {"MDN (Mozilla)", "W3C CSS", "www.w3schools.com"}, "Editor", "CSSHelpSource",
                             {[]() -> TValue { return static_cast<int>(foundation::CSSHelpSource); },
                              [](const TValue& v) {
                                  foundation::CSSHelpSource = static_cast<foundation::TCSSHelpSource>(std::get<int>(v));
                              }},
                             0);
    // This places the choice in the restore group of the tag page, where the help source for tags
    // is also restored.
    help.restorePage = kTags;
    r.push_back(help);
    for (const auto& [name, value, restore] : std::vector<std::tuple<const char*, const char*, bool>>{
             {"CHK_HTML_Hint_CSS_ShowStandards", "HTML_Hint_CSS_ShowStandards", false},
             {"CHK_HTML_Hint_CSS_ShowCompatibility", "HTML_Hint_CSS_ShowCompatibility", true}}) {
        // Hidden rows without a caption: they keep two hint settings in the form, each with a
        // restore value, although the page shows no box for them.
        TControlRow row = Check(kCss, g, name, "", "Editor", value, restore);
        row.hidden = true;
        r.push_back(row);
    }
    const std::string n = "Nawigator dokumentów (nie tylko CSS)";
    // The navigator rows are stored under "Main", not "Editor" like the rows above. The section
    // says where a value is kept and has nothing to do with the page or group; the last row of
    // this group is under "Editor" again.
    r.push_back(Check(kCss, n, "CHK_Navigator_Alpha_Sorted", "Sortuj w nawigatorze", "Main", "Navigator_Alpha_Sorted", true));
    r.push_back(Check(kCss, n, "CHK_RefreshNavigatorOnFileSave", "Odświeżaj nawigatora przy zapisie", "Main",
                      "RefreshNavigatorOnFileSave", true));
    r.push_back(Check(kCss, n, "CHK_SeparateInheritedPhpMethodsInNavigatorTree", "Odziedziczone metody PHP w osobnej gałęzi",
                      "Main", "SeparateInheritedPhpMethodsInNavigatorTree", false));
    r.push_back(Check(kCss, n, "CHK_Navigator_DoNotShowScriptConstructs", "Bez konstrukcji skryptowych w nawigatorze", "Main",
                      "Navigator_DoNotShowScriptConstructs", false));
    r.push_back(Check(kCss, n, "CHK_ValueClickingInMemoAvailable", "Przejście do definicji po ALT+MYSZKA na funkcji", "Editor",
                      "ValueClickingInMemoAvailable", true));
}

// Rows of the completion page, plus one row that is shown on the formatting page. The first rows
// form a chain: the main switch governs the case options, and one of those governs a further box.
void CompletionRows(std::vector<TControlRow>& r) {
    const std::string g = "Uzupełnianie znaczników";
    // Shared by the four rows that set up completion itself. Restoring the tag page or the CSS
    // page resets them too, while the other rows of this page do not use the list.
    const std::vector<std::string> alsoBy = {kTags, kCss};
    TControlRow on = Check(kComplete, g, "CHK_HTML_Uzupelnianie", "Włącz funkcję uzupełniania znaczników", "Editor",
                           "Code_completion", true);
    on.alsoRestoredBy = alsoBy;
    r.push_back(on);
    TControlRow fix = Check(kComplete, g, "CHK_HTML_Uzupelnianie_FixXmlCase", "Poprawiaj, gdy błędna wielkość liter (w XML)",
                            "Editor", "CodeCompletion_AutoFixXmlTagCase", true);
    fix.alsoRestoredBy = alsoBy;
    fix.enabledBy = "CHK_HTML_Uzupelnianie";
    r.push_back(fix);
    TControlRow preserve = Radio(kComplete, g, "RAD_CodeCompletion_PreserveCase", "Zachowuj wielkość z wpisanej części znacznika",
                                 "RAD_CodeCompletion_ForceCase", "Wielkość liter z pliku definicyjnego i/lub ustawień", "Editor",
                                 "CodeCompletion_PreserveCase", false);
    preserve.alsoRestoredBy = alsoBy;
    // Both buttons of the pair follow the main completion switch.
    preserve.enabledBy = "CHK_HTML_Uzupelnianie";
    r.push_back(preserve);
    TControlRow entered = Check(kComplete, g, "CHK_CodeCompletion_ChangeEnteredPartWhenCaseForced",
                                "poprawiaj wielkość liter w części wpisanej", "Editor",
                                "CodeCompletion_ChangeEnteredPartWhenCaseForced", true);
    entered.alsoRestoredBy = alsoBy;
    // The name is that of the first button of the pair above. With enabledWhen set to false, the
    // box becomes available when the other button, which forces the letter case, is selected.
    entered.enabledBy = "RAD_CodeCompletion_PreserveCase";
    entered.enabledWhen = false;
    r.push_back(entered);
    TControlRow spaces = Check(kComplete, g, "CHK_CodeCompletion_InterpretSpacesAsClosingBraces",
                               "Traktuj naciśnięcie spacji tak jak klawisza >", "Editor",
                               "CodeCompletion_InterpretSpacesAsClosingBraces", std::nullopt);
    // This row also follows the main switch but, unlike the four before it, has no restore value
    // and is not restored from other pages.
    spaces.enabledBy = "CHK_HTML_Uzupelnianie";
    r.push_back(spaces);
    r.push_back(Check(kComplete, g, "CHK_Alt_Complete", "Uzupełniaj alt/title w <img/> przy wstawianiu grafik", "Main",
                      "ALT_Complete", true));
    // The tag-definition sets; the stored name is chosen with letter case ignored.
    TControlRow language = Edit(kComplete, g, "LST_DefaultLanguage",
                                "Domyślny język, gdy nie można rozpoznać na podstawie DOCTYPE ani \"xmlns\":", "Main",
                                "DefaultDocsLanguage", std::nullopt);
    // The row starts as a text field and becomes a list. What is stored remains the text of the
    // chosen entry, not its position, so a change in the order of the tag sets does not alter the
    // setting.
    language.kind = TControlKind::ListText;
    // The names are fetched when this function is called, not when the form is built, so the list
    // reflects the tag sets known at that moment. The model is not needed for it.
    language.itemsOf = [](const TSettingsModel&) {
        std::vector<AnsiString> names;
        language::TagDataFactory().GetTagSetNames(names);
        return std::vector<std::string>(names.begin(), names.end());
    };
    language.emptyWhenNone = true;
    r.push_back(language);
    r.push_back(Check(kComplete, g, "CHK_XmlTagsSpace", "Wstawiaj spację przed \"/>\" w XHTML/XML", "Editor",
                      "TagsXmlSpaceBeforeSlash", true));

    const std::string w = "Wstawianie znaczników i inne ułatwienia";
    // The angle brackets are part of the stored key, as in "<LI>_on_Enter" further down. Tidying
    // them up would lose the connection to values already saved.
    r.push_back(Check(kComplete, w, "Check_Ogolne_BR", "Wstawiaj znacznik <BR> po Enter", "Editor", "<BR>_on_Enter", false));
    r.push_back(Check(kComplete, w, "CHK_EmStrong", "Używaj <strong>, <em> zamiast <b>,<i>", "Main", "EmStrong", false));
    TControlRow script = Check(kComplete, w, "CHK_NoComments_Script", "Nie ukrywaj skryptów za pomocą komentarzy", "Editor",
                               "NoComments_Script", false);
    // The script counterpart of CHK_NoComments_Style in CssRows: both are available only while the
    // CDATA box is off. That box is added a little further down, which works because the link is
    // made by name.
    script.enabledBy = "CHK_Comments_Cdata";
    script.enabledWhen = false;
    r.push_back(script);
    r.push_back(Check(kComplete, w, "CHK_DoNotReposition_On_MetaBody_Insert", "Wstawiaj <META> i <BODY> w poz. kursora", "Editor",
                      "DoNotReposition_On_MetaBody_Insert", false));
    // Two rows depend on this control name, the one for scripts above and the one for styles on
    // the CSS page. Renaming it means changing both.
    r.push_back(Check(kComplete, w, "CHK_Comments_Cdata", "SCRIPT oraz STYLE do <![CDATA[ ... ]]>", "Editor", "Comments_Cdata",
                      false));
    r.push_back(Check(kComplete, w, "CHK_NewLIWhenEnter", "<li> w nowej linii, gdy Enter w linii z <li>", "Editor",
                      "<LI>_on_Enter", true));
    r.push_back(Check(kComplete, w, "CHK_NoNewLineAfterBR", "Nie przenoś do nowej linii po <BR>", "Editor", "NoNewLineAfterBR",
                      false));
    r.push_back(Check(kComplete, w, "CHK_SmallTags", "Wstawiaj znaczniki małymi literami", "Editor", "TagsLowerCase", true));
    r.push_back(Check(kComplete, w, "Check_Ogolne_Cudzyslowy", "Zamieniaj znaki \" ( { [ na podwójne", "Editor",
                      "Code_completion_quot", true));
    r.push_back(Check(kComplete, w, "Check_Ogolne_Cudzyslowy_SelectedOnly", "Zamieniaj \" ( { [ na podwójne gdy zaznaczenie",
                      "Editor", "Cudzyslowy_SelectedOnly", false));
    r.push_back(Check(kComplete, w, "CHK_CorrectBracketsToDoubleAlways", "Zamieniaj \" ( { [ na podwójne gdy sąsiadują", "Editor",
                      "CorrectBracketsToDoubleAlways", false));
    r.push_back(Check(kComplete, w, "CHK_DateUpdate", "Uaktualniaj datę w META przy zapisie", "Main", "Update_Date", true));
    r.push_back(Check(kComplete, w, "CHK_GenerUpdate", "Uaktualniaj pole Authoring-tool w META", "Main", "Update_Generator", true));
    r.push_back(Check(kComplete, w, "CHK_DontAsk_BadTagPlace", "Nie ostrzegaj przy zagnieżdżaniu znaczników", "Editor",
                      "Dont_Ask_Bad_Tag_Place", false));
    r.push_back(Check(kComplete, w, "CHK_Editor_Colors_UpperCase", "Szesnastkowe kody kolorów wielkimi literami", "Editor",
                      "Colors_UpperCase", true));
    r.push_back(Check(kComplete, w, "CHK_AddApostrofBeforeEvent", "Wartość zdarzenia w znaczniku apostrofami", "Editor",
                      "AddApostrofBeforeEvent", true));
    // Shown with the formatter presets, restored with the completion aids.
    TControlRow beautify = Edit(kCodeFormat, "Ustawienia formatowania skryptowych", "EDT_Filter_jsbeautifier", "Typy dokumentów do deminimizacji:", "Main",
                                "JSBeutify_File_Filter",
                                AnsiString("*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.js;*.json;"
                                           "*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.php;*.php3;*.php4;"
                                           "*.phtml;*.phtm3;*.php5;*.phtml5;*.rss;*.cfm;*.cfml;*.asp;*.aspx;*.jsp"));
    // The formatting page has no restore command of its own in AssistanceSettingsForm, so without
    // this line no command there would cover the file filter.
    beautify.restorePage = kComplete;
    r.push_back(beautify);
}

} // namespace

// Turns a position of the delay control into its label. It counts in tenths of a second with whole
// numbers, so the decimal comma does not depend on the locale: position 0 gives "0,5 s", position
// 2 gives 15 tenths and "1,5 s", position 7 gives "4,0 s".
std::string DelayTrackLabel(int position) {
    // The limits repeat the 0 to 7 range of the Track row in TagRows. If that range or its 500 ms
    // step changes, this function has to change with it.
    if (position < 0 || position > 7) return "??? s";
    const int tenths = (position + 1) * 5;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " s";
}

// Returns the message to show, or an empty string when the text is acceptable. It looks only for
// the placeholders and does not judge the rest of the text.
std::string UserConstructProblem(const std::string& text) {
    // Counts different placeholders, not occurrences: "%s and %s" counts as one and passes, while
    // "%s and %h" counts as two and is refused. Letter case matters, so "%h" together with "%H" is
    // also two.
    int kinds = 0;
    for (const char* p : {"%s", "%h", "%H", "%x"})
        if (text.find(p) != std::string::npos) ++kinds;
    if (kinds == 0)
        return "Wpisany ciąg znaków musi zawierać jeden z symboli (%s, %h, %H, %x) jako oznaczenie miejsca, w którym zostanie "
               "wstawiony znacznik.";
    if (kinds > 1) return "Wpisany ciąg znaków musi zawierać tylko jeden z symboli (%s, %h, %H, %x)!";
    return {};
}

// Builds a new form on each call. The rows hold only names and functions that reach global
// options, so no state is kept between calls apart from the static version list in ScriptRows.
TSettingsForm AssistanceSettingsForm() {
    TSettingsForm form;
    form.formName = "FRM_SettingsUlatw";
    form.caption = "Podpowiedzi kodu, formatowanie kodu, ułatwienia, inne";
    form.helpTopic = 1050;
    // Each row finds its page through the id given here, so an id used by a row must appear in
    // this list.
    form.pages = {{kTags, "Znaczniki"},
                  {kPhp, "PHP"},
                  {kScripts, "Skrypty"},
                  {kCss, "CSS i nawigator"},
                  {kComplete, "Uzupełnianie i inne"},
                  {kCodeFormat, "Formatowanie kodu"}};
    // The calls append to one list, so their order sets the order of the rows. It does not decide
    // the page: CompletionRows also adds the row for the formatting page.
    TagRows(form.rows);
    PhpRows(form.rows);
    ScriptRows(form.rows);
    CssRows(form.rows);
    CompletionRows(form.rows);
    // Each entry pairs a menu caption with the page id whose rows it restores and the question
    // asked first. Rows shown elsewhere join in through restorePage or alsoRestoredBy.
    form.restoreItems = {
        {"Znaczniki", kTags, {"Czy na pewno chcesz przywrócić domyślne ustawienia dynamicznych podpowiedzi dla znaczników?"}},
        {"PHP", kPhp, {"Czy na pewno chcesz przywrócić domyślne ustawienia dynamicznych podpowiedzi w PHP?"}},
        {"Skrypty", kScripts, {"Czy na pewno chcesz przywrócić domyślne ustawienia dynamicznych podpowiedzi w skryptach?"}},
        {"CSS i nawigator", kCss, {"Czy na pewno chcesz przywrócić domyślne ustawienia dynamicznych podpowiedzi w CSS?"}},
        {"Uzupełnianie i inne", kComplete, {"Czy na pewno chcesz przywrócić domyślne ustawienia dodatkowych ułatwień?"}},
    };
    // Runs after the controls have been written to their settings. Saving comes first, so the
    // settings are already handed over for storage when the hook lets the rest of the program
    // react.
    form.afterApply = [](TSettingsModel&) {
        app::SaveMainSettings();
        // The code-insight delay reaches the data module's timer.
        RunProgramSettingsAppliedHook();
    };
    return form;
}

} // namespace settings
