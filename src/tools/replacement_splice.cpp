// SpliceReplacements: the replacements of the extended search written into a file's bytes,
// so that only the replaced spans change and the rest keeps its bytes and encoding.
#include "tools/replacement_splice.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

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
            const AnsiString inserted = styled(e.inserted);
            if (raw) {
                out += inserted;
            } else {
                // A piece inside the file carries no byte-order mark of its own.
                std::string piece = EncodeToEncoding(inserted, code);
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
    AnsiString text;
    size_t copied = 0;
    for (size_t k = 0; k < edits.size(); ++k) {
        text.append(decoded, copied, ds[k] - copied);
        text += styled(edits[k].inserted);
        copied = de[k];
    }
    text.append(decoded, copied, AnsiString::npos);
    return EncodeToEncoding(text, target == kEncUndetermined ? code : target);
}

} // namespace tools
