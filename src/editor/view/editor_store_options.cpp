// Editor control options in the store: the load at start-up and the save, walking the
// value tables declared once here.
#include "editor/view/editor_store_options.h"

#include <utility>

#include "editor/model/memo_source.h"
#include "foundation/program_record.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"

namespace editor {

namespace stored {

// Moves the editor's options between the settings store and memory, where they live partly as
// plain variables in `stored` and partly in the shared memo environment and memo source option
// objects. The surface table is expanded once each as definitions, resets, reads and writes, so a
// single table entry drives all four; two flag tables do the same for option bits. A load does its
// work once until its guard is cleared, and reads the surface values first because later steps
// build option bits and priority styles from them. A save takes the current values from the same
// objects and variables.
#define VORLAN_DEFINE_STORED(kind, var, def) VORLAN_STORED_TYPE_##kind var = def;
VORLAN_EDITOR_SURFACE_OPTIONS(VORLAN_DEFINE_STORED)
#undef VORLAN_DEFINE_STORED

namespace {
constexpr std::array<int32_t, 10> kTodoLineDefaults = {0x000000FF, 0x00004EFF, 0x000073FF, 0x0000A4FF, 0x0000E2FF,
                                                       0x0008F4E7, 0x001DE1C2, 0x0036CA92, 0x0055AA53, 0x00738E19};
// A text colour of 0 also makes the style use the memo's font colour setting: the callers pass
// text == 0 to SetUseMemoFont. With these defaults that holds for indexes 4 to 7, which are
// priorities 5 to 8.
constexpr std::array<int32_t, 10> kTodoTextDefaults = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0,
                                                       0,          0,          0,          0x00FFFFFF, 0x00FFFFFF};
} // namespace

std::array<int32_t, 10> ToDoLinecolor = kTodoLineDefaults;
std::array<int32_t, 10> ToDoTextcolor = kTodoTextDefaults;

// Resets only the variables in `stored`. The shared option objects, the store and the load guard
// keep their state, so a new load still needs ResetLoadEditorOptions first.
void ResetEditorStoreOptions() {
#define VORLAN_RESET_STORED(kind, var, def) var = def;
    VORLAN_EDITOR_SURFACE_OPTIONS(VORLAN_RESET_STORED)
#undef VORLAN_RESET_STORED
    ToDoLinecolor = kTodoLineDefaults;
    ToDoTextcolor = kTodoTextDefaults;
}

} // namespace stored

namespace {

using foundation::ReadSettingBool;
using foundation::ReadSettingInteger;
using foundation::ReadSettingString;

// Set at the start of a load, not at its end, so a load that throws still counts as done until
// ResetLoadEditorOptions.
bool loadedThisRun = false;
TFontInstalledQuery fontInstalled;

// The name is the store key, used by both load and save; def is what the load passes as the
// default for that key.
struct TFlag {
    const char* name;
    bool def;
};

template <class Option>
struct TNamedFlag {
    Option member;
    TFlag flag;
};

// Memo flags with a value of their own, in the order of the load.
const std::vector<TNamedFlag<TMemoOption>>& MemoFlags() {
    // Built on the first call and shared by load and save, so both cover the same keys.
    // moDrawMargin, moHideInvisibleLines and moSkipSelTextUpdate are absent because
    // LoadEditorOptions sets them by itself.
    static const std::vector<TNamedFlag<TMemoOption>> flags = {
        {moDrawLineBookmarks, {"moDrawLineBookmarks", false}}, {moDblClickLine, {"moDblClickLine", false}},
        {moTripleClick, {"moTripleClick", true}},             {moOverwriteCaret, {"moOverwriteCaret", true}},
        {moLeftIndent, {"moLeftIndent", false}},              {moDisableDrag, {"moDisableDrag", false}},
        {moSelectOnlyText, {"moSelectOnlyText", false}},      {moNotePadCursorStyle, {"moNotePadCursorStyle", true}},
        {moBreakWordAtMargin, {"moBreakWordAtMargin", false}}, {moWrapWithIndent, {"moWrapWithIndent", false}},
        {moDisableInvertedSel, {"moDisableInvertedSel", false}}, {moShowScrollHint, {"moShowScrollHint", true}},
        {moExtendedSel, {"moExtendedSel", true}},             {moLimitLineNumbers, {"moLimitLineNumbers", true}},
    };
    return flags;
}

// The counterpart of MemoFlags for the memo source. soOverwriteBlocks and soUndoOnlyChanges are
// not listed: the load switches them on without asking the store, and the save writes no key for
// them.
const std::vector<TNamedFlag<TStringsOption>>& SourceFlags() {
    static const std::vector<TNamedFlag<TStringsOption>> flags = {
        {soBackUnindents, {"soBackUnindents", true}},       {soGroupUndo, {"soGroupUndo", true}},
        {soBeyondFileEnd, {"soBeyondFileEnd", false}},      {soAutoIndent, {"soAutoIndent", true}},
        {soSmartTab, {"soSmartTab", false}},                {soPersistentBlocks, {"soPersistentBlocks", false}},
        {soLimitEOL, {"soLimitEOL", true}},                 {soUseTabCharacter, {"soUseTabCharacter", false}},
        {soCursorOnTabs, {"soCursorOnTabs", false}},        {soOptimalFill, {"soOptimalFill", true}},
        {soCursorAlwaysOnTabs, {"soCursorAlwaysOnTabs", false}}, {soUsePrevIndent, {"soUsePrevIndent", true}},
        {soRetainColumn, {"soRetainColumn", true}},
    };
    return flags;
}

constexpr const char* kWordDelimiters = "/\"{}+-*():=,;><$.#[]^@&~|%'";
constexpr int32_t kSystemWindowColor = -16777211;

void ReadSurfaceValues() {
    using namespace stored;
// #var turns the variable's own name into its store key, so renaming a variable in the table also
// renames its key and leaves the value saved under the old one unread.
#define VORLAN_READ_Bool(var, def) var = ReadSettingBool(kEditorSection, #var, def);
#define VORLAN_READ_Integer(var, def) var = ReadSettingInteger(kEditorSection, #var, def);
#define VORLAN_READ_Colour(var, def) var = foundation::ReadSettingColor(kEditorSection, #var, def);
#define VORLAN_READ_String(var, def) var = ReadSettingString(kEditorSection, #var, def);
// The kind column picks the reader by token pasting: an entry of kind Bool becomes
// VORLAN_READ_Bool. A new kind needs a reader here, a writer in WriteSurfaceValues and a
// VORLAN_STORED_TYPE_ macro.
#define VORLAN_READ_STORED(kind, var, def) VORLAN_READ_##kind(var, def)
    VORLAN_EDITOR_SURFACE_OPTIONS(VORLAN_READ_STORED)
#undef VORLAN_READ_STORED
#undef VORLAN_READ_Bool
#undef VORLAN_READ_Integer
#undef VORLAN_READ_Colour
#undef VORLAN_READ_String
    // Empty texts read as the defaults.
    if (CodeFoldingHtmlMode.empty()) CodeFoldingHtmlMode = "conservative";
    if (CodeFoldingScope.empty()) CodeFoldingScope = "html_js_php_css";
    for (int n = 0; n < 10; ++n) {
        ToDoLinecolor[static_cast<size_t>(n)] =
            foundation::ReadSettingColor(kEditorSection, "ToDoLinecolor_" + std::to_string(n), ToDoLinecolor[static_cast<size_t>(n)]);
        ToDoTextcolor[static_cast<size_t>(n)] =
            foundation::ReadSettingColor(kEditorSection, "ToDoTextcolor_" + std::to_string(n), ToDoTextcolor[static_cast<size_t>(n)]);
    }
}

// Mirrors ReadSurfaceValues key for key; the two must stay in step or a saved value will not be
// found by the next load.
void WriteSurfaceValues() {
    using namespace stored;
#define VORLAN_WRITE_Bool(var) foundation::WriteSettingBool(kEditorSection, #var, var);
#define VORLAN_WRITE_Integer(var) foundation::WriteSettingInteger(kEditorSection, #var, var);
#define VORLAN_WRITE_Colour(var) foundation::WriteSettingColor(kEditorSection, #var, var);
#define VORLAN_WRITE_String(var) foundation::WriteSettingString(kEditorSection, #var, var);
#define VORLAN_WRITE_STORED(kind, var, def) VORLAN_WRITE_##kind(var)
    VORLAN_EDITOR_SURFACE_OPTIONS(VORLAN_WRITE_STORED)
#undef VORLAN_WRITE_STORED
#undef VORLAN_WRITE_Bool
#undef VORLAN_WRITE_Integer
#undef VORLAN_WRITE_Colour
#undef VORLAN_WRITE_String
    for (int n = 0; n < 10; ++n) {
        foundation::WriteSettingColor(kEditorSection, "ToDoLinecolor_" + std::to_string(n), ToDoLinecolor[static_cast<size_t>(n)]);
        foundation::WriteSettingColor(kEditorSection, "ToDoTextcolor_" + std::to_string(n), ToDoTextcolor[static_cast<size_t>(n)]);
    }
}

// Tries the text on a throwaway TMemoSource and takes an exception as refusal, so a bad text from
// the store never reaches the shared source options.
bool TabStopsUsable(const std::string& text) {
    if (text.empty()) return false;
    try {
        TMemoSource probe;
        probe.SetTabStops(text);
        return true;
    } catch (...) {
        return false;
    }
}

// The ten "TodoPriority" styles, each added only when no style of that name exists yet.
void AddTodoPriorityStyles(TTextStyles& styles) {
    for (int p = 1; p <= 10; ++p) {
        const std::string name = "TodoPriority" + std::to_string(p);
        const int existing = FindTextStyle(styles, name);
        // Only the adding depends on whether the style exists; the colours and flags below are set
        // on a found style too, replacing what it had.
        TTextStyle& style = existing >= 0 ? styles.GetItem(existing) : styles.Add();
        style.SetName(name);
        const int32_t text = stored::ToDoTextcolor[static_cast<size_t>(p - 1)];
        style.SetColor(stored::ToDoLinecolor[static_cast<size_t>(p - 1)]);
        style.SetFontColor(text);
        style.SetFontStyle(0);
        style.SetUseMemoColor(false);
        style.SetUseMemoFont(text == 0);
        style.SetUpdateMemoColors(mcNone);
    }
}

} // namespace

void SetFontInstalledQuery(TFontInstalledQuery query) { fontInstalled = std::move(query); }

// Returns the name unchanged when no query is set or the font is installed. Otherwise a trailing "
// CE" in any letter case is dropped if the shorter name is installed: "Arial CE" becomes "Arial".
// When neither is installed the original name comes back, so the result is not proof that the font
// exists.
foundation::AnsiString ResolveEditorFontName(const foundation::AnsiString& name) {
    if (!fontInstalled || fontInstalled(name)) return name;
    // More than three characters are required so that the name left after cutting the suffix is
    // not empty.
    if (name.size() > 3) {
        std::string tail = name.substr(name.size() - 3);
        for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (tail == " CE") {
            const foundation::AnsiString shorter = name.substr(0, name.size() - 3);
            if (fontInstalled(shorter)) return shorter;
        }
    }
    return name;
}

// Returns the index of the first style with that name, or -1. Adding or removing styles can make a
// kept index stale.
int FindTextStyle(const TTextStyles& styles, std::string_view name) {
    for (int i = 0; i < styles.Count(); ++i)
        if (styles.GetItem(i).Name() == name) return i;
    return -1;
}

void ResetLoadEditorOptions() { loadedThisRun = false; }
bool EditorOptionsLoaded() { return loadedThisRun; }

// Returns true when this call did the load and false when an earlier one already had, in which
// case nothing is read or changed.
bool LoadEditorOptions() {
    if (loadedThisRun) return false;
    loadedThisRun = true;
    TMemoEnvOptions& env = GetMemoEnvOptions();
    TMemoSourceOptions& source = GetMemoSourceOptions();
    env.BeginUpdate();
    source.BeginUpdate();
    // Closes both updates on every way out, an exception included, in the reverse order of their
    // opening.
    struct TEnd {
        TMemoEnvOptions& env;
        TMemoSourceOptions& source;
        ~TEnd() {
            source.EndUpdate();
            env.EndUpdate();
        }
    } end{env, source};

    env.SetColor(foundation::ReadSettingColor(kEditorSection, "EditorBackGroundColor", kSystemWindowColor));
    // Must come before the steps below: they use CodeFoldingEnabled, UseTTFFontInDCM and the to-do
    // colours it reads.
    ReadSurfaceValues();

    // Starts from the current options, so members not set below keep their value.
    TMemoOptions options = env.Options();
    options.Include(moSkipSelTextUpdate);
    options.Set(moDrawMargin, ReadSettingBool(kEditorSection, "moDrawMargin", false));
    // This option has no key of its own; it follows CodeFoldingEnabled, which is saved with the
    // surface values.
    options.Set(moHideInvisibleLines, stored::CodeFoldingEnabled);
    for (const auto& f : MemoFlags()) options.Set(f.member, ReadSettingBool(kEditorSection, f.flag.name, f.flag.def));
    env.SetOptions(options);
    env.SetUseMonoFont(!stored::UseTTFFontInDCM);

    TFont font = env.Font();
    // Settings of a version before 6 start again from the editor's default font.
    if (foundation::SettingsPredateV6) {
        // Written to the store before the reads below, so that they pick up the new name and size.
        foundation::WriteSettingString(kEditorSection, "FontName", kDefaultEditorFontName);
        foundation::WriteSettingInteger(kEditorSection, "FontSize", 11);
    }
    // The default is the fixed-pitch face the program ships with, whatever else the
    // machine has installed.
    font.Name = ResolveEditorFontName(ReadSettingString(kEditorSection, "FontName", kDefaultEditorFontName));
    font.SetSize(ReadSettingInteger(kEditorSection, "FontSize", 11));
    // Keeps the low byte only: 238 stays 238, while 300 would become 44.
    font.Charset = ReadSettingInteger(kEditorSection, "FontCharset", 238) & 0xFF;
    env.SetFont(font);

    AddTodoPriorityStyles(env.TextStyles());
    // Addresses a style by position, so the count is checked first; it includes the priority
    // styles just added.
    if (env.TextStyles().Count() > 15) {
        TTextStyle& marked = env.TextStyles().GetItem(15);
        marked.SetFontColor(foundation::ThemeSelectionTextColor());
        marked.SetColor(foundation::ThemeSelectionBackColor());
    }
    env.SetGutterWidth(ReadSettingInteger(kEditorSection, "GutterWidth", 34));
    env.SetMarginPos(ReadSettingInteger(kEditorSection, "MarginPos", 70));
    env.SpecialSymbols().SetSpaceChar(static_cast<char>(183));
    env.SpecialSymbols().SetTabChar(static_cast<char>(155));

    // Built from a fresh set, unlike the memo options above, so the source's earlier options are
    // not carried over.
    TStringsOptions so;
    so.Include(soOverwriteBlocks);
    so.Include(soLimitEOL);
    source.SetKeepTrailingBlanks(true);
    source.SetDelimeters(kWordDelimiters);
    for (const auto& f : SourceFlags()) so.Set(f.member, ReadSettingBool(kEditorSection, f.flag.name, f.flag.def));
    so.Include(soUndoOnlyChanges);
    source.SetOptions(so);
    source.SetBlockIndent(ReadSettingInteger(kEditorSection, "IndentSteps", 1));
    const std::string tabs = ReadSettingString(kEditorSection, "TabStopSpaces", "4");
    // An empty or refused text falls back to "4".
    source.SetTabStops(TabStopsUsable(tabs) ? tabs : "4");
    return true;
}

void SaveEditorOptions() {
    const TMemoEnvOptions& env = GetMemoEnvOptions();
    const TMemoSourceOptions& source = GetMemoSourceOptions();
    // All writes, the surface values included, go through one WriteSettingsAtomically call, so new
    // options belong inside this lambda.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString(kEditorSection, "FontName", env.Font().Name);
        foundation::WriteSettingInteger(kEditorSection, "FontSize", env.Font().Size());
        foundation::WriteSettingInteger(kEditorSection, "FontCharset", env.Font().Charset & 0xFF);
        foundation::WriteSettingColor(kEditorSection, "EditorBackGroundColor", env.Color());
        const TMemoOptions options = env.Options();
        foundation::WriteSettingBool(kEditorSection, "moDrawMargin", options.Has(moDrawMargin));
        for (const auto& f : MemoFlags()) foundation::WriteSettingBool(kEditorSection, f.flag.name, options.Has(f.member));
        const TStringsOptions so = source.Options();
        for (const auto& f : SourceFlags()) foundation::WriteSettingBool(kEditorSection, f.flag.name, so.Has(f.member));
        foundation::WriteSettingInteger(kEditorSection, "GutterWidth", env.GutterWidth());
        foundation::WriteSettingInteger(kEditorSection, "MarginPos", env.MarginPos());
        foundation::WriteSettingInteger(kEditorSection, "IndentSteps", source.BlockIndent());
        foundation::WriteSettingString(kEditorSection, "TabStopSpaces", source.TabStops());
        WriteSurfaceValues();
    });
}

// Carries the to-do colours now in `stored` over to the priority styles without touching the
// store; with updateStyles false it does nothing.
void ApplyTodoPriorityColors(bool updateStyles) {
    if (!updateStyles) return;
    TTextStyles& styles = GetMemoEnvOptions().TextStyles();
    styles.BeginUpdate();
    for (int p = 1; p <= 10; ++p) {
        int index = FindTextStyle(styles, "TodoPriority" + std::to_string(p));
        if (index < 0) {
            styles.Add().SetName("TodoPriority" + std::to_string(p));
            // Add appends, so the new style is the last one.
            index = styles.Count() - 1;
        }
        TTextStyle& style = styles.GetItem(index);
        const int32_t text = stored::ToDoTextcolor[static_cast<size_t>(p - 1)];
        style.SetColor(stored::ToDoLinecolor[static_cast<size_t>(p - 1)]);
        // The font style is touched only when the text colour differs: a changed colour turns the
        // text bold, an unchanged one leaves the font style as it was.
        if (style.Font().Color != text) {
            style.SetFontColor(text);
            style.SetFontStyle(fsBold);
        }
        style.SetUpdateMemoColors(mcNone);
        style.SetUseMemoColor(false);
        style.SetUseMemoFont(text == 0);
    }
    styles.EndUpdate();
}

} // namespace editor
