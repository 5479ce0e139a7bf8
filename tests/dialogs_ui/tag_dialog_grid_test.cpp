// The attribute grid of the tag dialogs: each row edits its value with the editor of its
// type (a check box for an attribute without value, a pick list, a number box), driven by
// keys as a user does, and OK writes the rows into the tag.
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "dialogs/ui/image_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag.h"
#include "language/tag_data_factory.h"
#include "panels/ui/attribute_grid_frame.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;
using panels::TAttrRowKind;

class TagDialogGrid : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "TagDefs", env.UserDataDir() / "Settings" / "TagDefs",
                 fs::copy_options::recursive);
        language::ResetTagDataFactory();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& t) { shown.push_back(t); });
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString((env.Root() / "dot.png").string())));
        vorlan::test::WriteFileBytes(env.Root() / "page.html", "<!DOCTYPE html>\r\n<p></p>");
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "page.html").string(), true));
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        documents::SetMessageHook({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }

    // The grid row named `name` (letter case ignored), -1 when none.
    static int RowNamed(const dialogs::ui::TTagDialog& dialog, const char* name) {
        const auto& rows = dialog.InspGrid.Rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (QString::fromStdString(rows[i].Caption).compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    static QModelIndex ValueCell(dialogs::ui::TTagDialog& dialog, int row) {
        return dialog.TagInspFrame->Model->IndexOfRow(row, 1);
    }
    // Focuses the row's value cell and opens its editor with F2.
    static QWidget* OpenEditor(dialogs::ui::TTagDialog& dialog, int row) {
        QTreeView* view = dialog.TagInspFrame->INSP_Tag;
        view->setFocus();
        view->setCurrentIndex(ValueCell(dialog, row));
        QTest::keyClick(view, Qt::Key_F2);
        return view->indexWidget(ValueCell(dialog, row));
    }
    static void ToggleWithSpace(dialogs::ui::TTagDialog& dialog, int row) {
        QTreeView* view = dialog.TagInspFrame->INSP_Tag;
        view->setFocus();
        view->setCurrentIndex(ValueCell(dialog, row));
        QTest::keyClick(view, Qt::Key_Space);
    }
    static void ClickOk(dialogs::ui::TTagDialog& dialog) {
        QTest::mouseClick(dialog.Przycisk_OK, Qt::LeftButton, {}, QPoint(4, dialog.Przycisk_OK->height() / 2));
    }
    std::vector<std::string> shown;
};

TEST_F(TagDialogGrid, RowsGetTheEditorOfTheirTypeAndOkWritesThem) {
    dialogs::ui::TGrafikaDlg dialog;
    dialog.Edit_Relacja->setEditText("dot.png");
    dialog.show();
    dialog.PNL_OtherTags->setChecked(true);
    QApplication::processEvents();

    const int ismap = RowNamed(dialog, "ismap"), dir = RowNamed(dialog, "dir"), tabindex = RowNamed(dialog, "tabindex");
    ASSERT_GE(ismap, 0);
    ASSERT_GE(dir, 0);
    ASSERT_GE(tabindex, 0);
    // The dialog's own attributes have no row.
    EXPECT_LT(RowNamed(dialog, "src"), 0);
    EXPECT_LT(RowNamed(dialog, "width"), 0);
    const auto& rows = dialog.InspGrid.Rows;
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Kind, TAttrRowKind::Check);
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "0");
    EXPECT_EQ(rows[static_cast<size_t>(dir)].Kind, TAttrRowKind::Pick);
    EXPECT_EQ(rows[static_cast<size_t>(tabindex)].Kind, TAttrRowKind::Spin);

    ToggleWithSpace(dialog, ismap);
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "1");
    EXPECT_EQ(ValueCell(dialog, ismap).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The pick list offers the attribute's values; the one typed is taken on Enter, which
    // does not confirm the dialog.
    QWidget* editor = OpenEditor(dialog, dir);
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText("rtl"), 0);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "rtl");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rows[static_cast<size_t>(dir)].Text, "rtl");

    editor = OpenEditor(dialog, tabindex);
    auto* spin = qobject_cast<QSpinBox*>(editor);
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "3");
    // Left open: OK takes the text of an editor still open.
    if (const char* out = std::getenv("VORLAN_SCREENSHOT_DIR"))
        dialog.grab().save(QString::fromLocal8Bit(out) + "/image_dialog_attribute_grid.png");
    ClickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::string tag = dialog.Core.Tag.GetEmptyTag();
    EXPECT_NE(tag.find(" dir=\"rtl\" ismap tabindex=\"3\""), std::string::npos) << tag;
    EXPECT_TRUE(shown.empty());
}

TEST_F(TagDialogGrid, AReeditedTagShowsItsAttributesInTheirRowsAndAClearedCheckDropsIt) {
    dialogs::ui::TGrafikaDlg dialog;
    language::TTag loaded;
    loaded.Parse("<img src=\"dot.png\" ismap dir=\"ltr\" data-note=\"kept\" width=\"40\" height=\"30\">");
    dialog.LoadTag(loaded);
    dialog.show();
    QApplication::processEvents();
    // The unknown attribute opens the panel.
    EXPECT_TRUE(dialog.PNL_OtherTags->isChecked());
    const int ismap = RowNamed(dialog, "ismap"), dir = RowNamed(dialog, "dir"), note = RowNamed(dialog, "data-note");
    ASSERT_GE(ismap, 0);
    ASSERT_GE(note, 0);
    const auto& rows = dialog.InspGrid.Rows;
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "1");
    EXPECT_EQ(rows[static_cast<size_t>(dir)].Text, "ltr");
    EXPECT_EQ(rows[static_cast<size_t>(note)].Group, panels::TAttrGroup::Unknown);

    ToggleWithSpace(dialog, ismap);
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "0");
    ClickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::string tag = dialog.Core.Tag.GetEmptyTag();
    EXPECT_EQ(tag.find("ismap"), std::string::npos) << tag;
    EXPECT_NE(tag.find(" dir=\"ltr\" data-note=\"kept\""), std::string::npos) << tag;
}

} // namespace
