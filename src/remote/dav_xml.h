// The small, forgiving XML reader of WebDAV answers: element names without namespace
// prefixes, nesting and the entity-decoded text of leaf elements; no validation, end tags
// are not matched against start tags.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

class TIEDXMLNode;

// Owns its nodes.
class TIEDXMLNodes {
public:
    int Count() const { return static_cast<int>(nodes_.size()); }
    TIEDXMLNode* GetNode(int index) const;
    TIEDXMLNode* Add(std::unique_ptr<TIEDXMLNode> node);
    void Clear() { nodes_.clear(); }
    // Hands the nodes over and leaves the list empty.
    std::vector<std::unique_ptr<TIEDXMLNode>> TakeAll() { return std::move(nodes_); }
    // The first hit of FindNode over the nodes in order.
    TIEDXMLNode* FindNode(std::string_view name, int depth, int flags) const;

private:
    std::vector<std::unique_ptr<TIEDXMLNode>> nodes_;
};

class TIEDXMLNode {
public:
    TIEDXMLNode() = default;
    TIEDXMLNode(const TIEDXMLNode&) = delete;
    TIEDXMLNode& operator=(const TIEDXMLNode&) = delete;
    // Frees the subtree without recursion, however deep it is.
    ~TIEDXMLNode();

    std::string Name;    // local name
    std::string Prefix;  // "D:" or empty
    TIEDXMLNode* Parent = nullptr;
    std::string Content;  // kept only for elements without children
    bool AutoCreate = true;
    int Level = 0;

    TIEDXMLNode* AddChild(std::unique_ptr<TIEDXMLNode> node);
    TIEDXMLNode* AddChildFromTag(std::string_view tagText);
    TIEDXMLNodes& GetChildren();
    bool HasChildren() const { return children_ && children_->Count() > 0; }
    // The first direct child of that name (letter case ignored); an absent one is appended
    // empty, so this never gives null.
    TIEDXMLNode* GetChild(std::string_view name);
    // Flag bit 0: the name only has to be contained; bit 1: skip this node itself.
    // Depth 1 tests this node alone.
    TIEDXMLNode* FindNode(std::string_view name, int depth, int flags);
    bool NameMatches(std::string_view name, int flags) const;
    const std::string& GetValue() const { return Content; }
    void Clear();
    void SetTagText(std::string_view tagText);
    void SetQualifiedName(std::string_view text);
    void Rename(std::string_view name);
    void SetContent(std::string_view text);

private:
    std::unique_ptr<TIEDXMLNodes> children_;
};

class TIEDXMLReader {
public:
    // Real answers nest about ten levels; a deeper one is refused whole.
    static constexpr int kMaxNesting = 256;

    TIEDXMLReader();
    TIEDXMLNode& Root() { return *root_; }
    // Clears the tree and parses the text into it; an empty text leaves the tree as it was.
    void LoadFromText(std::string_view text);
    void SetBuffer(std::string_view text);
    void Reparse();
    void Parse(TIEDXMLNode& node);
    // The reason the last parse was refused (the tree is then empty); empty after success.
    const std::string& ErrorText() const { return error_; }

private:
    std::string error_;
    std::unique_ptr<TIEDXMLNode> root_;
    std::string buffer_;
};

std::string TrimCharSet(std::string_view text, std::string_view set);
std::string DecodeXmlEntities(std::string_view text);

} // namespace remote
