// The references a document holds as text carried through a formatter.
#include "tools/ui/kept_literals.h"

#include <algorithm>
#include <array>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/literal_mask.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "foundation/str_search.h"
#include "platform/code_pages.h"
#include "tools/ui/quick_format.h"

namespace tools::ui {

namespace {

using editor::TLiteralMask;

// `text` with CR LF for every break, and `offsets` of it moved along.
AnsiString WithCrLf(const AnsiString& text, std::vector<size_t>& offsets) {
    AnsiString out;
    out.reserve(text.size());
    // The offsets must be ascending and fall on characters the loop visits, since next moves on
    // only at a match. In "a\nb" the offset 2 of "b" becomes 3, because the break before it grew
    // by one character.
    size_t next = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        while (next < offsets.size() && offsets[next] == k) offsets[next++] = out.size();
        const char c = text[k];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is taken as one break; without the skip its LF would add a second one.
            // A lone CR or LF also becomes CR LF.
            if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The display points of `offsets` in the model's text (CR LF between its lines).
std::vector<editor::TPoint> PointsOf(const editor::TCustomMemoSource& model, const std::vector<size_t>& offsets) {
    std::vector<editor::TPoint> points;
    // One pass serves all the offsets, so they must be ascending. With lines "ab" and "cd" the
    // second line starts at 4, two past the end of the first, and offset 4 gives its first
    // character.
    size_t lineStart = 0, next = 0;
    for (int line = 0; line < model.GetLineCount() && next < offsets.size(); ++line) {
        const std::string& stored = model.LineStore().RawRef(line);
        const size_t lineEnd = lineStart + stored.size();
        while (next < offsets.size() && offsets[next] < lineEnd) {
            const size_t at = offsets[next++];
            // An offset that falls on the CR LF between two lines belongs to no character of a
            // line and is dropped.
            if (at >= lineStart)
                points.push_back({model.LineColumns(line).Display(static_cast<int>(at - lineStart)), line});
        }
        lineStart = lineEnd + 2;
    }
    return points;
}

} // namespace

bool ChangeDocumentText(int index, TLiteralForm form, const std::function<bool(AnsiString&)>& change,
                        const TPutText& put) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(index);
    // No document or no text model counts as success, as there is nothing to change; false is
    // returned only when the change itself refuses.
    if (!doc || !doc->MemoSource) return true;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    AnsiString text = model.Lines().GetTextStr();
    // The copy is taken before the mask is built and compared only after Restore, so an unchanged
    // document is not rewritten unless the caller gave its own put.
    const AnsiString before = text;
    const TLiteralMask mask(text, editor::LiteralReferencesIn(model, {0, 0}, text), form);
    if (!change(text)) return false;
    std::vector<size_t> literals = mask.Restore(text);
    if (text == before && !put) return true;
    text = WithCrLf(text, literals);
    if (put) put(index, text);
    else PutFormattedText(index, text);
    // This must follow the write: PointsOf measures the lines of the new text, and the offsets
    // were moved to match its CR LF breaks.
    if (mask.Active()) doc->ReplaceLiteralReferences(PointsOf(model, literals));
    return true;
}

bool ChangeDocumentSelection(documents::TFileObject& doc, TLiteralForm form, const std::function<bool(AnsiString&)>& change,
                             bool asFormatted) {
    if (!doc.MemoSource || !doc.MemoSource->HasSelection()) return true;
    editor::TCustomMemoSource& model = *doc.MemoSource;
    const AnsiString whole = model.Lines().GetTextStr();
    const std::vector<size_t> all = editor::LiteralReferencesIn(model, {0, 0}, whole);
    // Start, length and the list of references all describe the text before the change, so they
    // are read before the selection is replaced.
    const size_t start = static_cast<size_t>(editor::GetSelStartCRLF(model));
    const size_t length = static_cast<size_t>(editor::GetSelLengthCRLF(model));
    AnsiString text = editor::GetSelText(model);
    std::vector<size_t> inside;
    // The selection is half open, and offsets inside it are made relative to its start: with start
    // 10, a reference at 12 becomes 2.
    for (const size_t at : all)
        if (at >= start && at < start + length) inside.push_back(at - start);
    const TLiteralMask mask(text, inside, form);
    if (!change(text)) return false;
    std::vector<size_t> literals = mask.Restore(text);
    if (asFormatted) PutFormattedSelection(model, text);
    else editor::ReplaceSelText(model, text);
    if (!mask.Active()) return true;
    // The model's references as text now: those before the selection, the result's and
    // those after it, moved by the change of length.
    const AnsiString put = WithCrLf(text, literals);
    // The three loops add the offsets in ascending order, as PointsOf needs. With start 10, length
    // 6 and a result of 4 characters, a reference at 20 moves to 18.
    std::vector<size_t> now;
    for (const size_t at : all)
        if (at < start) now.push_back(at);
    for (const size_t at : literals) now.push_back(start + at);
    for (const size_t at : all)
        if (at >= start + length) now.push_back(at - length + put.size());
    doc.ReplaceLiteralReferences(PointsOf(model, now));
    return true;
}

} // namespace tools::ui
