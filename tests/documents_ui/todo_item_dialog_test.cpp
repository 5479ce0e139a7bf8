// The to-do item dialog: what OK refuses in either mode, and the priority of an item
// outside 1-10 shown and stored as 5.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "documents/file_object.h"
#include "documents/ui/todo_item_dialog.h"

namespace {

using namespace documents::ui;

TEST(TodoItemDialog, OkRefusesBlankNamesAndRepeatsInItsMode) {
    auto docNames = [](const AnsiString& n) { return n == "Alpha" || n == "Beta"; };
    // Name and file must both match, so the same task name in another file is no repeat.
    auto projectItems = [](const AnsiString& n, const AnsiString& f) { return n == "Task" && f == "/site/a.html"; };
    struct Case {
        const char* what;
        TTodoOkCheck check;
        std::string refusal;
    };
    const std::string blank = "Nie określiłeś nazwy zadania!";
    const std::string docRepeat = "Zadanie o takiej nazwie już istnieje!\r\n\r\nWybierz inną nazwę.";
    const std::string projectRepeat = "Zadanie o takiej nazwie w wybranym pliku już istnieje!\r\n\r\nWybierz inną nazwę.";
    // Each row fills only the lookup of its own mode and leaves the other empty.
    const std::vector<Case> cases = {
        {"blanks only", {"   ", "", false, false, "", {}, docNames}, blank},
        {"new item with an existing name", {"Beta", "", false, false, "", {}, docNames}, docRepeat},
        {"rename to another item's name", {"Beta", "Alpha", false, false, "", {}, docNames}, docRepeat},
        {"own name in other letter case", {"ALPHA", "Alpha", false, false, "", {}, docNames}, ""},
        {"new project task, same file", {"Task", "", true, false, "/site/a.html", projectItems, {}}, projectRepeat},
        {"new project task, other file", {"Task", "", true, false, "/site/b.html", projectItems, {}}, ""},
        {"existing project task", {"Task", "Task", true, true, "/site/a.html", projectItems, {}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TodoOkRefusal(c.check), c.refusal) << c.what;
}

TEST(TodoItemDialog, APriorityOutsideTheRangeIsShownAndStoredAsFive) {
    // The nearest values outside either end of 1-10.
    for (int stored : {0, 11}) {
        documents::TFileObjectTodoItem item;
        item.Name = "Alpha";
        item.Priority = stored;
        TFRM_TodoItem dialog;
        // The dialog writes to this item through the pointer, so the item is declared first and
        // outlives it.
        dialog.DocItem = &item;
        dialog.LoadItem();
        EXPECT_EQ(dialog.LST_Priority->currentText(), QString::fromUtf8("5 - średni"));
        // The click runs without exec(), and the non-blank name lets OK through.
        dialog.Przycisk_OK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(item.Priority, 5);
    }
    // The list index is the priority less one.
    EXPECT_EQ(PriorityIndex(1), 0);
    EXPECT_EQ(PriorityIndex(10), 9);
}

} // namespace
