// The extended search dialog opened from the window built with the program's plug-ins: its
// editors' tools (variables, clearing, the document's selection, the two stored toggles,
// pages by keyboard, rolling up, help), a find and a replace run on the active document,
// and the search presets.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextOption>
#include <QToolButton>

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/input_dialog.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "task_dialog_script.h"
#include "tools/extended_searcher.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/extended_search_page.h"

namespace {

namespace fs = std::filesystem;
using tools::ui::TExtSzukDlg;

constexpr const char* kPresets = "Windows\\ExtSzukDlg\\Presets";

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ExtendedSearchWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* input = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                if (inputs.empty()) return static_cast<int>(QDialog::Rejected);
                input->Edit_Nazwa->setText(QString::fromUtf8(inputs.front().c_str()));
                inputs.pop_front();
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked);
            return static_cast<int>(QDialog::Rejected);
        });
        foundation::SetHelpTopicHook([this](int topic) { topics.push_back(topic); });
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
    }
    void TearDown() override {
        CloseDialog();
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::SetHelpTopicHook({});
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    void Open(const std::string& text, const std::string& name = "page.html") {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
    }
    editor::TCustomMemoSource& Model() {
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    std::string Text() { return documents::FileObjects().GetText(documents::FileObjects().GetActiveIndex()); }
    TExtSzukDlg& Dialog() {
        QAction* a = window->Action("MMNU_Szukaj_ExtSzukZam");
        EXPECT_NE(a, nullptr);
        a->setEnabled(true);
        a->trigger();
        TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    void CloseDialog() {
        if (TExtSzukDlg* dialog = tools::ui::ExtSzukDlg()) dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QAction* Item(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }
    QStringList PresetNames(TExtSzukDlg& d) {
        QStringList names;
        for (int i = 0; i < d.LST_SzukajPresets->count(); ++i) names << d.LST_SzukajPresets->itemText(i);
        return names;
    }
    void ChoosePreset(TExtSzukDlg& d, const char* name) {
        const int index = d.LST_SzukajPresets->findText(U(name));
        ASSERT_GE(index, 0) << name;
        d.LST_SzukajPresets->setCurrentIndex(index);
        emit d.LST_SzukajPresets->activated(index);
    }

    std::unique_ptr<app::TMainFormx> window;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<std::string> inputs;
    std::vector<std::string> asked;
    std::vector<int> topics;

private:
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
};

// The variables menu writes its variable into the replace text; the clear menu, the
// document's selection, copying and swapping work on the two editors.
TEST_F(ExtendedSearchWindow, TheEditorsToolsFillAndClearTheTwoTexts) {
    Open("abc DEF ghi");
    editor::SetSelStart(Model(), 4);
    editor::SetSelLength(Model(), 3);
    TExtSzukDlg& d = Dialog();

    const struct {
        const char* item;
        const char* variable;
    } variables[] = {{"TBItem1", "%vor_filename%"},         {"TBItem2", "%vor_filefullpath%"},
                     {"TBItem3", "%vor_filepath%"},         {"TBItem4", "%vor_filerelfullpath%"},
                     {"TBItem12", "%vor_filerelpath%"},     {"TBItem5", "%vor_filedatetime%"},
                     {"TBItem9", "%vor_filestatus%"},       {"TBItem10", "%vor_filecomment%"},
                     {"TBItem11", "%vor_filelastmodifiedby%"}, {"TBItem6", "%vor_date%"},
                     {"TBItem7", "%vor_time%"},             {"TBItem8", "%vor_datetime%"}};
    ASSERT_NE(d.BTN_Variables->menu(), nullptr);
    int separators = 0;
    for (QAction* a : d.PMNU_Variables->actions()) separators += a->isSeparator();
    EXPECT_EQ(separators, 2);
    for (const auto& v : variables) {
        d.MemoReplace->setPlainText("[x]");
        QTextCursor at = d.MemoReplace->textCursor();
        at.setPosition(1);
        d.MemoReplace->setTextCursor(at);
        QAction* item = Item(d.PMNU_Variables, v.item);
        ASSERT_NE(item, nullptr) << v.item;
        item->trigger();
        EXPECT_EQ(d.MemoReplace->toPlainText(), "[" + U(v.variable) + "x]") << v.item;
    }
    EXPECT_EQ(Item(d.PMNU_Variables, "TBItem4")->text(),
              U("Wartość zmiennej: Nazwa pliku ze ścieżką względną (tylko projekt WWW)"));

    // The document's selection into either text, at its cursor.
    d.MemoSearch->setPlainText("<>");
    QTextCursor inside = d.MemoSearch->textCursor();
    inside.setPosition(1);
    d.MemoSearch->setTextCursor(inside);
    d.BTN_PasteMainToSearch->click();
    EXPECT_EQ(d.MemoSearch->toPlainText(), "<DEF>");
    d.MemoReplace->clear();
    d.BTN_PasteMainToReplace->click();
    EXPECT_EQ(d.MemoReplace->toPlainText(), "DEF");

    // Clear: the search text, the replace text, both.
    const struct {
        const char* item;
        bool searchLeft, replaceLeft;
    } clears[] = {{"TBI_Clear_Find", false, true}, {"TBI_Clear_Replace", true, false}, {"TBI_Clear_Both", false, false}};
    for (const auto& c : clears) {
        d.MemoSearch->setPlainText("s");
        d.MemoReplace->setPlainText("r");
        ASSERT_NE(Item(d.PMNU_Clear, c.item), nullptr) << c.item;
        Item(d.PMNU_Clear, c.item)->trigger();
        EXPECT_EQ(!d.MemoSearch->toPlainText().isEmpty(), c.searchLeft) << c.item;
        EXPECT_EQ(!d.MemoReplace->toPlainText().isEmpty(), c.replaceLeft) << c.item;
    }
}

// Ctrl+Shift+R with text selected in the document puts it into the search text, also when
// the window is already open; without a selection the search text stays.
TEST_F(ExtendedSearchWindow, TheKeyTakesTheDocumentsSelectionIntoTheSearchText) {
    Open("abc DEF\r\nghi");
    auto press = [this] {
        QApplication::setActiveWindow(window.get());
        window->Editor()->setFocus();
        QTest::keyClick(window->Editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
    };
    struct Case {
        int start, length;
        const char* search;
    };
    const Case cases[] = {{4, 3, "DEF"}, {0, 3, "abc"}, {4, 5, "DEF\ng"}, {2, 0, "DEF\ng"}};
    for (const Case& c : cases) {
        editor::SetSelStart(Model(), c.start);
        editor::SetSelLength(Model(), c.length);
        press();
        TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr) << c.search;
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->MemoSearch->toPlainText().toStdString(), c.search);
    }
}

// The word-wrap and special-character toggles act on both editors and come back at the
// next opening; Ctrl+Tab goes round the pages; rolling up leaves only the buttons; Help
// opens the dialog's topic.
TEST_F(ExtendedSearchWindow, TogglesPagesRollingUpAndHelp) {
    Open("x");
    {
        TExtSzukDlg& d = Dialog();
        EXPECT_FALSE(d.BTN_Editor_WordWrap->isChecked());
        EXPECT_EQ(d.MemoSearch->lineWrapMode(), QPlainTextEdit::NoWrap);
        d.BTN_Editor_WordWrap->click();
        d.BTN_Editor_ShowSpecialChars->click();
        for (QPlainTextEdit* e : {d.MemoSearch, d.MemoReplace}) {
            EXPECT_EQ(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            EXPECT_TRUE(e->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
        }
        CloseDialog();
    }
    EXPECT_TRUE(foundation::ReadSettingBool("Windows\\ExtSzukDlg", "WordWrap", false));
    EXPECT_TRUE(foundation::ReadSettingBool("Windows\\ExtSzukDlg", "ShowSpecialChars", false));
    TExtSzukDlg& d = Dialog();
    EXPECT_TRUE(d.BTN_Editor_WordWrap->isChecked());
    EXPECT_TRUE(d.BTN_Editor_ShowSpecialChars->isChecked());
    EXPECT_EQ(d.MemoReplace->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(d.MemoReplace->document()->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators);

    // Pages by keyboard, round both ways; the search page focuses the search text.
    d.RAD_Szuk->setChecked(true);
    d.GRP_ExtSzuk->setCurrentWidget(d.DCBAR_Settings);
    d.activateWindow();
    QApplication::processEvents();
    QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.GRP_ExtSzuk->currentWidget(), d.DCBAR_Search);
    EXPECT_EQ(QApplication::focusWidget(), d.MemoSearch);
    d.ACT_NextTab->trigger();
    EXPECT_EQ(d.GRP_ExtSzuk->currentWidget(), d.DCBAR_Settings);
    d.ACT_PrevTab->trigger();
    EXPECT_EQ(d.GRP_ExtSzuk->currentWidget(), d.DCBAR_Search);

    // Rolled up to the row of buttons, then back to the height it had.
    d.resize(d.width(), 600);
    QApplication::processEvents();
    const int before = d.height();
    d.BTN_RollUp->click();
    EXPECT_TRUE(d.BTN_RollUp->isChecked());
    EXPECT_EQ(d.BTN_RollUp->text(), U("Rozwiń okno"));
    EXPECT_FALSE(d.GRP_ExtSzuk->isVisible());
    EXPECT_LT(d.height(), before - 200);
    EXPECT_TRUE(d.BTN_RollUp->isEnabled());
    d.BTN_RollUp->click();
    EXPECT_EQ(d.BTN_RollUp->text(), U("Zwiń okno"));
    EXPECT_TRUE(d.GRP_ExtSzuk->isVisible());
    EXPECT_EQ(d.height(), before);

    d.Przycisk_Pomoc->click();
    EXPECT_EQ(topics, std::vector<int>{240});
}

// Find and replace in the active document through the dialog: the replace asks first, a
// "No" changes nothing, a "Yes" replaces every hit; a find lists its hits.
TEST_F(ExtendedSearchWindow, FindAndReplaceRunOnTheActiveDocument) {
    Open("cat dog Cat cat\r\n");
    TExtSzukDlg& d = Dialog();
    d.RAD_Otwarty->setChecked(true);
    d.RAD_Szuk->setChecked(true);
    d.CHK_Normal->setChecked(true);
    d.CHK_MatchCase->setChecked(true);
    d.MemoSearch->setPlainText("cat");
    d.MemoReplace->setPlainText("bird");

    d.Przycisk_OK->click();
    EXPECT_EQ(tools::ExtSearcher().Results.size(), 2u);
    EXPECT_EQ(tools::ExtSearcher().Properties.Value("Search"), "cat");

    asked.clear();
    answers = {QMessageBox::No};
    d.BTN_Zamien->click();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "Użycie tej opcji ma wpływ na zawartość dokumentu, kontynuować?");
    EXPECT_EQ(Text(), "cat dog Cat cat\r\n");

    answers = {QMessageBox::Yes};
    d.BTN_Zamien->click();
    EXPECT_EQ(Text(), "bird dog Cat bird\r\n");

    // Without letter case and as whole words only.
    d.CHK_MatchCase->setChecked(false);
    d.CHK_WholeWordsOnly->setChecked(true);
    d.MemoSearch->setPlainText("BIRD");
    d.MemoReplace->setPlainText("owl");
    answers = {QMessageBox::Yes};
    d.BTN_Zamien->click();
    EXPECT_EQ(Text(), "owl dog Cat owl\r\n");
}

// The five presets of the first opening; choosing fills the texts (the address preset on
// four lines); adding checks the name and stores both texts; deleting removes both values;
// deleted defaults do not come back.
TEST_F(ExtendedSearchWindow, PresetsAddChooseDeleteAndTheFiveDefaults) {
    Open("x");
    {
        TExtSzukDlg& d = Dialog();
        EXPECT_EQ(PresetNames(d), (QStringList{U("(własny)"), U("Adresy e-mail"), U("Adresy URL (HTTP/FTP)"),
                                               U("Arkusze stylów"), U("Numery telefonów (format międzynarodowy)"),
                                               U("Znaczniki skryptowe")}));
        EXPECT_FALSE(d.BTN_SzukajPreset_Del->isEnabled());

        d.MemoReplace->setPlainText("keep");
        ChoosePreset(d, "Adresy URL (HTTP/FTP)");
        EXPECT_EQ(d.MemoSearch->toPlainText().split('\n').size(), 4);
        EXPECT_TRUE(d.MemoSearch->toPlainText().startsWith("(?i)\n(FTP|HTTP)://\n"));
        EXPECT_EQ(d.MemoReplace->toPlainText(), "keep");  // no replacement stored
        EXPECT_TRUE(d.BTN_SzukajPreset_Del->isEnabled());

        // A name starting with a character up to "(" and a name already there are refused.
        d.MemoSearch->setPlainText("a\nb");
        d.MemoReplace->setPlainText("c");
        const struct {
            const char* name;
            const char* refusal;
        } refused[] = {{" spacja", "Podano nieprawidłową nazwę szablonu!"},
                       {"(nawias", "Podano nieprawidłową nazwę szablonu!"},
                       {"adresy E-MAIL", "Szablon o takiej nazwie już istnieje!"}};
        for (const auto& r : refused) {
            asked.clear();
            inputs = {r.name};
            d.BTN_SzukajPreset_Add->click();
            ASSERT_EQ(asked.size(), 1u) << r.name;
            EXPECT_EQ(asked[0], r.refusal) << r.name;
        }
        EXPECT_EQ(d.LST_SzukajPresets->count(), 6);
        inputs = {"Mój wzór"};
        d.BTN_SzukajPreset_Add->click();
        EXPECT_EQ(d.LST_SzukajPresets->currentText(), U("Mój wzór"));
        const std::string key = platform::QStringToAnsi(U("Mój wzór"));
        EXPECT_EQ(foundation::ReadSettingString(kPresets, key, "?"), "a%1310%b");
        EXPECT_EQ(foundation::ReadSettingString(kPresets, key + "_down", "?"), "c");

        // Chosen again later: both texts come back.
        d.MemoSearch->clear();
        d.MemoReplace->clear();
        ChoosePreset(d, "Mój wzór");
        EXPECT_EQ(d.MemoSearch->toPlainText(), "a\nb");
        EXPECT_EQ(d.MemoReplace->toPlainText(), "c");

        // A preset whose value went missing is reported.
        foundation::DeleteSettingValue(kPresets, platform::Utf8ToAnsi("Arkusze stylów"));
        asked.clear();
        ChoosePreset(d, "Arkusze stylów");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "Wskazany szablon wyszukiwania nie istnieje!");

        // Deleting every default.
        for (const char* name : {"Adresy e-mail", "Adresy URL (HTTP/FTP)", "Arkusze stylów",
                                 "Numery telefonów (format międzynarodowy)", "Znaczniki skryptowe"}) {
            ChoosePreset(d, name);
            d.BTN_SzukajPreset_Del->click();
            EXPECT_EQ(d.LST_SzukajPresets->currentIndex(), 0);
            EXPECT_FALSE(d.BTN_SzukajPreset_Del->isEnabled());
        }
        EXPECT_EQ(PresetNames(d), (QStringList{U("(własny)"), U("Mój wzór")}));
        CloseDialog();
    }
    TExtSzukDlg& d = Dialog();
    EXPECT_EQ(PresetNames(d), (QStringList{U("(własny)"), U("Mój wzór")}));
}

// The dialog opens at no more than the screen's size (or its least size where the screen is
// smaller still), its least size fits a 1024-pixel screen, and it opens on the screen.
TEST_F(ExtendedSearchWindow, OpensWithinTheScreensWorkArea) {
    Open("<p>a</p>");
    TExtSzukDlg& d = Dialog();
    QApplication::processEvents();
    const QRect room = d.screen()->availableGeometry();
    const QRect frame = d.frameGeometry();
    const QSize margins = frame.size() - d.size();
    EXPECT_LE(d.minimumSizeHint().width(), 1024 - margins.width());
    EXPECT_LE(frame.width(), std::max(room.width(), d.minimumSizeHint().width() + margins.width()));
    EXPECT_LE(frame.height(), std::max(room.height(), d.minimumSizeHint().height() + margins.height()));
    EXPECT_TRUE(room.contains(frame.topLeft())) << frame.x() << "," << frame.y();
}

} // namespace
