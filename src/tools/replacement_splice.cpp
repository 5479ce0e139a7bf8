// SpliceReplacements: the replacements of the extended search written into a file's bytes,
// so that only the replaced spans change and the rest keeps its bytes and encoding.
#include "tools/replacement_splice.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "documents/file_object.h"
#include "editor/model/memo_source.h"
#include "foundation/encodings.h"
#include "foundation/text_replace.h"

namespace tools {

using namespace foundation;

bool AsciiStaysAscii(TEncodingCode code) {
    if (code == kEncUtf16LE || code == kEncUtf16BE) return false;
    static std::mutex mutex;
    static std::map<int, bool> known;
    std::lock_guard lock(mutex);
    const auto it = known.find(static_cast<int>(code));
    if (it != known.end()) return it->second;
    std::string probe(128, '\0');
    for (int b = 0; b < 128; ++b) probe[static_cast<size_t>(b)] = static_cast<char>(b);
    const bool same = DecodeFromEncoding(probe, code, true) == probe;
    known.emplace(static_cast<int>(code), same);
    return same;
}

namespace {

// For ascending offsets `at` of the decoded text, the offset of the bytes each of those
// characters came from (BOM excluded; bytes.size() at and past the end), in `out`; false
// when the text cannot be mapped character by character.
bool MapDecodedToBytes(std::string_view bytes, TEncodingCode code, std::string_view decoded,
                       const std::vector<size_t>& at, std::vector<size_t>& out) {
    size_t start = 0;
    if (code == kEncUtf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF" && decoded.substr(0, 3) != "\xEF\xBB\xBF") start = 3;
    if ((code == kEncUtf16LE || code == kEncUtf16BE) &&
        (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF"))
        start = 2;
    out.assign(at.size(), bytes.size());
    size_t q = 0;
    // Answers the queries that fall in the decoded characters [d, d + n): from a run of
    // bytes that decode one to one (linear) or from one unit (all at its first byte).
    auto answer = [&](size_t d, size_t n, size_t byte, bool linear) {
        while (q < at.size() && at[q] < d + n) {
            out[q] = linear ? byte + (at[q] - d) : byte;
            ++q;
        }
    };
    // Bytes below 0x80 that decode to themselves (every code built on ASCII) are taken in
    // runs; decoding them one by one is most of the cost on real pages.
    const bool asciiRuns = AsciiStaysAscii(code);
    size_t i = start, d = 0;
    while (i < bytes.size()) {
        size_t n = 1;
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (asciiRuns && c < 0x80) {
            size_t j = i + 1;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80) ++j;
            if (decoded.substr(d, j - i) != bytes.substr(i, j - i)) return false;
            answer(d, j - i, i, true);
            d += j - i;
            i = j;
            continue;
        }
        if (code == kEncUtf8) {
            n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
            for (size_t k = 1; k < n; ++k)
                if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                    n = 1;
                    break;
                }
        } else if (code == kEncUtf16LE || code == kEncUtf16BE) {
            n = std::min<size_t>(2, bytes.size() - i);
            if (n == 2) {
                const unsigned hi = code == kEncUtf16LE ? static_cast<unsigned char>(bytes[i + 1]) : c;
                if (hi >= 0xD8 && hi <= 0xDB && i + 4 <= bytes.size()) n = 4;
            }
        }
        const AnsiString piece = DecodeFromEncoding(bytes.substr(i, n), code, true);
        if (decoded.substr(d, piece.size()) != piece) return false;
        answer(d, piece.size(), i, false);
        d += piece.size();
        i += n;
    }
    return d == decoded.size();
}

// The offsets in `inserted` of the references to be written as text: one a group copied
// whole from a reference the file held as text (`literalAt`, asked with an offset of the
// normalised text), and one the replacement made of pieces (a group's digits beside others)
// rather than copied whole or typed whole in the replacement text.
std::vector<size_t> LiteralsOfInserted(const TReplacementEdit& e, const std::function<bool(size_t)>& literalAt) {
    std::vector<size_t> out;
    const std::string_view text = e.inserted;
    for (size_t k = text.find("&#"); k != std::string_view::npos; k = text.find("&#", k + 1)) {
        const int length = editor::CharacterReferenceAt(text, k);
        if (length <= 0) continue;
        const size_t end = k + static_cast<size_t>(length);
        bool whole = false, touched = false;
        for (const TReplacementEdit::TCopied& run : e.copied) {
            if (run.at >= end || run.at + run.length <= k) continue;
            touched = true;
            if (run.at <= k && end <= run.at + run.length) {
                whole = true;
                if (literalAt(run.from + (k - run.at))) out.push_back(k);
            }
            break;
        }
        if (touched && !whole) out.push_back(k);
    }
    return out;
}

// A control byte none of the texts holds (not a break or a tab); 0 when all are taken.
char UnusedMarker(const std::vector<std::string_view>& texts) {
    for (char c = 1; c < 32; ++c) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        bool used = false;
        for (const std::string_view t : texts)
            if (t.find(c) != std::string_view::npos) used = true;
        if (!used) return c;
    }
    return 0;
}

// Puts '&' back for each unit `marker` in bytes of `code` (UTF-16 little endian here).
void RestoreMarker(std::string& bytes, char marker, TEncodingCode code) {
    if (!marker) return;
    const bool utf16 = code == kEncUtf16LE || code == kEncUtf16BE;
    const size_t step = utf16 ? 2 : 1;
    for (size_t i = 0; i + step <= bytes.size(); i += step)
        if (bytes[i] == marker && (!utf16 || bytes[i + 1] == '\0')) bytes[i] = '&';
}

} // namespace

std::string SpliceReplacements(std::string_view bytes, TEncodingCode code, bool raw,
                               const std::vector<TReplacementEdit>& edits, TEncodingCode target) {
    const AnsiString decoded = raw ? AnsiString(bytes) : DecodeFromEncoding(bytes, code, true);
    // The file's own line breaks: the most frequent kind (CR LF when none). Normalised
    // offsets differ from decoded ones by one for each lone CR or LF before them: the
    // breaks are listed once, and the edits' offsets mapped through them.
    size_t crlf = 0, cr = 0, lf = 0;
    std::vector<size_t> lone;  // normalised offsets of the lone breaks
    {
        const char* p = decoded.data();
        const char* end = p + decoded.size();
        const char* r = nullptr;  // the next CR at or after p, kept while it lies ahead
        bool rKnown = false;
        while (p < end) {
            if (!rKnown || (r && r < p)) {
                r = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
                rKnown = true;
            }
            const char* l = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>((r ? r : end) - p)));
            const char* brk = l ? l : r;
            if (!brk) break;
            const size_t d = static_cast<size_t>(brk - decoded.data());
            if (*brk == '\r' && brk + 1 < end && brk[1] == '\n') {
                ++crlf;
                p = brk + 2;
                continue;
            }
            ++(*brk == '\r' ? cr : lf);
            lone.push_back(d + lone.size());
            p = brk + 1;
        }
    }
    const char* style = lf > crlf && lf >= cr ? "\n" : cr > crlf && cr > lf ? "\r" : "\r\n";
    // A normalised offset inside the CR LF pair made of a lone break maps to the
    // character after that break, as its second half.
    const size_t normalizedSize = decoded.size() + lone.size();
    auto toD = [&](size_t n) {
        n = std::min(n, normalizedSize);
        const size_t before = static_cast<size_t>(
            std::lower_bound(lone.begin(), lone.end(), n, [](size_t p, size_t v) { return p + 1 < v; }) - lone.begin());
        return n - before;
    };
    auto styled = [&](const AnsiString& text) { return foundation::ReplaceAllCopyExact(text, "\r\n", style); };
    // The references the file held as text (decoded offsets), written as text again where
    // the replacements keep or copy them.
    std::vector<size_t> fileLiterals;
    if (!raw && decoded.find("&#") != AnsiString::npos)
        if (auto found = documents::LiteralReferenceOffsets(bytes, code, decoded)) fileLiterals = std::move(*found);
    const auto literalAt = [&](size_t normalised) {
        return std::binary_search(fileLiterals.begin(), fileLiterals.end(), toD(normalised));
    };
    // The inserted text with the '&' of each reference it writes as text replaced by `marker`.
    const auto marked = [&](const TReplacementEdit& e, char marker) {
        AnsiString text = e.inserted;
        if (marker)
            for (const size_t at : LiteralsOfInserted(e, literalAt)) text[at] = marker;
        return styled(text);
    };

    std::vector<size_t> ds, de;
    ds.reserve(edits.size());
    de.reserve(edits.size());
    for (const auto& e : edits) {
        ds.push_back(toD(e.start));
        de.push_back(toD(e.start + e.length));
    }
    const bool sameEncoding = raw || target == code || target == kEncUndetermined;
    std::vector<size_t> bs, be;
    // Text equal to its bytes (ASCII, or the ANSI page itself) maps offset for offset; the
    // inserted text is encoded all the same.
    const bool identity = !raw && decoded == bytes;
    bool mapped = raw || identity;
    if (identity) {
        bs = ds;
        be = de;
    }
    if (sameEncoding && !mapped) {
        // Starts and ends interleave in ascending order: one walk answers both.
        std::vector<size_t> at;
        at.reserve(edits.size() * 2);
        for (size_t k = 0; k < edits.size(); ++k) {
            at.push_back(ds[k]);
            at.push_back(de[k]);
        }
        std::vector<size_t> order(at.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return at[x] < at[y]; });
        std::vector<size_t> sorted(at.size()), answers;
        for (size_t k = 0; k < order.size(); ++k) sorted[k] = at[order[k]];
        mapped = MapDecodedToBytes(bytes, code, decoded, sorted, answers);
        if (mapped) {
            bs.resize(edits.size());
            be.resize(edits.size());
            for (size_t k = 0; k < order.size(); ++k) (order[k] % 2 == 0 ? bs : be)[order[k] / 2] = answers[k];
        }
    }
    if (sameEncoding && mapped) {
        std::string out;
        out.reserve(bytes.size() + 64);
        size_t copied = 0;
        for (size_t k = 0; k < edits.size(); ++k) {
            const auto& e = edits[k];
            const size_t from = raw ? ds[k] : bs[k], to = raw ? de[k] : be[k];
            out.append(bytes.substr(copied, from - copied));
            if (raw) {
                out += styled(e.inserted);
            } else {
                const char marker = e.inserted.find("&#") == AnsiString::npos ? 0 : UnusedMarker({std::string_view(e.inserted)});
                const AnsiString inserted = marked(e, marker);
                // A piece inside the file carries no byte-order mark of its own.
                std::string piece = EncodeToEncoding(inserted, code);
                RestoreMarker(piece, marker, code);
                if (code == kEncUtf8 && piece.rfind("\xEF\xBB\xBF", 0) == 0) piece.erase(0, 3);
                if ((code == kEncUtf16LE || code == kEncUtf16BE) &&
                    (piece.rfind("\xFF\xFE", 0) == 0 || piece.rfind("\xFE\xFF", 0) == 0))
                    piece.erase(0, 2);
                // The encoder writes UTF-16 little endian; a big-endian file gets its own order.
                if (code == kEncUtf16BE)
                    for (size_t j = 0; j + 1 < piece.size(); j += 2) std::swap(piece[j], piece[j + 1]);
                out += piece;
            }
            copied = to;
        }
        out.append(bytes.substr(copied));
        return out;
    }
    // Another encoding (the replacement changed the declaration), or a text that does not
    // map character by character: the whole text is encoded anew, its line breaks kept.
    std::vector<std::string_view> all{decoded};
    for (const auto& e : edits) all.push_back(e.inserted);
    char marker = 0;
    if (!raw) {
        bool references = !fileLiterals.empty();
        for (const auto& e : edits) references = references || e.inserted.find("&#") != AnsiString::npos;
        if (references) marker = UnusedMarker(all);
    }
    AnsiString text;
    size_t copied = 0, nextLiteral = 0;
    // The file's own text between the edits, its references held as text marked.
    const auto appendKept = [&](size_t from, size_t to) {
        const size_t start = text.size();
        text.append(decoded, from, to - from);
        if (!marker) return;
        while (nextLiteral < fileLiterals.size() && fileLiterals[nextLiteral] < from) ++nextLiteral;
        for (; nextLiteral < fileLiterals.size() && fileLiterals[nextLiteral] < to; ++nextLiteral)
            if (fileLiterals[nextLiteral] + static_cast<size_t>(editor::CharacterReferenceAt(decoded, fileLiterals[nextLiteral])) <= to)
                text[start + fileLiterals[nextLiteral] - from] = marker;
    };
    for (size_t k = 0; k < edits.size(); ++k) {
        appendKept(copied, ds[k]);
        text += marked(edits[k], marker);
        copied = de[k];
    }
    appendKept(copied, decoded.size());
    const TEncodingCode into = target == kEncUndetermined ? code : target;
    std::string out = EncodeToEncoding(text, into);
    RestoreMarker(out, marker, into);  // the encoder writes UTF-16 little endian
    return out;
}

} // namespace tools
