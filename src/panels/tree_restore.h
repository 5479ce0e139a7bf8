// Which nodes of a tree are expanded and which was at the top, as a short text, applied
// again to a freshly built tree by matching captions.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

// What the record needs of a tree view; a node is an opaque handle (nullptr: none).
class TTreeAccess {
public:
    using Node = const void*;
    virtual ~TTreeAccess() = default;
    virtual std::vector<Node> TopNodes() const = 0;
    virtual std::vector<Node> Children(Node node) const = 0;
    virtual AnsiString Caption(Node node) const = 0;
    virtual bool IsExpanded(Node node) const = 0;
    virtual void SetExpanded(Node node, bool expanded) = 0;
    virtual Node TopVisible() const = 0;
    virtual void SetTopVisible(Node node) = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

struct TTreeRestoreItem {
    AnsiString Text;
    bool Expanded = false;
    bool IsTop = false;
    std::vector<std::unique_ptr<TTreeRestoreItem>> Children;
};

class TTreeRestore {
public:
    std::vector<std::unique_ptr<TTreeRestoreItem>> Items;

    void Store(const TTreeAccess& tree);
    void Apply(TTreeAccess& tree) const;
    AnsiString SaveToText() const;
    void LoadFromText(std::string_view text);
    void Clear() { Items.clear(); }
};

} // namespace panels
