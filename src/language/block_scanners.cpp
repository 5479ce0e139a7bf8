// Style and script block scanners and the block mask.
#include "language/block_scanners.h"

#include <string>

#include "foundation/source_scan.h"
#include "language/lang_text.h"
#include "language/tag_text_hook.h"

namespace language {

namespace {
// Walks page text for STYLE elements and for script blocks of a chosen language, and can turn
// everything outside those script blocks into blanks. The searches use 0-based offsets, while the
// stored positions are 1-based. ScanAtCaret and BuildBlockMask each do their own walk, but share
// TakesPart and AspPhaseWanted, which decide by Language and ServerSide, so set these two first.
// Scans append to the result lists, so a scanner that is used again needs Clear or an emptied
// Blocks before it. BlankOutsideBlocks works from the mask alone and needs no scan before it.
constexpr size_t npos = AnsiString::npos;

// The lists keep numbers as text. An index outside the list gives -1, the same value that is
// stored as tag position of a script block that is never closed.
int AsInt(const std::vector<AnsiString>& list, int i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return -1;
    return std::stoi(list[static_cast<size_t>(i)]);
}

} // namespace

size_t FindStartTagEnd(std::string_view text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '>') return i;
        if (text[i] == '<' && i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '%')) {
            const size_t close = text.find(text[i + 1] == '?' ? "?>" : "%>", i + 2);
            if (close == npos) return npos;
            // Lands on the ">" of "?>" or "%>"; the loop's own step then passes it, so it is not
            // taken for the end of the tag.
            i = close + 1;
        }
    }
    return npos;
}

namespace {

// The next PHP opening tag at or after `from` (0-based), npos when none.
size_t NextPhpOpen(std::string_view text, size_t from) {
    // FindPhpOpenTag counts from 1, hence one added on the way in and one taken off the result.
    const int p = foundation::FindPhpOpenTag(text, static_cast<int>(from) + 1);
    return p > 0 ? static_cast<size_t>(p - 1) : npos;
}
} // namespace

void TStyleBlockScanner::Scan(std::string_view text, bool /*withStyleAttributes*/) {
    size_t from = 0;
    while (true) {
        const size_t open = FindText(text, "<STYLE", from);
        if (open == npos) return;
        const size_t gt = FindStartTagEnd(text, open + 1);
        if (gt == npos) return;
        TStyleBlock block;
        block.TagText = AnsiString(text.substr(open, gt - open + 1));
        block.TagPos = static_cast<int>(gt);  // ">" at gt + 1, minus one
        block.Media = GetTagArgumentValue(block.TagText, "media");
        // For "<STYLE>a</STYLE>" gt is 6, so Start is 8, the 1-based place of "a".
        block.Start = static_cast<int>(gt) + 2;
        const size_t end = FindText(text, "</STYLE>", gt + 1);
        // A STYLE element without closing tag takes the rest of the text and ends the scan.
        if (end == npos) {
            block.Content = AnsiString(text.substr(gt + 1));
            block.End = static_cast<int>(text.size());
            Blocks.push_back(std::move(block));
            return;
        }
        block.Content = AnsiString(text.substr(gt + 1, end - gt - 1));
        // The 0-based offset of "</STYLE>" equals the 1-based position of the last content
        // character. An empty element therefore has End one below Start.
        block.End = static_cast<int>(end);
        Blocks.push_back(std::move(block));
        from = end + 1;
    }
}

// The five lists are parallel, one index for one block, so they are emptied together. Language and
// ServerSide stay as set.
void TScriptBlockScanner::Clear() {
    Blocks.clear();
    CaretFlags.clear();
    TagPositions.clear();
    BlockStarts.clear();
    BlockEnds.clear();
}

bool TScriptBlockScanner::IsCaretInBlock(int i) const {
    return i >= 0 && static_cast<size_t>(i) < CaretFlags.size() && CaretFlags[static_cast<size_t>(i)] == "1";
}
int TScriptBlockScanner::GetBlockTagPos(int i) const { return AsInt(TagPositions, i); }
int TScriptBlockScanner::GetBlockStart(int i) const { return AsInt(BlockStarts, i); }
int TScriptBlockScanner::GetBlockEnd(int i) const { return AsInt(BlockEnds, i); }

// Language 3 accepts every SCRIPT tag, whatever its runat. For JavaScript and VBScript the tag
// must also be on the wanted side: runat="server" exactly when ServerSide is set. For PHP runat is
// not looked at.
bool TScriptBlockScanner::TakesPart(std::string_view tagText) const {
    const int language = GetScriptTagLanguage(tagText);
    if (Language != 3 && Language != language) return false;
    if (Language == 0 || Language == 1) {
        const bool server = SameText(GetTagArgumentValue(tagText, "runat"), "SERVER");
        return server == ServerSide;
    }
    return true;
}

bool TScriptBlockScanner::AspPhaseWanted(std::string_view text) const {
    if (!ServerSide && Language != 3) return false;
    const int asp = GetAspPageLanguage(text);
    // Page language 7 goes with Language 0 and 8 with Language 1, so "<%" blocks are read only
    // when the page's ASP language is the one being scanned for.
    return (asp == 7 && Language == 0) || (asp == 8 && Language == 1);
}

// Appends one entry to each list, which keeps their indexes in step. The numbers become decimal
// text that AsInt reads back.
void TScriptBlockScanner::Add(std::string_view block, bool caretInside, int tagPos, int start, int end) {
    Blocks.emplace_back(block);
    CaretFlags.emplace_back(caretInside ? "1" : "0");
    TagPositions.push_back(std::to_string(tagPos));
    BlockStarts.push_back(std::to_string(start));
    BlockEnds.push_back(std::to_string(end));
}

// Blocks are added by kind (SCRIPT, then ASP, then PHP), so their order in the lists need not be
// their order in the page. A caret of -1, as Scan passes, is inside no block.
void TScriptBlockScanner::ScanAtCaret(std::string_view text, int caret) {
    const int length = static_cast<int>(text.size());
    // 1. SCRIPT elements.
    for (size_t from = 0;;) {
        const size_t open = FindText(text, "<SCRIPT", from);
        if (open == npos) break;
        const size_t gt = FindStartTagEnd(text, open + 1);
        if (gt == npos) break;
        const int gtPos = static_cast<int>(gt) + 1;
        const size_t end = FindText(text, "</SCRIPT>", gt + 1);
        if (!TakesPart(text.substr(open, gt - open + 1))) {
            // Goes on right behind the refused start tag, not behind its closing tag, so the
            // element's content is searched too.
            from = gt + 1;
            continue;
        }
        if (end == npos) {
            Add(text.substr(gt + 1), caret > gtPos, -1, gtPos + 1, length);
            break;
        }
        const int endPos = static_cast<int>(end) + 1;
        // For "<SCRIPT>x</SCRIPT>" gtPos is 8 and endPos 10: the tag position is 7, start and end
        // are both 9, and only caret 9 counts as inside.
        Add(text.substr(gt + 1, end - gt - 1), caret > gtPos && caret < endPos, gtPos - 1, gtPos + 1, endPos - 1);
        from = end + 1;
    }
    // 2. ASP blocks.
    if (AspPhaseWanted(text)) {
        for (size_t from = 0;;) {
            const size_t open = text.find("<%", from);
            if (open == npos) break;
            // "<%@" opens a page directive, which holds no script.
            if (open + 2 < text.size() && text[open + 2] == '@') {
                from = open + 2;
                continue;
            }
            const int openPos = static_cast<int>(open) + 1;
            const size_t close = text.find("%>", open + 2);
            if (close == npos) {
                Add(text.substr(open + 2), caret > openPos, -1, openPos + 2, length);
                break;
            }
            const int closePos = static_cast<int>(close) + 1;
            Add(text.substr(open + 2, close - open - 2), caret > openPos && caret < closePos, openPos + 1, openPos + 2,
                closePos - 1);
            from = close + 2;
        }
    }
    // 3. PHP blocks.
    if (Language == 2 || Language == 3) {
        // Each closed block is blanked in this copy at the same length. That moves the search on,
        // since it starts at 0 every time, and keeps offsets valid for the original text, from
        // which the content is taken.
        AnsiString work(text);
        while (true) {
            const size_t open = NextPhpOpen(work, 0);
            if (open == npos) break;
            const int openPos = static_cast<int>(open) + 1;
            const size_t close = work.find("?>", open + 2);
            AnsiString block = close == npos ? AnsiString(text.substr(open + 2)) : AnsiString(text.substr(open + 2, close - open - 2));
            if (close != npos) work.replace(open, close + 2 - open, close + 2 - open, ' ');
            if (StartsWithText(block, "xml")) {
                // An unclosed "<?xml" was not blanked, so going on would find it again forever.
                if (close == npos) break;
                continue;
            }
            int start = openPos + 2;
            if (StartsWithText(block, "php")) {
                block.erase(0, 3);
                // For "<?php x?>" the content is " x" with start 6, behind the five characters of
                // "<?php"; after a bare "<?" it starts two behind the opening.
                start = openPos + 5;
            }
            if (close == npos) {
                Add(block, caret > openPos + 2, -1, start, length);
                break;
            }
            const int closePos = static_cast<int>(close) + 1;
            Add(block, caret > openPos + 2 && caret < closePos - 1, openPos + 1, start, closePos - 1);
        }
    }
}

// Gives one character for each character of the text: "1" for block content, "0" for the
// delimiters and the rest. The PHP walk differs from that of ScanAtCaret: it looks for "<?"
// itself, and a "php" behind it counts as content.
AnsiString TScriptBlockScanner::BuildBlockMask(std::string_view text) const {
    AnsiString mask(text.size(), '0');
    auto fill = [&](size_t from, size_t toExclusive) {
        for (size_t k = from; k < toExclusive && k < mask.size(); ++k) mask[k] = '1';
    };
    for (size_t from = 0;;) {
        const size_t open = FindText(text, "<SCRIPT", from);
        if (open == npos) break;
        const size_t gt = FindStartTagEnd(text, open + 1);
        if (gt == npos) break;
        const size_t end = FindText(text, "</SCRIPT>", gt + 1);
        if (!TakesPart(text.substr(open, gt - open + 1))) {
            from = gt + 1;
            continue;
        }
        if (end == npos) {
            fill(gt + 1, text.size());
            break;
        }
        fill(gt + 1, end);
        from = end + 1;
    }
    if (AspPhaseWanted(text)) {
        for (size_t from = 0;;) {
            const size_t open = text.find("<%", from);
            if (open == npos) break;
            if (open + 2 < text.size() && text[open + 2] == '@') {
                from = open + 2;
                continue;
            }
            const size_t close = text.find("%>", open + 2);
            if (close == npos) {
                fill(open + 2, text.size());
                break;
            }
            fill(open + 2, close);
            from = close + 2;
        }
    }
    if (Language == 2 || Language == 3) {
        for (size_t from = 0;;) {
            size_t open = text.find("<?", from);
            if (open == npos) break;
            if (open + 2 < text.size() && text[open + 2] == '@') {
                from = open + 2;
                continue;
            }
            // A "?>" inside an unclosed string of its line does not end the block.
            size_t close = text.find("?>", open + 2);
            while (close != npos) {
                const size_t lineStart = text.rfind('\r', close);
                // On the first line the fragment is empty.
                if (lineStart == npos || !EndsInsideQuotes(text.substr(lineStart + 1, close - lineStart - 1))) break;
                close = npos;
            }
            if (close == npos) {
                fill(open + 2, text.size());
                break;
            }
            fill(open + 2, close);
            from = close + 2;
        }
    }
    return mask;
}

void TScriptBlockScanner::BlankOutsideBlocks(AnsiString& text) const {
    // The mask must be complete before the first character is overwritten, since it is found from
    // the delimiters that the loop wipes out.
    const AnsiString mask = BuildBlockMask(text);
    for (size_t i = 0; i < text.size(); ++i) {
        if (mask[i] == '1') continue;
        // The character on either side of a block becomes a CR, so that blocks do not run together
        // on one line. With Language 2, "<?a?>" turns into blank, CR, "a", CR, blank. The length
        // stays the same, so positions still fit.
        const bool nextToBlock = (i > 0 && mask[i - 1] == '1') || (i + 1 < mask.size() && mask[i + 1] == '1');
        text[i] = nextToBlock ? '\r' : ' ';
    }
}

} // namespace language
