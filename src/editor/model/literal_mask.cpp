// TLiteralMask: references held as text hidden from a command and found in its result.
#include "editor/model/literal_mask.h"

#include <array>
#include <cctype>

#include "editor/model/memo_source.h"
#include "foundation/str_search.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// A byte no reader takes for punctuation, a blank or a letter of another case.
bool NeutralByte(unsigned char b) {
    // Every condition must hold: the bytes 0xA0 and 0xAD are ruled out by value, and a byte that
    // either case conversion would alter is refused, since a command that changes case could then
    // turn the marker into another byte.
    return b >= 0x80 && b != 0xA0 && b != 0xAD && foundation::UpCaseChar(static_cast<char>(b)) == static_cast<char>(b) &&
           foundation::LowCaseChar(static_cast<char>(b)) == static_cast<char>(b);
}

} // namespace

// On false `picked` may already hold one byte, so its content counts only when the answer is true.
bool PickUnusedNeutralBytes(std::string_view text, char (&picked)[2]) {
    std::array<bool, 256> used{};
    for (const char c : text) used[static_cast<unsigned char>(c)] = true;
    // Bytes the page leaves undefined first: a text seldom holds them.
    const platform::CodePage& page = platform::AnsiCodePageTable();
    int count = 0;
    // The first pass takes only bytes the code page does not map, the second takes mapped ones
    // too, and only if two have not been found yet.
    for (const bool undefinedOnly : {true, false})
        for (int b = 0x80; b < 0x100 && count < 2; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (used[byte] || !NeutralByte(byte) || (undefinedOnly && page.IsMapped(byte))) continue;
            // Marking the pick as used keeps the second pick, in this pass or the next, from being
            // the same byte.
            used[byte] = true;
            picked[count++] = static_cast<char>(byte);
        }
    return count == 2;
}

TLiteralMask::TLiteralMask(std::string& text, const std::vector<size_t>& offsets, TLiteralForm form) {
    if (offsets.empty()) return;
    if (form == TLiteralForm::Ascii) {
        // A word the text does not hold, then the reference's number, then the word again.
        for (int k = 0; word_.empty() || text.find(word_) != std::string::npos; ++k) word_ = "zqLit" + std::to_string(k) + "q";
        std::string out;
        size_t from = 0;
        // Needs ascending offsets that each stand at the start of a reference: the text between
        // two references is copied from `from`, the end of the one before. With "a&#20013;b" and
        // offset 1 the result is "azqLit0q0zqLit0qb", and refs_[0] keeps "&#20013;".
        for (const size_t at : offsets) {
            const size_t length = static_cast<size_t>(CharacterReferenceAt(text, at));
            out.append(text, from, at - from);
            refs_.push_back(text.substr(at, length));
            out += word_ + std::to_string(refs_.size() - 1) + word_;
            from = at + length;
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
        return;
    }
    char picked[2] = {0, 0};
    // When this fails open_ stays 0, so Active() answers false and Restore leaves the text alone.
    if (!PickUnusedNeutralBytes(text, picked)) return;  // a text holding every such byte: the references go as they are
    open_ = picked[0];
    close_ = picked[1];
    for (const size_t at : offsets) {
        const size_t length = static_cast<size_t>(CharacterReferenceAt(text, at));
        // Only the first two bytes and the last one change, so "&#20013;" keeps its 8 bytes and
        // its digits, and the offsets still to come stay right.
        text[at] = text[at + 1] = open_;
        text[at + length - 1] = close_;
    }
}

// Works from what the command left: a reference it dropped is not reported, and one it repeated is
// put back and reported at each place.
std::vector<size_t> TLiteralMask::Restore(std::string& text) const {
    std::vector<size_t> found;
    if (!word_.empty()) {
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(word_); at != std::string::npos; at = text.find(word_, at + 1)) {
            size_t end = at + word_.size();
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            // Without digits, or without the word again after them, this is no hidden reference,
            // and the search goes on one character further.
            if (end == at + word_.size() || text.compare(end, word_.size(), word_) != 0) continue;
            const size_t index = std::stoul(text.substr(at + word_.size(), end - at - word_.size()));
            if (index >= refs_.size()) continue;
            out.append(text, from, at - from);
            // The offset is taken in `out`, not in `text`, because the references put back are not
            // as long as the words that hid them.
            found.push_back(out.size());
            out += refs_[index];
            from = end + word_.size();
            // The loop searches from at + 1, which is now the first character after the closing
            // word.
            at = from - 1;
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
        return found;
    }
    if (!open_) return found;
    for (size_t at = text.find(open_); at != std::string::npos; at = text.find(open_, at + 1)) {
        if (at + 1 >= text.size() || text[at + 1] != open_) continue;
        size_t end = at + 2;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        // Two opening bytes count only with at least one letter or digit and then the closing byte
        // after them. Anything else stays as it is.
        if (end >= text.size() || text[end] != close_ || end == at + 2) continue;
        text[at] = '&';
        text[at + 1] = '#';
        text[end] = ';';
        found.push_back(at);
        at = end;
    }
    return found;
}

} // namespace editor
