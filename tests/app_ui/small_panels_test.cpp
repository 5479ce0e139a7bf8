// The small docked tools and the image browser on screen: the palette's rows as colours
// are added and removed (each change written to its file), the multi-clipboard's list, and
// the image browser's preview of a start file.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "panels/multi_clip.h"
#include "panels/palette.h"
#include "panels/ui/image_browser_dialog.h"
#include "panels/ui/small_panels.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class SmallPanels : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings" / "Palette");
    }
};

TEST_F(SmallPanels, PaletteRowsGrowAndShrinkAndEveryChangeIsSaved) {
    const fs::path file = env.UserDataDir() / "Settings" / "Palette" / "Test.pal";
    WriteFileBytes(file, panels::PaletteFileText({}));
    panels::ui::TPalette_Frame frame;
    ASSERT_EQ(frame.CurrentPaletteName, "Test");
    EXPECT_EQ(frame.Grid->rowCount(), 1);  // an empty palette shows one row of empty cells
    auto* add = frame.findChild<QAction*>("BTN_Kol_Add");
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 16; ++i) {
        frame.ShowColour(i % 2 ? "FF8800" : "123456");
        add->trigger();
    }
    EXPECT_EQ(frame.Grid->rowCount(), 1);
    add->trigger();  // the 17th colour starts a second row
    EXPECT_EQ(frame.Grid->rowCount(), 2);
    EXPECT_EQ(panels::LoadPaletteFile(file.string()).size(), 17u);
    // Deleting the only colour of the second row takes the row away.
    frame.Grid->setCurrentCell(1, 0);
    frame.findChild<QAction*>("BTN_Kol_Del")->trigger();
    EXPECT_EQ(frame.Grid->rowCount(), 1);
    EXPECT_EQ(panels::LoadPaletteFile(file.string()).size(), 16u);
}

TEST_F(SmallPanels, TheMultiClipboardListsTheNewestFirst) {
    panels::MultiClip().Clear();
    panels::MultiClip().AddText("first");
    panels::MultiClip().AddText("second");
    panels::ui::TMultiClip_Frame frame;
    ASSERT_EQ(frame.LST_ClipsList->count(), 2);
    EXPECT_EQ(frame.LST_ClipsList->item(0)->text().toStdString(), "second");
    frame.LST_ClipsList->setCurrentRow(1);
    EXPECT_EQ(frame.DCMEM_Preview->toPlainText().toStdString(), "first");
    panels::MultiClip().Clear();
}

TEST_F(SmallPanels, TheImageBrowserPreviewsTheStartFile) {
    const fs::path folder = env.Root() / "pictures";
    fs::create_directories(folder);
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "red.png").string())));
    WriteFileBytes(folder / "notes.txt", "text");
    panels::ui::TGFXBrowserDlg dialog("*.png;*.txt");
    dialog.show();
    dialog.SetFolder(folder.string());
    dialog.SelectFile("RED.PNG");
    for (int i = 0; i < 100 && dialog.StatType->text() != "Typ pliku: PNG"; ++i) QTest::qWait(20);
    EXPECT_EQ(dialog.StatType->text().toStdString(), "Typ pliku: PNG");
    EXPECT_EQ(dialog.StatDimensions->text().toStdString(), "Wymiary: 12 x 7");
    EXPECT_TRUE(dialog.Przycisk_OK->isEnabled());
    // A text file cannot be chosen.
    dialog.SelectFile("notes.txt");
    QTest::qWait(50);
    EXPECT_FALSE(dialog.Przycisk_OK->isEnabled());
    EXPECT_EQ(dialog.StatType->text().toStdString(), "Typ pliku:");
}

} // namespace
