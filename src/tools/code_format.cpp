// Code formatting of texts, selections and files.
#include "tools/code_format.h"

#include <string_view>
#include <utility>
#include <vector>

#include "documents/file_object.h"
#include "documents/get_cursor_language.h"
#include "documents/tag_case.h"
#include "editor/model/literal_mask.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "language/block_scanners.h"
#include "platform/code_pages.h"
#include "tools/stand_in_mask.h"
#include "tools/tidy_wrapper.h"

namespace tools {

namespace {

// Blanks and breaks around the text go; a control character is the text's own.
AnsiString TrimBlanks(const AnsiString& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t a = 0, b = text.size();
    while (a < b && blank(text[a])) ++a;
    while (b > a && blank(text[b - 1])) --b;
    return text.substr(a, b - a);
}

// CR LF, a lone CR and a lone LF each become one CR LF, so the result has as many breaks as the
// text had.
AnsiString ToCrLf(const AnsiString& text) {
    AnsiString out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// A text's lines, each with the break that ends it ("" for the last).
std::vector<std::pair<std::string_view, std::string_view>> LinesWithBreaks(std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        const size_t size = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.emplace_back(text.substr(from, i - from), text.substr(i, size));
        // The index moves to the last character of the break and the loop's own step leaves it, so
        // the LF of a CR LF is not read as a second break.
        i += size - 1;
        from = i + 1;
    }
    // The rest after the last break is added even when it is empty, so the list is never empty:
    // "a" followed by CR LF gives "a" and "". The views point into `text`, which must outlive
    // them.
    lines.emplace_back(text.substr(from), std::string_view());
    return lines;
}

// `changed` (a change of `original` read with CR LF breaks) with the breaks `original` had:
// a line found as it was keeps its break, a break in a changed run takes the next one the
// run took out, else the kind of the line it is put into.
AnsiString WithBreaksOf(std::string_view original, std::string_view changed) {
    const auto before = LinesWithBreaks(original), after = LinesWithBreaks(changed);
    const size_t n = before.size(), m = after.size();
    // The search for the next equal line skips at most this many lines, counted over both texts
    // together. When it finds none, everything left is handled as one changed run.
    constexpr size_t kLookAhead = 16;
    AnsiString out;
    out.reserve(changed.size());
    size_t i = 0, j = 0;
    while (j < m) {
        if (i < n && before[i].first == after[j].first) {
            out.append(after[j].first).append(after[j].second.empty() ? after[j].second : before[i].second);
            ++i;
            ++j;
            continue;
        }
        // The run up to the nearest equal pair ahead (else everything left).
        size_t a = n - std::min(i, n), b = m - j;
        // `d` is the number of lines skipped in all, `x` of them in the original, so the nearest
        // match wins. With A, B, C changed to A, X, C the search starts at B and X, fails for d =
        // 1, and at d = 2, x = 1 finds C in both: one line taken out (a = 1), one put in (b = 1).
        for (size_t d = 1, found = 0; d <= kLookAhead && !found; ++d)
            for (size_t x = 0; x <= d && !found; ++x)
                if (i + x < n && j + d - x < m && before[i + x].first == after[j + d - x].first) {
                    a = x;
                    b = d - x;
                    found = 1;
                }
        // Added lines beyond the number taken out use the break of the original line at this
        // point, or CR LF when there is no such line or it has no break.
        const std::string_view own = i < n && !before[i].second.empty() ? before[i].second : std::string_view("\r\n");
        for (size_t k = 0; k < b; ++k) {
            const auto& line = after[j + k];
            out.append(line.first);
            // Only the last line of the changed text has no break, and it gets none here.
            if (line.second.empty()) continue;
            out.append(k < a && !before[i + k].second.empty() ? before[i + k].second : own);
        }
        // Both indexes step over the run, so the next turn starts at the equal pair, or ends the
        // loop when no pair was found.
        i += a;
        j += b;
    }
    return out;
}

AnsiString BaseName(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

} // namespace

namespace {

// A style sheet (kind 1) is formatted whole, and in markup (kind 0) the content of its style
// blocks is replaced; other kinds are left alone with false. For markup the answer tells whether
// blocks were found, not whether the text changed.
bool FormatStyleSheets(AnsiString& text, int documentKind, const language::CssFormatOptions& preset) {
    if (documentKind == 1) {
        language::TOBCSSParser parser;
        parser.IncludeComments = true;
        parser.ParseText(text);
        text = parser.FormatCSS(preset);
        return true;
    }
    if (documentKind != 0) return false;
    language::TStyleBlockScanner scanner;
    scanner.Scan(text);
    // The blocks are replaced from last to first because their positions belong to the text as
    // scanned; a replacement near the top would shift the ones below it.
    for (size_t b = scanner.Blocks.size(); b-- > 0;) {
        const language::TStyleBlock& block = scanner.Blocks[b];
        // Start is 1-based and End is inclusive: 8 and 12 mean five characters from offset 7. An
        // empty block has End = Start - 1 and still passes; it is then an insertion of length 0.
        if (block.Start < 1 || block.End < block.Start - 1) continue;
        language::TOBCSSParser parser;
        parser.IncludeComments = true;
        parser.ParseText(block.Content);
        const AnsiString sheet = parser.FormatCSS(preset);
        // Unless NoComments_Style is set, the sheet is wrapped in an HTML comment inside its style
        // block.
        const AnsiString replacement =
            foundation::NoComments_Style ? "\r\n" + sheet : "\r\n<!--\r\n" + sheet + "-->\r\n";
        text.replace(static_cast<size_t>(block.Start - 1), static_cast<size_t>(block.End - block.Start + 1), replacement);
    }
    return !scanner.Blocks.empty();
}

} // namespace

bool FormatCssText(AnsiString& text, int documentKind, const language::CssFormatOptions& preset) {
    // The masking is done here so that the function can be called on raw text; FormatText calls it
    // on text it has already masked.
    return WithStandInsMasked(text, [&](AnsiString& masked) { return FormatStyleSheets(masked, documentKind, preset); });
}

bool TCodeFormatJob::RunHtml(AnsiString& text) {
    // Having no preset means there is nothing to do. It must not look like a stop, which is what
    // false means to the callers.
    if (!HtmlPreset) return true;
    THtmlFormatter formatter;
    formatter.Settings = HtmlPreset.get();
    if (Progress)
        formatter.OnProgress = [this](THtmlFormatter& f, int percent) {
            if (Progress(percent)) f.Stop();
        };
    // The formatter works on a copy, so a stopped run leaves the caller's text untouched.
    AnsiString work = text;
    if (!formatter.FormatHtmlText(work)) {
        // False from the formatter is taken as a stop. The flag stays set in the job, where
        // FormatFiles reads it after an open document.
        Stopped = true;
        return false;
    }
    // The tags of each finished text are added to those already there, so one message can cover a
    // whole run of files.
    UnclosedTags.insert(formatter.UnclosedTags.begin(), formatter.UnclosedTags.end());
    text = std::move(work);
    return true;
}

bool TCodeFormatJob::FormatText(AnsiString& text, int documentKind) {
    // Tidy and the letter-case change work directly on the text and return here, without the mask
    // and the trimming below. Tidy gives true even when it failed; the failure shows only in
    // TidyError.
    switch (Mode) {
    case TCodeFormatMode::Tidy: RunTidy(text, false); return true;
    case TCodeFormatMode::CharCase:
        documents::ChangeTagCase(UpperCase, text);
        return true;
    case TCodeFormatMode::Profiles: break;
    }
    AnsiString work = text;
    // The mask must be made before the first formatter and restored after the last, so that all of
    // them see the masked text. The order of the steps counts too: each formatter reads what the
    // one before it wrote, starting with HTML.
    const TStandInMask mask(work);
    if (FormatHtml && !RunHtml(work)) return false;
    if (FormatCss && CssPreset) FormatCssText(work, documentKind, *CssPreset);
    if (FormatJavaScript) FormatJavaScriptText(work, documentKind, JavaScript);
    if (FormatPhp && documentKind == 0) FormatPhpText(work, Php);
    mask.Restore(work);
    // The caller's text is replaced only at this point, after every step that can stop. Trimming
    // also removes a line break at the very end of the text.
    text = TrimBlanks(work);
    return true;
}

void TCodeFormatJob::RunTidy(AnsiString& text, bool part) {
    if (!TidyPreset) return;
    AnsiString message;
    // `part` reaches Tidy only when a page encoding is set; the other call has no such argument.
    const bool done = PageEncoding ? RunTidyOnPageText(text, *TidyPreset, *PageEncoding, part, &message)
                                   : RunTidyOnText(text, *TidyPreset, &message);
    // The message is kept only on failure, and a later success does not clear it, so after several
    // texts it is that of the last failure that gave one.
    if (!done && !message.empty()) TidyError = message;
}

// This differs from FormatText in that no document kind is consulted, style blocks are not
// searched for, and blanks around the text are kept, since the selection goes back into the middle
// of a document.
bool TCodeFormatJob::FormatSelection(AnsiString& text) {
    if (Mode == TCodeFormatMode::Tidy) {
        RunTidy(text, true);  // a part of a page comes back as a part
        return true;
    }
    // Only the letter-case change gets here, and FormatText does not look at the kind in that
    // mode.
    if (Mode != TCodeFormatMode::Profiles) return FormatText(text, 0);
    AnsiString work = text;
    const TStandInMask mask(work);
    if (FormatHtml && !RunHtml(work)) return false;
    if (FormatCss && CssPreset) {
        // The parser is used directly because FormatCssText would take a sheet only by its kind,
        // or look for style blocks in markup.
        language::TOBCSSParser parser;
        parser.IncludeComments = true;
        parser.ParseText(work);
        work = parser.FormatCSS(*CssPreset);
    }
    if (FormatJavaScript) {
        // The setting is changed on a copy, so the job's own JavaScript formatter keeps its value
        // for later texts.
        TScriptFormatter js = JavaScript;
        js.BlockCloseInSeparateLine = true;
        js.FormatCode(work);
    }
    if (FormatPhp) Php.FormatCode(work);
    mask.Restore(work);
    text = std::move(work);
    return true;
}

// Each file ends as formatted, failed or skipped, or it stops the run; files after a stop are not
// touched. Formatted also counts files that needed no change and documents changed in the editor.
TFileRunResult ChangeFiles(const std::vector<AnsiString>& files, bool backup,
                           const std::function<bool(AnsiString&, const AnsiString& path)>& change,
                           const std::function<int(const AnsiString&)>& openIndex,
                           const std::function<bool(int docIndex)>& changeOpen,
                           const std::function<bool(int index, const AnsiString& path)>& onFile, bool keepPageBytes) {
    TFileRunResult result;
    for (size_t i = 0; i < files.size(); ++i) {
        const AnsiString& path = files[i];
        // Such names are passed over before `onFile` is asked, so the indexes it receives are
        // positions in `files` and may have gaps.
        if (BaseName(path).starts_with("bak.")) continue;
        if (onFile && onFile(static_cast<int>(i), path)) {
            result.Stopped = true;
            break;
        }
        const int doc = openIndex ? openIndex(path) : -1;
        // An open document is changed through the editor; its file on disk is neither read nor
        // backed up here.
        if (doc >= 0) {
            if (changeOpen && !changeOpen(doc)) {
                result.Stopped = true;
                break;
            }
            ++result.Formatted;
            continue;
        }
        AnsiString text;
        try {
            text = foundation::LoadFileToString(path);
        } catch (const std::exception&) {
            // Never written back: an unreadable file is not an empty one.
            result.Failures.push_back(path);
            continue;
        }
        // The copy is made before the change is known, so a file that turns out unchanged, or at
        // which the run is stopped, gets one as well.
        if (backup) foundation::MakeBackupCopy(path);
        // A page in another encoding than the program's code page is changed as its text,
        // not its bytes: two bytes a character would be torn apart, and letter case (tag
        // case, the formatters' names) folds the code page's letters, which a UTF-8 or
        // other page's bytes are not. The references it holds as text stay as written.
        const foundation::TEncodingCode code = foundation::NormalizedEncodingCode(foundation::GetFileEncodingOfBytes(path, text));
        // UTF-16 is decoded even with `keepPageBytes`: the line-break and mask steps below work
        // byte by byte and would split its two-byte units.
        const bool wide = code == foundation::kEncUtf16LE || code == foundation::kEncUtf16BE;
        const bool decoded = wide || (!keepPageBytes && code != foundation::kEncUndetermined && code != foundation::kEncAnsi &&
                                      code != foundation::WindowsPageCode(platform::AnsiCodePage()));
        // The byte-order mark must be looked for in the raw bytes, before they are decoded; the
        // answer is needed again when the text is encoded for saving.
        const bool utf8Mark = code == foundation::kEncUtf8 && text.starts_with("\xEF\xBB\xBF");
        documents::TLiteralMarks marks;
        if (decoded) text = documents::DecodeMarkingLiterals(text, code, true, marks);
        // Two states are kept: `original` with the file's own breaks, for WithBreaksOf, and
        // `before` with CR LF, to tell whether the change did anything.
        const AnsiString original = text;
        text = ToCrLf(text);
        const AnsiString before = text;
        // Its marked references are hidden from the change as words of their own and marked
        // again wherever the change put them.
        std::vector<size_t> literals;
        if (marks.marker != 0 && !marks.shared)
            for (size_t at = text.find(marks.marker); at != AnsiString::npos; at = text.find(marks.marker, at + 1)) {
                literals.push_back(at);
                text[at] = '&';
            }
        const editor::TLiteralMask mask(text, literals);
        if (!change(text, path)) {
            result.Stopped = true;
            break;
        }
        // Restore gives the places where the hidden references ended up. The marker has to be back
        // before the comparison with `before`, which still holds it, and before RestoreEncoded.
        for (const size_t at : mask.Restore(text)) text[at] = marks.marker;
        // An unchanged text is not written, so the file keeps its exact bytes, mixed line breaks
        // included.
        if (text == before) {
            ++result.Formatted;
            continue;
        }
        // The change reads CR LF; the file keeps the breaks it had wherever the change left them.
        text = WithBreaksOf(original, text);
        if (decoded) {
            // A UTF-8 page keeps the byte-order mark it had, or its lack.
            foundation::ConversionSettings settings = foundation::CurrentConversionSettings();
            if (code == foundation::kEncUtf8) settings.noUtf8Mark = !utf8Mark;
            std::string bytes = foundation::EncodeToEncoding(text, code, settings);
            // This works on the encoded bytes, so it has to come after the encoding and before the
            // save.
            marks.RestoreEncoded(bytes, code);
            text = std::move(bytes);
        }
        if (!foundation::SaveStringToFile(path, text, false)) {
            result.Failures.push_back(path);
            continue;
        }
        ++result.Formatted;
    }
    return result;
}

TFileRunResult FormatFiles(TCodeFormatJob& job, const std::vector<AnsiString>& files, bool backup,
                           const std::function<int(const AnsiString&)>& openIndex,
                           const std::function<void(int docIndex)>& formatOpen,
                           const std::function<bool(int index, const AnsiString& path)>& onFile) {
    // Only Tidy asks for the page's own bytes; the other modes get the decoded text.
    return ChangeFiles(
        files, backup,
        [&job](AnsiString& text, const AnsiString& path) {
            // Holding a value at all, even "undetermined", sends RunTidy to the page-text call
            // instead of the UTF-8 one.
            job.PageEncoding = foundation::kEncUndetermined;  // a file read as its bytes
            return job.FormatText(text, documents::GetFileKind(path));
        },
        openIndex,
        [&](int doc) {
            if (formatOpen) formatOpen(doc);
            // `formatOpen` returns nothing, so a stop inside the editor is seen through the job's
            // flag.
            return !job.Stopped;
        },
        onFile, job.Mode == TCodeFormatMode::Tidy);
}

AnsiString UnclosedTagsMessage(const std::set<AnsiString>& tags) {
    if (tags.empty()) return {};
    AnsiString names;
    // The set is sorted and has no repeats, so each tag is named once, in order, as in "b, i".
    for (const AnsiString& t : tags) names += (names.empty() ? "" : ", ") + t;
    return "Formatowane dokumenty zawierały niedomknięte znaczniki (" + names +
           "), dla których zdefiniowano wcięcia. Rezultat formatowania może być niezgodny z Twoimi oczekiwaniami.\r\n\r\n"
           "Zalecane jest domknięcie znaczników lub wyłączenie stosowania wcięć.";
}

} // namespace tools
