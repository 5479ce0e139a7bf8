// The formatting commands as the user gives them (Szybkie formatowanie, Formatuj JavaScript,
// Formatuj kod źródłowy) on saved pages, judged by the bytes written back: characters outside
// the ANSI code page stay whole words under the Polish and the English interface.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "tools/formatting_presets.h"
#include "foundation/ui/progress_window.h"
#include "tools/ui/busy_selection.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/quick_format.h"

namespace {

using foundation::AnsiString;
namespace fs = std::filesystem;

class FormatCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        language::TParsers::InitDefaultExtensions();
        for (const char* kind : {"Html", "Css", "Tidy"})
            fs::create_directories(env.UserDataDir() / "Settings/Formatter" / kind);
        tools::TFormattingPresets::SaveCssPreset("Arkusz", language::CssFormatOptions{});
        tools::THtmlFormatterSettings html;
        tools::THtmlTagSetting p;
        p.Name = "p";
        p.PreserveExistingSpacing = false;
        p.Opening_EmptyLinesAfter = -1;
        p.Closing_EmptyLinesBefore = -1;
        html.Tags.push_back(p);
        tools::TFormattingPresets::SaveHtmlPreset("Strona", html);
        // Tags rebuilt in lower case, DIV indenting, PRE keeping its content.
        html.PreserveTagFormatting = false;
        html.TagCase = 1;
        tools::THtmlTagSetting div = p;
        div.Name = "div";
        div.Opening_EmptyLinesAfter = div.Closing_EmptyLinesBefore = 0;
        div.IndentSize = true;
        tools::THtmlTagSetting pre = p;
        pre.Name = "pre";
        pre.PreserveTagContent = true;
        html.Tags.push_back(div);
        html.Tags.push_back(pre);
        tools::TFormattingPresets::SaveHtmlPreset("Bloki", html);
        documents::SetMessageHook([this](documents::TMessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(text);
        });
        documents::SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return documents::mrYes; });
        // As the program's wiring installs it.
        tools::ui::InstallBusySelectionKeeper();
    }
    void TearDown() override {
        foundation::SetBusyKeeper({});
        documents::SetMessageHook({});
        documents::SetQuestionHook({});
        documents::FileObjects().CloseAllDocuments();
        foundation::ResetGlobalOptionsToDefaults();
    }
    documents::TFileObject& Open(const std::string& name, const std::string& bytes) {
        vorlan::test::WriteFileBytes(env.Root() / name, bytes);
        EXPECT_TRUE(documents::FileObjects().OpenDocument((env.Root() / name).string(), true));
        return *documents::ActiveTextDocument();
    }
    std::string Saved(const std::string& name) {
        documents::TFileObjects& docs = documents::FileObjects();
        EXPECT_TRUE(docs.SaveDocument(docs.GetActiveIndex()));
        return vorlan::test::ReadFileBytes(env.Root() / name);
    }
    std::vector<AnsiString> messages;
};

// Formatuj kod źródłowy on the current document with the HTML, CSS and JavaScript formatters.
void FormatCurrentDocument() {
    tools::ui::TFRM_CodeFormat dialog;
    dialog.PGC_FormatSource->setCurrentWidget(dialog.TAB_Open);
    dialog.RAD_Otwarty->setChecked(true);
    dialog.PGC_FormatSettings->setCurrentWidget(dialog.TAB_Profiles);
    dialog.CHK_Format_HTML->setChecked(true);
    dialog.LST_Presets_HTML->setCurrentText("Strona");
    dialog.CHK_Format_CSS->setChecked(true);
    dialog.LST_Presets_CSS->setCurrentText("Arkusz");
    dialog.CHK_Format_JavaScript->setChecked(true);
    dialog.CHK_Format_PHP->setChecked(false);
    dialog.btnPrzycisk_OKClick();
}

struct FormatCommandCase {
    const char* name;
    const char* file;
    std::function<void()> command;
    std::string bytes;     // UTF-8 file (a style sheet or script with its mark)
    std::string expected;  // the file saved after the command
};

TEST_F(FormatCommands, CharactersOutsideTheCodePageStayWholeWords) {
    const FormatCommandCase cases[] = {
        {"Szybkie formatowanie: CSS on a style sheet", "s.css",
         [] { tools::ui::RunQuickFormatPreset(tools::ui::qfCss, "Arkusz", nullptr); },
         "\xEF\xBB\xBF.Привет{color:red}\r\n.zażółć, h1{font-family:Niño, \"中文\"}\r\n",
         "\xEF\xBB\xBF.Привет {\r\n    color: red;\r\n}\r\n\r\n.zażółć, h1 {\r\n    font-family: Niño, \"中文\";\r\n}\r\n"},
        {"Szybkie formatowanie: CSS on a page", "p.html",
         [] { tools::ui::RunQuickFormatPreset(tools::ui::qfCss, "Arkusz", nullptr); },
         "<meta charset=\"utf-8\">\r\n<style>.Ελλάδα{margin:0}</style>\r\n",
         "<meta charset=\"utf-8\">\r\n<style>\r\n<!--\r\n.Ελλάδα {\r\n    margin: 0;\r\n}\r\n-->\r\n</style>\r\n"},
        {"Formatuj JavaScript on a script", "s.js", [] { tools::ui::QuickFormatJavaScript(); },
         "\xEF\xBB\xBFvar имя = 1; function f() { return имя + żółw; }\r\n",
         "\xEF\xBB\xBFvar имя = 1;\r\n\r\nfunction f() {\r\n    return имя + żółw;\r\n}\r\n"},
        {"Formatuj kod źródłowy on a page", "k.html", FormatCurrentDocument,
         "<meta charset=\"utf-8\">\r\n<p>Привет</p><p>niño</p>\r\n<style>.中文{color:red}</style>\r\n"
         "<script>var имя = 1; f(имя);</script>",
         "<meta charset=\"utf-8\">\r\n<p>Привет</p>\r\n<p>niño</p>\r\n<style>\r\n<!--\r\n.中文 {\r\n    color: red;\r\n}\r\n-->\r\n"
         "</style>\r\n<script>\r\nvar имя = 1;\r\nf(имя);\r\n</script>"},
    };
    for (const int page : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage ansi(page);
        for (const FormatCommandCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", code page " + std::to_string(page));
            Open(c.file, c.bytes);
            c.command();
            EXPECT_EQ(Saved(c.file), c.expected);
            EXPECT_TRUE(messages.empty()) << messages.front();
            messages.clear();
            documents::FileObjects().CloseAllDocuments();
        }
    }
}

// Escape pressed as the busy window of a quick format shows reaches the program only when it
// next looks at its events: here after the formatter (a short page gives it no progress
// step), as the result is about to go into the page. The page keeps its bytes.
TEST_F(FormatCommands, AQuickFormatStoppedAfterTheFormattersLastLookChangesNothing) {
    const std::string page = "<DIV><P>a</P><PRE>\tb\t1</PRE></DIV>\r\n<DIV>\n<p>&#20013; c\rd</p></DIV>";
    struct EscapeOnShow : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && dynamic_cast<foundation::TBusyDlg*>(watched)) {
                QCoreApplication::postEvent(watched, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                ++posted;
            }
            return false;
        }
        int posted = 0;
    } escape;
    qApp->installEventFilter(&escape);
    Open("stopped.html", page);
    tools::ui::RunQuickFormatPreset(tools::ui::qfHtml, "Bloki", nullptr);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&escape);
    EXPECT_EQ(escape.posted, 1);
    EXPECT_FALSE(documents::ActiveTextDocument()->MemoSource->Modified());
    EXPECT_EQ(Saved("stopped.html"), page);
}

// A PRE shows its text as written: its tabs stay, closed or never closed, and so does the start
// tag of one never closed, on every run.
TEST_F(FormatCommands, PreKeepsItsTabsAndItsStartTag) {
    const std::string page = "<DIV><P>a</P><PRE>\tb\t1</PRE></DIV>\r\n<DIV>\r\n<PRE class=x>\tc\r\n\td";
    const std::string expected =
        "<div>\r\n    <p>a</p>\r\n    <pre>\tb\t1</pre>\r\n</div>\r\n<div>\r\n    <PRE class=x>\tc\r\n\td";
    const std::function<void()> commands[] = {
        [] { tools::ui::RunQuickFormatPreset(tools::ui::qfHtml, "Bloki", nullptr); },
        [] {
            tools::ui::TFRM_CodeFormat dialog;
            dialog.PGC_FormatSource->setCurrentWidget(dialog.TAB_Open);
            dialog.RAD_Otwarty->setChecked(true);
            dialog.PGC_FormatSettings->setCurrentWidget(dialog.TAB_Profiles);
            dialog.CHK_Format_HTML->setChecked(true);
            dialog.LST_Presets_HTML->setCurrentText("Bloki");
            dialog.CHK_Format_CSS->setChecked(false);
            dialog.CHK_Format_JavaScript->setChecked(false);
            dialog.CHK_Format_PHP->setChecked(false);
            dialog.btnPrzycisk_OKClick();
        },
    };
    for (const auto& command : commands) {
        Open("pre.html", page);
        command();
        EXPECT_EQ(Saved("pre.html"), expected);
        command();
        EXPECT_EQ(Saved("pre.html"), expected);
        documents::FileObjects().CloseAllDocuments();
    }
}

// Szybkie formatowanie: Tidy with the real tidy: the page keeps its encoding, its declaration
// and its byte-order mark, judged by the saved bytes read back through iconv.
TEST_F(FormatCommands, TidyKeepsThePageEncoding) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy (Debian package tidy) is needed";
    tools::TFormattingPresets::SaveTidyPreset("Porządek", tools::TTidyOptions{});
    auto page = [](const std::string& charset, const std::string& body) {
        return "<html><head>" + charset + "<title>t</title></head><body><p>" + body + "</p></body></html>";
    };
    const struct {
        const char* file;
        const char* encoding;  // iconv's name
        bool mark;             // a UTF-16 byte-order mark
        std::string declaration;
        std::string body;
    } cases[] = {
        {"iso2.html", "ISO-8859-2", false, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">",
         "Zażółć &#20013;"},
        {"cp1252.html", "WINDOWS-1252", false, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
         "Niño Straße"},
        {"utf16.html", "UTF-16LE", true, "<meta charset=\"utf-16\">", "Привет 中"},
        {"utf8.html", "UTF-8", false, "<meta charset=\"utf-8\">", "Ελλάδα żółw"},
    };
    for (const int ansi : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansi);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + ", code page " + std::to_string(ansi));
            const std::optional<std::string> bytes = vorlan::test::IconvConvert(c.encoding, "UTF-8", page(c.declaration, c.body));
            ASSERT_TRUE(bytes.has_value());
            Open(c.file, (c.mark ? "\xFF\xFE" : "") + *bytes);
            tools::ui::RunQuickFormatPreset(tools::ui::qfTidy, "Porządek", nullptr);
            EXPECT_TRUE(messages.empty()) << messages.front();
            messages.clear();
            const std::string saved = Saved(c.file);
            ASSERT_GE(saved.size(), 2u);
            EXPECT_EQ(saved.compare(0, 2, "\xFF\xFE") == 0, c.mark);
            const std::optional<std::string> text = vorlan::test::IconvConvert("UTF-8", c.encoding, saved.substr(c.mark ? 2 : 0));
            ASSERT_TRUE(text.has_value()) << saved;
            EXPECT_NE(text->find("<!DOCTYPE html>"), std::string::npos) << *text;  // Tidy's work
            EXPECT_NE(text->find(c.declaration), std::string::npos) << *text;
            EXPECT_NE(text->find("<p>" + c.body + "</p>"), std::string::npos) << *text;
            documents::FileObjects().CloseAllDocuments();
        }
    }
}

// With a selection the commands format the selection and nothing else, though the busy window
// they show disables the window (and so the editor) meanwhile.
TEST_F(FormatCommands, SelectionIsAllThatIsFormatted) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy (Debian package tidy) is needed";
    tools::TFormattingPresets::SaveTidyPreset("Porządek", tools::TTidyOptions{});
    const std::string page = "<p>a</p><p>b</p>\r\n<p>c</p><p>d</p>\r\n";
    const std::string formatted = "<p>a</p><p>b</p>\r\n<p>c</p>\r\n<p>d</p>\r\n";
    const struct {
        const char* name;
        std::function<void()> command;
    } cases[] = {
        {"Szybkie formatowanie: HTML", [] { tools::ui::RunQuickFormatPreset(tools::ui::qfHtml, "Strona", nullptr); }},
        {"Szybkie formatowanie: Tidy", [] { tools::ui::RunQuickFormatPreset(tools::ui::qfTidy, "Porządek", nullptr); }},
        {"Formatuj kod źródłowy, zaznaczony tekst",
         [] {
             tools::ui::TFRM_CodeFormat dialog;
             EXPECT_TRUE(dialog.RAD_SelectedText->isChecked());
             dialog.PGC_FormatSettings->setCurrentWidget(dialog.TAB_Profiles);
             dialog.CHK_Format_HTML->setChecked(true);
             dialog.LST_Presets_HTML->setCurrentText("Strona");
             dialog.btnPrzycisk_OKClick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        documents::TFileObject& doc = Open("sel.html", page);
        editor::TDCMemo editor;
        editor.SetMemoSource(doc.MemoSource.get());
        editor.show();
        editor::SetSelStartCRLF(*doc.MemoSource, 18);
        editor::SetSelLengthCRLF(*doc.MemoSource, 16);
        ASSERT_EQ(editor::GetSelText(*doc.MemoSource), "<p>c</p><p>d</p>");
        c.command();
        EXPECT_EQ(Saved("sel.html"), formatted);
        EXPECT_TRUE(messages.empty()) << messages.front();
        messages.clear();
        editor.SetMemoSource(nullptr);
        documents::FileObjects().CloseAllDocuments();
    }
}

} // namespace
