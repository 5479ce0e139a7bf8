// The tag dialogs as widgets: the image dialog reads a real picture's size, OK builds the
// tag from the fields, and the map editor draws an area with the mouse at zoom 3.
#include <filesystem>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "app/insert_file.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "dialogs/ui/insert_file_dialogs.h"
#include "dialogs/ui/list_dialog.h"
#include "dialogs/ui/tag_dialogs_install.h"
#include "documents/insertion.h"
#include <QAction>
#include <QListWidget>
#include "dialogs/ui/link_dialog.h"
#include "documents/tag_reedit.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "language/tag.h"
#include "common/isolated_env.h"
#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/image_map_editor.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;

class DialogWidgets : public vorlan::test::IsolatedTest {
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
        picture = env.Root() / "plan_of-site.png";
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
        // Links resolve against the current document.
        vorlan::test::WriteFileBytes(env.Root() / "page.html", "<p></p>");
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
    fs::path picture;
    std::vector<std::string> shown;
};

TEST_F(DialogWidgets, TheImageDialogTakesThePicturesSizeAndBuildsTheTag) {
    dialogs::ui::TGrafikaDlg dialog;
    dialog.Edit_Relacja->setEditText("plan_of-site.png");
    EXPECT_EQ(dialog.Spin_width->value(), 120);
    EXPECT_EQ(dialog.Spin_height->value(), 80);
    EXPECT_EQ(dialog.Edit_Alt->text(), "plan of site");
    dialog.Spin_hspace->setValue(4);
    dialog.Przycisk_OKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string tag = dialog.Core.Tag.GetEmptyTag();
    EXPECT_NE(tag.find("width=\"120\" height=\"80\" hspace=\"4\" alt=\"plan of site\" title=\"plan of site\""), std::string::npos)
        << tag;
    EXPECT_TRUE(shown.empty());
}

// A picture larger than the preview box is moved by dragging it with the mouse; the box
// scrolls by the distance dragged.
TEST_F(DialogWidgets, ALargePictureIsMovedInThePreviewByDragging) {
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString((env.Root() / "big.png").string())));
    dialogs::ui::TGrafikaDlg dialog;
    dialog.show();
    dialog.Edit_Relacja->setEditText("big.png");
    QApplication::processEvents();
    QScrollBar* across = dialog.ScrollBox->horizontalScrollBar();
    QScrollBar* down = dialog.ScrollBox->verticalScrollBar();
    ASSERT_GT(across->maximum(), 100);
    ASSERT_GT(down->maximum(), 100);
    QWidget* preview = dialog.IMG_Preview;
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(200, 200));
    const QPointF to(140, 150);
    QMouseEvent move(QEvent::MouseMove, to, preview->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(preview, &move);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, to.toPoint());
    EXPECT_EQ(across->value(), 60);
    EXPECT_EQ(down->value(), 50);
    // Moving the mouse afterwards, without the button, moves nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 10), preview->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(preview, &hover);
    EXPECT_EQ(across->value(), 60);
    EXPECT_EQ(down->value(), 50);
}

TEST_F(DialogWidgets, TheMapEditorDrawsARectangleWithTheMouseAtZoomThree) {
    dialogs::ui::TFRM_MapEdt editor;
    editor.FromImageDialog = true;
    editor.Edit_Relacja->setEditText("plan_of-site.png");
    ASSERT_EQ(editor.PictureWidth, 120);
    editor.LST_Zoom->setCurrentIndex(2);
    QWidget* box = reinterpret_cast<QWidget*>(editor.MAP_PaintBox);
    EXPECT_EQ(box->width(), 360);
    editor.BTN_Rect->click();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 60), box->mapToGlobal(QPointF(90, 60)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(90, 60));
    ASSERT_EQ(editor.Areas->Count(), 1);
    EXPECT_EQ(editor.Areas->Areas[0]->CoordsText(), "10,10,30,20");
    editor.EDT_MapName->setText("m");
    editor.Przycisk_OKClick();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.MarkupText, "<map name=\"m\">\r\n\t<area shape=\"rect\" coords=\"10,10,30,20\">\r\n</map>");
}

} // namespace

namespace {

// A file dropped on a tag: the tag's dialog opens showing the new file in place of the
// old one, the other attributes kept; OK writes the dialog's tag.
TEST_F(DialogWidgets, FileDroppedOnAnImageOpensItsDialogWithTheNewFile) {
    auto& list = documents::FileObjects();
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    doc->MemoSource->Lines().SetTextStr("<p><img alt=\"Plan\" src=\"old.png\"></p>");
    editor::SetSelStart(*doc->MemoSource, 8);
    dialogs::ui::InstallInsertFileDialogs(nullptr);
    std::string seen;
    documents::SetTagEditors({{"IMG", [&](language::TTag& tag, foundation::AnsiString& replacement) {
                                   seen = tag.GetEmptyTag();
                                   replacement = tag.GetEmptyTag();
                                   return true;
                               }}});
    app::InsertFileIntoDoc(picture.string(), true);
    documents::SetTagEditors({});
    dialogs::ui::UninstallInsertFileDialogs();
    EXPECT_EQ(seen, "<img alt=\"Plan\" src=\"plan_of-site.png\">");
    EXPECT_EQ(doc->MemoSource->Lines().GetTextStr(), "<p><img alt=\"Plan\" src=\"plan_of-site.png\"></p>");
}

// With links edited first, a page file opens the link dialog with its address and title;
// OK writes the description wrapped in the dialog's tag.
TEST_F(DialogWidgets, InsertedPageGoesThroughTheLinkDialog) {
    vorlan::test::WriteFileBytes(env.Root() / "about.html", "<title> O nas </title>");
    foundation::Open_Link_Edit = true;
    dialogs::ui::InstallInsertFileDialogs(nullptr);
    std::string url, title;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<dialogs::ui::TOdnosnikDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        url = dialog->LST_URLe->currentText().toStdString();
        title = dialog->Edit_Opis->text().toStdString();
        dialog->Przycisk_OKClick();
    });
    app::InsertFileIntoDoc((env.Root() / "about.html").string(), false);
    dialogs::ui::UninstallInsertFileDialogs();
    EXPECT_EQ(url, "about.html");
    EXPECT_EQ(title, "O nas");
    auto& list = documents::FileObjects();
    EXPECT_EQ(list.GetDocument(list.GetActiveIndex())->MemoSource->Lines().GetTextStr(),
              "<a href=\"about.html\">O nas</a><p></p>");
}

} // namespace

namespace {

// Selected lines become the items of the list the dialog makes; the selection is replaced
// and the list item pair is remembered for the repeat command.
TEST_F(DialogWidgets, SelectedLinesBecomeAListThroughTheListDialog) {
    app::TMainFormx window;
    dialogs::ui::InstallTagDialogs(window);
    auto& list = documents::FileObjects();
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    doc->MemoSource->Lines().SetTextStr("<p></p>\r\nfirst\r\nsecond\r\n");
    editor::SetSelStart(*doc->MemoSource, 8);
    editor::SetSelLength(*doc->MemoSource, 12);
    std::vector<std::string> items;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<dialogs::ui::TListaDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->Lista_Elementy->count(); ++i) items.push_back(dialog->Lista_Elementy->item(i)->text().toStdString());
        dialog->Przycisk_OKClick();
    });
    window.Action("PopUpEdytor_Zaznaczony_NieNumerowana")->trigger();
    dialogs::ui::UninstallTagDialogs();
    EXPECT_EQ(items, (std::vector<std::string>{"first", "second"}));
    const std::string text = doc->MemoSource->Lines().GetTextStr();
    EXPECT_EQ(text.rfind("<p></p>\r\n<ul>\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("first</li>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("second</li>\r\n</ul>"), std::string::npos) << text;
    EXPECT_EQ(documents::RememberedBefore(), "<li>");
}

} // namespace
