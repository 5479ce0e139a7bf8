#include "panels/tree_restore.h"

#include <functional>

namespace panels {

namespace {

constexpr char kStart = 4, kEnd = 5, kExpanded = 2, kCollapsed = 3, kExpandedTop = 6, kCollapsedTop = 7;

std::unique_ptr<TTreeRestoreItem> Record(const TTreeAccess& tree, TTreeAccess::Node node, TTreeAccess::Node top) {
    auto item = std::make_unique<TTreeRestoreItem>();
    item->Text = tree.Caption(node);
    item->Expanded = tree.IsExpanded(node);
    item->IsTop = node == top;
    if (item->Expanded)
        for (TTreeAccess::Node child : tree.Children(node))
            if (!tree.Children(child).empty()) item->Children.push_back(Record(tree, child, top));
    return item;
}

// The first node of the whole tree, in node order over all levels, with that caption.
TTreeAccess::Node FindAnywhere(const TTreeAccess& tree, const std::vector<TTreeAccess::Node>& nodes,
                               const AnsiString& caption) {
    for (TTreeAccess::Node n : nodes) {
        if (tree.Caption(n) == caption) return n;
        if (TTreeAccess::Node found = FindAnywhere(tree, tree.Children(n), caption)) return found;
    }
    return nullptr;
}

void ApplyItem(TTreeAccess& tree, const TTreeRestoreItem& item, TTreeAccess::Node node, TTreeAccess::Node& top) {
    tree.SetExpanded(node, item.Expanded);
    if (item.IsTop) top = node;
    for (const auto& child : item.Children) {
        for (TTreeAccess::Node c : tree.Children(node))
            if (tree.Caption(c) == child->Text) {
                ApplyItem(tree, *child, c, top);
                break;
            }
    }
}

void Write(const TTreeRestoreItem& item, AnsiString& out) {
    out += kStart;
    out += item.Text;
    out += item.Expanded ? (item.IsTop ? kExpandedTop : kExpanded) : (item.IsTop ? kCollapsedTop : kCollapsed);
    for (const auto& c : item.Children) Write(*c, out);
    out += kEnd;
}

} // namespace

void TTreeRestore::Store(const TTreeAccess& tree) {
    Clear();
    const TTreeAccess::Node top = tree.TopVisible();
    for (TTreeAccess::Node n : tree.TopNodes()) Items.push_back(Record(tree, n, top));
}

void TTreeRestore::Apply(TTreeAccess& tree) const {
    tree.BeginUpdate();
    TTreeAccess::Node top = nullptr;
    for (const auto& item : Items) {
        TTreeAccess::Node node = FindAnywhere(tree, tree.TopNodes(), item->Text);
        if (node) ApplyItem(tree, *item, node, top);
    }
    if (top) tree.SetTopVisible(top);
    tree.EndUpdate();
}

AnsiString TTreeRestore::SaveToText() const {
    AnsiString out;
    for (const auto& item : Items) Write(*item, out);
    return out;
}

void TTreeRestore::LoadFromText(std::string_view text) {
    Clear();
    std::vector<std::vector<std::unique_ptr<TTreeRestoreItem>>*> stack{&Items};
    size_t i = 0;
    while (!stack.empty() && i < text.size()) {
        if (text[i] == kEnd) {
            stack.pop_back();
            ++i;
            continue;
        }
        if (text[i] != kStart) break;
        size_t k = i + 1;
        while (k < text.size() && text[k] != kExpanded && text[k] != kExpandedTop && text[k] != kCollapsed &&
               text[k] != kCollapsedTop)
            ++k;
        if (k >= text.size()) break;
        auto item = std::make_unique<TTreeRestoreItem>();
        item->Text = AnsiString(text.substr(i + 1, k - i - 1));
        item->Expanded = text[k] == kExpanded || text[k] == kExpandedTop;
        item->IsTop = text[k] == kExpandedTop || text[k] == kCollapsedTop;
        TTreeRestoreItem* raw = item.get();
        stack.back()->push_back(std::move(item));
        const size_t next = k + 1;
        if (next < text.size() && text[next] == kStart) {
            stack.push_back(&raw->Children);
            i = next;
        } else if (next < text.size() && text[next] == kEnd) {
            i = next + 1;
        } else {
            break;
        }
    }
}

} // namespace panels
