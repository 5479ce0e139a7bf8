// The code boxes of the dialogs show their text as the editor does: its font, background
// and the scheme's colouring.
#include <filesystem>
#include <set>

#include <QApplication>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/memo_editor_settings.h"
#include "common/isolated_env.h"
#include "dialogs/ui/frameset_editor.h"
#include "dialogs/ui/style_dialogs.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/env_options.h"
#include "foundation/theme_colors.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"

namespace {

namespace fs = std::filesystem;

class CodeBoxes : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        savedFolder = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        const fs::path schemes = fs::path(language::TParsers::SchemeFolder());
        fs::create_directories(schemes);
        for (const auto& entry : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "data/Settings/SyntaxScripts"))
            fs::copy_file(entry.path(), schemes / entry.path().filename(), fs::copy_options::overwrite_existing);
        editor::TMemoEnvOptions& options = editor::GetMemoEnvOptions();
        savedFont = options.Font();
        savedColour = options.Color();
        editor::TFont font = savedFont;
        font.Name = "DejaVu Sans";
        font.SetSize(14);
        options.SetFont(font);
        options.SetColor(0x00E0F0FF);
    }
    void TearDown() override {
        editor::GetMemoEnvOptions().SetFont(savedFont);
        editor::GetMemoEnvOptions().SetColor(savedColour);
        foundation::UserDataFolder = savedFolder;
    }
    static void ExpectEditorLook(QPlainTextEdit* box) {
        ASSERT_TRUE(box);
        EXPECT_EQ(box->font().family().toStdString(), "DejaVu Sans");
        EXPECT_EQ(box->palette().color(QPalette::Base), editor::ToQColor(0x00E0F0FF));
        EXPECT_TRUE(box->document()->findChild<QSyntaxHighlighter*>());
    }
    // The colours the highlighter gave the first line.
    static std::set<QRgb> Colours(QPlainTextEdit* box) {
        std::set<QRgb> colours;
        for (const QTextLayout::FormatRange& r : box->document()->firstBlock().layout()->formats())
            colours.insert(r.format.foreground().color().rgb());
        return colours;
    }
    foundation::AnsiString savedFolder;
    editor::TFont savedFont;
    editor::TColor savedColour = 0;
};

TEST_F(CodeBoxes, TheDialogsCodeBoxesTakeTheEditorsFontColoursAndScheme) {
    ASSERT_TRUE(app::MemoSchemeParser("CSS"));
    {
        dialogs::ui::TFRM_InlineTagStyle dialog;
        ExpectEditorLook(dialog.CssCodeView);
        dialog.CssCodeView->setPlainText("p { color: red; /* uwaga */ }");
        QApplication::processEvents();
        EXPECT_GT(Colours(dialog.CssCodeView).size(), 1u);
    }
    {
        dialogs::ui::TFRM_FramesEDT editor;
        ExpectEditorLook(editor.TSM);
    }
    // A scheme that does not exist colours with the default scheme.
    QPlainTextEdit box;
    app::ApplyEditorSettingsToMemo(&box, "NieMaTakiego");
    EXPECT_EQ(app::MemoSchemeParser("NieMaTakiego"), app::MemoSchemeParser(""));
    ExpectEditorLook(&box);
}

} // namespace
