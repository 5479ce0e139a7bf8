// The find, replace and go-to dialog on a real document and editor: the first creation's
// templates, the mirrored options and their rules, settings and histories across a
// restart, the selection taken at opening, the repeat question, Replace and Replace all
// with their messages, templates, and the view kept by an unsuccessful "Wszędzie" search.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <deque>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/escaping.h"
#include "foundation/input_histories.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace documents::test {
namespace {

namespace fs = std::filesystem;

class FindDialog : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        SetQuestionHook([this](const AnsiString&, const AnsiString& text, int) {
            questions.push_back(platform::AnsiToQString(text).toStdString());
            if (answers.empty()) return mrNo;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        SetMessageHook([this](TMessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(platform::AnsiToQString(text).toStdString());
        });
    }
    void TearDown() override {
        dialog.reset();
        memo.reset();
        auto& list = FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        SetQuestionHook({});
        SetMessageHook({});
    }
    void Open(const std::string& text) {
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, text);
        ASSERT_TRUE(FileObjects().OpenDocument(platform::NativeToAnsiPath(file.string()), true));
        memo = std::make_unique<editor::TDCMemo>();
        memo->SetMemoSource(&Model());
        memo->resize(500, 200);
        memo->show();
    }
    // A new dialog on the page as the main window makes it.
    TIdzDoEDlg& Create(TIdzDoEDlg::TPage page = TIdzDoEDlg::pgFind) {
        TIdzDoEDlgHooks hooks;
        hooks.ActiveEditor = [this]() { return memo.get(); };
        hooks.AskTemplateName = [this](std::string& name) {
            if (names.empty()) return false;
            name = platform::QStringToAnsi(QString::fromUtf8(names.front().c_str()));
            names.pop_front();
            return true;
        };
        dialog = std::make_unique<TIdzDoEDlg>(std::move(hooks));
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->SelectPage(page);
        dialog->show();
        return *dialog;
    }
    void Restart() {
        dialog->close();
        dialog.reset();
    }
    editor::TCustomMemoSource& Model() { return *FileObjects().GetDocument(FileObjects().GetActiveIndex())->MemoSource; }
    std::string Text() { return FileObjects().GetText(FileObjects().GetActiveIndex()); }
    void Select(int start, int length) {
        editor::SetSelStart(Model(), start);
        editor::SetSelLength(Model(), length);
    }
    std::pair<int, int> Selection() {
        return {static_cast<int>(editor::GetSelStart(Model())), static_cast<int>(editor::GetSelLength(Model()))};
    }
    static std::vector<std::string> Items(QComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
        return items;
    }

    std::unique_ptr<editor::TDCMemo> memo;
    std::unique_ptr<TIdzDoEDlg> dialog;
    std::deque<int> answers;
    std::deque<std::string> names;
    std::vector<std::string> questions, messages;
};

TEST_F(FindDialog, FirstCreationWritesTheDefaultTemplatesOnlyOnce) {
    Open("x");
    // A value whose name holds "_down" anywhere is never offered.
    TIdzDoEDlg& d = Create();
    const std::vector<std::string> expected = {"(własny)", "Adresy e-mail", "Arkusze stylów",
                                               "Numery telefonów (format międzynarodowy)", "Znaczniki skryptowe"};
    EXPECT_EQ(Items(d.LST_SzukajPresets), expected);
    EXPECT_FALSE(foundation::ReadSettingBool(kIdzDoEDlgSection, "First_time", true));
    for (int i = 4; i >= 1; --i) {
        d.LST_SzukajPresets->setCurrentIndex(i);
        d.BTN_SzukajPreset_DelClick();
        EXPECT_EQ(d.LST_SzukajPresets->currentIndex(), 0);
    }
    EXPECT_TRUE(foundation::SettingValueNames(kIdzDoEDlgPresets).empty());
    foundation::WriteSettingString(kIdzDoEDlgPresets, "a_downer", "x");
    Restart();
    TIdzDoEDlg& again = Create();
    EXPECT_EQ(Items(again.LST_SzukajPresets), std::vector<std::string>{"(własny)"});
}

TEST_F(FindDialog, OptionsMirrorAndFollowTheirRules) {
    Open("one\ntwo\nthree\n");
    TIdzDoEDlg& d = Create();
    d.CHK_Find_Case->setChecked(true);
    EXPECT_TRUE(d.CHK_Repl_Case->isChecked());
    d.CHK_Repl_WholeWordsOnly->setChecked(true);
    EXPECT_TRUE(d.CHK_Find_WholeWordsOnly->isChecked());
    d.CHK_Repl_Back->setChecked(true);
    EXPECT_TRUE(d.CHK_Find_Back->isChecked());
    // Regular expressions: no whole words and no backward search, on both tabs.
    d.CHK_Find_RegExp->setChecked(true);
    EXPECT_TRUE(d.CHK_Repl_RegExp->isChecked());
    EXPECT_TRUE(d.CHK_Find_Forward->isChecked() && d.CHK_Repl_Forward->isChecked());
    EXPECT_FALSE(d.CHK_Find_Back->isEnabled() || d.CHK_Repl_Back->isEnabled());
    EXPECT_FALSE(d.CHK_Find_WholeWordsOnly->isEnabled() || d.CHK_Repl_WholeWordsOnly->isEnabled());
    EXPECT_TRUE(d.CHK_Find_WholeWordsOnly->isChecked());  // disabled, not cleared
    d.CHK_Repl_RegExp->setChecked(false);
    EXPECT_TRUE(d.CHK_Find_Back->isEnabled() && d.CHK_Find_WholeWordsOnly->isEnabled());
    // The line range on one tab enables the fields on both; a value typed on one shows on
    // the other once the field is left.
    EXPECT_FALSE(d.SPN_Repl_Lines_From->isEnabled());
    d.RAD_Find_Lines->setChecked(true);
    EXPECT_TRUE(d.RAD_Repl_Lines->isChecked());
    EXPECT_TRUE(d.SPN_Find_Lines_From->isEnabled() && d.SPN_Repl_Lines_From->isEnabled());
    d.SPN_Find_Lines_From->setValue(3);
    emit d.SPN_Find_Lines_From->editingFinished();
    EXPECT_EQ(d.SPN_Repl_Lines_From->value(), 3);
    // "Wszędzie" leaves only the whole document.
    d.CHK_Find_All->setChecked(true);
    EXPECT_TRUE(d.RAD_Find_All->isChecked() && d.RAD_Repl_All->isChecked());
    EXPECT_FALSE(d.RAD_Find_Lines->isEnabled() || d.RAD_Repl_Lines->isEnabled());
    EXPECT_FALSE(d.RAD_Find_Selected->isEnabled() || d.RAD_Repl_Selected->isEnabled());
    // Tabs: the default button and the template controls follow the page.
    d.SelectPage(TIdzDoEDlg::pgGoTo);
    EXPECT_TRUE(d.Przycisk_OK->isDefault());
    EXPECT_FALSE(d.LST_SzukajPresets->isEnabled() || d.BTN_SzukajPresets_AllReplace->isEnabled());
    d.SelectPage(TIdzDoEDlg::pgReplace);
    EXPECT_TRUE(d.BTN_Replace->isDefault());
    EXPECT_TRUE(d.BTN_SzukajPresets_AllReplace->isEnabled());
}

TEST_F(FindDialog, SettingsAndHistoriesSurviveARestart) {
    Open("alpha beta\ngamma\n");
    {
        TIdzDoEDlg& d = Create();
        d.CHK_Find_Case->setChecked(true);
        d.CHK_Find_Back->setChecked(true);
        d.RAD_FindCloseWindow->setChecked(true);
        d.CHK_Repl_Ask->setChecked(true);
        d.LST_Find->setEditText("beta");
        d.LST_ReplF->setEditText("gam");
        d.LST_ReplT->setEditText("GAM");
        d.RAD_Zakladka_Custom->setChecked(true);
        d.move(40, 50);
        Restart();
    }
    EXPECT_EQ(LastSearchState().LastFindText, "beta");
    EXPECT_FALSE(LastSearchState().LastFindForward);
    // The histories are in the store, under their kinds.
    EXPECT_EQ(foundation::LoadHistoryList("FIND"), "beta\r\n");
    EXPECT_EQ(foundation::LoadHistoryList("REPLACE_B"), "GAM\r\n");
    Model().ClearSelection();
    TIdzDoEDlg& d = Create();
    EXPECT_TRUE(d.CHK_Repl_Case->isChecked());
    EXPECT_TRUE(d.CHK_Repl_Back->isChecked());
    EXPECT_TRUE(d.RAD_FindCloseWindow->isChecked());
    EXPECT_TRUE(d.CHK_Repl_Ask->isChecked());
    EXPECT_TRUE(d.RAD_Zakladka_Custom->isChecked());
    EXPECT_EQ(Items(d.LST_Find), std::vector<std::string>{"beta"});
    EXPECT_EQ(Items(d.LST_ReplF), std::vector<std::string>{"gam"});
    // Opened without a selection: the texts of the last dialog.
    EXPECT_EQ(d.LST_Find->currentText().toStdString(), "beta");
    EXPECT_EQ(d.LST_ReplT->currentText().toStdString(), "GAM");
    // Clearing the histories asks first.
    answers = {mrYes};
    d.BTN_Historia_Usun_FindReplClick();
    EXPECT_EQ(d.LST_Find->count(), 0);
    EXPECT_EQ(foundation::LoadHistoryList("FIND"), "");
}

TEST_F(FindDialog, OpeningTakesTheSelection) {
    Open("one two\nthree four\n");
    Select(4, 3);
    {
        TIdzDoEDlg& d = Create();
        EXPECT_EQ(d.LST_Find->currentText().toStdString(), "two");
        EXPECT_EQ(d.LST_ReplF->currentText().toStdString(), "two");
        EXPECT_TRUE(d.RAD_Find_All->isChecked());
        Restart();
    }
    LastSearchState().LastFindText = "kept";
    Select(4, 8);  // "two\r" + "thre": two lines
    TIdzDoEDlg& d = Create();
    EXPECT_TRUE(d.RAD_Find_Selected->isChecked());
    EXPECT_TRUE(d.RAD_Repl_Selected->isChecked());
    EXPECT_EQ(d.SPN_Find_Lines_From->value(), 1);
    EXPECT_EQ(d.SPN_Find_Lines_To->value(), 2);
    EXPECT_NE(d.LST_Find->currentText().toStdString(), "two\nthre");
}

TEST_F(FindDialog, FindAsksBeforeSearchingTheRestAndEverywhereKeepsTheView) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + (i == 3 ? " needle" : "") + "\n";
    Open(text);
    TIdzDoEDlg& d = Create();
    d.RAD_FindFocusThisWindow->setChecked(true);
    d.LST_Find->setEditText("needle");
    Model().SetCaretPos(0, 50);
    answers = {mrNo};
    d.BTN_FindClick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Wpisany ciąg nie został znaleziony. Czy chcesz wyszukać w pozostałej części dokumentu?");
    EXPECT_EQ(Model().GetCaretLine(), 50);
    answers = {mrYes};
    d.BTN_FindClick();
    EXPECT_EQ(Selection().second, 6);
    EXPECT_EQ(Model().GetCaretLine(), 3);
    // Nowhere to be found: Tak searches the rest once, then the user is told.
    d.LST_Find->setEditText("absent");
    questions.clear();
    messages.clear();
    answers = {mrYes, mrYes, mrNo};
    d.BTN_FindClick();
    EXPECT_EQ(questions.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Wpisany ciąg nie został znaleziony w bieżącym dokumencie!");

    // "Wszędzie" without a match: selection, top line and left column come back.
    d.CHK_Find_All->setChecked(true);
    Model().SetCaretPos(0, 60);
    memo->SetTopLine(55);
    const int top = memo->TopLine();
    ASSERT_GT(top, 0);
    messages.clear();
    d.BTN_FindClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Wpisany ciąg nie został znaleziony w bieżącym dokumencie!");
    EXPECT_EQ(Model().GetCaretLine(), 60);
    EXPECT_EQ(memo->TopLine(), top);
    // Found: the direction becomes "W przód".
    d.LST_Find->setEditText("needle");
    d.BTN_FindClick();
    EXPECT_EQ(Model().GetCaretLine(), 3);
    EXPECT_TRUE(d.CHK_Find_Forward->isChecked() && d.CHK_Repl_Forward->isChecked());
    // A match further down is shown with four lines above it.
    d.LST_Find->setEditText("line 40");
    d.BTN_FindClick();
    EXPECT_EQ(Model().GetCaretLine(), 40);
    EXPECT_EQ(memo->TopLine(), 36);
}

TEST_F(FindDialog, ReplaceAndReplaceAll) {
    Open("cat cats cat. (cat) tomcat\n");
    TIdzDoEDlg& d = Create(TIdzDoEDlg::pgReplace);
    d.RAD_FindFocusThisWindow->setChecked(true);
    d.CHK_Repl_WholeWordsOnly->setChecked(true);
    d.LST_ReplF->setEditText("cat");
    d.LST_ReplT->setEditText("dog");
    Model().SetCaretPos(0, 0);
    d.BTN_ReplaceClick();  // finds the first
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    EXPECT_EQ(Text(), "cat cats cat. (cat) tomcat\r\n");
    d.BTN_ReplaceClick();  // replaces it and selects the next whole word
    EXPECT_EQ(Text(), "dog cats cat. (cat) tomcat\r\n");
    EXPECT_EQ(Selection(), std::make_pair(9, 3));
    d.BTN_ReplaceClick();
    d.BTN_ReplaceClick();
    EXPECT_EQ(Text(), "dog cats dog. (dog) tomcat\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Przeszukiwanie dokumentu zostało zakończone!");
    // The Find tab took the text and its history.
    EXPECT_EQ(d.LST_Find->currentText().toStdString(), "cat");

    // The editor also keeps selection moves as undo steps: undo until the text is back.
    for (int i = 0; i < 20 && Text() != "cat cats cat. (cat) tomcat\r\n"; ++i) Model().Undo();
    ASSERT_EQ(Text(), "cat cats cat. (cat) tomcat\r\n");
    messages.clear();
    d.CHK_Repl_All->setChecked(true);
    d.BTN_ReplAllClick();
    EXPECT_EQ(Text(), "dog cats dog. (dog) tomcat\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Zamieniono 3 wystąpienia ciągu \"cat\" na \"dog\".");
    // Replace all is one step.
    while (Text() == "dog cats dog. (dog) tomcat\r\n" && Model().CanUndo()) Model().Undo();
    EXPECT_EQ(Text(), "cat cats cat. (cat) tomcat\r\n");
    // Asking: No to the first, Yes to the second, Cancel ends; no message at the end.
    messages.clear();
    d.CHK_Repl_Ask->setChecked(true);
    answers = {mrNo, mrYes, mrCancel};
    d.BTN_ReplAllClick();
    EXPECT_EQ(Text(), "cat cats dog. (cat) tomcat\r\n");
    EXPECT_EQ(questions.front(), "Czy zamienić to wystąpienie ciągu \"cat\" na \"dog\"?");
    EXPECT_TRUE(messages.empty());
    // Errors: an empty text and a broken expression.
    d.LST_ReplF->setEditText("");
    d.BTN_ReplAllClick();
    d.CHK_Repl_RegExp->setChecked(true);
    d.LST_ReplF->setEditText("(a");
    d.BTN_ReplAllClick();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Wpisz tekst, który chcesz wyszukać!");
    EXPECT_EQ(messages[1].rfind("Wpisane wyrażenie regularne jest niepoprawne!\r\n\r\n", 0), 0u);
}

TEST_F(FindDialog, Templates) {
    Open("mail a@b.pl and c@d.com\n");
    TIdzDoEDlg& d = Create(TIdzDoEDlg::pgReplace);
    d.LST_ReplF->setEditText("a@b");
    d.LST_ReplT->setEditText("x\r\ny");
    names = {"(bad", "adresy E-MAIL", "Mój"};
    d.BTN_SzukajPreset_AddClick();
    d.BTN_SzukajPreset_AddClick();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Podano nieprawidłową nazwę szablonu!");
    EXPECT_EQ(messages[1], "Szablon o takiej nazwie już istnieje!");
    d.BTN_SzukajPreset_AddClick();
    EXPECT_EQ(d.LST_SzukajPresets->currentText().toStdString(), "Mój");
    const std::string name = platform::QStringToAnsi(QString::fromUtf8("Mój"));
    EXPECT_EQ(foundation::ReadSettingString(kIdzDoEDlgPresets, name, ""), "a@b");
    EXPECT_EQ(foundation::DecodePresetText(foundation::ReadSettingString(kIdzDoEDlgPresets, name + "_down", "")),
              "x\r\ny");
    // Typing leaves the template; choosing a template fills both boxes.
    d.LST_ReplF->setEditText("other");
    EXPECT_EQ(d.LST_SzukajPresets->currentIndex(), 0);
    const int mine = d.LST_SzukajPresets->findText(QString::fromUtf8("Mój"));
    d.LST_SzukajPresets->setCurrentIndex(mine);
    emit d.LST_SzukajPresets->activated(mine);
    EXPECT_EQ(d.LST_ReplF->currentText().toStdString(), "a@b");
    EXPECT_EQ(d.LST_SzukajPresets->currentIndex(), mine);
    d.BTN_SzukajPreset_DelClick();
    EXPECT_FALSE(foundation::SettingValueExists(kIdzDoEDlgPresets, name));
    EXPECT_FALSE(foundation::SettingValueExists(kIdzDoEDlgPresets, name + "_down"));
    EXPECT_EQ(d.LST_SzukajPresets->currentIndex(), 0);

    // Running every template (regular expressions, which a template does not switch on):
    // only the e-mail addresses change here.
    d.CHK_Repl_All->setChecked(true);
    d.CHK_Repl_RegExp->setChecked(true);
    messages.clear();
    d.LST_SzukajPresets->setCurrentIndex(0);
    d.BTN_SzukajPresets_AllReplaceClick();
    EXPECT_EQ(Text(), "mail  and \r\n");
    EXPECT_EQ(messages.front(), "Zamieniono 2 wystąpienia ciągu \"[_a-zA-Z\\d\\-\\.]+@[_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+\" na \"\".");
}

TEST_F(FindDialog, EnterInTheSearchBoxFindsAndEscapeCloses) {
    Open("alpha beta\n");
    TIdzDoEDlg& d = Create();
    d.RAD_FindFocusThisWindow->setChecked(true);
    d.LST_Find->setEditText("beta");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.LST_Find->lineEdit(), &enter);
    EXPECT_EQ(Selection(), std::make_pair(6, 4));
    EXPECT_TRUE(d.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(foundation::LoadHistoryList("FIND"), "beta\r\n");
}

// The user types the search text into the Replace tab and presses "Wszystkie" on a UTF-8 page
// with Cyrillic letters: the "&" is replaced once, not before every letter; the letter typed
// itself is found; the saved bytes hold whole characters.
TEST_F(FindDialog, ReplaceAllKeepsCharactersOutsideTheCodePageWhole) {
    const std::string page = "<p>\xD0\x9F\xD1\x80\xD0\xB8 & 10 # 1;</p>\n";
    auto type = [](QComboBox* box, const QString& text) {
        box->lineEdit()->clear();
        box->lineEdit()->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box->lineEdit(), &press);
        }
    };
    struct Case {
        QString search, replacement;
        std::string saved, message;
    };
    const std::vector<Case> cases = {
        {"&", "&amp;", "<p>\xD0\x9F\xD1\x80\xD0\xB8 &amp; 10 # 1;</p>\n",
         "Zamieniono 1 wystąpienie ciągu \"&\" na \"&amp;\"."},
        {";", ",", "<p>\xD0\x9F\xD1\x80\xD0\xB8 & 10 # 1,</p>\n", "Zamieniono 1 wystąpienie ciągu \";\" na \",\"."},
        {"1", "one", "<p>\xD0\x9F\xD1\x80\xD0\xB8 & one0 # one;</p>\n",
         "Zamieniono 2 wystąpienia ciągu \"1\" na \"one\"."},
        {QString::fromUtf8("\xD1\x80"), "r", "<p>\xD0\x9Fr\xD0\xB8 & 10 # 1;</p>\n",
         // The message holds the program's text, the letter as its reference.
         "Zamieniono 1 wystąpienie ciągu \"&#1088;\" na \"r\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        Open("<meta charset=\"utf-8\">\n" + page);
        TIdzDoEDlg& d = Create(TIdzDoEDlg::pgReplace);
        d.RAD_FindFocusThisWindow->setChecked(true);
        d.CHK_Repl_All->setChecked(true);
        type(d.LST_ReplF, c.search);
        type(d.LST_ReplT, c.replacement);
        messages.clear();
        d.BTN_ReplAll->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        ASSERT_TRUE(FileObjects().SaveDocument(FileObjects().GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / "page.html"), "<meta charset=\"utf-8\">\n" + c.saved);
        dialog.reset();
        memo.reset();
        while (FileObjects().GetCount() > 0) FileObjects().RemoveDocument(FileObjects().GetCount() - 1);
        FileObjects().SelectDocument(-1);
    }
}

// A pasted text longer than a line edit holds by default (32,767 characters), on the page
// once with a tail after it: every text field of the dialog keeps it whole, and "Wszystkie"
// replaces all of it, not the first 32,767 characters.
TEST_F(FindDialog, ATextLongerThanALineEditDefaultReachesTheSearchWhole) {
    QString text;
    for (int i = 0; text.size() < 40000; ++i) text += QString("słowo %1, ").arg(i);
    Open("<meta charset=\"utf-8\">\n" + text.toStdString() + " tail\n");
    TIdzDoEDlg& d = Create(TIdzDoEDlg::pgReplace);
    for (QComboBox* box : {d.LST_Find, d.LST_ReplF, d.LST_ReplT}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->lineEdit()->clear();
        box->lineEdit()->insert(text);
        EXPECT_EQ(box->currentText(), text);
    }
    d.RAD_FindFocusThisWindow->setChecked(true);
    d.CHK_Repl_All->setChecked(true);
    d.LST_ReplT->setEditText("X");
    messages.clear();
    d.BTN_ReplAll->click();
    ASSERT_TRUE(FileObjects().SaveDocument(FileObjects().GetActiveIndex()));
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / "page.html"), "<meta charset=\"utf-8\">\nX tail\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Zamieniono 1 wystąpienie", 0), 0u);
}

} // namespace
} // namespace documents::test
