// The explorer panel on a fixture folder: what the list shows, its sort order kept across
// folders and runs, the extension picker, and delete to the trash through the list's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QDialog>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "app/project_and_folder.h"
#include "app/file_explorer.h"
#include "app/interface_language.h"
#include "app/recent_files.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/select_extensions.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::WriteFileBytes;

// The fixture of the panel's tests. Each test gets a fresh folder "site" under the isolated root
// and a question hook that answers yes, so deletes and renames go through without a window. The
// hooks are process-wide, so a test that installs further ones clears them before it ends.
class ExplorerPanel : public vorlan::test::IsolatedTest {
protected:
    // Each file holds its own name as content, so a test can tell later whether one file was put
    // over another. "a.html.add" and "project.tdo" are there to be left out of the list, and "img"
    // gives it a folder.
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        site = env.Root() / "site";
        for (const char* name : {"b.html", "a.html", "a.html.add", "c.css", "project.tdo", "z.png"})
            WriteFileBytes(site / name, name);
        fs::create_directories(site / "img");
        // The hook keeps the text of each question in asked and returns mrYes at once. It captures
        // this, so it must not outlive the test object.
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return documents::mrYes;
        });
    }
    // An empty hook replaces the one that captured this, before the fixture is destroyed.
    void TearDown() override { documents::SetQuestionHook({}); }
    // The names the list shows, in order, once the folder is read.
    static std::vector<std::string> Names(app::TExplorer_Frame& frame) {
        // The folder is read in the background, so the list may still be empty right after
        // ShowFolder. Tests that drop the result call this just to wait for the rows.
        std::vector<std::string> out;
        // Waits in steps of 20 ms, 50 at most, so about one second. An empty folder uses up the
        // whole second and gives an empty result instead of hanging.
        for (int i = 0; i < 50 && frame.ListProxy->rowCount(frame.ShellFileList->rootIndex()) == 0; ++i) QTest::qWait(20);
        // The loop stops at the first row, and at once when rows were there before a filter or
        // sort change. This extra wait lets the remaining rows and the new order arrive.
        QTest::qWait(50);
        // The root is asked for after the waiting, as an index taken earlier may no longer hold
        // once the model has changed. It is an index of ListProxy, so it can serve as the parent
        // below.
        const QModelIndex root = frame.ShellFileList->rootIndex();
        for (int row = 0; row < frame.ListProxy->rowCount(root); ++row)
            out.push_back(frame.ListProxy->index(row, 0, root).data().toString().toStdString());
        return out;
    }
    // The folder most tests show; it exists once SetUp has run.
    fs::path site;
    // The texts of the questions asked so far, in order. A test that counts the questions of one
    // step clears it first.
    std::vector<std::string> asked;
};

TEST_F(ExplorerPanel, ListsWithTheHideRulesAndKeepsItsSortOrder) {
    using V = std::vector<std::string>;
    {
        // The first panel lives in a block of its own, so it is gone before the second one is made
        // and the sort order has to outlive it.
        app::TExplorer_Frame frame;
        frame.resize(400, 600);
        frame.show();
        frame.ShowFolder(site.string());
        // Of the seven entries made in SetUp five are listed: the state file and the project file
        // are hidden, and the folder stands before the files.
        EXPECT_EQ(Names(frame), (V{"img", "a.html", "b.html", "c.css", "z.png"}));
        frame.ApplyFileListFilter(3);  // images
        EXPECT_EQ(Names(frame), (V{"img", "z.png"}));
        // This 5 is a filter number and the 5 given to SetViewStyle below is a view number; the
        // two are unrelated. Filter 5 lists the pages and the style sheet again, which is what
        // must come back after the thumbnails.
        frame.ApplyFileListFilter(5);
        // Thumbnails show the images only; the filter before them comes back after.
        frame.SetViewStyle(5);
        EXPECT_EQ(Names(frame), (V{"img", "z.png"}));
        frame.SetViewStyle(4);
        EXPECT_EQ(Names(frame), (V{"img", "a.html", "b.html", "c.css", "z.png"}));
        // Descending by name: folders still first.
        frame.ShellFileList->sortByColumn(0, Qt::DescendingOrder);
        EXPECT_EQ(Names(frame), (V{"img", "z.png", "c.css", "b.html", "a.html"}));
        // The tree follows the shown folder.
        for (int i = 0; i < 100 && frame.TreeModel->filePath(frame.ShellDirFilesTree->currentIndex()) !=
                                       QString::fromStdString(site.string());
             ++i)
            QTest::qWait(20);
        // The tree catches up later than the list, so the loop above gives it up to 100 times 20
        // ms. The comparison is repeated here so that a timeout shows as a failure with both
        // paths.
        EXPECT_EQ(frame.TreeModel->filePath(frame.ShellDirFilesTree->currentIndex()).toStdString(), site.string());
    }
    // A new panel (the next run) sorts as the last one did.
    app::TExplorer_Frame again;
    // Nothing sorts this panel explicitly: the descending order checked below can only come from
    // what the first panel left behind.
    again.show();
    again.ShowFolder(site.string());
    EXPECT_EQ(again.ShellFileList->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Names(again), (V{"img", "z.png", "c.css", "b.html", "a.html"}));
}

// The size column counts in words as the program does, in Polish and in English: the
// toolkit's own column said "9 bajty".
TEST_F(ExplorerPanel, TheSizeColumnCountsBytesInWordsInBothLanguages) {
    const fs::path sizes = env.Root() / "sizes";
    // The sizes are chosen for the Polish plural forms. 2 and 22 take "bajty", but 12 ends in 2 as
    // well and takes "bajtów", as do 0, 5, 105 and 159; 1 alone is "bajt". English needs just
    // "byte" for 1 and "bytes" for the rest, and 2048 shows as "2 KB" in both.
    const struct {
        const char* name;
        size_t bytes;
        const char* polish;
        const char* english;
    } cases[] = {{"a1", 1, "1 bajt", "1 byte"},          {"a2", 2, "2 bajty", "2 bytes"},
                 {"a5", 5, "5 bajtów", "5 bytes"},       {"a9", 9, "9 bajtów", "9 bytes"},
                 {"a12", 12, "12 bajtów", "12 bytes"},   {"a22", 22, "22 bajty", "22 bytes"},
                 {"a105", 105, "105 bajtów", "105 bytes"}, {"a159", 159, "159 bajtów", "159 bytes"},
                 {"a0", 0, "0 bajtów", "0 bytes"},       {"k2", 2048, "2 KB", "2 KB"}};
    for (const auto& c : cases) WriteFileBytes(sizes / c.name, std::string(c.bytes, 'x'));
    for (int language : {1, 2}) {
        // The language is switched before the panel is made, and each language gets a panel of its
        // own. 1 is Polish and 2 is English.
        ASSERT_TRUE(app::SetActiveLanguage(language));
        app::TExplorer_Frame frame;
        frame.resize(600, 400);
        frame.show();
        frame.ShowFolder(sizes.string());
        // Stops here if the list is incomplete: looking up a missing name in the map below would
        // quietly add an empty text.
        ASSERT_EQ(Names(frame).size(), std::size(cases));
        const QModelIndex root = frame.ShellFileList->rootIndex();
        // Keyed by name because the rows are sorted by name and do not follow the order of the
        // table.
        std::map<std::string, std::string> shown;
        for (int row = 0; row < frame.ListProxy->rowCount(root); ++row)
            shown[frame.ListProxy->index(row, 0, root).data().toString().toStdString()] =
                frame.ListProxy->index(row, 1, root).data().toString().toStdString();
        for (const auto& c : cases)
            EXPECT_EQ(shown[c.name], language == 1 ? c.polish : c.english) << c.name << " in language " << language;
    }
    // The loop ends in English; Polish is put back because other tests here compare with Polish
    // texts.
    app::SetActiveLanguage(1);
}

// Entries that are neither files nor folders say what they are, with no size of -1.
TEST_F(ExplorerPanel, SocketsPipesAndBrokenLinksSayWhatTheyAre) {
    const fs::path odd = env.Root() / "odd";
    fs::create_directories(odd);
    WriteFileBytes(odd / "plain.txt", "x");
    ASSERT_EQ(::mkfifo((odd / "pipe").c_str(), 0600), 0);
    // The target "gone" is never created, so the link points at nothing.
    fs::create_symlink(odd / "gone", odd / "broken");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (odd / "bus").string();
    // sun_path is a short fixed array and strcpy checks no length. The path must be strictly
    // shorter than the array to leave room for the closing zero.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates the entry "bus" in the folder. Closing the socket later does not
    // remove it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    app::TExplorer_Frame frame;
    frame.resize(600, 400);
    frame.show();
    frame.ShowFolder(odd.string());
    // The four entries are the plain file, the pipe, the broken link and the socket; none of them
    // may be dropped from the list.
    ASSERT_EQ(Names(frame).size(), 4u);
    const QModelIndex root = frame.ShellFileList->rootIndex();
    // Name to size text and kind text, taken from columns 1 and 2.
    std::map<std::string, std::pair<std::string, std::string>> shown;
    for (int row = 0; row < frame.ListProxy->rowCount(root); ++row)
        shown[frame.ListProxy->index(row, 0, root).data().toString().toStdString()] = {
            frame.ListProxy->index(row, 1, root).data().toString().toStdString(),
            frame.ListProxy->index(row, 2, root).data().toString().toStdString()};
    ::close(sock);
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"bus", "Gniazdo"}, {"pipe", "Potok nazwany"}, {"broken", "Dowiązanie (uszkodzone)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown[c.name].first, "");
        EXPECT_EQ(shown[c.name].second, c.kind);
    }
    // The counter-check: an ordinary file still has a size, so the column is not simply blank for
    // everything.
    EXPECT_NE(shown["plain.txt"].first, "");
    EXPECT_NE(shown["plain.txt"].second, "Gniazdo");
}

TEST_F(ExplorerPanel, DeleteMovesTheSelectionToTheTrash) {
    app::TExplorer_Frame frame;
    frame.show();
    frame.ShowFolder(site.string());
    // Called for its wait alone: an entry can be selected once its row is there.
    Names(frame);
    frame.SelectWhere([](const std::string& path, bool) { return path.find("c.css") != std::string::npos; }, true);
    ASSERT_EQ(frame.SelectedPaths().size(), 1u);
    frame.PMNU_Fil_DeleteClick();
    // Exactly one question is expected, and the hook has answered it with yes. The ASSERT also
    // guards asked[0] on the next line.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("c.css"), std::string::npos);
    EXPECT_FALSE(fs::exists(site / "c.css"));
}

TEST_F(ExplorerPanel, RemovingAComponentTakesTheTreesFolderWhenTheTreeHasTheFocus) {
    app::TExplorer_Frame frame;
    frame.show();
    frame.activateWindow();
    // "img" is empty, so the Names call below waits its full second before the tree is looked at.
    frame.ShowFolder((site / "img").string());
    Names(frame);
    for (int i = 0; i < 100 && !frame.ShellDirFilesTree->currentIndex().isValid(); ++i) QTest::qWait(20);
    frame.SelectWhere([](const std::string& path, bool) { return path.find("z.png") != std::string::npos; }, true);
    // The focus decides which side DeleteSelection acts on: with the tree focused it takes the
    // tree's folder.
    frame.ShellDirFilesTree->setFocus();
    // Some platforms give a window no keyboard focus. The condition under test cannot be set up
    // there, so the test is skipped rather than failed.
    if (!frame.ShellDirFilesTree->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    frame.DeleteSelection();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("folder \"img\""), std::string::npos) << asked[0];
    EXPECT_FALSE(fs::exists(site / "img"));
}

TEST_F(ExplorerPanel, FavouriteFoldersAreAddedAndShown) {
    // The favourites are shared by the whole program, so the list is emptied here and again at the
    // end for the counts to hold.
    app::FavoriteFolders().SetItems({});
    app::TExplorer_Frame frame;
    frame.show();
    frame.ShowFolder(site.string());
    auto* favourites = frame.findChild<QMenu*>("PMNU_Files_FavFolders");
    ASSERT_NE(favourites, nullptr);
    // Sent by hand, as the menu is never really opened. The work the menu does on opening hangs on
    // this signal, so it comes before the add item is looked for.
    emit favourites->aboutToShow();
    auto* add = favourites->findChild<QAction*>("MMNU_F_Add_Fav");
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_EQ(app::FavoriteFolders().Items().size(), 1u);
    // Favourites are kept with a closing slash, the form CurrentFolder returns too, though
    // ShowFolder was given the path without one.
    EXPECT_EQ(app::FavoriteFolders().Items()[0], site.string() + "/");
    // A click on a favourite shows its folder; a favourite whose folder went drops out.
    frame.ShowFolder((site / "img").string());
    // The click function is given no panel, yet the shown one must move from "img" back to "site".
    app::FavoriteFolderClick(site.string() + "/", false);
    EXPECT_EQ(frame.CurrentFolder(), site.string() + "/");
    app::FavoriteFolders().Add((site / "gone").string() + "/");
    // "gone" does not exist on disk. Adding it makes two entries, and opening the menu again
    // brings the list back to one.
    emit favourites->aboutToShow();
    EXPECT_EQ(app::FavoriteFolders().Items().size(), 1u);
    app::FavoriteFolders().SetItems({});
}

// Unticking one line clears the box for all, but the other lines must stay ticked: the box
// changing because of a line must not pass its new state on to every line.
TEST(SelectExtensions, AllChecksEveryLineAndALineClearsAll) {
    app::TFRM_SelectExtensions dialog;
    dialog.OfferedExtensions = "css\nhtml\npng\n";
    // FormShow is called directly, so the lines are filled without a window. The three offered
    // names give three lines; the closing line end adds no empty fourth.
    dialog.FormShow();
    ASSERT_EQ(dialog.LST_Extensions->count(), 3);
    dialog.CHK_SelAll->setChecked(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.LST_Extensions->item(i)->checkState(), Qt::Checked);
    dialog.LST_Extensions->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog.CHK_SelAll->isChecked());
    EXPECT_EQ(dialog.LST_Extensions->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.LST_Extensions->item(2)->checkState(), Qt::Checked);
    dialog.Przycisk_OKClick();
    // "html" was unticked, so the other two remain in list order, joined by CR LF with none at the
    // end, although the offered names came with LF alone.
    EXPECT_EQ(dialog.CheckedExtensions, "css\r\npng");
    // Showing the form again starts with no ticks, so OK now gives an empty text and not the
    // previous choice.
    dialog.FormShow();
    dialog.Przycisk_OKClick();
    EXPECT_EQ(dialog.CheckedExtensions, "");
}

} // namespace

namespace {

// A picture selected in the list goes into the open page; the insert item says so.
TEST_F(ExplorerPanel, InsertItemPutsTheSelectedFileIntoThePage) {
    // Links are made relative to the open page.
    app::InstallProgramLinkEnvironment();
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument((site / "a.html").string(), true));
    list.GetDocument(list.GetActiveIndex())->MemoSource->Lines().SetTextStr("<p></p>");
    // Offset 3 in "<p></p>" lies just behind "<p>", so the picture has to land inside the
    // paragraph.
    editor::SetSelStart(*list.GetDocument(list.GetActiveIndex())->MemoSource, 3);
    app::TExplorer_Frame frame;
    frame.show();
    frame.ShowFolder(site.string());
    Names(frame);
    frame.SelectWhere([](const std::string& path, bool) { return path.find("z.png") != std::string::npos; }, true);
    // Refreshes the state and the text of the menu items for the selection, which is needed here
    // because the menu is not opened.
    frame.UpdateFileListMenu();
    auto* insert = frame.PMNU_Files->findChild<QAction*>("PMNU_Fil_WstawPlikDoEdytora");
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(insert->isEnabled());
    EXPECT_EQ(insert->text().toStdString(), "Wstaw do dokumentu");
    insert->trigger();
    // The text is copied before the documents are removed, since the memo belongs to its document.
    const std::string text = list.GetDocument(list.GetActiveIndex())->MemoSource->Lines().GetTextStr();
    while (list.GetCount() > 0) list.RemoveDocument(0);
    // rfind with position 0 tests how the text begins, so further attributes of the tag do not
    // matter. The source is the bare "z.png" because the picture lies beside the open "a.html".
    EXPECT_EQ(text.rfind("<p><img src=\"z.png\"", 0), 0u) << text;
}

} // namespace

namespace {

TEST_F(ExplorerPanel, SelectedPagesJoinTheProjectsOftenUsedFiles) {
    // "b.html" is on the list from the start. Of the two pages selected later just "a.html" is
    // new, which gives the "1" in the message.
    std::vector<std::string> stored = {(site / "b.html").string()};
    int writes = 0;
    app::TProjectHooks project;
    project.activeProjectName = [] { return std::string("Strona"); };
    app::SetProjectHooks(project);
    app::TOftenUsedFilesHooks often;
    // The hooks stand in for the project's settings: get and set work on stored, and writes counts
    // the saves. They capture local variables by reference and so must be cleared before the test
    // returns.
    often.get = [&](std::vector<std::string>& files) {
        files = stored;
        return true;
    };
    often.set = [&](const std::vector<std::string>& files) {
        stored = files;
        ++writes;
        return true;
    };
    app::SetOftenUsedFilesHooks(often);
    std::vector<std::string> told;
    documents::SetMessageHook([&](documents::TMessageKind, const std::string&, const std::string& text) { told.push_back(text); });
    {
        app::TExplorer_Frame frame;
        frame.show();
        frame.ShowFolder(site.string());
        Names(frame);
        QAction* add = frame.findChild<QAction*>("PMNU_Fil_AddToOftenService");
        ASSERT_NE(add, nullptr);
        frame.SelectWhere([](const std::string& path, bool) { return path.ends_with("z.png"); }, true);
        // A picture is no page, so the item is disabled for it.
        EXPECT_FALSE(add->isEnabled());
        frame.SelectWhere([](const std::string& path, bool) { return path.ends_with(".html"); }, true);
        EXPECT_TRUE(add->isEnabled());
        add->trigger();
        // The files already listed keep their place and the new one is added behind them.
        EXPECT_EQ(stored, (std::vector<std::string>{(site / "b.html").string(), (site / "a.html").string()}));
        ASSERT_EQ(told.size(), 1u);
        // Messages reach the hook in the ANSI encoding while this source is UTF-8, so a text with
        // Polish letters is converted before the comparison.
        EXPECT_EQ(told[0], platform::Utf8ToAnsi("Dodano 1 nowy plik do listy często używanych plików projektu \"Strona\""));
        // All of them listed already: nothing is written or told.
        add->trigger();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(told.size(), 1u);
        // A project whose settings cannot be read is named.
        often.get = [](std::vector<std::string>&) { return false; };
        app::SetOftenUsedFilesHooks(often);
        add->trigger();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told[1].find("Strona"), std::string::npos);
        // In English every count form reads in English.
        often.get = [&](std::vector<std::string>& files) {
            files = stored;
            return true;
        };
        app::SetOftenUsedFilesHooks(often);
        // The hook reads this same variable, so the project now has no files and both selected
        // pages are new: "2 new files".
        stored.clear();
        // English is on just while the item runs. The panel was made in Polish, so the message
        // must take its language when it is told and not when the panel is built.
        ASSERT_TRUE(app::SetActiveLanguage(2));
        add->trigger();
        app::SetActiveLanguage(1);
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(told[2], "Added 2 new files to the list of frequently used files of the project \"Strona\"");
    }
    // The hooks captured locals of this test, so all three are replaced by empty ones.
    documents::SetMessageHook({});
    app::SetOftenUsedFilesHooks({});
    app::SetProjectHooks({});
}

} // namespace

namespace {

TEST_F(ExplorerPanel, NamesAreRenamedInPlaceByTheRenameCommandsRules) {
    std::vector<std::string> told;
    documents::SetMessageHook([&](documents::TMessageKind, const std::string&, const std::string& text) { told.push_back(text); });
    // Opened beforehand so that renaming "b.html" near the end meets an open document.
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "b.html").string(), true));
    {
        app::TExplorer_Frame frame;
        frame.show();
        frame.ShowFolder(site.string());
        Names(frame);
        EXPECT_TRUE(frame.ShellFileList->editTriggers() & QAbstractItemView::SelectedClicked);
        // Renames by writing the new name to the model under EditRole, as an in-place editor does
        // when it commits. It stops at the first match, since the row indexes may be out of date
        // after the rename.
        auto rename = [&](const char* from, const char* to) {
            const QModelIndex root = frame.ShellFileList->rootIndex();
            for (int row = 0; row < frame.ListProxy->rowCount(root); ++row) {
                const QModelIndex index = frame.ListProxy->index(row, 0, root);
                if (index.data().toString() != QString::fromUtf8(from)) continue;
                EXPECT_TRUE(frame.ListProxy->flags(index) & Qt::ItemIsEditable);
                frame.ListProxy->setData(index, QString::fromUtf8(to), Qt::EditRole);
                // Part of the rename may be left to the event loop, so pending events run before
                // the caller checks the disk.
                QCoreApplication::processEvents();
                return;
            }
            ADD_FAILURE() << from << " is not listed";
        };
        // A page takes its state file along.
        rename("a.html", "d.html");
        EXPECT_FALSE(fs::exists(site / "a.html"));
        EXPECT_TRUE(fs::exists(site / "d.html"));
        EXPECT_TRUE(fs::exists(site / "d.html.add"));
        EXPECT_TRUE(told.empty());
        // Never over an existing entry, never with a forbidden character.
        rename("z.png", "c.css");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(platform::Utf8ToAnsi("Plik o takiej nazwie już istnieje!")), std::string::npos);
        // The file still holds its own name as content; had "z.png" been moved over it, "z.png"
        // would be read here.
        EXPECT_EQ(vorlan::test::ReadFileBytes(site / "c.css"), "c.css");
        EXPECT_TRUE(fs::exists(site / "z.png"));
        rename("z.png", "a:b.png");
        ASSERT_EQ(told.size(), 2u);
        EXPECT_TRUE(fs::exists(site / "z.png"));
        // A folder.
        rename("img", "pics");
        EXPECT_TRUE(fs::is_directory(site / "pics"));
        // An open document is asked about and follows its file.
        asked.clear();
        rename("b.html", "e.html");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("jest otwarty"), std::string::npos);
        EXPECT_TRUE(fs::exists(site / "e.html"));
        // It is the one open document, so index 0 means it was found under its new path.
        EXPECT_EQ(documents::FileObjects().IndexOfFile((site / "e.html").string()), 0);
    }
    documents::SetMessageHook({});
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
}

} // namespace

namespace {

// Through the list's own editor: the question about the open document comes after the
// editor has gone, and the renamed document shows in the list again.
TEST_F(ExplorerPanel, TheInPlaceEditorRenamesAnOpenDocument) {
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "b.html").string(), true));
    app::FollowCurrentDocumentFolder();
    // The question is a window of its own with its own event loop, as in the program.
    documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
        asked.push_back(text);
        QDialog box;
        // The timer is set before exec, which blocks until the dialog closes. Having the box as
        // its context, it cannot fire after the box is gone.
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
        return documents::mrYes;
    });
    {
        app::TExplorer_Frame frame;
        frame.resize(400, 600);
        frame.show();
        frame.ShowFolder(site.string());
        Names(frame);
        const QModelIndex root = frame.ShellFileList->rootIndex();
        QModelIndex target;
        for (int row = 0; row < frame.ListProxy->rowCount(root); ++row)
            if (frame.ListProxy->index(row, 0, root).data().toString() == "b.html") target = frame.ListProxy->index(row, 0, root);
        ASSERT_TRUE(target.isValid());
        frame.ShellFileList->setCurrentIndex(target);
        frame.ShellFileList->edit(target);
        // The view creates its editor as a child of the viewport, so it can be found there once
        // edit has opened it.
        auto* editor = frame.ShellFileList->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText("f.html");
        QTest::keyClick(editor, Qt::Key_Return);
        // Return closes the editor, but the rename follows from the event loop and waits for the
        // dialog as well, so the file is polled for up to a second.
        for (int i = 0; i < 50 && !fs::exists(site / "f.html"); ++i) QTest::qWait(20);
        EXPECT_TRUE(fs::exists(site / "f.html"));
        EXPECT_EQ(documents::FileObjects().IndexOfFile((site / "f.html").string()), 0);
        EXPECT_EQ(asked.size(), 1u);
        Names(frame);
    }
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
}

// The panel's menu and messages follow the interface language: a message keeps its line ends
// and gets the names filled in where the language puts them.
TEST_F(ExplorerPanel, MenuAndMessagesFollowTheInterfaceLanguage) {
    std::vector<std::string> told;
    documents::SetMessageHook([&](documents::TMessageKind, const std::string&, const std::string& text) { told.push_back(text); });
    // English comes first so that the loop ends with Polish active again.
    for (const int language : {2, 1}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        app::TExplorer_Frame frame;
        QAction* rename = frame.findChild<QAction*>("PMNU_Fil_Rename");
        ASSERT_NE(rename, nullptr);
        EXPECT_EQ(rename->text(), language == 2 ? QStringLiteral("Rename") : QString::fromUtf8("Zmień nazwę"));
        told.clear();
        // "b.html" exists in "site", so the name is refused. RenameEntry is called directly, so
        // the panel need not be shown or its list read.
        EXPECT_EQ(frame.RenameEntry((site / "a.html").string(), "b.html"), app::TExplorer_Frame::TRenameResult::AskAgain);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], language == 2 ? "A file of that name already exists!\r\n\r\nPlease give the file another name!"
                                         : platform::Utf8ToAnsi("Plik o takiej nazwie już istnieje!\r\n\r\nPodaj inną nazwę "
                                                                "dla tego pliku!"));
        // Cleared so that the count below covers the second rename alone.
        told.clear();
        frame.RenameEntry((site / "a.html").string(), "a|b.html");
        ASSERT_EQ(told.size(), 1u);
        // The message quotes the program's own constant, so the test still holds if the set of
        // forbidden characters changes, as long as "|" stays in it.
        EXPECT_NE(told[0].find(std::string("\"") + app::kForbiddenNameCharacters + "\""), std::string::npos) << told[0];
        EXPECT_EQ(told[0].rfind(language == 2 ? "A file name cannot contain" : "Nazwa pliku nie", 0), 0u) << told[0];
    }
    documents::SetMessageHook({});
}

} // namespace
