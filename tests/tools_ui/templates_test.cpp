/*
 * Drives the template panel and the template editor against real template files in a private user
 * data folder. Make writes the templates, a panel or editor built afterwards is worked through its
 * widgets and handlers, and the outcome is read back from the disk, the widgets or a separate
 * TMacroCode or TMacroHotKeys object. Dialogs opened on the way reach a modal runner that answers
 * from two queues, so a test fills the queues before the step that asks. The folder, the options
 * and the runner are global, which is why the fixture resets them after each test.
 */
#include <deque>
#include <filesystem>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"
#include "tools/ui/template_editor.h"
#include "tools/ui/template_variable_rows.h"
#include "tools/ui/templates_panel.h"

using namespace tools;
using namespace tools::ui;
using documents::Txt;
namespace fs = std::filesystem;

namespace {

// Templates below a private user data folder; questions answered from a queue (the
// index of the button: 0 Yes, 1 No), input boxes from another; every box remembered.
class Templates : public vorlan::test::IsolatedTest {
protected:
    // Button indexes for the coming task dialogs, used from the front. When the queue is empty the
    // runner presses button 0, so a test that expects a No has to queue a 1.
    std::deque<int> answers;
    // Names for the coming input boxes. An empty queue cancels the box, and a name left over shows
    // that no box was opened.
    std::deque<QString> texts;
    // Contents of the task dialogs in the order they appeared, in UTF-8. Tests clear it when they
    // count the questions of a single step.
    std::vector<std::string> shown;
    AnsiString saved;

    void SetUp() override {
        // Must be read before the next line overwrites the global folder; TearDown puts it back.
        saved = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        foundation::ResetGlobalOptionsToDefaults();
        // Takes the place of a modal loop, so handlers that open a dialog go on at once with the
        // returned result instead of waiting for input.
        platform::SetModalRunner([this](QDialog& d) {
            if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&d)) {
                shown.push_back(task->Content().toStdString());
                const int button = answers.empty() ? 0 : answers.front();
                if (!answers.empty()) answers.pop_front();
                // A marker set before the click. If the button does not finish the dialog, the
                // caller gets -999 and not a result that looks like an answer.
                d.setResult(-999);
                // The index is held to the last button, so a queued 1 still closes a box with a
                // single button: min(1, 1 - 1) is 0.
                if (QPushButton* b = task->Button(std::min(button, static_cast<int>(task->ButtonCaptions().size()) - 1)))
                    b->click();
                return d.result();
            }
            if (auto* box = dynamic_cast<foundation::TDlg_Rename*>(&d)) {
                if (texts.empty()) return static_cast<int>(QDialog::Rejected);
                box->Edit_Nazwa->setText(texts.front());
                texts.pop_front();
                return static_cast<int>(QDialog::Accepted);
            }
            // Other kinds of dialog are cancelled, so a test that needs one has to install its own
            // runner.
            return static_cast<int>(QDialog::Rejected);
        });
    }
    void TearDown() override {
        // The runner captures this, so it must not outlive the fixture.
        platform::SetModalRunner({});
        foundation::UserDataFolder = saved;
        foundation::ResetGlobalOptionsToDefaults();
    }
    AnsiString Root() const { return foundation::TemplatesRoot(); }
    // A template file with the given parts and variables ("name=kind:value;...").
    AnsiString Make(const std::string& relative, const char* name, const char* left, const char* center, const char* right,
                    uint8_t type = 0, std::vector<TVariable> variables = {}, std::vector<TMBlock> blocks = {}) {
        // Writes a template through the same SaveToFile that TMacroCode files come from, and
        // returns its full path. Name and parts go through Txt, while variables and blocks are
        // stored as they are passed.
        TCurrentMacroCode code;
        code.fileName = Root() + relative;
        // A relative name such as "One/Sub/c.mcd" may name categories that do not exist yet; they
        // are made here.
        fs::create_directories(fs::path(code.fileName).parent_path());
        code.name = Txt(name);
        code.leftSide = Txt(left);
        code.center = Txt(center);
        code.rightSide = Txt(right);
        code.type = type;
        code.variables = std::move(variables);
        // Counted from the member, because the parameter has been moved from by now. The saved
        // count has to match the list.
        code.variablesCount = static_cast<int>(code.variables.size());
        code.blocks = std::move(blocks);
        code.blocksCount = static_cast<int>(code.blocks.size());
        code.SaveToFile();
        return code.fileName;
    }
    // Looks for a caption in the whole tree, with letter case taken into account. Gives null when
    // there is none, so the result also serves as a test of presence; when a caption occurs more
    // than once, the first match is returned.
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

// ---- the panel ----

TEST_F(Templates, TreeShowsWhatTheTemplateFoldersHold) {
    // "Code" and the "code" of the next line are meant to be two folders, so this test needs a
    // file system that tells letter case apart.
    Make("Code/a.mcd", "Akapit", "<p>", "", "</p>");
    Make("code/b.mcd", "Inny", "<b>", "", "</b>");
    for (const char* f : {"index.html", "LICENSE", "README.md", "notes.MD", "~vrltmp.htm", "css/x.css"})
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Templates/Pages/Set/Page" / f, "x");
    // A template file inside a folder that the tree leaves out: neither the folder nor x.mcd may
    // give a row.
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Templates/Code/hid_mc_gfx/x.mcd", "");
    TMacroCodeFrame frame;
    QTreeWidget* tree = frame.TRE_MacroCode;
    EXPECT_TRUE(Find(tree, "Szablony kodu"));  // Code, translated
    EXPECT_TRUE(Find(tree, "code"));           // letter case counts
    EXPECT_TRUE(Find(tree, "Szablony stron"));
    EXPECT_TRUE(Find(tree, "Akapit"));  // a template shows its name
    EXPECT_TRUE(Find(tree, "index.html"));
    for (const char* hidden : {"license", "readme.md", "notes.md", "~vrltmp.htm", "css", "hid_mc_gfx", "x.css"})
        EXPECT_FALSE(Find(tree, hidden)) << hidden;
}

TEST_F(Templates, TabsAndPreviewFollowTheSelectedTemplate) {
    Make("Code/plain.mcd", "Goły", "<p>", "", "</p>");
    // The marker in the left part names block B, which is defined in the last argument. With a
    // block and no variables, tab 2 is shown and tab 1 is hidden.
    Make("Code/blocks.mcd", "Bloki", "<p%pblock%B%pblock%>", "", "</p>", 0, {}, {{"B", " id=\"b\"", false}});
    Make("Code/vars.mcd", "Zmienne", "<p class=\"%pvar%k%pvar%\">", "środek", "</p>", 0,
         {{"k", "x", vkText, false}, {"h", "ukryta", vkText, true}});
    TMacroCodeFrame frame;
    // A widget counts as visible only when its parents are shown, so the checks of isVisible below
    // need the frame on screen.
    frame.show();
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Goły"));
    EXPECT_FALSE(frame.TAB_Templates->isVisible());
    // Without a center the sample text fills in, or nothing when the setting is off.
    EXPECT_EQ(frame.BuildPreviewSource(), Txt("<p>Przykładowy tekst</p>"));
    // Read when the preview is built, so the change works without choosing the template again.
    // TearDown restores the setting.
    foundation::MacroCodeSampleText = false;
    EXPECT_EQ(frame.BuildPreviewSource(), "<p></p>");
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Bloki"));
    EXPECT_TRUE(frame.TAB_Templates->isVisible());
    EXPECT_FALSE(frame.TAB_Templates->isTabVisible(1));
    EXPECT_TRUE(frame.TAB_Templates->isTabVisible(2));
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Zmienne"));
    EXPECT_TRUE(frame.TAB_Templates->isTabVisible(1));
    EXPECT_FALSE(frame.TAB_Templates->isTabVisible(2));
    // The hidden variable has a row nobody sees.
    ASSERT_EQ(frame.INS_Variables->rowCount(), 2);
    // The row is hidden rather than left out, so the values of both variables can be taken from
    // the table.
    EXPECT_TRUE(frame.INS_Variables->isRowHidden(1));
    // The variable's stored value x takes the place of its marker, and the template's own center
    // is used, so no sample text appears.
    EXPECT_EQ(frame.TSM->toPlainText(), QString::fromUtf8("<p class=\"x\">środek</p>"));
    // Without a browser the source view is forced on.
    EXPECT_TRUE(frame.CHK_ShowSRC->isChecked());
    EXPECT_FALSE(frame.CHK_ShowSRC->isEnabled());
}

TEST_F(Templates, PreviewPageWrapping) {
    struct Case {
        const char* left;
        uint8_t type;
        bool wrapped;
    };
    // A fragment of type 0 is put into a page. One that brings its own html tag is left alone,
    // also when the tag is in capitals, and so is a template of type 5, even though it is the same
    // fragment as in the first case.
    const Case cases[] = {{"<b>", 0, true}, {"<HTML><body>", 0, false}, {"<b>", 5, false}};
    for (const Case& c : cases) {
        // The same file is overwritten for each case, and a new frame is built after it, so the
        // tree and the selection come from the present version.
        Make("t.mcd", "T", c.left, "x", "", c.type);
        TMacroCodeFrame frame;
        frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "T"));
        const AnsiString page = frame.BuildPreviewHtml();
        // The body tag followed by two line ends comes from the wrapping and from none of the
        // templates above, so finding it tells that the page was wrapped.
        EXPECT_EQ(page.find("<body>\r\n\r\n") != AnsiString::npos, c.wrapped) << c.left << " " << page;
        // Both searches give the same position when the tag occurs once, and both give npos when
        // it does not occur; two tags would give different positions.
        EXPECT_EQ(page.find("<html"), page.rfind("<html")) << page;  // never wrapped twice
    }
}

TEST_F(Templates, InsertionHandsOverTheFinishedParts) {
    Make("Code/v.mcd", "Zmienne", "<p class=\"%pvar%k%pvar%\" title=\"%pvar%h%pvar%\">", "", "</p>", 0,
         {{"k", "x", vkText, false}, {"h", "ukryta", vkText, true}});
    TMacroCodeFrame frame;
    std::vector<std::string> events;
    // The frame learns the number of open documents through this function, so no real document is
    // needed. Zero makes insertion do nothing, as the end of the test shows.
    frame.openDocumentCount = [] { return 1; };
    // The frame does not write into a document itself: it passes the finished parts to these
    // handlers, which note them as text joined with bars. An empty center therefore shows as "||".
    frame.OnInsertMacroCodeEvent = [&](const AnsiString& l, const AnsiString& c, const AnsiString& r) {
        events.push_back("insert|" + l + "|" + c + "|" + r);
    };
    frame.OnInsertMacroCode_NoCenterEvent = [&](const AnsiString& l, const AnsiString& r) { events.push_back("nocenter|" + l + "|" + r); };
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Zmienne"));
    // Row 0 is variable k. Its value changes in the table only, so the inserted text has "nowa",
    // while the hidden variable keeps its stored "ukryta".
    frame.INS_Variables->SetRowText(0, "nowa");
    // The button runs the mode chosen last, which is still the plain insertion here. After the
    // no-center action the same button produces a "nocenter" event.
    frame.BTN_InsertMacroClick();
    frame.ACT_InsertToDoc_NoCenterExecute();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "insert|<p class=\"nowa\" title=\"ukryta\">||</p>");
    EXPECT_EQ(events[1], "nocenter|<p class=\"nowa\" title=\"ukryta\">|</p>");
    // The last mode is remembered and used by the button.
    EXPECT_EQ(frame.CheckedInsertButton(), ichInsertNoCenter);
    frame.BTN_InsertMacroClick();
    // rfind from position 0 finds the word only at the very start, so this checks how the event
    // begins.
    EXPECT_EQ(events.back().rfind("nocenter", 0), 0u);
    // Without any document nothing is inserted.
    frame.openDocumentCount = [] { return 0; };
    frame.ACT_InsertToDocExecute();
    // Still the three from before: one insertion with a center and two without.
    EXPECT_EQ(events.size(), 3u);
}

// A picture the template copies beside the document replaces the user's own file of that
// name only when the user says so; the same picture asks nothing.
TEST_F(Templates, CopiedPictureAsksBeforeReplacingTheUsersFile) {
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Templates/Code/gfx/logo.png", "template");
    // The picture's path is relative to the folder of the template, and the copy goes to the same
    // relative path beside the page: site/gfx/logo.png.
    Make("Code/img.mcd", "Obrazek", "<img src=\"%pvar%src%pvar%\">", "", "", 0, {{"src", "gfx/logo.png", vkImageLink, false}});
    const fs::path page = env.Root() / "site/page.html";
    vorlan::test::WriteFileBytes(page, "<p></p>");
    TMacroCodeFrame frame;
    frame.openDocumentCount = [] { return 1; };
    frame.activeDocumentFile = [page] { return AnsiString(page.string()); };
    int inserted = 0;
    frame.OnInsertMacroCodeEvent = [&](const AnsiString&, const AnsiString&, const AnsiString&) { ++inserted; };
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Obrazek"));
    const fs::path users = page.parent_path() / "gfx/logo.png";
    // The order matters. Keeping comes first and replacing second, so the loop ends with the
    // template's picture beside the page, and the insertion after the loop meets an identical
    // file.
    for (const auto& [answer, expected] : {std::pair{1, "mine"}, std::pair{0, "template"}}) {
        // Written anew in each round, so the file differs from the template's picture and the
        // question has to come up.
        vorlan::test::WriteFileBytes(users, "mine");
        shown.clear();
        answers = {answer};  // 0 replace, 1 keep
        frame.ACT_InsertToDocExecute();
        ASSERT_EQ(shown.size(), 1u) << answer;
        EXPECT_NE(shown[0].find("logo.png"), std::string::npos) << shown[0];
        EXPECT_EQ(vorlan::test::ReadFileBytes(users), expected);
    }
    shown.clear();
    frame.ACT_InsertToDocExecute();
    EXPECT_TRUE(shown.empty());
    // Two insertions in the loop and one after it: keeping one's own picture does not stop the
    // text from being inserted.
    EXPECT_EQ(inserted, 3);
}

TEST_F(Templates, ClassListTakesTheDocumentsClassesWhenItDropsDown) {
    Make("c.mcd", "K", "<p class=\"%pvar%k%pvar%\">", "", "</p>", 0, {{"k", "x", vkCssClass, false}});
    // This list is shared by the whole program, so the document opened here is removed again at
    // the end, from the last index down.
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.NewDocumentFromText("<style>.ramka { border: 1px }</style>", true));
    TMacroCodeFrame frame;
    frame.show();
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "K"));
    // A variable of the class kind has a combo box as the editor in its value cell, column 1.
    auto* combo = qobject_cast<QComboBox*>(frame.INS_Variables->cellWidget(0, 1));
    ASSERT_NE(combo, nullptr);
    // The classes are not collected when the row is made. They are added as the list opens, so it
    // reflects the documents at that moment.
    EXPECT_EQ(combo->findText("ramka"), -1);
    combo->showPopup();
    EXPECT_NE(combo->findText("ramka"), -1);
    EXPECT_EQ(combo->currentText(), "x");  // the value stays
    combo->hidePopup();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
}

TEST_F(Templates, ModeStaysWhenItIsNotRemembered) {
    // With this off, the no-center action still runs, but the button stays in its first mode and
    // no entry of the submenu is checked.
    foundation::RememberLastUsedInsert = false;
    Make("t.mcd", "T", "<b>", "", "</b>");
    TMacroCodeFrame frame;
    frame.openDocumentCount = [] { return 1; };
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "T"));
    frame.ACT_InsertToDoc_NoCenterExecute();
    EXPECT_EQ(frame.CheckedInsertButton(), ichInsert);
    for (QAction* a : frame.MacroCode_SubMenuItems->actions()) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
}

TEST_F(Templates, DefaultTemplateButtonSetsAndClears) {
    const AnsiString file = Make("t.mcd", "T", "<b>", "", "</b>");
    TMacroCodeFrame frame;
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "T"));
    // A separate object on the file that holds the default template, so the check does not rely on
    // what the panel itself remembers.
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    frame.BTN_SetDefTemplateClick();
    EXPECT_EQ(def.GetPath(), file);
    // The same button pressed again on the template that is already the default clears the
    // setting, and the path becomes empty.
    frame.BTN_SetDefTemplateClick();
    EXPECT_EQ(def.GetPath(), "");
}

TEST_F(Templates, DeletingAndMovingCarryTheHotKey) {
    const AnsiString a = Make("One/a.mcd", "A", "<a>", "", "</a>");
    const AnsiString b = Make("One/b.mcd", "B", "<b>", "", "</b>");
    fs::create_directories(env.UserDataDir() / "Templates/Two");
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    // A shortcut is one number: the modifier bit combined with the code of the key. GetHotKey
    // returns 0 when a template has none.
    keys.AddHotKey(a, "A", kHotKeyCtrl | 'A');
    keys.AddHotKey(b, "B", kHotKeyCtrl | 'B');
    TMacroCodeFrame frame;
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "A"));
    answers = {0};  // Yes
    frame.BTN_DelMacroClick();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(keys.GetHotKey(a, "A"), 0);
    // With false the template is moved, not copied: the file leaves One, and its shortcut is found
    // under the new path.
    frame.MoveTemplate(b, Root() + "Two/", false);
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(Root() + "Two/b.mcd"));
    EXPECT_EQ(keys.GetHotKey(Root() + "Two/b.mcd", "B"), kHotKeyCtrl | 'B');
}

TEST_F(Templates, DroppingMovesOnlyIntoAnotherCategory) {
    Make("One/a.mcd", "A", "<a>", "", "</a>");
    Make("One/b.mcd", "B", "<b>", "", "</b>");
    Make("One/Sub/c.mcd", "C", "<c>", "", "</c>");
    Make("Two/d.mcd", "D", "<d>", "", "</d>");
    TMacroCodeFrame frame;
    QTreeWidget* tree = frame.TRE_MacroCode;
    // Refused targets for A: a template of its own category, a category inside its own, and its
    // own category itself. The file must stay where it was.
    for (const char* target : {"B", "Sub", "One"})
        EXPECT_FALSE(frame.DropTemplate(Find(tree, "A"), Find(tree, target), false)) << target;
    EXPECT_TRUE(fs::exists(Root() + "One/a.mcd"));
    // Onto a template of another category: into that category; with Ctrl a copy.
    EXPECT_TRUE(frame.DropTemplate(Find(tree, "A"), Find(tree, "D"), true));
    EXPECT_TRUE(fs::exists(Root() + "One/a.mcd"));
    EXPECT_TRUE(fs::exists(Root() + "Two/a.mcd"));
    // After the copy above there are two templates named A, so this drop uses B, whose caption is
    // still unique.
    EXPECT_TRUE(frame.DropTemplate(Find(tree, "B"), Find(tree, "Two"), false));
    EXPECT_FALSE(fs::exists(Root() + "One/b.mcd"));
    EXPECT_TRUE(fs::exists(Root() + "Two/b.mcd"));
}

TEST_F(Templates, CategoryRenameKeepsTheHotKeysBelow) {
    // The template lies one level below the renamed folder, so the shortcut stays reachable only
    // if the paths of deeper templates are changed too.
    const AnsiString a = Make("Stare/sub/a.mcd", "A", "<a>", "", "</a>");
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    keys.AddHotKey(a, "A", 'A');
    TMacroCodeFrame frame;
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Stare"));
    texts = {"Nowe"};
    // On a category the edit button asks for a new name through the input box, which takes "Nowe"
    // from the queue.
    frame.BTN_EditMacroClick();
    EXPECT_TRUE(fs::exists(Root() + "Nowe/sub/a.mcd"));
    EXPECT_EQ(keys.GetHotKey(Root() + "Nowe/sub/a.mcd", "A"), 'A');
    // The root folder is not renamed, and ".." is no name.
    frame.TRE_MacroCode->setCurrentItem(frame.TRE_MacroCode->topLevelItem(0));
    texts = {"Inne"};
    frame.BTN_EditMacroClick();
    EXPECT_EQ(texts.size(), 1u);  // nothing was asked
    frame.TRE_MacroCode->setCurrentItem(Find(frame.TRE_MacroCode, "Nowe"));
    // Replaces the name left over from the root folder, so the box gets "..". The rename is then
    // refused with a message and the folder keeps its name.
    texts = {".."};
    frame.BTN_EditMacroClick();
    EXPECT_TRUE(fs::exists(Root() + "Nowe/sub/a.mcd"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Nie udało się zmienić nazwy kategorii!");
}

// ---- the template editor ----

class Editor : public Templates {
protected:
    // Builds an editor as its caller would: mode, file and name are set first, then the folder,
    // and LoadTemplate comes last because it fills the form from them. A second call destroys the
    // form before it, so an older pointer must not be used afterwards.
    TFRM_MacroCodeAdd* Open(bool editMode = false, const AnsiString& file = {}, const AnsiString& name = {}) {
        fs::create_directories(env.UserDataDir() / "Templates");
        form = std::make_unique<TFRM_MacroCodeAdd>();
        form->EditMode = editMode;
        form->MacroFileName = file;
        form->MacroName = name;
        form->SelectFolder(Root());
        form->LoadTemplate();
        return form.get();
    }
    // Sets a shortcut without Alt, which a test has to change itself. A null key, or one that the
    // list does not have, leaves no key selected.
    void Keys(bool shift, bool ctrl, const char* key) {
        form->CHK_Shift->setChecked(shift);
        form->CHK_Ctrl->setChecked(ctrl);
        form->LST_keys->setCurrentIndex(key ? form->LST_keys->findText(key) : -1);
    }
    std::unique_ptr<TFRM_MacroCodeAdd> form;
};

TEST_F(Editor, ShortcutChecks) {
    Make("other.mcd", "Inny", "<i>", "", "</i>");
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    keys.AddHotKey(Root() + "other.mcd", "Inny", kHotKeyCtrl | 'C');
    struct Case {
        bool shift, ctrl;
        const char* key;
        bool accepted;
        const char* message;
    };
    // In order: a combination that is not allowed, a modifier without a key, one that belongs to
    // another template, and two good ones. Refusals are compared by their exact message; for
    // accepted cases the last field is not used.
    const Case cases[] = {
        {false, true, "A", false, "Wybrany skrót jest nieprawidłowy!"},
        {true, false, nullptr, false, "Wybrany skrót jest nieprawidłowy. Zmodyfikuj go przed zaakceptowaniem szablonu!"},
        {false, true, "C", false, "Wybrany skrót jest już przypisany do szablonu \"Inny\"! Zmień wybrany skrót na inny."},
        {false, false, "A", true, ""},
        {false, true, "B", true, ""},
    };
    for (const Case& c : cases) {
        Open();
        form->EDT_MacroCodeName->setText("Nowy");
        form->DM_Left_Side->setPlainText("<x>");
        Keys(c.shift, c.ctrl, c.key);
        shown.clear();
        answers = {0};  // overwrite the file written by the case before
        EXPECT_EQ(form->Przycisk_OKClick(), c.accepted) << c.message;
        if (!c.accepted) ASSERT_FALSE(shown.empty()) << c.message;
        if (!c.accepted) EXPECT_EQ(shown.back(), c.message);
    }
    // Cases four and five save the same template with A and then Ctrl+B, so the later shortcut has
    // replaced the earlier one.
    EXPECT_EQ(keys.GetHotKey(Root() + "Nowy.mcd", "Nowy"), kHotKeyCtrl | 'B');
}

TEST_F(Editor, OrphanMarkerStopsOkUntilRemoved) {
    Open();
    form->EDT_MacroCodeName->setText("T");
    // The marker names x, but the form has no such variable. Without its markers "a%pvar%x%pvar%b"
    // becomes "ab".
    form->DM_Center->setPlainText("a%pvar%x%pvar%b");
    answers = {0};  // Yes, remove it
    // The press that removes the marker does not save yet: it brings the changed part to the front
    // and returns false. The next press finds nothing to ask about and writes the file.
    EXPECT_FALSE(form->Przycisk_OKClick());
    EXPECT_EQ(form->DM_Center->toPlainText(), "ab");
    EXPECT_EQ(form->GRP_MacroCode->currentWidget(), form->DCG_Center);
    EXPECT_TRUE(form->Przycisk_OKClick());
    EXPECT_TRUE(fs::exists(Root() + "T.mcd"));
}

TEST_F(Editor, RenameInEditModeReplacesTheFileAndMovesTheBinding) {
    const AnsiString old = Make("old.mcd", "Stary", "<s>", "", "</s>", 0, {{"v", "1", vkNumber, false}});
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    keys.AddHotKey(old, "Stary", kHotKeyAlt | 'S');
    Open(true, old, "Stary");
    EXPECT_TRUE(form->CHK_Alt->isChecked());
    EXPECT_EQ(form->LST_keys->currentText(), "S");
    form->EDT_MacroCodeName->setText(QString::fromUtf8("Mój link"));
    ASSERT_TRUE(form->Przycisk_OKClick());
    // The file name is derived from the template's name: ó loses its accent and the space is
    // written as its code 32, so "Mój link" gives "Moj32link".
    const AnsiString renamed = Root() + "Moj32link.mcd";
    EXPECT_FALSE(fs::exists(old));
    ASSERT_TRUE(fs::exists(renamed));
    EXPECT_EQ(keys.GetHotKey(old, "Stary"), 0);
    EXPECT_EQ(keys.GetHotKey(renamed, Txt("Mój link")), kHotKeyAlt | 'S');
    TMacroCode code;
    code.OpenCurrent(renamed);
    // The variable comes over into the new file with its value, although only the name was edited.
    EXPECT_EQ(code.GetVariableValue(0, false), "1");
    // Clearing the shortcut removes the binding.
    Open(true, renamed, Txt("Mój link"));
    Keys(false, false, nullptr);
    // Keys does not touch the Alt box, so it is cleared separately; otherwise Alt without a key
    // would remain.
    form->CHK_Alt->setChecked(false);
    ASSERT_TRUE(form->Przycisk_OKClick());
    // Reads the file again, so the check sees what the editor stored and not the bindings this
    // object already had.
    keys.LoadHotKeys();
    EXPECT_TRUE(keys.Items().empty());
}

TEST_F(Editor, VariablesAndBlocksRenamedEverywhereTheyAreNamed) {
    // Variable a occurs in the left part and inside block B, and marker B occurs in the right part
    // and inside block C. The two kinds of rename treat these places differently.
    const AnsiString file = Make("T.mcd", "T", "<%pvar%a%pvar%>", "", "%pblock%B%pblock%", 0, {{"a", "x", vkText, false}},
                                 {{"B", "[%pvar%a%pvar%]", true}, {"C", "%pblock%B%pblock%", true}});
    Open(true, file, "T");
    // a -> A is refused (the row's own name ignoring letter case); a -> b goes everywhere.
    form->RenameVariable(0, "A");
    EXPECT_EQ(shown.back(), "Zmienna o takiej nazwie już istnieje. Wybierz inną nazwę!");
    form->RenameVariable(0, "b");
    EXPECT_EQ(form->DM_Left_Side->toPlainText(), "<%pvar%b%pvar%>");
    // The block's own text keeps the variable's new name; renaming a block leaves markers
    // inside other blocks.
    form->RenameBlock(0, "D");
    // The marker in the right part follows the rename from B to D, while block C is still saved
    // with the old marker.
    EXPECT_EQ(form->DM_Right_Side->toPlainText(), "%pblock%D%pblock%");
    ASSERT_TRUE(form->Przycisk_OKClick());
    TMacroCode code;
    code.OpenCurrent(Root() + "T.mcd");
    EXPECT_EQ(code.GetBlockValue(0), "[%pvar%b%pvar%]");
    EXPECT_EQ(code.GetBlockValue(1), "%pblock%B%pblock%");
    EXPECT_EQ(code.GetVariableName(0), "b");
}

TEST_F(Editor, EditedVariableMovesToTheEnd) {
    const AnsiString file = Make("T.mcd", "T", "%pvar%a%pvar%%pvar%b%pvar%", "", "", 0,
                                 {{"a", "1", vkText, false}, {"b", "2", vkText, false}});
    Open(true, file, "T");
    // Replaces the fixture's runner, which would cancel the variable dialog. This one types a 3
    // and presses OK; TearDown removes it like the other.
    platform::SetModalRunner([](QDialog& d) {
        if (auto* v = dynamic_cast<TFRM_AddMacroVar*>(&d)) {
            v->EDT_Text->setText("3");
            return v->Przycisk_OKClick() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    form->INS_Variables->selectRow(0);
    form->BTN_VariableEditClick();
    ASSERT_TRUE(form->Przycisk_OKClick());
    TMacroCode code;
    code.OpenCurrent(file);
    // Editing puts the variable after the others: a, b becomes b, a, and the new value 3 goes with
    // the name.
    EXPECT_EQ(code.GetVariableName(1), "a");
    EXPECT_EQ(code.GetVariableValue(1, false), "3");
}

TEST_F(Editor, ListAndColourVariablesAsStored) {
    Open();
    form->EDT_MacroCodeName->setText("L");
    form->DM_Left_Side->setPlainText("%pvar%l%pvar%%pvar%k%pvar%");
    // The arguments are the name, the kind, whether it is hidden, the value and the entries of the
    // list.
    form->AddVariableRow("l", vkList, false, "jedna", {"jedna"});
    form->AddVariableRow("k", vkColor, false, "clNone", {});
    ASSERT_TRUE(form->Przycisk_OKClick());
    // The raw bytes are compared, so the stored form and its line ends are fixed and not only what
    // the reader makes of them.
    const std::string bytes = vorlan::test::ReadFileBytes(env.UserDataDir() / "Templates/L.mcd");
    EXPECT_NE(bytes.find("value=jedna#31#01\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("value=clNone\r\n"), std::string::npos) << bytes;
    TMacroCode code;
    code.OpenCurrent(Root() + "L.mcd");
    // On reading, the list variable gives its chosen entry and clNone gives #000000, although the
    // file keeps the word clNone.
    EXPECT_EQ(code.GetLeftSide(), "jedna#000000");
}

} // namespace
