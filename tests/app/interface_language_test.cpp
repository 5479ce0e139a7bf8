#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "foundation/ui_language.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"

namespace {

using app::SelectInterfaceLanguage;

TEST(InterfaceLanguage, SelectionFollowsTheStoredValueThenTheLocale) {
    const std::vector<std::string> plEn = {"pl", "en"};
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> stored;
        const char* system;
        int expected;
    };
    const Case cases[] = {
        {plEn, "1", "en", 1},
        {plEn, "2", "pl", 2},
        {plEn, " 2 ", "pl", 2},
        {plEn, "0", "pl", 2},
        {plEn, "3", "pl", 2},
        {plEn, "7", "pl", 2},
        {plEn, "-1", "pl", 2},
        {plEn, "abc", "pl", 2},
        {plEn, "", "pl", 2},
        {plEn, "1x", "pl", 2},
        {plEn, std::nullopt, "pl", 1},
        {plEn, std::nullopt, "PL", 1},
        {plEn, std::nullopt, "en", 2},
        {plEn, std::nullopt, "de", 2},
        {plEn, std::nullopt, "C", 2},
        {{"en", "pl", "de"}, std::nullopt, "xx", 1},
        {{"pl", "de", "fr"}, std::nullopt, "xx", 2},
        {{"pl"}, std::nullopt, "xx", 1},
        {{"pl", "de", "fr"}, std::nullopt, "fr", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectInterfaceLanguage(c.names, c.stored, c.system), c.expected)
            << (c.stored ? *c.stored : "<absent>") << " / " << c.system;
}

class InterfaceLanguageSwitch : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override { app::SetActiveLanguage(1); }
};

TEST_F(InterfaceLanguageSwitch, EnglishLoadsTheTranslationAndPolishDropsIt) {
    ASSERT_TRUE(app::SetActiveLanguage(2));
    EXPECT_EQ(foundation::UiLanguageCode(), "en");
    EXPECT_EQ(app::TrText("TMainFormx", "&Plik"), QStringLiteral("&File"));
    EXPECT_EQ(app::TrText("TTipsDlg", "&Następna"), QStringLiteral("&Next"));
    // A text without an English form stays Polish.
    EXPECT_EQ(app::TrText("TMainFormx", "Zażółć"), QString::fromUtf8("Zażółć"));

    ASSERT_TRUE(app::SetActiveLanguage(1));
    EXPECT_EQ(foundation::UiLanguageCode(), "pl");
    EXPECT_EQ(app::TrText("TMainFormx", "&Plik"), QStringLiteral("&Plik"));
}

// The menu bar, its submenus and the toolbars have English names, and in both languages
// each menu of the bar has an access letter of its own.
TEST_F(InterfaceLanguageSwitch, MenusAndToolbarsOfTheTablesAreTranslatedWithDistinctAccessLetters) {
    auto accessLetter = [](const QString& caption) {
        const qsizetype at = caption.indexOf('&');
        return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
    };
    for (int language : {1, 2}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        std::set<QChar> letters;
        for (const auto& menu : app::MainMenuBarDefs()) {
            const QString caption = app::TrText("TMainFormx", menu.caption);
            const QChar letter = accessLetter(caption);
            EXPECT_FALSE(letter.isNull()) << menu.name;
            EXPECT_TRUE(letters.insert(letter).second) << caption.toStdString() << " shares its access letter";
        }
    }
    ASSERT_TRUE(app::SetActiveLanguage(2));
    std::vector<const app::TMenuDef*> menus;
    for (const auto* defs : {&app::MainMenuBarDefs(), &app::MainToolbarDefs()})
        for (const auto& menu : *defs) menus.push_back(&menu);
    for (size_t i = 0; i < menus.size(); ++i) {
        // A product name reads the same in both languages.
        if (std::string_view(menus[i]->caption) != "HTML Help")
            EXPECT_NE(app::TrText("TMainFormx", menus[i]->caption), QString::fromUtf8(menus[i]->caption))
                << menus[i]->name << " has no English name";
        for (const char* item : menus[i]->items) {
            if (item[0] != '>') continue;
            if (const app::TMenuDef* sub = app::FindSubmenuDef(item + 1))
                if (std::find(menus.begin(), menus.end(), sub) == menus.end()) menus.push_back(sub);
        }
    }
}

// Qt's own texts (file dialogs, standard buttons, the browser views' menu) speak the
// interface language too.
TEST_F(InterfaceLanguageSwitch, QtsOwnTextsFollowTheLanguage) {
    struct Case {
        const char* context;
        const char* english;
        const char* polish;
    };
    const Case cases[] = {{"QPlatformTheme", "Cancel", "Anuluj"},
                          {"QFileDialog", "Look in:", nullptr},
                          {"QWebEnginePage", "Back", "Wstecz"},
                          {"QWebEnginePage", "Forward", "W przód"},
                          {"QWebEnginePage", "Reload", "Przeładuj"}};
    for (int language : {1, 2, 1}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        for (const Case& c : cases) {
            const QString text = QCoreApplication::translate(c.context, c.english);
            if (language == 2)
                EXPECT_EQ(text, QString::fromUtf8(c.english)) << c.context;
            else if (c.polish)
                EXPECT_EQ(text, QString::fromUtf8(c.polish)) << c.context;
            else
                EXPECT_NE(text, QString::fromUtf8(c.english)) << c.context << " " << c.english;
        }
    }
}

TEST_F(InterfaceLanguageSwitch, StoredValueDecidesTheRunsLanguage) {
    foundation::WriteSettingString("Main", "ActiveLang", "1");
    EXPECT_EQ(app::ReadInterfaceLanguage(), 1);
    foundation::WriteSettingString("Main", "ActiveLang", "2");
    EXPECT_EQ(app::ReadInterfaceLanguage(), 2);
    foundation::WriteSettingString("Main", "ActiveLang", "nonsense");
    EXPECT_EQ(app::ReadInterfaceLanguage(), 2);
}

} // namespace
