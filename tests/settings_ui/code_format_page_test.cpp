// The assistance settings' page of the code formatters, reached from the code format
// dialog's preset button as the program wires it: the preset lists with their delete,
// rename and add, and the beautifier's masks on that page.
#include <deque>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "settings/formatter_preset_lists.h"
#include "settings/ui/settings_dialogs.h"
#include "tools/formatting_presets.h"

namespace {

namespace fs = std::filesystem;
using settings::TPresetKind;
using settings::ui::TFRM_SettingsUlatw;
using tools::TFormattingPresets;

class CodeFormatPage : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        savedFolder = foundation::UserDataFolder;
        foundation::UserDataFolder = platform::NativeToAnsiPath(env.UserDataDir().string()) + "/";
        foundation::ResetGlobalOptionsToDefaults();
        app::LoadMainSettings();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
            if (auto* input = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                if (typed.empty()) return int(QDialog::Rejected);
                input->Edit_Nazwa->setText(typed.front());
                typed.pop_front();
                return int(QDialog::Accepted);
            }
            if (onDialog) return onDialog(dialog);
            return int(QDialog::Rejected);
        });
        for (const foundation::AnsiString& folder :
             {TFormattingPresets::HtmlFolder(), TFormattingPresets::CssFolder(), TFormattingPresets::TidyFolder()})
            fs::create_directories(platform::AnsiToNativePath(folder));
        TFormattingPresets::SaveHtmlPreset("Zwarty", tools::THtmlFormatterSettings{});
        TFormattingPresets::SaveHtmlPreset(platform::Utf8ToAnsi("Luźny"), tools::THtmlFormatterSettings{});
        TFormattingPresets::SaveCssPreset("Arkusz", language::CssFormatOptions{});
        TFormattingPresets::SaveTidyPreset("Czysty", tools::TTidyOptions{});
    }
    void TearDown() override {
        platform::SetModalRunner({});
        foundation::UserDataFolder = savedFolder;
        foundation::ResetGlobalOptionsToDefaults();
    }
    static QStringList Names(QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    static void Select(QListWidget* list, const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        list->setCurrentItem(found.first());
    }
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // Ends an in-place edit of the selected row with the given text.
    static void RenameInPlace(QListWidget* list, const QString& text) {
        list->currentItem()->setText(text);
    }
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    std::deque<QString> typed;
    std::function<int(QDialog&)> onDialog;
    foundation::AnsiString savedFolder;
};

// The code format dialog's preset button opens the assistance settings on their page of the
// code formatters; a preset deleted and one renamed there are gone from the files and from
// the code format dialog's lists when it comes back.
TEST_F(CodeFormatPage, ThePresetButtonOpensThePageWhereAPresetIsDeletedAndRenamed) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        std::string page;
        QStringList htmlInCodeFormat;
        onDialog = [&](QDialog& dialog) {
            if (dialog.objectName() == "FRM_CodeFormat") {
                dialog.findChild<QPushButton*>("BTN_PresetSettings")->click();
                auto* presets = dialog.findChild<QComboBox*>("LST_Presets_HTML");
                for (int i = 0; i < presets->count(); ++i) htmlInCodeFormat << presets->itemText(i);
                return int(QDialog::Rejected);
            }
            auto* settings = dynamic_cast<TFRM_SettingsUlatw*>(&dialog);
            if (!settings) return int(QDialog::Rejected);
            auto* tabs = dialog.findChild<QTabWidget*>("PGC_Sett");
            page = tabs->currentWidget()->findChild<QWidget*>("TAB_CodeFormat") ? "TAB_CodeFormat"
                                                                                 : tabs->tabText(tabs->currentIndex()).toStdString();
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "Formatowanie kodu");
            QListWidget* html = settings->LST_Presets_HTML;
            EXPECT_EQ(Names(html), (QStringList{"Luźny", "Zwarty"}));
            EXPECT_EQ(Names(settings->LST_Presets_CSS), QStringList{"Arkusz"});
            EXPECT_EQ(Names(settings->LST_Presets_Tidy), QStringList{"Czysty"});
            // Delete asks; No keeps the preset, Yes deletes it.
            Select(html, "Zwarty");
            answers = {QMessageBox::No, QMessageBox::Yes};
            Key(html, Qt::Key_Delete);
            EXPECT_EQ(Names(html), (QStringList{"Luźny", "Zwarty"}));
            dialog.findChild<QToolButton*>("LST_Presets_HTML_Delete")->click();
            EXPECT_EQ(Names(html), QStringList{"Luźny"});
            // Rename in place.
            Select(html, "Luźny");
            dialog.findChild<QToolButton*>("LST_Presets_HTML_Rename")->click();
            RenameInPlace(html, "Szeroki");
            EXPECT_EQ(Names(html), QStringList{"Szeroki"});
            return int(QDialog::Rejected);  // "Anuluj": the files stay as they are now
        };
        // The command works on an open document.
        const fs::path document = env.Root() / "a.html";
        vorlan::test::WriteFileBytes(document, "<p>a</p>");
        ASSERT_TRUE(documents::FileObjects().OpenDocument(document.string(), true));
        window.Action("MMNU_HTML_CodeFormat")->trigger();
        EXPECT_EQ(page, "TAB_CodeFormat");
        EXPECT_EQ(htmlInCodeFormat, QStringList{"Szeroki"});
        EXPECT_EQ(TFormattingPresets::ListHtmlPresets(), std::vector<foundation::AnsiString>{"Szeroki"});
        EXPECT_EQ(asked, (std::vector<std::string>{"Czy na pewno chcesz usunąć zaznaczoną pozycję?",
                                                   "Czy na pewno chcesz usunąć zaznaczoną pozycję?"}));
    }
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
    plugins.uninstall();
}

// A name a file cannot hold, or another preset's, is refused and the row keeps its name;
// F2 starts the rename in the list; the other kinds' lists are their own.
TEST_F(CodeFormatPage, RenamingRefusesNamesThatWouldLoseAPreset) {
    TFRM_SettingsUlatw dialog;
    struct Case {
        TPresetKind kind;
        const char* from;
        const char* to;
        const char* message;  // nullptr: renamed
    };
    const Case cases[] = {
        {TPresetKind::Html, "Zwarty", "a/b", "Nazwa zawiera niedozwolone znaki!"},
        {TPresetKind::Html, "Zwarty", "a:b?", "Nazwa zawiera niedozwolone znaki!"},
        {TPresetKind::Html, "Zwarty", "", "Nazwa zawiera niedozwolone znaki!"},
        {TPresetKind::Html, "Zwarty", "Luźny", "Ustawienia o tej nazwie już istnieją!"},
        {TPresetKind::Css, "Arkusz", "Arkusz główny", nullptr},
        {TPresetKind::Tidy, "Czysty", "Zwarty", nullptr},  // another kind's name is free
    };
    for (const Case& c : cases) {
        asked.clear();
        QListWidget* list = dialog.PresetList(c.kind);
        Select(list, QString::fromUtf8(c.from));
        Key(list, Qt::Key_F2);
        RenameInPlace(list, QString::fromUtf8(c.to));
        const QString expected = QString::fromUtf8(c.message ? c.from : c.to);
        EXPECT_TRUE(Names(list).contains(expected)) << c.to;
        EXPECT_EQ(Names(list).contains(QString::fromUtf8(c.from)), c.message != nullptr) << c.to;
        EXPECT_EQ(asked, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.to;
        const auto names = settings::ListFormatterPresets(c.kind);
        EXPECT_EQ(std::count(names.begin(), names.end(), platform::Utf8ToAnsi(c.message ? c.from : c.to)), 1) << c.to;
    }
    EXPECT_EQ(TFormattingPresets::ListHtmlPresets().size(), 2u);
}

// Add asks for a name (a blank one adds nothing), then the kind's settings dialog edits a
// new preset under that name; only its OK writes the file.
TEST_F(CodeFormatPage, AddAsksForANameThenEditsTheNewPreset) {
    TFRM_SettingsUlatw dialog;
    std::vector<std::string> shown;
    bool confirm = false;
    onDialog = [&](QDialog& d) {
        shown.push_back(d.windowTitle().toStdString());
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    };
    typed = {"   "};
    dialog.PresetAdd(TPresetKind::Tidy);
    EXPECT_TRUE(shown.empty());
    typed = {"Nowy"};
    dialog.PresetAdd(TPresetKind::Tidy);
    EXPECT_EQ(TFormattingPresets::ListTidyPresets(), std::vector<foundation::AnsiString>{"Czysty"});
    confirm = true;
    typed = {"Nowy"};
    dialog.PresetAdd(TPresetKind::Tidy);
    typed = {"Mój HTML"};
    dialog.PresetAdd(TPresetKind::Html);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ustawienia formatowania: Nowy", "Ustawienia formatowania: Nowy",
                                               "Ustawienia formatowania znaczników: Mój HTML"}));
    EXPECT_EQ(TFormattingPresets::ListTidyPresets(), (std::vector<foundation::AnsiString>{"Czysty", "Nowy"}));
    EXPECT_EQ(Names(dialog.LST_Presets_HTML), (QStringList{"Luźny", "Mój HTML", "Zwarty"}));
    EXPECT_EQ(dialog.LST_Presets_HTML->currentItem()->text(), "Mój HTML");
}

// The beautifier's masks are shown and applied on the page of the code formatters and
// restored with the completion aids.
TEST_F(CodeFormatPage, TheBeautifierMasksLiveOnTheFormattersPage) {
    TFRM_SettingsUlatw dialog;
    auto* masks = dialog.findChild<QLineEdit*>("EDT_Filter_jsbeautifier");
    ASSERT_TRUE(masks);
    EXPECT_TRUE(dialog.findChild<QWidget*>("TAB_CodeFormat")->isAncestorOf(masks));
    EXPECT_TRUE(dialog.findChild<QWidget*>("TAB_CodeFormat")->isAncestorOf(dialog.BTN_Settings_JS));
    masks->setText("*.js;*.css");
    dialog.findChild<QPushButton*>("Przycisk_Apply")->click();
    EXPECT_EQ(foundation::ReadSettingString("Main", "JSBeutify_File_Filter", ""), "*.js;*.css");
    answers = {QMessageBox::Yes};
    dialog.RunRestoreItem("TAB_FacComplete");
    EXPECT_TRUE(masks->text().startsWith("*.htm;*.html;"));
}

} // namespace
