#include <deque>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/virtual_includes_dialog.h"

namespace {

using settings::TIncludeKind;

// Rows by name; a PHP file listed twice is added once, a folder twice is listed twice; OK
// writes the lists in the rows' order, folders among the PHP files.
TEST(VirtualIncludes, RowsAndTheListsBack) {
    documents::TFileObjectVirtualIncludes includes;
    includes.JsFiles = {"/site/js/b.js"};
    includes.PhpFiles = {"/site/lib/", "/site/a.php"};
    includes.CssFiles = {"/site/style.css"};
    settings::ui::TFRM_VirtualIncludes dialog;
    dialog.SetIncludes(&includes);
    ASSERT_EQ(dialog.LST_VirtualIncludes->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.LST_VirtualIncludes->topLevelItem(0)->text(0), "/site/a.php");
    EXPECT_EQ(dialog.LST_VirtualIncludes->topLevelItem(2)->text(1), "folder PHP");
    dialog.AddPaths({"/site/A.PHP", "/site/c.php"}, TIncludeKind::PhpFile);
    dialog.AddPaths({"/site/lib/"}, TIncludeKind::PhpFolder);
    EXPECT_EQ(dialog.LST_VirtualIncludes->topLevelItemCount(), 6);
    // Delete removes every selected row.
    dialog.LST_VirtualIncludes->topLevelItem(0)->setSelected(true);
    dialog.LST_VirtualIncludes->topLevelItem(1)->setSelected(true);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dialog.LST_VirtualIncludes, &del);
    EXPECT_EQ(dialog.LST_VirtualIncludes->topLevelItemCount(), 4);
    dialog.OKButtonClick();
    EXPECT_EQ(includes.PhpFiles, (std::vector<foundation::AnsiString>{"/site/lib/", "/site/lib/"}));
    EXPECT_EQ(includes.JsFiles, (std::vector<foundation::AnsiString>{"/site/js/b.js"}));
    EXPECT_EQ(includes.CssFiles, (std::vector<foundation::AnsiString>{"/site/style.css"}));
}

// Without lists the dialog shows nothing and OK changes nothing.
TEST(VirtualIncludes, WithoutListsNothingChanges) {
    settings::ui::TFRM_VirtualIncludes dialog;
    EXPECT_EQ(dialog.LST_VirtualIncludes->topLevelItemCount(), 0);
    dialog.OKButtonClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

} // namespace
