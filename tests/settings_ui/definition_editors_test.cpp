// The definition editors driven as a user would: the scheme editor's changes, saves and
// styles; the tag-definition editor's renames; and the CSS, PHP and script editors, whose
// edits land in the .ldf files and reach code insight at once.
#include <deque>
#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/ui/message_boxes.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "documents/code_insight.h"
#include "documents/css_insight.h"
#include "documents/js_insight.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"
#include "language/parsers.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "panels/php_insight.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/language_data_editors.h"
#include "settings/ui/syntax_scheme_editor.h"
#include "settings/ui/tag_definition_editor.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

// Gives each test its own copy of the shipped definition files, so the editors can save freely and
// the tests can read the results from disk. Message boxes, name prompts and other dialogs are
// answered by the modal runner from the members below, which a test fills before it calls a button
// handler.
class DefinitionEditors : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        // The folder is a global that has to be set before the definitions are used, and it ends
        // with a slash.
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings");
        // The copy has no overwrite option and throws if a file is already there, so it relies on
        // a fresh user data folder for each test.
        for (const char* folder : {"TagDefs", "LangDefs", "SyntaxScripts"})
            fs::copy(platform::ShippedDataFolder() / "Settings" / folder, env.UserDataDir() / "Settings" / folder,
                     fs::copy_options::recursive);
        // Drops the tag sets held by the factory after the files are in place, so nothing loaded
        // from an earlier test's folder is used.
        language::ResetTagDataFactory();
        // Three kinds of dialog are told apart in order: message boxes, name prompts, then
        // whatever onDialog handles. A callback therefore need not handle a warning raised by the
        // dialog it is filling.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
            if (auto* input = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                // Each prompt uses up one text. When none is left the prompt is cancelled, so a
                // handler that asks once too often changes nothing.
                if (texts.empty()) return int(QDialog::Rejected);
                input->Edit_Nazwa->setText(texts.front());
                texts.pop_front();
                return int(QDialog::Accepted);
            }
            if (onDialog) return onDialog(dialog);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        // The runner captures this fixture, and the factory's sets belong to its folder; neither
        // may outlast the test.
        platform::SetModalRunner({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    fs::path Defs(const std::string& file) const { return env.UserDataDir() / "Settings/LangDefs" / file; }
    std::string File(const fs::path& path) const { return vorlan::test::ReadFileBytes(path); }
    // Compares whole captions with letter case, so a longer or differently written entry does not
    // count.
    static bool Has(const documents::TCodeInsightList& list, const std::string& caption) {
        for (const auto& item : list.Items)
            if (item.Caption == caption) return true;
        return false;
    }

    std::deque<QMessageBox::StandardButton> answers;
    // Message texts in order of appearance. Tests clear it before a step whose messages they want
    // to see alone.
    std::vector<std::string> asked;
    std::deque<QString> texts;
    std::function<int(QDialog&)> onDialog;
};

// Reordering blocks and tokens is a change; a save writes the order and keeps a style
// that only an identifier prefix names.
TEST_F(DefinitionEditors, SchemeEditorMarksReordersAndKeepsAffixStyles) {
    settings::ui::TFRM_SyntaxSchemeEditor editor;
    const AnsiString path = (env.UserDataDir() / "Settings/SyntaxScripts/Mine.sch").string();
    editor::TSyntaxScheme& scheme = editor.Scheme();
    // Both blocks go under the root block 0, which gives the starting tree order 0, a, b.
    const int a = settings::AddBlock(scheme, "A", 0);
    const int b = settings::AddBlock(scheme, "B", 0);
    editor::TAttrItem& prefixStyle = scheme.FontTable.Add();
    prefixStyle.GlobalAttrID = "Prefix";
    // The number is kept because the style is looked up by it again in the scheme read back from
    // the file.
    const int prefixId = prefixStyle.FontID;
    editor::TAttrItem& textStyle = scheme.FontTable.Add();
    textStyle.GlobalAttrID = "Text";
    scheme.SyntaxBlocks[0].FIText = textStyle.FontID;
    // This "$" prefix is the only place that refers to prefixId. A save that looked for used
    // styles only among the block's other parts would lose it.
    scheme.SyntaxBlocks[0].IdentPrefixes.push_back({{prefixId, true}, "$"});
    // The order matters here: "//" comes first and "#" second, and moving a token later swaps
    // them.
    scheme.SyntaxBlocks[0].SingleLineCommentDelimiters = {{{-1, true}, "//"}, {{-1, true}, "#"}};
    ASSERT_TRUE(editor.SaveSchemeFile(path));
    EXPECT_FALSE(editor.Changed());
    // Open documents use the registry's engine of the scheme: a save reloads it.
    const bool dark = foundation::isDarkMode;
    foundation::isDarkMode = false;
    editor::TSyntaxParser* loaded = language::Parsers().GetParser("Mine");
    foundation::isDarkMode = dark;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(settings::BlockTreeOrder(loaded->SyntaxScheme()), (std::vector<int>{0, a, b}));

    // Dropping b on a puts it in front of a, so the order becomes 0, b, a.
    ASSERT_TRUE(editor.DropBlockOn(b, a, false));
    EXPECT_TRUE(editor.Changed());
    ASSERT_TRUE(editor.SaveSchemeFile(path));
    // The pointer obtained before the change is used again without a new lookup: a save has to
    // refresh the registered parser in place, since open documents hold on to it.
    EXPECT_EQ(settings::BlockTreeOrder(loaded->SyntaxScheme()), (std::vector<int>{0, b, a}));
    // The token move works on the selected block, so the root block, which owns the two comment
    // delimiters, is selected first.
    editor.SelectBlockNode(0);
    editor.MoveToken(1, 1, 0);
    EXPECT_TRUE(editor.Changed());
    ASSERT_TRUE(editor.SaveSchemeFile(path));

    // A new scheme object is filled from the file, so the checks below see what was written and
    // not what the editor has in memory.
    editor::TSyntaxScheme back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Name, "Mine");
    EXPECT_EQ(settings::BlockTreeOrder(back), (std::vector<int>{0, b, a}));
    ASSERT_EQ(back.SyntaxBlocks[0].SingleLineCommentDelimiters.size(), 2u);
    // "#" was at index 1 and moved to 0, so it now precedes "//".
    EXPECT_EQ(back.SyntaxBlocks[0].SingleLineCommentDelimiters[0].LeftDelimiter, "#");
    EXPECT_NE(back.FontTable.FindByFontID(prefixId), nullptr);
}

// A style named by the style dialog under a name taken in another letter case is refused.
TEST_F(DefinitionEditors, SchemeEditorRefusesARepeatedStyleName) {
    settings::ui::TFRM_SyntaxSchemeEditor editor;
    // Plays the user in the style dialog: enters a name and presses OK. A refused OK is passed on
    // as Rejected, as if the user then gave up.
    onDialog = [](QDialog& dialog) {
        auto* style = dynamic_cast<settings::ui::TFRM_SchemeEdStyle*>(&dialog);
        if (!style) return int(QDialog::Rejected);
        style->EDT_StyleName->setText("Komentarz");
        return style->Przycisk_OKClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    editor.BTN_Style_AddClick();
    ASSERT_EQ(editor.Scheme().FontTable.Count(), 1);
    // An unparented combo box is enough here, because the handler only needs one to fill.
    QComboBox box;
    int id = -1;
    onDialog = [](QDialog& dialog) {
        auto* style = dynamic_cast<settings::ui::TFRM_SchemeEdStyle*>(&dialog);
        if (!style) return int(QDialog::Rejected);
        style->EDT_StyleName->setText("KOMENTARZ");
        return style->Przycisk_OKClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // The refusal inside the dialog has to come back as false, with the style table still at one
    // entry.
    EXPECT_FALSE(editor.CreateStyleFromCombo(&box, id));
    EXPECT_EQ(editor.Scheme().FontTable.Count(), 1);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find("znajduje się już na liście stylów"), std::string::npos);
}

// Renames keep to the name rules and never land on another item.
TEST_F(DefinitionEditors, TagEditorRenamesAreChecked) {
    language::TagDataFactory().CreateTagSet("Mini");
    language::TTagData2* set = language::TagDataFactory().GetTagData("Mini");
    ASSERT_NE(set, nullptr);
    // The tags are written straight into the factory's set and saved before the editor is built,
    // so the editor starts with both of them.
    for (const char* n : {"td", "tr"}) set->Tags.AddTag()->Name = n;
    set->Save();
    settings::ui::TFRM_TagDefDlg editor;
    editor.UpdateCategoriesList("Mini");
    // The editor works on the factory's own object, not on a copy, so the test can follow its
    // edits through set.
    ASSERT_EQ(editor.CurrentCategory(), set);
    const QList<QListWidgetItem*> td = editor.LST_Tags->findItems("td", Qt::MatchExactly);
    ASSERT_EQ(td.size(), 1);
    editor.LST_Tags->setCurrentItem(td.front());

    // The cases run in order on the same selected tag. The first four leave it named "td" and only
    // the last renames it, with the blanks around "th" trimmed away. A case that renamed it
    // earlier would upset those after it.
    const struct {
        const char* typed;
        const char* expectedName;
        const char* warning;  // part of the message, empty for none
    } cases[] = {
        {"tr", "td", "już istnieje"},           // another tag's name
        {"my tag", "td", "nie może zawierać"},  // a blank
        {"a:b", "td", "nie może zawierać"},
        {"TD", "td", ""},  // not XML: the same name
        {" th ", "th", ""},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a warning from the previous one is not taken for this
        // one's.
        asked.clear();
        texts = {QString::fromUtf8(c.typed)};
        editor.BTN_Rem_TagClick();
        EXPECT_EQ(editor.LST_Tags->currentItem()->text().toStdString(), c.expectedName) << c.typed;
        if (*c.warning) {
            ASSERT_FALSE(asked.empty()) << c.typed;
            EXPECT_NE(asked.back().find(c.warning), std::string::npos) << c.typed;
        } else {
            EXPECT_TRUE(asked.empty()) << c.typed;
        }
    }
    // The test does not save after the rename; the editor has to write the file itself.
    EXPECT_NE(File(env.UserDataDir() / "Settings/TagDefs/Mini.vtd").find("th"), std::string::npos);

    // Attributes: a new one has type code 0; a second of the same name (any case) and a
    // rename onto another attribute are refused.
    texts = {"href", "HREF", "title"};
    editor.BTN_Add_TagAttrClick();
    editor.BTN_Add_TagAttrClick();
    editor.BTN_Add_TagAttrClick();
    language::TTagDataTag* th = set->Tags.FindByName("th");
    ASSERT_NE(th, nullptr);
    // Three prompts but two attributes: "href" and "title" are added, while "HREF" is refused as a
    // repeat of "href".
    ASSERT_EQ(th->Attributes.Count(), 2);
    EXPECT_EQ(th->Attributes.FindByName("href")->ValueType, 0);
    editor.LST_TagAttrs->setCurrentItem(editor.LST_TagAttrs->findItems("title", Qt::MatchExactly).front());
    asked.clear();
    texts = {"href"};
    editor.BTN_Rem_TagAttrClick();
    // The refused rename must leave the attribute under its old name rather than merge it with
    // "href".
    EXPECT_NE(th->Attributes.FindByName("title"), nullptr);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find("już istnieje"), std::string::npos);

    // A category is never renamed onto another one's file.
    language::TagDataFactory().CreateTagSet("Other");
    editor.UpdateCategoriesList("Mini");
    asked.clear();
    texts = {"Other"};
    editor.BTN_Rem_CatClick();
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "Settings/TagDefs/Mini.vtd"));
    // "Other" was created without tags and its file is still empty. Had the rename gone through,
    // the contents of "Mini" would be found here.
    EXPECT_EQ(File(env.UserDataDir() / "Settings/TagDefs/Other.vtd"), "");
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find("już istnieje"), std::string::npos);
}

// A new CSS property is offered by code insight at once and lands in CSS.ldf when the
// editor closes; kinds the boxes do not show survive a store.
TEST_F(DefinitionEditors, CssEditorReachesInsightAndFile) {
    // Replaces the copied file with one that has a single property, so the counts below are known.
    // It must be written before the editor is built.
    vorlan::test::WriteFileBytes(Defs("CSS.ldf"), "[properties]\r\nwidth=BOX\r\n\r\n[width]\r\nvalue=<length>|<percentage>|auto\r\n"
                                                  "support=*\r\n");
    {
        settings::ui::TFRM_CssDefEditor editor;
        texts = {"zz-unknown", "-moz-x", "zzwidth"};
        editor.BTN_Properties_AddClick();
        editor.BTN_Properties_AddClick();  // refused: starts with "-"
        editor.BTN_Properties_AddClick();
        // One property from the file and two added ones: a hyphen inside a name is accepted, a
        // leading one is not.
        EXPECT_EQ(editor.LST_Properties->count(), 3);
        documents::TCodeInsightList list;
        // Asked while the editor is still open, so the new property has to reach code insight
        // without waiting for the editor to close.
        documents::CssPropertyInsight(list, "zz", 2, false);
        EXPECT_TRUE(Has(list, "zzwidth"));
        // Renaming onto another property is refused.
        editor.SelectProperty("zzwidth");
        // "WIDTH" differs from the existing "width" only in letter case, which is enough for the
        // rename to be refused.
        texts = {"WIDTH"};
        asked.clear();
        editor.BTN_Properties_EditClick();
        EXPECT_EQ(editor.LST_Properties->currentItem()->text(), "zzwidth");
        EXPECT_FALSE(asked.empty());
        // Storing width keeps its <length> and <percentage>.
        editor.SelectProperty("width");
        // Changes one box and stores the property. The value kinds that have no box must be
        // carried over from the loaded text, not rebuilt from the boxes alone.
        editor.CHK_PropertyInherited->setChecked(true);
        editor.BTN_Properties_SaveClick();
    }
    // Read only after the editor has gone out of scope, because closing it is what brings the file
    // up to date.
    const std::string file = File(Defs("CSS.ldf"));
    EXPECT_NE(file.find("zzwidth"), std::string::npos);
    EXPECT_NE(file.find("<length>|<percentage>|auto"), std::string::npos);
    EXPECT_EQ(file.find("-moz-x"), std::string::npos);
}

// A PHP function added in the editor is in PHP.ldf and offered in PHP code at once; editing
// reads the function of the selected category.
TEST_F(DefinitionEditors, PhpEditorReachesInsightAndFile) {
    settings::ui::TFRM_PHP_Editor editor;
    QListWidget* groups = editor.LST_FunctionsGroups;
    // Stays -1 if the category is not found, and the assertion below then stops the test before a
    // row is selected.
    int strings = -1;
    for (int i = 0; i < groups->count(); ++i)
        if (groups->item(i)->data(Qt::UserRole).toString() == "standard") strings = i;
    ASSERT_GE(strings, 0);
    groups->setCurrentRow(strings);
    onDialog = [](QDialog& dialog) {
        auto* f = dynamic_cast<settings::ui::TFRM_PHP_Editor_Function*>(&dialog);
        if (!f) return int(QDialog::Rejected);
        f->EDT_Function_Name->setText("zz_wrap");
        f->EDT_Function_Result->setCurrentText("string");
        f->EDT_Function_Args->setText("string $s");
        f->EDT_Function_Support->setText("8");
        // Returning Rejected after a failed OK means that the function is not added, so a refused
        // entry shows up in the check of the file.
        return f->Przycisk_OKClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    editor.BTN_Function_AddClick();
    // The parts of an entry are joined with "#": result, arguments, support. The three fields thus
    // give string, string $s and 8.
    EXPECT_NE(File(Defs("PHP.ldf")).find("zz_wrap=string#string $s#8"), std::string::npos);

    const std::string text = "<?php zz_w";
    documents::TPhpInsightRequest request;
    request.DocumentText = text;
    // The caret stands at the end of the text, position 10, right after the four typed characters
    // "zz_w".
    request.DocumentCaret = static_cast<int>(text.size());
    request.FileName = (env.Root() / "page.php").string();
    documents::TCodeInsightList list;
    panels::PhpInsightAtCaret(list, request);
    // The caption offered in code carries the brackets, unlike the name kept in the file.
    EXPECT_TRUE(Has(list, "zz_wrap()"));

    // The same name in another category: editing in "standard" shows its own entry.
    language::TagDataFactory().GetPhpData()->WriteFunction("core", "zz_wrap", {"$other", "int", "7", "core"});
    // Fills the function list again for the selected category after the entry was written behind
    // the editor's back.
    editor.LST_FunctionsGroupsClick();
    editor.LSTB_Functions->setCurrentItem(editor.LSTB_Functions->findItems("zz_wrap", Qt::MatchExactly).front());
    QString shownResult;
    // Only notes the result type shown in the dialog and cancels, so the entry itself stays as it
    // was.
    onDialog = [&shownResult](QDialog& dialog) {
        if (auto* f = dynamic_cast<settings::ui::TFRM_PHP_Editor_Function*>(&dialog))
            shownResult = f->EDT_Function_Result->currentText();
        return int(QDialog::Rejected);
    };
    editor.BTN_Function_EditClick();
    // "int" would mean that the entry from "core" had been read; the selected category is
    // "standard".
    EXPECT_EQ(shownResult, "string");
}

// A global object added in the script editor is in its .ldf and offered in script code.
TEST_F(DefinitionEditors, ScriptEditorReachesInsightAndFile) {
    settings::ui::TFRM_ScriptDefEditor editor;
    ASSERT_EQ(editor.LST_ObjFiles->currentText(), "JS-html");
    ASSERT_NE(editor.ObjectSet(), nullptr);
    // Enters the object's name and type, adds it to the list and then confirms. Adding and
    // confirming are separate steps, and the file is checked only after both.
    onDialog = [](QDialog& dialog) {
        auto* root = dynamic_cast<settings::ui::TFRM_ScriptDefEditor_Root*>(&dialog);
        if (!root) return int(QDialog::Rejected);
        root->EDT_Root_Name->setText("zzWidget");
        root->EDT_Root_Type->setCurrentText("Window");
        root->BTN_Root_AddClick();
        return root->Przycisk_OKClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    editor.BTN_RootObjectsClick();
    // Looked up in the file of the object set that is selected in the editor, as checked at the
    // start.
    EXPECT_NE(File(Defs("JS-html.ldf")).find("zzWidget=Window"), std::string::npos);

    const std::string text = "zzW";
    documents::TJsInsightContext context;
    context.DocumentText = text;
    context.DocumentCaret = static_cast<int>(text.size());
    // Marks the whole text as script, so the bare "zzW" needs no HTML around it to be completed.
    context.JavaScriptDocument = true;
    documents::TCodeInsightList list;
    documents::JsInsightAtCaret(list, context);
    EXPECT_TRUE(Has(list, "zzWidget"));
}

} // namespace
