// Style and script block scanners: the STYLE elements of a page, and the script blocks
// of one language (SCRIPT elements, ASP blocks, PHP blocks) with their places and the
// caret test. Positions are 1-based; neither scanner changes the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

// The ">" that ends the start tag opened before `from` (0-based), passing over PHP and ASP
// blocks written inside it ("<a href=\"<?php echo $u ?>\">"); npos when there is none.
size_t FindStartTagEnd(std::string_view text, size_t from);

struct TStyleBlock {
    AnsiString Content;
    AnsiString TagText;
    int TagPos = 0;  // position of the opening tag's ">" minus one
    AnsiString Media;
    int Start = 0;
    int End = 0;
};

class TStyleBlockScanner {
public:
    std::vector<TStyleBlock> Blocks;
    // The second argument asks for STYLE attributes too; that search finds nothing.
    void Scan(std::string_view text, bool withStyleAttributes = false);
};

class TScriptBlockScanner {
public:
    uint8_t Language = 0;  // 0 JavaScript, 1 VBScript, 2 PHP, 3 all
    bool ServerSide = false;
    std::vector<AnsiString> Blocks;
    std::vector<AnsiString> CaretFlags;
    std::vector<AnsiString> TagPositions;
    std::vector<AnsiString> BlockStarts;
    std::vector<AnsiString> BlockEnds;

    void Clear();
    void Scan(std::string_view text) { ScanAtCaret(text, -1); }
    void ScanAtCaret(std::string_view text, int caret);
    bool IsCaretInBlock(int i) const;
    int GetBlockTagPos(int i) const;
    int GetBlockStart(int i) const;
    int GetBlockEnd(int i) const;
    AnsiString BuildBlockMask(std::string_view text) const;
    void BlankOutsideBlocks(AnsiString& text) const;

private:
    bool TakesPart(std::string_view tagText) const;
    bool AspPhaseWanted(std::string_view text) const;
    void Add(std::string_view block, bool caretInside, int tagPos, int start, int end);
};

} // namespace language
