// The to-do panel: the tasks of the open documents sorted and coloured by priority, the
// documents list read once until asked again, and a project task's tick saved at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "panels/todo_sources.h"
#include "documents/ui/todo_item_dialog.h"
#include "panels/ui/todo_panel.h"
#include "platform/ui/modal_runner.h"

namespace {

using panels::ui::TServiceToDo_Frame;

// Drives the to-do panel without a real project or modal windows. FakeProject keeps tasks in
// memory and stands in for the active project, ServiceTodoTest resets the shared options and hooks
// around each test, and the tests act on the frame's lists and actions, then check the lists or
// the fake's records. The project hook and the modal runner are process-wide, so a test installs
// them before it triggers the code that uses them, and TearDown clears them.
class FakeProject : public panels::TTodoProjectList {
public:
    std::vector<panels::TTodoTask> tasks;
    // Each SetDone call as (index, state) in call order, so a test can also prove that no extra
    // call was made.
    std::vector<std::pair<int, bool>> doneCalls;
    int Count() const override { return static_cast<int>(tasks.size()); }
    panels::TTodoTask Get(int i) const override { return tasks.at(static_cast<size_t>(i)); }
    bool Add(const panels::TTodoTask& t) override {
        // A duplicate means the same name and the same file together; the same name under another
        // file is accepted.
        if (Exists(t.Name, t.InFileName)) return false;
        tasks.push_back(t);
        return true;
    }
    bool Delete(int i) override {
        // Unlike the at() calls elsewhere, erase does not check the index, so i must be within
        // 0..Count()-1. Later tasks move down by one, which makes indices held from before stale.
        tasks.erase(tasks.begin() + i);
        return true;
    }
    bool Replace(int i, const panels::TTodoTask& t) override {
        tasks.at(static_cast<size_t>(i)) = t;
        return true;
    }
    bool SetDone(int i, bool done) override {
        doneCalls.push_back({i, done});
        tasks.at(static_cast<size_t>(i)).Checked = done;
        return true;
    }
    bool Exists(const foundation::AnsiString& n, const foundation::AnsiString& f) const override {
        return std::any_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t.Name == n && t.InFileName == f; });
    }
    foundation::AnsiString RootDir() const override { return "/site/"; }
};

class ServiceTodoTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        editor::ApplyTodoPriorityColors(true);
    }
    void TearDown() override {
        // The hooks installed by the tests capture locals of the test body by reference, and those
        // are gone by now, so both are emptied before another test can reach them.
        panels::SetActiveProjectTodo({});
        platform::SetModalRunner({});
        while (Docs().GetCount() > 0) Docs().RemoveDocument(0);
    }
    static documents::TFileObjects& Docs() { return documents::FileObjects(); }
    // The task goes to whichever document is active at the call, so one must be open already.
    static void AddTodo(const char* name, int priority, int line) {
        documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        documents::TFileObjectTodoItem item;
        item.Name = name;
        item.Priority = priority;
        doc->AddTodoItem(item, 0, line);
    }
    static std::vector<std::string> Names(QTreeWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
        return out;
    }
};

TEST_F(ServiceTodoTest, DocumentTasksAreListedSortedAndColouredByPriority) {
    ASSERT_TRUE(Docs().NewDocumentFromText("a\r\nb\r\nc", true));
    AddTodo("Zeta", 2, 0);
    AddTodo("Alfa", 12, 1);
    ASSERT_TRUE(Docs().NewDocumentFromText("x\r\ny", true));
    AddTodo("Beta", 5, 1);
    TServiceToDo_Frame frame;
    frame.SetScope(0);
    frame.Sort(1);
    EXPECT_EQ(Names(frame.LST_Project_Todo), (std::vector<std::string>{"Alfa", "Beta", "Zeta"}));
    // The expected order has priorities 2, 5, 12, the exact reverse of the previous one. The row
    // numbers used below depend on it.
    frame.Sort(2);
    EXPECT_EQ(Names(frame.LST_Project_Todo), (std::vector<std::string>{"Zeta", "Beta", "Alfa"}));
    // Priority 12 is drawn in the colours of priority 5.
    QTreeWidgetItem* alfa = frame.LST_Project_Todo->topLevelItem(2);
    QTreeWidgetItem* beta = frame.LST_Project_Todo->topLevelItem(1);
    EXPECT_EQ(alfa->background(0).color(), beta->background(0).color());
    EXPECT_NE(frame.LST_Project_Todo->topLevelItem(0)->background(0).color(), beta->background(0).color());

    // The documents' list is read once; a second switch to it does not read it again.
    AddTodo("Gamma", 1, 0);
    frame.SetScope(1);
    frame.SetScope(0);
    EXPECT_EQ(frame.LST_Project_Todo->topLevelItemCount(), 3);
    // Gamma was added after the list was read, so it appears only now and the count goes from 3 to
    // 4.
    frame.RefreshTodoPanel();
    EXPECT_EQ(frame.LST_Project_Todo->topLevelItemCount(), 4);
}

TEST_F(ServiceTodoTest, TickingAProjectTaskSavesItsDoneStateAtOnce) {
    FakeProject project;
    project.tasks.push_back({"Plan", "opis", "jan", "", 46000, 3, false});
    project.tasks.push_back({"Build", "", "jan", "/site/a.html", 46001, 7, false});
    // The hook hands out a pointer to a local. The project is declared before the frame and so
    // outlives it.
    panels::SetActiveProjectTodo([&project] { return &project; });
    TServiceToDo_Frame frame;
    frame.SetScope(1);
    ASSERT_EQ(frame.LST_Service_Project_Todo->topLevelItemCount(), 2);
    // The row is found by name, since its place on screen need not match its index in tasks, which
    // is 1.
    QTreeWidgetItem* build = frame.LST_Service_Project_Todo->findItems("Build", Qt::MatchExactly).first();
    build->setCheckState(0, Qt::Checked);
    build->setCheckState(0, Qt::Unchecked);
    // The exact comparison also shows that filling the list reported no ticks of its own.
    EXPECT_EQ(project.doneCalls, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
    // Copying is for document tasks only.
    frame.LST_Service_Project_Todo->setCurrentItem(build);
    EXPECT_FALSE(frame.BTN_Todo_Copy->isEnabled());
    EXPECT_TRUE(frame.BTN_Todo_Edit->isEnabled());
}

TEST_F(ServiceTodoTest, ProjectTasksAreAddedAndEditedThroughTheTaskWindow) {
    FakeProject project;
    project.tasks.push_back({"Plan", "opis", "jan", "", 46000, 3, false});
    panels::SetActiveProjectTodo([&project] { return &project; });
    TServiceToDo_Frame frame;
    frame.SetScope(1);
    // The runner holds this by reference, so each step can assign its own script. It must be set
    // before an action is triggered, because calling an empty std::function throws.
    std::function<void(documents::ui::TFRM_TodoItem&)> fill;
    platform::SetModalRunner([&](QDialog& d) {
        // A reference cast throws std::bad_cast if any other dialog is opened.
        auto& dialog = dynamic_cast<documents::ui::TFRM_TodoItem&>(d);
        fill(dialog);
        dialog.Przycisk_OKClick();
        return dialog.result();
    });
    fill = [](documents::ui::TFRM_TodoItem& dialog) {
        EXPECT_TRUE(dialog.EDT_Name->text().isEmpty());
        dialog.EDT_Name->setText("Deploy");
        dialog.EDT_Description->setPlainText("na serwer");
    };
    frame.BTN_Todo_Add->trigger();
    ASSERT_EQ(project.tasks.size(), 2u);
    EXPECT_EQ(project.tasks[1].Name, "Deploy");
    EXPECT_EQ(project.tasks[1].Description, "na serwer");
    // The script left the priority alone, so 5 is what a new task starts with.
    EXPECT_EQ(project.tasks[1].Priority, 5);

    frame.LST_Service_Project_Todo->setCurrentItem(frame.LST_Service_Project_Todo->findItems("Plan", Qt::MatchExactly).first());
    // Only the tick is changed here; the name and priority 3 checked afterwards must come through
    // the window untouched.
    fill = [](documents::ui::TFRM_TodoItem& dialog) {
        EXPECT_EQ(dialog.EDT_Name->text(), "Plan");
        EXPECT_EQ(dialog.EDT_Description->toPlainText(), "opis");
        dialog.CHK_Checked->setChecked(true);
    };
    frame.BTN_Todo_Edit->trigger();
    EXPECT_EQ(project.tasks[0].Name, "Plan");
    EXPECT_EQ(project.tasks[0].Priority, 3);
    EXPECT_TRUE(project.tasks[0].Checked);
}

} // namespace
