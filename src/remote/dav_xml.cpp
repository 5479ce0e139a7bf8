// The WebDAV XML reader: one pass over the answer text into a tree of named nodes.
#include "remote/dav_xml.h"

#include <cstdlib>

#include "remote/remote_text.h"

namespace remote {

TIEDXMLNode* TIEDXMLNodes::GetNode(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

// The returned pointer stays valid while the vector grows, because the nodes live on the heap and
// only their owning pointers move.
TIEDXMLNode* TIEDXMLNodes::Add(std::unique_ptr<TIEDXMLNode> node) {
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// Passes depth on unchanged; the step down is counted in TIEDXMLNode::FindNode. The search is
// depth-first, so a deep hit under an early node wins over a shallow one under a later node.
TIEDXMLNode* TIEDXMLNodes::FindNode(std::string_view name, int depth, int flags) const {
    for (const auto& node : nodes_)
        if (TIEDXMLNode* hit = node->FindNode(name, depth, flags)) return hit;
    return nullptr;
}

// Moves the children out into one flat list, so that each node destroyed by the loop finds nothing
// left to free. Leaving them in place would nest one destructor call per level.
TIEDXMLNode::~TIEDXMLNode() {
    if (!children_) return;
    std::vector<std::unique_ptr<TIEDXMLNode>> pending = children_->TakeAll();
    while (!pending.empty()) {
        std::unique_ptr<TIEDXMLNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->children_)
            for (auto& child : node->children_->TakeAll()) pending.push_back(std::move(child));
    }  // each node goes when it has no children left
}

// Level is taken at the moment of adding and nodes already below the added one are not renumbered,
// so a tree has to be built from the top down.
TIEDXMLNode* TIEDXMLNode::AddChild(std::unique_ptr<TIEDXMLNode> node) {
    node->Parent = this;
    node->Level = Level + 1;
    return GetChildren().Add(std::move(node));
}

TIEDXMLNode* TIEDXMLNode::AddChildFromTag(std::string_view tagText) {
    auto node = std::make_unique<TIEDXMLNode>();
    node->SetTagText(tagText);
    return AddChild(std::move(node));
}

TIEDXMLNodes& TIEDXMLNode::GetChildren() {
    if (!children_) children_ = std::make_unique<TIEDXMLNodes>();
    return *children_;
}

TIEDXMLNode* TIEDXMLNode::GetChild(std::string_view name) {
    TIEDXMLNodes& children = GetChildren();
    for (int i = 0; i < children.Count(); ++i)
        if (EqualsNoCase(children.GetNode(i)->Name, name)) return children.GetNode(i);
    auto node = std::make_unique<TIEDXMLNode>();
    node->Rename(name);
    return AddChild(std::move(node));
}

// With bit 0, "prop" also matches "propstat"; without it the whole name has to agree. Letter case
// is ignored either way.
bool TIEDXMLNode::NameMatches(std::string_view name, int flags) const {
    if (flags & 1) return LowerAscii(Name).find(LowerAscii(name)) != std::string::npos;
    return EqualsNoCase(Name, name);
}

// Bit 1 is cleared for the children, so only the starting node is skipped. FindNode("response", 2,
// 2) therefore tests the direct children and nothing deeper.
TIEDXMLNode* TIEDXMLNode::FindNode(std::string_view name, int depth, int flags) {
    if (depth < 1) return nullptr;
    if (!(flags & 2) && NameMatches(name, flags)) return this;
    if (!children_) return nullptr;
    return children_->FindNode(name, depth - 1, flags & ~2);
}

void TIEDXMLNode::Clear() {
    if (children_) children_->Clear();
    Content.clear();
}

// Reduces a raw tag to its name: "<D:collection/>" gives Prefix "D:" and Name "collection", and
// attributes fall away at the first space. The leading question mark of "<?xml ...?>" stays in the
// name.
void TIEDXMLNode::SetTagText(std::string_view tag) {
    if (!tag.empty() && tag.front() == '<') tag.remove_prefix(1);
    if (!tag.empty() && tag.back() == '>') tag.remove_suffix(1);
    if (!tag.empty() && (tag.back() == '/' || tag.back() == '?')) tag.remove_suffix(1);
    const size_t blank = tag.find(' ');
    SetQualifiedName(blank == std::string_view::npos ? tag : tag.substr(0, blank));
}

void TIEDXMLNode::SetQualifiedName(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        Prefix.clear();
        Name = std::string(text);
    } else {
        Prefix = std::string(text.substr(0, colon + 1));
        Name = std::string(text.substr(colon + 1));
    }
}

void TIEDXMLNode::Rename(std::string_view name) {
    if (!EqualsNoCase(Name, name)) SetQualifiedName(name);
}

void TIEDXMLNode::SetContent(std::string_view text) {
    Content = std::string(text);
    if (!Content.empty()) Content = DecodeXmlEntities(text);
}

TIEDXMLReader::TIEDXMLReader() : root_(std::make_unique<TIEDXMLNode>()) { root_->Name = "root"; }

void TIEDXMLReader::LoadFromText(std::string_view text) {
    if (text.empty()) return;
    SetBuffer(text);
    Parse(*root_);
}

// Parse only adds to the tree, so the old nodes have to go first.
void TIEDXMLReader::SetBuffer(std::string_view text) {
    root_->Clear();
    error_.clear();
    buffer_ = std::string(text);
}

void TIEDXMLReader::Reparse() {
    root_->Clear();
    if (!buffer_.empty()) Parse(*root_);
}

// Goes from one pair of angle brackets to the next. parent is the open element, last the node
// touched most recently, textStart the position after the latest tag. In "<a>x</a>" the first tag
// sets textStart to 3 and the end tag starts at 4, so the one character between becomes the
// content. An unfinished tag ends the loop without an error, so an empty ErrorText does not prove
// that the text was complete.
void TIEDXMLReader::Parse(TIEDXMLNode& node) {
    error_.clear();
    const std::string& b = buffer_;
    TIEDXMLNode* parent = &node;
    TIEDXMLNode* last = &node;
    size_t textStart = 0;
    bool declaration = false;
    size_t pos = 0;
    auto addNode = [&](std::string_view tag, bool descend) {
        if (parent) last = parent->AddChild(std::make_unique<TIEDXMLNode>());
        last->SetTagText(tag);
        if (descend && parent) parent = last;
    };
    while (true) {
        const size_t lt = b.find('<', pos);
        if (lt == std::string::npos) break;
        const size_t gt = b.find('>', lt);
        if (gt == std::string::npos) break;
        const std::string_view tag(b.data() + lt, gt - lt + 1);
        pos = gt + 1;
        const char after = lt + 1 < b.size() ? b[lt + 1] : '\0';
        if (after == '!') {
            declaration = true;
            continue;
        }
        if (after == '/') {
            if (parent) {
                // Only a leaf gets text; in an element with children this stretch is just what
                // follows the last child.
                if (!parent->HasChildren()) parent->SetContent(std::string_view(b).substr(textStart, lt - textStart));
                last = parent;
                parent = parent->Parent;
                textStart = pos;
            }
            continue;
        }
        if (after == '?') {
            addNode(tag, false);
            textStart = pos;
            continue;
        }
        const char before = gt > 0 ? b[gt - 1] : '\0';
        if (before == '-' || before == ']') {
            // After an earlier "<!", a piece ending in "-" or "]" is taken as the tail of that
            // construct and dropped, which uses up the flag.
            if (declaration) {
                declaration = false;
                continue;
            }
            addNode(tag, false);
        } else if (before == '/' || before == '?') {
            addNode(tag, false);
        } else {
            // Measured from the node the parse began at: below a root at level 0, 256 nested
            // elements fit and the 257th start tag empties the tree.
            if (parent && parent->Level - node.Level >= kMaxNesting) {
                node.Clear();
                error_ = "Nesting too deep";
                return;
            }
            addNode(tag, true);
        }
        textStart = pos;
    }
}

std::string TrimCharSet(std::string_view text, std::string_view set) {
    size_t b = 0, e = text.size();
    while (b < e && set.find(text[b]) != std::string_view::npos) ++b;
    while (e > b && set.find(text[e - 1]) != std::string_view::npos) --e;
    return std::string(text.substr(b, e - b));
}

// Edge blanks are trimmed before decoding, so a space written as a reference survives. In "a &lt;
// b" the reference starts at 2 and its semicolon is at 5; those four characters become one and the
// result is "a < b".
std::string DecodeXmlEntities(std::string_view text) {
    std::string s = TrimCharSet(text, "\t\n\r ");
    static constexpr std::string_view kNames = "&quot;&lt;&gt;&apos;&amp;&nbsp;";
    static constexpr std::pair<size_t, char> kStarts[] = {{0, '"'}, {6, '<'}, {10, '>'}, {14, '\''}, {20, '&'}, {25, ' '}};
    size_t i = 0;
    while ((i = s.find('&', i)) != std::string::npos) {
        size_t end = i + 1;
        while (end < s.size() && s[end] != ' ' && s[end] != ';') ++end;
        const size_t removeTo = end < s.size() ? end + 1 : end;  // the terminator goes too
        char replacement = 0;
        bool known = false;
        if (i + 1 < s.size() && s[i + 1] == '#') {
            const bool hex = i + 2 < s.size() && (s[i + 2] == 'x' || s[i + 2] == 'X');
            const std::string digits = s.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
            // Digits that cannot be read leave this 32, a space. "&#x41;" gives the digits 41,
            // read as hexadecimal 65, the letter A.
            long value = 32;
            if (!digits.empty()) {
                char* stop = nullptr;
                const long v = std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
                if (stop && *stop == '\0' && digits.find_first_of("+- ") == std::string::npos) value = v;
            }
            replacement = static_cast<char>(value & 0xFF);
            known = true;
        } else if (end - i > 1) {  // a lone "&" is no reference
            // The reference is looked up without its terminator, and the position found picks the
            // character: "&lt" is at 6, the entry for "<".
            const size_t at = kNames.find(std::string_view(s).substr(i, end - i));
            for (const auto& [start, ch] : kStarts)
                if (at == start) {
                    replacement = ch;
                    known = true;
                }
        }
        if (known) {
            s.replace(i, removeTo - i, 1, replacement);
        }
        // Steps over the character just written, so "&amp;lt;" ends as "&lt;" and is not decoded
        // twice. An unknown reference stays as it was.
        ++i;
    }
    return s;
}

} // namespace remote
