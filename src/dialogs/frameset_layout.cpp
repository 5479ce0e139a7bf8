// The frameset editor's model without its screen (TFramesLayout).
#include "dialogs/frameset_layout.h"

#include <cfenv>
#include <cmath>

#include "language/lang_text.h"
#include "language/tag.h"
#include "platform/ansi_text.h"

namespace dialogs {

namespace {

// Nearest whole number, halves to the even neighbour.
int RoundEven(double value) {
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for the rest of the thread. 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

// Frames are matched by address, so `frame` must be the object in the tree and not a copy. Each
// level is checked before its nested splits. `first` may be null and is written only when the
// frame is found.
TFrameset* FindParent(TFrameset& split, const TFrame& frame, bool* first) {
    if (&split.First == &frame || &split.Second == &frame) {
        if (first) *first = &split.First == &frame;
        return &split;
    }
    for (TFrame* child : {&split.First, &split.Second})
        if (child->Split)
            if (TFrameset* found = FindParent(*child->Split, frame, first)) return found;
    return nullptr;
}

// The counterpart of FindParent for splits, again by address. It looks at the splits held by
// frames, so it cannot find the topmost one, which no frame holds.
TFrame* FindOwner(TFrameset& split, const TFrameset& target) {
    for (TFrame* child : {&split.First, &split.Second}) {
        if (!child->Split) continue;
        if (child->Split.get() == &target) return child;
        if (TFrame* found = FindOwner(*child->Split, target)) return found;
    }
    return nullptr;
}

// Both lower-case HTML and XHTML use lower-case names; only XHTML switches HtmlMode off.
language::TTag TagOf(const char* name, int mode) {
    language::TTag tag;
    tag.Name = name;
    tag.CaseMode = mode == kMarkupHtmlUpper ? language::TTag::kUpper : language::TTag::kLower;
    tag.HtmlMode = mode != kMarkupXhtml;
    tag.EscapeMode = 0;
    return tag;
}

// InPercent selects which of the two stored numbers is written: "25%" from Percent or "120" from
// Size.
AnsiString OneSize(const TFrame& frame) {
    return frame.InPercent ? std::to_string(frame.Percent) + "%" : std::to_string(frame.Size);
}

} // namespace

// The literal is UTF-8 while AnsiString holds ANSI text, hence the conversion. WriteFramesetText
// looks for the pieces of this link when it writes lower-case pages.
AnsiString DefaultNoFramesText() {
    return platform::Utf8ToAnsi(
        "Niestety, Twoja przeglądarka nie obsługuje ramek lub ich obsługa została wyłączona. Sugerujemy włączenie obsługi "
        "ramek lub zainstalowanie nowszej wersji przeglądarki. Tymczasem możesz zajrzeć na stronę w wersji bez ramek, "
        "która znajduje się <A HREF=\"https://...\">tutaj</A>. Zapraszamy!");
}

// The new split is owned by `leaf`, and the returned reference lives as long as that ownership.
// Calling this on a frame that is already split destroys its old subtree. The frame's own name and
// source stay stored but are not written while it is split.
TFrameset& TFramesLayout::Split(TFrame& leaf, bool vertical, int firstSize, int secondSize) {
    leaf.Split = std::make_unique<TFrameset>();
    TFrameset& split = *leaf.Split;
    split.Vertical = vertical;
    split.First.Size = firstSize;
    split.Second.Size = secondSize;
    return split;
}

TFrameset* TFramesLayout::ParentOf(const TFrame& frame, bool* first) { return FindParent(Root, frame, first); }

// The root is tested first because no frame holds it. A split outside the tree also gives null.
TFrame* TFramesLayout::OwnerOf(const TFrameset& split) { return &split == &Root ? nullptr : FindOwner(Root, split); }

TFrame* TFramesLayout::RemoveSplitAbove(TFrame& leaf) {
    TFrameset* parent = ParentOf(leaf);
    if (!parent) return nullptr;
    TFrame* owner = OwnerOf(*parent);
    if (!owner) return nullptr;
    // This destroys the parent split together with `leaf` and its sibling, so references to them
    // dangle afterwards. `owner` lives one level higher and stays valid, still with its own name,
    // source and settings.
    owner->Split.reset();
    return owner;
}

// The conversion to double keeps the fraction that integer division would drop: 1 of 8 is 12.5 and
// gives 12, 3 of 8 is 37.5 and gives 38.
int PercentOfParent(int pixels, int parentSize) {
    if (parentSize == 0) return RoundEven(pixels * 100.0);
    return RoundEven(static_cast<double>(pixels) / parentSize * 100.0);
}

// Going through whole percents loses precision: 1 pixel of 300 is 0 percent, which comes back as 0
// pixels.
int PixelsOfPercent(int percent, int parentSize) { return RoundEven(percent * static_cast<double>(parentSize) / 100.0); }

// A first frame set to 120 beside an untouched second gives "120,*", where the star takes the
// remaining space.
AnsiString FramesetSizeList(const TFrameset& split) {
    auto item = [](const TFrame& frame) { return frame.SizeSet ? OneSize(frame) : AnsiString("*"); };
    const AnsiString list = item(split.First) + "," + item(split.Second);
    // Two untouched frames: the first keeps the size it has on the layout.
    if (list == "*,*") return OneSize(split.First) + ",*";
    return list;
}

// NAME and SRC are written even when empty; STYLE, CLASS and ID only when they have text.
AnsiString WriteFrameTag(const TFrame& frame, int mode, const AnsiString& indent) {
    language::TTag tag = TagOf("FRAME", mode);
    tag.AddArgument("NAME", frame.Name);
    tag.AddArgument("SRC", frame.Src);
    tag.AddArgument("FRAMEBORDER", frame.FrameBorder ? "1" : "0");
    tag.AddArgument("MARGINWIDTH", std::to_string(frame.MarginWidth));
    tag.AddArgument("MARGINHEIGHT", std::to_string(frame.MarginHeight));
    if (frame.NoResize) tag.AddArgumentEx("NORESIZE", "", true);
    static const char* const kScrolling[3] = {"AUTO", "YES", "NO"};
    // A value outside 0 to 2 falls back to AUTO, which also keeps the index within the table.
    tag.AddArgument("SCROLLING", kScrolling[frame.Scrolling >= 0 && frame.Scrolling <= 2 ? frame.Scrolling : 0]);
    if (!frame.Style.empty()) tag.AddArgument("STYLE", frame.Style);
    if (!frame.Class.empty()) tag.AddArgument("CLASS", frame.Class);
    if (!frame.Id.empty()) tag.AddArgument("ID", frame.Id);
    return indent + tag.GetEmptyTag();
}

// Calls itself for each nested split, one tab deeper, and hands `noFrames` down, so every level
// writes its own NOFRAMES element. The result has no line break at its end; the caller adds what
// it needs.
AnsiString WriteFramesetText(const TFrameset& split, int mode, const AnsiString& indent, const AnsiString& noFrames) {
    language::TTag tag = TagOf("FRAMESET", mode);
    tag.AddArgument(split.Vertical ? "COLS" : "ROWS", FramesetSizeList(split));
    if (!split.Style.empty()) tag.AddArgument("STYLE", split.Style);
    if (!split.Class.empty()) tag.AddArgument("CLASS", split.Class);
    if (!split.Id.empty()) tag.AddArgument("ID", split.Id);
    AnsiString out = indent + tag.GetOpenTag();
    // First must precede Second: browsers assign the sizes in COLS or ROWS to the children in
    // order, and FramesetSizeList lists them the same way.
    for (const TFrame* frame : {&split.First, &split.Second}) {
        out += "\r\n";
        out += frame->Split ? WriteFramesetText(*frame->Split, mode, indent + "\t", noFrames)
                            : WriteFrameTag(*frame, mode, indent + "\t");
    }
    if (mode == kMarkupHtmlUpper) {
        out += "\r\n" + indent + "<NOFRAMES>\r\n" + indent + noFrames + "\r\n" + indent + "</NOFRAMES>";
    } else {
        const AnsiString& text = noFrames;
        // The link of the text in the page's letter case.
        AnsiString lowered;
        // Only the link's markup is replaced; all other bytes, the address included, are copied
        // one by one. The steps of 8 and 4 are the lengths of the two matched pieces.
        for (size_t at = 0; at < text.size();) {
            if (language::StartsWithText(std::string_view(text).substr(at), "<A HREF=")) {
                lowered += "<a href=";
                at += 8;
            } else if (language::StartsWithText(std::string_view(text).substr(at), "</A>")) {
                lowered += "</a>";
                at += 4;
            } else {
                lowered += text[at++];
            }
        }
        out += "\r\n" + indent + "<noframes>" + lowered + "\r\n" + indent + "</noframes>";
    }
    out += "\r\n" + indent + tag.GetCloseTag();
    return out;
}

std::vector<AnsiString> BuildFramesetPage(const TFramesLayout& layout, int mode) {
    std::vector<AnsiString> lines;
    const AnsiString html401 =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"https://www.w3.org/TR/html4/frameset.dtd\">";
    // For lower-case HTML the whole declaration is lowered, identifiers included. The XHTML one
    // keeps its mixed case because XML is case-sensitive.
    if (mode == kMarkupHtmlUpper) lines.push_back(html401);
    else if (mode == kMarkupHtmlLower) lines.push_back(language::LowerText(html401));
    else lines.push_back("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" \"DTD/xhtml1-frameset.dtd\">");
    const bool upper = mode == kMarkupHtmlUpper;
    lines.push_back(upper ? "<HTML>" : "<html>");
    lines.push_back(upper ? "<HEAD>" : "<head>");
    // The final CR LF is cut off because JoinPageLines adds one after every element. The size test
    // keeps the subtraction from wrapping around on an empty text.
    if (layout.MetaText.size() >= 2) lines.push_back(layout.MetaText.substr(0, layout.MetaText.size() - 2));
    if (!layout.Title.empty()) lines.push_back((upper ? "<TITLE>" : "<title>") + layout.Title + (upper ? "</TITLE>" : "</title>"));
    lines.push_back(upper ? "</HEAD>" : "</head>");
    // The whole frameset is one element with line breaks inside, so the number of elements is not
    // the number of lines on the page.
    lines.push_back(WriteFramesetText(layout.Root, mode, "", layout.NoFramesText));
    lines.push_back(upper ? "</HTML>" : "</html>");
    return lines;
}

AnsiString JoinPageLines(const std::vector<AnsiString>& lines) {
    AnsiString out;
    for (const AnsiString& line : lines) out += line + "\r\n";
    return out;
}

// Only a text consisting of a single empty element and its line break is dropped; anything longer
// is returned unchanged. An empty result makes BuildFramesetPage write no META line.
AnsiString CleanMetaText(const AnsiString& lines) {
    for (const char* empty : {"<META>\r\n", "<META/>\r\n", "<META />\r\n"})
        if (language::SameText(lines, empty)) return {};
    return lines;
}

} // namespace dialogs
