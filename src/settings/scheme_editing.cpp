#include "settings/scheme_editing.h"

#include <algorithm>
#include <functional>

#include "editor/syntax/syntax_scheme.h"
#include "foundation/paths.h"
#include "language/parsers.h"
#include "settings/definition_names.h"

namespace settings {

using editor::TSyntaxBlock;
using editor::TSyntaxScheme;

void ResetToNewScheme(TSyntaxScheme& scheme) {
    scheme.Clear();
    TSyntaxBlock block;
    block.Name = "Default";
    block.ID = 0;
    block.ParentID = -1;
    scheme.SyntaxBlocks.push_back(std::move(block));
}

namespace {

// Every style reference of a block, as a writable number.
void ForEachStyleRef(TSyntaxBlock& b, const std::function<void(int&)>& fn) {
    for (int* p : {&b.FIText, &b.FIIdentifier, &b.FISymbol, &b.FIDirective, &b.FIIntNum, &b.FIFloatNum,
                   &b.FIHexNum, &b.FIRegExp})
        fn(*p);
    for (auto* list : {&b.SingleLineCommentDelimiters, &b.FullLineCommentDelimiters, &b.NumPrefixes, &b.NumSuffixes,
                       &b.IdentPrefixes, &b.IdentSuffixes})
        for (auto& t : *list) fn(t.FontID);
    for (auto* list : {&b.MultiLineCommentDelimiters, &b.SingleLineStringDelimiters, &b.MultiLineStringDelimiters,
                       &b.NumPrefixesSuffixes, &b.IdentPrefixesSuffixes})
        for (auto& t : *list) fn(t.FontID);
    for (auto& k : b.KeywordSets) fn(k.FontID);
    for (auto& k : b.ExpandTokens) fn(k.FontID);
}

} // namespace

std::set<int> StylesInUse(const TSyntaxScheme& scheme) {
    std::set<int> used;
    for (const TSyntaxBlock& block : scheme.SyntaxBlocks) {
        ForEachStyleRef(const_cast<TSyntaxBlock&>(block), [&](int& id) {
            if (id >= 0 && id <= 255) used.insert(id);
        });
    }
    return used;
}

bool IsStyleUsed(const TSyntaxScheme& scheme, int fontId) { return StylesInUse(scheme).count(fontId) > 0; }

void PurgeUnusedStyles(TSyntaxScheme& scheme) {
    const std::set<int> used = StylesInUse(scheme);
    if (used.empty()) return;
    for (int i = scheme.FontTable.Count() - 1; i >= 0; --i)
        if (!used.count(scheme.FontTable[i].FontID)) scheme.FontTable.Delete(i);
}

void PrepareSchemeForSave(TSyntaxScheme& scheme) {
    for (TSyntaxBlock& b : scheme.SyntaxBlocks) {
        b.UseMetaSymbol = b.UseMetaSymbol && b.MetaSymbol != '\0';
        b.UseLineDirectives = b.UseLineDirectives && !b.LineDirectivePrefix.empty();
        b.UseSingleLineComments = b.UseSingleLineComments && !b.SingleLineCommentDelimiters.empty();
        b.UseMultiLineComments = b.UseMultiLineComments && !b.MultiLineCommentDelimiters.empty();
        b.UseFullLineComments = b.UseFullLineComments && !b.FullLineCommentDelimiters.empty();
        b.UseComments = b.UseComments && (b.UseSingleLineComments || b.UseMultiLineComments || b.UseFullLineComments);
        b.UseSingleLineStrings = b.UseSingleLineStrings && !b.SingleLineStringDelimiters.empty();
        b.UseMultiLineStrings = b.UseMultiLineStrings && !b.MultiLineStringDelimiters.empty();
        b.UseStrings = b.UseStrings && (b.UseSingleLineStrings || b.UseMultiLineStrings);
        b.UsePrefixedNumbers = b.UsePrefixedNumbers && !b.NumPrefixes.empty();
        b.UseSuffixedNumbers = b.UseSuffixedNumbers && !b.NumSuffixes.empty();
        b.UsePrefixedSuffixedNumbers =
            b.UsePrefixedSuffixedNumbers && (b.UsePSNumComposition || !b.NumPrefixesSuffixes.empty());
        b.UsePrefixedIdentifiers = b.UsePrefixedIdentifiers && !b.IdentPrefixes.empty();
        b.UseSuffixedIdentifiers = b.UseSuffixedIdentifiers && !b.IdentSuffixes.empty();
        b.UsePrefixedSuffixedIdentifiers = b.UsePrefixedSuffixedIdentifiers && !b.IdentPrefixesSuffixes.empty();
        b.UseKeywords = b.UseKeywords && !b.KeywordSets.empty();
    }
    PurgeUnusedStyles(scheme);
    SyncBlockOrderToTree(scheme);
}

// ---- the block tree

std::vector<TBlockTreeNode> BuildBlockTree(const TSyntaxScheme& scheme) {
    std::vector<TBlockTreeNode> roots;
    if (scheme.SyntaxBlocks.empty()) return roots;
    roots.push_back({scheme.SyntaxBlocks.front().ID, {}});
    std::vector<const TSyntaxBlock*> work;
    for (size_t i = 1; i < scheme.SyntaxBlocks.size(); ++i) work.push_back(&scheme.SyntaxBlocks[i]);
    std::function<TBlockTreeNode*(std::vector<TBlockTreeNode>&, int)> find = [&](std::vector<TBlockTreeNode>& nodes,
                                                                                 int id) -> TBlockTreeNode* {
        for (TBlockTreeNode& n : nodes) {
            if (n.ID == id) return &n;
            if (TBlockTreeNode* inner = find(n.Children, id)) return inner;
        }
        return nullptr;
    };
    // Rounds over the work list until one places nothing; what is left (a missing parent or
    // a loop) goes to the top level.
    bool placed = true;
    while (!work.empty() && placed) {
        placed = false;
        std::vector<const TSyntaxBlock*> rest;
        for (const TSyntaxBlock* b : work) {
            if (b->ParentID < 0) {
                roots.push_back({b->ID, {}});
                placed = true;
            } else if (TBlockTreeNode* parent = find(roots, b->ParentID)) {
                parent->Children.push_back({b->ID, {}});
                placed = true;
            } else {
                rest.push_back(b);
            }
        }
        work.swap(rest);
    }
    for (const TSyntaxBlock* b : work) roots.push_back({b->ID, {}});
    return roots;
}

std::vector<int> BlockTreeOrder(const TSyntaxScheme& scheme) {
    std::vector<int> order;
    std::function<void(const std::vector<TBlockTreeNode>&)> walk = [&](const std::vector<TBlockTreeNode>& nodes) {
        for (const TBlockTreeNode& n : nodes) {
            order.push_back(n.ID);
            walk(n.Children);
        }
    };
    walk(BuildBlockTree(scheme));
    return order;
}

void SyncBlockOrderToTree(TSyntaxScheme& scheme) {
    const std::vector<int> order = BlockTreeOrder(scheme);
    if (order.size() != scheme.SyntaxBlocks.size()) return;
    editor::TSyntaxBlockList sorted;
    std::vector<bool> taken(scheme.SyntaxBlocks.size(), false);
    for (int id : order) {
        for (size_t i = 0; i < scheme.SyntaxBlocks.size(); ++i) {
            if (!taken[i] && scheme.SyntaxBlocks[i].ID == id) {
                taken[i] = true;
                sorted.emplace_back();
                sorted.back().Assign(scheme.SyntaxBlocks[i]);
                break;
            }
        }
    }
    if (sorted.size() != scheme.SyntaxBlocks.size()) return;
    scheme.SyntaxBlocks.swap(sorted);
}

std::set<int> BlockDescendants(const TSyntaxScheme& scheme, int id) {
    std::set<int> out;
    std::function<void(const std::vector<TBlockTreeNode>&, bool)> walk = [&](const std::vector<TBlockTreeNode>& nodes,
                                                                            bool below) {
        for (const TBlockTreeNode& n : nodes) {
            if (below) out.insert(n.ID);
            walk(n.Children, below || n.ID == id);
        }
    };
    walk(BuildBlockTree(scheme), false);
    return out;
}

TSyntaxBlock* BlockByID(TSyntaxScheme& scheme, int id) {
    for (TSyntaxBlock& b : scheme.SyntaxBlocks)
        if (b.ID == id) return &b;
    return nullptr;
}

const TSyntaxBlock* BlockByID(const TSyntaxScheme& scheme, int id) {
    for (const TSyntaxBlock& b : scheme.SyntaxBlocks)
        if (b.ID == id) return &b;
    return nullptr;
}

namespace {

bool AllBlockIdsTaken(const TSyntaxScheme& scheme) {
    std::set<int> ids;
    for (const TSyntaxBlock& b : scheme.SyntaxBlocks)
        if (b.ID >= 0 && b.ID <= 255) ids.insert(b.ID);
    return ids.size() >= 256;
}

} // namespace

int AddBlock(TSyntaxScheme& scheme, const AnsiString& name, int parentId) {
    // The free-ID search answers 0 when every ID is taken: a second block 0 would follow.
    if (AllBlockIdsTaken(scheme)) return -1;
    TSyntaxBlock block;
    block.Name = name;
    block.ID = scheme.GetFreeBlockID();
    block.ParentID = parentId;
    const int id = block.ID;
    scheme.SyntaxBlocks.push_back(std::move(block));
    SyncBlockOrderToTree(scheme);
    return id;
}

int DeleteBlockWithDescendants(TSyntaxScheme& scheme, int id) {
    const std::set<int> below = BlockDescendants(scheme, id);
    int parent = 0;
    for (int i = static_cast<int>(scheme.SyntaxBlocks.size()) - 1; i >= 0; --i) {
        const TSyntaxBlock& b = scheme.SyntaxBlocks[static_cast<size_t>(i)];
        if (b.ID == id) {
            parent = b.ParentID;
            scheme.SyntaxBlocks.erase(scheme.SyntaxBlocks.begin() + i);
            break;
        }
        if (below.count(b.ID)) scheme.SyntaxBlocks.erase(scheme.SyntaxBlocks.begin() + i);
    }
    // Blocks below that stood before it in the list (an unordered scheme) go too.
    std::erase_if(scheme.SyntaxBlocks, [&](const TSyntaxBlock& b) { return below.count(b.ID) > 0; });
    return parent;
}

bool IsAllowedParent(const TSyntaxScheme& scheme, int blockId, int parentId) {
    if (parentId == blockId) return false;
    return !BlockDescendants(scheme, blockId).count(parentId);
}

namespace {

const TBlockTreeNode* FindNode(const std::vector<TBlockTreeNode>& nodes, int id) {
    for (const TBlockTreeNode& n : nodes) {
        if (n.ID == id) return &n;
        if (const TBlockTreeNode* inner = FindNode(n.Children, id)) return inner;
    }
    return nullptr;
}

} // namespace

bool CanDropBlock(const TSyntaxScheme& scheme, int draggedId, int targetId, bool asChild) {
    if (scheme.SyntaxBlocks.empty()) return false;
    const int firstId = scheme.SyntaxBlocks.front().ID;
    if (draggedId == firstId) return false;
    if (!BlockByID(scheme, draggedId) || !BlockByID(scheme, targetId)) return false;
    if (targetId == draggedId || BlockDescendants(scheme, draggedId).count(targetId)) return false;
    if (!asChild && targetId == firstId) return false;
    const std::vector<TBlockTreeNode> tree = BuildBlockTree(scheme);
    const TBlockTreeNode* target = FindNode(tree, targetId);
    const TSyntaxBlock* dragged = BlockByID(scheme, draggedId);
    if (target)
        for (const TBlockTreeNode& child : target->Children)
            if (const TSyntaxBlock* c = BlockByID(scheme, child.ID); c && c->Name == dragged->Name) return false;
    return true;
}

bool DropBlock(TSyntaxScheme& scheme, int draggedId, int targetId, bool asChild) {
    if (!CanDropBlock(scheme, draggedId, targetId, asChild)) return false;
    if (asChild) {
        BlockByID(scheme, draggedId)->ParentID = targetId;
    } else {
        const int targetParent = BlockByID(scheme, targetId)->ParentID;
        int from = -1, to = -1;
        for (size_t i = 0; i < scheme.SyntaxBlocks.size(); ++i) {
            if (scheme.SyntaxBlocks[i].ID == draggedId) from = static_cast<int>(i);
            if (scheme.SyntaxBlocks[i].ID == targetId) to = static_cast<int>(i);
        }
        scheme.SyntaxBlocks[static_cast<size_t>(from)].ParentID = targetParent;
        if (from < to) --to;
        TSyntaxBlock moved;
        moved.Assign(scheme.SyntaxBlocks[static_cast<size_t>(from)]);
        scheme.SyntaxBlocks.erase(scheme.SyntaxBlocks.begin() + from);
        scheme.SyntaxBlocks.insert(scheme.SyntaxBlocks.begin() + to, TSyntaxBlock());
        scheme.SyntaxBlocks[static_cast<size_t>(to)].Assign(moved);
    }
    SyncBlockOrderToTree(scheme);
    return true;
}

int ImportBlock(TSyntaxScheme& target, const TSyntaxScheme& source, int sourceIndex, int parentId) {
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(source.SyntaxBlocks.size())) return -1;
    if (AllBlockIdsTaken(target)) return -1;
    if (parentId >= 0 && !BlockByID(target, parentId)) return -1;
    TSyntaxBlock block;
    block.Assign(source.SyntaxBlocks[static_cast<size_t>(sourceIndex)]);
    block.ID = target.GetFreeBlockID();
    block.ParentID = parentId;
    if (block.Name == "Default") block.Name = source.Name;
    // Each reference gets its own copy of the source style; the identifier affixes and the
    // expand tokens too, or their numbers would name whatever style the target has there.
    ForEachStyleRef(block, [&](int& ref) {
        if (ref < 0) return;
        const editor::TAttrItem* style = source.FontTable.FindByFontID(ref);
        if (!style || target.FontTable.GetFreeFontID() < 0) {
            ref = -1;
            return;
        }
        editor::TAttrItem& copy = target.FontTable.Add();
        copy.Font = style->Font;
        copy.UseDefFont = style->UseDefFont;
        copy.BlockID = block.ID;
        ref = copy.FontID;
    });
    const int id = block.ID;
    target.SyntaxBlocks.push_back(std::move(block));
    SyncBlockOrderToTree(target);
    return id;
}

// ---- character sets

AnsiString CharSetToEditText(const editor::TCharSet& set) {
    AnsiString out;
    const auto put = [&](int c) {
        if (c == '\\' || c == '-') out += '\\';
        out += static_cast<char>(c);
    };
    for (int c = 0; c < 256;) {
        if (!set[static_cast<size_t>(c)]) {
            ++c;
            continue;
        }
        int last = c;
        while (last + 1 < 256 && set[static_cast<size_t>(last + 1)]) ++last;
        if (last > c) {
            out += static_cast<char>(c);
            out += '-';
            out += static_cast<char>(last);
        } else {
            put(c);
        }
        c = last + 1;
    }
    return out;
}

editor::TCharSet EditTextToCharSet(std::string_view text) {
    editor::TCharSet set;
    int previous = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && i + 1 < text.size()) {
            c = static_cast<unsigned char>(text[++i]);
        } else if (c == '-' && previous >= 0 && i + 1 < text.size()) {
            size_t j = i + 1;
            unsigned char last = static_cast<unsigned char>(text[j]);
            if (last == '\\' && j + 1 < text.size()) last = static_cast<unsigned char>(text[++j]);
            for (int k = previous; k <= last; ++k) set.set(static_cast<size_t>(k));
            i = j;
            previous = -1;
            continue;
        }
        set.set(c);
        previous = c;
    }
    return set;
}

// ---- keywords

namespace {

bool LessNoCase(const AnsiString& a, const AnsiString& b) { return LowerText(a) < LowerText(b); }

} // namespace

std::vector<AnsiString> KeywordList(std::string_view keywords) {
    std::vector<AnsiString> list;
    for (const AnsiString& w : editor::SplitKeywords(keywords)) {
        if (w.empty()) continue;
        if (std::none_of(list.begin(), list.end(), [&](const AnsiString& x) { return SameTextNoCase(x, w); }))
            list.push_back(w);
    }
    std::stable_sort(list.begin(), list.end(), LessNoCase);
    return list;
}

AnsiString KeywordsToCommaText(const std::vector<AnsiString>& list) {
    AnsiString out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        const AnsiString& w = list[i];
        if (w.find_first_of(" ,\"") != AnsiString::npos || w.empty()) {
            out += '"';
            for (char c : w) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += w;
        }
    }
    return out;
}

int InsertKeyword(std::vector<AnsiString>& list, std::string_view word) {
    const AnsiString w = TrimText(word);
    if (w.empty()) return -1;
    if (std::any_of(list.begin(), list.end(), [&](const AnsiString& x) { return SameTextNoCase(x, w); })) return -1;
    const auto at = std::upper_bound(list.begin(), list.end(), w, LessNoCase);
    const int index = static_cast<int>(at - list.begin());
    list.insert(at, w);
    return index;
}

std::vector<AnsiString> KeywordsFromFileText(std::string_view text) {
    AnsiString joined;
    for (char c : text) joined += (c == '\r' || c == '\n') ? ',' : c;
    return KeywordList(joined);
}

AnsiString SchemeNameOfPath(const AnsiString& path) {
    const AnsiString folder = language::TParsers::SchemeFolder();
    const size_t slash = path.rfind('/');
    if (slash == AnsiString::npos) return {};
    AnsiString dir = path.substr(0, slash + 1);
    AnsiString f = folder;
    if (!f.empty() && f.back() != '/') f += '/';
    if (!SameTextNoCase(dir, f)) return {};
    const AnsiString file = path.substr(slash + 1);
    if (file.size() <= 4 || !SameTextNoCase(file.substr(file.size() - 4), ".sch")) return {};
    return file.substr(0, file.size() - 4);
}

} // namespace settings
