// Spelling in the window built with the program's plug-ins: the choice of the spelling
// dictionary and of the thesaurus in the "Pisownia" menu, kept for the next start, and the
// speller's stored options followed by the checks.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <filesystem>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "tools/extended_searcher.h"
#include "tools/ui/spelling_dialog.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class SpellingWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // Message boxes are answered at once.
        platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        tools::ExtSearcher().Results.clear();
        tools::ExtSearcher().Properties = {};
    }
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        documents::SetMessageHook({});
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    // A new window, as at the program's start: it reads what the store holds.
    void Start() {
        window.reset();
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
    }
    void Open(const std::string& utf8, const std::string& name = "page.html") {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, platform::QStringToAnsi(U(utf8.c_str())));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
    }
    editor::TCustomMemoSource& Model() {
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    // The submenu as it shows when opened.
    QMenu* Opened(const char* name) {
        auto* menu = window->findChild<QMenu*>(name);
        EXPECT_NE(menu, nullptr) << name;
        if (menu) emit menu->aboutToShow();
        return menu;
    }
    static QAction* Item(QMenu* menu, const QString& name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }
    static V Checked(QMenu* menu) {
        V names;
        for (QAction* a : menu->actions())
            if (a->isChecked()) names.push_back(a->objectName().toStdString());
        return names;
    }
    // The words the quick check of the current document reports, in UTF-8.
    V QuickCheck() {
        tools::ExtSearcher().Results.clear();
        window->Action("MMNU_Pisownia_Quick_CurrentDoc")->setEnabled(true);
        window->Action("MMNU_Pisownia_Quick_CurrentDoc")->trigger();
        V words;
        for (const auto& r : tools::ExtSearcher().Results)
            words.push_back(platform::AnsiToQStringDecodingRefs(r.Text.str()).toStdString());
        return words;
    }
    // The words of the first line live spelling marks, in UTF-8.
    V LiveMarked() {
        editor::TCustomMemoSource& model = Model();
        model.ParseLines(0, 0, true);
        const std::string attrs = model.GetLineAttributes(0);
        std::string line;
        editor::GetLineText(model, 0, line);
        V words;
        std::string word;
        for (size_t i = 0; i <= attrs.size() && i <= line.size(); ++i) {
            if (i < attrs.size() && (static_cast<unsigned char>(attrs[i]) & editor::kMisspeltBit)) {
                word += line[i];
            } else if (!word.empty()) {
                words.push_back(platform::AnsiToQStringDecodingRefs(word).toStdString());
                word.clear();
            }
        }
        return words;
    }

    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> messages;

private:
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
};

// The dictionary submenu lists the installed dictionaries with Polish in use at first; a
// choice makes the checks (quick, live) speak its language and is there at the next start.
TEST_F(SpellingWindow, TheChosenDictionaryChecksAndIsKeptForTheNextStart) {
    app::PrepareUserDataFolder();  // the schemes that colour the page, which live spelling follows
    Start();
    QMenu* menu = Opened("Spelling_Dicts_SubMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), U("Wybierz słownik"));
    // The menu stands in "Pisownia".
    EXPECT_TRUE(window->findChild<QMenu*>("MMNU_Pisownia")->actions().contains(menu->menuAction()));
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
             {"pl_PL", "Polski"}, {"en_US", "Amerykański"}, {"de_DE", "Niemiecki"}}) {
        QAction* item = Item(menu, QString("PMNU_Pisownia_Dictionary_") + name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(), U(caption));
        EXPECT_EQ(item->statusTip(), U("Włącza korzystanie ze słownika ") + U(caption));
    }
    EXPECT_EQ(Checked(menu), V{"PMNU_Pisownia_Dictionary_pl_PL"});

    Open("<p>Beautiful weather yesterday, piękny ogród</p>");
    // "Podkreślaj błędy pisowni" switched on for the document.
    window->Action("BTN_Mini_LiveSpell")->setEnabled(true);
    window->Action("BTN_Mini_LiveSpell")->setChecked(false);
    window->Action("BTN_Mini_LiveSpell")->trigger();
    ASSERT_TRUE(editor::LiveSpellingOn(Model()));
    const V english = {"Beautiful", "weather", "yesterday"};
    const V polish = {U("piękny").toStdString(), U("ogród").toStdString()};
    EXPECT_EQ(QuickCheck(), english);
    EXPECT_EQ(LiveMarked(), english);

    Item(menu, "PMNU_Pisownia_Dictionary_en_US")->trigger();
    EXPECT_EQ(foundation::ReadSettingString("Spelling", "ActiveDictionaries", ""), "en_US");
    EXPECT_EQ(QuickCheck(), polish);
    EXPECT_EQ(LiveMarked(), polish);
    emit menu->aboutToShow();
    EXPECT_EQ(Checked(menu), V{"PMNU_Pisownia_Dictionary_en_US"});

    Start();
    EXPECT_EQ(Checked(Opened("Spelling_Dicts_SubMenu")), V{"PMNU_Pisownia_Dictionary_en_US"});
    Open("<p>Beautiful weather yesterday, piękny ogród</p>", "again.html");
    EXPECT_EQ(QuickCheck(), polish);
}

// A page that declares its language is checked with that language's dictionary, whatever
// the chosen one, by the quick check, the spelling dialog and live spelling alike; the
// dictionary submenu shows the one in use. A page without a declared language keeps the
// chosen (here Polish) dictionary.
TEST_F(SpellingWindow, APageIsCheckedWithTheDictionaryOfItsDeclaredLanguage) {
    app::PrepareUserDataFolder();
    struct Case {
        const char* page;
        const char* dictionary;
        V faults;
    };
    const char* english = "The quick brown fox jumps over the lazy dog. Something short about the collection below. qwzrt";
    const std::vector<Case> cases = {
        {"<html lang=\"en\"><body><p>%1</p></body></html>", "en_US", {"qwzrt"}},
        {"<!DOCTYPE html><HTML LANG='en-US'><body><p>%1</p></body></html>", "en_US", {"qwzrt"}},
        {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\"><body><p>%1</p></body></html>", "en_US", {"qwzrt"}},
        // The country chooses among a language's dictionaries: British spelling.
        {"<html lang=\"en-GB\"><body><p>The colour of the fox. qwzrt</p></body></html>", "en_GB", {"qwzrt"}},
        {"<html lang=\"pl\"><body><p>Szybki brązowy lis przeskakuje nad leniwym psem. qwzrt</p></body></html>", "pl_PL",
         {"qwzrt"}},
        {"<html lang=\"de\"><body><p>Der schnelle braune Fuchs springt über den faulen Hund. qwzrt</p></body></html>",
         "de_DE", {"qwzrt"}},
        // No dictionary of the language: the chosen one.
        {"<html lang=\"xx\"><body><p>Szybki lis qwzrt</p></body></html>", "pl_PL", {"qwzrt"}},
        {"<html><body><p>%1</p></body></html>", "pl_PL", {"jumps", "lazy", "Something", "about", "collection", "below", "qwzrt"}},
    };
    Start();
    std::vector<std::string> dialogWords;
    platform::SetModalRunner([&](QDialog& dialog) {
        if (auto* spell = dynamic_cast<tools::ui::TSpellDlg*>(&dialog))
            while (!spell->Finished()) {
                dialogWords.push_back(spell->LBL_Word->text().toStdString());
                spell->Skip();
            }
        return static_cast<int>(QDialog::Accepted);
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Open(U(c.page).arg(U(english)).toStdString(), "page" + std::to_string(++n) + ".html");
        EXPECT_EQ(QuickCheck(), c.faults);
        dialogWords.clear();
        window->Action("MMNU_Pisownia_Pisownia")->setEnabled(true);
        window->Action("MMNU_Pisownia_Pisownia")->trigger();
        EXPECT_EQ(dialogWords, c.faults);
        window->Action("BTN_Mini_LiveSpell")->setEnabled(true);
        window->Action("BTN_Mini_LiveSpell")->setChecked(false);
        window->Action("BTN_Mini_LiveSpell")->trigger();
        ASSERT_TRUE(editor::LiveSpellingOn(Model()));
        EXPECT_EQ(LiveMarked(), c.faults);
        EXPECT_EQ(Checked(Opened("Spelling_Dicts_SubMenu")), V{std::string("PMNU_Pisownia_Dictionary_") + c.dictionary});
    }
    EXPECT_EQ(foundation::ReadSettingString("Spelling", "ActiveDictionaries", "pl_PL"), "pl_PL");
}

// The thesaurus submenu lists the installed thesauri with the English one chosen at first; a
// choice gives the editor's synonyms of its language and is kept in Editor/ThesaurusFilename.
TEST_F(SpellingWindow, TheChosenThesaurusGivesTheSynonymsAndIsKept) {
    Start();
    QMenu* menu = Opened("Tezaurus_SubMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), U("Wybierz słownik tezaurusa"));
    EXPECT_TRUE(window->findChild<QMenu*>("MMNU_Pisownia")->actions().contains(menu->menuAction()));
    for (const char* name : {"pl_PL", "en_US", "de_DE"})
        EXPECT_NE(Item(menu, QString("PMNU_Pisownia_Thesaurus_Dictionary_") + name), nullptr) << name;
    EXPECT_EQ(Checked(menu), V{"PMNU_Pisownia_Thesaurus_Dictionary_en_US"});

    Open("<p>dom</p>");
    editor::SetSelStart(Model(), 4);
    auto synonyms = [&] {
        QMenu* popup = window->EditorPopupMenu();
        emit popup->aboutToShow();
        QStringList texts;
        for (QAction* a : popup->findChild<QMenu*>("PMNU_Thesaurus")->actions()) {
            texts << a->text();
            if (a->menu())
                for (QAction* s : a->menu()->actions()) texts << s->text();
        }
        return texts;
    };
    EXPECT_FALSE(synonyms().contains(U("budynek (pojęcie nadrzędne)")));

    Item(menu, "PMNU_Pisownia_Thesaurus_Dictionary_pl_PL")->trigger();
    EXPECT_EQ(foundation::ReadSettingString("Editor", "ThesaurusFilename", ""), "th_pl_PL_v2");
    EXPECT_TRUE(synonyms().contains(U("budynek (pojęcie nadrzędne)")));

    Start();
    EXPECT_EQ(Checked(Opened("Tezaurus_SubMenu")), V{"PMNU_Pisownia_Thesaurus_Dictionary_pl_PL"});
}

// Each stored option of the speller, as the settings dialog leaves it (stored, then the
// documents' spelling invalidated), changes what the checks report.
TEST_F(SpellingWindow, TheStoredOptionsRuleTheChecks) {
    struct Case {
        const char* option;
        const char* page;
        V whenOn, whenOff;
    };
    const std::vector<Case> cases = {
        {"soUpcase", "<p>Mam QWZRTX i dom</p>", {}, {"QWZRTX"}},
        {"soNumbers", "<p>Mam qwz7rt i dom</p>", {}, {"qwz7rt"}},
        {"soHTML", "<p class=\"qwzrt\">dom</p>", {}, {"qwzrt"}},
        {"soInternet", "<p>Zobacz www.qwzrt.pl lub ala@qwzrt.pl</p>", {}, {"qwzrt", "qwzrt"}},
        {"soAbbreviations", "<p>Kupiłem qwz. dom</p>", {}, {"qwz"}},
        {"soRepeated", "<p>Mam dom dom nad rzeką</p>", {"dom"}, {}},
    };
    Start();
    for (const Case& c : cases) {
        Open(c.page);
        for (bool on : {true, false}) {
            // Every other option as the settings dialog's store default, so that only one differs.
            for (const char* o : {"soUpcase", "soNumbers", "soHTML", "soInternet", "soAbbreviations", "soRepeated"})
                foundation::WriteSettingBool("Spelling", o, std::string(o) == c.option ? on : true);
            documents::FileObjects().InvalidateSpelling();
            V found = QuickCheck();
            // Without markup skipping the tag's own words are reported too.
            if (std::string(c.option) == "soHTML" && !on) found.erase(std::remove_if(found.begin(), found.end(), [](const std::string& w) { return w != "qwzrt"; }), found.end());
            EXPECT_EQ(found, on ? c.whenOn : c.whenOff) << c.option << (on ? " on" : " off");
        }
        documents::FileObjects().RemoveDocument(documents::FileObjects().GetActiveIndex());
    }
}

// The spelling dialog reports a repeated word and removes it; with "Sugestie tylko z głównego
// słownika" it proposes none of the user's own words.
TEST_F(SpellingWindow, TheSpellingDialogFollowsTheOptions) {
    fs::create_directories(env.UserDataDir() / "Settings/Dictionaries");
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/Dictionaries/user.dic", "Vorlanowy\r\n");
    foundation::WriteSettingBool("Spelling", "soRepeated", true);
    Start();
    Open("<p>Mam dom dom i Vorlanowa</p>");
    std::vector<std::pair<std::string, QStringList>> seen;
    bool replaceRepeated = true;
    platform::SetModalRunner([&](QDialog& dialog) {
        auto* spell = dynamic_cast<tools::ui::TSpellDlg*>(&dialog);
        if (!spell) return static_cast<int>(QDialog::Accepted);
        while (!spell->Finished()) {
            QStringList proposals;
            for (int i = 0; i < spell->LST_Suggestions->count(); ++i) proposals << spell->LST_Suggestions->item(i)->text();
            seen.emplace_back((spell->LBL_Problem->text() + spell->LBL_Word->text()).toStdString(), proposals);
            if (spell->LBL_Problem->text() == U("Powtórzony wyraz:") && replaceRepeated) spell->Replace();
            else spell->Skip();
        }
        return static_cast<int>(QDialog::Accepted);
    });
    for (bool primaryOnly : {false, true}) {
        foundation::WriteSettingBool("Spelling", "soPrimaryOnly", primaryOnly);
        documents::FileObjects().InvalidateSpelling();
        seen.clear();
        window->Action("MMNU_Pisownia_Pisownia")->setEnabled(true);
        window->Action("MMNU_Pisownia_Pisownia")->trigger();
        ASSERT_EQ(seen.size(), primaryOnly ? 1u : 2u);
        if (!primaryOnly) {
            EXPECT_EQ(seen[0].first, U("Powtórzony wyraz:dom").toStdString());
            EXPECT_EQ(documents::FileObjects().GetText(0), platform::QStringToAnsi(U("<p>Mam dom i Vorlanowa</p>")));
        }
        EXPECT_EQ(seen.back().first, U("Brak w słowniku:Vorlanowa").toStdString());
        EXPECT_EQ(seen.back().second.contains("Vorlanowy"), !primaryOnly) << seen.back().second.join(",").toStdString();
    }
}

// A repetition is two words with nothing but blanks between them: a word after markup
// (a tag, or a tag and a line break) is no repetition, and Zamień, the default, never
// deletes markup. Judged by the saved bytes after each fault was replaced as proposed.
TEST_F(SpellingWindow, ARepeatedWordIsOneWithOnlyBlanksBeforeIt) {
    foundation::WriteSettingBool("Spelling", "soRepeated", true);
    struct Case {
        const char* page;
        V repeated;         // what the dialog reports
        const char* saved;  // after Zamień on each report
    };
    const std::vector<Case> cases = {
        {"<title>Kot</title></head>\r\n<body><h1>Kot</h1>", {}, "<title>Kot</title></head>\r\n<body><h1>Kot</h1>"},
        {"<p>Kot <b>kot</b></p>", {}, "<p>Kot <b>kot</b></p>"},
        {"<p>dom<br>dom</p>", {}, "<p>dom<br>dom</p>"},
        {"<p>Mam kot  kot</p>", {"kot"}, "<p>Mam kot</p>"},
        {"<p>dom\r\ndom</p>", {"dom"}, "<p>dom</p>"},
    };
    Start();
    V reported;
    platform::SetModalRunner([&](QDialog& dialog) {
        if (auto* spell = dynamic_cast<tools::ui::TSpellDlg*>(&dialog))
            while (!spell->Finished()) {
                if (spell->LBL_Problem->text() == U("Powtórzony wyraz:")) {
                    reported.push_back(spell->LBL_Word->text().toStdString());
                    spell->Replace();
                } else {
                    spell->Skip();
                }
            }
        return static_cast<int>(QDialog::Accepted);
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const fs::path file = env.Root() / "site" / ("repeated" + std::to_string(++n) + ".html");
        vorlan::test::WriteFileBytes(file, c.page);
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        // Markup between two words is no blank to the quick check and live spelling either.
        if (c.repeated.empty()) {
            EXPECT_EQ(QuickCheck(), V{});
            window->Action("BTN_Mini_LiveSpell")->setEnabled(true);
            window->Action("BTN_Mini_LiveSpell")->setChecked(false);
            window->Action("BTN_Mini_LiveSpell")->trigger();
            ASSERT_TRUE(editor::LiveSpellingOn(Model()));
            EXPECT_EQ(LiveMarked(), V{});
        }
        reported.clear();
        window->Action("MMNU_Pisownia_Pisownia")->setEnabled(true);
        window->Action("MMNU_Pisownia_Pisownia")->trigger();
        EXPECT_EQ(reported, c.repeated);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.SaveDocument(list.GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
    }
}

// A word is a run of letters, those outside the interface's code page (stand-ins) included:
// the dialog, live spelling and the quick check report whole words under either interface
// and with either dictionary, and a replacement takes the whole word.
TEST_F(SpellingWindow, WordsHoldingLettersOutsideTheCodePageAreCheckedWhole) {
    app::PrepareUserDataFolder();
    struct Case {
        int ansiPage;
        int language;  // 1 Polish, 2 English
        const char* dictionary;
        const char* charset;  // of the file, as iconv names it and the page declares it
        const char* text;     // the paragraph's words, UTF-8
        V faults;
        const char* replaced;  // the text once the first fault is replaced by "Xyz"
    };
    const std::vector<Case> cases = {
        {1250, 1, "pl_PL", "windows-1252", "Ñandú i kot", {"Ñandú"}, "Xyz i kot"},
        {1252, 2, "pl_PL", "utf-8", "piękny dzień Zażółć gęśla", {"gęśla"}, "piękny dzień Zażółć Xyz"},
        {1250, 1, "en_US", "utf-8", "naïve señor piñata", {"naïve", "señor", "piñata"}, "Xyz señor piñata"},
        {1250, 2, "en_US", "windows-1252", "naïve house", {"naïve"}, "Xyz house"},
        {1252, 2, "pl_PL", "UTF-16LE", "piękny dzień Zażółć gęśla", {"gęśla"}, "piękny dzień Zażółć Xyz"},
        {1250, 1, "pl_PL", "UTF-16LE", "Ñandú i kot", {"Ñandú"}, "Xyz i kot"},
    };
    Start();
    V dialogWords;
    platform::SetModalRunner([&](QDialog& dialog) {
        if (auto* spell = dynamic_cast<tools::ui::TSpellDlg*>(&dialog))
            while (!spell->Finished()) {
                dialogWords.push_back(spell->LBL_Word->text().toStdString());
                if (dialogWords.size() == 1) {
                    spell->EDT_Replace->setText("Xyz");
                    spell->Replace();
                } else {
                    spell->Skip();
                }
            }
        return static_cast<int>(QDialog::Accepted);
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " under " + std::to_string(c.ansiPage));
        const vorlan::test::ScopedAnsiPage page(c.ansiPage);
        ASSERT_TRUE(app::SetActiveLanguage(c.language));
        ASSERT_TRUE(editor::SetActiveDictionary(c.dictionary));
        auto bytes = [&](const char* text) {
            return vorlan::test::IconvConvert(c.charset, "UTF-8",
                                              std::string("<meta charset=\"") + c.charset + "\"><p>" + text + "</p>")
                .value_or("(iconv failed)");
        };
        const fs::path file = env.Root() / "site" / ("words" + std::to_string(++n) + ".html");
        vorlan::test::WriteFileBytes(file, bytes(c.text));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        EXPECT_EQ(QuickCheck(), c.faults);
        window->Action("BTN_Mini_LiveSpell")->setEnabled(true);
        window->Action("BTN_Mini_LiveSpell")->setChecked(false);
        window->Action("BTN_Mini_LiveSpell")->trigger();
        ASSERT_TRUE(editor::LiveSpellingOn(Model()));
        EXPECT_EQ(LiveMarked(), c.faults);
        dialogWords.clear();
        window->Action("MMNU_Pisownia_Pisownia")->setEnabled(true);
        window->Action("MMNU_Pisownia_Pisownia")->trigger();
        EXPECT_EQ(dialogWords, c.faults);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.SaveDocument(list.GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), bytes(c.replaced));
    }
    app::SetActiveLanguage(1);
    editor::SetActiveDictionary("pl_PL");
}

} // namespace
