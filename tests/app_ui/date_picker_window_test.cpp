// Code insight's "Wybierz datę i czas..." on a date attribute, in the window built with the
// program's plug-ins: the picker opens at the attribute's moment, and a value that is no ISO
// moment is reported before the picker opens at the present moment.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/code_insight_panel.h"
#include "app/user_data_setup.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/dates.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"

#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class DatePickerWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        language::TParsers::InitDefaultExtensions();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        language::ResetTagDataFactory();
    }
    // An HTML 4.01 page whose DEL tag's date is `value`, the caret inside the value.
    void OpenPage(vorlan::test::TProgramWindow& window, const std::string& value) {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        const std::string before = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<p><del datetime=\"";
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, before + value + "\">x</del></p>");
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        editor::SetSelStart(model, static_cast<int64_t>(before.size()) - 1);  // one break counts one
        window->Editor()->setFocus();
        QApplication::processEvents();
    }
    // Chooses "Wybierz datę i czas..." from the list code insight opens.
    static void ChoosePicker(vorlan::test::TProgramWindow& window) {
        window->Action("MMNU_CodeInsight")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(window->CodeInsightShown());
        app::TCodeInsightPanel& panel = *window->CodeInsightPanel();
        const int row = panel.RowOf(QString::fromUtf8("Wybierz datę i czas..."));
        ASSERT_GE(row, 0);
        panel.SelectRow(row);
        QTest::keyClick(panel.LST_CodeI, Qt::Key_Return);
    }
};

TEST_F(DatePickerWindow, PickerOpensAtTheValueAndWarnsOnAMalformedOne) {
    vorlan::test::TProgramWindow window;
    std::vector<std::string> warnings;
    QDateTime opened;
    vorlan::test::TModalAnswers answers([&](QDialog& d) {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d)) {
            warnings.push_back(box->Content().toStdString());
            box->setResult(0);
            box->Button(0)->click();
            return box->result();
        }
        if (auto* picker = dynamic_cast<dialogs::ui::TFRM_DateTime*>(&d))
            opened = QDateTime(picker->PCK_Date->selectedDate(), QTime::fromString(picker->PCK_Time->text(), "HH:mm:ss"));
        return int(QDialog::Rejected);
    });
    // The moment as the program reads it back (the page holds it in UTC).
    const foundation::DateTimeParts p =
        foundation::DecodeDateTime(foundation::Iso8601ToDateTime("2021-03-04T05:06:07Z"));
    const QDateTime expected(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));

    OpenPage(window, "2021-03-04T05:06:07Z");
    ChoosePicker(window);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(opened.date(), expected.date());
    EXPECT_EQ(opened.time().hour(), expected.time().hour());
    EXPECT_EQ(opened.time().minute(), 6);

    for (const char* value : {"jutro", "2021-13-45T05:06:07Z", ""}) {
        SCOPED_TRACE(value);
        warnings.clear();
        opened = {};
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        OpenPage(window, value);
        ChoosePicker(window);
        if (*value) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], "Edytowane pole nie zawiera daty w poprawnym formacie ISO!");
        } else {
            EXPECT_TRUE(warnings.empty());  // nothing there yet: nothing to report
        }
        EXPECT_GE(opened, before);  // the present moment instead
    }
}

} // namespace
