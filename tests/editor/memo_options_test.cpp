// Text model properties with side effects, the global text and search options with
// their storage, code templates and the number input logic.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "editor/model/memo_options.h"
#include "editor/model/memo_source.h"
#include "editor/model/number_input.h"
#include "foundation/settings_store.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;

// Sets options of the text model and its helpers to good and bad values and checks what is kept,
// refused or passed on. Values go either straight into one model or into the global options, which
// hand them to the models that follow them; the store tests write options to the settings and read
// them into a fresh object. The later tests cover number input and the lookup and choice of code
// templates. The global options, the search options and the list of template sets are shared by
// the whole process, so a test that changes them puts them back.
TEST(MemoSourceProperties, TabStopsAreCheckedAndABadListKeepsTheOldOne) {
    TMemoSource model;
    // Stops are 1-based column numbers; the model counts 0-based columns.
    model.SetTabStops("5,9,13");
    EXPECT_EQ(model.GetTabStop(0), 4);
    EXPECT_EQ(model.GetTabStop(2), 12);
    // Past the last stop the last gap repeats: 13 - 9 is 4, so column 12 is followed by 16.
    EXPECT_EQ(model.GetTabStop(3), 16) << "continued at the last interval";
    // Stops have to rise strictly and the first must lie above 1, since stop 1 would be column 0,
    // where the line starts. The getter must still give the old list after each refusal.
    for (const char* bad : {"9,5", "0,5", "1,5", "5,5", "-2"}) {
        try {
            model.SetTabStops(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const foundation::Error& e) {
            EXPECT_STREQ(e.what(), "Invalid Tab Rack");
        }
        EXPECT_EQ(model.TabStops(), "5,9,13");
    }
    try {
        // Text that is no number fails in the conversion, with a message of its own, and leaves
        // the old stops in force as well.
        model.SetTabStops("5,x");
        ADD_FAILURE();
    } catch (const foundation::Error& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(model.GetTabStop(1), 8);
    model.SetTabStops("9,17");
    EXPECT_EQ(model.GetTabStop(0), 8) << "the column after eight blanks";
    EXPECT_EQ(model.GetTabStop(2), 24);
    // A single number is read differently from a list: in "5,9,13" the 5 means column 4, but alone
    // it is a width, so the stops are 5, 10 and so on.
    model.SetTabStops("5");
    EXPECT_EQ(model.GetTabStop(0), 5) << "one number is the tab width";
    EXPECT_EQ(model.GetTabStop(1), 10);
}

TEST(MemoSourceProperties, SimpleValuesAreKeptInRange) {
    TMemoSource model;
    // The range is 1 to 10, and a value outside it does not go to the nearest end: 11 gives 8, not
    // 10. Block indent and undo limit below are raised to 0 when negative.
    for (auto [in, out] : {std::pair{0, 8}, std::pair{11, 8}, std::pair{-1, 8}, std::pair{4, 4}, std::pair{10, 10}}) {
        model.SetSpacesInTab(in);
        EXPECT_EQ(model.SpacesInTab(), out) << in;
    }
    model.SetBlockIndent(-3);
    EXPECT_EQ(model.BlockIndent(), 0);
    model.SetUndoLimit(-5);
    EXPECT_EQ(model.UndoLimit(), 0);
}

// The position counts from 1. Blank and tab are delimiters although the given text does not name
// them, and a position past the end of the text is none.
TEST(MemoSourceProperties, DelimitersAreTheControlCharactersPlusTheText) {
    TMemoSource model;
    model.SetDelimeters(";,");
    EXPECT_TRUE(model.IsDelimiter(";", 1));
    EXPECT_TRUE(model.IsDelimiter(",", 1));
    EXPECT_TRUE(model.IsDelimiter(" ", 1));
    EXPECT_TRUE(model.IsDelimiter("\t", 1));
    EXPECT_FALSE(model.IsDelimiter(".", 1));
    EXPECT_FALSE(model.IsDelimiter("a", 2));
}

TEST(MemoSourceProperties, ReadOnlyChangeIsNotified) {
    test::RecordingNotifier view;
    TMemoSource model;
    model.RegisterNotifier(&view, false);
    model.SetReadOnly(true);
    // Setting the same value again must not send a second notice.
    model.SetReadOnly(true);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].state.Has(msReadOnlyChanged));
    EXPECT_EQ(view.notices[0].kind, ckReadOnly);
}

TEST(MemoSourceProperties, FileNameChangeIsNotified) {
    test::RecordingNotifier view;
    TMemoSource model;
    model.RegisterNotifier(&view, false);
    // The result tells whether the name changed, and only a real change is notified.
    EXPECT_TRUE(model.SetFileName("index.html"));
    EXPECT_FALSE(model.SetFileName("index.html"));
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].state.Has(msObjNameChanged));
    std::string backup;
    model.GetBackupName("/site/index.html", backup);
    EXPECT_EQ(backup, "/site/bak.index.html");
    // The handler receives the finished default name and changes it in place, so its "~" lands
    // after the "bak." prefix.
    model.OnGetBackupName = [](TCustomMemoSource&, const std::string&, std::string& name) { name += "~"; };
    model.GetBackupName("a.html", backup);
    EXPECT_EQ(backup, "bak.a.html~");
}

class MemoSourceGlobalOptions : public ::testing::Test {
protected:
    void SetUp() override { saved = GetMemoSourceOptions(); }
    // Without this, the values set below would reach later tests in the same process.
    void TearDown() override { GetMemoSourceOptions() = saved; }
    TMemoSourceOptions saved;
};

TEST_F(MemoSourceGlobalOptions, ChangesReachOnlyModelsThatFollowThem) {
    TMemoSource following, own;
    following.SetUseGlobalOptions(true);
    TMemoSourceOptions& global = GetMemoSourceOptions();
    global.SetTabStops("4");
    global.SetDelimeters(";");
    global.SetBlockIndent(2);
    global.SetKeepTrailingBlanks(true);
    EXPECT_EQ(following.TabStops(), "4");
    EXPECT_EQ(following.Delimeters(), ";");
    EXPECT_EQ(following.BlockIndent(), 2);
    EXPECT_TRUE(following.KeepTrailingBlanks);
    // A model that does not follow the global options stays at its default stops.
    EXPECT_EQ(own.TabStops(), "9,17");

    global.BeginUpdate();
    // The value is held by the options object at once but reaches the models only at EndUpdate.
    global.SetTabStops("3");
    EXPECT_EQ(following.TabStops(), "4") << "not inside the update bracket";
    global.EndUpdate();
    EXPECT_EQ(following.TabStops(), "3");

    global.SetTabStops("5,1");  // refused by the model: it keeps its stops
    EXPECT_EQ(following.TabStops(), "3");

    TMemoSourceOptions copy = global;
    copy.SetTabStops("7");
    EXPECT_EQ(following.TabStops(), "3") << "a copy is not the global object";
}

TEST(MemoSourceOptionsStore, TextOptionsRoundTripThroughTheSettings) {
    vorlan::test::ScopedIsolation env;
    TMemoSourceOptions options;
    options.SetTabStops("2,4");
    options.SetOptions(TStringsOptions{soUseTabCharacter, soUndoOnlyChanges});
    options.SetBlockIndent(3);
    options.SetKeepTrailingBlanks(true);
    options.SaveToSettings();
    // Read directly from the settings, because saving and loading under a changed key would still
    // agree with each other.
    EXPECT_EQ(foundation::ReadSettingString("CodeEdit\\MemoSource", "TabStops", ""), "2,4");

    TMemoSourceOptions read;
    read.LoadFromSettings();
    EXPECT_EQ(read.TabStops(), "2,4");
    EXPECT_EQ(read.Options(), (TStringsOptions{soUseTabCharacter, soUndoOnlyChanges}));
    EXPECT_EQ(read.BlockIndent(), 3);
    EXPECT_TRUE(read.KeepTrailingBlanks());
    EXPECT_EQ(read.Delimeters(), "/{}+-*():=,;><$.[]^@&~|%'") << "missing values keep their defaults";
}

// Case sensitivity is left unset and must come back as false.
TEST(MemoSourceOptionsStore, SearchOptionsRoundTripAndToggle) {
    vorlan::test::ScopedIsolation env;
    TSearchOptions options;
    options.Direction = sdBackward;
    options.TextToFind = "<div";
    options.Where = swOpenFiles;
    options.WholeWordsOnly = true;
    options.SaveToSettings();
    TSearchOptions read;
    read.LoadFromSettings();
    EXPECT_EQ(read.Direction, sdBackward);
    EXPECT_EQ(read.TextToFind, "<div");
    EXPECT_EQ(read.Where, swOpenFiles);
    EXPECT_TRUE(read.WholeWordsOnly);
    EXPECT_FALSE(read.CaseSensitive);

    TMemoSource model;
    // The toggle acts on the shared search options and not on the model. The starting value is
    // read because it may be either one, and the second toggle restores it.
    const bool before = GetSearchOptions().CaseSensitive;
    model.ToggleCaseSensitive();
    EXPECT_NE(GetSearchOptions().CaseSensitive, before);
    model.ToggleCaseSensitive();
    EXPECT_EQ(GetSearchOptions().CaseSensitive, before);
    EXPECT_FALSE(model.FindNext());
}

// Blanks around the number are dropped, but one inside it is an error. 99999999999 does not fit a
// 32-bit integer and gives the same message as text, with the input quoted as typed.
TEST(MemoSourceNumberInput, ValueTextAndConversion) {
    EXPECT_EQ(NumberInputText(12), "12");
    EXPECT_EQ(ReadNumberInput(" 42 "), 42);
    EXPECT_EQ(ReadNumberInput("-7"), -7);
    for (const char* bad : {"", "abc", "12a", "1 2", "99999999999"}) {
        try {
            ReadNumberInput(bad);
            ADD_FAILURE() << bad;
        } catch (const foundation::Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TMemoCodeTemplates ThreeTemplates() {
    return {{"if", "if statement", {"if (@) {", "}"}},
            {"ifelse", "if and else", {"if () {", "} else {", "}"}},
            {"for", "for loop", {"for (;;) {", "}"}}};
}

// An exact name, compared without regard to case, narrows the result to itself: "if" gives
// template 0 and not "ifelse". A prefix that fits nothing gives all templates, as empty input
// does.
TEST(MemoSourceTemplates, LookupByTypedPrefix) {
    const TMemoCodeTemplates t = ThreeTemplates();
    struct Case {
        const char* typed;
        std::vector<int> found;
        bool exact;
    };
    for (const Case& c : {Case{"if", {0}, true}, Case{"IF", {0}, true}, Case{"i", {0, 1}, false},
                          Case{"x", {0, 1, 2}, false}, Case{"", {0, 1, 2}, false}, Case{"fo", {2}, false}}) {
        std::vector<int> found;
        // Starts as true so that a false in the result must come from the call.
        bool exact = true;
        FindTemplates(t, found, c.typed, exact);
        EXPECT_EQ(found, c.found) << c.typed;
        EXPECT_EQ(exact, c.exact) << c.typed;
    }
    // An exact name wins only if no longer match stands before it. Here "ifelse" is met first, so
    // both are returned.
    TMemoCodeTemplates reversed{t[1], t[0], t[2]};
    std::vector<int> found;
    bool exact = true;
    FindTemplates(reversed, found, "if", exact);
    EXPECT_EQ(found, (std::vector<int>{0, 1}));
    EXPECT_FALSE(exact) << "the longer name comes first";

    std::vector<TemplateEntry> entries;
    // The result is 0 for the exact hit on the first template and -1 when nothing fits exactly.
    // The entries are replaced on each call, not added to: one from "if", then two from "i".
    EXPECT_EQ(ListTemplates(t, entries, "if"), 0);
    EXPECT_EQ(entries, (std::vector<TemplateEntry>{{"if statement|~if~", 0}}));
    EXPECT_EQ(ListTemplates(t, entries, "i"), -1);
    EXPECT_EQ(entries.size(), 2u);
}

TEST(MemoSourceTemplates, TemplateSetsByName) {
    TMemoSource model;
    model.SetCodeTemplates(ThreeTemplates());
    EXPECT_EQ(model.TemplatesType(), "None");
    // An unknown set name is ignored and leaves the current choice in place.
    model.SetTemplatesType("Nonexistent");
    EXPECT_EQ(model.TemplatesType(), "None");
    model.SetTemplatesType("Custom");
    EXPECT_EQ(model.TemplatesType(), "Custom");
    EXPECT_EQ(model.CodeTemplates().size(), 3u);

    // A set is a name with a function that fills the templates when the set is chosen; the three
    // custom ones are replaced by its single one. The code text is split into lines at its breaks.
    CodeTemplateSets().push_back({"Test", [](TMemoCodeTemplates& c) {
                                      LoadBuiltInTemplates(c, {{"b", "bold", "<b>\r\n</b>"}});
                                  }});
    model.SetTemplatesType("Test");
    ASSERT_EQ(model.CodeTemplates().size(), 1u);
    EXPECT_EQ(model.CodeTemplates()[0].Code, (std::vector<std::string>{"<b>", "</b>"}));
    // The list of sets outlives this test, so the added entry has to go again.
    CodeTemplateSets().pop_back();
}

} // namespace
} // namespace editor
