// The navigator's markup views (TNavigator_Frame): the tag tree, the grouped view and the style sheet.
#include "panels/ui/navigator_frame.h"

#include <algorithm>

#include <QTreeWidget>

#include "foundation/paths.h"
#include "language/css_parser.h"
#include "language/css_selectors.h"
#include "panels/html_scanner.h"
#include "panels/ui/navigator_frame_shared.h"

namespace panels::ui {

using namespace navigator;

// ---- tag tree

void TNavigator_Frame::BuildTagTree() {
    // Works in two passes: the first collects the tags in document order and pairs end tags with
    // start tags, the second turns the list into nested nodes. Nesting can't be settled in one
    // pass because a start tag becomes a parent only once its end tag is found.
    TagModeGrouped = false;
    BeginBuild(kTags, BTN_HtmlTree_Normal);
    if (!CurrentDoc()) return EndBuild(false);
    AnsiString t = Docs().GetText(Docs().GetActiveIndex());
    // A CRLF pair becomes one blank, so the offsets stored in the nodes count each such line break
    // as a single character.
    t = Replaced(t, "\r\n", " ");
    struct Item {
        AnsiString caption;
        int offset;
        bool opens = false, closes = false;
    };
    std::vector<Item> items;
    // Start tags still waiting for their end tag: the upper-case name and the index of the entry
    // in items.
    std::vector<std::pair<AnsiString, size_t>> stack;
    const size_t len = t.size();
    bool scriptSkip = false, styleSkip = false;
    size_t p = 0;
    while (p <= len) {
        AnsiString tagText;
        size_t tagStart = 0;
        if (scriptSkip || styleSkip) {
            // After a script or style start tag the scan jumps straight to the closing tag, so
            // that a "<" inside the code is not read as markup. The text taken is "/SCRIPT" (7
            // characters) or "/STYLE" (6), and p moves past the whole 9 or 8 characters.
            const size_t at = FindText(t, scriptSkip ? "</SCRIPT>" : "</STYLE>", p);
            if (at == npos) break;
            tagStart = at;
            tagText = t.substr(at + 1, scriptSkip ? 7 : 6);
            p = at + (scriptSkip ? 9 : 8);
            scriptSkip = styleSkip = false;
        } else {
            const size_t lt = t.find('<', p);
            if (lt == npos) break;
            const size_t gt = t.find('>', lt + 1);
            if (gt == npos) break;
            tagStart = lt;
            tagText = t.substr(lt + 1, gt - lt - 1);
            p = gt + 1;
        }
        // Eight characters are enough to recognise both names. A closing tag starts with "/" and
        // so doesn't switch the skipping on again.
        const AnsiString lower = language::LowerText(tagText.substr(0, 8));
        if (lower.rfind("script", 0) == 0) scriptSkip = true;
        if (lower.rfind("style", 0) == 0) styleSkip = true;
        // The ">" found above may lie inside the construct, as in a comment that holds tags, so
        // the real terminator is searched from tagStart again. Without one, p becomes len + 1 and
        // the loop ends.
        auto passOver = [&](const char* end) {
            const size_t e = t.find(end, tagStart + 1);
            p = e == npos ? len + 1 : e + std::strlen(end);
        };
        if (tagText.rfind("!--", 0) == 0) {
            passOver("-->");
            continue;
        }
        if (tagText.rfind("![CDATA[", 0) == 0) {
            items.push_back({"![CDATA[...]]", static_cast<int>(tagStart)});
            passOver("]]>");
            continue;
        }
        if (tagText.rfind("?", 0) == 0) {
            const size_t e = t.find("?>", tagStart + 2);
            const AnsiString pi = t.substr(tagStart + 2, (e == npos ? len : e) - tagStart - 2);
            // Only processing instructions that start with "xml" get a node; other "<?" blocks,
            // PHP among them, are passed over up to their "?>".
            if (pi.compare(0, 3, "xml") == 0) items.push_back({"?" + pi + "?", static_cast<int>(tagStart)});
            p = e == npos ? len + 1 : e + 2;
            continue;
        }
        if (tagText.rfind("#", 0) == 0) {
            passOver("#>");
            continue;
        }
        if (tagText.rfind("%", 0) == 0) {
            passOver("%>");
            continue;
        }
        // Other declarations, such as DOCTYPE, get no node; p already stands behind their ">".
        if (tagText.rfind("!", 0) == 0) continue;
        if (p > len) break;
        if (tagText.empty()) continue;
        AnsiString caption = tagText;
        // Only the caption is tidied: runs of blanks shrink to one and "br /" is shown as "br/".
        // The name and the self-closing test below use the untouched tagText.
        for (size_t k; (k = caption.find("  ")) != npos;) caption.erase(k, 1);
        if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, " /") == 0) caption.replace(caption.size() - 2, 2, "/");
        const size_t blank = tagText.find(' ');
        AnsiString name = Trim(tagText.substr(0, blank));
        const bool endTag = !name.empty() && name[0] == '/';
        if (endTag) name.erase(0, 1);
        name = UpperText(name);
        items.push_back({caption, static_cast<int>(tagStart)});
        if (!endTag) {
            // A tag that ends in "/" has no end tag to wait for, so it stays off the stack and
            // becomes a leaf.
            if (tagText.back() != '/') stack.push_back({name, items.size() - 1});
        } else {
            // The innermost start tag of the same name wins, and whatever was opened after it is
            // dropped as unclosed. In "<ul><li>a</ul>" the stack holds UL and LI; "</ul>" matches
            // UL, LI is dropped and stays a leaf. An end tag without a match leaves the stack
            // alone.
            for (size_t k = stack.size(); k-- > 0;)
                if (stack[k].first == name) {
                    items[stack[k].second].opens = true;
                    items.back().closes = true;
                    stack.resize(k);
                    break;
                }
        }
    }
    std::vector<QTreeWidgetItem*> parents;
    for (const Item& item : items) {
        QTreeWidgetItem* parent = parents.empty() ? nullptr : parents.back();
        QTreeWidgetItem* node = Node(Tree_Navigator, parent, "<" + item.caption + ">", parent ? 125 : 81, item.offset);
        // Only paired start tags become parents. The end tag's node is created before the pop, so
        // it is the last child of the element it closes.
        if (item.opens) parents.push_back(node);
        if (item.closes && !parents.empty()) parents.pop_back();
    }
    // Large documents, from 5000 entries up, leave their top nodes unopened.
    if (items.size() < 5000)
        for (QTreeWidgetItem* top : *gPendingTop) Open(top);
    EndBuild(true);
}

namespace {
// The selection from the caret through the end of the construct that starts there.
void SelectToConstructEnd(int offset) {
    const AnsiString text = CurrentText();
    // The offset is clamped because substr throws when it starts beyond the end of the text.
    const std::string_view at = std::string_view(text).substr(std::min<size_t>(offset, text.size()));
    const char* marker = ">";
    if (at.rfind("<![CDATA[", 0) == 0)
        marker = "]]>";
    else if (at.rfind("<? ", 0) == 0 || language::StartsWithText(at, "<?php"))
        marker = "?>";
    const size_t end = text.find(marker, offset);
    // Without an end marker the caret moves but nothing is selected. Otherwise the length includes
    // the marker: "<b>" at offset 10 has its ">" at 12, which gives 12 + 1 - 10 = 3.
    if (end == npos) return MoveCaret(offset);
    MoveCaret(offset, static_cast<int>(end + std::strlen(marker)) - offset);
}
int OffsetOfPlace(int line, int column) {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return 0;
    return static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, {column, line}));
}
int StateOf(QTreeWidgetItem* item) { return item->data(0, kStateRole).toInt(); }
} // namespace

// The node's data is the offset that BuildTagTree stored.
void TNavigator_Frame::ClickTagTree(QTreeWidgetItem* item) { SelectToConstructEnd(static_cast<int>(DataOf(item))); }

// ---- grouped view

void TNavigator_Frame::BuildGroupedView() {
    // Groups are added only for constructs the scanner found. The data value of a node tells
    // ClickGrouped how to treat it: 0xF0E2 is a heading, 0xF0E3 a selector of an embedded sheet,
    // and 0xF0E7, 0xF0E8 and 0xF0E9 are JavaScript, VBScript and PHP functions.
    TagModeGrouped = true;
    BeginBuild(kTags, BTN_HtmlTree_Group);
    if (!CurrentDoc()) return EndBuild(false);
    const AnsiString text = Docs().GetText(Docs().GetActiveIndex());
    THtmlScanner scan;
    scan.Scan(text);
    QTreeWidget* tree = Tree_Navigator;
    QTreeWidgetItem* top = Node(tree, nullptr, QString::fromUtf8("Bieżący dokument"), 108, 0xF0E2);
    // Line and column are also kept in roles of their own; ClickGrouped reads those, for the node
    // itself and for the function or selector nodes below it.
    auto placed = [tree](QTreeWidgetItem* parent, std::string_view caption, int icon, TTextPlace place) {
        QTreeWidgetItem* n = Node(tree, parent, caption, icon, PackLineColumn(place.Line, place.Column));
        n->setData(0, kLineRole, place.Line);
        n->setData(0, kColumnRole, place.Column);
        return n;
    };
    auto group = [&](const char* caption, int icon) { return Node(tree, top, QString::fromUtf8(caption), icon, 0xF0E2); };
    if (!scan.Images.empty()) {
        QTreeWidgetItem* g = group("Grafiki", 3);
        for (const auto& e : scan.Images) placed(g, e.Caption, 3, e.Place);
    }
    if (!scan.Links.empty()) {
        QTreeWidgetItem* g = group("Odnośniki", 98);
        for (const auto& e : scan.Links) {
            // The icon depends on the kind of address: mail links get 123, addresses with "://"
            // 117, and the rest, such as relative links, 98.
            const int icon = UpperText(e.Caption.substr(0, 7)) == "MAILTO:" ? 123 : e.Caption.find("://") != npos ? 117 : 98;
            placed(g, e.Caption, icon, e.Place);
        }
    }
    if (!scan.Forms.empty()) {
        QTreeWidgetItem* g = group("Formularze", 115);
        for (const auto& f : scan.Forms) {
            QTreeWidgetItem* n = placed(g, f.Name, 115, f.Place);
            // A field shows only what stands before "="; a caption without one is shown whole.
            for (const auto& field : f.Fields) placed(n, field.Caption.substr(0, field.Caption.find('=')), 115, field.Place);
        }
    }
    if (!scan.Objects.empty() || !scan.Applets.empty()) {
        QTreeWidgetItem* g = group("Osadzone obiekty", 124);
        for (const auto& e : scan.Objects) placed(g, e.Caption, 124, e.Place);
        for (const auto& e : scan.Applets) placed(g, e.Caption, 124, e.Place);
    }
    if (!scan.StyleSheets.empty()) {
        QTreeWidgetItem* g = group("Arkusze stylów", 107);
        // The expand mark is shown although the node has no children yet: ExpandNode recognises
        // icon 156 and reads the selectors from the file when the node is opened.
        for (const auto& s : scan.StyleSheets)
            if (s.Linked) placed(g, s.Href, 156, s.Place)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        for (const auto& s : scan.StyleSheets) {
            if (s.Linked) continue;
            language::TOBCSSParser parser;
            parser.OnlySelectors = true;
            parser.RemoveTags = false;
            parser.Parse(s.Content);
            // Imported sheets expand like linked ones, but their data is a document offset rather
            // than a packed place. The state 123 marks this for ClickGrouped.
            for (const auto& [address, start] : parser.Imports) {
                // The at-rule's 0-based offset in the document.
                QTreeWidgetItem* n = Node(tree, g, address, 156, s.ContentStart + start - 2, 123);
                n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
        }
        for (const auto& s : scan.StyleSheets) {
            if (s.Linked) continue;
            QTreeWidgetItem* n = placed(g, Ansi("(osadzony arkusz stylów)"), 77, s.Place);
            for (const AnsiString& sel : s.Selectors) Node(tree, n, sel, 2, 0xF0E3);
        }
    }
    if (!scan.ClientScripts.empty()) {
        QTreeWidgetItem* g = group("Skrypty", 38);
        for (const auto& s : scan.ClientScripts) {
            if (s.Linked) {
                placed(g, s.Source, s.Language == 1 ? 110 : 109, s.Place);
                continue;
            }
            QTreeWidgetItem* n = placed(g, s.Language == 1 ? "Skrypt VBScript" : "Skrypt JavaScript", s.Language == 1 ? 110 : 109, s.Place);
            // ClickGrouped cuts the "()" off again to search for the name, so the suffix must stay
            // two characters long.
            for (const AnsiString& f : s.Functions) Node(tree, n, f + "()", 91, s.Language == 1 ? 0xF0E8 : 0xF0E7);
        }
    }
    if (!scan.ServerScripts.empty()) {
        QTreeWidgetItem* g = group("Skrypty server-side", 38);
        for (const auto& s : scan.ServerScripts) {
            const char* caption = s.Language == 2 ? "Blok skryptu PHP" : s.Language == 1 ? "Skrypt ASP (VBScript)" : "Skrypt ASP (JavaScript)";
            QTreeWidgetItem* n = placed(g, caption, s.Language == 2 ? 111 : s.Language == 1 ? 110 : 109, s.Place);
            for (const AnsiString& f : s.Functions)
                Node(tree, n, f + "()", 91, s.Language == 2 ? 0xF0E9 : s.Language == 1 ? 0xF0E8 : 0xF0E7);
        }
    }
    Open(top);
    EndBuild(true);
}

void TNavigator_Frame::ClickGrouped(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    // This test has to come before the comparisons with the 0xF0E. codes: here the data is a real
    // offset, and an @import at offset 61666 would otherwise pass for a heading (0xF0E2).
    if (StateOf(item) == 123) return MoveCaret(static_cast<int>(data));
    if (data == 0xF0E2) return;
    QTreeWidgetItem* parent = item->parent();
    // The parent holds the place of the style tag, so the search starts behind that tag's ">". n,
    // taken from the earlier siblings with such a caption, tells repeated selectors apart. If the
    // selector isn't found, the caret goes to the start of the sheet.
    if (data == 0xF0E3 && parent) {
        const int tagOffset = OffsetOfPlace(parent->data(0, kLineRole).toInt(), parent->data(0, kColumnRole).toInt());
        const AnsiString text = CurrentText();
        const size_t gt = text.find('>', tagOffset);
        const int inside = gt == npos ? tagOffset : static_cast<int>(gt) + 1;
        const int n = EarlierSiblingsStartingWith(item, item->text(0), true);
        const int at = language::FindCssSelectorOffset(text, inside, true, CaptionOf(item), n);
        MoveCaret(at >= 0 ? at : inside);
        return UpdateForCaret();
    }
    // A selector that ExpandNode read from a linked file. That file must become the current
    // document first, because CurrentText() below has to return its text; the whole file is
    // searched from 0.
    if (data == 0xF0E5 && parent) {
        const int n = EarlierSiblingsStartingWith(item, item->text(0), true);
        const AnsiString path = foundation::ResolveDocLinkToPath(CaptionOf(parent));
        if (path.empty() || !MakeCurrent(path)) return;
        const int at = language::FindCssSelectorOffset(CurrentText(), 0, false, CaptionOf(item), n);
        if (at >= 0) MoveCaret(at);
        return;
    }
    // The function is looked up in a copy in which all text outside its own block is blanked, so a
    // function of the same name in another script is not hit. Blanking instead of cutting keeps
    // the positions equal to those in the document.
    if ((data == 0xF0E7 || data == 0xF0E8 || data == 0xF0E9) && parent) {
        const int start = OffsetOfPlace(parent->data(0, kLineRole).toInt(), parent->data(0, kColumnRole).toInt());
        MoveCaret(start);
        AnsiString w = CurrentText();
        // The patterns know only blanks, so line breaks must count as blanks too; the replacement
        // is one for one and shifts nothing.
        std::replace(w.begin(), w.end(), '\r', ' ');
        const std::string_view at = std::string_view(w).substr(std::min<size_t>(start, w.size()));
        int blankTo = start;
        size_t end = FindText(w, "</SCRIPT>", start);
        // A PHP block opened with "<?" ends at "?>", while one in a script tag keeps the
        // "</SCRIPT>" limit found above.
        if (data == 0xF0E9 && (at.rfind("<? ", 0) == 0 || language::StartsWithText(at, "<?php"))) {
            blankTo = start + 2;
            end = w.find("?>", start);
        }
        std::fill(w.begin(), w.begin() + std::min<size_t>(blankTo + 1, w.size()), ' ');
        if (end != npos) std::fill(w.begin() + end, w.end(), ' ');
        AnsiString name = CaptionOf(item);
        if (name.size() >= 2) name.resize(name.size() - 2);
        if (data == 0xF0E8) {
            // FUNCTION is tried first and SUB only if that fails. Both patterns begin with a
            // blank, so the match starts one character before the keyword, hence the + 1.
            for (const char* p : {" FUNCTION  *%s[ (]", " SUB  *%s[ (]"}) {
                const TPatternMatch m = FindFrom(w, Compiled(PatternWith(p, name)), 0, true);
                if (m.found()) {
                    MoveCaret(m.start + 1);
                    break;
                }
            }
        } else {
            // This pattern has no leading blank, so its start is the keyword itself. It also
            // demands a parameter list and "{", which keeps plain calls from matching.
            const TPatternMatch m = FindFrom(w, Compiled(PatternWith("function  *%s *([^){}]*) *{", name)), 0, true);
            if (m.found()) MoveCaret(m.start);
        }
        return UpdateForCaret();
    }
    const int line = item->data(0, kLineRole).toInt(), column = item->data(0, kColumnRole).toInt();
    SelectToConstructEnd(OffsetOfPlace(line, column));
}

// ---- style view

void TNavigator_Frame::BuildStyleView() {
    // Takes the sheet from the block at the caret, or from the first style block when the caret is
    // elsewhere, and sorts its selectors into groups. Each node's data is its occurrence number,
    // not an offset; ClickStyle searches the text anew with it.
    StyleBlockId = StyleBlockIdAtCaret();
    BeginBuild(kStyle, BTN_Tree_CSS);
    if (!CurrentDoc()) return EndBuild(false);
    AnsiString text = CurrentText();
    const int context = Context();
    AnsiString style;
    if (context == documents::kCursorCssFile) {
        style = text;
    } else {
        std::replace(text.begin(), text.end(), '\r', ' ');
        size_t open = npos;
        // The enclosing block is the last "<STYLE" at or before the caret. rfind minds case, so it
        // runs on an upper-case copy.
        if (context == documents::kCursorStyle) {
            const AnsiString upper = UpperText(text);
            open = upper.rfind("<STYLE", CaretOffset());
        } else {
            open = FindText(text, "<STYLE");
        }
        const size_t gt = open == npos ? npos : text.find('>', open);
        // Without a style block the tree has no nodes to show. This exit bypasses EndBuild, so it
        // has to clear building_ and switch the tree's updates on again itself.
        if (gt == npos) {
            InsertPendingNodes();
            building_ = false;
            Tree_Navigator->setUpdatesEnabled(true);
            return;
        }
        // With the caret inside the block, the first closing tag after the caret ends it. For
        // "<style>p{}</style>" gt is 6 and close is 10, so 10 - 6 - 1 = 3 characters are taken; an
        // unclosed block runs to the end of the text.
        const size_t close = FindText(text, "</STYLE>", context == documents::kCursorStyle ? CaretOffset() : gt);
        style = text.substr(gt + 1, (close == npos ? text.size() : close) - gt - 1);
    }
    // Only the HTML comment marks go; the rules wrapped in them are still parsed.
    style = Replaced(Replaced(style, "<!--", ""), "-->", "");
    language::TOBCSSParser parser;
    parser.OnlySelectors = true;
    parser.RemoveTags = true;
    parser.IncludeComments = false;
    parser.Parse(style);
    QTreeWidget* tree = Tree_Navigator;
    QTreeWidgetItem* elements = Node(tree, nullptr, QString::fromUtf8("Selektory elementów"), 2, 0);
    QTreeWidgetItem* classes = Node(tree, nullptr, QString::fromUtf8("Klasy"), 70, 0);
    QTreeWidgetItem* ids = Node(tree, nullptr, QString::fromUtf8("Identyfikatory"), 24, 0);
    std::vector<AnsiString> seen;
    // Counts the equal names met so far, ignoring case, so the count must be taken before the name
    // is pushed: after "p", a second "P" gets 1.
    auto seenCount = [&](const AnsiString& s) {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const AnsiString& x) { return language::SameText(x, s); }));
    };
    QTreeWidgetItem* atRules = nullptr;
    for (const auto& at : parser.AtRules) {
        // The group exists only if there is an at-rule, and is put at the front of the pending
        // list so that it stands above the three selector groups created before it.
        if (!atRules) {
            atRules = new QTreeWidgetItem;
            atRules->setText(0, QString::fromUtf8("At-instrukcje"));
            atRules->setIcon(0, IconOf(123));
            atRules->setData(0, kIconRole, 123);
            gPendingTop->insert(gPendingTop->begin(), atRules);
        }
        const AnsiString name = language::LowerText(at.Name);
        AnsiString caption = name;
        if (name == "@media") {
            // 6 is the length of "@media"; the clamp guards against a shorter text. "@media screen
            // , print {" ends up as "@media screen, print".
            AnsiString rest = at.Text.substr(std::min<size_t>(6, at.Text.size()));
            rest = Trim(rest.substr(0, rest.find('{')));
            for (size_t k; (k = rest.find("  ")) != npos;) rest.erase(k, 1);
            rest = Replaced(Replaced(rest, " ,", ","), ";", "");
            caption = "@media " + rest;
        } else if (name == "@charset") {
            AnsiString rest = at.Text.substr(std::min<size_t>(8, at.Text.size()));
            std::erase_if(rest, [](char c) { return c == '"' || c == ';' || c == '\''; });
            caption = "@charset " + language::LowerText(Trim(rest.substr(0, rest.find('\r'))));
        } else if (name == "@import") {
            AnsiString rest = at.Text.substr(std::min<size_t>(7, at.Text.size()));
            // Strips the url( ) wrapping and then takes the quoted part: from "a.css" in quotes,
            // with the closing quote at 6, substr(1, 5) gives a.css. An address without quotes
            // leaves the bare "@import".
            for (size_t k; (k = FindText(rest, "URL(")) != npos;) rest.erase(k, 4);
            std::erase(rest, ')');
            rest = Trim(rest);
            if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
                const char q = rest[0];
                rest = rest.substr(1, rest.find(q, 1) == npos ? npos : rest.find(q, 1) - 1);
                caption = rest.empty() ? AnsiString("@import") : "@import " + rest;
            } else {
                caption = "@import";
            }
        }
        // Counted by rule name, not by caption: "@media print" after "@media screen" gets 1, which
        // fits the shortened name ClickStyle looks for.
        Node(tree, atRules, caption, 123, seenCount(name));
        seen.push_back(name);
    }
    for (const auto& rule : parser.Selectors) {
        const AnsiString& sel = rule.Selector;
        if (sel.empty()) continue;
        const int n = seenCount(sel);
        // A selector with both marks, such as "#menu .item", is listed under identifiers and
        // classes with the same number, since it is pushed to seen only once, after both.
        if (sel.find('#') != npos) Node(tree, ids, sel, 24, n);
        if (sel.find('.') != npos) Node(tree, classes, sel, 70, n);
        if (sel.find('#') == npos && sel.find('.') == npos) Node(tree, elements, sel, 2, n);
        seen.push_back(sel);
    }
    expandAll_ = true;
    EndBuild(false);
}

void TNavigator_Frame::ClickStyle(QTreeWidgetItem* item) {
    // Top nodes are group headings and lead nowhere.
    if (!item->parent()) return;
    const int context = Context();
    int caret = CaretOffset();
    const AnsiString text = CurrentText();
    const bool inStyle = context == documents::kCursorCssFile || context == documents::kCursorStyle;
    // Outside a style block the caret first moves behind the first style tag, the block
    // BuildStyleView shows in that case, so the occurrence numbers count from the right start.
    if (!inStyle) {
        const size_t open = FindText(text, "<STYLE");
        const size_t gt = open == npos ? npos : text.find('>', open);
        if (gt == npos) return;
        caret = static_cast<int>(gt) + 1;
        MoveCaret(caret);
    }
    AnsiString caption = CaptionOf(item);
    // At-rules are searched by name alone: "@media screen, print" becomes "@media", and the number
    // in the data picks the right one.
    if (IconNumberOf(item) == 123 && !caption.empty() && caption[0] == '@') caption = caption.substr(0, caption.find(' '));
    const int at = language::FindCssSelectorOffset(text, caret, context != documents::kCursorCssFile, caption,
                                                   static_cast<int>(DataOf(item)));
    // If the search fails, the caret stays where it is, which may be the start of the block chosen
    // above.
    if (at >= 0) MoveCaret(at);
}

} // namespace panels::ui
