#include <gtest/gtest.h>

#include "app/file_dialog_filters.h"
#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"

namespace {

using app::BuildFileDialogFilter;
using app::DialogNameFilters;
using language::GetSchemeFileMasks;

class Filters : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        savedQuick = foundation::QuickCustomFilter;
        savedHtml = foundation::HTML_Files_Filter;
        foundation::HTML_Files_Filter = "*.htm;*.html";
        language::TParsers::InitDefaultExtensions();  // the built-in scheme table, as at start
    }
    void TearDown() override {
        foundation::QuickCustomFilter = savedQuick;
        foundation::HTML_Files_Filter = savedHtml;
    }
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
            parts.push_back(text.substr(start, bar - start));
        parts.push_back(text.substr(start));
        return parts;
    }
    std::string savedQuick, savedHtml;
};

TEST_F(Filters, SchemeMasksComeFromTheStoreWithoutTheDefaultEntry) {
    const std::string masks = GetSchemeFileMasks();
    EXPECT_EQ(masks.rfind("*.asm", 0), 0u) << masks;
    EXPECT_EQ(masks.find("HTML+PHP"), std::string::npos);
    EXPECT_EQ(masks.find(";;"), std::string::npos);
    EXPECT_NE(masks.find("*.css"), std::string::npos);
    // A scheme with an empty mask list adds nothing.
    foundation::WriteSettingString(language::kSchemeExtensionsSection, "ZZEmpty", "");
    EXPECT_EQ(GetSchemeFileMasks(), masks);
}

TEST_F(Filters, TheFullFilterHasItsPairsInOrder) {
    foundation::EraseSettingSection(language::kSchemeExtensionsSection);
    foundation::WriteSettingString(language::kSchemeExtensionsSection, language::kDefaultParserValue, "HTML");
    foundation::WriteSettingString(language::kSchemeExtensionsSection, "CSS", "*.css;*.less");
    foundation::WriteSettingString(language::kSchemeExtensionsSection, "XML", "*.xml");
    const std::string expected =
        documents::Txt("Dokumenty HTML (*.htm;*.html)|*.htm;*.html|") +
        "JavaScript (*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6)|*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6|"
        "PHP (*.php;*.php3;*.php4;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5)|*.php;*.php3;*.php4;*.php5;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5|" +
        documents::Txt("Pliki z obsługą schematów kolorowania|*.css;*.less;*.xml|Wszystkie pliki|*");
    EXPECT_EQ(BuildFileDialogFilter(), expected);
    EXPECT_EQ(Split(expected).size(), 10u);

    foundation::QuickCustomFilter = "*.tpl";
    const auto parts = Split(BuildFileDialogFilter());
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_EQ(parts[8], documents::Txt("Szybki filtr użytkownika (*.tpl)"));
    EXPECT_EQ(parts[9], "*.tpl");
    EXPECT_EQ(parts[10], documents::Txt("Wszystkie pliki"));

    // No scheme masks at all: the fourth pair has an empty mask list.
    foundation::QuickCustomFilter.clear();
    foundation::EraseSettingSection(language::kSchemeExtensionsSection);
    foundation::WriteSettingString(language::kSchemeExtensionsSection, language::kDefaultParserValue, "HTML");
    EXPECT_EQ(Split(BuildFileDialogFilter())[7], "");
}

TEST_F(Filters, DialogNameFiltersShowEachMaskListOnce) {
    const auto filters = DialogNameFilters("Dokumenty HTML (*.htm;*.html)|*.htm;*.html|Pliki z obsługą|*.css;*.xml|Wszystkie pliki|*");
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0], "Dokumenty HTML (*.htm *.html)");
    EXPECT_EQ(filters[1], "Pliki z obsługą (*.css *.xml)");
    EXPECT_EQ(filters[2], "Wszystkie pliki (*)");
    // A description whose parentheses hold no masks keeps them.
    EXPECT_EQ(DialogNameFilters("Pliki (moje)|*.x")[0], "Pliki (moje) (*.x)");
}

} // namespace
