/*
 * Builds the online help menu from a JSON index and opens help topics, with hooks that catch each
 * address before a browser would. The fixture prepares a menu with a named separator, and the
 * builder puts the categories right after it. Both the index list and the topic address follow the
 * interface language, a global that the fixture sets to Polish before and after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui_language.h"
#include "platform/error.h"

using namespace foundation;

namespace {

class HelpMenu : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        SetBrowserHook([this](const std::string& url) { opened.push_back(url); });
        SetUiLanguageCode("pl");
        menu.addAction("Pomoc");
        // The builder finds its place by this object name, so the name must match the one it looks
        // for.
        menu.addSeparator()->setObjectName("SEP_OnlineHelpBuilder");
        menu.addAction("O programie...");
    }
    void TearDown() override {
        // Both hooks may hold references to the fixture or to a test's locals, so they are cleared
        // before those go away.
        SetBrowserHook({});
        SetHelpTopicHook({});
        SetUiLanguageCode("pl");
    }
    QStringList Captions(QMenu& m) {
        QStringList list;
        // Separators have no caption of their own, so "-" marks them and lets one list check order
        // and grouping.
        for (QAction* a : m.actions()) list << (a->isSeparator() ? "-" : a->text());
        return list;
    }
    QMenu menu;
    std::vector<std::string> opened;
};

// The J delimiter is needed because the script address below contains a parenthesis followed by a
// quote, which would end a plain raw string. The entries cover a plain page, one with subpages, an
// address that must be refused and an empty one.
const char* kIndex = R"J({
  "pl": [
    {"catname": "Pierwsze kroki", "contains": [
      {"name": "Instalacja", "url": "https://example.com/instalacja", "pages": []},
      {"name": "Edytor", "url": "https://example.com/edytor", "pages": [
        {"name": "Skróty", "url": "https://example.com/skroty"},
        {"name": "Zły", "url": "javascript:alert(1)"}]}]},
    {"catname": "Publikowanie", "contains": [{"name": "FTP", "url": "", "pages": []}]}
  ],
  "en": [{"catname": "Getting started", "contains": []}]
})J";

TEST_F(HelpMenu, CategoriesFollowTheSeparatorInIndexOrder) {
    BuildOnlineHelpMenu(&menu, kIndex);
    EXPECT_EQ(Captions(menu), QStringList({"Pomoc", "-", "Pierwsze kroki", "Publikowanie", "O programie..."}));
    // Index 2 is the first place after "Pomoc" and the separator.
    QMenu* first = menu.actions()[2]->menu();
    ASSERT_NE(first, nullptr);
    // The name holds three random capitals and a number, so only its shape can be compared.
    EXPECT_TRUE(QRegularExpression("^MNU_OnlineHelp_ITEM_[A-Z]{3}[0-9]+$").match(first->objectName()).hasMatch());
    EXPECT_EQ(Captions(*first), QStringList({"Instalacja", "Edytor"}));
    first->actions()[0]->trigger();
    QMenu* editor = first->actions()[1]->menu();
    ASSERT_NE(editor, nullptr);
    // An entry with subpages becomes a submenu and could not be clicked itself, so it is repeated
    // as the first item, above a separator.
    EXPECT_EQ(Captions(*editor), QStringList({"Edytor", "-", QString::fromUtf8("Skróty"), QString::fromUtf8("Zły")}));
    editor->actions()[2]->trigger();
    editor->actions()[3]->trigger();  // never opened: not a web address
    // An entry without an address shows its name as its hint and opens nothing.
    QMenu* second = menu.actions()[3]->menu();
    second->actions()[0]->trigger();
    EXPECT_EQ(second->actions()[0]->statusTip(), "FTP");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/instalacja", "https://example.com/skroty"}));

    // The English interface reads its own list.
    QMenu english;
    SetUiLanguageCode("en");
    BuildOnlineHelpMenu(&english, kIndex);
    // This menu has no named separator, and the category is added all the same.
    EXPECT_EQ(Captions(english), QStringList({"Getting started"}));
}

TEST_F(HelpMenu, AMalformedIndexRaisesAndKeepsWhatWasBuilt) {
    EXPECT_THROW(BuildOnlineHelpMenu(&menu, "{ not json"), platform::Error);
    EXPECT_THROW(BuildOnlineHelpMenu(&menu, R"({"en": []})"), platform::Error);
    // Broken JSON and an index without a list for the current language both fail before anything
    // is inserted, so the three original items remain.
    EXPECT_EQ(menu.actions().size(), 3);
    // The second category lacks "contains", so the error comes after "A" is already in the menu.
    // It stays there, as nothing is rolled back.
    EXPECT_THROW(BuildOnlineHelpMenu(&menu, R"({"pl": [{"catname": "A", "contains": []}, {"catname": "B"}]})"),
                 platform::Error);
    EXPECT_EQ(Captions(menu), QStringList({"Pomoc", "-", "A", "O programie..."}));
}

TEST_F(HelpMenu, HelpTopicsOpenTheRedirectPageInTheInterfaceLanguage) {
    // The language the program chose at start (Main/ActiveLang holds its number, not a code).
    const std::pair<const char*, const char*> languages[] = {{"en", "en"}, {"pl", "pl"}, {"de", "pl"}};
    for (const auto& [chosen, code] : languages) {
        SetUiLanguageCode(chosen);
        EXPECT_EQ(UiLanguageCode(), code);
    }
    SetUiLanguageCode("en");
    OpenHelpTopic(60);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("&os=win&lang=en&idx=60"), std::string::npos);
    opened.clear();
    SetUiLanguageCode("de");
    OpenHelpTopic(60);
    ASSERT_EQ(opened.size(), 1u);
    // Refers into the vector, so it is valid only while no further address is recorded.
    const std::string& url = opened[0];
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_NE(url.find("/rd.php?p=docs&bid="), std::string::npos);
    EXPECT_NE(url.find("&os=win&lang=pl&idx=60"), std::string::npos);
    // The topic number must end the address; a find alone would also accept 601.
    EXPECT_EQ(url.substr(url.size() - 7), "&idx=60");
    // An installed help viewer takes precedence.
    int shown = 0;
    SetHelpTopicHook([&](int topic) { shown = topic; });
    OpenHelpTopic(7);
    EXPECT_EQ(shown, 7);
    // Still one address: the viewer hook took the topic and the browser hook was not called.
    EXPECT_EQ(opened.size(), 1u);
    const std::string caps = RandomCapitals(12);
    EXPECT_EQ(caps.size(), 12u);
    EXPECT_TRUE(std::all_of(caps.begin(), caps.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

} // namespace
