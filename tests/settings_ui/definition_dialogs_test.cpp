// The browser-compatibility picker and the category properties dialog of the definition
// editors: the support text read and written back, the comments, and the DOCTYPE and
// namespace lists of a tag set.
#include <deque>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/message_boxes.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "foundation/ui/input_dialog.h"
#include "language/tag_data.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/tag_definition_editor.h"

namespace {

using settings::ui::TDLG_BrowserCompatibility;
using settings::ui::TFRM_TagDefPropDlg;

class DefinitionDialogs : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallMessageBoxHooks();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
            if (auto* input = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                if (typed.empty()) return int(QDialog::Rejected);
                shownInput.push_back(input->Edit_Nazwa->text().toStdString());
                input->Edit_Nazwa->setText(QString::fromUtf8(typed.front().c_str()));
                typed.pop_front();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override { platform::SetModalRunner({}); }
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    static std::vector<std::string> Entries(QTreeWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    std::deque<std::string> typed;
    std::vector<std::string> shownInput;
};

// A support text read and written back unchanged.
TEST_F(DefinitionDialogs, TheSupportTextIsReadAndWrittenInTheFixedOrder) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ie40|ie50!|nn60!{abc}", "ie40|ie50!|nn60!{abc}"},
        {"IE55", "ie55"},
        {"*", ""},
        {"", ""},
        {"ie50{abc}", "ie50"},
        {"xx99!{abc}", ""},
        {"op40|ie40", "ie40|op40"},
        {"op40|sf12|ie55|ie60|nn40", "nn40|ie60|ie55|sf12|op40"},
        {" ie40 || nn70! ", "ie40|nn70!"},
        {"ie50!{a|b}", ""},  // a comment holding "|" does not survive
    };
    for (const auto& c : cases) {
        TDLG_BrowserCompatibility dialog;
        dialog.SetSupportText(c.in);
        EXPECT_EQ(dialog.GetSupportText(), c.out) << c.in;
    }
}

// Every row starts at "N" with its comment button disabled; the button is enabled exactly
// while "Cz" is chosen, and a comment of a row no longer partial is not written.
TEST_F(DefinitionDialogs, TheCommentButtonFollowsThePartialChoice) {
    TDLG_BrowserCompatibility dialog;
    for (const char* code : {"ie40", "ie50", "ie55", "ie60", "nn40", "nn60", "nn70", "op35", "op40", "op50", "op60", "op70", "sf12"}) {
        ASSERT_TRUE(dialog.Radio(code, 'N')) << code;
        EXPECT_TRUE(dialog.Radio(code, 'N')->isChecked()) << code;
        EXPECT_FALSE(dialog.CommentButton(code)->isEnabled()) << code;
    }
    dialog.SetSupportText("ie50!{abc}");
    EXPECT_TRUE(dialog.CommentButton("ie50")->isEnabled());
    EXPECT_TRUE(dialog.CommentButton("ie50")->isChecked());
    dialog.Radio("ie50", 'F')->click();
    EXPECT_FALSE(dialog.CommentButton("ie50")->isEnabled());
    EXPECT_EQ(dialog.GetSupportText(), "ie50");
    dialog.Radio("ie50", 'P')->click();
    EXPECT_TRUE(dialog.CommentButton("ie50")->isEnabled());
    EXPECT_EQ(dialog.GetSupportText(), "ie50!{abc}");
}

// The comment box starts empty; a text is kept trimmed, a blank one removes the comment,
// Cancel keeps what was there.
TEST_F(DefinitionDialogs, CommentsAreTakenTrimmedAndRemovedWhenBlank) {
    TDLG_BrowserCompatibility dialog;
    dialog.SetSupportText("op70!");
    typed = {"  tylko tło  "};
    dialog.CommentClick("op70");
    EXPECT_EQ(shownInput, std::vector<std::string>{""});
    EXPECT_TRUE(dialog.CommentButton("op70")->isChecked());
    EXPECT_EQ(dialog.GetSupportText(), platform::Utf8ToAnsi("op70!{tylko tło}"));
    dialog.CommentClick("op70");  // cancelled
    EXPECT_TRUE(dialog.CommentButton("op70")->isChecked());
    EXPECT_EQ(dialog.GetSupportText(), platform::Utf8ToAnsi("op70!{tylko tło}"));
    typed = {"   "};
    dialog.CommentClick("op70");
    EXPECT_FALSE(dialog.CommentButton("op70")->isChecked());
    EXPECT_EQ(dialog.GetSupportText(), "op70!");
}

// The lists of a tag set: repeats refused ignoring letter case (also an entry confirmed
// unchanged), Insert, Delete and F2 act on the list that has them, OK writes the lists in
// their sorted order and Cancel leaves the set as it was.
TEST_F(DefinitionDialogs, TheCategoryListsRefuseRepeatsAndAreWrittenSorted) {
    language::TTagData2 set("NIEISTNIEJACY");
    set.Name = "XHTML";
    set.Description = "opis";
    set.DocTypes = "-//W3C//DTD XHTML 1.0 Strict//EN\r\n-//W3C//DTD XHTML 1.0 Frameset//EN\r\n";
    set.Namespaces = "http://www.w3.org/1999/xhtml\r\n";
    {
        TFRM_TagDefPropDlg dialog(set);
        EXPECT_FALSE(dialog.EDT_LangName->isEnabled());
        EXPECT_EQ(dialog.EDT_LangName->text().toStdString(), "XHTML");
        typed = {"-//w3c//dtd xhtml 1.0 strict//en"};
        dialog.AddEntry(true);
        EXPECT_EQ(asked, std::vector<std::string>{"Ten DOCTYPE już znajduje się na liście!"});
        asked.clear();
        // F2 on a namespace, confirmed unchanged.
        dialog.LST_Namespace->setCurrentItem(dialog.LST_Namespace->topLevelItem(0));
        typed = {"http://www.w3.org/1999/xhtml"};
        Key(dialog.LST_Namespace, Qt::Key_F2);
        EXPECT_EQ(asked, std::vector<std::string>{"Ten identyfikator przestrzeni nazw już znajduje się na liście!"});
        EXPECT_EQ(Entries(dialog.LST_Namespace), std::vector<std::string>{"http://www.w3.org/1999/xhtml"});
        // Insert and Delete in the namespace list.
        typed = {"  urn:a  "};
        Key(dialog.LST_Namespace, Qt::Key_Insert);
        EXPECT_EQ(Entries(dialog.LST_Namespace), (std::vector<std::string>{"http://www.w3.org/1999/xhtml", "urn:a"}));
        EXPECT_EQ(Entries(dialog.LST_DocType).size(), 2u);
        dialog.LST_Namespace->setCurrentItem(dialog.LST_Namespace->topLevelItem(0));
        Key(dialog.LST_Namespace, Qt::Key_Delete);
        EXPECT_EQ(Entries(dialog.LST_Namespace), std::vector<std::string>{"urn:a"});
        EXPECT_EQ(Entries(dialog.LST_DocType).size(), 2u);
        dialog.reject();
    }
    EXPECT_EQ(set.Namespaces, "http://www.w3.org/1999/xhtml\r\n");
    {
        TFRM_TagDefPropDlg dialog(set);
        dialog.CHK_LangXml->setChecked(true);
        dialog.CHK_LangBindToRootTag->setChecked(true);
        dialog.EDT_LangDescription->setText("Rozszerzalny HTML");
        typed = {"urn:a"};
        dialog.AddEntry(false);
        dialog.Przycisk_OKClick();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(set.DocTypes, "-//W3C//DTD XHTML 1.0 Frameset//EN\r\n-//W3C//DTD XHTML 1.0 Strict//EN\r\n");
    EXPECT_EQ(set.Namespaces, "http://www.w3.org/1999/xhtml\r\nurn:a\r\n");
    EXPECT_TRUE(set.IsXml);
    EXPECT_TRUE(set.BindToRootTag);
    EXPECT_EQ(set.Description, "Rozszerzalny HTML");
    EXPECT_EQ(set.Name, "XHTML");
}

} // namespace
