/*
 * Works the tool dialogs directly through their public widgets and handlers, without a person or a
 * main window. A typical test builds a dialog, sets its controls, calls a button's handler and
 * then checks the collected messages, the files written or the settings object. Tests of
 * remembered choices build a second dialog after the first is gone, because state passes between
 * them through what the first one stored. Most input is written below the isolated root, so the
 * tools run on real files there.
 */
#include <gtest/gtest.h>

#include <deque>

#include <QMouseEvent>
#include <QTest>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/embrace_dialog.h"
#include "tools/ui/html_compress_dialog.h"
#include "tools/ui/script_formatter_dialog.h"
#include "tools/ui/lorem_ipsum_dialog.h"
#include "tools/ui/spelling_dialog.h"
#include "tools/ui/formatter_options_dialog.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include <QSpinBox>
#include "tools/ui/typography_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "foundation/user_data_folder.h"
#include <QLabel>
#include "tools/ui/xslt_wizard.h"
#include <QPushButton>
#include <QStackedWidget>
#include <QListWidget>
#include <QTreeWidget>

using namespace tools::ui;

namespace {

// Collects the text of messages sent through the message hook. The modal runner and the user data
// folder are not handled here; a test that needs them sets them itself.
class ToolDialogs : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetMessageHook([this](documents::TMessageKind, const documents::AnsiString&, const documents::AnsiString& text) {
            messages.push_back(text);
        });
    }
    // The hook writes into messages through this, so it is removed before the fixture is
    // destroyed.
    void TearDown() override { documents::SetMessageHook({}); }
    std::vector<documents::AnsiString> messages;
};

TEST_F(ToolDialogs, CompressorRemembersItsOptionsButNotAllLineEnds) {
    {
        THTMLCompressDlg dialog;
        EXPECT_TRUE(dialog.CHK_Tabs->isChecked());
        EXPECT_FALSE(dialog.CHK_Comments->isChecked());
        EXPECT_FALSE(dialog.RAD_Aktual->isEnabled());  // no document open
        dialog.CHK_Comments->setChecked(true);
        dialog.CHK_Tabs->setChecked(false);
        dialog.CHK_All_Enters->setChecked(true);
        // Cancelling does not discard the choices: the next dialog shows them again, except for
        // removing all line ends, which starts unchecked.
        dialog.reject();
    }
    THTMLCompressDlg again;
    EXPECT_TRUE(again.CHK_Comments->isChecked());
    EXPECT_FALSE(again.CHK_Tabs->isChecked());
    EXPECT_FALSE(again.CHK_All_Enters->isChecked());
}

TEST_F(ToolDialogs, CodeFormatReopensOnItsPagesAndRefusesWithoutADocument) {
    {
        // The inner scope is needed: neither accept nor reject is called, so the pages and the
        // mask are kept by the dialog's destruction, before the next one is built.
        TFRM_CodeFormat dialog;
        dialog.PGC_FormatSource->setCurrentWidget(dialog.TAB_Folders);
        dialog.PGC_FormatSettings->setCurrentWidget(dialog.TAB_Tidy);
        dialog.EDT_Ext->setText("*.php");
    }
    {
        TFRM_CodeFormat dialog;
        EXPECT_EQ(dialog.PGC_FormatSource->currentWidget(), dialog.TAB_Folders);
        EXPECT_EQ(dialog.PGC_FormatSettings->currentWidget(), dialog.TAB_Tidy);
        EXPECT_EQ(dialog.EDT_Ext->text(), "*.php");
        dialog.btnPrzycisk_OKClick();  // no folder listed
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], documents::Txt("Aby rozpocząć formatowanie kodu, należy określić folder(y)!"));
        // Each source page has its own condition: folders need an entry in the list, and the page
        // of open documents needs one that is open.
        dialog.PGC_FormatSource->setCurrentWidget(dialog.TAB_Open);
        dialog.btnPrzycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Aby użyć tej funkcji, musisz najpierw otworzyć dokument!"));
    }
}

TEST_F(ToolDialogs, ScriptOptionsGoToTheProgramSettings) {
    {
        TFRM_JsPhpFormatter dialog;
        // Choosing the mode decides which settings the dialog edits. The JavaScript ones must come
        // out unchanged.
        dialog.SetPhpMode();
        dialog.show();
        EXPECT_TRUE(dialog.CHK_BlockCloseInSeparateLine->isChecked());
        dialog.SPN_IndentSize->setValue(2);
        dialog.CHK_BlockCloseInSeparateLine->setChecked(false);
        dialog.accept();
    }
    // Read through the program settings rather than from the dialog, so this shows that accept has
    // stored the values.
    const tools::TScriptFormatter php = tools::TScriptFormatter::PhpFromSettings();
    EXPECT_EQ(php.IndentSize, 2);
    EXPECT_FALSE(php.BlockCloseInSeparateLine);
    // The indent of 2 was set for PHP only, so JavaScript still has 4.
    EXPECT_EQ(tools::TScriptFormatter::JavaScriptFromSettings().IndentSize, 4);
}

TEST_F(ToolDialogs, LoremGeneratesWhenInsertedEmptyAndFormatsLines) {
    TFRM_LoremIpsum dialog(nullptr, 5);
    dialog.RAD_Words->setChecked(true);
    EXPECT_FALSE(dialog.SPN_SentenceCount->isEnabled());
    // Three words give "Lorem ipsum dolor. ", closed with a full stop and a space inside the
    // paragraph.
    dialog.SPN_Count->setValue(3);
    dialog.CHK_RandomQuestions->setChecked(false);
    auto* ok = dialog.findChild<QToolButton*>("Przycisk_OK");
    ASSERT_TRUE(ok);
    // The text field is still empty, so the button generates the text first and then takes it as
    // the result.
    ok->click();
    EXPECT_EQ(dialog.Result, "<p>Lorem ipsum dolor. </p>");
    // Three lines, the middle one empty. The chosen form wraps each line by itself, so the empty
    // one gives a pair of quotes with nothing between them.
    dialog.MEM_Lorem->setPlainText("a\n\nb");
    const QList<QAction*> forms = ok->menu()->actions();
    ASSERT_EQ(forms.size(), 8);
    forms[6]->trigger();  // inside single quotes
    EXPECT_EQ(dialog.Result, "\t'a';\r\n\t'';\r\n\t'b';\r\n");
}

TEST_F(ToolDialogs, LoremEnterInsertsUnlessTyping) {
    TFRM_LoremIpsum dialog(nullptr, 9);
    dialog.BTN_GenerateClick();
    // The letter marks the user as typing in the field, and from then on Enter belongs to the text
    // and not to the dialog.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(dialog.MEM_Lorem, &letter);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(dialog.MEM_Lorem, &enter);  // a line break while typing
    // A result of 0 and an empty Result show that Enter has not closed the dialog.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.Result.empty());
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(dialog.MEM_Lorem, &copy);  // Ctrl ends the typing
    QApplication::sendEvent(dialog.MEM_Lorem, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Result.empty());
    // The inserted text uses CRLF line ends.
    EXPECT_NE(dialog.Result.find("\r\n"), std::string::npos);
}

TEST_F(ToolDialogs, EmbraceKeepsItsHistories) {
    {
        TFRM_Embrace dialog;
        EXPECT_EQ(dialog.EDT_LeftText->count(), 3);  // "#", "'", "//"
        dialog.EDT_LeftText->setEditText("<!--");
        // The same text goes on both sides, so the field for the right one is switched off.
        dialog.CHK_BothSides->setChecked(true);
        EXPECT_FALSE(dialog.EDT_RightText->isEnabled());
        // OK puts the typed text into the history: the three entries at the start become four, and
        // the new one is the current text next time.
        dialog.Przycisk_OKClick();
    }
    TFRM_Embrace again;
    EXPECT_EQ(again.EDT_LeftText->count(), 4);
    EXPECT_EQ(again.EDT_LeftText->currentText(), "<!--");
    EXPECT_TRUE(again.CHK_BothSides->isChecked());
}

TEST_F(ToolDialogs, TypographyRefusesAnEmptyWordList) {
    const auto file = env.Root() / "a.html";
    vorlan::test::WriteFileBytes(file, "kot i pies");
    TFRM_TypoCorr dialog;
    dialog.RAD_Files->setChecked(true);
    // The list of files is checked before the words, so this press reports the missing files
    // although nothing else is set yet.
    dialog.Przycisk_OKClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Aby rozpocząć korektę typograficzną, należy określić listę plików!"));
    dialog.LST_Files->addItem(QString::fromStdString(file.string()));
    // With every group of words switched off there is nothing to correct, and the run stops with a
    // message even though a file is listed.
    for (QCheckBox* c : {dialog.CHK_Spojn, dialog.CHK_Skrot, dialog.CHK_Liczby, dialog.CHK_Litery, dialog.CHK_Tytuly,
                         dialog.CHK_Zwroty, dialog.CHK_Other})
        c->setChecked(false);
    dialog.Przycisk_OKClick();
    EXPECT_EQ(messages.back(), documents::Txt("Nie wskazano żadnych wyrazów do korekty!"));
    dialog.CHK_Spojn->setChecked(true);
    dialog.Przycisk_OKClick();
    EXPECT_EQ(messages.back(), documents::Txt("Korekta typograficzna została wykonana."));
    // CHK_Spojn alone is enough to tie "i" to the next word: its space becomes &nbsp;, while the
    // space before it stays.
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), "kot i&nbsp;pies");
}

// Typography over listed files with typographic characters and the punctuation rule on:
// style sheets, scripts and PHP stay as written, and a quotation gets both its marks or
// neither, also where it meets a tag.
TEST_F(ToolDialogs, TypographyLeavesCodeAloneAndConvertsBothQuotes) {
    struct Case {
        const char* text;
        const char* corrected;
    };
    // The first four cases have spaces before punctuation or straight quotes inside code, which
    // must stay. In the second, the comma after the closing style tag is ordinary text again, so
    // "b , c" becomes "b, c". The last three have quotes that touch a tag on one or both sides.
    const std::vector<Case> cases = {
        {"<style>body { font-family: \"Times New Roman\"; }\r\np { content: \"abc\" ; }</style>",
         "<style>body { font-family: \"Times New Roman\"; }\r\np { content: \"abc\" ; }</style>"},
        {"<STYLE type=\"text/css\">a { color : red }</STYLE> b , c", "<STYLE type=\"text/css\">a { color : red }</STYLE> b, c"},
        {"<script>var s = \"a b\" ;</script>", "<script>var s = \"a b\" ;</script>"},
        {"<?php echo \"a b\" ; ?>", "<?php echo \"a b\" ; ?>"},
        {"<p>\"Cytat\" mam</p>", "<p>&#8222;Cytat&#8221; mam</p>"},
        {"<p>Mam \"kota\"</p>", "<p>Mam &#8222;kota&#8221;</p>"},
        {"<p>'x'</p>", "<p>&#8218;x&#8217;</p>"},
    };
    TFRM_TypoCorr dialog;
    dialog.RAD_Files->setChecked(true);
    dialog.CHK_TypoChar->setChecked(true);
    dialog.CHK_SpacesBeforeCommas->setChecked(true);
    dialog.CHK_Backup->setChecked(false);
    // Each case gets a file of its own, and a single run corrects all of them, so the numbers in
    // the names link the files to their cases.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto file = env.Root() / ("typo" + std::to_string(i) + ".html");
        vorlan::test::WriteFileBytes(file, cases[i].text);
        dialog.LST_Files->addItem(QString::fromStdString(file.string()));
    }
    dialog.Przycisk_OKClick();
    EXPECT_EQ(messages.back(), documents::Txt("Korekta typograficzna została wykonana."));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / ("typo" + std::to_string(i) + ".html")), cases[i].corrected)
            << cases[i].text;
}

// The user's word list by its buttons, a double click and the keys: no word twice in any
// letter case, several words deleted at once, the list cleared only after a yes.
TEST_F(ToolDialogs, TypographyWordListRefusesDuplicatesAndEditsOnDoubleClick) {
    std::deque<QString> typed;     // answers of the input boxes (none left: Cancel)
    std::deque<int> buttons;       // buttons pressed in the questions (0 Yes, 1 No)
    std::vector<std::string> boxes, captions;
    // Holds references to the local queues and lists above, so the runner is removed in the last
    // line of the test, before they go out of scope.
    platform::SetModalRunner([&](QDialog& d) {
        if (auto* box = dynamic_cast<foundation::TDlg_Rename*>(&d)) {
            captions.push_back(box->windowTitle().toStdString());
            if (typed.empty()) return int(QDialog::Rejected);
            box->Edit_Nazwa->setText(typed.front());
            typed.pop_front();
            return int(QDialog::Accepted);
        }
        if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&d)) {
            boxes.push_back(task->Content().toStdString());
            const int button = buttons.empty() ? 0 : buttons.front();
            if (!buttons.empty()) buttons.pop_front();
            // Clears the result before the click, so that what is returned comes from the button.
            task->setResult(0);
            task->Button(std::min<int>(button, task->ButtonCaptions().size() - 1))->click();
            return task->result();
        }
        return int(QDialog::Rejected);
    });
    TFRM_TypoCorr dialog;
    dialog.show();
    dialog.GRP_CodeFormat->setCurrentIndex(1);  // "Ustawienia korekty"
    dialog.CHK_Other->setChecked(true);
    // Lets the shown page finish its layout, so that the rows have real positions for the clicks
    // below.
    QApplication::processEvents();
    QListWidget* list = dialog.LST_Other;
    // Removes the words the dialog starts with, so the checks can compare the whole list.
    list->clear();
    const auto words = [list] {
        QStringList all;
        for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
        return all.join(',').toStdString();
    };
    auto* add = dialog.findChild<QPushButton*>("BTN_Other_Add");
    auto* del = dialog.findChild<QPushButton*>("BTN_Other_Del");
    auto* clear = dialog.findChild<QPushButton*>("BTN_Other_Clear");
    ASSERT_TRUE(add && del && clear);

    typed = {"  oraz  ", "ORAZ", "", "lecz"};
    // The three presses use up the first three texts. "lecz" is left in the queue for the Insert
    // key.
    for (int i = 0; i < 3; ++i) add->click();  // trimmed; the same word in capitals refused; empty ignored
    EXPECT_EQ(words(), "oraz");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Ten wyraz jest już na liście!");
    EXPECT_EQ(captions[0], "Dodawanie nowego wyrazu");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Insert);  // Insert adds too
    // The list keeps alphabetical order, so "lecz" stands before "oraz" although it was added
    // later.
    EXPECT_EQ(words(), "lecz,oraz");

    // A double click edits: a change of letter case only, a word listed already, a new word.
    const auto doubleClick = [list](int row) {
        // Rows may have changed since the last click, so pending layout work is done before the
        // position is read.
        QApplication::processEvents();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QWidget* viewport = list->viewport();
        const QPoint global = viewport->mapToGlobal(at);
        // The full series of a real double click, sent to the viewport because that is the part of
        // the list that receives the mouse.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // When a button is released it is no longer held, so the state of the buttons is empty
            // for these events.
            const bool release = type == QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton, release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        QApplication::processEvents();
    };
    // Differs from the word in the row only in letter case, and the list stays as it was.
    typed = {"Lecz"};
    doubleClick(0);
    EXPECT_EQ(words(), "lecz,oraz");
    EXPECT_EQ(captions.back(), "Edycja wyrazu");
    typed = {"Oraz"};
    doubleClick(0);
    EXPECT_EQ(words(), "lecz,oraz");
    // One box came from adding "ORAZ"; the two edits since then have added only one more.
    EXPECT_EQ(boxes.size(), 2u);
    typed = {"albo"};
    doubleClick(0);
    EXPECT_EQ(words(), "albo,oraz");

    // Every selected word goes; Ctrl+A and Delete empty the list.
    typed = {"czy"};
    add->click();
    list->clearSelection();
    list->item(0)->setSelected(true);
    // The list is albo, czy, oraz at this point. Rows 0 and 2 are not neighbours, so deleting has
    // to cope with rows that shift as others go.
    list->item(2)->setSelected(true);
    del->click();
    EXPECT_EQ(words(), "czy");
    typed = {"bo"};
    add->click();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(words(), "");

    // "Wyczyść" asks first; No keeps the list.
    typed = {"lub"};
    add->click();
    // The first press of the button gets No and the second Yes, so both answers are tried on the
    // same word.
    buttons = {1, 0};
    clear->click();
    EXPECT_EQ(words(), "lub");
    EXPECT_EQ(boxes.back(), "Czy na pewno chcesz usunąć listę wyrazów?");
    clear->click();
    EXPECT_EQ(words(), "");
    // The fixture does not reset the runner, and this one refers to locals that end here.
    platform::SetModalRunner({});
}

TEST_F(ToolDialogs, TypographyGoesThroughTheMatchingFilesOfListedFoldersAndKeepsItsLists) {
    const auto site = env.Root() / "site";
    std::filesystem::create_directories(site / "sub");
    for (const char* name : {"a.html", "b.txt", "sub/c.html"}) vorlan::test::WriteFileBytes(site / name, "kot i pies");
    const QString folder = QString::fromStdString(site.string());
    {
        TFRM_TypoCorr dialog;
        dialog.RAD_Folder->setChecked(true);
        dialog.LST_Folders->addItem(folder);
        // This folder does not exist. The run passes over it and still ends with the usual
        // message, and the entry stays in the list for the next dialog.
        dialog.LST_Folders->addItem(QString::fromStdString((env.Root() / "gone").string()));
        dialog.EDT_Ext->setText("*.html");
        // Without subfolders sub/c.html stays as it was, although it matches the mask; b.txt lies
        // in the folder itself but fails the mask.
        dialog.CHK_PodFold->setChecked(false);
        dialog.LST_Other->clear();
        // Added in the wrong order on purpose: the next dialog lists "ale" before "źdźbło", so the
        // words come back sorted and with their Polish letters intact.
        dialog.LST_Other->addItem(QString::fromUtf8("źdźbło"));
        dialog.LST_Other->addItem("ale");
        dialog.Przycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Korekta typograficzna została wykonana."));
    }
    EXPECT_EQ(vorlan::test::ReadFileBytes(site / "a.html"), "kot i&nbsp;pies");
    EXPECT_EQ(vorlan::test::ReadFileBytes(site / "b.txt"), "kot i pies");
    EXPECT_EQ(vorlan::test::ReadFileBytes(site / "sub/c.html"), "kot i pies");
    TFRM_TypoCorr again;
    ASSERT_EQ(again.LST_Folders->count(), 2);
    EXPECT_EQ(again.LST_Folders->item(0)->text(), folder);
    ASSERT_EQ(again.LST_Other->count(), 2);
    EXPECT_EQ(again.LST_Other->item(0)->text(), "ale");
    EXPECT_EQ(again.LST_Other->item(1)->text(), QString::fromUtf8("źdźbło"));
}

TEST_F(ToolDialogs, XsltWizardChecksEachPageAndRunsAFile) {
    const auto in = env.Root() / "in";
    const auto out = env.Root() / "out";
    std::filesystem::create_directories(out);
    // The sheet is declared with a relative name, which has to be resolved from the folder of the
    // XML file and not from the working folder.
    vorlan::test::WriteFileBytes(in / "a.xml", "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?><a>zażółć</a>");
    vorlan::test::WriteFileBytes(in / "s.xsl",
                                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                 "<xsl:output method=\"text\" encoding=\"UTF-8\"/>"
                                 "<xsl:template match=\"/\">[<xsl:value-of select=\"/a\"/>]</xsl:template></xsl:stylesheet>");
    TFRM_XsltWizard wizard;
    EXPECT_TRUE(wizard.RAD_Source_File->isChecked());  // no document open
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_2A);
    // The wizard checks the page it is on before going further. Without a file name it gives a
    // message and stays, so the same button works once the name is set.
    wizard.BTN_DalejClick();
    EXPECT_EQ(messages.back(), documents::Txt("Musisz wskazać plik XML, który zostanie przekształcony!"));
    wizard.EDT_Filename->setText(QString::fromStdString((in / "a.xml").string()));
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_3A);
    // The declared sheet, beside the file.
    EXPECT_EQ(wizard.EDT_XSLT_Filename->text().toStdString(), (in / "s.xsl").string());
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_4);
    wizard.EDT_TargetFolder->setText(QString::fromStdString(out.string()));
    // The result takes the source's name with a new extension: a.xml becomes a.htm in the target
    // folder.
    wizard.RAD_Names_NewExt->setChecked(true);
    // This press leaves the last page of choices, runs the transformation and goes straight to the
    // report.
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_6);
    ASSERT_EQ(wizard.LST_Report->topLevelItemCount(), 1);
    EXPECT_EQ(wizard.LST_Report->topLevelItem(0)->text(3), QString::fromUtf8("OK:  plik przekształcony"));
    // The sheet's output is plain text in UTF-8, so the file has only the brackets and the
    // element's value, with no XML declaration.
    EXPECT_EQ(vorlan::test::ReadFileBytes(out / "a.htm"), "[zażółć]");
    EXPECT_TRUE(wizard.Przycisk_OK->isEnabled());
}

TEST_F(ToolDialogs, SpellingDialogWalksTheWordsOfAPolishText) {
    // The words added by the user are kept below this folder, so it is set before the spelling
    // engine is made.
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    std::filesystem::create_directories(env.UserDataDir() / "Settings/Dictionaries");
    auto engine = editor::THunspellEngine::ForLanguage("pl_PL");
    editor::TCustomMemoSource model;
    // The first misspelling occurs twice, in two lines and once right after a tag, so that
    // replacing all can be told from replacing one.
    model.Lines().SetTextStr(documents::Txt("<p>Mam pienkny dom.</p>\r\n<p>pienkny ogród, Vorlanowy kot i ksionżka.</p>"));
    TSpellDlg dialog(model, *engine);
    ASSERT_TRUE(dialog.NextWord());
    EXPECT_EQ(dialog.CurrentWord(), documents::Txt("pienkny"));
    // The dialog selects the word it has stopped at in the text model, and a replacement works on
    // that place.
    EXPECT_EQ(editor::GetSelText(model), documents::Txt("pienkny"));
    EXPECT_EQ(dialog.EDT_Replace->text(), QString::fromUtf8("piękny"));  // the first proposal
    // Corrects both places and moves on by itself. The second "pienkny" is no longer met, so the
    // next stop is "Vorlanowy".
    dialog.ReplaceAll();
    EXPECT_EQ(dialog.CurrentWord(), documents::Txt("Vorlanowy"));
    // The word is accepted from now on and the walk continues; the text itself is not changed.
    dialog.AddToDictionary();
    EXPECT_EQ(dialog.CurrentWord(), documents::Txt("ksionżka"));
    // The replacement comes from this field, so a typed word takes precedence over the proposal.
    dialog.EDT_Replace->setText(QString::fromUtf8("książka"));
    dialog.Replace();
    EXPECT_TRUE(dialog.Finished());
    EXPECT_EQ(model.Lines().GetTextStr(),
              documents::Txt("<p>Mam piękny dom.</p>\r\n<p>piękny ogród, Vorlanowy kot i książka.</p>"));
    EXPECT_NE(vorlan::test::ReadFileBytes(env.UserDataDir() / "Settings/Dictionaries/user.dic").find("Vorlanowy"), std::string::npos);
}

TEST_F(ToolDialogs, XsltWizardFolderSourceLeavesCompanionAndTemporaryFiles) {
    const auto in = env.Root() / "src";
    const auto out = env.Root() / "dst";
    std::filesystem::create_directories(out);
    // Four files, of which one may be transformed. The others fall out for different reasons: a
    // companion file, a temporary one and one in a subfolder.
    for (const char* name : {"a.xml", "a.xml.add", "VORTEMP.xml", "sub/b.xml"}) vorlan::test::WriteFileBytes(in / name, "<a>x</a>");
    vorlan::test::WriteFileBytes(env.Root() / "s.xsl",
                                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                 "<xsl:output method=\"text\"/><xsl:template match=\"/\">ok</xsl:template></xsl:stylesheet>");
    TFRM_XsltWizard wizard;
    wizard.RAD_Source_Folders->setChecked(true);
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_2B);
    wizard.LST_Folders->addItem(QString::fromStdString(in.string()));
    // The mask lets *.add through on purpose, so a.xml.add is left out by the rule for companion
    // files and not by its extension.
    wizard.EDT_Folder_Extensions->setText("*.xml;*.add");
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_3B);
    wizard.RAD_XSLT_Selected->setChecked(true);
    // With a chosen sheet but no path the wizard gives a message and does not go on, so the press
    // is repeated after the path is set.
    wizard.BTN_DalejClick();
    EXPECT_EQ(messages.back(), documents::Txt("Musisz wskazać arkusz XSLT, za pomocą którego zostanie wykonane przekształcenie!"));
    wizard.EDT_XSLT_Selected->setText(QString::fromStdString((env.Root() / "s.xsl").string()));
    wizard.BTN_DalejClick();
    wizard.EDT_TargetFolder->setText(QString::fromStdString(out.string()));
    wizard.BTN_DalejClick();
    ASSERT_EQ(wizard.LST_Report->topLevelItemCount(), 1);  // only a.xml; no subfolders asked for
    // No naming option was touched, so the result keeps the name of the source, in the other
    // folder.
    EXPECT_EQ(vorlan::test::ReadFileBytes(out / "a.xml"), "ok");
    // Going back from the report leads to the page with the target folder, so the run can be
    // repeated with other choices.
    wizard.BTN_WsteczClick();
    EXPECT_EQ(wizard.Pages->currentWidget(), wizard.TAB_4);
}

TEST_F(ToolDialogs, HtmlFormatterOptionsEditThePreset) {
    // The dialog changes this object while it is open, as the checks before accept show, so it has
    // to live longer than the dialog.
    tools::THtmlFormatterSettings preset;
    tools::THtmlTagSetting p;
    p.Name = "P";
    p.Opening_EmptyLinesAfter = 5;
    preset.Tags.push_back(p);
    TFRM_HtmlFormatter dialog(preset);
    // The tag P and, in row 0, the entry for the remaining tags, which is not one of the preset's
    // Tags.
    ASSERT_EQ(dialog.LST_Tags->count(), 2);
    EXPECT_EQ(dialog.LST_Tags->item(0)->text(), QString::fromUtf8("(pozostałe znaczniki)"));
    EXPECT_FALSE(dialog.LST_Spacing[0]->isEnabled());  // nothing selected
    dialog.LST_Tags->setCurrentRow(1);
    // Entry 3 of the list means a number of empty lines, and the number itself stands in the spin
    // box beside it.
    EXPECT_EQ(dialog.LST_Spacing[1]->currentIndex(), 3);  // 5 empty lines
    EXPECT_EQ(dialog.SPN_Spacing[1]->value(), 5);
    dialog.RAD_PreserveExistingSpacing_0->setChecked(true);
    // The kinds of spacing that are not a count are stored as negative numbers in the same field:
    // this entry gives -2.
    dialog.LST_Spacing[1]->setCurrentIndex(1);  // "ewentualna spacja"
    EXPECT_EQ(preset.Tags[0].Opening_EmptyLinesAfter, -2);
    EXPECT_FALSE(preset.Tags[0].PreserveExistingSpacing);
    // Keeping an element's content makes the settings for its inside pointless, so they are
    // disabled; the spacing before the opening tag stays available.
    dialog.CHK_PreserveTagContent->setChecked(true);
    EXPECT_FALSE(dialog.CHK_IndentSize_1->isEnabled());
    EXPECT_FALSE(dialog.LST_Spacing[1]->isEnabled());  // the spacing inside the element
    EXPECT_TRUE(dialog.LST_Spacing[0]->isEnabled());
    EXPECT_EQ(preset.Tags[0].Opening_EmptyLinesAfter, -2);  // kept in the setting
    EXPECT_FALSE(dialog.RenameSelected("p"));               // only the letter case
    // Adding takes a name that is already listed, so the preset goes from one tag to two.
    dialog.AddTag("p");
    EXPECT_EQ(preset.Tags.size(), 2u);
    dialog.LST_Tags->setCurrentRow(1);
    EXPECT_TRUE(dialog.RenameSelected("div"));
    // Typed as "div" and listed in capitals.
    EXPECT_EQ(dialog.LST_Tags->currentItem()->text(), "DIV");
    dialog.DeleteSelected();
    EXPECT_EQ(preset.Tags.size(), 1u);
    // The case of tags can be chosen only when their formatting is not preserved, so this box has
    // to be cleared first.
    dialog.CHK_PreserveTagFormatting->setChecked(false);
    EXPECT_TRUE(dialog.RAD_TagCase_Upper->isEnabled());
    dialog.RAD_TagCase_Upper->setChecked(true);
    dialog.accept();
    // The value 0 stands for capitals.
    EXPECT_EQ(preset.TagCase, 0);
    EXPECT_FALSE(preset.PreserveTagFormatting);
}

TEST_F(ToolDialogs, CssAndTidyOptionsGoBackAsShown) {
    TFRM_CssFormatter css;
    css.LoadOptions(tools::NewCssPreset());
    EXPECT_TRUE(css.RAD_SelectorCase_Upper->isChecked());
    EXPECT_TRUE(css.RAD_PropertyCase_Upper->isChecked());
    // With all properties in one line there is nothing to indent, so the indent field is switched
    // off.
    css.RAD_PropertiesInSingleLine->setChecked(true);
    EXPECT_FALSE(css.SPN_IndentSize->isEnabled());
    language::CssFormatOptions back;
    // Stored into a fresh object, so the values come from the controls and not from the preset
    // that was loaded.
    css.StoreOptions(back);
    EXPECT_TRUE(back.PropertiesInSingleLine);
    EXPECT_EQ(back.SelectorCase, 0);

    TDLG_TidyOptions tidy;
    tools::TTidyOptions options;
    // Zero means no wrapping. The dialog shows it as a cleared box, and storing has to turn the
    // cleared box back into 0.
    options.Wrap = 0;
    options.Doctype = 4;
    options.Doctype_Fpi = "-//W3C//DTD HTML 4.01//EN";
    options.Clean = true;
    tidy.LoadOptions(options);
    EXPECT_FALSE(tidy.CHK_Wrap->isChecked());
    // Check finds a box by the name of its option, so the many yes-or-no options need no member of
    // their own here.
    EXPECT_TRUE(tidy.Check("Clean")->isChecked());
    tidy.Check("Quote_Nbsp")->setChecked(false);
    // Starts from the defaults, so Clean and the document type can only have arrived through the
    // dialog.
    tools::TTidyOptions stored;
    tidy.StoreOptions(stored);
    EXPECT_EQ(stored.Wrap, 0);
    EXPECT_EQ(stored.Doctype, 4);
    EXPECT_EQ(stored.Doctype_Fpi, options.Doctype_Fpi);
    EXPECT_TRUE(stored.Clean);
    EXPECT_FALSE(stored.Quote_Nbsp);
}

} // namespace
