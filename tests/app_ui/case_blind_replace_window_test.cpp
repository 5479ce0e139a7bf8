// Zamień wszystko without letter case and the tag case commands in the program's main window,
// under the Polish interface (windows-1250) and the English one (windows-1252), each window made
// as the program makes it under its code page: the letters of the page fold with their other
// case, whether the page holds them as bytes or as references, judged by the saved bytes and
// the count the program reports.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "interface_window_fixture.h"
#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "documents/ui/find_dialog.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;

class CaseBlindReplaceWindow : public vorlan::test::InterfaceWindowTest {
protected:
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            std::deque<QMessageBox::StandardButton> none;
            return app_test::AnswerTaskDialog(*box, none, told);
        }
        return static_cast<int>(QDialog::Rejected);
    }

    std::vector<std::string> told;
};

TEST_P(CaseBlindReplaceWindow, ReplaceAllFoldsTheLettersOfThePage) {
    const bool polish = GetParam().language == 1;
    struct Case {
        const char* name;
        std::string paragraph, find;
        bool wholeWords;
        std::string expect;
        int count;
    };
    const std::string animals = "zebra ZEBRA Zebra żółw ŻÓŁW Żółw";
    const std::vector<Case> cases = {
        {"ASCII word", animals, "zebra", false, "X X X żółw ŻÓŁW Żółw", 3},
        {"Polish word", animals, "żółw", false, "zebra ZEBRA Zebra X X X", 3},
        {"Polish capitals", animals, "ŻÓŁW", false, "zebra ZEBRA Zebra X X X", 3},
        {"Spanish word", "niño NIÑO Niño", "niño", false, "X X X", 3},
        {"whole words next to a Polish letter", "abą ab AB ĄAB", "ab", true, "abą X X ĄAB", 2},
        {"whole words next to ñ", "abñ ab AB ÑAB", "ab", true, "abñ X X ÑAB", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, Page(c.paragraph));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        QApplication::setActiveWindow(window.get());
        window->Editor()->setFocus();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(ReplaceAllPlain(c.find, "X", c.wholeWords));
        ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), Page(c.expect));
        // The count the program reports: the whole message under the Polish interface, its
        // number under either.
        ASSERT_EQ(told.size(), 1u);
        const size_t digits = told.front().find_first_of("0123456789");
        ASSERT_NE(digits, std::string::npos) << told.front();
        EXPECT_EQ(std::stoi(told.front().substr(digits)), c.count) << told.front();
        if (polish)
            EXPECT_EQ(told.front(), "Zamieniono " + std::to_string(c.count) + " wystąpienia ciągu \"" + c.find + "\" na \"X\".");
    }
}

// Znaczniki na WIELKIE LITERY / na małe litery on an open UTF-8 page: the names take the
// other case of the page's letters, the text and the values stay as written.
TEST_P(CaseBlindReplaceWindow, TagCaseTakesThePagesLetters) {
    struct Case {
        const char* command;
        std::string paragraph, expect;
    };
    const bool polish = GetParam().language == 1;
    const std::vector<Case> cases = {
        {"MMNU_Edit_Tag_Case_Up", polish ? "<b data-żółw=\"Żółw\">żółw</b>" : "<b data-niño=\"Niño\">niño</b>",
         polish ? "<B DATA-ŻÓŁW=\"Żółw\">żółw</B>" : "<B DATA-NIÑO=\"Niño\">niño</B>"},
        {"MMNU_Edit_Tag_Case_Low", polish ? "<B DATA-ŻÓŁW=\"ŻÓŁW\">ŻÓŁW</B>" : "<B DATA-NIÑO=\"NIÑO\">NIÑO</B>",
         polish ? "<b data-żółw=\"ŻÓŁW\">ŻÓŁW</b>" : "<b data-niño=\"NIÑO\">NIÑO</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, Page(c.paragraph));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        Trigger(c.command);
        ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        const bool up = std::string(c.command).ends_with("Up");
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), up ? "<META CHARSET=\"utf-8\">\n<P>" + c.expect + "</P>\n" : Page(c.expect));
    }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, CaseBlindReplaceWindow, vorlan::test::BothInterfaces(), vorlan::test::InterfaceName);

} // namespace
