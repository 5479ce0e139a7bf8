// The extended search (TExtSearcher): the job and its properties, the runs over documents,
// files, folders and projects, the texts of one file found and replaced, and the summary.
#include "tools/extended_searcher.h"

#include "foundation/text_replace.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <new>
#include <optional>
#include <filesystem>
#include <set>

#include "app/document_closing.h"
#include "app/text_utilities.h"
#include "documents/character_stand_ins.h"
#include "documents/declared_charset.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "documents/search_engine.h"
#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"
#include "foundation/wildcard.h"
#include "platform/ansi_text.h"
#include "tools/extended_search_matcher.h"

namespace tools {

using documents::Txt;
using namespace foundation;

namespace {

AnsiString UpperText(std::string_view text) {
    AnsiString out(text);
    for (char& c : out) c = UpCaseChar(c);
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpCaseChar(text[i]) != UpCaseChar(prefix[i])) return false;
    return true;
}

// Each CR LF shown as one blank.
AnsiString Shown(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) return AnsiString(text);
    return foundation::ReplaceAllCopyExact(text, "\r\n", " ");
}

std::vector<AnsiString> SplitSkippingEmpty(std::string_view text, char separator) {
    std::vector<AnsiString> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t next = text.find(separator, at);
        if (next == std::string_view::npos) next = text.size();
        if (next > at) parts.emplace_back(text.substr(at, next - at));
        at = next + 1;
    }
    return parts;
}

AnsiString FileNamePart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return AnsiString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

AnsiString LowerExtension(std::string_view path) {
    const AnsiString name = FileNamePart(path);
    const size_t dot = name.find_last_of('.');
    if (dot == AnsiString::npos) return {};
    AnsiString ext = name.substr(dot);
    for (char& c : ext) c = LowCaseChar(c);
    return ext;
}

AnsiString WithTrailingSlashLower(std::string_view path) {
    AnsiString out(path);
    if (out.empty() || out.back() != '/') out += '/';
    for (char& c : out) c = LowCaseChar(c);
    return out;
}

AnsiString ShortDateTime(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    return platform::QStringToAnsi(locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
                                   locale.toString(when.time(), QLocale::LongFormat));
}

} // namespace

// ---- the shared texts of result rows

TExtSearchSharedText::TExtSearchSharedText(AnsiString text) {
    Table& table = texts_;
    if (table.firstFree != 0) {
        id_ = table.firstFree;
        table.firstFree = SlotOf(id_).nextFree;
    } else {
        if (table.used % kBlockSlots == 0) {
            if (table.used / kBlockSlots == kMaxBlocks) throw std::bad_alloc();
            // Raw places, each made when it is first handed out: a block made whole would
            // touch all its pages for the few texts of a small search.
            table.blocks[table.used / kBlockSlots] = static_cast<Slot*>(::operator new(sizeof(Slot) * kBlockSlots));
        }
        id_ = ++table.used;
        new (&SlotOf(id_)) Slot();
    }
    Slot& slot = SlotOf(id_);
    slot.refs = 1;
    slot.text = std::move(text);
}

void TExtSearchSharedText::Free(uint32_t id) noexcept {
    Table& table = texts_;
    Slot& slot = SlotOf(id);
    AnsiString().swap(slot.text);
    slot.nextFree = table.firstFree;
    table.firstFree = id;
}

TExtSearchSharedText& TExtSearchSharedText::operator=(const TExtSearchSharedText& other) noexcept {
    if (id_ != other.id_) {
        other.Hold();
        Release();
        id_ = other.id_;
    }
    return *this;
}

TExtSearchSharedText& TExtSearchSharedText::operator=(TExtSearchSharedText&& other) noexcept {
    if (this != &other) {
        Release();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

const AnsiString& TExtSearchSharedText::Empty() {
    static const AnsiString none;
    return none;
}

std::ostream& operator<<(std::ostream& out, const TExtSearchSharedText& text) {
    return out << text.str();
}

// ---- the job

AnsiString EncodeStoredBreaks(std::string_view text) {
    return foundation::ReplaceAllCopyExact(text, "\r\n", std::string_view(&kStoredBreak, 1));
}

AnsiString DecodeStoredBreaks(std::string_view text) {
    return foundation::ReplaceAllCopyExact(text, std::string_view(&kStoredBreak, 1), "\r\n");
}

AnsiString EscapeReportField(std::string_view text) {
    AnsiString out(text);
    std::replace(out.begin(), out.end(), '~', kStoredTilde);
    return out;
}

AnsiString UnescapeReportField(std::string_view text) {
    AnsiString out(text);
    std::replace(out.begin(), out.end(), kStoredTilde, '~');
    return out;
}

AnsiString TSearchProperties::Value(std::string_view key) const {
    for (const AnsiString& line : Lines) {
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos || eq != key.size()) continue;
        if (StartsWithNoCase(line, key)) return line.substr(eq + 1);
    }
    return {};
}

bool TSearchProperties::Flag(std::string_view key) const {
    return Value(key) == "Yes";
}

void TSearchProperties::Add(std::string_view key, std::string_view value) {
    Lines.push_back(AnsiString(key) + "=" + AnsiString(value));
}

AnsiString TSearchProperties::DecodedValue(std::string_view key) const {
    return DecodeStoredBreaks(Value(key));
}

namespace {
const char* const kKindNames[] = {"NONE", "FIND", "REPL", "SPELL", "CONVERT"};
}

AnsiString TSearchProperties::GetKindName() const {
    return Operation <= opConvert ? kKindNames[Operation] : "NONE";
}

TSearchOperation TSearchProperties::KindFromName(std::string_view name) {
    const AnsiString upper = UpperText(name.substr(0, 100));
    for (int i = 0; i <= opConvert; ++i)
        if (upper == kKindNames[i]) return static_cast<TSearchOperation>(i);
    return opNone;
}


std::unique_ptr<TExtSearcher::TMatcher> TExtSearcher::MakeMatcher() const {
    auto m = std::make_unique<TMatcher>();
    const AnsiString mode = Properties.Value("SearchMode");
    m->mode = mode == "Regexp" ? TMatcher::Regexp : mode == "Wildcards" ? TMatcher::Wildcards : TMatcher::Plain;
    m->matchCase = Properties.Value("SearchMatchCase") == "Yes";
    m->wholeWords = m->mode != TMatcher::Regexp && Properties.Value("WholeWordsOnly") == "Yes";
    m->search = Properties.DecodedValue("Search");
    if (m->mode == TMatcher::Regexp) {
        m->valid = !m->search.empty() && m->re.CompileProgramText(m->search, !m->matchCase, true);
    } else if (m->mode == TMatcher::Plain && documents::HoldsStandIn(m->search)) {
        // Found as the expression of the text, which knows the letter case and the words of
        // the characters outside the code page.
        m->plainExpression = true;
        m->valid = m->re.CompileProgramText(documents::PlainTextExpression(m->search), !m->matchCase, false,
                                            m->wholeWords);
    } else if (m->mode == TMatcher::Plain) {
        m->literal = ExtSearchLiteralScanner(m->search, m->matchCase);
    }
    m->bytesSearchable = m->BytesSearchable();
    return m;
}

void TExtSearcher::UseHitFile(const AnsiString& fileName) {
    hitFile_ = fileName;
    AnsiString shown = GetDisplayName(fileName);
    hitDisplayName_ = shown == fileName ? hitFile_ : TExtSearchSharedText(std::move(shown));
    // One placeholder for the whole run, unless the language changed since.
    AnsiString placeholder = Txt("(włącz pokazywanie tytułów przyciskiem obok)");
    if (hitTitle_ != placeholder) hitTitle_ = std::move(placeholder);
}

void TExtSearcher::AddHit(const AnsiString& fileName, int docIndex, std::string_view text, int line, int column) {
    if (hitFile_.empty() || fileName != hitFile_) UseHitFile(fileName);
    // Most hits of a plain search show the same text as the hit before.
    if (text.find('\r') != std::string_view::npos)
        hitText_ = Shown(text);
    else if (hitText_.empty() || hitText_ != text)
        hitText_ = AnsiString(text);
    if (Results.size() == Results.capacity()) MakeRoomForHit();
    Results.emplace_back(hitFile_, hitDisplayName_, docIndex, hitTitle_, hitText_, line, column,
                         static_cast<int>(hitText_.size()));
}

void TExtSearcher::MakeRoomForHit() {
    size_t wanted = std::max<size_t>(64, Results.size() * 2);
    // A large page searched as bytes whose hits so far promise a block of rows starts them in
    // a block on huge pages: the small steps before would touch fresh memory a small page at
    // a time. A rare word (one hit near the page's end) is spared the block's clearing.
    const size_t blockRows = kLargeBlockBytes / sizeof(TExtSearcherResultItem) + 1;
    if (hitOf_ >= kLargeBlockBytes &&
        static_cast<double>(Results.size() + 1) * static_cast<double>(hitOf_) >=
            static_cast<double>(blockRows) * static_cast<double>(std::max<size_t>(hitAt_, 1)))
        wanted = std::max(wanted, blockRows);
    // Each growth copies the list into fresh memory, and touching fresh memory is most of
    // what a run over a site spends on its rows: the list grows at once to the run's
    // promise (the hits so far spread over all its files), memory not yet touched costing
    // nothing. Bounded, for a run whose first files hold most of its hits. The part of the
    // run done counts the part of a file searched as bytes before the hit, so that one large
    // page makes its promise too.
    const double done =
        static_cast<double>(runFilesDone_) + (hitOf_ > 0 ? static_cast<double>(hitAt_) / static_cast<double>(hitOf_) : 0.0);
    const auto total = static_cast<double>(runFilesTotal_);
    if (done > 0 && done * 16 >= total && done < total) {
        const auto promised = static_cast<size_t>(static_cast<double>(Results.size()) * total / done);
        wanted = std::max(wanted, std::min(promised + promised / 8, Results.size() * 64));
    }
    Results.reserve(wanted);
}

bool TExtSearcher::PollStop() {
    if (!stopPressed_ && Hooks.StopRequested && Hooks.StopRequested()) stopPressed_ = true;
    return stopPressed_;
}

namespace {

// The rule over the text searched, or over its normalised form (line breaks as CR LF).
documents::TStandIns StandInRule(const TTextStandIns& standIns, bool normalised) {
    if (standIns.None) return documents::TStandIns::None();
    if (!standIns.MarkedText) return {};
    return documents::TStandIns(documents::LiteralsMarkedIn([make = standIns.MarkedText, normalised] {
        return normalised ? NormalizeLineBreaks(make()) : make();
    }));
}

// Lets Stop end a long match of the matcher's expression while one text is searched.
class TStopWhileMatching {
public:
    TStopWhileMatching(TExtSearchMatcher& m, std::function<bool()> poll) : m_(m) { m_.re.SetPoll(std::move(poll)); }
    ~TStopWhileMatching() { m_.re.SetPoll({}); }
    TStopWhileMatching(const TStopWhileMatching&) = delete;
    TStopWhileMatching& operator=(const TStopWhileMatching&) = delete;

private:
    TExtSearchMatcher& m_;
};

// Sets the matcher's rule for one text and takes it away again.
class TRuleInUse {
public:
    TRuleInUse(TExtSearchMatcher& m, const documents::TStandIns& rule) : m_(m) { m_.standIns = &rule; }
    ~TRuleInUse() { m_.standIns = nullptr; }
    TRuleInUse(const TRuleInUse&) = delete;
    TRuleInUse& operator=(const TRuleInUse&) = delete;

private:
    TExtSearchMatcher& m_;
};

} // namespace

int TExtSearcher::FindInText(const AnsiString& fileName, int docIndex, std::string_view original,
                             const TTextStandIns& standIns) {
    if (runMatcher_) return FindWith(*runMatcher_, fileName, docIndex, original, standIns);
    return FindWith(*MakeMatcher(), fileName, docIndex, original, standIns);
}

int TExtSearcher::FindWith(TMatcher& matcher, const AnsiString& fileName, int docIndex, std::string_view original,
                           const TTextStandIns& standIns) {
    hitFile_ = {};
    TMatcher* m = &matcher;
    if (!m->valid || m->search.empty()) return 0;
    const documents::TStandIns rule = StandInRule(standIns, !m->BreaksDoNotMatter());
    const TRuleInUse inUse(*m, rule);
    const TStopWhileMatching stoppable(*m, [this] { return PollStop(); });
    if (m->BreaksDoNotMatter()) {
        TAnyBreakCursor cursor(original);
        int count = 0;
        size_t from = 0, pos = 0, len = 0;
        while (m->Next(original, from, pos, len)) {
            cursor.MoveTo(pos);
            AddHit(fileName, docIndex, original.substr(pos, len), cursor.Line(), cursor.Column(pos));
            ++count;
            from = pos + 1;  // overlapping occurrences are all found
            if (PollStop()) break;
        }
        return count;
    }
    const AnsiString text = NormalizeLineBreaks(original);
    TLineCursor cursor(text);
    int count = 0;
    size_t from = 0, pos = 0, len = 0;
    while (m->Next(text, from, pos, len)) {
        cursor.MoveTo(pos);
        AddHit(fileName, docIndex, std::string_view(text).substr(pos, len), cursor.Line(), cursor.Column(pos));
        ++count;
        if (m->mode == TMatcher::Regexp)
            from = len > 0 ? pos + len : pos + 1;
        else
            from = pos + 1;  // overlapping occurrences are all found
        if (PollStop()) break;
    }
    // The hits before the engine gave up stand; the file is reported as not searched through.
    if (m->re.LimitReached()) tooComplex_.push_back(fileName);
    return count;
}

int TExtSearcher::FindInLinesOfBytes(TMatcher& m, const AnsiString& path, std::string_view bytes,
                                     const PieceDecoder& decoder, size_t first, int firstLine, size_t firstLineStart) {
    hitFile_ = {};
    const std::string_view body = decoder.Body(bytes);
    // The body is the bytes without a leading mark, which holds no ASCII nor a break.
    const size_t mark = bytes.size() - body.size();
    first -= std::min(first, mark);
    int count = 0;
    int line = firstLine;
    size_t lineStart = firstLineStart - std::min(firstLineStart, mark);  // of the line `counted` is in
    size_t counted = lineStart;  // the breaks before this place are in `line`
    if (!m.wholeWords) {
        // Every place of the search text in the bytes is a hit, its text the ASCII bytes it
        // covers (no stand-in comes from ASCII bytes). A column counts the characters of the
        // text before the hit on its line, counted from the bytes without making the text.
        UseHitFile(path);
        const size_t length = m.search.size();
        // With the letter case the hits all show the search text.
        if (m.matchCase && hitText_ != m.search) hitText_ = m.search;
        size_t columnAt = lineStart;  // the text of the line up to this byte has `column` characters
        size_t column = 0;
        hitOf_ = body.size();
        for (size_t at = first; at != std::string_view::npos; at = m.literal.Find(body, at + 1)) {
            if (const size_t breaks = ExtSearchBreaksBetween(body, counted, at, columnAt); breaks > 0) {
                line += static_cast<int>(breaks);
                column = 0;
            }
            counted = at;
            column += decoder.TextSize(body.substr(columnAt, at - columnAt));
            columnAt = at;
            const std::string_view text = body.substr(at, length);
            if (!m.matchCase && hitText_.str() != text) hitText_ = AnsiString(text);
            hitAt_ = at;
            if (Results.size() == Results.capacity()) MakeRoomForHit();
            Results.emplace_back(hitFile_, hitDisplayName_, -1, hitTitle_, hitText_, line, static_cast<int>(column) + 1,
                                 static_cast<int>(length));
            // Stop is asked now and then: each asking reads the clock.
            if (++count % 64 == 0 && PollStop()) break;
        }
        hitOf_ = 0;
        return count;
    }
    size_t at = first;
    while (at != std::string_view::npos) {
        line += static_cast<int>(ExtSearchBreaksBetween(body, counted, at, lineStart));
        size_t lineEnd = at + m.search.size();
        while (lineEnd < body.size() && body[lineEnd] != '\n' && body[lineEnd] != '\r') ++lineEnd;
        // The line decoded on its own is its part of the whole text (cut at breaks), so the
        // columns and the matched texts are those of the whole text.
        lineText_.clear();
        decoder.AppendTo(lineText_, body.substr(lineStart, lineEnd - lineStart));
        const std::string_view text = lineText_;
        size_t from = 0, pos = 0, len = 0;
        while (m.Next(text, from, pos, len)) {
            AddHit(path, -1, text.substr(pos, len), line, static_cast<int>(pos) + 1);
            ++count;
            from = pos + 1;  // overlapping occurrences are all found
            if (PollStop()) return count;
        }
        counted = lineEnd;
        at = m.literal.Find(body, lineEnd);
    }
    return count;
}

struct TExtSearcher::TPieceHits {
    TMatcher* m = nullptr;
    std::optional<PieceDecoder> decoder;
    TEncodingCode guess = kEncUndetermined;
    size_t overlap = 0;    // the bytes each piece starts with of the one before
    size_t fileSize = 0;
    int line = 1;          // of the byte at `counted`
    size_t counted = 0;    // the breaks before this place of the file are in `line`
    size_t columnAt = 0;   // the text of the line up to this place has `column` characters
    size_t column = 0;
    size_t from = 0;       // where the search text may start next
    int count = 0;
    size_t rowsBefore = 0;
    bool engaged = false;  // the file is searched so
    bool failed = false;   // a piece gave no place to carry the column from: searched again
    bool stopped = false;
};

// Flattened: a row made in line costs half what a call to make it does, and a page has a million.
__attribute__((flatten)) void TExtSearcher::FindInPiece(TPieceHits& s, std::string_view piece, size_t offset, bool last) {
    if (s.stopped) return;
    const TMatcher& m = *s.m;
    const size_t length = m.search.size();
    const size_t end = offset + piece.size();
    // The line and column of `place` (in this piece), from those of `s.counted`.
    const auto countTo = [&](size_t place) {
        size_t start = 0;
        if (const size_t breaks = ExtSearchBreaksBetween(piece, s.counted - offset, place - offset, start); breaks > 0) {
            s.line += static_cast<int>(breaks);
            s.column = 0;
            s.columnAt = offset + start;
        }
        s.column += s.decoder->TextSize(piece.substr(s.columnAt - offset, place - s.columnAt));
        s.columnAt = s.counted = place;
    };
    hitOf_ = s.fileSize;
    for (size_t at = m.literal.Find(piece, s.from - offset); at != std::string_view::npos;
         at = m.literal.Find(piece, at + 1)) {
        const size_t place = offset + at;
        countTo(place);
        const std::string_view text = piece.substr(at, length);
        if (!m.matchCase && hitText_.str() != text) hitText_ = AnsiString(text);
        hitAt_ = place;
        if (Results.size() == Results.capacity()) MakeRoomForHit();
        Results.emplace_back(hitFile_, hitDisplayName_, -1, hitTitle_, hitText_, s.line, static_cast<int>(s.column) + 1,
                             static_cast<int>(length));
        s.from = place + 1;
        if (++s.count % 64 == 0 && PollStop()) {
            s.stopped = true;
            break;
        }
    }
    hitOf_ = 0;
    if (last || s.stopped) return;
    // A search text that would cross the end is the next piece's.
    s.from = std::max(s.from, end - std::min(end, length - 1));
    const size_t next = end - std::min(s.overlap, piece.size());
    if (s.counted >= next) return;
    // The line's breaks and characters up to a place the next piece holds, where a character
    // starts: any byte in a page of one byte a character; in UTF-8 any byte but a
    // continuation byte (a sequence takes only continuation bytes after its first). Never
    // beyond where the next hit may start: one across the end starts before it.
    size_t cut = std::min(end - 1, s.from);
    if (s.decoder->IsUtf8())
        while (cut > next && (static_cast<unsigned char>(piece[cut - offset]) & 0xC0) == 0x80) --cut;
    if ((static_cast<unsigned char>(piece[cut - offset]) & 0xC0) == 0x80 && s.decoder->IsUtf8()) {
        s.failed = s.stopped = true;
        return;
    }
    countTo(cut);
}

namespace {

// "$&" and "$0" the whole match, "$n" and "${n}" a group (1 to 14), "\" the next character
// literally; the rest copied.
AnsiString SubstituteMatch(const documents::TRegExprEngine& re, std::string_view templ,
                           std::vector<TReplacementEdit::TCopied>* copied = nullptr) {
    std::vector<documents::TRegExprEngine::TCopiedRun> runs;
    AnsiString out = re.Substitute(templ, 14, true, copied ? &runs : nullptr);
    if (copied)
        for (const auto& run : runs) copied->push_back({run.At, run.From, run.Length});
    return out;
}

} // namespace

int TExtSearcher::ReplaceInText(const AnsiString& fileName, int docIndex, AnsiString& text, std::vector<TEdit>* edits,
                                const TTextStandIns& standIns) {
    hitFile_ = {};
    auto m = MakeMatcher();
    // A document's text has its breaks as CR LF already: searched where it stands.
    AnsiString normalised;
    const bool asIs = HasOnlyCrLfBreaks(text);
    if (!asIs) normalised = NormalizeLineBreaks(text);
    const std::string_view source = asIs ? std::string_view(text) : std::string_view(normalised);
    if (!m->valid || m->search.empty()) {
        if (!asIs) text = std::move(normalised);
        return 0;
    }
    const documents::TStandIns rule = StandInRule(standIns, true);
    m->standIns = &rule;
    const TStopWhileMatching stoppable(*m, [this] { return PollStop(); });
    const size_t rowsBefore = Results.size();
    AnsiString replacement = Properties.DecodedValue("Replace");
    ExpandReplaceVariables(replacement, fileName);
    const bool record = !Properties.DoNotShowResults;
    AnsiString out;
    out.reserve(source.size());
    foundation::AdviseHugePagesWithin(out.data(), out.capacity());
    int count = 0;
    size_t copied = 0;  // the original text up to here is in `out`
    size_t from = 0, pos = 0, len = 0;
    // Lines of `out` counted as it grows.
    int outLine = 1;
    size_t outCounted = 0, outLineStart = 0;
    auto place = [&](size_t at, int& line, int& column) {
        while (outCounted < at) {
            const void* cr = std::memchr(out.data() + outCounted, '\r', at - outCounted);
            if (!cr) {
                outCounted = at;
                break;
            }
            const size_t i = static_cast<size_t>(static_cast<const char*>(cr) - out.data());
            ++outLine;
            outLineStart = i + 1 < out.size() && out[i + 1] == '\n' ? i + 2 : i + 1;
            outCounted = i + 1;
        }
        line = outLine;
        column = static_cast<int>(at - std::min(at, outLineStart)) + 1;
    };
    if (m->mode == TMatcher::Regexp) {
        while (m->Next(source, from, pos, len)) {
            std::vector<TReplacementEdit::TCopied> groups;
            AnsiString inserted = len > 0 ? SubstituteMatch(m->re, replacement, edits ? &groups : nullptr) : AnsiString();
            out.append(source, copied, pos - copied);
            const size_t insertedAt = out.size();
            out.append(inserted);
            if (len > 0) {
                ++count;
                if (edits) edits->push_back({pos, len, inserted, std::move(groups)});
                if (record) {
                    int line = 0, column = 0;
                    place(insertedAt, line, column);
                    AddHit(fileName, docIndex, inserted, line, column);
                }
            }
            copied = pos + len;
            from = len > 0 ? pos + len : pos + 1;
        }
        if (m->re.LimitReached()) {
            // Replacing what was found before the engine gave up would leave a half-done text:
            // the text stays as it was and is reported.
            Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(rowsBefore), Results.end());
            if (edits) edits->clear();
            tooComplex_.push_back(fileName);
            return 0;
        }
    } else {
        const AnsiString shown = Shown(replacement);
        int before = -1;
        while (m->Next(source, from, pos, len, before)) {
            ++count;
            out.append(source, copied, pos - copied);
            const size_t insertedAt = out.size();
            out.append(replacement);
            if (edits) edits->push_back({pos, len, replacement});
            if (!replacement.empty() && record) {
                int line = 0, column = 0;
                place(insertedAt, line, column);
                AddHit(fileName, docIndex, replacement, line, column);
            }
            copied = pos + len;
            from = pos + len;
            // The search goes on right after the inserted text, which now stands before it.
            before = out.empty() ? -1 : static_cast<unsigned char>(out.back());
            if (PollStop()) break;
        }
    }
    out.append(source.substr(copied));
    text = std::move(out);
    return count;
}

int TExtSearcher::SpellCheckText(const AnsiString& fileName, int docIndex, std::string_view text,
                                 const TTextStandIns& standIns) {
    hitFile_ = {};
    // The references held as text are no stand-ins: no letters of a word.
    std::function<bool(size_t)> literal;
    if (standIns.None) literal = [](size_t) { return true; };
    else if (standIns.MarkedText) literal = documents::LiteralsMarkedIn(standIns.MarkedText);
    // Without a hook the dictionary of the page's language checks.
    editor::TSpellEngine* engine = Hooks.SpellEngine ? Hooks.SpellEngine() : editor::SpellerForPage(text);
    if (!engine) return 0;
    int count = 0;
    int line = 1;
    size_t at = 0;
    try {
        while (at <= text.size()) {
            size_t end = text.find_first_of("\r\n", at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view lineText = text.substr(at, end - at);
            std::string attributes(lineText.size(), '\0');
            std::function<bool(size_t)> lineLiteral;
            if (literal) lineLiteral = [&literal, at](size_t offset) { return literal(at + offset); };
            editor::DoLiveCheckSpelling(lineText, attributes, -1, editor::CurrentSpellOptions(), engine, lineLiteral);
            for (size_t i = 0; i < attributes.size();) {
                if (!(static_cast<unsigned char>(attributes[i]) & editor::kMisspeltBit)) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < attributes.size() && (static_cast<unsigned char>(attributes[j]) & editor::kMisspeltBit)) ++j;
                AddHit(fileName, docIndex, lineText.substr(i, j - i), line, static_cast<int>(i) + 1);
                ++count;
                i = j;
            }
            if (end >= text.size()) break;
            at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            ++line;
        }
    } catch (...) {
        // Any error ends the check quietly with the count so far.
    }
    return count;
}

void TExtSearcher::ExpandReplaceVariables(AnsiString& replacement, const AnsiString& fileName) const {
    auto has = [&](std::string_view name) { return FindForward(replacement, name, -1) > 0; };
    auto put = [&](std::string_view name, std::string_view value) {
        AnsiString out;
        size_t at = 0;
        while (true) {
            const int p = FindForward(replacement, name, -static_cast<int>(at + 1));
            if (p <= 0) break;
            out.append(replacement, at, static_cast<size_t>(p - 1) - at);
            out.append(value);
            at = static_cast<size_t>(p - 1) + name.size();
        }
        out.append(replacement, std::min(at, replacement.size()), AnsiString::npos);
        replacement = std::move(out);
    };
    if (replacement.find('%') == AnsiString::npos) return;
    put("%vor_filename%", ExtractUrlFileName(fileName));
    put("%vor_filefullpath%", fileName);
    put("%vor_filepath%", ExtractUrlDir(fileName));
    if (has("%vor_filerelfullpath%") || has("%vor_filerelpath%")) {
        AnsiString rel;
        if (Properties.Value("Source") == "Project" && Hooks.PathBelowRoot)
            rel = Hooks.PathBelowRoot(Properties.Value("ProjectName"), fileName);
        put("%vor_filerelfullpath%", rel);
        AnsiString relPath = rel;
        std::replace(relPath.begin(), relPath.end(), '/', '\\');
        const size_t back = relPath.find_last_of('\\');
        put("%vor_filerelpath%", back == AnsiString::npos ? AnsiString() : relPath.substr(0, back));
    }
    if (has("%vor_filedatetime%")) {
        const QFileInfo info(platform::AnsiToQStringDecodingRefs(fileName));
        put("%vor_filedatetime%", info.exists() ? ShortDateTime(info.lastModified()) : AnsiString());
    }
    if (has("%vor_filestatus%") || has("%vor_filecomment%") || has("%vor_filelastmodifiedby%")) {
        documents::TFileInfo info;
        try {
            info.LoadFromFile(fileName);
        } catch (...) {
        }
        const int status = info.Status >= 0 && info.Status < 9 ? info.Status : 0;
        put("%vor_filestatus%", documents::kDocumentStatusCodes[status]);
        put("%vor_filecomment%", info.Comment);
        put("%vor_filelastmodifiedby%", info.LastEditedBy);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    put("%vor_date%", platform::QStringToAnsi(locale.toString(now.date(), QLocale::ShortFormat)));
    put("%vor_time%", platform::QStringToAnsi(locale.toString(now.time(), QLocale::LongFormat)));
    put("%vor_datetime%", ShortDateTime(now));
}

// ---- the engine

TExtSearcher::TExtSearcher() = default;
TExtSearcher::~TExtSearcher() = default;
TExtSearcher::TExtSearcher(TExtSearcher&&) noexcept = default;
TExtSearcher& TExtSearcher::operator=(TExtSearcher&&) noexcept = default;

TExtSearcher& ExtSearcher() {
    static TExtSearcher searcher;
    return searcher;
}

void TExtSearcher::Raise(bool cleared, bool quiet) {
    if (OnResultsChanged) OnResultsChanged(cleared, quiet);
}

AnsiString TExtSearcher::GetDisplayName(const AnsiString& fileName) const {
    if (fileName == kUntitledName) return fileName;
    const AnsiString lower = [&] {
        AnsiString s = fileName.substr(0, 8);
        for (char& c : s) c = LowCaseChar(c);
        return s;
    }();
    for (const char* scheme : {"ftp://", "ftps://", "sftp://", "http://", "https://"})
        if (lower.rfind(scheme, 0) == 0) return NormalizeRemoteUrl(fileName, false);
    if (UpperText(Properties.Value("Source")) == "PROJECT" && !ProjectRoot.empty() &&
        UpperText(fileName.substr(0, ProjectRoot.size())) == ProjectRoot)
        return fileName.substr(ProjectRoot.size());
    return fileName;
}

void TExtSearcher::LoadIgnoreLists() {
    IgnoredFiles.clear();
    IgnoredFolders.clear();
    const AnsiString list = Hooks.DialogIgnoredFiles ? Hooks.DialogIgnoredFiles() : AnsiString();
    IgnoredFiles = SplitSkippingEmpty(list, '|');
    for (size_t i = IgnoredFiles.size(); i-- > 0;) {
        if (DirExistsSafe(IgnoredFiles[i])) {
            IgnoredFolders.insert(IgnoredFolders.begin(), IgnoredFiles[i]);
            IgnoredFiles.erase(IgnoredFiles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool TExtSearcher::IsIgnored(const AnsiString& fileName) const {
    const AnsiString source = UpperText(Properties.Value("Source"));
    if (source == "CURRENTDOCUMENT" || source == "ALLDOCUMENTS" || source == "FILES") return false;
    if (UpperText(Properties.Value("IgnoreGivenFiles")) == "NO") return false;
    const AnsiString upper = UpperText(fileName);
    for (const AnsiString& f : IgnoredFiles)
        if (UpperText(f) == upper) return true;
    for (const AnsiString& folder : IgnoredFolders)
        if (!folder.empty() && FindForward(fileName, folder, -1) > 0) return true;
    return false;
}

bool TExtSearcher::BuildFolderFileList(const AnsiString& folders, const AnsiString& masks, bool subfolders,
                                       std::vector<AnsiString>& list) {
    std::vector<AnsiString> search = SplitSkippingEmpty(folders, '|');
    bool removed = false;
    for (size_t i = search.size(); i-- > 0;) {
        const AnsiString key = WithTrailingSlashLower(search[i]);
        for (size_t k = 0; k < IgnoredFolders.size(); ++k) {
            if (WithTrailingSlashLower(IgnoredFolders[k]) != key) continue;
            IgnoredFolders.erase(IgnoredFolders.begin() + static_cast<std::ptrdiff_t>(k));
            search.erase(search.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            break;
        }
    }
    if (removed && search.empty()) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               Txt("Wszystkie foldery przeznaczone do przeszukiwania znajdują sie równiez na liście "
                                   "wykluczonych.\r\nTakie ustawienie nie pozwala na wyszukanie jakiegokolwiek pliku!"));
        return false;
    }
    if (Hooks.ShowProgress) Hooks.ShowProgress(Txt("Tworzenie listy plików"), "", true);
    bool stopped = false;
    const StopCallback stop = [this, &stopped] {
        if (Hooks.StopRequested && Hooks.StopRequested()) stopped = true;
        return stopped;
    };
    std::vector<AnsiString> exclusions;
    for (const AnsiString& f : IgnoredFolders) {
        AnsiString e = f;
        while (e.size() > 1 && e.back() == '/') e.pop_back();
        exclusions.push_back(e);
    }
    // A file listed by two folders or two masks is searched once; one walk lists each
    // file once, and needs no set of what it listed.
    const std::vector<AnsiString> maskList = SplitSkippingEmpty(masks, ';');
    const bool oneWalk = search.size() == 1 && maskList.size() == 1 && list.empty();
    std::set<AnsiString> seen;
    for (const AnsiString& folder : search) {
        for (const AnsiString& mask : maskList) {
            std::vector<AnsiString> found;
            if (!FindFilesEx(folder, mask, subfolders, found, stop, &exclusions)) stopped = true;
            if (oneWalk) {
                list = std::move(found);
            } else {
                for (AnsiString& path : found)
                    if (seen.insert(path).second) list.push_back(std::move(path));
            }
            if (stopped) break;
        }
        if (stopped) break;
    }
    if (Hooks.CloseProgress) Hooks.CloseProgress();
    if (stopped) {
        stopPressed_ = true;  // the run ends as a stop, not as a failure
        list.clear();
        return false;
    }
    return true;
}

bool TExtSearcher::BuildProjectFileList(const AnsiString& project, const AnsiString& filter,
                                        std::vector<AnsiString>& list) {
    const AnsiString root = Hooks.ProjectRoot ? Hooks.ProjectRoot(project) : AnsiString();
    if (!root.empty()) {
        const AnsiString key = WithTrailingSlashLower(root);
        for (const AnsiString& folder : IgnoredFolders) {
            if (WithTrailingSlashLower(folder) != key) continue;
            documents::ShowMessage(
                documents::TMessageKind::Error, Txt("Błąd!"),
                Txt("Folder nadrzędny wybranego projektu\r\n") + folder +
                    Txt("\r\nznajduje sie na liście wykluczonych z wyszukiwania.\r\nTakie ustawienie nie pozwala na "
                        "wyszukanie jakiegokolwiek pliku!"));
            return false;
        }
    }
    if (Hooks.ShowProgress)
        Hooks.ShowProgress(Txt("Wyszukiwanie dokumentów projektu"), Txt("(wyszukiwanie składników projektu)"), true);
    const auto stop = [this] {
        if (!stopPressed_ && Hooks.StopRequested && Hooks.StopRequested()) stopPressed_ = true;
        return stopPressed_;
    };
    const bool ok = Hooks.ListProjectFiles && Hooks.ListProjectFiles(project, filter, stop, list);
    if (Hooks.CloseProgress) Hooks.CloseProgress();
    if (!ok) {
        ProjectRoot.clear();
        return false;
    }
    ProjectRoot = UpperText(root);
    return true;
}

void TExtSearcher::WriteChangedFile(const AnsiString& path, std::string_view before, std::string_view after) {
    const bool backup = Properties.Flag("MakeBackup");
    if (!writer_) {
        if (backup) MakeBackupCopy(path);
        SaveStringToFile(path, after, false);
        WrittenFiles.push_back(path);
        return;
    }
    if (backup) {
        // The old bytes are at hand: the backup is written from them, with the file's own
        // permissions, in the same batch and before the file itself.
        const AnsiString name = GetBackupFileName(path);
        try {
            std::error_code ec;
            const auto perms = std::filesystem::status(platform::AnsiToNativePath(path), ec).permissions();
            DeleteFileIfExists(name);
            writer_->Write(name, before, ec ? std::nullopt : std::optional<unsigned>(static_cast<unsigned>(perms)));
        } catch (const std::exception&) {
            // A failed backup never stops the replace.
        }
    }
    try {
        writer_->Write(path, after);
        WrittenFiles.push_back(path);
    } catch (const FileWriteError&) {
        ReportSaveFailure(path);
    }
    if (writer_->Pending() >= kWritesPerBatch) CommitWrites();
}

void TExtSearcher::CommitWrites() {
    if (!writer_) return;
    for (const AnsiString& failed : writer_->Commit()) {
        if (StartsWithNoCase(FileNamePart(failed), "bak.")) continue;  // backups fail quietly
        ReportSaveFailure(failed);
        WrittenFiles.erase(std::remove(WrittenFiles.begin(), WrittenFiles.end(), failed), WrittenFiles.end());
    }
}

namespace {

// The reader of the runs that only read, kept for the next run of the thread: its buffer,
// grown to the largest file read, is then at hand, where a new one would be fresh memory,
// which costs more to touch than reading the files into it (a find in a large page is
// repeated, or refined, on the same page). A buffer grown for a big file is let go with the
// first run that reads much smaller files.
struct TKeptReader {
    std::unique_ptr<TFileBytesReader> reader;
    size_t largest = 0;  // the largest file the reader has read: its buffer's size
};
TKeptReader& ExtSearchKeptReader() {
    thread_local TKeptReader kept;
    return kept;
}
constexpr size_t kKeptReaderBytes = 4 * 1024 * 1024;

// What a reference held as text is marked with in a marked copy of a text.
constexpr char kLiteralMark = '\x01';

// An open document's stand-ins: every reference to a character outside the page except
// those it records as the file held them or as typed out.
TTextStandIns DocumentStandIns(const documents::TFileObject* doc) {
    TTextStandIns standIns;
    if (doc && doc->LiteralReferenceCount() > 0)
        standIns.MarkedText = [doc] { return doc->TextWithLiteralMarkers(kLiteralMark); };
    return standIns;
}

// The stand-ins of a file's text decoded here from its bytes: the references the decoder
// wrote. `bytes` and `text` must outlive the answer's use.
TTextStandIns FileStandIns(std::string_view bytes, TEncodingCode code, const AnsiString& text, bool undecoded) {
    TTextStandIns standIns;
    standIns.None = undecoded;
    if (!undecoded) {
        standIns.MarkedText = [bytes, code, &text] {
            AnsiString marked = text;
            if (const auto literal = documents::LiteralReferenceOffsets(bytes, code, text))
                for (const size_t at : *literal) marked[at] = kLiteralMark;
            return marked;
        };
    }
    return standIns;
}

// An open document's text replaced whole (`before` as GetText gave it, `after` normalised):
// the references it held as text stay text where they now stand, those the replacements
// copied (a regular expression's groups) too, unless a replacement changed them. False when
// neither the text nor those references changed.
bool PutReplacedText(documents::TFileObjects& docs, int index, const AnsiString& before, const AnsiString& after,
                     const std::vector<TReplacementEdit>& edits) {
    documents::TFileObject* doc = docs.GetDocument(index);
    AnsiString normalised;
    const bool asIs = HasOnlyCrLfBreaks(before);
    if (!asIs) normalised = NormalizeLineBreaks(before);
    const std::string_view source = asIs ? std::string_view(before) : std::string_view(normalised);
    if (!doc || doc->LiteralReferenceCount() == 0) {
        if (after == source) return false;
        docs.SetText(index, after, true);
        return true;
    }
    std::vector<size_t> old, kept, cut;  // offsets in `source`, in `after` and in `after`
    const AnsiString marked = NormalizeLineBreaks(doc->TextWithLiteralMarkers(kLiteralMark));
    for (size_t at = marked.find(kLiteralMark); at != AnsiString::npos; at = marked.find(kLiteralMark, at + 1))
        if (at < source.size() && source[at] == '&' && editor::CharacterReferenceAt(source, at) > 0) old.push_back(at);
    size_t next = 0;
    std::ptrdiff_t shift = 0;
    const auto lengthAt = [&](size_t at) { return static_cast<size_t>(editor::CharacterReferenceAt(source, at)); };
    const auto keepUpTo = [&](size_t end) {
        for (; next < old.size() && old[next] + lengthAt(old[next]) <= end; ++next)
            kept.push_back(static_cast<size_t>(static_cast<std::ptrdiff_t>(old[next]) + shift));
    };
    for (const TReplacementEdit& e : edits) {
        keepUpTo(e.start);
        // Those inside the replaced text go where a group copied them, whole.
        const size_t insertedAt = static_cast<size_t>(static_cast<std::ptrdiff_t>(e.start) + shift);
        for (const TReplacementEdit::TCopied& run : e.copied)
            for (const size_t at : old)
                if (at >= run.from && at + lengthAt(at) <= run.from + run.length) kept.push_back(insertedAt + run.at + at - run.from);
        // Replaced; one whose '&' stands before the replacement had only its rest changed (a
        // group swapping its digits): it stays text where its '&' still starts a reference.
        for (; next < old.size() && old[next] < e.start + e.length; ++next)
            if (old[next] < e.start) cut.push_back(static_cast<size_t>(static_cast<std::ptrdiff_t>(old[next]) + shift));
        shift += static_cast<std::ptrdiff_t>(e.inserted.size()) - static_cast<std::ptrdiff_t>(e.length);
    }
    keepUpTo(source.size());
    for (const size_t at : cut)
        if (editor::CharacterReferenceAt(after, at) > 0) kept.push_back(at);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (after == source && kept == old) return false;
    docs.SetText(index, after, true, kept);
    return true;
}

// A file's first look, a piece of its bytes at a time (TFileBytesReader::ScanThenRead): the
// first place of the search text, the line it is on, whether a byte before it is zero, and
// the places where a charset declaration may start. A file without the search text that
// needs no decoding to tell (no zero byte) is then done without its bytes held whole, and
// the search of one that holds it goes on from the first hit.
struct TFirstLook {
    const ExtSearchLiteralScanner& literal;
    size_t length;                        // of the search text
    TDeclarationPlaces* places;           // null: the declarations do not matter
    bool zeroMatters;                     // a zero byte calls for the whole bytes
    size_t from = 0;                      // where the search text may start next
    size_t first = std::string_view::npos;
    bool zero = false;
    int line = 1;                         // the line of the bytes from `counted` on
    size_t counted = 0, lineStart = 0;
    // Asked when the first hit is in the first of several pieces: whether the file is then
    // searched piece by piece (by `inPieces`, from this piece on) rather than read whole.
    std::function<bool(std::string_view piece)> startPieces;
    std::function<void(std::string_view piece, size_t offset, bool last)> inPieces;
    bool piecewise = false;

    // Enough for the search text, and for a place in each piece's first bytes where a
    // character starts, when the search goes on piece by piece.
    size_t Overlap() const { return std::max<size_t>(length, 64); }

    // As far as it can, the piece's bytes read once for the search text, the breaks, a zero
    // byte and the places together (each alone would read them again), moving `from`,
    // `counted` and the places' end past them; the look below does what is left.
    void Together(std::string_view piece, size_t offset, bool& zeroSeen) {
        if (!literal.CanScanTogether() || piece.size() < 128 || piece.size() < 2 * length) return;
        const size_t known = offset + piece.size() - 1;
        const size_t upTo = places ? places->upTo : counted;
        if (std::min({from, counted, upTo}) < offset) return;
        const size_t start = std::max({from, counted, upTo});
        if (start + 64 > known) return;
        // Up to `start` alone: a hit starting before it is left to the look below.
        bool zeroHere = false;
        if (from < start &&
            literal.FindNotingZero(piece.substr(0, start - offset + length - 1), zeroHere, from - offset) !=
                std::string_view::npos)
            return;
        if (counted < start) {
            size_t begins = 0;
            if (const size_t breaks = ExtSearchBreaksBetween(piece, counted - offset, start - offset, begins)) {
                line += static_cast<int>(breaks);
                lineStart = offset + begins;
            }
            counted = start;
        }
        if (places && places->upTo < start && !places->Add(piece, offset, start)) places = nullptr;
        ExtSearchLiteralScanner::TTogether together;
        if (places) {
            together.places = &places->at;
            together.placesOffset = offset;
            together.mostPlaces = TDeclarationPlaces::kMostPlaces;
        }
        const size_t i = literal.ScanTogether(piece.data(), start - offset, piece.size() - length, known - offset, together);
        zeroSeen = zeroHere || together.zero;
        from = counted = offset + i;
        if (places) places->upTo = offset + i;
        if (together.breaks > 0) {
            line += static_cast<int>(together.breaks);
            lineStart = offset + together.lastBreak + 1;
        }
    }

    bool operator()(std::string_view piece, size_t offset, bool last) {
        const size_t end = offset + piece.size();
        if (piecewise) {
            if (places && places->upTo < end - 1 && !places->Add(piece, offset, end - 1)) places = nullptr;
            inPieces(piece, offset, last);
            return false;
        }
        bool zeroSeen = false;
        Together(piece, offset, zeroSeen);
        bool zeroHere = false;
        const size_t at = literal.FindNotingZero(piece, zeroHere, from - offset);
        if (at != std::string_view::npos) first = offset + at;
        else zero = zero || zeroHere || zeroSeen;
        const bool whole = first != std::string_view::npos || (zero && zeroMatters);
        // The last piece without the search text needs neither (nor does a file of one piece).
        if (!whole && last) return false;
        // The breaks and the places are taken up to the piece's last byte, which the next
        // piece starts with: each looks at the byte after its place.
        const size_t known = end - 1;
        const size_t breaksTo = first != std::string_view::npos ? first : known;
        if (breaksTo > counted) {
            size_t start = 0;
            if (const size_t breaks = ExtSearchBreaksBetween(piece, counted - offset, breaksTo - offset, start)) {
                line += static_cast<int>(breaks);
                lineStart = offset + start;
            }
            counted = breaksTo;
        }
        if (places && places->upTo < known && !places->Add(piece, offset, known)) places = nullptr;
        if (whole && first != std::string_view::npos && offset == 0 && !last && startPieces && startPieces(piece)) {
            piecewise = true;
            inPieces(piece, offset, last);
            return false;
        }
        if (whole) return true;
        from = end - std::min(end, length - 1);
        return false;
    }
};

} // namespace

void TExtSearcher::ProcessFile(const AnsiString& path, int& hits, int& touched) {
    const TSearchOperation op = Properties.Operation;
    // A replace backs up only the files it changes (below).
    if (Properties.Flag("MakeBackup") && op == opConvert) MakeBackupCopy(path);
    // An open document is searched and changed in its buffer, not on disk behind it.
    documents::TFileObjects& docs = documents::FileObjects();
    const int docIndex = docs.GetCount() > 0 ? docs.IndexOfFile(path) : -1;
    if (docIndex >= 0) {
        AnsiString text = docs.GetText(docIndex);
        const TTextStandIns standIns = DocumentStandIns(docs.GetDocument(docIndex));
        int n = 0;
        if (op == opFind) n = FindInText(path, -1, text, standIns);
        if (op == opSpell) n = SpellCheckText(path, -1, text, standIns);
        if (op == opReplace) {
            AnsiString changed = text;
            std::vector<TEdit> edits;
            n = ReplaceInText(path, -1, changed, &edits, standIns);
            if (n > 0 && PutReplacedText(docs, docIndex, text, changed, edits)) {
                if (Properties.Flag("MakeBackup")) MakeBackupCopy(path);
                WrittenFiles.push_back(path);
            }
        }
        if (op == opConvert) {
            AnsiString changed = text;
            documents::SetDeclaredEncoding(changed, Properties.Value("TargetEncoding"));
            if (changed != text) docs.SetText(docIndex, changed, true);
            n = 1;
        }
        if (n > 0) ++touched;
        if (op != opConvert) hits += n;
        return;
    }
    if (op == opConvert) {
        app::ConvertFileToCharset(path, Properties.Value("TargetEncoding"));
        ++touched;
        return;
    }
    std::unique_ptr<TFileBytesReader> ownReader;
    TFileBytesReader* reader = reader_.get();
    if (!reader) {
        ownReader = std::make_unique<TFileBytesReader>(op == opReplace);
        reader = ownReader.get();
    }
    std::unique_ptr<TMatcher> ownMatcher;
    if (!runMatcher_) ownMatcher = MakeMatcher();
    TMatcher& m = runMatcher_ ? *runMatcher_ : *ownMatcher;
    const bool raw = Properties.Flag("IgnoreCharsetDeclarations");
    const bool byText = (op == opFind || op == opReplace) && m.valid && m.bytesSearchable;
    TDeclarationPlaces places;
    TFirstLook look{m.literal, m.search.size(), raw ? nullptr : &places, !raw};
    TPieceHits pieces;
    if (op == opFind && byText && !raw && !m.wholeWords && !wholeFileOnly_) {
        // The first block's declaration decides, unless one later in the file (or the
        // opening order) reads it otherwise: that is checked at the end.
        look.startPieces = [&](std::string_view piece) {
            if (!look.places) return false;
            pieces.guess = DetectDeclaredEncoding(piece.substr(0, look.places->upTo + 1), look.places);
            if (pieces.guess == kEncUndetermined || !AsciiStaysAscii(pieces.guess)) return false;
            pieces.decoder.emplace(pieces.guess, false, CurrentConversionSettings());
            if (!pieces.decoder->ByPieces()) return false;
            pieces.m = &m;
            pieces.overlap = look.Overlap();
            pieces.fileSize = reader->ScannedFileSize();
            pieces.line = look.line;
            pieces.counted = pieces.from = look.first;
            // The body of the text starts after a byte-order mark the decoding drops.
            pieces.columnAt = std::max(look.lineStart, piece.size() - pieces.decoder->Body(piece).size());
            pieces.rowsBefore = Results.size();
            pieces.engaged = true;
            UseHitFile(path);
            if (m.matchCase && hitText_ != m.search) hitText_ = m.search;
            return true;
        };
        look.inPieces = [&](std::string_view piece, size_t offset, bool last) { FindInPiece(pieces, piece, offset, last); };
    }
    std::string_view bytes;
    try {
        if (op == opFind && byText) {
            const std::optional<std::string_view> whole = reader->ScanThenRead(path, look.Overlap(), std::ref(look));
            if (pieces.engaged) {
                // Only the places of the declarations are read now.
                const std::string_view mapped = pieces.failed ? std::string_view() : reader->Map(path);
                runLargestRead_ = std::max(runLargestRead_, mapped.size());
                if (!pieces.failed && GetFileEncodingOfBytes(path, mapped, &places) == pieces.guess) {
                    if (pieces.count > 0) ++touched;
                    hits += pieces.count;
                    return;
                }
                Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(pieces.rowsBefore), Results.end());
                wholeFileOnly_ = true;
                try {
                    ProcessFile(path, hits, touched);
                } catch (...) {
                    wholeFileOnly_ = false;
                    throw;
                }
                wholeFileOnly_ = false;
                return;
            }
            // Most files of a site hold no match, and need not be decoded: bytes without the
            // search text decode to a text without it in every encoding built on ASCII, and
            // in UTF-16 when no byte is zero (no character of the text is then ASCII).
            if (!whole) return;
            bytes = *whole;
            if (look.first == std::string_view::npos) {
                // Stopped at a zero byte: the search text may still come after it.
                look.first = m.literal.Find(bytes, look.from);
                look.line = 1;
                look.lineStart = 0;
            }
        } else {
            bytes = reader->Read(path);
        }
    } catch (const FileReadError&) {
        // An unreadable file has no hits, nor those of the blocks read before the failure.
        if (pieces.engaged)
            Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(pieces.rowsBefore), Results.end());
        return;
    }
    runLargestRead_ = std::max(runLargestRead_, bytes.size());
    // The first place of the search text in the bytes: where the search of their lines
    // starts, so that a page is scanned once.
    if (byText && op != opFind) look.first = m.literal.FindNotingZero(bytes, look.zero);
    const size_t firstInBytes = byText ? look.first : std::string_view::npos;
    const bool zero = look.zero;  // when there is no match: whether a byte is zero
    const bool inBytes = firstInBytes != std::string_view::npos;
    if (byText && !inBytes && (raw || !zero)) return;
    const TEncodingCode code =
        raw ? kEncUndetermined : GetFileEncodingOfBytes(path, bytes, op == opFind ? look.places : nullptr);
    if (byText && !inBytes && AsciiStaysAscii(code)) return;
    if (op == opFind && byText && (raw || AsciiStaysAscii(code))) {
        const PieceDecoder decoder(code, raw, CurrentConversionSettings());
        if (decoder.ByPieces()) {
            const int n = FindInLinesOfBytes(m, path, bytes, decoder, firstInBytes, look.line, look.lineStart);
            if (n > 0) ++touched;
            hits += n;
            return;
        }
    }
    const AnsiString text = raw ? AnsiString(bytes) : DecodeFromEncoding(bytes, code, false);
    // "DontConvertOpen" reads the bytes undecoded; they are then written the same way.
    const bool asBytes = raw || CurrentConversionSettings().dontConvertOpen;
    const TTextStandIns standIns = FileStandIns(bytes, code, text, asBytes);
    int n = 0;
    if (op == opFind) {
        n = FindWith(m, path, -1, text, standIns);
    } else if (op == opSpell) {
        n = SpellCheckText(path, -1, text, standIns);
    } else if (op == opReplace) {
        AnsiString changed = text;
        std::vector<TEdit> edits;
        n = ReplaceInText(path, -1, changed, &edits, standIns);
        if (n > 0) {
            TEncodingCode target = code;
            if (!raw) {
                const TEncodingCode declared = DetectDeclaredEncoding(changed);
                // "utf-16" names no byte order: the page keeps its own, as saving does.
                const auto utf16 = [](TEncodingCode c) { return c == kEncUtf16LE || c == kEncUtf16BE; };
                if (declared != kEncUndetermined && !(utf16(declared) && utf16(code))) target = declared;
            }
            // A page whose text merely equals its bytes (ASCII so far) still gets the
            // replacement in its own encoding.
            const std::string written = SpliceReplacements(bytes, code, asBytes, edits, target);
            if (written != bytes) WriteChangedFile(path, bytes, written);
        }
    }
    if (n > 0) ++touched;
    hits += n;
}

void TExtSearcher::ProcessDocuments(const AnsiString& source, int& hits, int& touched) {
    documents::TFileObjects& docs = documents::FileObjects();
    const TSearchOperation op = Properties.Operation;
    auto one = [&](int index, bool countTouched) {
        const AnsiString name = docs.GetFileName(index).empty() ? AnsiString(kUntitledName) : docs.GetFileName(index);
        if (Hooks.SetProgressLine2) Hooks.SetProgressLine2(name);
        const AnsiString text = docs.GetText(index);
        const TTextStandIns standIns = DocumentStandIns(docs.GetDocument(index));
        int n = 0;
        if (op == opFind) n = FindInText(name, index, text, standIns);
        if (op == opSpell) n = SpellCheckText(name, index, text, standIns);
        if (op == opReplace) {
            AnsiString copy;
            copy.reserve(text.size());
            foundation::AdviseHugePagesWithin(copy.data(), copy.capacity());
            copy = text;
            std::vector<TEdit> edits;
            n = ReplaceInText(name, index, copy, &edits, standIns);
            if (n > 0) PutReplacedText(docs, index, text, copy, edits);
        }
        if (op == opConvert) {
            AnsiString copy = text;
            documents::SetDeclaredEncoding(copy, Properties.Value("TargetEncoding"));
            if (copy != text) docs.SetText(index, copy, true);
            ++touched;
            return;
        }
        hits += n;
        if (countTouched && n > 0) ++touched;
    };
    if (source == "CURRENTDOCUMENT") {
        const int index = docs.GetActiveIndex();
        if (index >= 0) one(index, false);
        touched = 1;
        return;
    }
    if (source != "ALLDOCUMENTS") return;
    for (int i = 0; i < docs.GetCount(); ++i) {
        const int count = docs.GetCount();
        const bool skip = op == opSpell && LowerExtension(docs.GetFileName(i)) == ".css";
        if (!skip) one(i, true);
        if (PollStop()) break;
        if (Hooks.SetProgress) Hooks.SetProgress((i * 100 + 100 + count / 2) / std::max(count, 1));
    }
}

AnsiString TExtSearcher::ComposeSummary(int hits, int touched, bool longForm) const {
    auto fmt = [](std::string_view pattern, std::vector<AnsiString> args) {
        AnsiString out;
        size_t k = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's')) {
                if (k < args.size()) out += args[k++];
                ++i;
            } else {
                out += pattern[i];
            }
        }
        return out;
    };
    const AnsiString docs =
        SelectPluralForm(touched, Txt("dokumencie"), Txt("dokumentach"), Txt("dokumentach"));
    const AnsiString occ = SelectPluralForm(hits, Txt("wystąpienie"), Txt("wystąpienia"), Txt("wystąpień"));
    const AnsiString sus =
        SelectPluralForm(hits, Txt("podejrzane słowo"), Txt("podejrzane słowa"), Txt("podejrzanych słów"));
    const AnsiString h = std::to_string(hits), t = std::to_string(touched);
    switch (Properties.Operation) {
    case opFind:
    case opReplace: {
        if (hits == 0) return Txt("Szukany tekst nie został znaleziony.");
        const bool find = Properties.Operation == opFind;
        if (longForm)
            return fmt(Txt(find ? "Znaleziono %d %s szukanego tekstu (w %d %s)." : "Zamieniono %d %s szukanego tekstu (w %d %s)."),
                       {h, occ, t, docs});
        return fmt(Txt(find ? "Znaleziono %d %s szukanego tekstu." : "Zamieniono %d %s szukanego tekstu."), {h, occ});
    }
    case opSpell:
        if (hits == 0) return Txt("Nie znaleziono żadnych podejrzanych słów.");
        if (longForm) return fmt(Txt("Znaleziono %d %s (w %d %s)."), {h, sus, t, docs});
        return fmt(Txt("Znaleziono %d %s."), {h, sus});
    case opConvert:
        if (touched == 0) return Txt("Nie znaleziono dokumentów, w których można by przeprowadzić konwersję.");
        return fmt(Txt("Przekonwertowano %d %s."), {t, docs});
    case opNone:
        break;
    }
    return {};
}

void TExtSearcher::Execute(bool useDialogIgnoreLists) {
    InfoMessage.clear();
    Stopped = false;
    stopPressed_ = false;
    tooComplex_.clear();
    WrittenFiles.clear();
    if (Properties.Lines.empty()) return;
    const AnsiString source = UpperText(Properties.Value("Source"));
    std::vector<AnsiString> files;
    bool fileMode = true;
    if (source == "PROJECT") {
        AnsiString filter = Properties.Value("ProjectFilter");
        if (filter == "HtmlDocs") filter = HTML_Files_Filter;
        if (useDialogIgnoreLists) LoadIgnoreLists();
        if (!BuildProjectFileList(Properties.Value("ProjectName"), filter, files)) return EndStoppedBeforeSearching();
    } else if (source == "FOLDER") {
        if (useDialogIgnoreLists) LoadIgnoreLists();
        if (!BuildFolderFileList(Properties.Value("Folder"), Properties.Value("FolderFilter"),
                                 Properties.Value("FolderSubs") == "Yes", files))
            return EndStoppedBeforeSearching();
    } else if (source == "FILES") {
        files = SplitSkippingEmpty(Properties.Value("Files"), '|');
    } else {
        fileMode = false;
        if (documents::FileObjects().GetCount() == 0) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"), Txt("Brak otwartych dokumentów!"));
            return;
        }
    }
    stopPressed_ = false;
    const TSearchOperation op = Properties.Operation;
    const char* first = op == opFind      ? "Wyszukiwanie..."
                        : op == opReplace ? "Wyszukiwanie i zamiana..."
                        : op == opSpell   ? "Sprawdzanie poprawności pisowni..."
                                          : "Konwersja znaków narodowych...";
    if (Hooks.ShowProgress) Hooks.ShowProgress(Txt(first), "", false);
    if (Hooks.SetProgress) Hooks.SetProgress(0);
    // The run reads and writes the files on disk: open ones with unsaved changes are saved
    // first, or the run does not start.
    if (!app::SaveModifiedDocumentsFirst(documents::FileObjects(), files)) {
        if (Hooks.CloseProgress) Hooks.CloseProgress();
        return;
    }
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const AnsiString& f) { return StartsWithNoCase(FileNamePart(f), "bak."); }),
                files.end());
    Results.clear();
    SortColumn = 0;
    SortDescending = false;
    Raise(true, true);
    int hits = 0, touched = 0;
    if (fileMode) {
        // Changed files are written in batches that share their flushes to the disk.
        if (op == opReplace) writer_ = std::make_unique<BatchedFileWriter>();
        runFilesDone_ = 0;
        runFilesTotal_ = files.size();
        // Only bytes that will be written back wait for other programs' locks.
        TKeptReader& kept = ExtSearchKeptReader();
        const size_t keptLargest = op != opReplace && kept.reader ? kept.largest : 0;
        reader_ = op == opReplace ? std::make_unique<TFileBytesReader>(true)
                  : kept.reader    ? std::move(kept.reader)
                                   : std::make_unique<TFileBytesReader>(false);
        runLargestRead_ = 0;
        runMatcher_ = MakeMatcher();
        const int n = static_cast<int>(files.size());
        for (int i = 0; i < n; ++i) {
            const AnsiString& path = files[static_cast<size_t>(i)];
            runFilesDone_ = static_cast<size_t>(i);
            auto progress = [&] {
                if (Hooks.SetProgress) Hooks.SetProgress((i * 100 + 100 + n / 2) / n);
            };
            if (IsIgnored(path) || (op == opSpell && LowerExtension(path) == ".css")) {
                progress();
                continue;
            }
            if (Hooks.SetProgressLine2) Hooks.SetProgressLine2(path);
            bool endLoop = false, skipProgress = false;
            while (true) {
                try {
                    ProcessFile(path, hits, touched);
                } catch (const std::exception&) {
                    CommitWrites();
                    if (Hooks.HideProgress) Hooks.HideProgress();
                    const int answer = documents::AskQuestion(
                        Txt("Rozszerzone wyszukiwanie"),
                        Txt("Wystąpił błąd podczas operacji na pliku:\r\n") + path + Txt("\r\n\r\nCzy chcesz ponowić próbę?"),
                        documents::kAskYesNoCancel);
                    if (answer == documents::mrYes) {
                        if (Hooks.ShowProgress) Hooks.ShowProgress(Txt(first), path, false);
                        continue;
                    }
                    if (answer == documents::mrNo) {
                        if (Hooks.ShowProgress) Hooks.ShowProgress(Txt(first), path, false);
                        skipProgress = true;
                    } else {
                        endLoop = true;
                    }
                }
                break;
            }
            if (endLoop) break;
            if (PollStop()) break;
            if (!skipProgress) progress();
        }
        runFilesDone_ = runFilesTotal_ = 0;
        CommitWrites();
        writer_.reset();
        const size_t largest = std::max(keptLargest, runLargestRead_);
        if (op != opReplace && largest <= std::max(kKeptReaderBytes, 2 * runLargestRead_)) {
            // A file mapped by the run is let go: a kept mapping would hold a deleted file's space.
            reader_->Unmap();
            kept.reader = std::move(reader_);
            kept.largest = largest;
        }
        reader_.reset();
        runMatcher_.reset();
    } else {
        ProcessDocuments(source, hits, touched);
    }
    Stopped = stopPressed_;
    if (Hooks.CloseProgress) Hooks.CloseProgress();
    ReportTooComplex();
    InfoMessage = ComposeSummary(hits, touched, fileMode || source == "ALLDOCUMENTS");
    Raise(false, Properties.DoNotShowResults);
}

void TExtSearcher::EndStoppedBeforeSearching() {
    // A file list that failed has been reported; one that Stop cut short ends the run as a
    // stop with what it did: no file searched, nothing found.
    if (!stopPressed_) return;
    Results.clear();
    Raise(true, true);
    Stopped = true;
    InfoMessage = ComposeSummary(0, 0, true);
    Raise(false, Properties.DoNotShowResults);
}

void TExtSearcher::ReportTooComplex() {
    if (tooComplex_.empty()) return;
    // Never a silent "not found": the files the expression gave up on are named.
    constexpr size_t kNamed = 10;
    AnsiString text = Txt(documents::kMsgExpressionTooComplexInFiles);
    for (size_t i = 0; i < tooComplex_.size() && i < kNamed; ++i) text += "\r\n" + GetDisplayName(tooComplex_[i]);
    if (tooComplex_.size() > kNamed) text += "\r\n...";
    tooComplex_.clear();
    documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), text);
}

void TExtSearcher::ShowInfoMessage() const {
    if (!InfoMessage.empty())
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"), InfoMessage);
}

void TExtSearcher::SortResults(int column, bool descending) {
    SortColumn = column;
    SortDescending = descending;
    auto key = [column](const TExtSearcherResultItem& item) -> const AnsiString* {
        switch (column) {
        case 1:
            return &item.DisplayName.str();
        case 2:
            return &item.Title.str();
        case 3:
            return &item.Text.str();
        default:
            return nullptr;
        }
    };
    if (column < 1 || column > 4) return;
    std::vector<QString> keys;
    if (column != 4) {
        keys.reserve(Results.size());
        for (const auto& item : Results) keys.push_back(platform::AnsiToQStringDecodingRefs(*key(item)).toUpper());
    }
    std::vector<size_t> order(Results.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int c = column == 4 ? (Results[a].Line < Results[b].Line ? -1 : Results[a].Line > Results[b].Line ? 1 : 0)
                            : keys[a].localeAwareCompare(keys[b]);
        if (descending) c = -c;
        return c < 0;
    });
    TExtSearcherResults sorted;
    sorted.reserve(Results.size());
    for (size_t i : order) sorted.push_back(std::move(Results[i]));
    Results = std::move(sorted);
}

void TExtSearcher::RemoveWord(const AnsiString& word) {
    const QString upper = platform::AnsiToQStringDecodingRefs(word).toUpper();
    for (size_t i = Results.size(); i-- > 0;)
        if (platform::AnsiToQStringDecodingRefs(Results[i].Text.str()).toUpper() == upper)
            Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(i));
    Raise(false, Properties.DoNotShowResults);
}

} // namespace tools
