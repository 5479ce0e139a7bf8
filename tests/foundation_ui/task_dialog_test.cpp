/*
 * Runs modal dialogs without a user: a runner installed with SetModalRunner receives the dialog,
 * notes what it would show, acts on it and hands back a result code. The tests compare that code,
 * as translated by the calling function, with the captured texts, icon and sounds. The colour
 * tests share the fixture, and the picker test installs runners of its own. Runner and hooks
 * outlive the call that sets them, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

using namespace foundation;

namespace {

// Answers every task dialog with one action and remembers what it showed.
class TaskDialogTest : public ::testing::Test {
protected:
    enum Action { ClickButton, PressEscape, CloseWindow };
    // The runner stays in force until it is replaced or TearDown runs, so one call can serve
    // several dialogs. The captured fields describe the last dialog shown.
    void Answer(Action action, int button = 0) {
        platform::SetModalRunner([this, action, button](QDialog& d) {
            // The cast is unchecked, so this runner may only be installed while the code under
            // test opens task dialogs.
            auto& dlg = static_cast<TTaskDialog&>(d);
            title = dlg.windowTitle();
            instruction = dlg.Instruction();
            content = dlg.Content();
            captions = dlg.ButtonCaptions();
            icon = dlg.Icon();
            footerIcon = dlg.FooterIconShown();
            // A marker that no button in these tests returns. If the action does not end the
            // dialog, -999 comes back instead of a stale or default result.
            d.setResult(-999);
            switch (action) {
            case ClickButton: dlg.Button(button)->click(); break;
            case PressEscape: QTest::keyClick(&d, Qt::Key_Escape); break;
            case CloseWindow: d.close(); break;
            }
            return d.result();
        });
    }
    void SetUp() override {
        SetSoundHook([this](int flag) { sounds.push_back(flag); });
    }
    // The installed lambdas capture the fixture or locals of the test body, so they must be gone
    // before the next test starts.
    void TearDown() override {
        platform::SetModalRunner({});
        SetSoundHook({});
        SetHelpTopicHook({});
        SetBrowserHook({});
    }
    QString title, instruction, content;
    QStringList captions;
    TTaskIcon icon = TTaskIcon::Blank;
    bool footerIcon = false;
    // Grows over the whole test, because Answer does not reset it. Tests with many dialogs
    // therefore look at back().
    std::vector<int> sounds;
};

TEST_F(TaskDialogTest, EachButtonOfEachSetAnswersItsCode) {
    // buttonAnswers lists the return codes in button order; escapeAnswer is expected both for
    // Escape and for closing the window.
    struct Case {
        int set;
        std::vector<int> buttonAnswers;
        int escapeAnswer;
    };
    // Escape need not equal the last button: the third button of kAskWarnYesNoCancel gives -1 but
    // Escape gives 0, while kAskYesNoCancel gives -1 for both.
    const Case cases[] = {
        {kAskYesNoCancel, {1, 0, -1}, -1},    {kAskYesNo, {1, 0}, 0},
        {kAskWarnYesNo, {1, 0}, 0},           {kAskWarnYesNoCancel, {1, 0, -1}, 0},
        {kAskExitProgram, {1, 0}, 0},         {kAskYesAllNo, {1, 2, 0}, 0},
        {kAskYesAllNoCancel, {1, 22, -1}, 0}, {kAskYesNoYesSession, {1, 0, -1}, 0},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.buttonAnswers.size(); ++i) {
            Answer(ClickButton, static_cast<int>(i));
            EXPECT_EQ(AskQuestionDlg("Pytanie", "Tekst", c.set), c.buttonAnswers[i])
                << "set " << c.set << " button " << i;
            // Catches a set that shows more buttons than the table lists, which the clicks alone
            // would miss.
            EXPECT_EQ(captions.size(), static_cast<int>(c.buttonAnswers.size()));
        }
        Answer(PressEscape);
        EXPECT_EQ(AskQuestionDlg("Pytanie", "Tekst", c.set), c.escapeAnswer) << "set " << c.set;
        Answer(CloseWindow);
        EXPECT_EQ(AskQuestionDlg("Pytanie", "Tekst", c.set), c.escapeAnswer) << "set " << c.set;
        EXPECT_EQ(sounds.back(), kMsgQuestion);
    }
}

TEST_F(TaskDialogTest, EscapeOnSaveChangesQuestionIsCancelNotNo) {
    Answer(PressEscape);
    // In this set 0 is the answer of the second button, so a caller would take a 0 here for No.
    EXPECT_EQ(AskQuestionDlg("Zapis", "Zapisać zmiany?", kAskYesNoCancel), -1);
}

TEST_F(TaskDialogTest, EmptyCaptionGetsTheDefaultTitleAndInstruction) {
    Answer(ClickButton, 0);
    AskQuestionDlg("", "Usunąć plik?", kAskYesNo);
    EXPECT_EQ(title, QString::fromUtf8("Konieczne potwierdzenie!"));
    EXPECT_EQ(instruction, QString::fromUtf8("Czy na pewno wykonać tę operację?"));
    EXPECT_EQ(content, QString::fromUtf8("Usunąć plik?"));
    EXPECT_EQ(captions, QStringList({"&Tak", "&Nie"}));
    EXPECT_EQ(icon, TTaskIcon::Question);
}

TEST_F(TaskDialogTest, UnknownSetShowsOnlyOkWithoutIconOrSoundAndCannotBeEscaped) {
    Answer(ClickButton, 0);
    // A set number the function does not know leaves a single button, whose answer is 1.
    EXPECT_EQ(AskQuestionDlg("T", "x", 42), 1);
    EXPECT_EQ(captions, QStringList({"OK"}));
    EXPECT_EQ(icon, TTaskIcon::Blank);
    EXPECT_TRUE(sounds.empty());
    Answer(PressEscape);
    EXPECT_EQ(AskQuestionDlg("T", "x", 42), -999);  // Escape did not end it
}

TEST_F(TaskDialogTest, MessageBoxUsesTheCaptionTwiceAndTheFlagsIconAndSound) {
    Answer(ClickButton, 0);
    ShowMessageDlg(kMsgWarning, "Uwaga!", "Błąd zapisu");
    EXPECT_EQ(title, QString::fromUtf8("Uwaga!"));
    EXPECT_EQ(instruction, QString::fromUtf8("Uwaga!"));
    EXPECT_EQ(content, QString::fromUtf8("Błąd zapisu"));
    EXPECT_EQ(icon, TTaskIcon::Warning);
    // Comparing the whole vector proves that exactly one sound was played.
    EXPECT_EQ(sounds, std::vector<int>({kMsgWarning}));
}

TEST_F(TaskDialogTest, FooterLinksOpenHelpTopicsAndOnlyWebAddresses) {
    std::vector<int> topics;
    std::vector<std::string> opened;
    SetHelpTopicHook([&](int t) { topics.push_back(t); });
    SetBrowserHook([&](const std::string& u) { opened.push_back(u); });
    Answer(ClickButton, 0);
    ShowTaskDialog(kMsgInformation, "T", "I", "C", "", "<a href=\"HELP:60\">Pomoc</a>");
    EXPECT_TRUE(footerIcon);
    ShowTaskDialog(kMsgInformation, "T", "I", "C", "", "<a href=\"https://a.pl\">strona</a>");
    EXPECT_FALSE(footerIcon);

    HandleFooterLink("HELP:60");
    HandleFooterLink("https://a.pl");
    // The text "http" occurs in this address, but not as its scheme, so a plain substring search
    // would wrongly open it.
    HandleFooterLink("file:///bin/sh#http");
    EXPECT_EQ(topics, std::vector<int>({60}));
    EXPECT_EQ(opened, std::vector<std::string>({"https://a.pl"}));
    EXPECT_FALSE(OpenWebAddress("ftp://a.pl"));
}

} // namespace

#include "foundation/ui/color_picker.h"
#include <QColorDialog>

namespace {

TEST_F(TaskDialogTest, BadColourTextWarnsUnlessSilent) {
    Answer(ClickButton, 0);
    // With the second argument true no dialog runs, so content keeps its initial empty value.
    EXPECT_EQ(HtmlColorToColorEx("#GG0000", true), kNoColor);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(HtmlColorToColor("#GG0000"), -1);
    EXPECT_EQ(content, QString::fromUtf8("Błędna informacja o kolorze!"));
    EXPECT_EQ(icon, TTaskIcon::Warning);
    // Each digit of the short form is doubled, giving FF, 00, AA. TColor keeps red in the lowest
    // byte, hence 0x00AA00FF.
    EXPECT_EQ(HtmlColorToColor("#F0A"), 0x00AA00FF);
}

TEST_F(TaskDialogTest, PickerReturnsTheChoiceOrLeavesTheColour) {
    TColor color = -1;
    // Rejecting must leave the caller's variable alone, so it keeps the -1 it started with.
    platform::SetModalRunner([](QDialog& d) {
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(PickColor(10, 10, 0, color));
    EXPECT_EQ(color, -1);
    QColor preset;
    platform::SetModalRunner([&](QDialog& d) {
        auto& dlg = static_cast<QColorDialog&>(d);
        // Read before the new choice is set, to see that the caller's colour arrived converted:
        // 0x00AA00FF becomes red FF, green 00, blue AA.
        preset = dlg.currentColor();
        dlg.setCurrentColor(QColor(1, 2, 3));
        d.accept();
        return d.result();
    });
    color = 0x00AA00FF;
    EXPECT_TRUE(PickColor(10, 10, 0, color));
    EXPECT_EQ(preset, QColor(0xFF, 0x00, 0xAA));
    EXPECT_EQ(color, 0x00030201);
}

} // namespace
