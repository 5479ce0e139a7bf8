// Attribute mode of the editor control and the RTF that goes in and out of it.
#include "editor/ui/memo_attribute_mode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/view/rtf_reader.h"
#include "platform/ansi_text.h"

namespace editor {

// Gives the control formatted text: it installs its own attribute parser when the control has
// none, and brings RTF in through it. Paste and drop settle the selection and the block flag, then
// call ImportRtf, whose reader hands each run of text to ParseText. That inserts the run at the
// model's caret and applies its font and colours, so the caret is the shared insertion point and
// each run goes on where the last one ended. Parser() guards the formatting steps: it gives null
// while the control uses some other parser, even though parser_ may still exist.
TMemoAttributeMode::TMemoAttributeMode(TCustomDCMemo& memo) : memo_(memo) {}

// A parser that someone else installed is left in place; only the one owned here is taken out.
TMemoAttributeMode::~TMemoAttributeMode() {
    // The model must not keep a parser that goes away with the control.
    if (parser_ && memo_.SyntaxParser() == parser_.get()) memo_.Source().SetSyntaxParser(nullptr);
}

TAttributeParser* TMemoAttributeMode::Parser() {
    return parser_ && memo_.SyntaxParser() == parser_.get() ? parser_.get() : nullptr;
}

const TFont& TMemoAttributeMode::AttrOwnerFont() const { return memo_.Properties().Font; }
TColor TMemoAttributeMode::AttrOwnerColor() const { return memo_.Properties().Color; }
TCustomMemoSource& TMemoAttributeMode::AttrOwnerSource() { return memo_.Source(); }

TAttributeSet TMemoAttributeMode::AttrOwnerUrlStyle() const {
    TTextStyles& styles = memo_.TextStyles();
    TAttributeSet set{memo_.Properties().Font, memo_.Properties().Color};
    // Falls back to the control's own font and colour when the style table is too short to have
    // the URL entry.
    if (styles.Count() > TAttributeParser::kUrlEntry) {
        set.Font = styles.GetItem(TAttributeParser::kUrlEntry).Font();
        set.Back = styles.GetItem(TAttributeParser::kUrlEntry).Color();
    }
    return set;
}

void TMemoAttributeMode::AttributesApplied() {
    memo_.View().MakeCaretVisible();
    memo_.viewport()->update();
}

// A control without a parser only gets one here, with the attributes reset; loading happens on
// later calls. With a foreign parser nothing changes.
void TMemoAttributeMode::AttributesAtCaret() {
    TCustomMemoSource& source = memo_.Source();
    if (!memo_.SyntaxParser()) {
        attributes_.Reset();
        if (!parser_) parser_ = std::make_unique<TAttributeParser>(this);
        memo_.SetSyntaxParser(parser_.get());
        return;
    }
    TAttributeParser* parser = Parser();
    if (!parser) return;
    TPoint at = source.GetCaretPoint();
    if (source.HasSelection()) {
        const TRect r = source.GetSelectionRect();
        at = {r.Left + 1, r.Top};  // the character after the start column
    }
    attributes_.Load(parser->Entry(source.Colouring().GetAttributeAt(at)));
}

bool TMemoAttributeMode::TakesRtf() { return !memo_.SyntaxParser() || Parser(); }

// A line break or a tab is recognised only when it is the whole run. `column` is the caret column
// at the start of the import, which block mode returns to on each new line.
void TMemoAttributeMode::ParseText(const std::string& text, const TFont& font, TColor back, int column) {
    TCustomMemoSource& source = memo_.Source();
    const TPoint start = source.GetCaretPoint();
    if (text == "\r\n") {
        if (RtfBlockFlag()) {
            const int next = start.Y + 1;
            if (next >= source.GetLineCount()) {
                source.SetCaretPos(source.DisplayLength(source.LineStore().RawRef(start.Y)), start.Y);
                source.BreakLine();
                if (TStringItem* item = source.GetLineItem(next)) item->Attributes.clear();
            }
            source.SetCaretPos(column, next);
        } else {
            source.BreakLine();
            source.SetCaretPos(0, start.Y + 1);
        }
        source.ClearSelection();
        return;
    }
    if (text == "\t") {
        source.Tab();
    } else {
        source.InsertAtCaret(text);
        // The model's own insert length moves the caret: from column 10, a length of 5 leads to
        // column 15.
        source.SetCaretPos(start.X + source.LastInsertLength(), start.Y);
    }
    const TPoint end = source.GetCaretPoint();
    TAttributeParser* parser = Parser();
    const TFont& own = memo_.Properties().Font;
    // A background of -1 means the run has none, so the control's colour stands in and does not
    // count as a difference.
    const bool differs = !(font == own) || (back != -1 && back != memo_.Properties().Color);
    if (parser && end.Y == start.Y && end.X > start.X && (source.Colouring().ContinueAttribute >= 0 || differs)) {
        const TAttributeSet set{font, back == -1 ? memo_.Properties().Color : back};
        parser->Apply(source, stStreamSel, {start.X, start.Y, end.X, end.Y}, set, kAllAttributeBits);
    }
    source.ClearSelection();
}

void TMemoAttributeMode::ImportRtf(const QByteArray& data) {
    if (data.isEmpty()) return;
    TCustomMemoSource& source = memo_.Source();
    const std::string_view bytes(data.constData(), static_cast<size_t>(data.size()));
    if (TRtfReader::CanImport(bytes)) {
        TMemoTransaction t(source, ckImportFormatted);
        const int column = source.GetCaretColumn();
        // Without block selections in the model, line breaks in the RTF must split lines, so the
        // flag is cleared.
        if (source.BlockOption() == bkStreamSel || source.BlockOption() == bkNone) SetRtfBlockFlag(false);
        source.Importing = true;
        // Resets the flag on every way out, also on an exception. Being declared after the
        // transaction, it runs before the transaction closes.
        struct Done {
            TCustomMemoSource& s;
            ~Done() { s.Importing = false; }
        } done{source};
        // Must come before reading: without an installed parser, ParseText would insert the text
        // but apply no formatting.
        AttributesAtCaret();
        TRtfReader reader;
        // A broken tail still leaves what was read before it.
        reader.Read(bytes, memo_.Properties().Font,
                    [&](const std::string& text, const TFont& font, TColor back) { ParseText(text, font, back, column); });
        return;
    }
    // Not RTF: plain lines.
    const QString text = platform::AnyBreakToLf(QString::fromLatin1(data));
    TStrings lines;
    for (const QString& line : text.split(QChar('\n'))) lines.push_back(line.toLatin1().toStdString());
    const bool blocks = source.BlockOption() == bkBlockSel || source.BlockOption() == bkBoth;
    source.InsertStrings(lines, blocks && RtfBlockFlag());
    source.ClearSelection();
}

bool TMemoAttributeMode::PasteRtf() {
    if (!TakesRtf()) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kRtfMime)) return false;
    TCustomMemoSource& source = memo_.Source();
    TMemoTransaction t(source, ckPaste);
    // Comes before ImportRtf, which reads the caret column that a block paste lines up with.
    source.DeleteSelectionIfOverwrite();
    const QByteArray rtf = data->data(kRtfMime);
    // RTF another program put there never pastes as a block.
    if (!data->hasFormat(kOwnClipboardMime)) SetRtfBlockFlag(false);
    ImportRtf(rtf);
    if (source.OnPasteFromClipboard) {
        // The handler sees the pasted bytes as lines, as with plain text.
        TStrings lines;
        // Cuts the "\r" left by splitting at "\n": "a\r\nb" gives "a" and "b".
        for (const QByteArray& line : rtf.split('\n')) lines.push_back(line.endsWith('\r') ? line.chopped(1).toStdString() : line.toStdString());
        source.DoPasteFromClipboard(lines);
    }
    memo_.viewport()->update();
    return true;
}

// Expects the caret at the drop point already, and refuses when that lies inside the selection.
bool TMemoAttributeMode::DropRtf(bool move) {
    TCustomMemoSource& source = memo_.Source();
    const TPoint caret = source.GetCaretPoint();
    if (!source.HasSelection() || source.IsInSelection(caret.X, caret.Y)) return false;
    // Taken before the move deletes the selection it is made from.
    const QByteArray rtf = memo_.SelectionRtf();
    const bool oldFlag = RtfBlockFlag();
    SetRtfBlockFlag(source.SelectionType() != stStreamSel);
    {
        TMemoTransaction t(source, ckPaste);
        source.BeginUndoGroup();
        // Deleting the selection can shift the drop point, so it is held as a model position and
        // read back afterwards instead of using `caret`. It must be freed after its last use.
        TPosition* drop = source.CopyCaret();
        if (move) memo_.View().DeleteSelection();
        source.ClearSelection();
        source.SetCaretPos(drop->Column, drop->Line);
        source.FreePosition(drop);
        ImportRtf(rtf);
        source.EndUndoGroup();
    }
    // Both this method and ImportRtf may have changed the flag, so the earlier value is put back.
    SetRtfBlockFlag(oldFlag);
    return true;
}

} // namespace editor
