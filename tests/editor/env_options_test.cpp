// The shared editor options: defaults, stored values under "CodeEdit", the broadcast to
// every subscribed control, and the copy into a control.
#include "editor/view/env_options.h"

#include <gtest/gtest.h>

#include "editor/syntax/color_styles_file.h"
#include "editor/keys/key_bindings.h"
#include "foundation/settings_store.h"
#include "common/isolated_env.h"

namespace editor {
namespace {

using vorlan::test::IsolatedTest;

// Covers TMemoEnvOptions as a local value, as something saved to and loaded from the settings, and
// as the shared instance whose changes reach TMemoEnvSubscription callbacks. BeginUpdate and
// EndUpdate gather several changes into one call, and a copy of the shared object has no
// subscribers. ApplyMemoEnvOptions then carries shared values into a control's properties,
// refreshes its styles and sets the key router's mapping. EnvSys builds expected colours with 0xFF
// in the top byte and an index below it, so index 5 gives 0xFF000005.
constexpr TColor EnvSys(int index) { return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index)); }

TEST(EnvOptions, DefaultsAreTheDesignedOnes) {
    const TMemoEnvOptions o;
    // moDrawMargin, moDrawGutter, moThumbTracking, moColorSyntax, moDrawWrapBookmark.
    EXPECT_EQ(o.Options().Bits(), 1u + 2u + 4u + 16u + (1u << 27));
    EXPECT_EQ(o.KeyMapping(), "Default");
    EXPECT_EQ(o.MarginPos(), 80);
    EXPECT_EQ(o.GutterWidth(), 32);
    EXPECT_EQ(o.GutterBrush(), (TBrush{EnvSys(15), bsSolid}));
    EXPECT_EQ(o.MarginPen(), (TPen{EnvSys(17), psSolid, 1}));
    EXPECT_EQ(o.LineSeparator().Pen(), (TPen{EnvSys(17), psSolid, 1}));
    EXPECT_TRUE(o.LineSeparator().Options().Empty());
    EXPECT_EQ(o.LineHighlight().Pen(), (TPen{EnvSys(17), psSolid, 1}));
    EXPECT_EQ(o.LineHighlight().Brush(), (TBrush{EnvSys(15), bsSolid}));
    EXPECT_EQ(o.LineHighlight().LineStyle(), shltDot);
    EXPECT_EQ(o.Font().Name, "Courier New");
    EXPECT_EQ(o.Font().Size(), 10);
    EXPECT_EQ(o.Font().Color, 0);
    // Later tests build on this count: one added style makes 26, and unreadable style text leaves
    // 25.
    EXPECT_EQ(o.TextStyles().Count(), 25);
    EXPECT_EQ(o.Color(), EnvSys(5));
    EXPECT_TRUE(o.UseMonoFont());
    EXPECT_EQ(o.ReadOnlyColor(), EnvSys(5));
    // A single byte, not UTF-8 text: 0xB6 on its own is not a valid UTF-8 sequence.
    EXPECT_EQ(o.SpecialSymbols().EOLString(), "\xB6");
    EXPECT_EQ(o.SpecialSymbols().EOFString(), "_");
    EXPECT_EQ(o.SpecialSymbols().TabChar(), '\0');
    EXPECT_EQ(o.ColorSchema(), "");
    EXPECT_EQ(o.BracesColor(), EnvSys(13));
    EXPECT_EQ(o.BracesStyle(), fsBold);
}

TEST(EnvOptions, PensAreLimitedToTwoPixels) {
    TMemoEnvOptions o;
    o.SetMarginPen({clRed, psSolid, 5});
    EXPECT_EQ(o.MarginPen().Width, 2);
    TLineSeparator wide;
    // Exactly at the limit, so the width must pass through the separator unchanged, whereas the 5
    // above is cut to 2.
    wide.SetPen({clRed, psSolid, 2});
    o.SetLineSeparator(wide);
    EXPECT_EQ(o.LineSeparator().Pen().Width, 2);
}

// The base class supplies env, whose TempDir takes the files of the dialog test.
class EnvOptionsStore : public IsolatedTest {};

TEST_F(EnvOptionsStore, ValuesSurviveSaveAndLoad) {
    TMemoEnvOptions saved;
    // Replaces the whole set, so default flags such as moDrawMargin are now off. The load must
    // therefore clear bits as well as set them.
    saved.SetOptions({moDrawGutter, moLineNumbers, moHideInvisibleLines});
    saved.SetKeyMapping("Brief");
    saved.SetMarginPos(70);
    saved.SetGutterWidth(34);
    saved.SetGutterBrush({clSilver, bsCross});
    saved.SetMarginPen({clRed, psDot, 2});
    // Sub-objects are changed in place through their accessors, while pens, brushes and the font
    // are handed over as whole values.
    saved.LineSeparator().SetOptions({moWrappedLineSeparator});
    saved.LineHighlight().SetVisible(true);
    saved.LineHighlight().SetShape(shSingleLine);
    saved.LineHighlight().SetLineStyle(shltDashDotDot);
    saved.LineHighlight().SetBrush({0x00F4F4F4, bsSolid});
    TFont font;
    font.Name = "Consolas";
    font.SetSize(11);
    font.Charset = 238;
    font.Style = fsItalic;
    font.Pitch = TFontPitch::fpFixed;
    saved.SetFont(font);
    saved.SetColor(0x00383838);
    saved.SetUseMonoFont(false);
    saved.SetReadOnlyColor(clYellow);
    // Bytes above 0x7F are negative where char is signed; the store has to give back the same char
    // values.
    saved.SpecialSymbols().SetSpaceChar('\xB7');
    saved.SpecialSymbols().SetTabChar('\x9B');
    saved.SetColorSchema("dark");
    saved.SetBracesColor(clRed);
    saved.SetBracesStyle(fsUnderline);
    saved.TextStyles().GetItem(3).SetColor(clAqua);
    // Add returns a reference to the new entry in the list, which is filled in place. The loading
    // object starts with 25 styles, so it has to create this one.
    TTextStyle& todo = saved.TextStyles().Add();
    todo.SetName("TodoPriority1");
    todo.SetColor(0x000000FF);
    saved.SaveToSettings();

    // Starts from the defaults, which differ from the margin, gutter and colours set above, so
    // matching values must have come from the store.
    TMemoEnvOptions loaded;
    loaded.LoadFromSettings();
    EXPECT_EQ(loaded.Options(), saved.Options());
    EXPECT_EQ(loaded.KeyMapping(), "Brief");
    EXPECT_EQ(loaded.MarginPos(), 70);
    EXPECT_EQ(loaded.GutterWidth(), 34);
    EXPECT_EQ(loaded.GutterBrush(), saved.GutterBrush());
    EXPECT_EQ(loaded.MarginPen(), saved.MarginPen());
    EXPECT_EQ(loaded.LineSeparator(), saved.LineSeparator());
    EXPECT_EQ(loaded.LineHighlight(), saved.LineHighlight());
    EXPECT_EQ(loaded.Font(), font);
    EXPECT_EQ(loaded.Color(), 0x00383838);
    EXPECT_FALSE(loaded.UseMonoFont());
    EXPECT_EQ(loaded.ReadOnlyColor(), clYellow);
    EXPECT_EQ(loaded.SpecialSymbols(), saved.SpecialSymbols());
    EXPECT_EQ(loaded.ColorSchema(), "dark");
    EXPECT_EQ(loaded.BracesColor(), clRed);
    EXPECT_EQ(loaded.BracesStyle(), fsUnderline);
    // Compares the lists in their text form. The count and one colour are then checked directly,
    // because something the text form dropped on both sides would not show here.
    EXPECT_EQ(TextStylesToText(loaded.TextStyles()), TextStylesToText(saved.TextStyles()));
    ASSERT_EQ(loaded.TextStyles().Count(), 26);
    EXPECT_EQ(loaded.TextStyles().GetItem(3).Color(), clAqua);
}

// Damage is handled in two ways: option bits and pen width are cut to their range, while unknown
// names and broken style text give the defaults.
TEST_F(EnvOptionsStore, DamagedValuesReadAsDefaults) {
    foundation::WriteSettingInteger("CodeEdit", "Options", -1);  // every bit, also unknown ones
    foundation::WriteSettingString("CodeEdit", "BracesStyle", "fsBlinking");
    // The text breaks off inside its first item, with no closing "end" or ">".
    foundation::WriteSettingString("CodeEdit", "TextStyles", "object TPersHolder\r\n  P = <\r\n    item\r\n");
    // The default width is 1, so the 2 expected below shows the limit being applied to a stored
    // value, not a fall-back.
    foundation::WriteSettingInteger("CodeEdit\\MarginPen", "Width", 40);
    foundation::WriteSettingString("CodeEdit\\LineHighlight", "Shape", "shTriangle");
    TMemoEnvOptions o;
    o.LoadFromSettings();
    // Shifting by the count and subtracting 1 sets every bit below it: a count of 3 would give 8 -
    // 1 = 7. This needs a count below 32, the width of the unsigned value.
    EXPECT_EQ(o.Options().Bits(), (1u << kMemoOptionCount) - 1);
    EXPECT_EQ(o.BracesStyle(), fsBold);
    EXPECT_EQ(o.TextStyles().Count(), 25);
    EXPECT_EQ(o.MarginPen().Width, 2);
    EXPECT_EQ(o.LineHighlight().Shape(), shDoubleLine);
}

TEST_F(EnvOptionsStore, ColourStyleDialogsWriteAndReadTheStyles) {
    std::vector<std::string> asked;
    std::optional<std::string> answer;
    // The answer is captured by reference, so the test steers each dialog by assigning to it
    // beforehand; an empty optional stands for cancelling.
    SetColorStylesFileQuery([&](std::string_view title, std::string_view filter, bool save) {
        asked.push_back(std::string(title) + "|" + std::string(filter) + (save ? "|save" : "|load"));
        return answer;
    });
    TMemoEnvOptions o;
    EXPECT_FALSE(o.SaveColorStyles());  // cancelled
    // The name is given with .txt, but the file checked for below is dark.RGB: the save replaces
    // the extension.
    answer = env.TempDir().string() + "/dark.txt";
    o.TextStyles().GetItem(10).SetFontColor(clOlive);
    EXPECT_TRUE(o.SaveColorStyles());
    EXPECT_TRUE(std::filesystem::exists(env.TempDir() / "dark.RGB"));

    TMemoEnvOptions other;
    answer = env.TempDir().string() + "/dark.RGB";
    EXPECT_TRUE(other.LoadColorStyles());
    EXPECT_EQ(other.TextStyles().GetItem(10).Font().Color, clOlive);
    // Three questions were asked: the cancelled save, the completed save and the load. Cancelling
    // happens in the query, so it is recorded too.
    EXPECT_EQ(asked, (std::vector<std::string>{"Save color styles|Color scheme (*.rgb)|*.RGB|save",
                                               "Save color styles|Color scheme (*.rgb)|*.RGB|save",
                                               "Load color styles|Color scheme (*.rgb)|*.RGB|load"}));
    // The query refers to this function's locals, so it must be removed before they go out of
    // scope.
    SetColorStylesFileQuery(nullptr);
}

// The shared instance broadcasts; every test leaves it at its defaults.
class EnvOptionsBroadcast : public IsolatedTest {
protected:
    void TearDown() override { GetMemoEnvOptions().ResetDefaults(); }
    TMemoEnvOptions& shared = GetMemoEnvOptions();
};

TEST_F(EnvOptionsBroadcast, EachSubscriberHearsEachChangeOnce) {
    // Done before anyone subscribes, so a broadcast from the reset cannot enter the counts.
    shared.ResetDefaults();
    int first = 0, second = 0;
    // Constructing a subscription joins and destroying it leaves. Both are declared after the
    // counters and end with the test body, so the reset in TearDown cannot call into counters that
    // are gone.
    TMemoEnvSubscription a([&] { ++first; });
    TMemoEnvSubscription b([&] { ++second; });

    shared.SetMarginPos(72);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    shared.SetMarginPos(72);  // unchanged: nothing sent
    shared.SetKeyMapping("Default");
    EXPECT_EQ(first, 1);

    // Three changes inside the bracket raise each counter by one, from 1 to 2, when the update
    // ends.
    shared.BeginUpdate();
    shared.SetGutterWidth(40);
    shared.SetColor(clBlack);
    shared.LineHighlight().SetVisible(true);  // a sub-object's own change counts too
    shared.EndUpdate();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);

    foundation::WriteSettingInteger("CodeEdit", "MarginPos", 60);
    // The store holds 60 against the current 72, so the load is a real change, and it arrives as a
    // single call.
    shared.LoadFromSettings();
    EXPECT_EQ(shared.MarginPos(), 60);
    EXPECT_EQ(first, 3);

    shared.ResetDefaults();
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 4);
}

TEST_F(EnvOptionsBroadcast, CopiesAndLeftSubscribersHearNothing) {
    int heard = 0;
    std::unique_ptr<TMemoEnvSubscription> leaving;
    // Joined first, it ends the other member during the broadcast: that one is not called.
    TMemoEnvSubscription killer([&] { leaving.reset(); });
    // Created after killer to come later in the order of calls. The callback above captured the
    // pointer by reference while it was empty, and finds this object when it runs.
    leaving = std::make_unique<TMemoEnvSubscription>([&] { ++heard; });

    TMemoEnvOptions copy = shared;
    copy.SetMarginPos(99);
    EXPECT_EQ(heard, 0);
    // Had the copy broadcast, killer would have run and emptied this pointer, so the check covers
    // both subscribers.
    EXPECT_NE(leaving, nullptr);

    // The copy's 99 never reached the shared object, so the same number is still a change here and
    // is sent.
    shared.SetMarginPos(99);
    EXPECT_EQ(leaving, nullptr);
    EXPECT_EQ(heard, 0);
}

TEST_F(EnvOptionsBroadcast, ApplyingCopiesTheListedValuesButNotTheStylesOrShape) {
    // An unknown scheme name is used on purpose: the router has to report it back as given.
    shared.SetKeyMapping("NoSuchScheme");
    shared.SetOptions({moDrawGutter, moLineNumbers});
    shared.SetMarginPos(100);
    shared.SetColor(clBlack);
    shared.LineHighlight().SetShape(shSingleLine);
    shared.LineHighlight().SetVisible(true);
    shared.SpecialSymbols().SetSpaceChar('\xB7');
    TFont big = shared.Font();
    big.Name = "DejaVu Sans Mono";
    big.SetSize(14);
    shared.SetFont(big);
    // Marks a shared style with a colour the control must not receive; its own item 1 is expected
    // to stay 0x000080.
    shared.TextStyles().GetItem(1).SetFontColor(clFuchsia);

    TMemoProperties props;
    // The control as its styles see it: its own font and colour.
    struct Owner : TTextStylesOwner {
        // A reference, not a copy: the styles must see the font and colour that
        // ApplyMemoEnvOptions writes into props, not those from before the call.
        TMemoProperties& p;
        explicit Owner(TMemoProperties& props) : p(props) {}
        TColor StylesOwnerColor() const override { return p.Color; }
        const TFont& StylesOwnerFont() const override { return p.Font; }
        // The empty overrides only complete the interface, because the test reads its results from
        // props and styles directly.
        void ApplyStyleColors(TUpdateMemoColors, TColor, TColor) override {}
        bool StylesFixedPitch() const override { return true; }
        void StylesRecolour() override {}
        void StylesUpdateEnded(bool) override {}
    } owner(props);
    // The list is given the address of owner, which is declared earlier and so outlives it.
    TTextStyles styles(&owner);
    styles.ResetDefaults();
    TKeyRouter keys;
    ApplyMemoEnvOptions(shared, props, styles, &keys);

    EXPECT_EQ(keys.KeyMapping(), "NoSuchScheme");
    EXPECT_EQ(props.Options, shared.Options());
    EXPECT_EQ(props.MarginPos, 100);
    EXPECT_EQ(props.Color, clBlack);
    EXPECT_EQ(props.Font, big);
    EXPECT_TRUE(props.LineHighlight.Visible());
    // The shared shape is shSingleLine, yet the control keeps shDoubleLine, although Visible from
    // the same sub-object did arrive.
    EXPECT_EQ(props.LineHighlight.Shape(), shDoubleLine);
    EXPECT_EQ(props.SpecialSymbols.SpaceChar(), '\xB7');
    // The control keeps its own styles, refreshed to its new font's name and size.
    EXPECT_EQ(styles.GetItem(1).Font().Color, 0x000080);
    EXPECT_EQ(styles.GetItem(1).Font().Name, "DejaVu Sans Mono");
    EXPECT_EQ(styles.GetItem(1).Font().Size(), 14);
    // The black set on the shared options reaches props.Color, and the style gets it from there
    // through StylesOwnerColor.
    EXPECT_EQ(styles.GetItem(0).Color(), clBlack);  // follows the control's colour
    EXPECT_EQ(styles.GetItem(13).Color(), clRed);   // keeps its own
}

} // namespace
} // namespace editor
