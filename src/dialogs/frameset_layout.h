// The frameset editor's model without its screen (TFramesLayout): a tree of splits, each with two
// frames, a frame being a leaf or itself split again; the size helpers of the layout; and the page
// the tree writes (document type, head, nested FRAMESET elements with their FRAME and NOFRAMES
// elements) in upper-case HTML, lower-case HTML or XHTML.
#pragma once

#include <memory>
#include <vector>

#include "foundation/ansi_string.h"

namespace dialogs {

using foundation::AnsiString;

// 0 upper-case HTML, 1 lower-case HTML, 2 XHTML (shared with the table editor).
enum TableMarkupMode { kMarkupHtmlUpper = 0, kMarkupHtmlLower = 1, kMarkupXhtml = 2 };

struct TFrameset;

struct TFrame {
    int Size = 0;  // the panel's width (columns) or height (rows) plus 1
    int Percent = 0;
    bool InPercent = false;
    bool SizeSet = false;  // given by the user; until then written as "*"
    AnsiString Name = "tutaj_wpisz_nazwe_ramki";
    AnsiString Src;
    bool NoResize = false;
    int Scrolling = 0;  // 0 automatic, 1 always, 2 never
    int FrameBorder = 1;
    int MarginWidth = 0;
    int MarginHeight = 0;
    AnsiString Style, Class, Id;
    // Set when the frame's panel is split itself.
    std::unique_ptr<TFrameset> Split;
};

struct TFrameset {
    TFrame First, Second;
    bool Vertical = true;  // columns; rows otherwise
    AnsiString Style, Class, Id;
};

// The text a new page shows to browsers without frames.
AnsiString DefaultNoFramesText();

class TFramesLayout {
public:
    TFrameset Root;
    AnsiString Title;
    AnsiString MetaText;  // META lines, each ended by CR LF
    AnsiString NoFramesText;

    // Splits a leaf frame into two (their sizes in pixels plus 1) and returns the new split.
    TFrameset& Split(TFrame& leaf, bool vertical, int firstSize, int secondSize);
    // The split a frame belongs to (and whether it is that split's first frame); null for
    // a frame outside the tree.
    TFrameset* ParentOf(const TFrame& frame, bool* first = nullptr);
    // The frame whose panel holds a split; null for the root split.
    TFrame* OwnerOf(const TFrameset& split);
    // Removes the split that holds `leaf`, with everything below it; the frame that held
    // that split becomes a leaf again and is returned. Null (nothing done) for a frame of
    // the root split, which always stays.
    TFrame* RemoveSplitAbove(TFrame& leaf);
};

// Round(pixels / parent × 100), halves to the even neighbour; Round(pixels × 100) for a
// parent of size 0.
int PercentOfParent(int pixels, int parentSize);
int PixelsOfPercent(int percent, int parentSize);

// The COLS or ROWS value of a split.
AnsiString FramesetSizeList(const TFrameset& split);
AnsiString WriteFrameTag(const TFrame& frame, int mode, const AnsiString& indent);
AnsiString WriteFramesetText(const TFrameset& split, int mode, const AnsiString& indent, const AnsiString& noFrames);
std::vector<AnsiString> BuildFramesetPage(const TFramesLayout& layout, int mode);
// The lines joined, each followed by CR LF.
AnsiString JoinPageLines(const std::vector<AnsiString>& lines);
// META lines as the META dialog hands them back; an empty META element counts as none.
AnsiString CleanMetaText(const AnsiString& lines);

} // namespace dialogs
