// The quick preview window offscreen on a real browser engine: each kind of file in its
// panel with its toolbar, the same file not loaded twice, failures reported, the display
// settings kept, the keys.
#include <filesystem>
#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include "wait_for.h"

#include "app/preview/quick_preview_window.h"
#include "app/preview/web_engine.h"
#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "editor/model/memo_source.h"
#include "editor/ui/code_editor.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;

using preview_test::WaitFor;

// Each test gets a fresh window over the same handful of files, and the texts the program would
// show in message boxes are gathered in `messages`, so a test can check both what was reported and
// that nothing was.
class QuickPreview : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        // The hook is set before the window is made, so a report from its construction is kept
        // too. It captures `this`, so it must not outlive the fixture; TearDown clears it.
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
        Write("page.html", "<html><body><p>strona</p></body></html>");
        Write("notes.txt", "pierwszy\r\ndrugi\r\n");
        // A picture by its name only: the contents cannot be decoded, which is what the failure
        // test needs.
        Write("broken.png", "not a picture");
        Write("archive.zip", "PK");
        Write("style.css", "p { color: red }");
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        // A fatal failure here makes gtest skip the test body, so no test runs without its picture
        // or with a null window.
        ASSERT_TRUE(image.save(QString::fromStdString((site / "pic.png").string()), "PNG"));
        window = std::make_unique<app::TQuick_PrevDlg>();
        window->resize(600, 400);
        // isVisible() is true only when the parents are shown as well, so the button checks in the
        // tests need the window on show.
        window->show();
    }
    void TearDown() override {
        // The window goes first, while the hook still points at a living `messages`.
        window.reset();
        documents::SetMessageHook({});
    }
    void Write(const char* name, const std::string& text) { vorlan::test::WriteFileBytes(site / name, text); }
    std::string Path(const char* name) const { return (site / name).string(); }
    std::string MemoText() const {
        return window->PreviewEditor() ? window->PreviewEditor()->Source().Lines().GetTextStr() : "<none>";
    }
    QString Info() const { return window->PNL_Info->text(); }

    fs::path site = env.Root() / "site";
    std::unique_ptr<app::TQuick_PrevDlg> window;
    std::vector<std::string> messages;
};

TEST_F(QuickPreview, EachKindComesInItsPanelWithItsButtons) {
    struct Case {
        const char* name;
        const char* panel;
        bool stretch, source, wordWrap;
    };
    const Case cases[] = {
        {"page.html", "PNL_HTML", false, true, true},
        {"notes.txt", "PNL_TXT", false, false, true},
        {"pic.png", "PNL_GFX", true, false, false},
        {"archive.zip", "PNL_GFX", false, false, false},
    };
    // One window goes through all the rows, so each row also checks that the buttons of the
    // previous kind were hidden again: word wrap shows for notes.txt and must be gone for pic.png.
    for (const Case& c : cases) {
        window->ShowFile(Path(c.name));
        EXPECT_EQ(window->Panels->currentWidget()->objectName().toStdString(), c.panel) << c.name;
        EXPECT_EQ(window->BTN_Stretch->isVisible(), c.stretch) << c.name;
        EXPECT_EQ(window->BTN_HTML_Source->isVisible(), c.source) << c.name;
        // This button has no column of its own: it is expected exactly where the source button is.
        EXPECT_EQ(window->BTN_Otworz->isVisible(), c.source) << c.name;
        EXPECT_EQ(window->BTN_WordWrap->isVisible(), c.wordWrap) << c.name;
        EXPECT_TRUE(window->BTN_Wstaw->isEnabled()) << c.name;
        EXPECT_TRUE(window->LBL_FileName->text().contains("Nazwa:")) << c.name;
    }
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A short silent WAVE file: 8 kHz, 8 bits, mono.
std::string SilentQuickPreviewWave() {
    std::string wav = "RIFF";
    // Low byte first, as RIFF wants: 8000 is 0x1f40 and is written as 40 1f 00 00.
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 for
    // the data header make 36, then come the 800 samples.
    le32(36 + 800);
    wav += "WAVEfmt ";
    le32(16);
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end. The fields are PCM (1) and one channel.
    wav += std::string("\x01\x00\x01\x00", 4);
    le32(8000);
    // Bytes per second: 8000 samples of one channel and one byte each, so the same number as the
    // rate above.
    le32(8000);
    wav += std::string("\x01\x00\x08\x00", 4);
    wav += "data";
    le32(800);
    // Eight-bit samples are unsigned, so silence is the middle value 0x80, not 0. At 8000 a
    // second, 800 of them last a tenth of a second.
    wav += std::string(800, '\x80');
    return wav;
}

TEST_F(QuickPreview, ASoundGetsThePlayerAndLosesItWithTheNextFile) {
    Write("ding.wav", SilentQuickPreviewWave());
    window->ShowFile(Path("ding.wav"));
    EXPECT_EQ(window->Panels->currentWidget(), window->PNL_GFX);
    EXPECT_TRUE(window->PNL_Play->isVisible());
    EXPECT_TRUE(Info().endsWith(QString::fromUtf8("     Typ: Plik dźwiękowy"))) << Info().toStdString();
    window->ShowFile(Path("pic.png"));
    // The toolbar lays itself out again on its next turn of the event loop.
    EXPECT_TRUE(WaitFor([&] { return !window->PNL_Play->isVisible(); }));
}

// Under a western ANSI page (an English locale) the info line's Polish letters are not lost
// to references.
TEST_F(QuickPreview, TheInfoLineKeepsItsLettersUnderAWesternCodePage) {
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    Write("ding.wav", SilentQuickPreviewWave());
    window->ShowFile(Path("ding.wav"));
    const QString info = Info();
    // The variable belongs to the whole process, so it is put back before the check, and later
    // tests do not run under 1252.
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    EXPECT_TRUE(info.endsWith(QString::fromUtf8("     Typ: Plik dźwiękowy"))) << info.toStdString();
}

TEST_F(QuickPreview, PagesRenderOrShowTheirSourceAndTextIsShownAsItIs) {
    window->ShowFile(Path("page.html"));
    // Loading is asynchronous: the address is polled until the view has taken the page.
    ASSERT_TRUE(WaitFor([&] { return app::WebEngine().Url(window->Browser).toLocalFile().endsWith("page.html"); }));
    EXPECT_FALSE(window->BTN_WordWrap->isEnabled());  // nothing to wrap in the rendered page
    // The switch acts on the file already shown; no second ShowFile is needed to get its source.
    window->BTN_HTML_Source->trigger();
    EXPECT_FALSE(window->BTN_HTML_View->isChecked());
    EXPECT_EQ(window->Panels->currentWidget(), window->PNL_TXT);
    EXPECT_NE(MemoText().find("<p>strona</p>"), std::string::npos) << MemoText();
    EXPECT_TRUE(window->BTN_WordWrap->isEnabled());
    window->ShowFile(Path("notes.txt"));
    // rfind with position 0 can match only at the start, so this reads "begins with".
    EXPECT_EQ(MemoText().rfind("pierwszy", 0), 0u) << MemoText();
    EXPECT_NE(MemoText().find("drugi"), std::string::npos);
    EXPECT_EQ(app::WebEngine().Url(window->Browser).toString(), "about:blank");
}

// Pictures, text and unknown files need no browser: its view is made with the first page.
TEST_F(QuickPreview, TheBrowserIsMadeForTheFirstPageOnly) {
    for (const char* name : {"pic.png", "notes.txt", "archive.zip"}) {
        window->ShowFile(Path(name));
        EXPECT_EQ(window->Browser, nullptr) << name;
    }
    window->ShowFile(Path("page.html"));
    // Fatal, because the lines below use the pointer.
    ASSERT_NE(window->Browser, nullptr);
    EXPECT_TRUE(window->PNL_HTML->isAncestorOf(window->Browser));
    EXPECT_TRUE(WaitFor([&] { return app::WebEngine().Url(window->Browser).toLocalFile().endsWith("page.html"); }));
}

TEST_F(QuickPreview, APictureShowsItsSizeAndABrokenOneIsReported) {
    window->ShowFile(Path("pic.png"));
    EXPECT_TRUE(Info().contains("Wymiary: 3 x 2     Typ: Grafika")) << Info().toStdString();
    EXPECT_TRUE(Info().startsWith("  Informacje: Rozmiar: "));
    window->ShowFile(Path("broken.png"));
    // Fatal, because messages[0] is read next. The good picture before it must have reported
    // nothing for the count to be one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Nie potrafię wyświetlić tego pliku!"));
    EXPECT_TRUE(Info().endsWith("Wymiary: ? x ?     Typ: (nieznany)")) << Info().toStdString();
    // An empty name stands for no file: there is nothing to insert or refresh, and the size has a
    // placeholder.
    window->ShowFile("");
    EXPECT_FALSE(window->BTN_Wstaw->isEnabled());
    EXPECT_FALSE(window->BTN_Refresh->isEnabled());
    EXPECT_TRUE(Info().contains("Rozmiar: (brak)"));
}

TEST_F(QuickPreview, AStyleSheetOutsideTheMarkupListIsRenderedAsASamplePage) {
    // With *.css left out of the list, the sheet can reach the browser panel only by its own rule.
    // SetUp resets the option for the next test.
    foundation::HTML_Files_Filter = "*.htm;*.html";
    window->ShowFile(Path("style.css"));
    EXPECT_EQ(window->Panels->currentWidget(), window->PNL_HTML);
    ASSERT_TRUE(WaitFor([&] { return app::WebEngine().Url(window->Browser).toLocalFile().endsWith("cssprevp.htm"); }));
    // The page is in the program's private folder, not the shared temporary one.
    EXPECT_FALSE(app::WebEngine().Url(window->Browser).toLocalFile().startsWith("/tmp/cssprevp"));
}

TEST_F(QuickPreview, TheSameFileIsNotLoadedAgainUntilRefreshed) {
    window->BTN_HTML_Source->trigger();
    window->ShowFile(Path("notes.txt"));
    // Changed on disk behind the window's back: the old text staying in the memo proves that the
    // file was not read again.
    Write("notes.txt", "zmieniony\r\n");
    window->ShowFile(Path("notes.txt"));
    std::string upper = Path("notes.txt");
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The same path in capitals counts as the same file. Where file names are case-sensitive no
    // such file exists, so a load would have lost the text.
    window->ShowFile(upper);
    EXPECT_EQ(MemoText().rfind("pierwszy", 0), 0u) << MemoText();
    window->BTN_Refresh->trigger();
    EXPECT_EQ(MemoText().rfind("zmieniony", 0), 0u) << MemoText();
}

TEST_F(QuickPreview, AFileThatCannotBeReadIsReportedByName) {
    window->ShowFile(Path("gone.txt"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Nie mogę otworzyć pliku") + "\r\n" + Path("gone.txt"));
    EXPECT_EQ(MemoText(), "");
}

TEST_F(QuickPreview, DisplaySettingsAreKeptAndKeysStepOrClose) {
    window->BTN_Tile->trigger();
    window->BTN_HTML_Source->trigger();
    window->BTN_WordWrap->trigger();
    std::vector<bool> steps;
    window->Step = [&](bool forward) { steps.push_back(forward); };
    for (int key : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Left, Qt::Key_Backspace}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &press);
    }
    EXPECT_EQ(steps, (std::vector<bool>{true, true, false, false}));
    bool closed = false;
    window->Closed = [&] { closed = true; };
    // The fixture's unique_ptr owns the window; if closing deleted it, the isVisible() and reset()
    // below would use a dead object.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isVisible());
    window.reset();
    // Read once the window is closed and destroyed. The defaults (-1, -1, true) differ from the
    // expected values, so a setting that was not written fails the check.
    EXPECT_EQ(foundation::ReadSettingInteger("Windows\\Quick_PrevDlg", "StretchOrTile", -1), 2);
    EXPECT_EQ(foundation::ReadSettingInteger("Windows\\Quick_PrevDlg", "HtmlMode", -1), 1);
    EXPECT_FALSE(foundation::ReadSettingBool("Windows\\Quick_PrevDlg", "WordWrap", true));
    // A second window must take the settings up by itself. It is never shown, so only checked
    // states are tested, not visibility.
    app::TQuick_PrevDlg again;
    EXPECT_TRUE(again.BTN_Tile->isChecked());
    EXPECT_FALSE(again.BTN_Stretch->isChecked());
    EXPECT_TRUE(again.BTN_HTML_Source->isChecked());
    EXPECT_FALSE(again.BTN_WordWrap->isChecked());
}

} // namespace
