// The panels and the project submenus in the window built with the program's plug-ins: the
// tag inspector's new-function items, the palette as the colour buttons' picker, and the
// project menu's clean-up, application and mapping submenus.
#include <filesystem>
#include <typeinfo>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "panels/attribute_grid.h"
#include "panels/ui/attribute_grid_frame.h"
#include "panels/ui/tag_inspector_frame.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

class PanelCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
                asked.push_back(task->Content().toStdString());
                if (answers.empty()) return 101;
                const int answer = answers.front();
                answers.erase(answers.begin());
                return answer;
            }
            shown.push_back(typeid(dialog).name());
            return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
        });
        window = app::CreateMainWindow(plugins);
        window->resize(1200, 800);
        window->show();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        window.reset();
        plugins.uninstall();
        platform::SetModalRunner({});
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
        language::ResetTagDataFactory();
    }
    editor::TCustomMemoSource& OpenText(const char* name, const std::string& text) {
        vorlan::test::WriteFileBytes(env.Root() / name, text);
        EXPECT_TRUE(documents::FileObjects().OpenDocument((env.Root() / name).string(), true));
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    AnsiString Text() {
        auto& list = documents::FileObjects();
        return list.GetText(list.GetActiveIndex());
    }
    // The tag inspector of the window, shown and filled from the caret.
    panels::ui::TInspectors_Frame* TagInspector() {
        window->Action("MMNU_Edit_Popraw_Nieznany")->trigger();
        QDockWidget* dock = window->ToolWindow("TBT_Inspector");
        if (!dock) return nullptr;
        for (QWidget* child : dock->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<panels::ui::TInspectors_Frame*>(child)) {
                frame->UpdateFromCaret();
                return frame;
            }
        return nullptr;
    }
    // Opens the editor of the grid row and chooses the list item with that designed text.
    void ChooseInRow(panels::ui::TInspectors_Frame& frame, int gridRow, const char* item) {
        QTreeView* view = frame.TagInspFrame->INSP_Tag;
        const QModelIndex index = frame.TagInspFrame->Model->IndexOfRow(gridRow, 1);
        ASSERT_TRUE(index.isValid());
        view->scrollTo(index);
        view->setCurrentIndex(index);  // opens the row's editor
        QApplication::processEvents();
        QComboBox* combo = nullptr;
        const auto find = [&] {
            for (QComboBox* c : view->viewport()->findChildren<QComboBox*>())
                if (c->isVisible() && c->findData(QString::fromUtf8(item)) >= 0) combo = c;
        };
        find();
        if (!combo) {
            view->edit(index);
            QApplication::processEvents();
            find();
        }
        ASSERT_NE(combo, nullptr) << item;
        const int at = combo->findData(QString::fromUtf8(item));
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        QApplication::processEvents();
    }
    int RowOf(const panels::ui::TInspectors_Frame& frame, const char* caption) const {
        const auto& rows = frame.Inspector.Grid.Rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (QString::fromStdString(rows[i].Caption).compare(QString::fromUtf8(caption), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }

    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    std::vector<int> answers;  // task dialog answers in turn: 100 the first button, 101 the second
    std::function<int(QDialog&)> onDialog;
};

// The new-function items of an event row ask for the name: the attribute calls the function
// and the page's script element of that language gets the empty function; a cancelled name
// writes nothing, and the item's text never becomes the value.
TEST_F(PanelCommands, TheNewFunctionItemsOfAnEventRowWriteTheCallAndTheFunction) {
    struct Case {
        const char* item;
        const char* script;   // the page's script element
        const char* name;     // typed into the box; empty: cancelled
        const char* attribute;
        const char* function;
    };
    const Case cases[] = {
        {panels::kNewJsFunction, "<script type=\"text/javascript\">\r\n</script>", "go", "onclick=\"go();\"",
         "function go() {"},
        {panels::kNewVbFunction, "<script type=\"text/vbscript\">\r\n</script>", "Ping", "onclick=\"Ping();\"", "Sub Ping()"},
        {panels::kNewJsFunction, "<script type=\"text/javascript\">\r\n</script>", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string page = std::string("<html><head>") + c.script + "</head><body><p>x</p></body></html>";
        editor::TCustomMemoSource& model = OpenText("f.html", page);
        const size_t p = page.find("<p>");
        // Just after "<": showing the inspector moves the caret one character on.
        model.SetCaretPos(static_cast<int>(p - page.rfind('\n', p) - 1 + 1), 1);
        panels::ui::TInspectors_Frame* frame = TagInspector();
        ASSERT_NE(frame, nullptr);
        const int row = RowOf(*frame, "onclick");
        ASSERT_GE(row, 0) << "the P tag's events are listed";
        EXPECT_EQ(frame->Inspector.Grid.Rows[static_cast<size_t>(row)].Group, panels::TAttrGroup::Events);
        std::vector<std::string> boxes;
        onDialog = [&](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TDlg_Rename*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            boxes.push_back(box->windowTitle().toStdString() + "|" + box->Label_Etykieta->text().toStdString());
            if (!*c.name) return static_cast<int>(QDialog::Rejected);
            box->Edit_Nazwa->setText(QString::fromUtf8(c.name));
            return static_cast<int>(QDialog::Accepted);
        };
        ChooseInRow(*frame, row, c.item);
        EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.item) + "|Nazwa funkcji:"}) << c.item;
        const AnsiString text = Text();
        EXPECT_EQ(text.find(c.item), AnsiString::npos) << text;
        if (!c.attribute) {
            EXPECT_EQ(text, page) << "a cancelled name writes nothing";
        } else {
            // The attribute's name in the document's tag letter case.
            EXPECT_NE(QString::fromStdString(text).indexOf(QString::fromUtf8(c.attribute), 0, Qt::CaseInsensitive), -1) << text;
            const size_t function = text.find(c.function);
            ASSERT_NE(function, AnsiString::npos) << text;
            EXPECT_LT(function, text.find("</script>")) << "inside the page's script element";
        }
        onDialog = nullptr;
        auto& list = documents::FileObjects();
        list.GetDocument(0)->MemoSource->SetModified(false);
        list.RemoveDocument(0);
    }
}

} // namespace
