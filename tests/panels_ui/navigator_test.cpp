// The navigator frame over real documents of the document list: the tree state kept
// across rebuilds and document switches, the light refresh inside and across script
// blocks, and inherited PHP methods reaching their parent class.
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "no_rtti/no_rtti_object.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "../panels/fixtures.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "panels/ui/navigator_frame.h"
#include "platform/ansi_text.h"

namespace {

using panels::ui::TNavigator_Frame;
namespace fs = std::filesystem;

class NavigatorTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override {
        while (Docs().GetCount() > 0) Docs().RemoveDocument(0);
        foundation::ResetGlobalOptionsToDefaults();
    }
    static documents::TFileObjects& Docs() { return documents::FileObjects(); }
    int Open(const std::string& name, const std::string& text) {
        const fs::path path = env.Root() / name;
        vorlan::test::WriteFileBytes(path, text);
        EXPECT_TRUE(Docs().OpenDocument(platform::NativeToAnsiPath(path.string()), true));
        return Docs().GetActiveIndex();
    }
    static void PutCaret(int offset) {
        documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        doc->MemoSource->SetCaretPoint(editor::OffsetToPoint(*doc->MemoSource, offset));
    }
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& caption) {
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& caption) {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == caption) return item->child(i);
        return nullptr;
    }
};

TEST_F(NavigatorTest, TreeStateIsWrittenAndAppliedAgainAfterARebuildAndADocumentSwitch) {
    const int page = Open("page.html", fixtures::HtmlPage());
    TNavigator_Frame frame(nullptr, nullptr);
    frame.resize(300, 600);
    frame.show();
    frame.BTN_HtmlTree_Normal->trigger();
    QTreeWidget* tree = frame.Tree_Navigator;
    QTreeWidgetItem* head = Find(tree, "<head>");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->isExpanded());
    head->setExpanded(true);
    frame.SaveActiveTreeState();
    const std::string state = Docs().GetDocument(page)->TreeStateHtmlTags;
    EXPECT_EQ(state.rfind("\4<html>\6\4<head>\2\4<title>\3\5", 0), 0u) << state;
    EXPECT_NE(state.find("\4<body>\3\5"), std::string::npos);

    // A rebuild applies it again.
    frame.RebuildTree();
    head = Find(tree, "<head>");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isExpanded());

    // Another document: the page's tree is kept in the page, the PHP view built.
    Open("script.php", fixtures::PhpFile());
    PutCaret(10);
    frame.FollowDocumentList(false);
    EXPECT_EQ(frame.CurrentView, TNavigator_Frame::kPhp);
    EXPECT_EQ(Docs().GetDocument(page)->TreeStateHtmlTags, state);
    // Back to the page: locked to nothing, the caret in markup, the tag tree as left.
    Docs().SelectDocument(page);
    frame.FollowDocumentList(false);
    EXPECT_EQ(frame.CurrentView, TNavigator_Frame::kTags);
    head = Find(tree, "<head>");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isExpanded());
}

TEST_F(NavigatorTest, CaretMovesInsideOneScriptBlockRebuildNothingAndAnotherBlockRebuilds) {
    const std::string text = fixtures::CrLf({"<html><body>", "<script type=\"text/javascript\">",
                                             "var a = 1;", "function one() { return a; }", "</script>", "<p>x</p>",
                                             "<script type=\"text/javascript\">", "function two() { }", "</script>",
                                             "</body></html>"});
    Open("two.html", text);
    TNavigator_Frame frame(nullptr, nullptr);
    const std::string cr = [&] {
        std::string s = text;
        for (size_t k; (k = s.find("\r\n")) != std::string::npos;) s.erase(k, 1);
        return s;
    }();
    PutCaret(static_cast<int>(cr.find("var a")));
    frame.UpdateForCaret();
    ASSERT_EQ(frame.CurrentView, TNavigator_Frame::kJavaScript);
    const int builds = frame.BuildCount;
    const int firstBlock = frame.ScriptBlockId;
    EXPECT_EQ(firstBlock, static_cast<int>(cr.find("<script")) + 1);
    // Nodes of the other block are maroon (state 1), those of the caret's block are not.
    QTreeWidgetItem* one = Find(frame.Tree_Navigator, "one()");
    QTreeWidgetItem* two = Find(frame.Tree_Navigator, "two()");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->data(0, Qt::UserRole + 1).toInt(), -1);
    EXPECT_EQ(two->data(0, Qt::UserRole + 1).toInt(), 1);

    for (const char* place : {"a = 1", "function one", "return a"}) {
        PutCaret(static_cast<int>(cr.find(place)));
        frame.UpdateForCaret();
    }
    EXPECT_EQ(frame.BuildCount, builds);
    EXPECT_EQ(frame.ScriptBlockId, firstBlock);

    PutCaret(static_cast<int>(cr.find("function two")));
    frame.UpdateForCaret();
    EXPECT_EQ(frame.BuildCount, builds + 1);
    EXPECT_EQ(frame.ScriptBlockId, static_cast<int>(cr.rfind("<script")) + 1);
    two = Find(frame.Tree_Navigator, "two()");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->data(0, Qt::UserRole + 1).toInt(), -1);
}

TEST_F(NavigatorTest, ScriptViewsShowTheirLanguagesBlocksAndLinkedScripts) {
    struct Case {
        const char* type;
        const char* code;
        const char* function;
        const char* top;
        const char* linked;
        int linkedData;
    };
    for (const Case& c : {Case{"text/javascript", "function go() { }", "go()", "Skrypty JavaScript w bieżącym dokumencie",
                               "Dołączone skrypty JavaScript", 7},
                          Case{"text/vbscript", "Sub Go()\r\nEnd Sub", "Go()", "Skrypty VBScript w bieżącym dokumencie",
                               "Dołączone skrypty VBScript", 15}}) {
        SCOPED_TRACE(c.type);
        const std::string other = std::string(c.type) == "text/javascript" ? "text/vbscript" : "text/javascript";
        Open("scripts.html", fixtures::CrLf({"<html><head>", std::string("<script type=\"") + c.type + "\" src=\"mine.js\"></script>",
                                             "<script type=\"" + other + "\" src=\"other.js\"></script>",
                                             std::string("<script type=\"") + c.type + "\">", c.code, "</script>",
                                             "</head></html>"}));
        TNavigator_Frame frame(nullptr, nullptr);
        (std::string(c.type) == "text/javascript" ? frame.BTN_Tree_JS : frame.BTN_Tree_VBS)->trigger();
        QTreeWidget* tree = frame.Tree_Navigator;
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8(c.top));
        EXPECT_NE(Find(tree, QString::fromUtf8(c.function)), nullptr);
        QTreeWidgetItem* linked = tree->topLevelItem(1);
        EXPECT_EQ(linked->text(0), QString::fromUtf8(c.linked));
        ASSERT_EQ(linked->childCount(), 1);
        EXPECT_EQ(linked->child(0)->text(0), "mine.js");
        EXPECT_EQ(linked->child(0)->data(0, Qt::UserRole).toInt(), c.linkedData);
        // A click on a linked script opens it (found beside the active document).
        vorlan::test::WriteFileBytes(env.Root() / "mine.js", "x\r\n");
        struct ActiveDocument : foundation::LinkEnvironment {
            std::optional<foundation::AnsiString> ActiveDocumentName() const override {
                return Docs().GetFileName(Docs().GetActiveIndex());
            }
        };
        foundation::SetLinkEnvironment(std::make_shared<ActiveDocument>());
        frame.ActivateNode(linked->child(0));
        foundation::SetLinkEnvironment(nullptr);
        const documents::AnsiString active = Docs().GetFileName(Docs().GetActiveIndex());
        EXPECT_TRUE(active.ends_with("/mine.js")) << active;
        while (Docs().GetCount() > 0) Docs().RemoveDocument(0);
    }
}

TEST_F(NavigatorTest, InheritedPhpMethodsReachTheirParent) {
    const std::string text = fixtures::PhpFile();
    Open("shop.php", text);
    TNavigator_Frame frame(nullptr, nullptr);
    frame.BTN_Tree_PHP->trigger();
    ASSERT_EQ(frame.CurrentView, TNavigator_Frame::kPhp);
    QTreeWidgetItem* shop = Find(frame.Tree_Navigator, "Shop");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(frame.ExpandNode(shop));
    QTreeWidgetItem* methods = Child(shop, QString::fromUtf8("Metody"));
    ASSERT_NE(methods, nullptr);
    ASSERT_EQ(methods->childCount(), 2);
    EXPECT_EQ(methods->child(0)->text(0), "add()");
    EXPECT_EQ(methods->child(0)->data(0, Qt::UserRole).toInt(), 3);
    QTreeWidgetItem* greet = methods->child(1);
    EXPECT_EQ(greet->text(0), "greet()");
    EXPECT_EQ(greet->data(0, Qt::UserRole).toInt(), 7);
    // The field declared in the parent is drawn grey.
    QTreeWidgetItem* fields = Child(shop, QString::fromUtf8("Właściwości"));
    ASSERT_NE(fields, nullptr);
    QTreeWidgetItem* name = Child(fields, "$name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->data(0, Qt::UserRole + 1).toInt(), 2);

    // Expanding the inherited method finds it in Base; clicking it goes there.
    ASSERT_TRUE(frame.ExpandNode(greet));
    QTreeWidgetItem* locals = Child(greet, QString::fromUtf8("Zmienne lokalne"));
    ASSERT_NE(locals, nullptr);
    EXPECT_EQ(locals->child(0)->text(0), "$who");
    frame.ActivateNode(greet);
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    const int caret = static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, doc->MemoSource->GetCaretPoint()));
    std::string cr = text;
    for (size_t k; (k = cr.find("\r\n")) != std::string::npos;) cr.erase(k, 1);
    EXPECT_EQ(caret, static_cast<int>(cr.find("function greet")));
}

} // namespace

namespace {

class NavigatorSaveTest : public NavigatorTest {};

TEST_F(NavigatorSaveTest, SavingTheDocumentRebuildsTheTree) {
    const int page = Open("saved.html", "<html><body><p>x</p></body></html>\r\n");
    TNavigator_Frame frame(nullptr, nullptr);
    frame.FollowDocumentList(false);
    Docs().SetText(page, "<html><body><p>y</p><div>z</div></body></html>\r\n", true);
    ASSERT_TRUE(Docs().IsModified(page));
    frame.FollowDocumentList(true);
    const int builds = frame.BuildCount;
    ASSERT_TRUE(Docs().SaveDocument(page));
    frame.FollowDocumentList(true);
    EXPECT_EQ(frame.BuildCount, builds + 1);
    frame.FollowDocumentList(true);
    EXPECT_EQ(frame.BuildCount, builds + 1);
}

} // namespace

namespace {

class NavigatorGroupedTest : public NavigatorTest {};

TEST_F(NavigatorGroupedTest, AnImportedStyleSheetNodeGoesToItsAtRule) {
    const std::string text = "<html><head>\r\n<style type=\"text/css\">\r\n@import \"print.css\";\r\np { }\r\n</style>\r\n</head></html>\r\n";
    Open("imports.html", text);
    TNavigator_Frame frame(nullptr, nullptr);
    frame.BuildGroupedView();
    QTreeWidgetItem* import = Find(frame.Tree_Navigator, "print.css");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->data(0, Qt::UserRole + 1).toInt(), 123);
    frame.ActivateNode(import);
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    const int caret = static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, doc->MemoSource->GetCaretPoint()));
    std::string cr = text;
    for (size_t k; (k = cr.find("\r\n")) != std::string::npos;) cr.erase(k, 1);
    EXPECT_EQ(caret, static_cast<int>(cr.find("@import")));
}

} // namespace

// The browser engine's items are compiled without type information: the navigator's
// application-wide filter must not dynamic_cast them when they take the focus or a click.
TEST_F(NavigatorTest, ObjectsWithoutTypeInformationPassTheApplicationFilter) {
    TNavigator_Frame frame(nullptr, nullptr);
    frame.show();
    std::unique_ptr<QObject, void (*)(QObject*)> item(MakeNoRttiObject(), DeleteNoRttiObject);
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(item.get(), &focus);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(item.get(), &release);
    SUCCEED();
}

namespace {

class NavigatorStyleTest : public NavigatorTest {
protected:
    // The top nodes with their children as "caption=data" lines.
    static std::vector<std::string> Outline(QTreeWidget* tree) {
        std::vector<std::string> lines;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            lines.push_back(top->text(0).toStdString());
            for (int j = 0; j < top->childCount(); ++j)
                lines.push_back("  " + top->child(j)->text(0).toStdString() + "=" +
                                std::to_string(top->child(j)->data(0, Qt::UserRole).toInt()));
        }
        return lines;
    }
    static int Caret() {
        documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        return static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, doc->MemoSource->GetCaretPoint()));
    }
};

// The style-sheet view of a page's STYLE element and of a CSS file: the at-rules first with
// their captions, then the element selectors, classes and identifiers, each numbered by the
// equal entries before it; a click goes to that definition, from outside the element too.
TEST_F(NavigatorStyleTest, TheStyleSheetViewListsRulesAndAtRulesAndGoesToThem) {
    const std::string text = fixtures::CrLf({"<html><head>", "<style type=\"text/css\">", "<!--",
                                             "@charset \"UTF-8\";", "@import url(\"print.css\") print;",
                                             "@media screen  ,  print { }", "p { color: red }", ".a { }",
                                             "#x.y { }", "P { margin: 0 }", "@media print { }", "-->", "</style>",
                                             "</head><body><p>x</p></body></html>", ""});
    std::string plain = text;
    for (size_t k; (k = plain.find("\r\n")) != std::string::npos;) plain.erase(k, 1);
    Open("style.html", text);
    PutCaret(static_cast<int>(plain.find("<p>x")));  // in the body: the page's first STYLE element
    TNavigator_Frame frame(nullptr, nullptr);
    frame.BuildStyleView();
    EXPECT_TRUE(frame.BTN_Tree_CSS->isChecked());
    const std::vector<std::string> expected = {
        "At-instrukcje", "  @charset utf-8=0", "  @import print.css=0", "  @media screen, print=0", "  @media print=1",
        "Selektory elementów", "  p=0", "  P=1",
        "Klasy", "  .a=0", "  #x.y=0",
        "Identyfikatory", "  #x.y=0",
    };
    EXPECT_EQ(Outline(frame.Tree_Navigator), expected);
    // The second "p" (letter case ignored) goes behind the second rule's "{"; the second
    // "@media" before its "@".
    struct Case {
        const char* caption;
        size_t at;
    };
    const Case cases[] = {{"P", plain.find("{", plain.find("P { margin")) + 1},
                          {"p", plain.find("{", plain.find("p { color")) + 1},
                          {"@media print", plain.find("@media print")},
                          {"#x.y", plain.find("{", plain.find("#x.y")) + 1}};
    for (const Case& c : cases) {
        PutCaret(static_cast<int>(plain.find("<p>x")));
        QTreeWidgetItem* node = Find(frame.Tree_Navigator, QString::fromUtf8(c.caption));
        ASSERT_NE(node, nullptr) << c.caption;
        frame.ActivateNode(node);
        EXPECT_EQ(Caret(), static_cast<int>(c.at)) << c.caption;
    }

    // The grouped view's selectors of the embedded style sheet go to their rules the same way.
    for (const Case& c : {cases[1], cases[3]}) {
        PutCaret(static_cast<int>(plain.find("<p>x")));
        frame.BuildGroupedView();
        QTreeWidgetItem* node = Child(Find(frame.Tree_Navigator, QString::fromUtf8("(osadzony arkusz stylów)")),
                                      QString::fromUtf8(c.caption));
        ASSERT_NE(node, nullptr) << c.caption;
        frame.ActivateNode(node);
        EXPECT_EQ(Caret(), static_cast<int>(c.at)) << "grouped " << c.caption;
    }

    // A CSS file is read whole; a page without a STYLE element shows nothing.
    Open("site.css", "@import 'base.css';\r\na, b { }\r\n");
    PutCaret(0);
    frame.BuildStyleView();
    EXPECT_EQ(Outline(frame.Tree_Navigator),
              (std::vector<std::string>{"At-instrukcje", "  @import base.css=0", "Selektory elementów", "  a, b=0", "Klasy",
                                        "Identyfikatory"}));
    Open("plain.html", "<html><body><p>x</p></body></html>");
    frame.BuildStyleView();
    EXPECT_EQ(frame.Tree_Navigator->topLevelItemCount(), 0);
}

} // namespace
