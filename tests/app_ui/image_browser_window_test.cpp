// The image browser as the program's image picker opens it, in the window built with the
// program's plug-ins: its toolbar's jump to the projects' folders and to the explorer's
// folder, the list's view styles, the stretched and tiled preview, the help button, and
// the window's choices kept for the next opening.
#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <map>

#include <gtest/gtest.h>

#include "app/interface_language.h"

#include "app/project_and_folder.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "panels/ui/image_browser_dialog.h"
#include "program_window_fixture.h"
#include "projects/project_store.h"

namespace {

namespace fs = std::filesystem;
using panels::ui::TGFXBrowserDlg;

class ImageBrowserWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // The picker uses the browser as the options say by default (Main/GIF_Preview).
        foundation::ResetGlobalOptionsToDefaults();
        ASSERT_TRUE(foundation::GIF_Preview);
        pictures = env.Root() / "galeria";
        other = env.Root() / "inne";
        SavePicture(pictures / "red.png", 12, 7);
        SavePicture(pictures / "dot.png", 1, 1);
        SavePicture(other / "blue.png", 3, 3);
        for (const auto& [name, root] : {std::pair{"Galeria", pictures}, std::pair{"Inne", other}}) {
            projects::TProject project;
            project.Name = name;
            project.RootDir = root.string() + "/";
            ASSERT_TRUE(projects::ProjectList().AddProject(project));
        }
        foundation::SetHelpTopicHook([this](int topic) { topics.push_back(topic); });
        window = std::make_unique<vorlan::test::TProgramWindow>();
    }
    void TearDown() override {
        window.reset();
        ProgramWindowTest::TearDown();
        foundation::SetHelpTopicHook({});
        projects::ProjectList().DeleteProject("Galeria");
        projects::ProjectList().DeleteProject("Inne");
    }
    static void SavePicture(const fs::path& path, int width, int height) {
        fs::create_directories(path.parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    }
    // Opens the program's image picker on the file and runs `look` on the browser while it
    // is shown; it is then closed with Cancel. Messages shown meanwhile are collected.
    void Browse(const fs::path& start, const std::function<void(TGFXBrowserDlg&)>& look) {
        vorlan::test::TModalAnswers answers([&](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
                messages.push_back(box->Content().toStdString());
                return static_cast<int>(QDialog::Accepted);
            }
            auto* browser = dynamic_cast<TGFXBrowserDlg*>(&dialog);
            if (!browser) return static_cast<int>(QDialog::Rejected);
            browser->show();
            look(*browser);
            browser->reject();
            return static_cast<int>(QDialog::Rejected);
        });
        opened = false;
        foundation::OpenImageFileDialog(start.string(), window->window.get());
    }
    static std::string ListFolder(const TGFXBrowserDlg& browser) {
        return browser.GFXShellFileList->rootIndex().data(QFileSystemModel::FilePathRole).toString().toStdString();
    }
    static void WaitForPreview(const TGFXBrowserDlg& browser, const char* type) {
        for (int i = 0; i < 100 && browser.StatType->text() != type; ++i) QTest::qWait(20);
        ASSERT_EQ(browser.StatType->text().toStdString(), type);
    }
    static QAction* MenuItem(const TGFXBrowserDlg& browser, const QString& text) {
        for (QAction* a : browser.PMNU_Projects->actions())
            if (a->text() == text) return a;
        return nullptr;
    }

    fs::path pictures, other;
    std::vector<int> topics;
    std::vector<std::string> messages;
    bool opened = false;
    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

// The toolbar's menu lists the file list's folder and every project; a project's item shows
// its root folder, one that no longer exists is reported, and the first item goes back to
// the explorer's folder.
TEST_F(ImageBrowserWindow, TheToolbarJumpsToAProjectsFolder) {
    app::SyncFileBrowserToPath(other.string());
    Browse(pictures / "red.png", [&](TGFXBrowserDlg& browser) {
        opened = true;
        ASSERT_NE(browser.BTN_FormItems, nullptr);
        EXPECT_EQ(browser.BTN_FormItems->menu(), browser.PMNU_Projects);
        EXPECT_EQ(browser.BTN_FormItems->toolTip().toStdString(), "Wybierz projekt do przeglądania");
        const QList<QAction*> items = browser.PMNU_Projects->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->text().toStdString(), "Lista plików");
        ASSERT_NE(MenuItem(browser, "Galeria"), nullptr);
        ASSERT_NE(MenuItem(browser, "Inne"), nullptr);

        MenuItem(browser, "Inne")->trigger();
        EXPECT_EQ(ListFolder(browser), other.string());
        MenuItem(browser, "Galeria")->trigger();
        EXPECT_EQ(ListFolder(browser), pictures.string());
        projects::ProjectList().DeleteProject("Inne");
        MenuItem(browser, "Inne")->trigger();
        EXPECT_EQ(ListFolder(browser), pictures.string());
        items[0]->trigger();
        EXPECT_EQ(ListFolder(browser), other.string());

        browser.Przycisk_Pomoc->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages, std::vector<std::string>{"Projekt \"Inne\" nie istnieje!"});
    EXPECT_EQ(topics, std::vector<int>{410});
}

// One of the four view styles at a time, thumbnails at first; the details show columns in a
// view sharing the selection; the style chosen is the next opening's.
TEST_F(ImageBrowserWindow, TheListsViewStyleIsChosenAndKept) {
    Browse(pictures / "red.png", [&](TGFXBrowserDlg& browser) {
        opened = true;
        WaitForPreview(browser, "Typ pliku: PNG");
        EXPECT_TRUE(browser.BTN_Thumbnails->isChecked());
        EXPECT_EQ(browser.GFXShellFileList->viewMode(), QListView::IconMode);
        EXPECT_EQ(browser.GFXShellFileList->iconSize(), QSize(94, 94));
        struct Case {
            QAction* button;
            bool details;
            QListView::ViewMode mode;
            int icon;
        };
        const Case cases[] = {{browser.BTN_Duzei, false, QListView::IconMode, 32},
                              {browser.BTN_ListaI, false, QListView::ListMode, 16},
                              {browser.BTN_Raport, true, QListView::ListMode, 16},
                              {browser.BTN_Thumbnails, false, QListView::IconMode, 94}};
        for (const Case& c : cases) {
            c.button->trigger();
            const std::string name = c.button->objectName().toStdString();
            EXPECT_TRUE(c.button->isChecked()) << name;
            EXPECT_EQ(browser.GFXShellFileDetails->isVisible(), c.details) << name;
            EXPECT_EQ(browser.GFXShellFileList->isVisible(), !c.details) << name;
            if (!c.details) {
                EXPECT_EQ(browser.GFXShellFileList->viewMode(), c.mode) << name;
                EXPECT_EQ(browser.GFXShellFileList->iconSize(), QSize(c.icon, c.icon)) << name;
            }
        }
        // The details list the same entries with the same current one.
        browser.BTN_Raport->trigger();
        EXPECT_EQ(browser.GFXShellFileDetails->currentIndex().data().toString().toStdString(), "red.png");
        EXPECT_GT(browser.GFXShellFileDetails->header()->count(), 1);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(foundation::ReadSettingInteger("Windows\\GFXBrowserDlg", "File_View_Style", 0), 3);
    opened = false;
    Browse(pictures / "red.png", [&](TGFXBrowserDlg& browser) {
        opened = true;
        EXPECT_TRUE(browser.BTN_Raport->isChecked());
        EXPECT_TRUE(browser.GFXShellFileDetails->isVisible());
    });
    EXPECT_TRUE(opened);
}

// The details' size column counts in words as the program does (the toolkit's said "105
// bajty"), in Polish and in English.
TEST_F(ImageBrowserWindow, TheDetailsSizeColumnCountsBytesInWords) {
    const fs::path small = env.Root() / "male";
    const std::vector<std::pair<std::string, size_t>> files = {{"a.gif", 9}, {"b.gif", 22}, {"c.gif", 105}, {"d.gif", 1}};
    for (const auto& [name, bytes] : files) vorlan::test::WriteFileBytes(small / name, std::string(bytes, 'x'));
    for (int language : {1, 2}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        std::map<std::string, std::string> shown;
        Browse(small / "a.gif", [&](TGFXBrowserDlg& browser) {
            browser.BTN_Raport->trigger();
            QAbstractItemModel* model = browser.GFXShellFileDetails->model();
            const QModelIndex root = browser.GFXShellFileDetails->rootIndex();
            for (int i = 0; i < 100 && model->rowCount(root) < 4; ++i) QTest::qWait(20);
            for (int row = 0; row < model->rowCount(root); ++row)
                shown[model->index(row, 0, root).data().toString().toStdString()] =
                    model->index(row, 1, root).data().toString().toStdString();
        });
        using M = std::map<std::string, std::string>;
        const M polish = {{"a.gif", "9 bajtów"}, {"b.gif", "22 bajty"}, {"c.gif", "105 bajtów"}, {"d.gif", "1 bajt"}};
        const M english = {{"a.gif", "9 bytes"}, {"b.gif", "22 bytes"}, {"c.gif", "105 bytes"}, {"d.gif", "1 byte"}};
        EXPECT_EQ(shown, language == 1 ? polish : english);
    }
    app::SetActiveLanguage(1);
}

// Stretching fills the area with the picture; tiling shows it as a wallpaper and lets
// stretching go; both may be off; a picture of one pixel is not tiled. The mode is kept.
TEST_F(ImageBrowserWindow, ThePreviewIsStretchedOrTiled) {
    Browse(pictures / "red.png", [&](TGFXBrowserDlg& browser) {
        opened = true;
        WaitForPreview(browser, "Typ pliku: PNG");
        EXPECT_FALSE(browser.BTN_Stretch->isChecked());
        EXPECT_FALSE(browser.BTN_Tile->isChecked());
        EXPECT_FALSE(browser.img_preview->hasScaledContents());
        EXPECT_EQ(browser.img_preview->size(), QSize(12, 7));

        browser.BTN_Stretch->trigger();
        EXPECT_TRUE(browser.img_preview->hasScaledContents());
        EXPECT_GT(browser.img_preview->width(), 12);
        EXPECT_FALSE(browser.Wall->isVisible());

        browser.BTN_Tile->trigger();
        EXPECT_TRUE(browser.BTN_Tile->isChecked());
        EXPECT_FALSE(browser.BTN_Stretch->isChecked());
        EXPECT_FALSE(browser.img_preview->hasScaledContents());
        EXPECT_TRUE(browser.Wall->isVisible());
        // The wallpaper repeats the picture over the whole area.
        const QImage wall = browser.Wall->grab().toImage();
        ASSERT_GT(wall.width(), 24);
        EXPECT_EQ(wall.pixelColor(wall.width() - 2, wall.height() - 2), QColor(Qt::red));

        browser.BTN_Tile->trigger();
        EXPECT_FALSE(browser.BTN_Tile->isChecked());
        EXPECT_FALSE(browser.BTN_Stretch->isChecked());
        EXPECT_FALSE(browser.Wall->isVisible());
        EXPECT_EQ(browser.img_preview->size(), QSize(12, 7));

        browser.SelectFile("dot.png");
        WaitForPreview(browser, "Typ pliku: PNG");
        ASSERT_EQ(browser.StatDimensions->text().toStdString(), "Wymiary: 1 x 1");
        browser.BTN_Tile->trigger();
        EXPECT_FALSE(browser.BTN_Tile->isChecked());
        EXPECT_FALSE(browser.Wall->isVisible());
        browser.BTN_Stretch->trigger();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "Stretch_or_tile", 0), 1);
    opened = false;
    Browse(pictures / "red.png", [&](TGFXBrowserDlg& browser) {
        opened = true;
        WaitForPreview(browser, "Typ pliku: PNG");
        EXPECT_TRUE(browser.BTN_Stretch->isChecked());
        EXPECT_TRUE(browser.img_preview->hasScaledContents());
    });
    EXPECT_TRUE(opened);
}

} // namespace
