// The interface in English: the window, its panels and the dialogs they open show no
// Polish text, and switching the language back restores the Polish texts at once.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "dialogs/date_templates.h"
#include "documents/search_engine.h"
#include "platform/ansi_text.h"
#include "app/preview/preview_pane.h"
#include "app/preview/quick_preview_window.h"
#include "app/start_up.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/preview_files.h"
#include "app/ui/main_window_language.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/document_tab_bar.h"
#include "foundation/global_options.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "polish_texts.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"
#include "remote/ui/remote_panel.h"

namespace {

using vorlan::test::FormName;
using vorlan::test::Joined;
using vorlan::test::PolishTexts;

class EnglishInterface : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::InstallFormTranslation();
        ASSERT_TRUE(app::SetActiveLanguage(2));
    }
    void TearDown() override {
        platform::SetModalRunner(nullptr);
        app::SetActiveLanguage(1);
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
};

// The main window with every panel of the program's plug-ins shown: menus, toolbars,
// panel titles, buttons and tips are English.
TEST_F(EnglishInterface, TheWindowAndEveryPanelShowNoPolishText) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        // Every panel made and shown, as its command in the View menu does.
        for (QAction* action : window->findChildren<QAction*>())
            if (action->objectName().startsWith(QStringLiteral("MMNU_Show_"))) action->trigger();
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) dock->show();
        QApplication::processEvents();
        const std::vector<std::string> polish = PolishTexts(window.get());
        EXPECT_TRUE(polish.empty()) << polish.size() << " Polish texts:" << Joined(polish);
        plugins.uninstall();
    }
}

// The preview's own windows: the preview pane (its browser buttons) and the quick preview.
TEST_F(EnglishInterface, ThePreviewWindowsShowNoPolishText) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        {
            app::TPreviewPane pane(nullptr, window.get());
            pane.show();
            app::TQuick_PrevDlg quick;
            quick.show();
            QApplication::processEvents();
            for (QWidget* form : {static_cast<QWidget*>(&pane), static_cast<QWidget*>(&quick)}) {
                const std::vector<std::string> polish = PolishTexts(form);
                EXPECT_TRUE(polish.empty()) << FormName(form) << ": " << polish.size() << " Polish texts:" << Joined(polish);
            }
        }
        plugins.uninstall();
    }
}

// A box whose texts are put into English as it is shown is sized for the English texts:
// every line of its texts stands inside it.
TEST_F(EnglishInterface, MessageBoxesAreSizedToTheirEnglishTexts) {
    std::vector<std::string> cut;
    platform::SetModalRunner([&cut](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            const QRect inDialog(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            if (label->height() < needed || !dialog.rect().contains(inDialog))
                cut.push_back(label->text().toStdString() + " (" + std::to_string(label->height()) + " of " +
                              std::to_string(needed) + " px)");
        }
        dialog.hide();
        return int(QDialog::Rejected);
    });
    foundation::AskQuestionDlg(app::kNotSavedPreviewCaption, app::kNotSavedPreviewQuestion, foundation::kAskYesNoCancel);
    foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się uruchomić przeglądarki!");
    EXPECT_TRUE(cut.empty()) << Joined(cut);
}

// Choosing Polish again puts back every text at once, and English again translates it.
TEST_F(EnglishInterface, SwitchingTheLanguageRetranslatesOpenWindows) {
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8("Właściwości tabeli"));
    auto* label = new QLabel(QString::fromUtf8("Nazwa tabeli:"), &dialog);
    auto* count = new QLabel(QString::fromUtf8("Wybrano tabel: 7"), &dialog);
    // A message the code joins from its pieces and a name.
    auto* joined = new QLabel(QString::fromUtf8("Zawartość \"strona.html\" zmieniła się!\r\n\r\nCzy chcesz zapisać zmiany?"),
                              &dialog);
    // A text shown with plain line ends where the source has Windows ones.
    auto* plain = new QLabel(QString::fromUtf8("Ten folder znajduje się poza strukturą aktualnego projektu.\n\nCzy chcesz "
                                               "opuścić aktualny projekt i przejść do wybranego folderu?"),
                             &dialog);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(plain->text(), "This folder lies outside the current project.\n\nDo you want to leave the current project and go "
                             "to the chosen folder?");
    EXPECT_EQ(joined->text(), "The contents of \"strona.html\" have changed!\r\n\r\nDo you want to save the changes?");
    EXPECT_EQ(dialog.windowTitle(), "Table properties");
    EXPECT_EQ(label->text(), "Table name:");
    // A text built with its argument is matched through its placeholder.
    EXPECT_EQ(count->text(), "Tables chosen: 7");

    ASSERT_TRUE(app::SetActiveLanguage(1));
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Właściwości tabeli"));
    EXPECT_EQ(label->text(), "Nazwa tabeli:");
    EXPECT_EQ(count->text(), "Wybrano tabel: 7");

    // A text the program changed meanwhile is the new source.
    label->setText(QString::fromUtf8("Nazwa pola:"));
    ASSERT_TRUE(app::SetActiveLanguage(2));
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Table properties");
    EXPECT_EQ(label->text(), "Field name:");
}

// The dialogs the window's commands open show English too (each is answered with Cancel
// as it appears).
TEST_F(EnglishInterface, DialogsOpenedByTheCommandsShowNoPolishText) {
    std::vector<std::string> polish;
    std::set<std::string> seen;
    platform::SetModalRunner([&](QDialog& dialog) {
        app::TranslateWidgetTree(&dialog);
        const std::string name = FormName(&dialog);
        if (seen.insert(name).second)
            for (const std::string& text : PolishTexts(&dialog)) polish.push_back(name + " " + text);
        return static_cast<int>(QDialog::Rejected);
    });
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        window->Action("MMNU_Plik_New")->trigger();
        for (const char* command : {"MainMenu_Narzedzia_Grafika", "MainMenu_Narzedzia_Odnosnik", "MMNU_Narz_Body",
                                    "MMNU_Narz_Meta", "MMNU_Narzedzia_Inne_SpisTresci", "MainMenu_Plik_Projects_Add",
                                    "ACT_SettingsEditor", "ACT_SettingsNetFTP", "ACT_SettingsUlatw", "ACT_SettingsAddTools",
                                    "ACT_SettingsToolB", "MMNU_Szukaj_ExtSzukZam"}) {
            QAction* action = window->Action(command);
            ASSERT_NE(action, nullptr) << command;
            action->trigger();
            QApplication::processEvents();
            // Windows the command left open (the modeless ones) are read and closed too.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != window.get() && top->isVisible() && !qobject_cast<QMenu*>(top)) {
                    const std::string name = FormName(top);
                    if (seen.insert(name).second)
                        for (const std::string& text : PolishTexts(top)) polish.push_back(name + " " + text);
                    top->close();
                }
        }
        QApplication::processEvents();
        plugins.uninstall();
    }
    std::string names;
    for (const std::string& n : seen) names += n + " ";
    EXPECT_GE(seen.size(), 10u) << names;
    EXPECT_TRUE(polish.empty()) << polish.size() << " Polish texts:" << Joined(polish);
}

} // namespace

namespace {

// Choosing Polish in the program settings and applying it: the open settings dialog and
// the main window behind it show Polish at once, without a restart.
TEST_F(EnglishInterface, ChoosingPolishInTheSettingsRetranslatesTheOpenWindows) {
    QString dialogTitle, apply, menu, status;
    platform::SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* languages = dialog.findChild<QComboBox*>("LST_Languages");
        auto* button = dialog.findChild<QPushButton*>("Przycisk_Apply");
        if (!languages || !button) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(button->text(), "A&pply");
        languages->setCurrentIndex(0);
        button->click();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        dialogTitle = dialog.windowTitle();
        apply = button->text();
        return static_cast<int>(QDialog::Rejected);
    });
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        app::FollowLanguageChanges(*window);  // as the program's start does
        window->show();
        window->Action("MMNU_Show_2FTP")->trigger();
        QApplication::processEvents();
        auto* statusLabel = remote::ui::RemotePanel()->findChild<QLabel*>("LBL_Status");
        ASSERT_NE(statusLabel, nullptr);
        EXPECT_TRUE(statusLabel->text().contains("Disconnected")) << statusLabel->text().toStdString();
        window->Action("MainMenu_Opcje_Ustawienia")->trigger();
        QApplication::processEvents();
        menu = window->Action("MMNU_Plik_New")->text();
        status = statusLabel->text();
        plugins.uninstall();
    }
    EXPECT_EQ(app::ActiveLanguage(), 1);
    EXPECT_EQ(apply, QString::fromUtf8("Za&stosuj"));
    EXPECT_EQ(dialogTitle, QString::fromUtf8("Podstawowe ustawienia programu"));
    EXPECT_EQ(menu.toStdString(), "&Nowy");
    // A status the panel builds from pieces follows too.
    EXPECT_TRUE(status.contains(QString::fromUtf8("Rozłączony"))) << status.toStdString();
}

} // namespace

namespace {

// A never-saved document is named in the interface language in the caption, its tab and
// the status line, and follows a change of the language; the name the program keeps and
// compares stays the same.
TEST_F(EnglishInterface, TheUntitledDocumentIsNamedInTheInterfaceLanguage) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        app::FollowLanguageChanges(*window);
        window->show();
        window->Action("MMNU_Plik_New")->trigger();
        QApplication::processEvents();
        auto& docs = documents::FileObjects();
        ASSERT_EQ(docs.GetCount(), 1);
        QTabBar* tabs = window->DocumentTabs()->TabSet();
        auto status = [&] { return window->findChild<QLabel*>("LBL_Status_Help")->text(); };
        const struct {
            int language;
            const char* name;
        } cases[] = {{2, "[untitled]"}, {1, "[bez_nazwy]"}, {2, "[untitled]"}};
        for (const auto& c : cases) {
            ASSERT_TRUE(app::SetActiveLanguage(c.language));
            QApplication::processEvents();
            EXPECT_TRUE(window->windowTitle().contains(c.name)) << window->windowTitle().toStdString();
            EXPECT_EQ(tabs->tabText(0).toStdString(), c.name);
            EXPECT_EQ(status().toStdString(), c.name);
            EXPECT_EQ(docs.GetFileName(0), documents::kUntitledName);
        }
        plugins.uninstall();
    }
}

} // namespace

namespace {

// Texts a form gives its widgets while it stays shown are seen in the interface language.
TEST_F(EnglishInterface, TextsAFormSetsWhileShownAreTranslated) {
    QDialog dialog;
    auto* label = new QLabel(&dialog);
    auto* button = new QPushButton(&dialog);
    auto* group = new QGroupBox(&dialog);
    dialog.show();
    QApplication::processEvents();
    const struct {
        const char* what;
        std::function<void(const QString&)> set;
        std::function<QString()> get;
        const char* polish;
        const char* english;
    } cases[] = {
        {"label", [&](const QString& t) { label->setText(t); }, [&] { return label->text(); }, "Nazwa tabeli:", "Table name:"},
        {"label with an argument", [&](const QString& t) { label->setText(t); }, [&] { return label->text(); },
         "Wybrano tabel: 3", "Tables chosen: 3"},
        {"button", [&](const QString& t) { button->setText(t); }, [&] { return button->text(); }, "Zamknij", "Close"},
        {"group", [&](const QString& t) { group->setTitle(t); }, [&] { return group->title(); }, "Nazwa pola:", "Field name:"},
        {"title", [&](const QString& t) { dialog.setWindowTitle(t); }, [&] { return dialog.windowTitle(); },
         "Właściwości tabeli", "Table properties"},
        {"tip", [&](const QString& t) { button->setToolTip(t); }, [&] { return button->toolTip(); }, "Anuluj", "Cancel"},
    };
    for (const auto& c : cases) {
        c.set(QString::fromUtf8(c.polish));
        dialog.repaint();
        QApplication::processEvents();
        EXPECT_EQ(c.get().toStdString(), c.english) << c.what;
    }
    // Back in Polish the texts set last are there again.
    ASSERT_TRUE(app::SetActiveLanguage(1));
    QApplication::processEvents();
    EXPECT_EQ(label->text().toStdString(), "Wybrano tabel: 3");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Właściwości tabeli"));
}

} // namespace

namespace {

// Texts the code builds from designed pieces and data: a file chooser's filter, a report
// line holding a checker's message, a question joined around a file name and shown with
// plain line ends, the column names of an item model.
// A tool command with a short caption of its own shows it translated on its text-only
// button; one without keeps following its translated text.
TEST_F(EnglishInterface, ToolCommandsShortCaptionsAreTranslated) {
    QWidget panel;
    auto* bar = new QToolBar(&panel);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* insert = bar->addAction(QString::fromUtf8("Wstaw znacznik z inspektora"));
    insert->setIconText(QString::fromUtf8("Wstaw"));
    QAction* lock = bar->addAction(QString::fromUtf8("Zablokuj zmianę grupy"));
    lock->setIconText(QString::fromUtf8("Blokuj"));
    QAction* help = bar->addAction(QString::fromUtf8("Pomoc"));
    panel.show();
    QApplication::processEvents();
    auto shown = [&](QAction* action) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        return button ? button->text().toStdString() : std::string("(no button)");
    };
    EXPECT_EQ(shown(insert), "Insert");
    EXPECT_EQ(shown(lock), "Lock");
    EXPECT_EQ(shown(help), "Help");
    ASSERT_TRUE(app::SetActiveLanguage(1));
    QApplication::processEvents();
    EXPECT_EQ(shown(insert), "Wstaw");
    EXPECT_EQ(shown(lock), "Blokuj");
    EXPECT_EQ(shown(help), "Pomoc");
}

TEST_F(EnglishInterface, TextsBuiltFromPiecesAreShownInEnglish) {
    QDialog dialog;
    auto* filters = new QComboBox(&dialog);
    filters->addItems({QString::fromUtf8("Plik SQL (*.sql)"), QString::fromUtf8("Pliki z obsługą schematów kolorowania ()")});
    auto* report = new QTreeWidget(&dialog);
    new QTreeWidgetItem(report, {QString::fromUtf8("Błąd: Nieznana właściwość \"colour\"!")});
    auto* question = new QLabel(QString::fromUtf8("Plik \"user.dic\" nie znajduje się na liście plików obsługiwanych przez "
                                                  "Vorlan.\n\nCzy na pewno chcesz go otworzyć?"),
                                &dialog);
    auto* model = new QStandardItemModel(0, 2, &dialog);
    model->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Rozmiar")});
    auto* table = new QTableView(&dialog);
    table->setModel(model);
    dialog.show();
    QApplication::processEvents();
    const struct {
        const char* what;
        QString shown;
        const char* english;
    } cases[] = {
        {"filter", app::ShownItemText(filters->view(), filters->model()->index(0, 0)), "SQL file (*.sql)"},
        {"filter without masks", app::ShownItemText(filters->view(), filters->model()->index(1, 0)),
         "Files with colouring schemes ()"},
        {"report line", app::ShownItemText(report, report->model()->index(0, 0)), "Error: Unknown property \"colour\"!"},
        {"question", question->text(),
         "File \"user.dic\" is not in the list of files handled by Vorlan.\n\nAre you sure you want to open it?"},
        {"column", model->headerData(1, Qt::Horizontal).toString(), "Size"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown.toStdString(), c.english) << c.what;
    // The data stays the source the code compares.
    EXPECT_EQ(filters->itemText(0), QString::fromUtf8("Plik SQL (*.sql)"));
    ASSERT_TRUE(app::SetActiveLanguage(1));
    QApplication::processEvents();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rozmiar"));
}

// A summary made of a text with placeholders whose words are themselves texts: the longer
// designed text wins over a shorter one that would swallow the words untranslated.
// Messages made in the code from a designed text and the user's names, as the boxes show
// them: the designed part in English, the names as they are.
TEST_F(EnglishInterface, MessagesNamingTheUsersFilesAreShownInEnglish) {
    const std::string names = "\r\nstrona.html\r\n\xC5\xBC\xC3\xB3\xC5\x82w.html";
    const struct {
        std::string polish;
        std::string english;
    } cases[] = {
        {std::string(documents::kMsgExpressionTooComplexInFiles) + names,
         "The regular expression is too complex for the text of these files"},
        {"Plik nie istnieje!\r\n\r\n/strona/\xC5\xBC\xC3\xB3\xC5\x82w.html", "The file does not exist!"},
    };
    for (const auto& c : cases) {
        QLabel label(QString::fromStdString(c.polish));
        label.show();
        QApplication::processEvents();
        const std::string shown = label.text().toStdString();
        EXPECT_EQ(shown.rfind(c.english, 0), 0u) << shown;
        EXPECT_NE(shown.find("\xC5\xBC\xC3\xB3\xC5\x82w.html"), std::string::npos) << shown;
    }
}

TEST_F(EnglishInterface, SummariesWithPluralWordsAreShownWhollyInEnglish) {
    const struct {
        const char* polish;
        const char* english;
    } cases[] = {
        {"Znaleziono 9 wystąpień szukanego tekstu.", "Found 9 occurrences of the searched text."},
        {"Znaleziono 9 wystąpień szukanego tekstu (w 3 dokumentach).",
         "Found 9 occurrences of the searched text (in 3 documents)."},
        {"Znaleziono 2 podejrzanych słów (w 1 dokumencie).", "Found 2 suspicious words (in 1 document)."},
        {"Znaleziono 4 podejrzanych słów.", "Found 4 suspicious words."},
    };
    for (const auto& c : cases) {
        QLabel label(QString::fromUtf8(c.polish));
        label.show();
        QApplication::processEvents();
        EXPECT_EQ(label.text().toStdString(), c.english) << c.polish;
    }
}

} // namespace

namespace {

// The names of months an inserted date writes are the interface language's, as the other
// words of a date are.
TEST_F(EnglishInterface, InsertedDatesNameTheMonthInTheInterfaceLanguage) {
    const QDateTime moment(QDate(2026, 9, 5), QTime(14, 30));
    const struct {
        int language;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2, "d \"mmmm\" yyyy", "5 September 2026"},
        {2, "d\".\" \"mmmm\" yyyy, hh\":\"nn\":\"ss", "5. September 2026, 14:30:00"},
        {1, "d \"mmmm\" yyyy", "5 września 2026"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(app::SetActiveLanguage(c.language));
        EXPECT_EQ(platform::AnsiToQStringDecodingRefs(dialogs::FormatDateTemplate(c.pattern, moment, QLocale::c())).toStdString(),
                  c.text)
            << c.pattern;
    }
}

// The tip of a document's tab on an English system: its words in English and the letters
// the code page lacks as letters, never as references.
TEST_F(EnglishInterface, TheDocumentTabsTipShowsEnglishAndTheTitlesLetters) {
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    const std::filesystem::path page = env.Root() / "strona.html";
    vorlan::test::WriteFileBytes(page, "<html><head><meta charset=\"utf-8\"><title>Zażółć gęślą</title></head><body></body></html>");
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        QApplication::processEvents();
        const QString tip = window->DocumentTabs()->HintForTab(0);
        for (const char* part : {"Title: Zażółć gęślą", "Size: ", "Encoding: ", "; To-do items: 0", "; Colouring: "})
            EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part << " in " << tip.toStdString();
        EXPECT_FALSE(tip.contains("&#")) << tip.toStdString();
        plugins.uninstall();
    }
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
}

} // namespace
