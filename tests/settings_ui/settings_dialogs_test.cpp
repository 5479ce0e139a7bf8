/*
 * Drives the settings dialogs by control name and checks what ends up in the settings store, in
 * the in-memory options, in files and in open documents. A test builds a dialog directly or
 * triggers a command of a real main window, sets controls, clicks Apply or OK and reads the result
 * back. Modal dialogs do not wait for a user: a runner installed by the fixture answers message
 * boxes from a queue and hands other dialogs to a callback set by the test. Options, documents and
 * tool lists are process-wide, so the fixture loads them from the store before a test and resets
 * the options and documents afterwards. A restart is imitated by resetting the options and loading
 * them again from the same store.
 */
#include <deque>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/memo_options.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/editor_frame.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "foundation/encoding_code.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/settings_dialogs.h"
#include "settings/ui/scheme_dialog.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "foundation/user_data_folder.h"
#include "foundation/theme_colors.h"
#include <QTreeWidget>
#include <QFileDialog>
#include <QThread>
#include <QKeyEvent>
#include "remote/sound_events.h"
#include <QRadioButton>
#include <QCheckBox>

namespace {

namespace fs = std::filesystem;
using settings::ui::TFRM_SettingsEditor;
using settings::ui::TSettingsDialogBase;
using settings::ui::TSettingsDlg;

// A control by its designed name: a value is set as its kind takes it (a radio button is
// checked; an int is a list index, text the text of an edit or an editable list).
void SettingsDialogsSetControl(QWidget& dialog, const char* name, const QVariant& value) {
    // The lookup is by object name and searches all descendants, so a control on a page that is
    // not in front is found as well.
    QObject* o = dialog.findChild<QObject*>(name);
    // A fatal assertion returns only from this helper. The calling test runs on with the control
    // unchanged, and its later checks fail too.
    ASSERT_TRUE(o) << name;
    // The casts pick the setter by widget class. A class that is not in the chain ends in FAIL, so
    // a control of a new kind needs its own branch here and in Shown.
    if (auto* c = qobject_cast<QCheckBox*>(o)) c->setChecked(value.toBool());
    else if (auto* r = qobject_cast<QRadioButton*>(o)) r->setChecked(true);
    else if (auto* s = qobject_cast<QSpinBox*>(o)) s->setValue(value.toInt());
    else if (auto* t = qobject_cast<QSlider*>(o)) t->setValue(value.toInt());
    else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(value.toString());
    else if (auto* b = qobject_cast<QComboBox*>(o)) {
        // An editable list takes free text. Otherwise a string is looked up among the entries, and
        // a miss gives index -1, which leaves nothing selected; any other value is used as the
        // index. A push button, in the branch after this one, is a colour field: its "colour"
        // property is set and it is not clicked, so no colour dialog opens.
        if (b->isEditable()) b->setEditText(value.toString());
        else if (value.typeId() == QMetaType::QString) b->setCurrentIndex(b->findText(value.toString()));
        else b->setCurrentIndex(value.toInt());
    } else if (auto* p = qobject_cast<QPushButton*>(o)) p->setProperty("colour", value.toInt());
    else FAIL() << name;
}

// Reads back what SettingsDialogsSetControl writes, with the same classes. A list that is not
// editable gives its index even when it was set by text. A missing control makes each cast yield
// null, so the result is an invalid QVariant, which fails the comparison in the test instead of
// crashing it.
QVariant Shown(QWidget& dialog, const char* name) {
    QObject* o = dialog.findChild<QObject*>(name);
    if (auto* c = qobject_cast<QCheckBox*>(o)) return c->isChecked();
    if (auto* r = qobject_cast<QRadioButton*>(o)) return r->isChecked();
    if (auto* s = qobject_cast<QSpinBox*>(o)) return s->value();
    if (auto* t = qobject_cast<QSlider*>(o)) return t->value();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* b = qobject_cast<QComboBox*>(o)) return b->isEditable() ? QVariant(b->currentText()) : QVariant(b->currentIndex());
    if (auto* p = qobject_cast<QPushButton*>(o)) return p->property("colour");
    return {};
}

// Works for push buttons, tool buttons and check boxes alike, since they share QAbstractButton.
// The click is synchronous: when it opens a modal dialog, the runner has already dealt with that
// dialog by the time this returns. Qt ignores click() on a disabled button, so such a case shows
// up only in the checks that follow.
void Click(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name;
    button->click();
}

// Fixture for the dialog tests. Its three public-to-the-test fields steer the modal runner: a test
// fills answers and onDialog before the step that opens a dialog and reads asked after it.
class SettingsDialogs : public vorlan::test::IsolatedTest {
protected:
    // The options are loaded before the test body runs, so a dialog built there starts from the
    // values of the isolated store.
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        Start();
        // Stands in for the blocking event loop of modal dialogs. The lambda keeps a pointer to
        // this fixture, so it must be removed before the fixture is destroyed, which TearDown
        // does.
        platform::SetModalRunner([this](QDialog& dialog) {
            // Message boxes are recognised first and do not reach onDialog, so a callback has to
            // deal only with the real dialogs.
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
            // Without a callback a dialog counts as cancelled, so one that a test did not expect
            // cannot hang the run.
            if (onDialog) return onDialog(dialog);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        // Comes first because onDialog may still hold a lambda with references to locals of the
        // finished test body. Once the runner is gone, nothing in the cleanup can call it.
        platform::SetModalRunner({});
        // The document list is shared by the whole process, so documents left here would show up
        // in the next test. Removal goes from the last index down, which keeps the remaining
        // indexes valid.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        // With the list empty no index is valid; -1 stands for no current document.
        list.SelectDocument(-1);
        // The in-memory options are reset as well, so that values applied by this test do not
        // become the starting point of the next one.
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
    }
    // A start of the program on the store as it stands.
    static void Start() {
        // The resets must come before the loads. Otherwise a value that Apply put into memory
        // would survive the imitated restart, and a test could pass although the value never
        // reached the store.
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::LoadMainSettings();
        editor::LoadEditorOptions();
    }
    // Replies to the message boxes in the order they are asked: {Yes, No} answers the first
    // question with Yes and the second with No. Tests assign a new list before a step, so nothing
    // is carried over from the step before.
    std::deque<QMessageBox::StandardButton> answers;
    // Texts of the message boxes in the order they came up. They pile up over the whole test
    // unless it clears them, so checks by position count from its first question.
    std::vector<std::string> asked;
    // Handles the dialogs that are not message boxes; its return value becomes the result of the
    // modal call. Lambdas put here often capture locals by reference, so those locals must outlive
    // every dialog opened meanwhile.
    std::function<int(QDialog&)> onDialog;
};

// One line of the table: a control, the value given to it, and the section, name and text expected
// in the store. The page name is used only in failure messages, because controls are found without
// turning to their page.
struct Row {
    int dialog;  // 0 the program settings, 1 the editor settings, 2 the assistance settings
    const char* page;
    const char* control;
    QVariant value;
    const char* section;
    const char* name;
    const char* stored;
    const char* shownBy = nullptr;  // radio pairs: the button that shows it again
};

// Builds the dialog a Row asks for, without showing it; the caller owns it. Numbers other than 1
// and 2 give the program settings.
std::unique_ptr<TSettingsDialogBase> Open(int dialog) {
    switch (dialog) {
    case 1: return std::make_unique<TFRM_SettingsEditor>();
    case 2: return std::make_unique<settings::ui::TFRM_SettingsUlatw>();
    default: return std::make_unique<TSettingsDlg>();
    }
}

// (page, control, value) -> Apply -> the stored value; a restart on that store and the
// dialog opened again shows it.
TEST_F(SettingsDialogs, ApplyStoresEachControlUnderItsSectionAndName) {
    // The stored text is often not the control's own value. Track positions become milliseconds:
    // 10 on the preview track is 5000, 7 on the hint track is 4000. Colours are written in
    // decimal, 0x123456 as 1193046. Bracket option 0 is a bit, so switching it off turns 15 into
    // 14. Some boxes are stored inverted: CHK_MRUShowFullPath and CHK_soBeyondFileEnd unchecked
    // give "1". A list may store a code instead of its index, as charset entry 15 gives 204.
    const Row rows[] = {
        {0, "Ogólne", "Check_Ogolne_Exit", false, "Main", "Ask_before_quit", "0"},
        {0, "Ogólne", "SPN_Thumbnail", 120, "Main", "ThumbnailSize", "120"},
        {0, "Ogólne", "EDT_Author_Email", "ewa@example.pl", "Main", "AuthorEmail", "ewa@example.pl"},
        {0, "Ogólne", "LST_ServiceMap_DocumentCaptions", 3, "Main", "ServiceMap_DocumentCaptions", "3"},
        {0, "Ogólne", "EDT_MultiClipCount", 33, "Editor", "MultiClipCount", "33"},
        {0, "Podgląd", "TRK_DynPrevRefresh", 10, "Editor", "Dyn_preview_Delay", "5000"},
        {0, "Podgląd", "CHK_Dynamic_Preview_Vertical", true, "View_Main", "Dynamic_Preview_Vertical", "1"},
        {0, "Podgląd", "RAD_Preview_Temp", true, "Main", "PreviewTemp", "1"},
        {0, "Przy starcie", "RAD_RememberOpened_2", true, "Main", "RememberOpened", "2"},
        {0, "Przy starcie", "RAD_RememberOpened_0", true, "Main", "RememberOpened", "0"},
        {0, "Przy starcie", "RAD_Start_ThisFold", true, "Main", "Startup_Folder", "1"},
        {0, "Historia", "UP_MRU_Max", 7, "History", "How_many_MRU", "7"},
        {0, "Historia", "CHK_MRUShowFullPath", false, "History", "MRUShowFullPath", "1"},
        {0, "Lista plików", "EDT_Filter_GFX", "*.webp", "Main", "GFX_Files_Filter", "*.webp"},
        {0, "Lista plików", "LST_IncludeOnInsertingPhp_Mode", 3, "Main", "IncludeOnInsertingPhp_Mode", "3"},
        {0, "Szablony", "RAD_MacroIMGRelative", true, "Main", "MacroCodeImgRelative", "1"},
        {0, "Szablony", "CHK_MacroCodePrevSrc_JavaScript", true, "Main", "MacroCode_SrcPrv_JavaScript", "1"},
        {1, "Ogólne", "CHK_Editor_WordWrap", false, "Editor", "WordWrap", "0"},
        {1, "Ogólne", "CHK_moDrawMargin", true, "Editor", "moDrawMargin", "1"},
        {1, "Ogólne", "SPN_MarginPos", 99, "Editor", "MarginPos", "99"},
        {1, "Ogólne", "CHK_soBeyondFileEnd", false, "Editor", "soBeyondFileEnd", "1"},
        {1, "Ogólne", "CHK_moTripleClick", true, "Editor", "moTripleClick", "1"},
        {1, "Ogólne", "SPN_Indent_Step", 3, "Editor", "IndentSteps", "3"},
        {1, "Ogólne", "CHK_Zakladki", false, "Editor", "Tabs", "0"},
        {1, "Kolory i czcionka", "LST_SelTextColor_LightBG", 0x123456, "Editor", "SelTextColorLightBG", "1193046"},
        {1, "Kolory i czcionka", "LST_LineHeighlightStyle", 0, "Editor", "LineHighlightStyle", "0"},
        {1, "Kolory i czcionka", "LST_HighlightedBracket_WhatToHighlight_0", false, "Editor",
         "HighlightedBracket_WhatToHighlight", "14"},
        {1, "Kolory i czcionka", "CHK_HighlightedBracket_Bold", false, "Editor", "HighlightedBracket_Bold", "0"},
        {1, "Kolory i czcionka", "CHK_HideTodoItems", true, "Main", "HideTodoItems", "1"},
        {1, "Kolory i czcionka", "LST_FontCharset", 15, "Editor", "FontCharset", "204"},
        {1, "Pisownia", "CHK_Spell_PrimaryOnly", true, "Spelling", "soPrimaryOnly", "1"},
        {1, "Pisownia", "CHK_Spell_Upcase", false, "Spelling", "soUpcase", "0"},
        {1, "Pisownia", "LST_LiveSpell_Color", 0x00FF00, "Editor", "LiveSpell_Color", "65280"},
        {1, "Pisownia", "LST_CSS_DEF_Compatibility", 3, "Main", "CSS_DEF_Compatibility", "3"},
        {1, "Pisownia", "CHK_SyntaxCheck_RevertResults", false, "Main", "SyntaxCheck_RevertResults", "0"},
        {1, "Kolorowanie", "CHK_UseDefaultSchemeAlways", true, "SyntaxScripts", "UseDefaultSchemeAlways", "1"},
        {1, "Dokumenty", "RAD_DefCharset_Open_None", true, "Editor", "DefaultEncodingOpen", "13"},
        {1, "Dokumenty", "LST_DefCharset_Save", 0, "Editor", "DefaultEncodingSave", "0"},
        {1, "Dokumenty", "EDT_HtmlExt", "xht", "Main", "HTML_Files_Ext", "xht"},
        {1, "Dokumenty", "LST_EndOfLineEncoding", 2, "Main", "EndOfLineEncoding", "2"},
        {1, "Dokumenty", "SPN_Autosave_Interval", 25, "Editor", "Autosave_interval", "25"},
        {1, "*.add i inne", "CHK_Editor_KeepTodoInAdd", false, "Editor", "KeepTodoInAdd", "0"},
        {2, "Znaczniki", "CHK_HTMLTips", true, "Editor", "CodeInsight_Hint", "1"},
        {2, "Znaczniki", "CHK_TipsCode", true, "Editor", "CodeInsight_Hint", "0"},
        {2, "Znaczniki", "Track", 7, "Editor", "CodeInsight_Hints_Delay_msec", "4000"},
        {2, "Znaczniki", "RAD_TagsHelpSource_W3S", true, "Editor", "TagHelpSource", "thsW3S"},
        {2, "PHP", "RAD_Code_Insight_PHP_FunctionArgumentsTypeCompatibility_2", true, "Editor",
         "Code_Insight_PHP_FunctionArgumentsTypeCompatibility", "2"},
        {2, "Skrypty", "LST_Code_Insight_JS", 5, "Editor", "Code_Insight_JS_OnlyCompatibileWith", "ECMA262"},
        {2, "Skrypty", "CHK_CodeTips_JS_AlphaSortPropertiesAndMethods", true, "Editor",
         "CodeTips_JS_AlphaSortPropertiesAndMethods", "1"},
        {2, "Skrypty", "RAD_ASP_DefaultLanguage_JavaScript", true, "Editor", "ASP_DefaultLanguage_VBScript", "0"},
        {2, "Skrypty", "CHK_EncodeSpecialCharsInScriptNothing", true, "Editor", "EncodeSpecialCharsInScriptNew", "2"},
        {2, "CSS i nawigator", "RAD_CSSHelpSource_W3C", true, "Editor", "CSSHelpSource", "chsW3C"},
        {2, "CSS i nawigator", "CHK_Navigator_Alpha_Sorted", false, "Main", "Navigator_Alpha_Sorted", "0"},
        {2, "Uzupełnianie i inne", "Check_Ogolne_BR", true, "Editor", "<BR>_on_Enter", "1"},
        {2, "Uzupełnianie i inne", "RAD_CodeCompletion_PreserveCase", true, "Editor", "CodeCompletion_PreserveCase", "1"},
    };
    // The store is not emptied between rows, so a row starts from what the earlier ones applied.
    // Order matters where rows share a name: RememberOpened becomes "2" and then "0", which shows
    // that the second button really replaces the first.
    for (const Row& row : rows) {
        {
            // The dialog lives only in this inner block. It is gone before the restart, so the
            // second dialog can take its values only from freshly loaded options.
            std::unique_ptr<TSettingsDialogBase> dialog = Open(row.dialog);
            SettingsDialogsSetControl(*dialog, row.control, row.value);
            Click(*dialog, "Przycisk_Apply");
            // The default "(none)" matches no expected value, so a setting that was never written
            // fails here instead of passing for an empty one.
            EXPECT_EQ(foundation::ReadSettingString(row.section, row.name, "(none)"), row.stored)
                << row.page << " / " << row.control;
        }
        // Resets the options in memory and loads them from the store that Apply has just written.
        Start();
        std::unique_ptr<TSettingsDialogBase> again = Open(row.dialog);
        // A bool row may belong to a control that does not report a bool, such as a list showing
        // an index. The expected value is then turned into 1 or 0: true against a control showing
        // 1 compares 1 with 1. In all other rows the value set is compared directly.
        EXPECT_EQ(Shown(*again, row.control), row.value.typeId() == QMetaType::Bool && Shown(*again, row.control).typeId() != QMetaType::Bool
                                                   ? QVariant(row.value.toBool() ? 1 : 0)
                                                   : row.value)
            << row.page << " / " << row.control << " shown again";
    }
}

// "Tabulacja co" keeps the stops of "Punkty tabulacji" apart: the stops text "9,17" is
// stored as typed; a text the model refuses becomes "4".
TEST_F(SettingsDialogs, TabStopsAreStoredAsTheChosenKindSays) {
    // The same dialog is applied twice, so the second Apply has to replace what the first one
    // stored.
    TFRM_SettingsEditor dialog;
    SettingsDialogsSetControl(dialog, "RAD_TabStops", true);
    SettingsDialogsSetControl(dialog, "EDT_TabStops", "9,17");
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "TabStopSpaces", ""), "9,17");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "UseTabStopsInsteadOfSpacesInTabs", ""), "1");
    // Neither part of "x,y" is a number, so the text is refused as a whole. The button for the
    // stops stays checked, and only the stops text falls back.
    SettingsDialogsSetControl(dialog, "EDT_TabStops", "x,y");
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "TabStopSpaces", ""), "4");
}

// Restore gives the restore values after Yes; No leaves the page as it is and skips the
// second question.
TEST_F(SettingsDialogs, RestoreSetsTheDefaultsOfItsPage) {
    // The four values set here differ from the restore values, so each later check can tell a
    // reset control from an untouched one.
    TSettingsDlg dialog;
    SettingsDialogsSetControl(dialog, "SPN_Thumbnail", 150);
    SettingsDialogsSetControl(dialog, "CHK_DocTitleInsteadOfFilename", true);
    SettingsDialogsSetControl(dialog, "EDT_Filter_GFX", "*.webp");
    SettingsDialogsSetControl(dialog, "CHK_HideBakFilesOnFilesList", true);
    // Only one answer is queued, because a No to the first question ends the restore.
    answers = {QMessageBox::No};
    dialog.RunRestoreItem("TAB_SettGeneral");
    EXPECT_EQ(Shown(dialog, "SPN_Thumbnail"), 150);
    answers = {QMessageBox::Yes};
    dialog.RunRestoreItem("TAB_SettGeneral");
    // Restore gives 64, while the store still holds 94, as the check further down shows. The
    // restore value is thus not simply the value the dialog was opened with.
    EXPECT_EQ(Shown(dialog, "SPN_Thumbnail"), 64);
    EXPECT_EQ(Shown(dialog, "CHK_DocTitleInsteadOfFilename"), false);
    // The file list: the first Yes keeps the masks, the second resets them.
    answers = {QMessageBox::Yes, QMessageBox::No};
    // The second answer concerns only the masks. The other controls of the page are reset by the
    // first Yes, so the check box goes off while "*.webp" stays.
    dialog.RunRestoreItem("TAB_FileListSett");
    EXPECT_EQ(Shown(dialog, "CHK_HideBakFilesOnFilesList"), false);
    EXPECT_EQ(Shown(dialog, "EDT_Filter_GFX"), "*.webp");
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    dialog.RunRestoreItem("TAB_FileListSett");
    EXPECT_EQ(Shown(dialog, "EDT_Filter_GFX"), "*.gif;*.jpg;*.jpeg;*.png");
    // Nothing is stored before Apply.
    EXPECT_EQ(foundation::ReadSettingString("Main", "ThumbnailSize", ""), "94");

    // The editor settings follow the same scheme of two questions. Here the second one decides
    // about the group with CHK_moExtendedSel, which is set to false because its restore value is
    // true.
    TFRM_SettingsEditor editor;
    SettingsDialogsSetControl(editor, "CHK_moExtendedSel", false);
    SettingsDialogsSetControl(editor, "CHK_DontAskForBookmarks", true);
    answers = {QMessageBox::Yes, QMessageBox::No};
    editor.RunRestoreItem("TAB_EditorGenSett");
    EXPECT_EQ(Shown(editor, "CHK_DontAskForBookmarks"), false);
    EXPECT_EQ(Shown(editor, "CHK_moExtendedSel"), false);
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    editor.RunRestoreItem("TAB_EditorGenSett");
    EXPECT_EQ(Shown(editor, "CHK_moExtendedSel"), true);
    answers = {QMessageBox::Yes};
    // One answer is enough for the documents page, whose restore is expected to finish after a
    // single Yes.
    editor.RunRestoreItem("TAB_EditorDocs");
    EXPECT_EQ(Shown(editor, "RAD_DefCharset_Open_None"), true);
    EXPECT_EQ(Shown(editor, "LST_DefCharset_Open"), 1);
}

// The delay track's label; restoring "Znaczniki" also resets the completion boxes of
// another page; user constructs need one kind of placeholder and are stored one a line.
TEST_F(SettingsDialogs, AssistanceTrackRestoreAndConstructs) {
    // The label follows (position + 1) / 2 seconds: position 1 reads "1,0 s" and position 7 reads
    // "4,0 s", which matches the 4000 ms expected for position 7 in the table of stored values.
    settings::ui::TFRM_SettingsUlatw dialog;
    EXPECT_EQ(Shown(dialog, "Track"), 1);
    EXPECT_EQ(dialog.findChild<QLabel*>("LBL_Track")->text(), "1,0 s");
    SettingsDialogsSetControl(dialog, "Track", 7);
    EXPECT_EQ(dialog.findChild<QLabel*>("LBL_Track")->text(), "4,0 s");
    SettingsDialogsSetControl(dialog, "CHK_HTML_Uzupelnianie", false);
    answers = {QMessageBox::Yes};
    dialog.RunRestoreItem("TAB_DynamHelpSett");
    // The restore position is 2, not the 1 the dialog opened with, so this cannot pass by going
    // back to the opening value.
    EXPECT_EQ(Shown(dialog, "Track"), 2);
    EXPECT_EQ(Shown(dialog, "CHK_HTML_Uzupelnianie"), true);

    // Appends an entry with a ready-made valid text, which is why the last item of the list is the
    // one to edit.
    dialog.AddConstruct();
    QListWidgetItem* item = dialog.LST_TagScripts->item(dialog.LST_TagScripts->count() - 1);
    EXPECT_EQ(item->text(), "document.write('%s');");
    // Changing the item's text sets off the check at once, without Apply. A refused text is
    // replaced by the last accepted one, so the item reads as before. This text has no placeholder
    // at all.
    item->setText("bez symbolu");
    EXPECT_EQ(item->text(), "document.write('%s');");
    // Has placeholders of two kinds, %s and %H, and is refused with the other message. The next
    // text uses %h alone and is accepted.
    item->setText("a %s b %H");
    EXPECT_EQ(item->text(), "document.write('%s');");
    item->setText("<?php echo '%h'; ?>");
    dialog.AddConstruct();
    Click(dialog, "Przycisk_Apply");
    // The entries are joined with CR LF in list order, with no line end after the last one.
    EXPECT_EQ(foundation::ReadSettingString("Editor", "TagScripts", ""), "<?php echo '%h'; ?>\r\ndocument.write('%s');");
    // Three messages in all: the restore question first, then the two refusals. The accepted text
    // and the second AddConstruct must not have asked anything. The assertion is fatal because
    // asked[1] and asked[2] are read next.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[1].find("musi zawierać jeden z symboli"), std::string::npos);
    EXPECT_NE(asked[2].find("tylko jeden z symboli"), std::string::npos);
}

// The browsers of the program settings: a new default one is stored at Apply.
TEST_F(SettingsDialogs, BrowsersAreStoredAtApply) {
    // One record per browser: path, name and flags separated by "%", ended by CR. It has to be set
    // before the dialog is built, since the list is expected to be filled by then.
    app::BrowsersList = "/usr/bin/firefox%Firefox%PD% \r/usr/bin/chromium%Chromium%P% \r";
    TSettingsDlg dialog;
    ASSERT_EQ(dialog.LST_Browsery->count(), 2);
    // The button acts on the selected row, and rows count from 0, so this selects Chromium.
    dialog.LST_Browsery->setCurrentRow(1);
    Click(dialog, "BTN_Domyslny_Browser");
    Click(dialog, "Przycisk_Apply");
    // Exactly one entry carries the D flag: it moves from the first, "PD" to "P", to the second,
    // "P" to "PD". In the store the records end with a tab where the list in memory uses CR.
    EXPECT_EQ(foundation::ReadSettingString("Add_Tools", "Browsers", ""),
              "/usr/bin/firefox%Firefox%P% \t/usr/bin/chromium%Chromium%PD% \t");
}

// The font page: a face of the list becomes the editor font; the priority colours are
// kept per priority; the restore item gives its own values (0x414141 for the dark line).
TEST_F(SettingsDialogs, FontAndColourPage) {
    TFRM_SettingsEditor dialog;
    // Chosen before the face is picked, because the next line needs DejaVu Sans Mono to be a
    // choice the list accepts.
    SettingsDialogsSetControl(dialog, "RAD_DontUseMonoFont", true);
    SettingsDialogsSetControl(dialog, "LST_FontName", "DejaVu Sans Mono");
    // Stops the test when the face was not taken. In a list that cannot be edited an unknown name
    // leaves no selection, and the later font checks would then fail for a misleading reason.
    ASSERT_EQ(dialog.findChild<QComboBox*>("LST_FontName")->currentText(), "DejaVu Sans Mono");
    SettingsDialogsSetControl(dialog, "Spin_FontSize", 14);
    SettingsDialogsSetControl(dialog, "ToDoLinecolor_2", 0x00ABCDEF);
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "FontName", ""), "DejaVu Sans Mono");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "FontSize", ""), "14");
    // Apply has to reach the live editor options as well as the store, without a restart.
    EXPECT_EQ(editor::GetMemoEnvOptions().Font().Name, "DejaVu Sans Mono");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "ToDoLinecolor_2", ""), std::to_string(0x00ABCDEF));
    auto* priority = dialog.findChild<QComboBox*>("LST_Priority");
    priority->setCurrentIndex(2);
    EXPECT_EQ(dialog.findChild<QPushButton*>("LST_PriorityColorBG")->property("colour").toInt(), 0x00ABCDEF);
    answers = {QMessageBox::Yes};
    dialog.RunRestoreItem("TAB_EditorFontSett");
    EXPECT_EQ(Shown(dialog, "LST_LineHighlightBrushColorDark"), 0x414141);
    EXPECT_EQ(Shown(dialog, "Spin_FontSize"), 11);
    EXPECT_EQ(Shown(dialog, "RAD_DontUseMonoFont"), true);
}

// Applying without a change rewrites the settings and sets the recycle-bin option.
TEST_F(SettingsDialogs, ApplyingWithoutChangesSetsTheRecycleBinOption) {
    // The option is switched off in the store and loaded that way, so the "1" found after Apply
    // can only come from the dialog.
    foundation::WriteSettingBool("Main", "RemovedFilesIntoRecycleBin", false);
    Start();
    TSettingsDlg dialog;
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Main", "RemovedFilesIntoRecycleBin", ""), "1");
    // "Ostatnio otwarty folder" keeps the stored fixed folder as it was.
    foundation::WriteSettingString("Main", "Startup_Folder_Path", "/srv/stare");
    TSettingsDlg second;
    // The folder edit is filled, but RAD_Start_ThisFold is not checked here, so the typed
    // "/srv/nowe" must not replace the stored folder.
    SettingsDialogsSetControl(second, "EDT_Start_ThisFold", "/srv/nowe");
    Click(second, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Main", "Startup_Folder_Path", ""), "/srv/stare");
}

// The editor settings in the running program: the tab width, code folding off and the
// save encoding reach the open documents at Apply.
TEST_F(SettingsDialogs, EditorApplyTakesEffectInOpenDocuments) {
    // Declared outside the window's block on purpose: the plug-ins are installed into the window,
    // and uninstall runs after the window has been destroyed.
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        window.show();
        auto& list = documents::FileObjects();
        // Two documents are opened so that the checks also cover one that is not the current
        // document. Their nested tags on separate lines give the fold something to work on, and
        // the tab gives the tab width a use.
        for (const char* name : {"a.html", "b.html"}) {
            const fs::path page = env.Root() / name;
            vorlan::test::WriteFileBytes(page, "<div>\n<p>\n\tzażółć\n</p>\n</div>\n");
            ASSERT_TRUE(list.OpenDocument(page.string(), true));
        }
        // Lets pending events run before the state of the command is read.
        QApplication::processEvents();
        ASSERT_TRUE(window.Action("ACT_SettingsEditor")->isEnabled());
        // True when at least one line of the document carries the foldable flag. The model is held
        // as const, hence the cast before GetLineItem; nothing is changed through it.
        const auto foldable = [&](int index) {
            const editor::TCustomMemoSource& model = *list.GetDocument(index)->MemoSource;
            for (int i = 0; i < model.GetLineCount(); ++i)
                if (const_cast<editor::TCustomMemoSource&>(model).GetLineItem(i)->HasFlag(editor::lfFoldable)) return true;
            return false;
        };
        // Folding has to be on at the start, in the document as well as in the view. Otherwise the
        // checks that it is off after Apply would prove nothing.
        ASSERT_TRUE(foldable(list.GetActiveIndex()));
        ASSERT_TRUE(window.Editor()->Options().Has(editor::moHideInvisibleLines));

        // Stays false when the command opens no dialog or one of another class, so the test can
        // tell a dead command from a setting without effect.
        bool shown = false;
        onDialog = [&](QDialog& dialog) {
            shown = dynamic_cast<TFRM_SettingsEditor*>(&dialog) != nullptr;
            if (!shown) return int(QDialog::Rejected);
            SettingsDialogsSetControl(dialog, "RAD_SpaceInTabs", true);
            SettingsDialogsSetControl(dialog, "SPN_Tabul", 2);
            SettingsDialogsSetControl(dialog, "CHK_CodeFoldingEnabled", false);
            // The radio button and the list are set together. Entry 2 of the save list is expected
            // to come out as the code kEncIso8859_1 + 1 for both documents.
            SettingsDialogsSetControl(dialog, "RAD_Editor_DefEncoding_Default", true);
            SettingsDialogsSetControl(dialog, "LST_DefCharset_Save", 2);
            SettingsDialogsSetControl(dialog, "CHK_Zakladki", false);
            // OK applies the settings and ends the dialog. Its result is handed back to the
            // command as if a user had closed it.
            Click(dialog, "Przycisk_OK");
            return dialog.result();
        };
        window.Action("ACT_SettingsEditor")->trigger();
        ASSERT_TRUE(shown);
        EXPECT_EQ(editor::GetMemoSourceOptions().TabStops(), "2");
        // Runs over both documents, since the new options must reach the one in the background
        // too.
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.GetDocument(i)->MemoSource->SpacesInTab(), 2) << i;
            EXPECT_FALSE(foldable(i)) << i;
            EXPECT_EQ(list.GetSaveEncoding(i, list.GetFileName(i)), foundation::TEncodingCode(foundation::kEncIso8859_1 + 1)) << i;
        }
        EXPECT_FALSE(window.Editor()->Options().Has(editor::moHideInvisibleLines));
        // The document tabs moved below the editors.
        QApplication::processEvents();
        QWidget* tabs = window.findChild<QWidget*>("TBC_Editor");
        QWidget* frame = window.EditorFrame();
        ASSERT_TRUE(tabs && frame);
        // Both positions are mapped to the window because the two widgets may have different
        // parents. Y grows downwards, so the larger value is the lower widget.
        EXPECT_GT(tabs->mapTo(&window, QPoint()).y(), frame->mapTo(&window, QPoint()).y());
        EXPECT_EQ(foundation::ReadSettingString("Editor", "CodeFoldingEnabled", ""), "0");

        // Folding on again: the current document folds again.
        onDialog = [&](QDialog& dialog) {
            SettingsDialogsSetControl(dialog, "CHK_CodeFoldingEnabled", true);
            Click(dialog, "Przycisk_OK");
            return dialog.result();
        };
        // The same command again in the same window, so folding must come back without opening the
        // documents anew.
        window.Action("ACT_SettingsEditor")->trigger();
        EXPECT_TRUE(foldable(list.GetActiveIndex()));
        EXPECT_TRUE(window.Editor()->Options().Has(editor::moHideInvisibleLines));
        window.hide();
    }
    plugins.uninstall();
}

// The program settings' command opens the dialog and its applied title option reaches
// the window; the tools dialog refuses a program listed twice.
TEST_F(SettingsDialogs, TheCommandsOpenTheDialogs) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        std::vector<std::string> seen;
        onDialog = [&](QDialog& dialog) {
            // Recording the object names gives both which dialogs came up and in what order.
            seen.push_back(dialog.objectName().toStdString());
            if (auto* tools = dynamic_cast<settings::ui::TFRM_SettingsAddTools*>(&dialog)) {
                // The second path differs from the first only in letter case and has another name,
                // yet it is refused: duplicates are judged by the path, with case ignored.
                EXPECT_TRUE(tools->AddTool("/usr/bin/xyz-tool", "XYZ"));
                EXPECT_FALSE(tools->AddTool("/usr/bin/XYZ-tool", "Inny"));
                Click(dialog, "Przycisk_OK");
                return dialog.result();
            }
            return int(QDialog::Accepted);
        };
        window.Action("MainMenu_Opcje_Ustawienia")->trigger();
        window.Action("ACT_SettingsAddTools")->trigger();
        EXPECT_EQ(seen, (std::vector<std::string>{"SettingsDlg", "FRM_SettingsAddTools"}));
        // The list in memory separates the fields with "%" and ends the entry with CR. The store
        // keeps the tool under its name and joins the path and the other fields with "^".
        EXPECT_NE(app::ExternalToolsList.find("/usr/bin/xyz-tool%XYZ% % \r"), std::string::npos);
        EXPECT_EQ(foundation::ReadSettingString("Add_Tools\\Other", "XYZ", ""), "/usr/bin/xyz-tool^ ^ ");
        EXPECT_NE(std::find(asked.begin(), asked.end(), "To narzędzie jest już na liście!"), asked.end());
    }
    plugins.uninstall();
}

} // namespace

namespace {

// The scheme list: the default scheme chosen at once; the properties dialog stores masks,
// shortcut and a style's colour in the scheme registry and the live scheme.
TEST_F(SettingsDialogs, SchemeListAndProperties) {
    // The user data folder of the test holds the shipped schemes.
    const foundation::AnsiString savedFolder = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    // Puts the folder and the dark mode flag back in its destructor, so they are restored even
    // when a fatal assertion leaves the test early.
    struct Restore {
        foundation::AnsiString folder;
        bool dark;
        ~Restore() {
            foundation::UserDataFolder = folder;
            foundation::isDarkMode = dark;
        }
    } restore{savedFolder, foundation::isDarkMode};
    // Asked for only after the user data folder has been redirected, so that the path lies in the
    // test's own folder.
    const fs::path schemes = fs::path(language::TParsers::SchemeFolder());
    {
        fs::create_directories(schemes);
        // Works on copies, because the test rewrites the masks, shortcut and colours of a scheme
        // and must not touch the source tree.
        for (const auto& entry : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "data/Settings/SyntaxScripts"))
            fs::copy_file(entry.path(), schemes / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    // Must be set before the dialog is built: in light mode the list leaves out the schemes marked
    // " - dark", which the loop below checks.
    foundation::isDarkMode = false;
    TFRM_SettingsEditor dialog;
    QTreeWidget* list = dialog.findChild<QTreeWidget*>("LST_Syntax");
    ASSERT_TRUE(list);
    ASSERT_GT(list->topLevelItemCount(), 1);
    QTreeWidgetItem* css = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(0).contains(" - dark"), false);
        if (list->topLevelItem(i)->text(0) == "CSS") css = list->topLevelItem(i);
    }
    ASSERT_TRUE(css);
    list->setCurrentItem(css);
    // The default scheme changes with this click; Apply is not pressed.
    Click(dialog, "BTN_SH_default");
    EXPECT_EQ(language::Parsers().GetDefaultSchemeName(), "CSS");

    onDialog = [&](QDialog& shown) {
        auto* props = dynamic_cast<settings::ui::TFRM_SchemeEditor*>(&shown);
        if (!props) return int(QDialog::Rejected);
        props->EDT_ExtensionsList->setText("*.css;*.pcss");
        props->LST_ShortCut_Chrs->setCurrentIndex(props->LST_ShortCut_Chrs->findText("Q"));
        // Selects the style that the colour controls refer to; without it the change below would
        // have no defined target.
        props->LST_FontTable->setCurrentItem(props->LST_FontTable->topLevelItem(0));
        props->COL_FontColor->setProperty("colour", 0x00123456);
        // Setting a property on the button does not announce a change of the colour, so the
        // handler is called by hand to carry it over to the selected style.
        props->StyleControlsChanged();
        Click(shown, "Przycisk_OK");
        return shown.result();
    };
    // Opens the properties dialog, which the callback above fills in and closes before this line
    // returns.
    Click(dialog, "BTN_SH_Colors");
    EXPECT_EQ(language::Parsers().GetSchemeMasks("CSS"), "*.css;*.pcss");
    EXPECT_EQ(language::Parsers().GetSchemeShortCut("CSS"), "Q");
    // The registry keeps the bare letter "Q", while the list shows it as "ALT+Q".
    EXPECT_EQ(css->text(3), "ALT+Q");
    editor::TSyntaxParser* parser = language::Parsers().GetParser("CSS");
    ASSERT_TRUE(parser);
    // Searches the whole font table, because the order of the rows in the dialog need not match
    // the order of the table.
    bool found = false;
    for (const editor::TAttrItem& attr : parser->SyntaxScheme().FontTable) found = found || attr.Font.Color == 0x00123456;
    EXPECT_TRUE(found);
}

} // namespace

namespace {

// "Eksport ustawień" through the dialog: the options asked, the file given ".reg", the
// choice remembered; "Import ustawień" of a broken file says so and keeps the shortcuts,
// a good one ends the program through the after-import hook.
TEST_F(SettingsDialogs, ExportAndImportFromTheProgramSettings) {
    // Gives the export a known entry to look for in the written file.
    foundation::WriteSettingString("Shortcuts", "MMNU_Undo_Main", "Ctrl+Alt+Z");
    const fs::path target = env.Root() / "ustawienia.txt";
    // Export brings up two dialogs, the options and the file choice. The callback tells them apart
    // by class, so it does not depend on their order.
    onDialog = [&](QDialog& dialog) {
        if (auto* options = dynamic_cast<settings::ui::TFRM_SettingsExportOptions*>(&dialog)) {
            options->RAD_EsportSelected->setChecked(true);
            options->CHK_FTP->setChecked(true);
            return int(QDialog::Accepted);
        }
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(target.string()));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    {
        TSettingsDlg dialog;
        // The argument picks the direction: 1 exports here, and 0 imports further down.
        dialog.BTN_ExportSettingsClick(1);
    }
    // The chosen name ended in ".txt". The extension is replaced, not added to, so
    // "ustawienia.txt" itself must not exist.
    const fs::path written = env.Root() / "ustawienia.reg";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_NE(vorlan::test::ReadFileBytes(written).find("\"MMNU_Undo_Main\"=\"Ctrl+Alt+Z\""), std::string::npos);
    // The choice made in the options dialog is read back: the button for a selection gives
    // exportAll false, and the FTP box gives excludeFTP true.
    EXPECT_FALSE(settings::LoadExportChoice().exportAll);
    EXPECT_TRUE(settings::LoadExportChoice().excludeFTP);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Eksport ustawień do pliku został zakończony."), asked.end());

    // A broken file: the error, nothing changed, no ending.
    const fs::path broken = env.Root() / "zle.reg";
    // The file has a proper header and layout, but its only key lies under another program's name,
    // so the import must report a failure.
    vorlan::test::WriteFileBytes(broken, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Inny]\r\n\"a\"=\"b\"\r\n");
    bool ended = false;
    // The second hook takes the place of ending the program and only sets a flag. It refers to a
    // local variable, so the hooks are cleared at the end of the test.
    settings::ui::SetSettingsImportHooks([] { return true; }, [&ended] { ended = true; });
    onDialog = [&](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(broken.string()));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    answers = {QMessageBox::Yes};
    // Drops the messages of the export, so that the last one belongs to this import.
    asked.clear();
    {
        TSettingsDlg dialog;
        dialog.BTN_ExportSettingsClick(0);
    }
    EXPECT_FALSE(ended);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find("Nie udało się wprowadzić ustawień do rejestru!"), std::string::npos);
    EXPECT_EQ(foundation::ReadSettingString("Shortcuts", "MMNU_Undo_Main", ""), "Ctrl+Alt+Z");

    // The good file: imported, then the program ends.
    foundation::WriteSettingString("Main", "AuthorName", "Inny");
    onDialog = [&](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(written.string()));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    answers = {QMessageBox::Yes};
    {
        TSettingsDlg dialog;
        dialog.BTN_ExportSettingsClick(0);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(foundation::ReadSettingString("Shortcuts", "MMNU_Undo_Main", ""), "Ctrl+Alt+Z");
    // Empty hooks replace the lambda that refers to the local flag, so no later import can write
    // to it.
    settings::ui::SetSettingsImportHooks({}, {});
}

} // namespace

namespace {

// A tool of the tools menu gets the current document's path as one argument, whatever the
// path holds; nothing goes through a shell.
TEST_F(SettingsDialogs, AnExternalToolGetsTheDocumentAsOneArgument) {
    const fs::path out = env.Root() / "args.txt";
    const fs::path tool = env.Root() / "record";
    // The tool is a small script that writes the number of its arguments and then each argument on
    // a line of its own. A path split at its blanks would show up as a higher count.
    vorlan::test::WriteFileBytes(tool, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.string() + "'\n");
    fs::permissions(tool, fs::perms::owner_all);
    // The name holds blanks, quotes, a semicolon and a command substitution, each of which a shell
    // would interpret.
    const fs::path page = env.Root() / "moje strony" / "a \"b\" $(touch x);c.html";
    vorlan::test::WriteFileBytes(page, "<p>a</p>");
    // The fields are path, name, one left blank, and the arguments. "-n" and $aktualdok are two
    // arguments, and the name "Rec" reappears in the object name of the menu action.
    app::ExternalToolsList = tool.string() + "%Rec% %-n $aktualdok\r";
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        QAction* action = window.findChild<QAction*>("PMNU_AddTools_Rec");
        ASSERT_TRUE(action);
        action->trigger();
        // The tool runs as a separate process, so its output is awaited for up to 100 times 50 ms,
        // about five seconds.
        for (int i = 0; i < 100 && !fs::exists(out); ++i) QThread::msleep(50);
        ASSERT_TRUE(fs::exists(out));
        // The shell creates the output file before printf writes to it, so a file that exists may
        // still be empty. The short pause gives the script time to finish.
        QThread::msleep(100);
        // Two arguments: "-n", then the whole path unchanged, blanks and quotes included.
        EXPECT_EQ(vorlan::test::ReadFileBytes(out), "2\n-n\n" + page.string() + "\n");
        EXPECT_FALSE(fs::exists(env.Root() / "x"));
    }
    plugins.uninstall();
    // The tool list is global and is not reset by the fixture, so the entry is removed here.
    app::ExternalToolsList.clear();
}

} // namespace

namespace {

// The sound events: the check box and an existing file are taken at Apply; a file that
// does not exist is not.
TEST_F(SettingsDialogs, SoundEventsAreTakenAtApply) {
    const fs::path wave = env.Root() / "ding.wav";
    vorlan::test::WriteFileBytes(wave, "RIFF");
    {
        TSettingsDlg dialog;
        ASSERT_EQ(dialog.LST_SoundEvents->topLevelItemCount(), 3);
        // Three events, three cases: the first is switched off, the second gets an existing file
        // and the third one that does not exist. Column 0 carries the check mark and column 1 the
        // file.
        dialog.LST_SoundEvents->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dialog.LST_SoundEvents->topLevelItem(1)->setText(1, QString::fromStdString(wave.string()));
        dialog.LST_SoundEvents->topLevelItem(2)->setText(1, QString::fromStdString((env.Root() / "brak.wav").string()));
        Click(dialog, "Przycisk_Apply");
    }
    // A new object made after the dialog is gone, so it shows what Apply has kept and not the
    // state of the controls.
    const remote::TAppSoundEvents events;
    EXPECT_FALSE(events.IsEnabledAt(0));
    EXPECT_TRUE(events.IsEnabledAt(1));
    EXPECT_EQ(events.GetSoundFile(1), wave.string());
    EXPECT_NE(events.GetSoundFile(2), (env.Root() / "brak.wav").string());
}

} // namespace

namespace {

// The language list holds the tag-definition sets and picks the stored name with letter
// case ignored; the PHP groups are a list with check boxes, stored as their ids.
TEST_F(SettingsDialogs, AssistanceListsOfLanguagesAndPhpGroups) {
    const foundation::AnsiString savedFolder = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    // The definitions are reset after the folder is put back, so the next user of the factory does
    // not go on with those read from the test's folder.
    struct Restore {
        foundation::AnsiString folder;
        ~Restore() {
            foundation::UserDataFolder = folder;
            language::ResetTagDataFactory();
        }
    } restore{savedFolder};
    for (const char* sub : {"TagDefs", "LangDefs"}) {
        const fs::path to = env.UserDataDir() / "Settings" / sub;
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "data/Settings" / sub))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
    }
    // Drops definitions that may have been read from the previous folder; the copies made above
    // are then the ones in use.
    language::ResetTagDataFactory();
    foundation::DefaultDocsLanguage = "html 5";
    // Two groups, one in upper and one in lower case; both must be matched to entries of the list.
    foundation::Code_Insight_PHP_FunctionGroups = "DATE,json";
    settings::ui::TFRM_SettingsUlatw dialog;
    auto* languages = dialog.findChild<QComboBox*>("LST_DefaultLanguage");
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->currentText(), "HTML 5");
    QListWidget* groups = dialog.LST_PHP_FunctionGroups;
    // More than two groups must exist, or the count of two checked ones would not show that the
    // others are left unchecked.
    ASSERT_GT(groups->count(), 2);
    int checked = 0;
    for (int i = 0; i < groups->count(); ++i) checked += groups->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, 2);
    for (int i = 0; i < groups->count(); ++i)
        groups->item(i)->setCheckState(groups->item(i)->data(Qt::UserRole).toString() == "pcre" ? Qt::Checked : Qt::Unchecked);
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Editor", "Code_Insight_PHP_FunctionGroups", ""), "pcre");
    // The setting started as "html 5" and is stored in the spelling of the list, because Apply
    // takes the selected entry.
    EXPECT_EQ(foundation::ReadSettingString("Main", "DefaultDocsLanguage", ""), "HTML 5");
}

} // namespace

namespace {

// The replacement table: untouched unless the page was shown; a word already listed
// (letter case ignored) is refused; a line with two "=" comes back as it was.
TEST_F(SettingsDialogs, TheReplacementTableIsWrittenOnlyWhenShown) {
    // Points the user data at the test's folder, where the table is written. Restore undoes this
    // on every way out of the test.
    const foundation::AnsiString savedFolder = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    struct Restore {
        foundation::AnsiString folder;
        ~Restore() { foundation::UserDataFolder = folder; }
    } restore{savedFolder};
    const fs::path table = env.UserDataDir() / "Settings/AutoCorrect/autocorr.dat";
    // Three kinds of line: a normal pair, a line without "=" and one with two of them.
    vorlan::test::WriteFileBytes(table, "teh=the\r\nbez znaku\r\nx=a=b\r\n");
    {
        // The spelling page is not shown in this dialog, so Apply must leave the file alone byte
        // for byte, including the line that is no pair.
        TFRM_SettingsEditor dialog;
        Click(dialog, "Przycisk_Apply");
    }
    EXPECT_EQ(vorlan::test::ReadFileBytes(table), "teh=the\r\nbez znaku\r\nx=a=b\r\n");

    TFRM_SettingsEditor dialog;
    // Showing the page loads the table. "bez znaku" has no "=" and gets no row, which leaves two;
    // "x=a=b" is split at the first "=", so its replacement is "a=b".
    dialog.Pages()->ShowPage("TAB_EditorSpelling");
    ASSERT_EQ(dialog.LST_AutoCorrect_ReplaceTable->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.LST_AutoCorrect_ReplaceTable->topLevelItem(1)->text(1), "a=b");
    // Lives outside the callback, which refers to it, so a new pair can be typed without a new
    // callback.
    std::pair<QString, QString> typed;
    onDialog = [&](QDialog& box) {
        box.findChild<QLineEdit*>("Edit_Opis")->setText(typed.first);
        box.findChild<QLineEdit*>("Edit_Lokalizacja")->setText(typed.second);
        return int(QDialog::Accepted);
    };
    // Equals the listed "teh" apart from letter case, so the row count stays at two in spite of a
    // different replacement.
    typed = {"TEH", "thee"};
    dialog.BTN_AutoCorrect_ReplaceTable_AddClick();
    EXPECT_EQ(dialog.LST_AutoCorrect_ReplaceTable->topLevelItemCount(), 2);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "To słowo znajduje się już na liście autokorekty!"), asked.end());
    // The blanks around both words are cut off before they are stored, as the bytes at the end
    // show.
    typed = {" jkaą ", " jaką "};
    dialog.BTN_AutoCorrect_ReplaceTable_AddClick();
    EXPECT_EQ(dialog.LST_AutoCorrect_ReplaceTable->topLevelItemCount(), 3);
    Click(dialog, "Przycisk_Apply");
    // Once the page was shown, the table is written anew from the rows: LF line ends, no "bez
    // znaku", and "ą" as the single byte B9 of the code page.
    EXPECT_EQ(vorlan::test::ReadFileBytes(table), "teh=the\nx=a=b\njka\xB9=jak\xB9\n");
}

} // namespace

namespace {

// The browser entry: an empty description takes the location's file name; a description
// with text is left alone.
TEST_F(SettingsDialogs, TheBrowserEntryFillsAnEmptyDescription) {
    // Both strings go in as the initial texts and come back with the result, so the second call
    // starts with the location of the first.
    foundation::AnsiString first, second;
    // Fills in the location only, so the description in the result comes either from the dialog or
    // from the caller.
    onDialog = [](QDialog& box) {
        box.findChild<QLineEdit*>("Edit_Lokalizacja")->setText("/usr/bin/firefox");
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(settings::ui::AskDescriptionAndLocation("Przeglądarka", "Opis:", "Lokalizacja:", first, second));
    EXPECT_EQ(first, "firefox");
    EXPECT_EQ(second, "/usr/bin/firefox");
    // The location is the same as before. The only difference is the description already given,
    // which must win over "firefox".
    first = "Moja";
    ASSERT_TRUE(settings::ui::AskDescriptionAndLocation("Przeglądarka", "Opis:", "Lokalizacja:", first, second));
    EXPECT_EQ(first, "Moja");
}

} // namespace

namespace {

// The pipette's shortcut: a letter alone is ignored, F5 alone taken, Ctrl+Shift+K taken
// and stored in the store's text form.
TEST_F(SettingsDialogs, ThePipetteShortcutIsPressed) {
    TSettingsDlg dialog;
    auto* field = dialog.findChild<QLineEdit*>("EDT_HotKeyColor");
    ASSERT_TRUE(field);
    // Sends the key press straight to the field, synchronously and without a need for focus or a
    // visible window.
    const auto press = [field](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(field, &event);
    };
    press(Qt::Key_A, Qt::NoModifier);
    // The field still shows the shortcut it opened with, so a letter without a modifier neither
    // replaces nor clears it.
    EXPECT_EQ(field->text(), "CTRL+L");
    press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(field->text(), "F5");
    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "CTRL+SHIFT+K");
    Click(dialog, "Przycisk_Apply");
    EXPECT_EQ(foundation::ReadSettingString("Main", "PipetaHotKey", ""), "CTRL+SHIFT+K");
}

} // namespace
