// A page made by the new-page wizard at the program's start gets the preview pane; typed
// into with real keys at a person's pace, with the pauses after which the preview refreshes
// itself and the window sent to its icon and back once, in both interface languages: no
// question shows by itself, every key reaches the page and Ctrl+S saves it (judged by the
// saved bytes).
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

struct TLanguageTitles {
    const char* language;
    const char* wizard;    // the wizard's window
    const char* question;  // the question before a preview saves the page
};

class PreviewTypingRealKeys : public vorlan::test::RealProgramTest,
                              public testing::WithParamInterface<TLanguageTitles> {
protected:
    // The main window shown now: Qt builds it anew (another window id) when the preview's
    // first browser view is made in it, so an id found earlier may be gone.
    void FindMainWindow() {
        mainWindow = WaitForWindow(kMainTitle, {});
        ASSERT_FALSE(mainWindow.isEmpty()) << "no main window";
    }
    // The titles of the shown windows other than the main window, one per line.
    QString OtherWindows() {
        QStringList titles;
        for (const QString& window : Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n'))
            if (!window.isEmpty()) titles << Xdotool({"getwindowname", window});
        titles.removeIf([](const QString& title) { return title.isEmpty() || title.contains(kMainTitle); });
        return titles.join('\n');
    }
    // The page's title, which the main window's shows.
    static constexpr const char* kMainTitle = "Nowa strona";
};

TEST_P(PreviewTypingRealKeys, NoQuestionTakesTheKeysAndTheWizardPageSaves) {
    const TLanguageTitles& titles = GetParam();
    SetUpProgram(titles.language);
    StartWindowManager();
    foundation::WriteSettingBool("Main", "ShowNewPageWizard", true);
    // The preview shows the saved file and asks before it saves a modified one.
    foundation::WriteSettingBool("Main", "PreviewTemp", false);
    foundation::WriteSettingBool("Editor", "AskBeforeNotSavedPreview", true);
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    const fs::path page = site / "index.html";

    // The wizard comes with the start; its first template makes the page (the wizard's
    // browser starts as the template is chosen). The first category is the current item: one
    // Down chooses its template.
    ASSERT_TRUE(Start({}, QString::fromUtf8(titles.wizard))) << "the wizard did not show";
    const QString wizard = mainWindow;
    ToMainWindow({"key", "Down"});
    QTest::qWait(6000);
    ToMainWindow({"key", "Return"});
    // The save dialog asks where the page goes; it has the keyboard (the file dialog's title
    // is not in the window's plain name that a search by name reads).
    QString saveDialog;
    WaitUntil([&] {
        const QString focused = Xdotool({"getwindowfocus"});
        if (focused != wizard && Xdotool({"getwindowname", focused}) == "Vorlan V6") saveDialog = focused;
        return !saveDialog.isEmpty();
    }, 30000);
    ASSERT_FALSE(saveDialog.isEmpty()) << "no save dialog for the new page " << OtherWindows().toStdString();
    QTest::qWait(500);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "40", QString::fromStdString(page.string())});
    Xdotool({"key", "Return"});
    const QString before = WaitForWindow(kMainTitle, {});
    ASSERT_FALSE(before.isEmpty()) << "the page did not open";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(page); }, 10000));
    const std::string made = vorlan::test::ReadFileBytes(page);
    // The preview pane comes up with the page, the window built anew for its browser: its id
    // holds still for a while.
    QString shown = before;
    QElapsedTimer still;
    still.start();
    WaitUntil([&] {
        const QString now = WaitForWindow(kMainTitle, {}, 1000);
        if (now != shown) {
            shown = now;
            still.restart();
        }
        return still.elapsed() >= 3000;
    }, 20000);
    FindMainWindow();
    ToMainWindow({"key", "ctrl+End"});
    const QString chunks[] = {"Pierwszy akapit strony  ", "drugi wiersz tekstu 123 ", "trzeci kawalek zdania   ",
                              "czwarty fragment pisany ", "piaty ciag liter i cyfr ", "szosty i ostatni koniec."};
    std::string typed;
    QStringList questions;
    const auto noteWindows = [&] {
        const QString others = OtherWindows();
        if (!others.isEmpty()) questions << others;
    };
    int n = 0;
    for (const QString& chunk : chunks) {
        Type(chunk);
        typed += chunk.toStdString();
        // A pause longer than the refresh's delay (1.5 s).
        QTest::qWait(2000);
        noteWindows();
        if (++n == 3) {
            // The window goes to its icon and comes back, as when the user looks at another
            // program for a moment; the preview pane shows again with it.
            FindMainWindow();
            Xdotool({"windowminimize", "--sync", mainWindow});
            QTest::qWait(1000);
            Xdotool({"windowactivate", "--sync", mainWindow});
            QTest::qWait(2500);
            noteWindows();
        }
    }
    ASSERT_GE(typed.size(), 144u);
    EXPECT_TRUE(questions.isEmpty()) << "windows showed while typing: " << questions.join(" | ").toStdString();
    EXPECT_TRUE(Xdotool({"search", "--onlyvisible", "--name", QString::fromUtf8(titles.question)}).isEmpty());

    FindMainWindow();
    const std::string saved = SaveAndRead(page, made);
    ASSERT_EQ(saved.substr(0, made.size()), made);
    EXPECT_EQ(saved.substr(made.size()), typed);
    EXPECT_EQ(OtherWindows(), QString()) << "a window showed after Ctrl+S";
}

INSTANTIATE_TEST_SUITE_P(Languages, PreviewTypingRealKeys,
                         testing::Values(TLanguageTitles{"pl", "Kreator strony lub aplikacji", "Przeglądanie dokumentu"},
                                         TLanguageTitles{"en", "Page or application wizard", "Browsing the document"}),
                         [](const testing::TestParamInfo<TLanguageTitles>& info) {
                             return std::string(info.param.language);
                         });

} // namespace
