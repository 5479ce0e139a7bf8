// The user's dictionary in the window built with the program's plug-ins: the dictionary list
// names each language with its country, "Edytuj słownik użytkownika" opens the program's own
// word list without asking about its extension, the words saved there are accepted by the
// checks at once, and the spelling settings page reaches the dictionary and the online
// validators' settings.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <filesystem>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "settings/ui/settings_dialogs.h"
#include "tools/extended_searcher.h"
#include "tools/online_checkers.h"
#include "tools/spell_check.h"
#include "tools/ui/online_settings_dialog.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

QString DictU(const char* utf8) { return QString::fromUtf8(utf8); }

class UserDictionaryWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        app::PrepareUserDataFolder();
        // Questions are noted and answered Yes; other forms as the test says.
        platform::SetModalRunner([this](QDialog& d) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d)) {
                asked.push_back(box->Content().toStdString());
                box->setResult(0);
                box->Button(0)->click();
                return box->result();
            }
            return form ? form(d) : int(QDialog::Rejected);
        });
        tools::ExtSearcher().Results.clear();
        tools::ExtSearcher().Properties = {};
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
    }
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    editor::TCustomMemoSource& Model() {
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    foundation::AnsiString ActiveFile() {
        auto& list = documents::FileObjects();
        return list.GetFileName(list.GetActiveIndex());
    }
    V QuickCheck() {
        tools::ExtSearcher().Results.clear();
        window->Action("MMNU_Pisownia_Quick_CurrentDoc")->setEnabled(true);
        window->Action("MMNU_Pisownia_Quick_CurrentDoc")->trigger();
        V words;
        for (const auto& r : tools::ExtSearcher().Results) words.push_back(platform::AnsiToQString(r.Text.str()).toStdString());
        return words;
    }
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
                words.push_back(platform::AnsiToQString(word).toStdString());
                word.clear();
            }
        }
        return words;
    }
    // Events are handled until the condition holds (false when it never does).
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> asked;
    std::function<int(QDialog&)> form;

private:
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
};

// Every dictionary in "Wybierz słownik" is named by its language (and country), none by its
// bare file name; the German variants by their countries. The dictionaries are the test's
// own, so that the list is the same on any machine.
TEST_F(UserDictionaryWindow, DictionaryListNamesEveryLanguage) {
    const fs::path folder = env.Root() / "hunspell";
    fs::create_directories(folder);
    for (const char* code : {"de_BE", "de_LU", "de_DE", "en_GB", "en_US", "pl_PL"}) {
        vorlan::test::WriteFileBytes(folder / (std::string(code) + ".aff"), "SET UTF-8\n");
        vorlan::test::WriteFileBytes(folder / (std::string(code) + ".dic"), "1\nkot\n");
    }
    editor::SetDictionaryFolder(folder.string() + "/");
    struct TBack {
        ~TBack() { editor::SetDictionaryFolder({}); }
    } back;
    auto* menu = window->findChild<QMenu*>("Spelling_Dicts_SubMenu");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    const QRegularExpression bareCode("^[a-z]{2,3}_[A-Z]{2}$");
    QStringList captions;
    for (QAction* a : menu->actions()) {
        captions << a->text();
        EXPECT_FALSE(bareCode.match(a->text()).hasMatch()) << a->text().toStdString();
    }
    for (const char* caption : {"Niemiecki (Belgia)", "Niemiecki (Luksemburg)", "Niemiecki", "Brytyjski", "Amerykański"})
        EXPECT_TRUE(captions.contains(DictU(caption))) << caption << " in [" << captions.join("] [").toStdString() << "]";
}

// The dictionary opens as a document with no question; words saved into it are accepted by
// live spelling and the spelling check of an open page.
TEST_F(UserDictionaryWindow, SavedWordsOfTheUserDictionaryAreAcceptedAtOnce) {
    const fs::path page = env.Root() / "site/page.html";
    vorlan::test::WriteFileBytes(page, "<p>Vorlanowy kot</p>");
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    window->Action("BTN_Mini_LiveSpell")->setEnabled(true);
    window->Action("BTN_Mini_LiveSpell")->setChecked(false);
    window->Action("BTN_Mini_LiveSpell")->trigger();
    ASSERT_TRUE(editor::LiveSpellingOn(Model()));
    EXPECT_EQ(LiveMarked(), V{"Vorlanowy"});
    EXPECT_EQ(QuickCheck(), V{"Vorlanowy"});

    asked.clear();
    window->Action("MMNU_Pisownia_EditCustomDict")->trigger();
    EXPECT_TRUE(asked.empty()) << asked.front();
    ASSERT_EQ(ActiveFile(), tools::TUserDictionary::DefaultPath());
    auto& list = documents::FileObjects();
    const int dictionary = list.GetActiveIndex();
    list.SetText(dictionary, "Vorlanowy\r\n", true);
    ASSERT_TRUE(list.SaveDocument(dictionary));

    editor::THunspellEngine* speller = editor::ActiveSpeller();
    ASSERT_NE(speller, nullptr);
    ASSERT_TRUE(WaitFor([speller] { return speller->IsWordAcceptable(u"Vorlanowy"); }));

    list.SelectDocument(list.IndexOfFile(page.string()));
    EXPECT_EQ(LiveMarked(), V{});
    EXPECT_EQ(QuickCheck(), V{});
}

// The page "Pisownia" of the editor settings: its dictionary button opens the user's
// dictionary, its two validator buttons show the validators' settings and keep what OK takes.
TEST_F(UserDictionaryWindow, SpellingSettingsButtonsReachTheDictionaryAndTheValidators) {
    std::vector<std::string> shown;
    form = [&](QDialog& d) {
        shown.push_back(d.metaObject()->className() + std::string(":") + d.objectName().toStdString());
        if (auto* html = dynamic_cast<tools::ui::TFRM_SyntaxCheckOnlineHTMLSettings*>(&d)) {
            html->RAD_ExtendedMode->setChecked(true);
            html->findChild<QPushButton*>("Przycisk_OK")->click();
            return html->result();
        }
        if (auto* css = dynamic_cast<tools::ui::TFRM_SyntaxCheckOnlineCSSSettings*>(&d)) {
            css->RAD_ExtendedMode->setChecked(true);
            css->findChild<QPushButton*>("Przycisk_OK")->click();
            return css->result();
        }
        return int(QDialog::Rejected);
    };
    settings::ui::TFRM_SettingsEditor dialog(window.get());
    const auto button = [&dialog](const char* name) {
        auto* b = dialog.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    QPushButton* dictionary = button("BTN_CustomDictList");
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->text(), DictU("Słownik użytkownika"));
    dictionary->click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ActiveFile(), tools::TUserDictionary::DefaultPath());

    tools::THtmlOnlineSettings html;
    tools::TCssOnlineSettings css;
    html.Load();
    css.Load();
    ASSERT_EQ(html.Mode, 0);
    ASSERT_EQ(css.Mode, 0);
    QPushButton* markup = button("BTN_SyntaxCheckOnlineSettings");
    QPushButton* sheets = button("BTN_SyntaxCheckCSSOnlineSettings");
    ASSERT_TRUE(markup && sheets);
    markup->click();
    sheets->click();
    ASSERT_EQ(shown.size(), 2u);
    html.Load();
    css.Load();
    EXPECT_EQ(html.Mode, 1);
    EXPECT_EQ(css.Mode, 1);
}

} // namespace
