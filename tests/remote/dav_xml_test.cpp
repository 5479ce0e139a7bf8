// The WebDAV XML reader: names and prefixes, contents and entities, lookups.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "remote/dav_xml.h"

using namespace remote;

// Root() is a holder above the document element, so each test starts by fetching that element from
// it. Upper-case MULTISTATUS finds the lower-case element, while Name keeps the spelling of the
// source and Prefix keeps its colon.
TEST(DavXml, PrefixesAreSplitOffAndLookupsIgnoreCase) {
    TIEDXMLReader r;
    r.LoadFromText("<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response/><D:other/></D:multistatus>");
    TIEDXMLNode* ms = r.Root().GetChild("MULTISTATUS");
    EXPECT_EQ(ms->Prefix, "D:");
    EXPECT_EQ(ms->Name, "multistatus");
    // "/>" closes at once: the next element is a sibling.
    ASSERT_EQ(ms->GetChildren().Count(), 2);
    EXPECT_EQ(ms->GetChildren().GetNode(1)->Name, "other");
    // The XML declaration stays in the tree as an ordinary node at index 0, so the document
    // element has to be found by name, not by position.
    EXPECT_EQ(r.Root().GetChildren().GetNode(0)->Name, "?xml");
}

TEST(DavXml, LeafContentIsTrimmedAndDecoded) {
    // Decoding is a single pass: "&amp;lt;" must end as "&lt;", which a second pass would turn
    // into "<". Unknown entities stay as written.
    const struct {
        const char* inner;
        const char* content;
    } cases[] = {
        {"  x &amp; y  ", "x & y"}, {"&#65;&#x41;", "AA"}, {"&lt;b&gt;", "<b>"}, {"&amp;lt;", "&lt;"},
        {"a &unknown; b", "a &unknown; b"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        TIEDXMLReader r;
        r.LoadFromText(std::string("<a>") + c.inner + "</a>");
        EXPECT_EQ(r.Root().GetChild("a")->GetValue(), c.content);
    }
}

TEST(DavXml, StructureCommentsMismatchedEndsAndAutoCreatedChildren) {
    TIEDXMLReader r;
    // The end tag </x> still closes c, so "tail" falls to a, and the comment adds no child.
    r.LoadFromText("<a>text<b>1</b><!-- note --><c>2</x>tail</a>");
    TIEDXMLNode* a = r.Root().GetChild("a");
    EXPECT_EQ(a->GetValue(), "");  // an element with children keeps no text
    ASSERT_EQ(a->GetChildren().Count(), 2);
    EXPECT_EQ(a->GetChild("c")->GetValue(), "2");
    // Looking up a missing name with GetChild appends a node, raising the count from 2 to 3; the
    // second call returns that same node.
    TIEDXMLNode* absent = a->GetChild("missing");
    EXPECT_EQ(a->GetChild("missing"), absent);
    EXPECT_EQ(a->GetChildren().Count(), 3);
}

TEST(DavXml, FindNodeDepthAndFlags) {
    TIEDXMLReader r;
    // Depth counts the starting node as 1: propstat and the outer href are at 2, the inner href
    // and status at 3. Depth 2 therefore skips the inner href although it comes first.
    r.LoadFromText("<response><propstat><href>inner</href><status>200</status></propstat><href>outer</href></response>");
    TIEDXMLNode* response = r.Root().GetChild("response");
    ASSERT_NE(response->FindNode("href", 2, 2), nullptr);
    EXPECT_EQ(response->FindNode("href", 2, 2)->GetValue(), "outer");
    EXPECT_EQ(response->FindNode("status", 2, 2), nullptr);
    ASSERT_NE(response->FindNode("status", 4, 0), nullptr);
    EXPECT_EQ(response->FindNode("response", 1, 0), response);
    // Flag 2 leaves the starting node out of the search; flag 1, below, accepts part of a name.
    EXPECT_EQ(response->FindNode("response", 1, 2), nullptr);
    EXPECT_NE(response->FindNode("stat", 3, 1), nullptr);
    EXPECT_EQ(response->FindNode("x", 0, 0), nullptr);
}

TEST(DavXml, AnAnswerNestedTooDeeplyIsRefusedAndDeepTreesAreFreed) {
    // 300,000 open elements: refused with a reason, the tree left empty.
    std::string deep = "<D:multistatus>";
    for (int i = 0; i < 300000; ++i) deep += "<D:prop>";
    TIEDXMLReader r;
    r.LoadFromText(deep);
    EXPECT_EQ(r.ErrorText(), "Nesting too deep");
    EXPECT_FALSE(r.Root().HasChildren());
    // Nesting up to the bound is read.
    std::string fine;
    // These elements are never closed, which is no error. The empty ErrorText also shows that a
    // new load clears the previous refusal.
    for (int i = 0; i < TIEDXMLReader::kMaxNesting; ++i) fine += "<a>";
    r.LoadFromText(fine);
    EXPECT_EQ(r.ErrorText(), "");
    EXPECT_NE(r.Root().FindNode("a", TIEDXMLReader::kMaxNesting + 1, 2), nullptr);

    // A tree built by hand as deep as that answer is freed without exhausting the stack.
    auto top = std::make_unique<TIEDXMLNode>();
    TIEDXMLNode* at = top.get();
    // Each parent owns its child and AddChild returns the new node, so resetting top has to free
    // the whole chain.
    for (int i = 0; i < 300000; ++i) at = at->AddChild(std::make_unique<TIEDXMLNode>());
    top.reset();
}
