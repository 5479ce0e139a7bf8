// Editor control options in the settings store: the load into the shared option
// objects, the save back, the to-do styles and the font-name fall-back.
#include "editor/view/editor_store_options.h"

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"

namespace editor {
namespace {

// Each test drives the load and save of the editor options through process-wide state: the env and
// source option objects, the stored:: variables, and a latch that lets LoadEditorOptions work once
// per run. The fixture copies the two objects before a test and puts them back after it, and
// resets the stored:: variables and the latch on both sides. A test that wants a second load calls
// ResetLoadEditorOptions first, because a repeated LoadEditorOptions returns false and leaves the
// objects as they are.
class EditorStoreOptions : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        envBefore_ = GetMemoEnvOptions();
        sourceBefore_ = GetMemoSourceOptions();
        stored::ResetEditorStoreOptions();
        ResetLoadEditorOptions();
    }
    void TearDown() override {
        // Assigns into the shared object through the returned reference, so the object itself
        // stays in place and only its values go back.
        GetMemoEnvOptions() = envBefore_;
        GetMemoSourceOptions() = sourceBefore_;
        stored::ResetEditorStoreOptions();
        ResetLoadEditorOptions();
        // The font test installs a query and does not remove it, so it is cleared here before
        // another test can resolve names with it.
        SetFontInstalledQuery(nullptr);
    }
    TMemoEnvOptions envBefore_;
    TMemoSourceOptions sourceBefore_;
};

int TodoStyles(const TTextStyles& styles) {
    int n = 0;
    for (int i = 0; i < styles.Count(); ++i)
        if (styles.GetItem(i).Name().rfind("TodoPriority", 0) == 0) ++n;
    return n;
}

TEST_F(EditorStoreOptions, DefaultsFillTheSharedObjectsOncePerRun) {
    ASSERT_TRUE(LoadEditorOptions());
    const TMemoEnvOptions& env = GetMemoEnvOptions();
    EXPECT_EQ(env.Font().Name, "DejaVu Sans Mono");
    EXPECT_EQ(env.Font().Size(), 11);
    EXPECT_EQ(env.Font().Charset, 238);
    // A newly constructed TMemoEnvOptions has a gutter of 32 and a margin of 80, so 34 and 70 show
    // that the load wrote its own defaults.
    EXPECT_EQ(env.GutterWidth(), 34);
    EXPECT_EQ(env.MarginPos(), 70);
    // As 32 bits this is 0xFF000005: -16777216 is 0xFF000000, and 5 is added to it.
    EXPECT_EQ(env.Color(), -16777211);
    EXPECT_FALSE(env.UseMonoFont());
    const TMemoOptions o = env.Options();
    EXPECT_TRUE(o.Has(moSkipSelTextUpdate));
    EXPECT_TRUE(o.Has(moHideInvisibleLines));
    EXPECT_TRUE(o.Has(moTripleClick));
    EXPECT_FALSE(o.Has(moDrawMargin));
    const TMemoSourceOptions& source = GetMemoSourceOptions();
    EXPECT_TRUE(source.Options().Has(soOverwriteBlocks));
    EXPECT_TRUE(source.Options().Has(soUndoOnlyChanges));
    EXPECT_TRUE(source.Options().Has(soAutoIndent));
    EXPECT_FALSE(source.Options().Has(soSmartTab));
    EXPECT_EQ(source.TabStops(), "4");
    EXPECT_TRUE(source.KeepTrailingBlanks());
    EXPECT_EQ(source.Delimeters(), "/\"{}+-*():=,;><$.#[]^@&~|%'");
    EXPECT_EQ(TodoStyles(env.TextStyles()), 10);
    // Later calls of the run do nothing.
    foundation::WriteSettingInteger(kEditorSection, "GutterWidth", 50);
    // The store now holds 50, so a second load that still read it would change the width from 34.
    EXPECT_FALSE(LoadEditorOptions());
    EXPECT_EQ(GetMemoEnvOptions().GutterWidth(), 34);
}

TEST_F(EditorStoreOptions, ValuesRoundTripThroughTheStore) {
    LoadEditorOptions();
    TMemoEnvOptions& env = GetMemoEnvOptions();
    // This is a copy; nothing reaches the shared options until SetFont. The option sets below are
    // edited the same way.
    TFont font = env.Font();
    font.Name = "DejaVu Sans Mono";
    font.SetSize(14);
    env.SetFont(font);
    env.SetGutterWidth(40);
    env.SetMarginPos(100);
    env.SetColor(0x00102030);
    TMemoOptions o = env.Options();
    // Each flag is turned against its loaded default (margin off, triple click on), so the checks
    // after the reload cannot pass on defaults alone.
    o.Include(moDrawMargin);
    o.Exclude(moTripleClick);
    o.Include(moWrapWithIndent);
    env.SetOptions(o);
    TMemoSourceOptions& source = GetMemoSourceOptions();
    TStringsOptions so = source.Options();
    so.Include(soSmartTab);
    so.Exclude(soAutoIndent);
    source.SetOptions(so);
    source.SetTabStops("3,5");
    source.SetBlockIndent(4);
    stored::HighlightedBracket_WhatToHighlight = 2;
    stored::HighlightedBracket_FontBackground_Enabled = true;
    stored::MultiEditorVerticalSplit = true;
    stored::MultiEditorHorizontalSplitter = 3000;
    stored::LineHighlightStyle = 4;
    stored::CodeFoldingEnabled = false;
    stored::ToDoLinecolor[3] = 0x00112233;
    SaveEditorOptions();

    // A fresh run: every object back at its defaults, then the load.
    GetMemoEnvOptions() = TMemoEnvOptions();
    GetMemoSourceOptions() = TMemoSourceOptions();
    stored::ResetEditorStoreOptions();
    ResetLoadEditorOptions();
    // Succeeds only because the latch was reset; otherwise the objects would keep their
    // constructed defaults and the checks below would test nothing.
    ASSERT_TRUE(LoadEditorOptions());
    const TMemoEnvOptions& again = GetMemoEnvOptions();
    EXPECT_EQ(again.Font().Name, "DejaVu Sans Mono");
    EXPECT_EQ(again.Font().Size(), 14);
    EXPECT_EQ(again.GutterWidth(), 40);
    EXPECT_EQ(again.MarginPos(), 100);
    EXPECT_EQ(again.Color(), 0x00102030);
    EXPECT_TRUE(again.Options().Has(moDrawMargin));
    EXPECT_FALSE(again.Options().Has(moTripleClick));
    EXPECT_TRUE(again.Options().Has(moWrapWithIndent));
    // Folding off takes moHideInvisibleLines with it.
    EXPECT_FALSE(again.Options().Has(moHideInvisibleLines));
    EXPECT_TRUE(GetMemoSourceOptions().Options().Has(soSmartTab));
    EXPECT_FALSE(GetMemoSourceOptions().Options().Has(soAutoIndent));
    EXPECT_EQ(GetMemoSourceOptions().TabStops(), "3,5");
    EXPECT_EQ(GetMemoSourceOptions().BlockIndent(), 4);
    EXPECT_EQ(stored::HighlightedBracket_WhatToHighlight, 2);
    EXPECT_TRUE(stored::HighlightedBracket_FontBackground_Enabled);
    EXPECT_TRUE(stored::MultiEditorVerticalSplit);
    EXPECT_EQ(stored::MultiEditorHorizontalSplitter, 3000);
    EXPECT_EQ(stored::LineHighlightStyle, 4);
    EXPECT_EQ(stored::ToDoLinecolor[3], 0x00112233);
    const int style = FindTextStyle(again.TextStyles(), "TodoPriority4");
    // Stops the test when the name is not found, since the next line uses the result as an index.
    ASSERT_GE(style, 0);
    EXPECT_EQ(again.TextStyles().GetItem(style).Color(), 0x00112233);
}

TEST_F(EditorStoreOptions, UnusableTabStopsFallBackToFour) {
    // Empty, not a number, descending, and zero; the round trip above shows that the ascending
    // "3,5" is kept.
    for (const char* bad : {"", "abc", "5,3", "0"}) {
        foundation::WriteSettingString(kEditorSection, "TabStopSpaces", bad);
        // A different valid value goes in on each pass, so the "4" checked below cannot be left
        // over from the pass before.
        GetMemoSourceOptions().SetTabStops("9,17");
        ResetLoadEditorOptions();
        LoadEditorOptions();
        EXPECT_EQ(GetMemoSourceOptions().TabStops(), "4") << bad;
    }
}

TEST_F(EditorStoreOptions, TodoPriorityStylesAreFoundBeforeOneIsAdded) {
    LoadEditorOptions();
    const int count = GetMemoEnvOptions().TextStyles().Count();
    // The env object is not replaced here, so the second load meets the ten styles of the first.
    // Appending without a search would raise the count by ten.
    ResetLoadEditorOptions();
    LoadEditorOptions();
    ApplyTodoPriorityColors(true);
    EXPECT_EQ(GetMemoEnvOptions().TextStyles().Count(), count);
    EXPECT_EQ(TodoStyles(GetMemoEnvOptions().TextStyles()), 10);
    // Priority 5 has black text: the memo's font, and the colour from the table.
    const TTextStyle& p5 = GetMemoEnvOptions().TextStyles().GetItem(FindTextStyle(GetMemoEnvOptions().TextStyles(), "TodoPriority5"));
    EXPECT_EQ(p5.Color(), 0x0000E2FF);
    EXPECT_TRUE(p5.UseMemoFont());
}

TEST_F(EditorStoreOptions, FontWithTheCeSuffixFallsBackToTheInstalledTwin) {
    SetFontInstalledQuery([](const std::string& family) { return family == "Courier New"; });
    // The query does not know "Courier New CE"; without the suffix the name is "Courier New",
    // which it does know.
    EXPECT_EQ(ResolveEditorFontName("Courier New CE"), "Courier New");
    // The suffix is recognised in lower case too.
    EXPECT_EQ(ResolveEditorFontName("Courier New ce"), "Courier New");
    EXPECT_EQ(ResolveEditorFontName("Courier New"), "Courier New");
    // Neither installed: the name stays for the platform to substitute.
    EXPECT_EQ(ResolveEditorFontName("Lucida CE"), "Lucida CE");
    // No family name stands before the suffix, so the name comes back unchanged.
    EXPECT_EQ(ResolveEditorFontName("CE"), "CE");
    // The load must resolve the stored name in the same way, so the shared font ends up with the
    // installed family.
    foundation::WriteSettingString(kEditorSection, "FontName", "Courier New CE");
    LoadEditorOptions();
    EXPECT_EQ(GetMemoEnvOptions().Font().Name, "Courier New");
}

} // namespace
} // namespace editor
