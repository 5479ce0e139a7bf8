// The attribute grids of the tag dialogs: each row edits its value with the editor of its
// type (a check box for an attribute without value, a pick list, a number box, a colour
// from the picker), driven by keys and clicks as a user does, and OK writes the rows.
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "dialogs/ui/embed_dialog.h"
#include "dialogs/ui/image_dialog.h"
#include "foundation/color_texts.h"
#include "foundation/ui/color_picker.h"
#include "platform/ui/modal_runner.h"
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

// Each test gets its own user data folder holding the tag definitions, an open page with a 40 by
// 30 picture beside it, and a hook that records message texts. The static helpers send keys and
// clicks to the real widgets, so a test covers the path from the view through the grid's model to
// InspGrid.Rows, and from there through OK into the tag.
class TagDialogGrid : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // The parent folder has to exist first: a recursive fs::copy creates the target folder
        // itself but not missing parents.
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "TagDefs", env.UserDataDir() / "Settings" / "TagDefs",
                 fs::copy_options::recursive);
        // The factory is shared by the whole process, so it is reset here and again in TearDown;
        // definitions loaded for one test's folder must not reach the next.
        language::ResetTagDataFactory();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        // The hook captures this fixture, so it must not outlive it; TearDown replaces it with an
        // empty one.
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& t) { shown.push_back(t); });
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString((env.Root() / "dot.png").string())));
        vorlan::test::WriteFileBytes(env.Root() / "page.html", "<!DOCTYPE html>\r\n<p></p>");
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, so the clean-up
        // there has to cope with a set-up that stopped halfway.
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "page.html").string(), true));
    }
    void TearDown() override {
        // The document list is shared between tests too. It is emptied from the end, one index at
        // a time, and then left with no current document.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        documents::SetMessageHook({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }

    // The grid row named `name` (letter case ignored), -1 when none.
    static int RowNamed(const dialogs::ui::TTagDialog& dialog, const char* name) {
        // The index found here also serves as the model row in ValueCell, so both must number the
        // rows alike.
        const auto& rows = dialog.InspGrid.Rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (QString::fromStdString(rows[i].Caption).compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        // A caller must not cast this -1 to size_t for indexing: it would turn into a huge index
        // outside the vector.
        return -1;
    }
    static QModelIndex ValueCell(dialogs::ui::TTagDialog& dialog, int row) {
        // Column 1 holds the value.
        return dialog.TagInspFrame->Model->IndexOfRow(row, 1);
    }
    // Focuses the row's value cell and opens its editor with F2.
    static QWidget* OpenEditor(dialogs::ui::TTagDialog& dialog, int row) {
        QTreeView* view = dialog.TagInspFrame->INSP_Tag;
        view->setFocus();
        // F2 edits the current cell, so the cell must be made current before the key is sent.
        view->setCurrentIndex(ValueCell(dialog, row));
        QTest::keyClick(view, Qt::Key_F2);
        // The result is null when no editor was opened for the cell, so callers check it before
        // using it.
        return view->indexWidget(ValueCell(dialog, row));
    }
    // The key goes to the view with the value cell current; this helper opens no editor, as a
    // check row is switched in place.
    static void ToggleWithSpace(dialogs::ui::TTagDialog& dialog, int row) {
        QTreeView* view = dialog.TagInspFrame->INSP_Tag;
        view->setFocus();
        view->setCurrentIndex(ValueCell(dialog, row));
        QTest::keyClick(view, Qt::Key_Space);
    }
    static void ClickOk(dialogs::ui::TTagDialog& dialog) {
        // The point lies just inside the left edge at half height. It uses the button's real
        // height, so the dialog must have been shown and laid out before.
        QTest::mouseClick(dialog.Przycisk_OK, Qt::LeftButton, {}, QPoint(4, dialog.Przycisk_OK->height() / 2));
    }
    // Message texts in the order they came; still empty at the end means that the dialog
    // complained about nothing.
    std::vector<std::string> shown;
};

// Sets one row of each of three kinds, check, pick and spin, and expects all three in the tag that
// OK builds. The colour kind is covered by the multimedia test below.
TEST_F(TagDialogGrid, RowsGetTheEditorOfTheirTypeAndOkWritesThem) {
    dialogs::ui::TGrafikaDlg dialog;
    dialog.Edit_Relacja->setEditText("dot.png");
    dialog.show();
    // A new picture has no attribute that would open this panel by itself, so it is opened here to
    // make the grid reachable.
    dialog.PNL_OtherTags->setChecked(true);
    // Lets pending show and layout events run, so that focus, keys and clicks meet widgets in
    // their final place.
    QApplication::processEvents();

    const int ismap = RowNamed(dialog, "ismap"), dir = RowNamed(dialog, "dir"), tabindex = RowNamed(dialog, "tabindex");
    ASSERT_GE(ismap, 0);
    ASSERT_GE(dir, 0);
    ASSERT_GE(tabindex, 0);
    // The dialog's own attributes have no row.
    EXPECT_LT(RowNamed(dialog, "src"), 0);
    // They are edited in the dialog's own fields; a second place for the same attribute would let
    // the two disagree.
    EXPECT_LT(RowNamed(dialog, "width"), 0);
    // This is a reference to the live rows, so the checks further down see each edit without
    // fetching the rows again.
    const auto& rows = dialog.InspGrid.Rows;
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Kind, TAttrRowKind::Check);
    // A check row keeps its state as the text "0" or "1"; it is not the attribute's value, as the
    // written tag shows ismap bare.
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "0");
    EXPECT_EQ(rows[static_cast<size_t>(dir)].Kind, TAttrRowKind::Pick);
    EXPECT_EQ(rows[static_cast<size_t>(tabindex)].Kind, TAttrRowKind::Spin);

    ToggleWithSpace(dialog, ismap);
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "1");
    // The row's text and the state the view draws are checked separately, since a toggle has to
    // reach both.
    EXPECT_EQ(ValueCell(dialog, ismap).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The pick list offers the attribute's values; the one typed is taken on Enter, which
    // does not confirm the dialog.
    QWidget* editor = OpenEditor(dialog, dir);
    ASSERT_NE(editor, nullptr);
    // The pick editor is a widget that contains the combo box, so it is looked up as a child; the
    // number editor below is the spin box itself and is cast directly.
    auto* combo = editor->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText("rtl"), 0);
    // With everything selected, the typed text replaces the shown value instead of being added to
    // it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "rtl");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    // Return could also press the dialog's default button; the dialog still being open shows that
    // the editor kept the key for itself.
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
    // No Enter was pressed in the spin box, so the "3" reaches the tag only if OK first commits
    // the open editor.
    ClickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::string tag = dialog.Core.Tag.GetEmptyTag();
    // The search text fixes the order as well as the values: ismap was switched on first but
    // stands after dir, so the order of editing does not decide the order in the tag.
    EXPECT_NE(tag.find(" dir=\"rtl\" ismap tabindex=\"3\""), std::string::npos) << tag;
    EXPECT_TRUE(shown.empty());
}

// The way back: a parsed tag fills the rows, one row is changed, and the attributes left alone
// must come out of OK unchanged.
TEST_F(TagDialogGrid, AReeditedTagShowsItsAttributesInTheirRowsAndAClearedCheckDropsIt) {
    dialogs::ui::TGrafikaDlg dialog;
    language::TTag loaded;
    // The tag mixes attributes with known rows (ismap, dir), one that no definition knows
    // (data-note), and src, width and height, which belong to the dialog's own fields.
    loaded.Parse("<img src=\"dot.png\" ismap dir=\"ltr\" data-note=\"kept\" width=\"40\" height=\"30\">");
    dialog.LoadTag(loaded);
    dialog.show();
    QApplication::processEvents();
    // The unknown attribute opens the panel.
    EXPECT_TRUE(dialog.PNL_OtherTags->isChecked());
    // The row for data-note comes from the loaded tag, so the rows can be looked up only after
    // LoadTag.
    const int ismap = RowNamed(dialog, "ismap"), dir = RowNamed(dialog, "dir"), note = RowNamed(dialog, "data-note");
    ASSERT_GE(ismap, 0);
    ASSERT_GE(note, 0);
    const auto& rows = dialog.InspGrid.Rows;
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "1");
    EXPECT_EQ(rows[static_cast<size_t>(dir)].Text, "ltr");
    // An unknown attribute gets a row in a group of its own instead of being lost.
    EXPECT_EQ(rows[static_cast<size_t>(note)].Group, panels::TAttrGroup::Unknown);

    // ismap was loaded as "1", so a single Space turns it to "0", and a check row at "0" writes no
    // attribute.
    ToggleWithSpace(dialog, ismap);
    EXPECT_EQ(rows[static_cast<size_t>(ismap)].Text, "0");
    ClickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::string tag = dialog.Core.Tag.GetEmptyTag();
    EXPECT_EQ(tag.find("ismap"), std::string::npos) << tag;
    // With ismap gone, dir and data-note stand side by side, which also shows that the unknown
    // attribute survives the round trip.
    EXPECT_NE(tag.find(" dir=\"ltr\" data-note=\"kept\""), std::string::npos) << tag;
}

// The multimedia dialog's player rows: a colour row takes the picker's colour as
// "#RRGGBB" ("#000000" for none) and one never set writes nothing; number rows keep to
// their range; only some pick rows take text of their own.
TEST_F(TagDialogGrid, MultimediaRowsAreTypedAndAColourRowNeverSetIsSkipped) {
    struct Case {
        foundation::TColor picked;
        const char* text;
    };
    // TColor keeps red in the lowest byte: 0x3C2B1A has red 1A, green 2B and blue 3C, which gives
    // "#1A2B3C". The second case is the picker returning no colour.
    for (const Case& c : {Case{0x3C2B1A, "#1A2B3C"}, Case{foundation::kNoColor, "#000000"}}) {
        SCOPED_TRACE(c.text);
        // Stands in for the real picker with a form that already holds the wanted colour. The
        // lambda refers to the loop's case, so it must be removed before that case ends.
        foundation::SetPaletteFormFactory([&c](QWidget* owner, foundation::TColor) {
            auto* form = new foundation::TPaletteForm(owner);
            form->ChosenColor = c.picked;
            return form;
        });
        // Accepts a modal dialog at once without running it; a real modal loop would wait for a
        // user and block the test.
        platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        dialogs::ui::TFRM_Mutlimedia dialog;
        dialog.show();
        // The click aims at the round mark near the left edge, because a radio button stretched by
        // its layout does not react to clicks on the empty space beside its text.
        QTest::mouseClick(dialog.RAD_Flash, Qt::LeftButton, {}, QPoint(6, dialog.RAD_Flash->height() / 2));
        dialog.EDT_FilePath->setText("movie.swf");
        // The colour button has to be visible to be clicked, so the panel around the player pages
        // is shown here and the Flash page is brought to the front below.
        dialog.PGC_Params->parentWidget()->show();
        auto* colour = dialog.Grids[2]->findChild<QToolButton*>("Colour_BGCOLOR");
        ASSERT_NE(colour, nullptr);
        dialog.PGC_Params->setCurrentWidget(dialog.Grids[2]);
        QTest::mouseClick(colour, Qt::LeftButton);
        EXPECT_EQ(colour->text(), c.text);
        // Only the case with a real colour takes a picture, so the second round does not overwrite
        // it.
        if (const char* out = std::getenv("VORLAN_SCREENSHOT_DIR"); out && c.picked != foundation::kNoColor) {
            if (auto* tabs = dialog.findChild<QTabWidget*>()) tabs->setCurrentIndex(1);
            dialog.grab().save(QString::fromLocal8Bit(out) + "/multimedia_player_rows.png");
        }
        ClickOk(dialog);
        // Both replacements hold for the whole process, so they are removed before the ASSERT
        // below, which would leave the function on failure.
        platform::SetModalRunner({});
        foundation::SetPaletteFormFactory({});
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // The dialog hands over its markup in two pieces; they are joined so that one search
        // covers both.
        const std::string markup = dialog.Before + dialog.After;
        EXPECT_NE(markup.find(std::string("value=\"") + c.text + "\""), std::string::npos) << markup;
        // The first and the last match must differ, so the colour is written at least twice. If it
        // were missing, both searches would give npos and the check would fail as well.
        EXPECT_NE(markup.find(std::string("=\"") + c.text + "\""), markup.rfind(std::string("=\"") + c.text + "\"")) << markup;
    }
    // Shockwave's colour row left alone: no BGCOLOR at all.
    dialogs::ui::TFRM_Mutlimedia plain;
    plain.show();
    QTest::mouseClick(plain.RAD_ShockWave, Qt::LeftButton, {}, QPoint(6, plain.RAD_ShockWave->height() / 2));
    plain.EDT_FilePath->setText("movie.dcr");
    ClickOk(plain);
    ASSERT_EQ(plain.result(), QDialog::Accepted);
    // Letter case is ignored, so a parameter named BGCOLOR and an attribute named bgcolor would
    // both be caught.
    EXPECT_EQ(QString::fromStdString(plain.Before + plain.After).indexOf("bgcolor", 0, Qt::CaseInsensitive), -1)
        << plain.Before << plain.After;

    // QuickTime: the number rows clamp to their range and start without a value; the pick
    // rows that take text of their own are editable, the others are not.
    dialogs::ui::TFRM_Mutlimedia quick;
    quick.show();
    QTest::mouseClick(quick.RAD_QuickTime, Qt::LeftButton, {}, QPoint(6, quick.RAD_QuickTime->height() / 2));
    // The grids are picked by position: 2 was the Flash page above, 4 is the QuickTime page.
    // Reordering the pages breaks these numbers.
    QTableWidget* grid = quick.Grids[4];
    auto* fov = grid->findChild<QSpinBox*>("Number_FOV");
    auto* tilt = grid->findChild<QSpinBox*>("Number_TILT");
    ASSERT_NE(fov, nullptr);
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(fov->maximum(), 64);
    EXPECT_EQ(tilt->maximum(), 42);
    EXPECT_EQ(tilt->minimum(), -43);
    fov->setFocus();
    fov->selectAll();
    QTest::keyClicks(fov, "99");
    // Makes the spin box evaluate its typed text now, so that value() below is current.
    fov->interpretText();
    // The check is an upper bound on purpose: it holds whether the second 9 is refused while
    // typing or the number is cut down afterwards.
    EXPECT_LE(fov->value(), 64);
    // Gives the row a known number inside its range for the markup check at the end.
    fov->setValue(30);
    // Finds the row by the name in column 0 and returns the editor in column 1. The result is null
    // both when there is no such row and when its editor is not a combo box.
    const auto pickRow = [&](const char* name) -> QComboBox* {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == name) return qobject_cast<QComboBox*>(grid->cellWidget(r, 1));
        return nullptr;
    };
    ASSERT_NE(pickRow("TARGET"), nullptr);
    EXPECT_TRUE(pickRow("TARGET")->isEditable());
    EXPECT_TRUE(pickRow("TYPE")->isEditable());
    EXPECT_FALSE(pickRow("CORRECTION")->isEditable());
    EXPECT_FALSE(pickRow("LOOP")->isEditable());
    quick.EDT_FilePath->setText("clip.mov");
    ClickOk(quick);
    ASSERT_EQ(quick.result(), QDialog::Accepted);
    const std::string markup = quick.Before + quick.After;
    // FOV was set, so its name and value are written; TILT and VOLUME were never touched and must
    // not appear, not even with an empty value.
    EXPECT_NE(markup.find("\"FOV\" value=\"30\""), std::string::npos) << markup;
    EXPECT_EQ(markup.find("TILT"), std::string::npos) << markup;
    EXPECT_EQ(markup.find("VOLUME"), std::string::npos) << markup;
}

} // namespace
