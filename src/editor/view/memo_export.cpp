// Exporters and the export walk.
#include "editor/view/memo_export.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <QString>

#include "editor/model/column_index.h"
#include "foundation/escaping.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

// TColor keeps red in the lowest byte, so the bytes are printed from low to high to get the web
// order: 0x00FF8000 gives "#0080ff". The buffer holds exactly the seven characters and the
// terminator.
std::string Hex(TColor c) {
    char buf[8];
    const unsigned v = static_cast<unsigned>(c);
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

std::string HtmlEscape(const QString& text) { return foundation::EscapeHtmlText(text.toUtf8().toStdString()); }

} // namespace

// Walks the text from one "&#" to the next. `plain` is the start of the stretch not written yet; a
// reference that `literal` claims, or that has no valid length, is just skipped over, stays in
// that stretch and comes out as it was typed.
std::u16string TMemoExporter::Characters(std::string_view text, const TLiteralTest& literal) {
    std::u16string out;
    out.reserve(text.size());
    size_t plain = 0;
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
        const int length = CharacterReferenceAt(text, at);
        if (length <= 0 || (literal && literal(at))) continue;
        out += platform::AnsiToUtf16(text.substr(plain, at - plain));
        out += platform::AnsiToUtf16DecodingRefs(text.substr(at, static_cast<size_t>(length)));
        plain = at + static_cast<size_t>(length);
        // The loop step searches from at + 1, so this makes the search resume at `plain` itself. A
        // reference of 6 bytes at offset 1 sets `plain` to 7 and `at` to 6, and a second reference
        // at 7 is still found.
        at = plain - 1;
    }
    out += platform::AnsiToUtf16(text.substr(plain));
    return out;
}

// OnExportString sees the piece after Convert, so whatever a handler puts in is written as markup
// and has to be escaped already. Emit then picks the target: the output stream, or the RTF
// exporter's body buffer.
void TMemoExporter::WriteText(const foundation::AnsiString& text, const TLiteralTest& literal) {
    foundation::AnsiString piece = Convert(Characters(text, literal));
    if (OnExportString) OnExportString(*this, piece);
    Emit(piece);
}

// ---- HTML

void TDCHTMLExporter::BeginDocument(const foundation::AnsiString& title) {
    // References are decoded before the escaping; the other way round their ampersands would be
    // escaped and the title would show the codes.
    out_ << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
         << HtmlEscape(QString::fromStdU16String(Characters(title))) << "</title>\n</head>\n";
}

void TDCHTMLExporter::SetPageBackground(TColor color) {
    // The text stands inside <pre>, which is why LineBreak needs only a newline and runs of spaces
    // survive. `bodyOpen_` tells EndDocument that both tags are already there.
    out_ << "<body style=\"background-color:" << Hex(color) << "\">\n<pre>";
    bodyOpen_ = true;
}

void TDCHTMLExporter::BeginFontName(const foundation::AnsiString& name, int) {
    out_ << "<span style=\"font-family:'" << HtmlEscape(QString::fromStdU16String(Characters(name))) << "'\">";
    // Every Begin method pushes its own end tag, so EndProperty closes the right element without
    // knowing its kind.
    closers_.push_back("</span>");
}

void TDCHTMLExporter::BeginFontSize(int points) {
    out_ << "<span style=\"font-size:" << points << "pt\">";
    closers_.push_back("</span>");
}

void TDCHTMLExporter::BeginStyle(TFontStyle style) {
    // A style other than the first three falls through to "s", strike-out.
    const char* tag = style == fsBold ? "b" : style == fsItalic ? "i" : style == fsUnderline ? "u" : "s";
    out_ << '<' << tag << '>';
    closers_.push_back(std::string("</") + tag + ">");
}

void TDCHTMLExporter::BeginFontColor(TColor color) {
    out_ << "<span style=\"color:" << Hex(color) << "\">";
    closers_.push_back("</span>");
}

void TDCHTMLExporter::BeginBackColor(TColor color) {
    out_ << "<span style=\"background-color:" << Hex(color) << "\">";
    closers_.push_back("</span>");
}

void TDCHTMLExporter::EndProperty() {
    // With nothing open a surplus call writes nothing.
    if (closers_.empty()) return;
    out_ << closers_.back();
    closers_.pop_back();
}

void TDCHTMLExporter::LineBreak() { out_ << '\n'; }

void TDCHTMLExporter::EndDocument() {
    while (!closers_.empty()) EndProperty();
    // Without a SetPageBackground call the opening tags are still due; they are written here so
    // that the end tags below have their partners.
    if (!bodyOpen_) out_ << "<body>\n<pre>";
    out_ << "</pre>\n</body>\n</html>\n";
}

foundation::AnsiString TDCHTMLExporter::Convert(std::u16string_view text) const {
    return HtmlEscape(QString::fromStdU16String(std::u16string(text)));
}

// ---- RTF

void TDCRTFExporter::BeginDocument(const foundation::AnsiString& title) { title_ = title; }

// The position in `fonts_` is the number used in "\f", so entries must not be reordered or removed
// once the body refers to them. The export walk opens the base font first, which makes it font 0,
// the one "\deff0" names.
int TDCRTFExporter::FontIndex(const foundation::AnsiString& name, int charset) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].first == name) return static_cast<int>(i);
    fonts_.emplace_back(name, charset);
    return static_cast<int>(fonts_.size()) - 1;
}

int TDCRTFExporter::ColorIndex(TColor color) {
    // Entry 0 of the table is the "auto" colour; ours start at 1.
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == color) return static_cast<int>(i) + 1;
    colors_.push_back(color);
    // The size after the insertion is already the index counted from 1: the first colour returns
    // 1, the second 2.
    return static_cast<int>(colors_.size());
}

void TDCRTFExporter::BeginFontName(const foundation::AnsiString& name, int charset) {
    // The space ends the control word and is not part of the text. Without it, digits at the start
    // of the text would be read as part of the font number. The other Begin methods end with one
    // for the same reason.
    body_ << "{\\f" << FontIndex(name, charset) << ' ';
}

// RTF counts font sizes in half points: 10 points become "\fs20".
void TDCRTFExporter::BeginFontSize(int points) { body_ << "{\\fs" << points * 2 << ' '; }

void TDCRTFExporter::BeginStyle(TFontStyle style) {
    body_ << (style == fsBold ? "{\\b " : style == fsItalic ? "{\\i " : style == fsUnderline ? "{\\ul " : "{\\strike ");
}

void TDCRTFExporter::BeginFontColor(TColor color) { body_ << "{\\cf" << ColorIndex(color) << ' '; }

void TDCRTFExporter::BeginBackColor(TColor color) {
    const int i = ColorIndex(color);
    // The same colour is given both as character shading and as character background, so a reader
    // that knows only one of the two still shows it.
    body_ << "{\\chcbpat" << i << "\\cb" << i << ' ';
}

// Each Begin method opens exactly one group, so one brace undoes any of them.
void TDCRTFExporter::EndProperty() { body_ << '}'; }

void TDCRTFExporter::LineBreak() { body_ << "\\par\n"; }

// Nothing can go out yet: the tables are complete only now, and Finish writes them together with
// the body.
void TDCRTFExporter::EndDocument() {}

void TDCRTFExporter::Finish() {
    if (finished_) return;
    finished_ = true;
    out_ << "{\\rtf1\\ansi\\deff0\\uc1\n{\\fonttbl";
    // An export that never named a font still needs an entry 0, because the header refers to it.
    if (fonts_.empty()) fonts_.emplace_back("Courier New", DEFAULT_CHARSET);
    for (size_t i = 0; i < fonts_.size(); ++i)
        out_ << "{\\f" << i << "\\fmodern " << Convert(Characters(fonts_[i].first)) << ";}";
    // The lone semicolon is the empty entry 0, the automatic colour; it makes the numbers from
    // ColorIndex fit the table.
    out_ << "}\n{\\colortbl;";
    for (TColor c : colors_) {
        const unsigned v = static_cast<unsigned>(c);
        out_ << "\\red" << (v & 0xFF) << "\\green" << ((v >> 8) & 0xFF) << "\\blue" << ((v >> 16) & 0xFF) << ';';
    }
    out_ << "}\n";
    if (!title_.empty()) out_ << "{\\info{\\title " << Convert(Characters(title_)) << "}}\n";
    out_ << body_.str() << "}";
}

foundation::AnsiString TDCRTFExporter::Convert(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) {
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 32 && u < 127) {
            out += static_cast<char>(u);
        } else if (u < 32 || u == 127) {
            // Other control characters (form feed, ESC, DEL...) as escapes, so that the
            // text reads back as it was.
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            // Two hex digits, high one first: ESC (27) becomes "\'1b".
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            // The fallback character written as an escape: some readers swallow a plain
            // "?" together with the character after it.
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "\\'3f";
        }
    }
    return out;
}

// ---- the export walk

namespace {

struct LinePart {
    int Line;
    int From;  // columns (display, or stored when the exporter wants stored text)
    int To;    // -1: to the end
};

} // namespace

// The base font, size and colour are opened once around the whole text and each run's properties
// are nested inside them. The text is first cut into one part per line, then each part is split
// into runs of equal look.
void ExportMemo(TCustomMemoSource& model, TMemoExporter& exporter, const TExportInput& in, bool selectionOnly) {
    const bool stored = exporter.WantsStoredText();
    exporter.BeginDocument(in.Title);
    exporter.SetPageBackground(in.Base.Back);
    int opened = 0;
    // Counted only after `begin` has returned, so closeAll never ends a property whose opening
    // threw.
    auto open = [&](auto&& begin) {
        begin();
        ++opened;
    };
    open([&] { exporter.BeginFontName(in.Base.FontName, in.Base.Charset); });
    open([&] { exporter.BeginFontSize(in.Base.Size); });
    open([&] { exporter.BeginFontColor(in.Base.FontColor); });
    // With syntax colouring the styles belong to the runs: a nested run could not switch off a
    // bold opened here.
    if (!in.SyntaxActive) {
        for (TFontStyle st : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if (in.Base.Style & st) open([&] { exporter.BeginStyle(st); });
    }
    auto closeAll = [&] {
        while (opened > 0) {
            exporter.EndProperty();
            --opened;
        }
        exporter.EndDocument();
        exporter.Finish();
    };
    // If a line fails, the document is still closed and finished before the exception goes on, so
    // the RTF tables and the collected body are written as well.
    try {
        std::vector<LinePart> parts;
        if (!selectionOnly) {
            for (int i = 0; i < model.GetLineCount(); ++i) parts.push_back({i, 0, -1});
        } else if (model.HasSelection()) {
            const TRect r = model.GetSelectionRect();
            const int last = std::min(r.Bottom, model.GetLineCount() - 1);
            for (int i = r.Top; i <= last; ++i) {
                // A block includes its right column.
                if (model.SelectionType() == stBlockSel) parts.push_back({i, std::min(r.Left, r.Right), std::max(r.Left, r.Right) + 1});
                else parts.push_back({i, i == r.Top ? r.Left : 0, i == r.Bottom ? r.Right : -1});
            }
            // A stream selection that ends at column 0 of a line beyond the text.
            if (model.SelectionType() != stBlockSel && r.Bottom >= model.GetLineCount() && r.Bottom > r.Top)
                parts.push_back({model.GetLineCount(), 0, 0});
        }
        for (size_t k = 0; k < parts.size(); ++k) {
            const LinePart& part = parts[k];
            // Breaks go between parts, so none follows the last one. An empty part still gets its
            // break, which keeps blank lines and the line end selected at the end of the text.
            if (k > 0) exporter.LineBreak();
            if (part.Line >= model.GetLineCount()) continue;
            // Text and attributes are taken in the same form, both stored or both display, because
            // the attribute at an index must describe the character at that index.
            std::string text = stored ? model.LineStore().RawRef(part.Line) : std::string(model.DisplayRef(part.Line));
            std::string attrs;
            if (in.SyntaxActive) attrs = stored ? model.GetLineAttributes(part.Line) : model.GetExpandedLineAttributes(part.Line);
            const std::string& display = model.DisplayRef(part.Line);
            // Turns a column of the part into an offset in `text`. Selection columns are display
            // columns, so they are converted when the text keeps its tabs. The clamp drops the
            // space past the line's end that a block can cover.
            auto column = [&](int c) {
                if (c < 0) return static_cast<int>(text.size());
                if (stored) c = model.DisplayToStoredColumn(model.LineStore().RawRef(part.Line), c);
                (void)display;
                return std::clamp(c, 0, static_cast<int>(text.size()));
            };
            const int from = column(part.From);
            const int to = std::max(from, column(part.To));
            if (from >= to) continue;
            // Whether the reference at this offset of the line's text is one the document holds as text.
            // Asked at each reference of the line: its columns are indexed once.
            std::optional<TColumnIndex> columns;
            if (stored && model.LiteralReferenceHook) columns.emplace(model, text);
            // WriteText passes offsets within its piece, so the piece's start is added, and stored
            // offsets are turned into display columns for the model. The test refers to `columns`
            // and may be used only while this line is being written. An empty test lets every
            // reference be decoded.
            auto literalFrom = [&](int pieceStart) -> TMemoExporter::TLiteralTest {
                if (!model.LiteralReferenceHook) return {};
                return [&model, &columns, line = part.Line, pieceStart](size_t offset) {
                    int at = pieceStart + static_cast<int>(offset);
                    if (columns) at = columns->Display(at);
                    return model.IsLiteralReferenceAt(line, at);
                };
            };
            if (!in.SyntaxActive) {
                exporter.WriteText(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), literalFrom(from));
                continue;
            }
            // Attributes can be shorter than the text; the rest counts as attribute 0, and the
            // indexing below stays in range.
            attrs.resize(text.size(), '\0');
            bool firstRun = true;
            TExportLook prev = in.Base;
            for (int i = from; i < to;) {
                // Through unsigned char, so that attribute numbers above 127 do not turn negative.
                const int a = static_cast<unsigned char>(attrs[static_cast<size_t>(i)]);
                const TExportLook look = in.LookOf ? in.LookOf(a) : in.Base;
                int j = i + 1;
                // A run goes on over another attribute number when its look is the same. With
                // attributes 1, 1, 2, 3, where 2 looks like 1, the first run covers three
                // characters.
                while (j < to) {
                    const int b = static_cast<unsigned char>(attrs[static_cast<size_t>(j)]);
                    if (b != a && !(in.LookOf && in.LookOf(b) == look)) break;
                    ++j;
                }
                int runOpened = 0;
                auto runOpen = [&](auto&& begin) {
                    begin();
                    ++runOpened;
                };
                // A property is written when it differs from the previous run or from the base, so
                // the first run that returns to the base look still states it.
                if (firstRun || look.FontName != prev.FontName || look.FontName != in.Base.FontName)
                    runOpen([&] { exporter.BeginFontName(look.FontName, look.Charset); });
                if (firstRun || look.Size != prev.Size || look.Size != in.Base.Size)
                    runOpen([&] { exporter.BeginFontSize(look.Size); });
                if (look.FontColor != prev.FontColor || look.FontColor != in.Base.FontColor)
                    runOpen([&] { exporter.BeginFontColor(look.FontColor); });
                if (look.Back != prev.Back || look.Back != in.Base.Back)
                    runOpen([&] { exporter.BeginBackColor(look.Back); });
                for (TFontStyle st : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
                    if (look.Style & st) runOpen([&] { exporter.BeginStyle(st); });
                exporter.WriteText(text.substr(static_cast<size_t>(i), static_cast<size_t>(j - i)), literalFrom(i));
                while (runOpened-- > 0) exporter.EndProperty();
                prev = look;
                firstRun = false;
                i = j;
            }
        }
    } catch (...) {
        closeAll();
        throw;
    }
    closeAll();
}

} // namespace editor
