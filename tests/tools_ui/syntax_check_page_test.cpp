// The syntax page of the bottom panel: rows from the checker's messages, removing equal
// messages, going to a message of a document no longer open; the browser selection dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"
#include "tools/ui/syntax_check_page.h"

using namespace tools::ui;

namespace {

// Starts and leaves each test with the default global options and collects the text of messages
// sent through the message hook, so a refusal can be checked by its wording.
class SyntaxPage : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetMessageHook([this](documents::TMessageKind, const documents::AnsiString&,
                                         const documents::AnsiString& text) { messages.push_back(text); });
    }
    void TearDown() override {
        // The hook set in SetUp holds this, so it is taken out before the fixture and its vector
        // go away.
        documents::SetMessageHook({});
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Builds one checker message. A negative line stands for a message without a position, so
    // column and length become -1 as well. The display name is a.html whatever file is passed, so
    // a message from /w/b.html looks the same in the file column.
    static tools::TSyntaxCheckerMessage M(const char* text, int line, uint8_t kind, const char* file = "/w/a.html") {
        tools::TSyntaxCheckerMessage m;
        m.Text = platform::Utf8ToAnsi(text);
        m.Line = line;
        m.Column = line < 0 ? -1 : 2;
        m.Length = line < 0 ? -1 : 3;
        m.Kind = kind;
        m.FileName = file;
        m.DisplayName = "a.html";
        return m;
    }
    std::vector<documents::AnsiString> messages;
};

QString Utf(const char* s) { return QString::fromUtf8(s); }

TEST_F(SyntaxPage, RowsShowKindLineAndFileLastFirst) {
    TSyntaxCheckPage page;
    tools::TSyntaxChecker checker;
    // Kind 1 comes out as "Ostrzeżenie", 0 as "Błąd" and 3 as "Niezgodność". The line -1 is shown
    // as "n/d" instead of a number.
    checker.Messages = {M("Raz", -1, 1), M("Dwa", 3, 0), M("Trzy", 12, 3)};
    page.ShowSyntaxMessages(checker);
    QTreeWidget* list = page.LST_SyntaxCheck;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), Utf("Niezgodność: Trzy"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), Utf("Błąd: Dwa"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), Utf("Ostrzeżenie: Raz"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), Utf("n/d"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), Utf("a.html"));
    // With this option off the same messages keep the checker's own order, so the first row turns
    // from Trzy to Raz. TearDown puts the option back.
    foundation::SyntaxCheck_RevertResults = false;
    page.ShowSyntaxMessages(checker);
    EXPECT_EQ(list->topLevelItem(0)->text(1), Utf("Ostrzeżenie: Raz"));
    // Line numbers sort as numbers.
    list->sortByColumn(3, Qt::AscendingOrder);
    // Compared as text, "12" would come before "3". The row with "n/d" is left for the third
    // place.
    EXPECT_EQ(list->topLevelItem(0)->text(3), Utf("3"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), Utf("12"));
}

TEST_F(SyntaxPage, RemovingEqualMessagesKeepsThoseDifferingInCase) {
    TSyntaxCheckPage page;
    tools::TSyntaxChecker checker;
    checker.Messages = {M("Zły", 1, 0), M("Zły", 5, 0, "/w/b.html"), M("zły", 6, 0), M("Inny", 7, 0)};
    page.ShowSyntaxMessages(checker);
    QTreeWidget* list = page.LST_SyntaxCheck;
    list->setCurrentItem(list->topLevelItem(3));  // the first message (last first)
    page.PMNU_Validate_RemoveClick();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), Utf("Błąd: Inny"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), Utf("Błąd: zły"));
}

TEST_F(SyntaxPage, AMessageOfAnUntitledDocumentNoLongerOpenIsRefused) {
    TSyntaxCheckPage page;
    tools::TSyntaxChecker checker;
    tools::TSyntaxCheckerMessage m = M("Zły", 1, 0, documents::kUntitledName);
    // The test opens no document, so this index leads nowhere, and an untitled document has no
    // file on disk that could be opened in its place.
    m.DocIndex = 4;
    checker.Messages = {m};
    page.ShowSyntaxMessages(checker);
    page.LST_SyntaxCheck->setCurrentItem(page.LST_SyntaxCheck->topLevelItem(0));
    page.LST_SyntaxCheckDblClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], platform::Utf8ToAnsi("Ten dokument nie jest już otwarty!"));
}

TEST_F(SyntaxPage, BrowserSelectionRoundTrips) {
    TDLG_SelectBrowsers dialog;
    EXPECT_FALSE(dialog.LST_NN->isEnabled());
    EXPECT_EQ(dialog.LST_NN->currentText(), Utf("6.0"));
    // The selection is a string of identifiers joined with bars. Setting it checks the boxes named
    // there, clears the others and enables the version lists of the checked ones.
    dialog.SetSelection("ie55|nn70|op70");
    EXPECT_TRUE(dialog.CHK_IE->isChecked() && dialog.CHK_NN->isChecked() && dialog.CHK_OP->isChecked());
    EXPECT_FALSE(dialog.CHK_SF->isChecked());
    EXPECT_TRUE(dialog.LST_IE->isEnabled());
    EXPECT_EQ(dialog.GetSelection(), "ie55|nn70|op70");
    // CHK_OP is still checked at this point, so an entry without an identifier drops out of the
    // string as a whole and leaves no empty part behind.
    dialog.LST_OP->setCurrentIndex(6);  // "9.x" has no identifier
    EXPECT_EQ(dialog.GetSelection(), "ie55|nn70");
    dialog.SetSelection("");
    EXPECT_EQ(dialog.GetSelection(), "");
}

} // namespace

#include <QLineEdit>
#include <QRadioButton>

#include "tools/ui/online_settings_dialog.h"

namespace {

TEST_F(SyntaxPage, OnlineSettingsChangeOnlyOnOk) {
    tools::THtmlOnlineSettings s;
    s.FussyParsing = true;
    {
        TFRM_SyntaxCheckOnlineHTMLSettings dialog(s);
        EXPECT_TRUE(dialog.RAD_SimpleMode->isChecked());
        EXPECT_FALSE(dialog.LST_ValidatorField_Doctype->isEnabled());
        dialog.RAD_ExtendedMode->setChecked(true);
        EXPECT_TRUE(dialog.LST_ValidatorField_Doctype->isEnabled());
        // Typed only to be thrown away: after reject the settings must still hold mode 0 and the
        // default address.
        dialog.Edits[1]->setText("http://127.0.0.1:1/");
        dialog.reject();
    }
    EXPECT_EQ(s.Mode, 0);
    EXPECT_EQ(s.ValidatorFormURL, "https://validator.w3.org/check");
    {
        TFRM_SyntaxCheckOnlineHTMLSettings dialog(s);
        dialog.RAD_ExtendedMode->setChecked(true);
        dialog.LST_ValidatorField_Doctype->setCurrentIndex(13);
        dialog.Edits[1]->setText("http://127.0.0.1:1/");
        dialog.Edits[3]->setText("doc");
        // Copies the controls into the settings without accepting the dialog, so this step can be
        // checked by itself.
        dialog.SaveToChecker(s);
    }
    EXPECT_EQ(s.Mode, 1);
    EXPECT_EQ(s.Doctype, "ISO/IEC 15445:2000 (\"ISO HTML\")");
    EXPECT_EQ(s.ValidatorFormURL, "http://127.0.0.1:1/");
    EXPECT_EQ(s.URLLinkField, "doc");
    EXPECT_TRUE(s.FussyParsing);  // no control of its own: kept

    tools::TCssOnlineSettings c;
    TFRM_SyntaxCheckOnlineCSSSettings css(c);
    EXPECT_EQ(css.LST_ValidatorField_Warning->currentText(), QString::fromUtf8("Raport podstawowy"));
    // The list shows captions but stores identifiers: entry 3 is saved as "no".
    css.LST_ValidatorField_Warning->setCurrentIndex(3);
    css.LST_ValidatorField_Profile->setCurrentText("css3");
    css.SaveToChecker(c);
    EXPECT_EQ(c.Warning, "no");
    EXPECT_EQ(c.Profile, "css3");
    css.LoadFromChecker(tools::TCssOnlineSettings());  // the defaults button
    EXPECT_EQ(css.LST_ValidatorField_Profile->currentText(), QString("css2"));
}

} // namespace
