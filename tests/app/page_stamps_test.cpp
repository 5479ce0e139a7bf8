#include <gtest/gtest.h>

#include "app/page_stamps.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/dates.h"

namespace {

using app::StampGeneratorMeta;
using app::TStampForm;
using app::UpdateCreationDateMeta;

std::string Stamp(bool lower, bool xml) {
    const std::string start = lower ? "<meta name=\"Generator\" content=\"" : "<META NAME=\"Generator\" CONTENT=\"";
    return start + "Vorlan V6 (" + foundation::GetVersionText() + ")" + (xml ? "\" />" : "\">");
}

TEST(PageStamps, GeneratorTagsBecomeOneStampAtThePlaceOfTheFirst) {
    const TStampForm html{1, false};
    const std::string s = Stamp(true, false);
    struct Case {
        const char* name;
        std::string in, out;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"plain", "<head><meta name=\"generator\" content=\"X\"></head>", "<head>" + s + "</head>", true},
        {"two tags, one left where the first was",
         "<head>\r\n<meta name=\"generator\" content=\"A\">\r\n<title>t</title>\r\n<meta name=\"generator\" content=\"B\">\r\n</head>",
         "<head>\r\n" + s + "\r\n<title>t</title>\r\n</head>", true},
        {"authoring tool first, generator deleted",
         "<meta name=\"generator\" content=\"G\">\r\n<p>\r\n<META NAME=\"authoring-tool\" content=\"T\">",
         "<p>\r\n" + s, true},
        {"PHP block with ?> inside the content",
         "<meta name=\"generator\" content=\"<?php echo $v; ?>\"><p>", s + "<p>", true},
        {"MSHTML form", "<meta content=\"MSHTML 6.0\" name=\"GENERATOR\"><b>", s + "<b>", true},
        {"http-equiv and underscore forms",
         "<meta http-equiv=\"generator\" content=\"a\"><meta name=\"authoring_tool\" content=\"b\">\r\nx", s + "x", true},
        {"already stamped", s + "<p>", s + "<p>", false},
        {"no tag", "<p>generator</p>", "<p>generator</p>", false},
        {"a description is left alone", "<meta name=\"description\" content=\"generator\">",
         "<meta name=\"description\" content=\"generator\">", false},
        {"tags side by side", "<p><meta name=\"generator\" content=\"A\"><META NAME=\"GENERATOR\" content=\"B\">"
                              "<meta name=\"authoring_tool\" content=\"C\"><meta name=\"generator\" content=\"D\">\r\n</p>",
         "<p>" + s + "</p>", true},
        {"a tag whose erasing brings two halves together",
         "<meta name=\"generator\" content=\"A\"><me<meta name=\"generator\" content=\"B\">ta name=\"authoring_tool\" content=\"C\">",
         s, true},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        std::vector<documents::TTextChange> changes;
        EXPECT_EQ(StampGeneratorMeta(text, html, &changes), c.changed) << c.name;
        EXPECT_EQ(text, c.out) << c.name;
        // The changes listed, made one after another, give the same text.
        std::string replayed = c.in;
        for (const documents::TTextChange& change : changes) replayed.replace(change.At, change.Length, change.Text);
        EXPECT_EQ(replayed, c.out) << c.name;
        EXPECT_EQ(changes.empty(), !c.changed) << c.name;
    }
    std::string xhtml = "<meta name=\"generator\" content=\"X\" />";
    EXPECT_TRUE(StampGeneratorMeta(xhtml, TStampForm{0, true}));
    EXPECT_EQ(xhtml, Stamp(false, true));
}

TEST(PageStamps, CreationDateTakesTheUtcTimeOfTheSave) {
    foundation::DateTimeParts parts;
    parts.year = 2024;
    parts.month = 1;
    parts.day = 15;
    parts.hour = 12;
    parts.minute = 30;
    const foundation::DateTime when = foundation::EncodeDateTime(parts);
    const std::string iso = foundation::DateTimeToIso8601(when);
    std::string text = "<head><meta http-equiv=\"creation-date\" content=\"old value\"></head>";
    EXPECT_TRUE(UpdateCreationDateMeta(text, TStampForm{1, false}, when));
    EXPECT_EQ(text, "<head><meta http-equiv=\"creation-date\" content=\"" + iso + "\"></head>");
    text = "<META HTTP-EQUIV=\"Creation-date\" CONTENT=\"x\"/>";
    EXPECT_TRUE(UpdateCreationDateMeta(text, TStampForm{0, true}, when));
    EXPECT_EQ(text, "<META HTTP-EQUIV=\"Creation-date\" CONTENT=\"" + iso + "\" />");
    text = "<meta name=\"date\" content=\"x\">";
    EXPECT_FALSE(UpdateCreationDateMeta(text, TStampForm{}, when));
}

} // namespace

namespace {

class PageStampSave : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::Update_Date = false;
        documents::FileObjectsHooks hooks = documents::ListHooks();
        hooks.updateMetaData = app::PageStampHook();
        documents::SetFileObjectsHooks(hooks);
    }
    void TearDown() override {
        documents::FileObjectsHooks hooks = documents::ListHooks();
        hooks.updateMetaData = nullptr;
        documents::SetFileObjectsHooks(hooks);
        foundation::ResetGlobalOptionsToDefaults();
    }
};

// The stamp is an edit of the tag's own text: the references the author wrote and the
// breaks of every other line are saved as they were.
TEST_F(PageStampSave, OnlyTheTagChanges) {
    // (The stamp's form as the hook writes it without a window.)
    const std::string stamp = Stamp(true, true);
    const std::string head = "<html><head><meta charset=\"utf-8\">";
    struct Case {
        const char* name;
        std::string page, saved;
    } cases[] = {
        {"literal references",
         head + "<meta name=\"generator\" content=\"X\"></head>\n<p>&#8593; pi&#241;a \xE4\xB8\xAD</p>\n",
         head + stamp + "</head>\n<p>&#8593; pi&#241;a \xE4\xB8\xAD</p>\n"},
        {"two tags and mixed breaks",
         head + "\r\n<meta name=\"generator\" content=\"A\">\r\n<title>t</title>\n<meta name=\"generator\" "
                "content=\"B\">\r</head>\ra\nb\r\nc",
         head + "\r\n" + stamp + "\r\n<title>t</title>\n</head>\ra\nb\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = env.Root() / "stamped.html";
        vorlan::test::WriteFileBytes(file, c.page);
        documents::TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
    }
}

} // namespace

namespace {

// Stamps anywhere on a page that mixes break kinds and holds references written out as text:
// the save writes only the tags changed, the buffer holds what was saved, and one Undo gives
// back the page byte for byte (saved again without stamps).
TEST_F(PageStampSave, StampsAnywhereChangeOnlyTheirTagsAndOneUndoTakesThemBack) {
    const std::string stamp = Stamp(true, true);
    const std::string head = "<html><meta charset=\"utf-8\">";
    struct Case {
        const char* name;
        std::string page, saved;
    } cases[] = {
        {"tags inside lines",
         head + "<head><meta name=\"GENERATOR\" content=\"A\"><title>t</title>\n<p>x<meta name=\"generator\" "
                "content=\"B\">y</p>\r\n<p>&#8593;</p>\n",
         head + "<head>" + stamp + "<title>t</title>\n<p>xy</p>\r\n<p>&#8593;</p>\n"},
        {"a tag on the last line, without a break",
         head + "\r\n<meta name=\"generator\" content=\"A\">\r\n<p>a</p>\n<meta name=\"generator\" content=\"B\">",
         head + "\r\n" + stamp + "\r\n<p>a</p>\n"},
        {"an authoring tool further down takes the stamp",
         head + "\n<meta name=\"generator\" content=\"G\">\n<p>1</p>\r<meta name=\"authoring-tool\" content=\"T\">\r\n"
                "<p>2 &#241;</p>",
         head + "\n<p>1</p>\r" + stamp + "\r\n<p>2 &#241;</p>"},
        {"references in the tag and beside it",
         head + "\n<p>\xE4\xB8\xAD&#20013;</p>\n<meta name=\"generator\" content=\"&#8593; X\">\r\n<p>&#241;\xC3\xB1</p>\r",
         head + "\n<p>\xE4\xB8\xAD&#20013;</p>\n" + stamp + "\r\n<p>&#241;\xC3\xB1</p>\r"},
        {"three tags, two of them on lines of their own",
         head + "\r\n<meta name=\"generator\" content=\"A\">\n<meta http-equiv=\"generator\" content=\"B\">\r"
                "<meta name=\"authoring_tool\" content=\"C\">\r\n<p>&#8593;</p>",
         head + "\r\n" + stamp + "\n<p>&#8593;</p>"},
        {"already stamped", head + stamp + "\r\n<p>&#8593;</p>\n", head + stamp + "\r\n<p>&#8593;</p>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = env.Root() / "stamped.html";
        vorlan::test::WriteFileBytes(file, c.page);
        documents::TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        foundation::Update_Generator = true;
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
        // The buffer holds what was saved: saved again without stamps, the same bytes.
        foundation::Update_Generator = false;
        model.SetModified(true);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
        EXPECT_EQ(model.CanUndo(), c.page != c.saved);
        if (!model.CanUndo()) continue;
        model.Undo();
        EXPECT_FALSE(model.CanUndo());
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.page);
    }
}

} // namespace
