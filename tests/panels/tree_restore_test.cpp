// The tree-state memory: the record's text form, and applying it to a rebuilt tree.
#include <gtest/gtest.h>

#include <map>

#include "panels/tree_restore.h"

namespace {

using namespace panels;

// A small tree of captions for the record to walk.
struct FakeNode {
    std::string caption;
    bool expanded = false;
    std::vector<std::unique_ptr<FakeNode>> children;
    FakeNode* Add(const std::string& c) {
        children.push_back(std::make_unique<FakeNode>());
        children.back()->caption = c;
        return children.back().get();
    }
};

class FakeTree : public TTreeAccess {
public:
    FakeNode root;
    const FakeNode* top = nullptr;
    std::vector<Node> TopNodes() const override { return Children(&root); }
    std::vector<Node> Children(Node n) const override {
        std::vector<Node> out;
        for (const auto& c : static_cast<const FakeNode*>(n)->children) out.push_back(c.get());
        return out;
    }
    AnsiString Caption(Node n) const override { return static_cast<const FakeNode*>(n)->caption; }
    bool IsExpanded(Node n) const override { return static_cast<const FakeNode*>(n)->expanded; }
    void SetExpanded(Node n, bool e) override { const_cast<FakeNode*>(static_cast<const FakeNode*>(n))->expanded = e; }
    Node TopVisible() const override { return top; }
    void SetTopVisible(Node n) override { top = static_cast<const FakeNode*>(n); }
};

TEST(TreeRestore, TextOfOneExpandedTopNodeWithAnExpandedChild) {
    FakeTree t;
    FakeNode* a = t.root.Add("A");
    a->expanded = true;
    FakeNode* b = a->Add("B");
    b->expanded = true;
    b->Add("leaf");
    a->Add("other leaf");
    t.top = a;
    TTreeRestore r;
    r.Store(t);
    EXPECT_EQ(r.SaveToText(), std::string("\4A\6\4B\2\5\5"));
}

TEST(TreeRestore, TextReadBackGivesTheSameRecord) {
    const std::string text = "\4A\6\4B\2\5\4C\3\5\5\4D\7\5";
    TTreeRestore r;
    r.LoadFromText(text);
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[0]->Children.size(), 2u);
    EXPECT_TRUE(r.Items[1]->IsTop);
    EXPECT_FALSE(r.Items[1]->Expanded);
    EXPECT_EQ(r.SaveToText(), text);
    r.LoadFromText("");
    EXPECT_TRUE(r.Items.empty());
    r.LoadFromText("\4broken");
    EXPECT_TRUE(r.Items.empty());
}

TEST(TreeRestore, ApplyMatchesCaptionsSkipsMissingOnesAndTakesTheFirstOfTwins) {
    FakeTree before;
    FakeNode* g = before.root.Add("Grupa");
    g->expanded = true;
    FakeNode* sub = g->Add("Podgrupa");
    sub->expanded = true;
    sub->Add("x");
    FakeNode* gone = before.root.Add("Znika");
    gone->expanded = true;
    gone->Add("y");
    before.top = sub;
    TTreeRestore r;
    r.Store(before);

    FakeTree after;
    FakeNode* twin1 = after.root.Add("Grupa");
    twin1->Add("Podgrupa")->Add("x");
    FakeNode* twin2 = after.root.Add("Grupa");
    twin2->Add("Podgrupa")->Add("x");
    r.Apply(after);
    EXPECT_TRUE(twin1->expanded);
    EXPECT_TRUE(twin1->children[0]->expanded);
    EXPECT_FALSE(twin2->expanded);
    EXPECT_EQ(after.top, twin1->children[0].get());
}

} // namespace
