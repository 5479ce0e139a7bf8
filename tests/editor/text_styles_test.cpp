// Text styles: the default table, the styles' effects on the owning control, update
// brackets, the lookup of painting, and the ".RGB" files with their reader's tolerance.
#include "editor/syntax/text_styles.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/syntax/color_styles_file.h"
#include "editor/view/control_options.h"
#include "foundation/file_io.h"
#include "common/isolated_env.h"

namespace editor {
namespace {

using vorlan::test::IsolatedTest;

// A control as its styles see it, recording what they ask of it.
struct FakeControl : TTextStylesOwner {
    TColor color = clWindow;
    TFont font = DefaultMemoFont();
    // The value 1 is a colour no style here uses, so even black arriving from a style can be told
    // from a field that was never set.
    TColor selColor = 1, selBackColor = 1, matchColor = 1, matchBackColor = 1;
    bool fixedPitch = true;
    int recolours = 0;
    // One entry for each finished update, holding the flag that says whether new colouring is
    // needed.
    std::vector<bool> updatesEnded;

    TColor StylesOwnerColor() const override { return color; }
    const TFont& StylesOwnerFont() const override { return font; }
    // mcNone matches no branch and changes nothing. mcText writes the very colour and font that
    // the getters above hand back to the styles.
    void ApplyStyleColors(TUpdateMemoColors kind, TColor fontColor, TColor backColor) override {
        // The comma joins both assignments into one statement, so the condition governs the two of
        // them.
        if (kind == mcSelection) selColor = fontColor, selBackColor = backColor;
        if (kind == mcSearchMatch) matchColor = fontColor, matchBackColor = backColor;
        if (kind == mcText) font.Color = fontColor, color = backColor;
    }
    bool StylesFixedPitch() const override { return fixedPitch; }
    void StylesRecolour() override { ++recolours; }
    void StylesUpdateEnded(bool recolour) override { updatesEnded.push_back(recolour); }
};

TEST(TextStyles, DefaultTableGivesTheAttributeNumbersTheirMeaning) {
    FakeControl control;
    TTextStyles styles(&control);
    styles.ResetDefaults();
    // The position in this list is the attribute number that colouring gives to a character.
    const char* names[] = {"Whitespace", "String", "Comment", "Identifier", "Integer", "Float", "Reserved words",
                           "Delimiters", "Defines", "Assembler", "Html tags", "Html params", "Url", "BreakPoint",
                           "Error line", "Marked Block", "Search Match", "Emphasis", "System Variable",
                           "Script Whitespace", "Script Delimiters", "Script Comment", "Script String",
                           "Script Number", "Script ResWord"};
    // This stops the test on a wrong count, because the loop below indexes up to 24.
    ASSERT_EQ(styles.Count(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(styles.GetItem(i).Name(), names[i]) << i;
        EXPECT_FALSE(styles.GetItem(i).UseMemoFont()) << i;
        EXPECT_FALSE(styles.GetItem(i).UpperCase()) << i;
        // Only the four coloured-background styles keep a colour of their own.
        EXPECT_EQ(styles.GetItem(i).UseMemoColor(), i < 13 || i > 16) << i;
    }
    // Colours keep red in the lowest byte: 0xFF0000 is blue and 0x0000FF is red.
    const struct {
        int index;
        TColor font, back;
        TFontStyles style;
        TUpdateMemoColors update;
    } sample[] = {
        {2, 0x808080, clWindow, fsItalic, mcNone},      {6, 0xFF0000, clWindow, fsBold, mcNone},
        {12, 0xFF0000, clWindow, fsUnderline, mcNone},  {13, clWindow, 0x0000FF, 0, mcNone},
        {15, 0xFFFFFF, 0x800000, 0, mcSelection},       {16, 0x00FF00, 0x000000, 0, mcSearchMatch},
        {19, 0x808000, clWindow, 0, mcNone},            {24, 0x000000, clWindow, fsBold, mcNone},
    };
    for (const auto& s : sample) {
        const TTextStyle& style = styles.GetItem(s.index);
        EXPECT_EQ(style.Font().Color, s.font) << s.index;
        EXPECT_EQ(style.Color(), s.back) << s.index;
        EXPECT_EQ(style.Font().Style, s.style) << s.index;
        EXPECT_EQ(style.UpdateMemoColors(), s.update) << s.index;
    }
    // Styles 15 and 16 drive the selection and found-text colours of their control.
    EXPECT_EQ(control.selColor, 0xFFFFFF);
    // Nothing but ResetDefaults has run on the styles, so filling the table is enough to hand
    // these colours to the control.
    EXPECT_EQ(control.selBackColor, 0x800000);
    EXPECT_EQ(control.matchColor, 0x00FF00);
    EXPECT_EQ(control.matchBackColor, 0x000000);
}

TEST(TextStyles, SelectionStyleDrivesTheControlAndKeepsItsOwnColour) {
    FakeControl control;
    TTextStyles styles(&control);
    styles.ResetDefaults();
    TTextStyle& marked = styles.GetItem(15);
    marked.SetColor(clTeal);
    marked.SetFontColor(clYellow);
    EXPECT_EQ(control.selBackColor, clTeal);
    EXPECT_EQ(control.selColor, clYellow);
    marked.SetUseMemoColor(true);  // refused while it drives the control's colours
    EXPECT_FALSE(marked.UseMemoColor());
    // Had the style begun to follow, it would show the control's window colour here instead of
    // teal.
    EXPECT_EQ(marked.Color(), clTeal);
}

TEST(TextStyles, NewStylesFollowTheOwnerAndColourChangesStopFollowing) {
    FakeControl control;
    // Set before Add, because a new style takes the owner's colour when it is created.
    control.color = clSilver;
    TTextStyles styles(&control);
    TTextStyle& added = styles.Add();
    EXPECT_TRUE(added.UseMemoColor());
    EXPECT_TRUE(added.UseMemoFont());
    EXPECT_EQ(added.Color(), clSilver);

    TTextStyles unowned;
    // Without an owner there is no colour to follow, and the window colour stands in.
    EXPECT_EQ(unowned.Add().Color(), clWindow);

    // The defaults replace the style added above, so index 3 is the identifier style again; the
    // reference to the added style is not used from here on.
    styles.ResetDefaults();
    TTextStyle& identifier = styles.GetItem(3);
    identifier.SetColor(clAqua);
    EXPECT_FALSE(identifier.UseMemoColor());
    // The writer stores a colour only for a style that does not follow the control, so the name
    // turns up in the text once following has stopped.
    EXPECT_NE(TextStylesToText(styles).find("Color = clAqua"), std::string::npos);

    // Refresh: followers take the control's colour; every style its font name and size.
    control.color = clBlack;
    control.font.Name = "Consolas";
    control.font.SetSize(12);
    styles.Refresh();
    EXPECT_EQ(styles.GetItem(0).Color(), clBlack);
    EXPECT_EQ(identifier.Color(), clAqua);
    // The default styles do not follow the control's font, yet its name and size reach them as
    // well. What remains their own is the font style, as the italic of style 2 shows below.
    for (int i = 0; i < styles.Count(); ++i) {
        EXPECT_EQ(styles.GetItem(i).Font().Name, "Consolas");
        EXPECT_EQ(styles.GetItem(i).Font().Size(), 12);
    }
    EXPECT_EQ(styles.GetItem(2).Font().Style, fsItalic);
}

TEST(TextStyles, UpdatesBundleChangesAndRecolouring) {
    FakeControl control;
    TTextStyles styles(&control);
    styles.ResetDefaults();
    int changes = 0;
    // Hooked up after ResetDefaults, so that filling the table is not counted as a change.
    styles.OnChange = [&] { ++changes; };
    control.updatesEnded.clear();

    styles.GetItem(1).SetUpperCase(true);  // outside an update: at once
    // The counter was not cleared after ResetDefaults, so 1 also shows that filling the table
    // asked for no recolouring by this route.
    EXPECT_EQ(control.recolours, 1);
    EXPECT_EQ(changes, 1);

    styles.BeginUpdate();
    styles.GetItem(2).SetUpperCase(true);
    styles.GetItem(3).SetColor(clRed);
    styles.GetItem(4).SetName("Number");
    // Three setters have run inside the bracket, but the handler is still silent.
    EXPECT_EQ(changes, 1);
    styles.EndUpdate();
    // A bundled change does not call StylesRecolour. The request travels as the flag of
    // StylesUpdateEnded instead, so this count stays at 1.
    EXPECT_EQ(control.recolours, 1);
    EXPECT_EQ(control.updatesEnded, std::vector<bool>{true});
    EXPECT_EQ(changes, 2);

    // A font change needs new colouring only when fonts may differ in width.
    styles.GetItem(5).SetFontStyle(fsBold);
    EXPECT_EQ(control.recolours, 1);
    control.fixedPitch = false;
    // Italic differs from the bold set before, so this is a real change, and only the pitch flag
    // explains the different outcome.
    styles.GetItem(5).SetFontStyle(fsItalic);
    EXPECT_EQ(control.recolours, 2);
    EXPECT_FALSE(styles.GetItem(5).UseMemoFont());
}

TEST(TextStyles, LookupFallsBackToTheControlPastTheLastStyle) {
    TTextStyles styles;
    styles.ResetDefaults();
    styles.GetItem(12).SetUpperCase(true);
    TFont controlFont = DefaultMemoFont();
    controlFont.Name = "Control";
    TFont parserFont;
    parserFont.Name = "Parser";

    const TStyleLook url = LookupTextStyle(styles, 12, controlFont, clYellow);
    EXPECT_EQ(url.Font.Style, fsUnderline);
    EXPECT_EQ(url.Back, clWindow);
    EXPECT_TRUE(url.UpperCase);

    // The valid indexes are 0 to 24, so 25 is the first one past the table; a negative index is
    // treated alike.
    const TStyleLook past = LookupTextStyle(styles, 25, controlFont, clYellow);
    EXPECT_EQ(past.Font.Name, "Control");
    EXPECT_EQ(past.Back, clYellow);
    EXPECT_EQ(LookupTextStyle(styles, -1, controlFont, clYellow).Font.Name, "Control");

    // The look holds a pointer to the font, so the font has to outlive it.
    const TParserLook withFont{&parserFont, clNone};
    const TStyleLook parsed = LookupTextStyle(styles, 12, controlFont, clYellow, &withFont);
    EXPECT_EQ(parsed.Font.Name, "Parser");
    EXPECT_EQ(parsed.Back, clYellow);  // the parser's "none" is the control's colour
    // The style asks for upper case, but a font supplied by the parser takes the place of the
    // style's whole look, including that flag.
    EXPECT_FALSE(parsed.UpperCase);

    // With no parser font the style keeps its font and upper case, and only the background comes
    // from the parser.
    const TParserLook noFont{nullptr, clLime};
    const TStyleLook mixed = LookupTextStyle(styles, 12, controlFont, clYellow, &noFont);
    EXPECT_EQ(mixed.Font.Style, fsUnderline);
    EXPECT_EQ(mixed.Back, clLime);
    EXPECT_TRUE(mixed.UpperCase);
}

TEST(TextStyles, FindAndMeasures) {
    TTextStyles styles;
    // With no styles there is nothing to measure, and -1 is the answer instead of a width.
    EXPECT_EQ(styles.WidestStyleFont([](const TFont&) { return 7; }), -1);
    EXPECT_EQ(styles.TallestStyleFont([](const TFont&) { return 7; }), -1);
    styles.ResetDefaults();
    // Names are compared without regard to letter case: the table holds "Url".
    EXPECT_EQ(styles.Find("url"), &styles.GetItem(12));
    EXPECT_EQ(styles.Find("TodoPriority1"), nullptr);
    // Bold styles measure wider here.
    EXPECT_EQ(styles.WidestStyleFont([](const TFont& f) { return f.Style & fsBold ? 9 : 8; }), 9);
}

// ---- ".RGB" files

TEST(TextStylesFile, WriterLayout) {
    TTextStyles styles;
    TTextStyle& a = styles.Add();
    // The quote is written as its character code between two quoted pieces, giving 'It'#39's'.
    a.SetName("It's");
    // A colour without a name is written in decimal: 0x123456 is 18 * 65536 + 52 * 256 + 86 =
    // 1193046.
    a.SetColor(0x123456);
    a.SetFontColor(clRed);
    a.SetFontStyle(fsBold | fsItalic);
    // Values equal to those of a new style are left out, so this item has a single line. For the
    // same reason the first item states UseMemoColor = False but says nothing of upper case.
    styles.Add().SetUpperCase(true);  // follows the control: no colour, no font
    EXPECT_EQ(TextStylesToText(styles),
              "object TPersHolder\r\n"
              "  P = <\r\n"
              "    item\r\n"
              "      Name = 'It'#39's'\r\n"
              "      Color = 1193046\r\n"
              "      Font.Charset = DEFAULT_CHARSET\r\n"
              "      Font.Color = clRed\r\n"
              "      Font.Height = -13\r\n"
              "      Font.Name = 'Courier New'\r\n"
              "      Font.Style = [fsBold, fsItalic]\r\n"
              "      UseMemoColor = False\r\n"
              "      UseMemoFont = False\r\n"
              "    end\r\n"
              "    item\r\n"
              "      UpperCase = True\r\n"
              "    end>\r\n"
              "end\r\n");
    TTextStyles empty;
    EXPECT_EQ(TextStylesToText(empty), "object TPersHolder\r\n  P = <>\r\nend\r\n");
}

TEST(TextStylesFile, RoundTripKeepsEveryStoredValue) {
    TTextStyles styles;
    styles.ResetDefaults();
    // A control character, bytes above 127 and double quotes each have to survive the quoting of
    // strings.
    styles.GetItem(0).SetName("Tab\tand \xB9\xE6 \"quoted\"");
    styles.GetItem(2).SetUpperCase(true);
    // The font is changed as a copy and set in one step, so that pitch, charset and colour arrive
    // together.
    TFont odd = styles.GetItem(4).Font();
    odd.Pitch = TFontPitch::fpFixed;
    odd.Charset = 238;
    odd.Color = 0x00F0FBFF;  // a colour written as its number
    styles.GetItem(4).SetFont(odd);
    styles.GetItem(5).SetUseMemoFont(true);
    styles.GetItem(16).SetUpdateMemoColors(mcText);

    TTextStyles read;
    TextStylesFromText(TextStylesToText(styles), read);
    ASSERT_EQ(read.Count(), styles.Count());
    for (int i = 0; i < styles.Count(); ++i) {
        const TTextStyle& x = styles.GetItem(i);
        const TTextStyle& y = read.GetItem(i);
        EXPECT_EQ(y.Name(), x.Name()) << i;
        EXPECT_EQ(y.Color(), x.Color()) << i;
        EXPECT_EQ(y.UpdateMemoColors(), x.UpdateMemoColors()) << i;
        EXPECT_EQ(y.UseMemoColor(), x.UseMemoColor()) << i;
        EXPECT_EQ(y.UseMemoFont(), x.UseMemoFont()) << i;
        EXPECT_EQ(y.UpperCase(), x.UpperCase()) << i;
        // The font of a style that follows the control is not stored, so it cannot be expected
        // back.
        if (!x.UseMemoFont()) {
            EXPECT_EQ(y.Font(), x.Font()) << i;
        }
    }
    // Writing the read styles again must give the same text, which also covers stored values not
    // compared one by one above.
    EXPECT_EQ(TextStylesToText(read), TextStylesToText(styles));

    // Read into a control's styles, the selection style drives the control again.
    styles.GetItem(15).SetColor(clTeal);
    // A new control starts with its marker colours, so teal can only have come from reading the
    // file.
    FakeControl control;
    TTextStyles owned(&control);
    TextStylesFromText(TextStylesToText(styles), owned);
    EXPECT_EQ(control.selBackColor, clTeal);
    EXPECT_EQ(control.selColor, clWhite);
}

TEST(TextStylesFile, ReaderToleratesWhatTheNotationAllows) {
    TTextStyles styles;
    styles.ResetDefaults();
    // Besides letter case and an item index, the text holds properties and value forms a style has
    // no use for, such as a list and binary data; these are skipped without an error. The name is
    // pieced together from 'Long ', 'name' and character 33, an exclamation mark.
    TextStylesFromText("OBJECT Holder: TPersHolder\n"
                       "  Unknown = 5\n"
                       "  P = <\n"
                       "    item [0]\n"
                       "      Name = 'Long ' +\n"
                       "        'name'#33\n"
                       "      Color = $0000FF\n"
                       "      Shadow = (1 2 3)\n"
                       "      Picture = {0A1B2C}\n"
                       "      Font.Style = [fsBold,fsWobbly]\n"
                       "      UseMemoFont = Maybe\n"
                       "      UpperCase = true\n"
                       "    end>\n"
                       "end\n",
                       styles);
    // The 25 default styles have given way to the single one in the text.
    ASSERT_EQ(styles.Count(), 1);
    const TTextStyle& s = styles.GetItem(0);
    EXPECT_EQ(s.Name(), "Long name!");
    EXPECT_EQ(s.Color(), clRed);
    EXPECT_EQ(s.Font().Style, 0u);  // an unknown member spoils the whole set
    // "Maybe" is no truth value, so the property keeps what a new style starts with.
    EXPECT_TRUE(s.UseMemoFont());
    EXPECT_TRUE(s.UpperCase());

    // An empty collection leaves the present styles.
    TextStylesFromText("object TPersHolder\n  P = <>\nend\n", styles);
    EXPECT_EQ(styles.Count(), 1);
}

TEST(TextStylesFile, FaultsOfTheNotationChangeNothing) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Line 1: 'object' expected"},
        {"object TPersHolder\n  P <\nend\n", "Line 2: '=' expected"},
        {"object TPersHolder\n  P = <\n    item\n      Name = 'open\n    end>\nend\n", "Line 4: Unterminated string"},
        {"object TPersHolder\n  P = <\n    item\n      Name = 'x'\n", "Line 5: 'end' expected"},
        {"object TPersHolder\n  P = <\n    item\n    end\nend\n", "Line 5: 'item' expected"},
        {"object TPersHolder\n  P = ~\nend\n", "Line 2: Invalid character"},
    };
    for (const auto& c : cases) {
        TTextStyles styles;
        styles.ResetDefaults();
        try {
            TextStylesFromText(c.text, styles);
            // This records a failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ETextStylesFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Some of the faults come after an item has been opened, yet all the styles are still
        // there: a failed read does not leave a half-filled table.
        EXPECT_EQ(styles.Count(), 25);
    }
    // Nesting deeper than any style needs is refused, not recursed into.
    std::string deep = "object T\n  P = ";
    // The brackets are never closed, so each one goes a level deeper. The reader has to stop with
    // its own error before the call stack runs out.
    for (int i = 0; i < 100000; ++i) deep += '(';
    TTextStyles styles;
    EXPECT_THROW(TextStylesFromText(deep, styles), ETextStylesFormatError);
}

TEST(TextStylesFile, RandomBytesNeverCrash) {
    // The fixed seed gives the same texts in every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    TTextStyles defaults;
    defaults.ResetDefaults();
    const std::string valid = TextStylesToText(defaults);
    const std::string alphabet = "object end item P=<>[](){},+:#$'-0123456789 \r\nTrueFalseclRedName";
    // The three kinds of text take turns, 1000 rounds each.
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        switch (round % 3) {
        case 0:  // raw bytes
            // The length may come out as 0, so the empty text is among the inputs.
            text.resize(random() % 200);
            for (char& c : text) c = static_cast<char>(random() & 0xFF);
            break;
        case 1:  // the notation's own characters
            text.resize(random() % 300);
            for (char& c : text) c = alphabet[random() % alphabet.size()];
            break;
        default:  // a valid file with a few bytes changed or cut
            text = valid;
            for (int k = 0; k < 4; ++k) text[random() % text.size()] = static_cast<char>(random() & 0xFF);
            // The new length is at least one below the old, so the text is always cut. This has to
            // follow the changes above, which need a text that is not empty to pick a position in.
            text.resize(random() % text.size());
        }
        TTextStyles styles;
        styles.ResetDefaults();
        try {
            TextStylesFromText(text, styles);
        } catch (const ETextStylesFormatError&) {
            // The count is checked only after an error, since a text that happens to be readable
            // may rightly leave another number of styles.
            EXPECT_EQ(styles.Count(), 25);
        }
    }
}

class TextStylesFiles : public IsolatedTest {};

TEST_F(TextStylesFiles, SavingGivesTheFileTheRgbExtension) {
    TTextStyles styles;
    styles.ResetDefaults();
    // Purple is not the default of this style, so finding it again proves that the file was really
    // read.
    styles.GetItem(6).SetFontColor(clPurple);
    // The dot in the folder's name is deliberate: for "set.v2/mine" the extension must be sought
    // in the last part of the path only, or the result would be "set.RGB".
    const std::string folder = env.TempDir().string() + "/set.v2";
    // The folder has to exist before the first file is saved into it.
    std::filesystem::create_directories(folder);
    const struct {
        std::string given, written;
    } cases[] = {
        {folder + "/mine.txt", folder + "/mine.RGB"},
        {folder + "/mine", folder + "/mine.RGB"},
        {folder + "/other.rgb", folder + "/other.RGB"},
    };
    for (const auto& c : cases) {
        // The caller learns the real path from the return value, as it can differ from the one
        // given, if only in letter case as with "other.rgb".
        EXPECT_EQ(SaveTextStylesToFile(styles, c.given), c.written);
        TTextStyles read;
        LoadTextStylesFromFile(read, c.written);
        EXPECT_EQ(read.GetItem(6).Font().Color, clPurple);
    }
    // The extension is replaced before writing, so no file appears under the name that was given.
    EXPECT_FALSE(std::filesystem::exists(folder + "/mine.txt"));
    TTextStyles untouched;
    // A file that cannot be read raises the file layer's own error, not the format error used for
    // faults in the text.
    EXPECT_THROW(LoadTextStylesFromFile(untouched, folder + "/missing.RGB"), foundation::FileReadError);
}

} // namespace
} // namespace editor
