// The visual view on the real browser engine, offscreen: edits made as a user makes them
// come back as source, with every server-script block byte for byte.
#include <functional>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QVariant>
#include <gtest/gtest.h>

#include <tuple>

#include "wait_for.h"

#include "app/preview/visual_view.h"
#include "documents/tag_reedit.h"
#include "language/tag.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

using preview_test::WaitFor;

class VisualView : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        view = std::make_unique<app::TVisualView>(nullptr);
        view->resize(800, 600);
        view->show();
    }
    void Load(const std::string& text) {
        bool loaded = false;
        view->Load(text, (env.Root() / "site/page.php").string(), [&] { loaded = true; });
        ASSERT_TRUE(WaitFor([&] { return loaded; }));
    }
    QVariant Script(const QString& script) {
        QVariant result;
        bool done = false;
        view->RunScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    bool Table(const char* op) {
        bool found = false, done = false;
        view->TableCommand(op, [&](bool ok) {
            found = ok;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return found;
    }
    std::pair<std::string, bool> Source() {
        std::pair<std::string, bool> result;
        bool done = false;
        view->ReadSource([&](const foundation::AnsiString& text, bool modified) {
            result = {text, modified};
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    // Selects from the start of one element's text to the end of another's (by id).
    void Select(const char* fromId, int fromOffset, const char* toId, int toOffset) {
        Script(QString("var r = document.createRange();"
                       "r.setStart(document.getElementById('%1').firstChild, %2);"
                       "r.setEnd(document.getElementById('%3').firstChild, %4);"
                       "var s = document.getSelection(); s.removeAllRanges(); s.addRange(r);")
                   .arg(fromId)
                   .arg(fromOffset)
                   .arg(toId)
                   .arg(toOffset));
    }

    std::unique_ptr<app::TVisualView> view;
};

TEST_F(VisualView, EditsComeBackAsSourceWithEveryPhpBlockByteForByte) {
    const std::string blockTop = "<?php require 'init.php'; $a = \"<b>\"; ?>";
    const std::string blockAttr = "<?php echo $cls ?>";
    const std::string blockBody = "<?= htmlspecialchars($tytul, ENT_QUOTES) ?>";
    const std::string text = platform::Utf8ToAnsi(
        blockTop + "\r\n<!DOCTYPE html>\r\n<html><head><title>T</title></head><body>\r\n"
        "<p id=\"w\" class=\"" + blockAttr + "\">Zażółć gęślą jaźń</p>\r\n" + blockBody +
        "\r\n<table border=\"1\"><tr><td id=\"a\" colspan=\"2\" align=\"right\">ab</td><td id=\"c\">cd</td><td id=\"d\">ef</td></tr></table>\r\n"
        "</body></html>");
    Load(text);
    EXPECT_FALSE(Source().second);

    // Bold the second word.
    Select("w", 7, "w", 12);
    view->ExecCommand("bold");
    // Split the cell of two columns.
    Select("a", 1, "a", 1);
    EXPECT_TRUE(Table("SplitCell"));
    // Merge the last two cells.
    Select("c", 0, "d", 1);
    EXPECT_TRUE(Table("MergeCells"));
    // Outside any table the table commands change nothing.
    Select("w", 0, "w", 0);
    EXPECT_FALSE(Table("DeleteRow"));

    const auto [source, modified] = Source();
    EXPECT_TRUE(modified);
    EXPECT_EQ(source, platform::Utf8ToAnsi(
                          blockTop + "\n<!DOCTYPE html>\n<html><head><title>T</title></head><body>\n"
                          "<p id=\"w\" class=\"" + blockAttr + "\">Zażółć <b>gęślą</b> jaźń</p>\n" + blockBody +
                          "\n<table border=\"1\"><tbody><tr><td id=\"a\" align=\"right\">ab</td>"
                          "<td align=\"right\"></td><td id=\"c\" colspan=\"2\">cdef</td></tr></tbody></table>\n"
                          "</body></html>"));
    for (const std::string& block : {blockTop, blockAttr, blockBody}) EXPECT_NE(source.find(block), std::string::npos) << block;
    // Read once, the view is no longer modified.
    EXPECT_FALSE(Source().second);
}

TEST_F(VisualView, TableRowsAndColumnsKeepTheirCellsProperties) {
    Load("<table><tr><td id=\"x\" bgcolor=\"#ff0000\">1</td><td id=\"y\">2</td></tr></table>");
    Select("x", 0, "x", 0);
    EXPECT_TRUE(Table("InsertRow"));
    EXPECT_TRUE(Table("InsertColumn"));
    Select("y", 0, "y", 0);
    EXPECT_TRUE(Table("DeleteColumn"));
    const std::string source = Source().first;
    EXPECT_EQ(source,
              "<html><head></head><body><table><tbody>"
              "<tr><td bgcolor=\"#ff0000\"></td><td bgcolor=\"#ff0000\"></td></tr>"
              "<tr><td bgcolor=\"#ff0000\"></td><td id=\"x\" bgcolor=\"#ff0000\">1</td></tr>"
              "</tbody></table></body></html>");
}

// The program's markup commands write around the view's selection; a lone before-text
// replaces it. Characters beyond the code page arrive as characters.
TEST_F(VisualView, MarkupCommandsWriteAroundTheSelection) {
    Load("<p id=\"p\">one two</p><p id=\"q\">three</p>");
    const auto insert = [&](const std::string& before, const std::string& after) {
        bool done = false, ok = false;
        view->InsertAround(before, after, [&](bool result) {
            ok = result;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return ok;
    };
    Select("p", 0, "p", 3);
    EXPECT_TRUE(insert("<B>", "</B>"));
    auto [source, modified] = Source();
    EXPECT_NE(source.find("<p id=\"p\"><b>one</b> two</p>"), std::string::npos) << source;
    EXPECT_TRUE(modified);
    Select("q", 0, "q", 5);
    EXPECT_TRUE(insert("<i>&#1078;</i>", ""));
    std::tie(source, modified) = Source();
    EXPECT_NE(source.find("<p id=\"q\"><i>&#1078;</i></p>"), std::string::npos) << source;
}

// Re-editing in the view edits the element holding the selection; limited to one name, any
// other element runs the alternative instead (the text properties' FONT rule).
TEST_F(VisualView, TheSelectedElementIsReeditedThroughItsTagEditor) {
    std::vector<std::string> shown;
    const auto editor = [&](language::TTag& tag, foundation::AnsiString& replacement) {
        shown.push_back(tag.GetOpenTag());
        replacement = tag.Name == "font" || tag.Name == "FONT" ? "<font color=\"blue\" id=\"f\">" : "<p id=\"p\" class=\"c\">";
        return true;
    };
    documents::SetTagEditor("", editor);
    Load("<p id=\"p\">plain <font id=\"f\" color=\"red\">red</font></p>");
    const auto edit = [&](const char* only, bool& otherwise) {
        bool done = false, applied = false;
        otherwise = false;
        view->EditSelectedElement(only, [&] { otherwise = true; }, [&](bool ok) {
            applied = ok;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return applied;
    };
    bool otherwise = false;
    Select("f", 0, "f", 3);
    EXPECT_TRUE(edit("FONT", otherwise));
    EXPECT_FALSE(otherwise);
    auto [source, modified] = Source();
    EXPECT_NE(source.find("<font color=\"blue\" id=\"f\">red</font>"), std::string::npos) << source;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("red"), std::string::npos) << shown[0];

    Select("p", 0, "p", 5);
    EXPECT_FALSE(edit("FONT", otherwise));
    EXPECT_TRUE(otherwise);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(edit("", otherwise));
    std::tie(source, modified) = Source();
    EXPECT_NE(source.find("<p id=\"p\" class=\"c\">plain "), std::string::npos) << source;
    documents::SetTagEditor("", {});
}

TEST_F(VisualView, TableAndCellPropertiesGoThroughTheirTagDialogs) {
    std::vector<std::string> shown;
    std::string answer;  // the changed tag; empty: the dialog is cancelled
    const auto editor = [&](language::TTag& tag, foundation::AnsiString& replacement) {
        shown.push_back(tag.Name + "|" + tag.GetOpenTag());
        replacement = answer;
        return !answer.empty();
    };
    for (const char* name : {"TABLE", "TD", "TH"}) documents::SetTagEditor(name, editor);
    Load("<table border=\"1\" width=\"50%\"><tr><td id=\"x\" align=\"left\">1</td><td id=\"y\">2</td></tr></table>");
    const auto edit = [&](const char* kind) {
        bool applied = false, done = false;
        view->EditTableTag(kind, [&](bool ok) {
            applied = ok;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return applied;
    };
    struct Case {
        const char* kind;
        const char* answer;
        bool applied;
        const char* expected;  // the table's markup afterwards
    };
    const Case cases[] = {
        // Cancelled: nothing changes.
        {"TABLE", "", false, "<table border=\"1\" width=\"50%\"><tbody><tr><td id=\"x\" align=\"left\">1</td>"},
        {"TABLE", "<table border=\"0\" cellpadding=\"4\" title=\"a 'b' \\c\">", true,
         "<table border=\"0\" cellpadding=\"4\" title=\"a 'b' \\c\"><tbody><tr><td id=\"x\" align=\"left\">1</td>"},
        // A cell may become a header cell and keeps its content.
        {"CELL", "<th id=\"x\" colspan=\"2\">", true, "<tbody><tr><th id=\"x\" colspan=\"2\">1</th><td id=\"y\">2</td>"},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        Select("x", 0, "x", 1);
        EXPECT_EQ(edit(c.kind), c.applied) << c.kind << " " << c.answer;
        const auto [source, modified] = Source();
        EXPECT_NE(source.find(c.expected), std::string::npos) << source;
        EXPECT_EQ(modified, c.applied);
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "table|<table border=\"1\" width=\"50%\">");
    EXPECT_EQ(shown[2], "td|<td id=\"x\" align=\"left\">");
    // Outside a table there is nothing to edit and no dialog.
    Load("<p id=\"p\">text</p>");
    Select("p", 0, "p", 1);
    EXPECT_FALSE(edit("TABLE"));
    EXPECT_FALSE(edit("CELL"));
    EXPECT_EQ(shown.size(), 3u);
    for (const char* name : {"TABLE", "TD", "TH"}) documents::SetTagEditor(name, {});
}

// The BODY dialog edits the page's BODY element wherever the selection is, and writes its
// attributes back onto it.
TEST_F(VisualView, TheBodyElementIsEditedWhateverIsSelected) {
    std::vector<std::string> shown;
    documents::SetTagEditor("BODY", [&](language::TTag& tag, foundation::AnsiString& replacement) {
        shown.push_back(tag.GetOpenTag());
        replacement = "<body bgcolor=\"#ffffcc\" text=\"navy\">";
        return true;
    });
    Load("<html><head><title>t</title></head><body bgcolor=\"white\"><p id=\"p\">text</p></body></html>");
    Select("p", 0, "p", 2);
    bool applied = false, done = false;
    view->EditTableTag("BODY", [&](bool ok) {
        applied = ok;
        done = true;
    });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_TRUE(applied);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("white"), std::string::npos) << shown[0];
    const auto [source, modified] = Source();
    EXPECT_NE(source.find("<body bgcolor=\"#ffffcc\" text=\"navy\">"), std::string::npos) << source;
    EXPECT_NE(source.find("<p id=\"p\">text</p>"), std::string::npos) << source;
    EXPECT_TRUE(modified);
    documents::SetTagEditor("BODY", {});
}

// A parameter belongs inside an APPLET or OBJECT element only.
TEST_F(VisualView, TheSelectionIsKnownToLieInAnObjectOrNot) {
    Load("<object id=\"o\" data=\"a.swf\"><span id=\"in\">inside</span></object><p id=\"p\">outside</p>");
    const auto inObject = [&](const char* id) {
        Select(id, 0, id, 2);
        bool inside = false, done = false;
        view->SelectionInObject([&](bool answer) {
            inside = answer;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return inside;
    };
    EXPECT_TRUE(inObject("in"));
    EXPECT_FALSE(inObject("p"));
}

} // namespace

namespace {

// The page's own scripts do not run in the view: what they would add never reaches the source.
TEST_F(VisualView, PageScriptsDoNotRun) {
    Load("<html><head></head><body><p id=\"p\">x</p><script>document.body.appendChild(document.createElement('i'));"
         "document.getElementById('p').textContent = 'y';</script></body></html>");
    view->ExecCommand("selectAll");
    EXPECT_EQ(Source().first,
              "<html><head></head><body><p id=\"p\">x</p><script>document.body.appendChild(document.createElement('i'));"
              "document.getElementById('p').textContent = 'y';</script></body></html>");
}

} // namespace

namespace {

TEST_F(VisualView, CellSplitAndMergeItemsFollowTheSelection) {
    Load("<table><tr><td id=\"a\">a</td><td id=\"b\" colspan=\"2\">b</td><td id=\"c\">c</td></tr></table><p id=\"p\">x</p>");
    // (cell properties, split, merge) enabled.
    const auto states = [&] {
        bool done = false;
        view->UpdateTablesMenu([&] { done = true; });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        std::tuple<bool, bool, bool> result;
        for (QAction* a : view->TablesMenu()->actions()) {
            if (a->objectName() == "PopUp_WysiwygTables_Td") std::get<0>(result) = a->isEnabled();
            if (a->objectName() == "PopUp_WysiwygTables_SplitCells") std::get<1>(result) = a->isEnabled();
            if (a->objectName() == "PopUp_WysiwygTables_MergeCells") std::get<2>(result) = a->isEnabled();
        }
        return result;
    };
    Select("a", 0, "a", 0);
    EXPECT_EQ(states(), std::make_tuple(true, false, false));
    Select("b", 0, "b", 1);
    EXPECT_EQ(states(), std::make_tuple(true, true, false));
    Select("a", 0, "c", 1);
    EXPECT_EQ(states(), std::make_tuple(true, false, true));
    Select("p", 0, "p", 0);
    EXPECT_EQ(states(), std::make_tuple(false, false, false));
}

} // namespace

namespace {

// Leaving and entering the view again after an edit gives the same source: nothing moves
// or grows at each round trip.
TEST_F(VisualView, RoundTripsAreStable) {
    Load("<?php x(); ?>\r\n<html>\r\n<body>\r\n<p id=\"p\">a</p>\r\n</body>\r\n</html>\r\n");
    Script("vorlan.modified = true");
    const std::string first = Source().first;
    Load(first);
    Script("vorlan.modified = true");
    EXPECT_EQ(Source().first, first);
    EXPECT_EQ(first.substr(first.size() - 9), "</html>\r\n");
}

} // namespace
