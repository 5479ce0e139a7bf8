// File names with "&" where they become captions of the window (the document tabs, the
// open-documents menu, Plik > Ostatnio otwierane): shown as written, never read as a
// mnemonic mark, as the screen and a screen reader give them.
#include <filesystem>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/recent_files.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "documents/ui/document_tab_bar.h"
#include "platform/ansi_text.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::TProgramWindow;
using NameCaptionsWindow = vorlan::test::ProgramWindowTest;

const std::vector<std::string> kNames = {"R&D.html", "a&b&c.html", "x&&y.html", "plain.html"};

// What the user is shown of each child of the widget (a tab, a menu item), as Qt gives it
// to a screen reader: the caption with its mnemonic marks taken out.
std::vector<std::string> ShownNames(QObject* widget) {
    std::vector<std::string> names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face) return names;
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* child = face->child(i)) names.push_back(child->text(QAccessible::Name).toStdString());
    return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every name appears as written at the end of one of the captions.
void ExpectEveryName(const std::vector<std::string>& shown, const std::string& where) {
    for (const std::string& name : kNames) {
        bool found = false;
        for (const std::string& caption : shown) found = found || EndsWith(caption, "/" + name) || caption == name;
        std::string all;
        for (const std::string& caption : shown) all += " [" + caption + "]";
        EXPECT_TRUE(found) << where << ": " << name << " not shown as written among" << all;
    }
}

TEST_F(NameCaptionsWindow, FileNamesWithAmpersandsAreShownAsWritten) {
    std::vector<std::string> paths;
    for (const std::string& name : kNames) {
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, "<p>" + name + "</p>");
        paths.push_back(platform::NativeToAnsiPath(file.string()));
    }
    // Pages (not documents of other types) are what the open-documents menu lists.
    const foundation::AnsiString savedFilter = foundation::HTML_Files_Filter;
    foundation::HTML_Files_Filter = "*.htm;*.html";
    struct Restore {
        foundation::AnsiString saved;
        ~Restore() { foundation::HTML_Files_Filter = saved; }
    } restore{savedFilter};
    TProgramWindow window;
    window->resize(1000, 600);
    for (const std::string& path : paths) ASSERT_TRUE(documents::FileObjects().OpenDocument(path, true)) << path;
    QApplication::processEvents();

    QTabBar* tabs = window->DocumentTabs()->TabSet();
    ExpectEveryName(ShownNames(tabs), "the tabs");
    if (const char* dir = std::getenv("VORLAN_SCREENSHOT_DIR")) {
        documents::FileObjects().SelectDocument(0);
        QApplication::processEvents();
        window->grab().save(QString::fromLocal8Bit(dir) + "/tab_named_with_ampersand.png");
    }

    QMenu* open = window->OpenDocumentsMenu(-1);
    ASSERT_NE(open, nullptr);
    Q_EMIT open->aboutToShow();
    ExpectEveryName(ShownNames(open), "the open-documents menu");

    app::RecentFiles().SetItems(paths);
    auto* recent = window->findChild<QMenu*>("MRU_Open_SubMenu");
    ASSERT_NE(recent, nullptr);
    Q_EMIT recent->aboutToShow();
    ExpectEveryName(ShownNames(recent), "Plik > Ostatnio otwierane");
}

} // namespace
