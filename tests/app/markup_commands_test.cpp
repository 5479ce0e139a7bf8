// The fixed-markup commands of the HTML menu on a real document: exact texts in upper-case
// HTML and in XHTML, the bold and italic choice, the button captions' own case, the line
// break, the space and the repeat of the last pair.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/action_areas.h"
#include "app/edit_commands.h"
#include "app/markup_commands.h"
#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

class MarkupCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "TagDefs", env.UserDataDir() / "Settings" / "TagDefs",
                 fs::copy_options::recursive);
        language::ResetTagDataFactory();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return documents::mrNo;
        });
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        documents::SetQuestionHook({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // A page holding "word" selected, in the given tag set.
    documents::TFileObject& Page(const char* set, const char* text = "word", int selStart = 0, int selLength = 4) {
        const fs::path file = env.Root() / ("page" + std::to_string(++pages) + ".html");
        vorlan::test::WriteFileBytes(file, text);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        documents::TFileObject& doc = *list.GetDocument(list.GetActiveIndex());
        doc.ForcedDocumentLanguage = set;
        editor::SetSelStart(*doc.MemoSource, selStart);
        editor::SetSelLength(*doc.MemoSource, selLength);
        return doc;
    }
    static std::string Text(const documents::TFileObject& doc) { return app::PlainText(doc); }
    // Every placement question is answered No.
    bool Run(const char* action) {
        return app::RunMarkupCommand(action, [this](const foundation::AnsiString& q) {
            asked.push_back(q);
            return false;
        });
    }
    std::vector<std::string> asked;
    int pages = 0;
};

TEST_F(MarkupCommands, EveryCommandInUpperCaseHtmlAndInXhtml) {
    struct Case {
        const char* action;
        const char* html;   // HTML 4.01, upper case
        const char* xhtml;  // XHTML 1.0, lower case, " />"
    };
    const Case cases[] = {
        {"MainMenu_HTML_Formatowanie_Bold", "<B>word</B>", "<b>word</b>"},
        {"MainMenu_HTML_Czcionka_Naglowek_3", "<H3>word</H3>", "<h3>word</h3>"},
        {"MMNU_HTML_Big", "<SPAN STYLE=\"FONT-SIZE: LARGER;\">word</SPAN>", "<span style=\"font-size: larger;\">word</span>"},
        {"MainMenu_HTML_Struct_STYLE", "<STYLE TYPE=\"TEXT/CSS\">word</STYLE>", "<style type=\"text/css\">word</style>"},
        {"MainMenu_HTML_Tablica_THead", "<THEAD ALIGN=\"\" VALIGN=\"\">word</THEAD>", "<thead align=\"\" valign=\"\">word</thead>"},
        {"MMNU_HTML_Formularze_Forma", "<FORM ACTION=\"\" METHOD=\"\">word\n</FORM>", "<form action=\"\" method=\"\">word\n</form>"},
        {"MainMenu_HTML_Linia", "<HR>", "<hr />"},
        {"MMNU_HTML_Formularze_Hidden", "<INPUT TYPE=\"HIDDEN\" NAME=\"\" VALUE=\"\">", "<input type=\"hidden\" name=\"\" value=\"\" />"},
        {"MainMenu_HTML_Struct_BASE", "<BASE HREF=\"\">", "<base href=\"\" />"},
        {"MMNU_HTML_Form_Submit", "<INPUT TYPE=\"SUBMIT\" VALUE=\"Wyślij\">", "<input type=\"submit\" value=\"Wyślij\" />"},
        {"MMNU_HTML_Form_Reset", "<INPUT TYPE=\"RESET\" VALUE=\"Wyczyść\">", "<input type=\"reset\" value=\"Wyczyść\" />"},
        {"MMNU_HTML_Form_ImageBtn", "<INPUT TYPE=\"IMAGE\" ALT=\"Wyślij\">", "<input type=\"image\" alt=\"Wyślij\" />"},
        {"MMNU_HTML_BR_ALL", "<BR CLEAR=\"ALL\">\n", "<br clear=\"all\" />\n"},
        {"MainMenu_HTML_NBSP", "&nbsp;", "&nbsp;"},
    };
    foundation::TagsLowerCase = false;
    for (const Case& c : cases) {
        for (const bool xhtml : {false, true}) {
            documents::TFileObject& doc = Page(xhtml ? "XHTML 1.0" : "HTML 4.01");
            EXPECT_TRUE(Run(c.action)) << c.action;
            EXPECT_EQ(Text(doc), documents::Txt(xhtml ? c.xhtml : c.html)) << c.action << (xhtml ? " XHTML" : " HTML");
            documents::FileObjects().RemoveDocument(documents::FileObjects().GetActiveIndex());
        }
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(MarkupCommands, DefinitionListSkeletonGoesBeforeTheSelection) {
    foundation::TagsLowerCase = false;
    Page("HTML 4.01");
    const app::TMarkupTexts texts = app::MarkupCommandTexts(*app::FindMarkupCommand("MMNU_HTML_Listy_DL"));
    EXPECT_EQ(texts.Before, "<DL>\r\n<DT></DT>\r\n\t<DD></DD>\r\n");
    EXPECT_EQ(texts.After, "</DL>");
}

TEST_F(MarkupCommands, StrongAndEmphasisReplaceBoldAndItalicWhenAsked) {
    foundation::TagsLowerCase = false;
    foundation::EmStrong = true;
    documents::TFileObject& doc = Page("HTML 4.01");
    Run("MainMenu_HTML_Formatowanie_Bold");
    EXPECT_EQ(Text(doc), "<STRONG>word</STRONG>");
    editor::SetSelStart(*doc.MemoSource, 8);
    editor::SetSelLength(*doc.MemoSource, 4);
    Run("MainMenu_HTML_Formatowanie_Italic");
    EXPECT_EQ(Text(doc), "<STRONG><EM>word</EM></STRONG>");
}

TEST_F(MarkupCommands, XmlEmptyElementsFollowTheBlankBeforeSlash) {
    foundation::TagsXmlSpaceBeforeSlash = false;
    documents::TFileObject& doc = Page("XHTML 1.0");
    Run("MainMenu_HTML_Linia");
    EXPECT_EQ(Text(doc), "<hr/>");
}

TEST_F(MarkupCommands, LineBreakEndsTheLineUnlessSwitchedOff) {
    documents::TFileObject& doc = Page("HTML 5");
    Run("MMNU_HTML_BR_BR");
    EXPECT_EQ(Text(doc), "<br>\n");
    EXPECT_EQ(app::CaretOffset(doc), 5u);
    documents::FileObjects().RemoveDocument(documents::FileObjects().GetActiveIndex());
    foundation::NoNewLineAfterBR = true;
    documents::TFileObject& second = Page("HTML 5");
    Run("MMNU_HTML_BR_BR");
    EXPECT_EQ(Text(second), "<br>");
    EXPECT_EQ(app::CaretOffset(second), 4u);
}

TEST_F(MarkupCommands, RepeatWrapsAnotherSelectionInTheFirstCase) {
    foundation::TagsLowerCase = false;
    documents::TFileObject& doc = Page("HTML 4.01");
    Run("MainMenu_HTML_Czcionka_Naglowek_2");
    // The case setting changes; the repeat keeps the texts as they were built.
    EXPECT_EQ(Text(doc), "<H2>word</H2>");
    foundation::TagsLowerCase = true;
    documents::TFileObject& other = Page("HTML 4.01", "other", 0, 5);
    Run("MainMenu_HTML_Znacznik");
    EXPECT_EQ(Text(other), "<H2>other</H2>");
}

TEST_F(MarkupCommands, APlacementRefusedInsertsNothing) {
    documents::TFileObject& doc = Page("HTML 5", "<p class=x>", 5, 0);
    EXPECT_FALSE(Run("MainMenu_HTML_Formatowanie_Bold"));
    EXPECT_EQ(Text(doc), "<p class=x>");
    ASSERT_EQ(asked.size(), 1u);
    // The space is no tag: it goes in without the question.
    EXPECT_TRUE(Run("MainMenu_HTML_NBSP"));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MarkupCommands, EveryCommandOfTheTableIsAnActionOfTheHtmlMenu) {
    for (const app::TMarkupCommand& c : app::MarkupCommands()) {
        bool found = false;
        for (const app::TActionDef& def : app::HtmlActionDefs()) found = found || std::string_view(def.name) == c.Action;
        EXPECT_TRUE(found) << c.Action;
    }
}

} // namespace
