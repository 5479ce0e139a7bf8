// The extended search dialog's search by file name and the search page's list of the
// files it finds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QAction>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>

#include <filesystem>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "tools/ui/extended_search_page.h"
#include "tools/ui/extended_search_dialog.h"

using namespace tools::ui;

namespace {

class SearchByName : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetMessageHook([this](documents::TMessageKind, const documents::AnsiString&, const documents::AnsiString& text) {
            messages.push_back(text);
        });
    }
    void TearDown() override { documents::SetMessageHook({}); }
    std::vector<documents::AnsiString> messages;
};

// Every box and radio button of the dialog says what it does.
TEST_F(SearchByName, EveryCheckBoxOfTheDialogHasACaption) {
    TExtSzukDlg dialog;
    for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(box) && !qobject_cast<QRadioButton*>(box)) continue;
        EXPECT_FALSE(box->text().trimmed().isEmpty()) << box->objectName().toStdString() << " "
                                                      << box->toolTip().toStdString();
    }
    EXPECT_EQ(dialog.CHK_IgnoreCharsetDeclarations->text(), QString::fromUtf8("Nie konwertuj przy wyszukiwaniu"));
}

TEST_F(SearchByName, TheModeShowsItsOwnControlsAndAsksForANameAndAFolder) {
    auto* dialog = new TExtSzukDlg;
    dialog->RAD_Otwarty->setChecked(true);
    dialog->RAD_FileSearch->setChecked(true);
    EXPECT_FALSE(dialog->PNL_FileSearch->isHidden());
    EXPECT_TRUE(dialog->PNL_SearchOptions->isHidden());
    EXPECT_FALSE(dialog->RAD_Otwarty->isEnabled());
    EXPECT_FALSE(dialog->BTN_Zamien->isEnabled());
    EXPECT_TRUE(dialog->Przycisk_OK->isEnabled());
    EXPECT_TRUE(dialog->SearchPath->isEnabled());

    dialog->SearchField->setEditText("");
    dialog->SearchPath->setEditText(QString::fromStdString(env.Root().string()));
    dialog->Przycisk_OKClick(false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Proszę podać kryteria wyszukiwania plików."));
    dialog->SearchField->setEditText("*.html");
    dialog->SearchPath->setEditText(QString::fromStdString((env.Root() / "gone").string()));
    dialog->Przycisk_OKClick(false);
    EXPECT_EQ(messages.back(), documents::Txt("Proszę podać kryteria wyszukiwania plików."));
    // Started: the dialog says where the files are listed, the name joins the history.
    dialog->SearchPath->setEditText(QString::fromStdString(env.Root().string()));
    dialog->Przycisk_OKClick(false);
    EXPECT_EQ(messages.back(), documents::Txt("Wyszukiwanie plików odbywa się na dolnym panelu. Możesz zamknąć to okno."));
    EXPECT_GE(dialog->SearchField->findText("*.html"), 0);

    // Back to the text search: its controls come back, and the method stays chosen.
    dialog->CHK_Wildcards->setChecked(true);
    dialog->RAD_Szuk->setChecked(true);
    EXPECT_FALSE(dialog->RAD_FileSearch->isChecked());
    EXPECT_TRUE(dialog->CHK_Wildcards->isChecked());
    EXPECT_TRUE(dialog->PNL_FileSearch->isHidden());
    EXPECT_TRUE(dialog->RAD_Otwarty->isEnabled());
    // The mode and the name history are remembered.
    dialog->RAD_FileSearch->setChecked(true);
    dialog->close();
    delete dialog;
    TExtSzukDlg again;
    EXPECT_TRUE(again.RAD_FileSearch->isChecked());
    EXPECT_EQ(again.SearchField->currentText(), "*.html");
    EXPECT_GE(again.SearchField->findText("*.html"), 0);
}

TEST_F(SearchByName, LimitsFromTheControls) {
    TExtSzukDlg dialog;
    dialog.RAD_FileSearch->setChecked(true);
    dialog.SearchField->setEditText("a*");
    dialog.SearchPath->setEditText("/srv/site/");
    dialog.FileSize->setValue(3);
    struct Case {
        int sizeKind;
        int64_t min, max;
    } cases[] = {{-1, 0, -1}, {0, 3000, -1}, {1, 0, 3000}};
    for (const Case& c : cases) {
        dialog.FileSizeCombo->setCurrentIndex(c.sizeKind);
        const tools::TFileNameSearch s = dialog.FileNameSearchFromDialog();
        EXPECT_EQ(s.MinSize, c.min) << c.sizeKind;
        EXPECT_EQ(s.MaxSize, c.max) << c.sizeKind;
        EXPECT_EQ(s.Name, "a*");
        EXPECT_EQ(s.Folder, "/srv/site/");
    }
    dialog.SearchAllRB->setChecked(true);
    EXPECT_FALSE(dialog.FileNameSearchFromDialog().UseDates);
    EXPECT_FALSE(dialog.SearchMinDate->isEnabled());
    dialog.SearchDateRB->setChecked(true);
    EXPECT_TRUE(dialog.SearchMinDate->isEnabled());
    dialog.SearchOptionsCombo->setCurrentIndex(2);
    dialog.SearchMinDate->setDate(QDate(2020, 5, 1));
    dialog.SearchMaxDate->setDate(QDate(2020, 5, 1));
    const tools::TFileNameSearch s = dialog.FileNameSearchFromDialog();
    EXPECT_TRUE(s.UseDates);
    EXPECT_EQ(s.DateKind, tools::TFileDateKind::Accessed);
    // The whole of both days.
    EXPECT_EQ(s.MaxTime - s.MinTime, 24 * 3600 - 1);
}

TEST_F(SearchByName, ThePageListsTheFilesFoundAndStartsAfreshEachTime) {
    const auto site = env.Root() / "site";
    std::filesystem::create_directories(site / "sub");
    for (const char* name : {"a.html", "b.css", "sub/c.html"}) vorlan::test::WriteFileBytes(site / name, "x");
    TExtSearchReportPage page;
    auto run = [&](const char* name, bool subfolders) {
        tools::TFileNameSearch s;
        s.Folder = site.string();
        s.Name = name;
        s.Subfolders = subfolders;
        page.StartFileSearch(s);
        while (page.FileSearchRunning()) QApplication::processEvents();
        page.StopFileSearch();
        QStringList rows;
        for (int i = 0; i < page.FileModel->rowCount(); ++i) rows << page.FileModel->item(i, 0)->text();
        return rows;
    };
    EXPECT_EQ(run("*.html", true), (QStringList{"a.html", "c.html"}));
    EXPECT_EQ(run("*.html", false), (QStringList{"a.html"}));
    EXPECT_EQ(run("b", false), (QStringList{"b.css", "sub"}));
    EXPECT_FALSE(page.BTN_FileSearchStop->isEnabled());
    EXPECT_FALSE(page.ReportViewShown());
    page.TBItem9->trigger();
    EXPECT_TRUE(page.ReportViewShown());
}

TEST_F(SearchByName, ViewsOfTheFileList) {
    const auto site = env.Root() / "pics";
    std::filesystem::create_directories(site);
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((site / "a.png").string())));
    vorlan::test::WriteFileBytes(site / "b.txt", "x");
    const int savedSize = foundation::ThumbnailSize;
    foundation::ThumbnailSize = 94;
    TExtSearchReportPage page;
    tools::TFileNameSearch s;
    s.Folder = site.string();
    s.Name = "*";
    page.StartFileSearch(s);
    while (page.FileSearchRunning()) QApplication::processEvents();
    page.StopFileSearch();
    ASSERT_EQ(page.FileModel->rowCount(), 2);
    EXPECT_EQ(page.FileView(), page.SearchResultList);
    EXPECT_TRUE(page.PMNU_F_W_Raport->isChecked());
    const QSize plain = page.FileModel->item(0, 0)->icon().actualSize(QSize(200, 200));
    // Thumbnails: the picture shows itself within the thumbnail size, other files keep their icon.
    page.PMNU_F_W_Thumbs->trigger();
    EXPECT_EQ(page.FileView(), page.SearchResultIcons);
    EXPECT_TRUE(page.PMNU_F_W_Thumbs->isChecked());
    const QSize thumb = page.FileModel->item(0, 0)->icon().actualSize(QSize(200, 200));
    EXPECT_EQ(thumb, QSize(94, 47));
    EXPECT_NE(thumb, plain);
    EXPECT_EQ(page.SearchResultIcons->viewMode(), QListView::IconMode);
    page.PMNU_F_W_Lista->trigger();
    EXPECT_EQ(page.SearchResultIcons->viewMode(), QListView::ListMode);
    EXPECT_EQ(page.SearchResultIcons->flow(), QListView::TopToBottom);
    page.PMNU_F_W_Raport->trigger();
    EXPECT_EQ(page.FileView(), page.SearchResultList);
    foundation::ThumbnailSize = savedSize;
}

} // namespace
