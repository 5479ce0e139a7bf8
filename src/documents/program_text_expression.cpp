// Regular expressions as they read the program's text: the rewriting of a typed expression
// and the classes of characters outside the code page it checks stand-ins against.
#include "documents/program_text_expression.h"

#include <QChar>

#include "documents/character_stand_ins.h"
#include "editor/model/letter_case.h"
#include "editor/model/memo_source.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace documents {

namespace {

// PCRE2's [:graph:] with Unicode properties: letters, marks, numbers, punctuation, symbols
// and the format characters but a few.
bool IsGraph(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return false;
    case QChar::Other_Format: return c != 0x061C && c != 0x180E && !(c >= 0x2066 && c <= 0x2069);
    default: return true;
    }
}

TStandInClass::TKind PosixKind(std::string_view name) {
    static const std::pair<std::string_view, TStandInClass::TKind> names[] = {
        {"word", TStandInClass::Word},   {"space", TStandInClass::Space}, {"digit", TStandInClass::Digit},
        {"alpha", TStandInClass::Alpha}, {"alnum", TStandInClass::Alnum}, {"upper", TStandInClass::Upper},
        {"lower", TStandInClass::Lower}, {"punct", TStandInClass::Punct}, {"graph", TStandInClass::Graph},
        {"print", TStandInClass::Print}, {"blank", TStandInClass::Blank}, {"cntrl", TStandInClass::Cntrl}};
    for (const auto& [n, kind] : names)
        if (n == name) return kind;
    return TStandInClass::Other;
}

// A stand-in in the text: "&#" with a decimal or hexadecimal number and ";". Whether it is
// one (and not a reference the text holds as written) the callout after it says.
constexpr std::string_view kStandIn = "&\\#(?:[0-9]{1,7}|[xX][0-9a-fA-F]{1,6});";

std::string Callout(size_t n) { return "(?C{" + std::to_string(n) + "})"; }

// A stand-in the callout n accepts, in the fixed-length alternatives a look-behind needs;
// each alternative starts with '|'.
std::string StandInBehind(size_t n) {
    std::string out;
    for (int d = 1; d <= 7; ++d) out += "|&\\#[0-9]{" + std::to_string(d) + "};" + Callout(n);
    for (int h = 1; h <= 6; ++h) out += "|&\\#[xX][0-9a-fA-F]{" + std::to_string(h) + "};" + Callout(n);
    return out;
}

// The bytes of the page whose characters are (or, `negated`, are not) of a kind, as the
// members of a class ("\x09\x20\xA0"): PCRE2 reads \h, \v and [:alpha:] of single bytes
// by its own lists (0x85 as a line break), not the page's characters.
std::string PageBytesOfKind(TStandInClass::TKind kind, bool negated, bool caseless = false);

constexpr size_t kAnyStandIn = 1, kWordStandIn = 2, kOtherStandIn = 3, kWholeStandIns = 4, kFirstClass = 10;

std::string StandIn(size_t callout) { return std::string(kStandIn) + Callout(callout); }
// A single byte of the text that is no stand-in's '&'.
std::string NotAStandIn() { return "(?!" + StandIn(kAnyStandIn) + ")"; }
std::string HexByte(unsigned char b) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("\\x") + digits[b >> 4] + digits[b & 15];
}

class TTranslator {
public:
    TTranslator(std::string_view e, bool caseless, bool extended) : e_(e), caseless_(caseless), extended_(extended) {}

    TProgramExpression Run(bool wholeWords) {
        const std::string wordByte = "[^\\W_]";
        if (wholeWords) Emit("(?<!" + wordByte + StandInBehind(kWordStandIn) + ")(?:", 0);
        while (i_ < e_.size()) Step();
        if (wholeWords) Emit(")(?!" + wordByte + "|" + StandIn(kWordStandIn) + ")", e_.size());
        return std::move(out_);
    }

private:
    void Emit(std::string_view s, size_t origin) {
        out_.Pattern += s;
        out_.Origin.insert(out_.Origin.end(), s.size(), origin);
    }
    void Copy(size_t n) {
        n = std::min(n, e_.size() - i_);
        for (size_t k = 0; k < n; ++k) {
            out_.Pattern += e_[i_ + k];
            out_.Origin.push_back(i_ + k);
        }
        i_ += n;
    }
    size_t AddClass(TStandInClass c) {
        c.Caseless = caseless_;
        out_.Classes.push_back(std::move(c));
        return kFirstClass + out_.Classes.size() - 1;
    }
    // The bytes of the page holding the other letter case of a character outside it.
    std::string CaseVariantBytes(char32_t c) const {
        std::string out;
        if (!caseless_) return out;
        const platform::CodePage& page = platform::AnsiCodePageTable();
        for (const char32_t v : {QChar::toLower(c), QChar::toUpper(c), QChar::toCaseFolded(c)})
            if (const int b = page.EncodeChar(v); b >= 0 && out.find(HexByte(static_cast<unsigned char>(b))) == std::string::npos)
                out += HexByte(static_cast<unsigned char>(b));
        return out;
    }
    int ReferenceAt(size_t at) const { return e_[at] == '&' ? editor::CharacterReferenceAt(e_, at) : 0; }
    char32_t ReferenceValue(size_t at) const {
        char32_t value = 0;
        platform::ParseCharReference(e_, at, value);
        return value;
    }

    void Step() {
        const size_t at = i_;
        const char c = e_[i_];
        if (c == '\\' && i_ + 1 < e_.size()) {
            Escape();
            return;
        }
        if (c == '[') {
            Class();
            return;
        }
        if (c == '.') {
            ++i_;
            if (i_ < e_.size() && (e_[i_] == '*' || e_[i_] == '+')) {
                // Any run of characters is any run of bytes that ends at no place inside a
                // stand-in: the bytes repeat at the speed of one byte, with no place on the
                // stack for each (a group would need one).
                Emit(".", at);
                Copy(i_ + 1 < e_.size() && (e_[i_ + 1] == '?' || e_[i_ + 1] == '+') ? 2 : 1);
                Emit(Callout(kWholeStandIns), at);
                return;
            }
            Emit("(?:" + StandIn(kAnyStandIn) + "|" + NotAStandIn() + ".)", at);
            return;
        }
        if (c == '(' && e_.substr(i_, 3) == "(?#") {
            const size_t close = e_.find(')', i_);
            Copy(close == std::string_view::npos ? e_.size() - i_ : close + 1 - i_);
            return;
        }
        if (c == '#' && extended_) {
            const size_t end = e_.find_first_of("\r\n", i_);
            Copy(end == std::string_view::npos ? e_.size() - i_ : end - i_);
            return;
        }
        if (c == '&' && !ReferenceAt(i_)) {
            Emit("(?:" + NotAStandIn() + "&)", at);  // never the first character of a stand-in
            ++i_;
            return;
        }
        if (caseless_ && static_cast<unsigned char>(c) == 0xFF) {
            // PCRE2 takes the code unit 0xFF for one of a single case when it opens or ends a
            // match (ÿ would not find Ÿ under windows-1252): both cases are named.
            if (const char other = editor::ByteInCase(c, true); other != c) {
                Emit("(?:\\xFF|" + HexByte(static_cast<unsigned char>(other)) + ")", at);
                ++i_;
                return;
            }
        }
        if (const int n = ReferenceAt(i_)) {
            TStandInClass one;
            const char32_t value = ReferenceValue(i_);
            one.Ranges.push_back({value, value});
            const std::string bytes = CaseVariantBytes(value);
            Emit("(?:" + StandIn(AddClass(std::move(one))) + (bytes.empty() ? "" : "|[" + bytes + "]") + ")", at);
            i_ += static_cast<size_t>(n);
            return;
        }
        Copy(1);
    }

    // A class escape (\s, \h, \v and their negations): the bytes it takes, or a stand-in of
    // a character of its kind.
    void KindEscape(char k, TStandInClass::TKind kind, bool negated, size_t at) {
        TStandInClass cls;
        cls.Kinds.push_back({kind, negated});
        const std::string stand = StandIn(AddClass(std::move(cls)));
        const bool listed = kind == TStandInClass::HorizontalSpace || kind == TStandInClass::VerticalSpace;
        const std::string bytes = listed ? "[" + PageBytesOfKind(kind, negated) + "]" : std::string("\\") + k;
        Emit("(?:" + (negated ? NotAStandIn() : std::string()) + bytes + "|" + stand + ")", at);
    }

    void Escape() {
        const size_t at = i_;
        const char k = e_[i_ + 1];
        switch (k) {
        case 'w': Emit("(?:\\w|" + StandIn(kWordStandIn) + ")", at); break;
        case 'W': Emit("(?:" + NotAStandIn() + "\\W|" + StandIn(kOtherStandIn) + ")", at); break;
        case 'D':
            Emit("(?:" + NotAStandIn() + "\\" + k + "|" + StandIn(kAnyStandIn) + ")", at);
            break;
        case 's':
        case 'S': KindEscape(k, TStandInClass::Space, k == 'S', at); break;
        case 'h':
        case 'H': KindEscape(k, TStandInClass::HorizontalSpace, k == 'H', at); break;
        case 'v':
        case 'V': KindEscape(k, TStandInClass::VerticalSpace, k == 'V', at); break;
        case 'b':
        case 'B': {
            const std::string before = "\\w" + StandInBehind(kWordStandIn);
            const std::string after = "\\w|" + StandIn(kWordStandIn);
            const std::string ahead = k == 'b' ? "(?!" : "(?=";
            const std::string notAhead = k == 'b' ? "(?=" : "(?!";
            Emit("(?:(?<=" + before + ")" + ahead + after + ")|(?<!" + before + ")" + notAhead + after + "))", at);
            break;
        }
        case 'Q': {
            const size_t end = e_.find("\\E", i_ + 2);
            Copy(end == std::string_view::npos ? e_.size() - i_ : end + 2 - i_);
            return;
        }
        case '&': Emit("(?:" + NotAStandIn() + "&)", at); break;
        default: Copy(2); return;
        }
        i_ += 2;
    }

    // One element of a class: a byte (its code point in `value`), a stand-in, or an escape.
    enum class TElement { Byte, StandIn, Kind, Escape };
    TElement Element(size_t& at, char32_t& value, std::string& text, TStandInClass& cls) {
        const platform::CodePage& page = platform::AnsiCodePageTable();
        text.clear();
        if (e_[at] == '\\' && at + 1 < e_.size()) {
            const char k = e_[at + 1];
            text = e_.substr(at, 2);
            at += 2;
            switch (k) {
            case 'w': case 'W': cls.Kinds.push_back({TStandInClass::Word, k == 'W'}); return TElement::Kind;
            case 's': case 'S': cls.Kinds.push_back({TStandInClass::Space, k == 'S'}); return TElement::Kind;
            case 'd': case 'D': cls.Kinds.push_back({TStandInClass::Digit, k == 'D'}); return TElement::Kind;
            case 'h': case 'H':
                cls.Kinds.push_back({TStandInClass::HorizontalSpace, k == 'H'});
                text = PageBytesOfKind(TStandInClass::HorizontalSpace, k == 'H');
                return TElement::Kind;
            case 'v': case 'V':
                cls.Kinds.push_back({TStandInClass::VerticalSpace, k == 'V'});
                text = PageBytesOfKind(TStandInClass::VerticalSpace, k == 'V');
                return TElement::Kind;
            default: break;
            }
            // \x{..} and friends: to the closing brace.
            if (at < e_.size() && e_[at] == '{' && (k == 'x' || k == 'o' || k == 'N' || k == 'p' || k == 'P')) {
                const size_t close = e_.find('}', at);
                const size_t end = close == std::string_view::npos ? e_.size() : close + 1;
                text += e_.substr(at, end - at);
                at = end;
            }
            if (k >= 0x20 && k < 0x7F && !((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))) {
                value = static_cast<unsigned char>(k);  // an escaped symbol is itself
                return TElement::Byte;
            }
            return TElement::Escape;
        }
        if (const int n = ReferenceAt(at)) {
            value = ReferenceValue(at);
            text = e_.substr(at, static_cast<size_t>(n));
            at += static_cast<size_t>(n);
            return TElement::StandIn;
        }
        value = page.DecodeByte(static_cast<unsigned char>(e_[at]));
        text = e_.substr(at, 1);
        ++at;
        return TElement::Byte;
    }

    void Class() {
        const size_t start = i_;
        size_t at = i_ + 1;
        TStandInClass cls;
        cls.Negated = at < e_.size() && e_[at] == '^';
        if (cls.Negated) ++at;
        std::string bytes;  // the class over the bytes, without its brackets and '^'
        bool standIns = false;
        bool first = true;
        const platform::CodePage& page = platform::AnsiCodePageTable();
        while (at < e_.size() && (e_[at] != ']' || first)) {
            first = false;
            if (e_[at] == '[' && at + 1 < e_.size() && e_[at + 1] == ':') {
                const size_t close = e_.find(":]", at + 2);
                if (close != std::string_view::npos) {
                    std::string_view name = e_.substr(at + 2, close - at - 2);
                    const bool negated = !name.empty() && name.front() == '^';
                    if (negated) name.remove_prefix(1);
                    cls.Kinds.push_back({PosixKind(name), negated});
                    // PCRE2 makes [:alpha:] of the word characters, the page's numbers (½) too, and
                    // so [:upper:] and [:lower:] without letter case.
                    const TStandInClass::TKind kind = PosixKind(name);
                    const bool listed = kind == TStandInClass::Alpha ||
                                        (caseless_ && (kind == TStandInClass::Upper || kind == TStandInClass::Lower));
                    bytes += listed ? PageBytesOfKind(kind == TStandInClass::Alpha ? kind : TStandInClass::Upper, negated, caseless_)
                                    : std::string(e_.substr(at, close + 2 - at));
                    at = close + 2;
                    continue;
                }
            }
            char32_t low = 0;
            std::string text;
            const TElement a = Element(at, low, text, cls);
            if (a == TElement::StandIn) standIns = true;
            const bool range = (a == TElement::Byte || a == TElement::StandIn) && at + 1 < e_.size() &&
                               e_[at] == '-' && e_[at + 1] != ']';
            if (!range) {
                if (a == TElement::StandIn) {
                    cls.Ranges.push_back({low, low});
                    bytes += CaseVariantBytes(low);
                } else {
                    bytes += text;
                    if (caseless_ && text == "\xFF" && editor::ByteInCase('\xFF', true) != '\xFF')
                        bytes += HexByte(static_cast<unsigned char>(editor::ByteInCase('\xFF', true)));
                }
                continue;
            }
            size_t next = at + 1;
            char32_t high = 0;
            std::string highText;
            TStandInClass ignored;
            const TElement b = Element(next, high, highText, ignored);
            if (b != TElement::Byte && b != TElement::StandIn) {
                // "[a-\d]": PCRE2 judges it.
                bytes += text;
                continue;
            }
            at = next;
            if (a == TElement::Byte && b == TElement::Byte && low < 0x80 && high < 0x80) {
                bytes += text + "-" + highText;
                continue;
            }
            // A range with a letter of the page or a stand-in at an end holds the characters
            // between its ends in Unicode order, as a person reads it, not the code page's bytes
            // between: the bytes of those characters, and the stand-ins of the others.
            standIns = true;
            if (low > high) {
                bytes += "\\x02-\\x01";  // out of order: PCRE2 reports it
                continue;
            }
            cls.Ranges.push_back({low, high});
            for (int byte = 0; byte < 256; ++byte) {
                const char32_t u = page.DecodeByte(static_cast<unsigned char>(byte));
                if (u >= low && u <= high) bytes += HexByte(static_cast<unsigned char>(byte));
            }
        }
        const size_t end = std::min(at + 1, e_.size());  // past the ']'
        // A class that may take an '&' takes no stand-in's first character either.
        // A class of the byte 0xFF alone names its other case too (see Step).
        const bool yDiaeresis = caseless_ && e_.substr(start, end - start).find('\xFF') != std::string_view::npos;
        if (!standIns && !yDiaeresis && !cls.Negated && cls.Kinds.empty() &&
            e_.substr(start, end - start).find('&') == std::string_view::npos) {
            Copy(end - i_);
            return;
        }
        std::string byteClass;
        if (!bytes.empty()) {
            // A '^' or ']' the stand-ins left first reads as itself.
            if (bytes.front() == '^' || bytes.front() == ']') bytes.insert(0, "\\");
            byteClass = std::string(cls.Negated ? "[^" : "[") + bytes + "]";
        } else if (cls.Negated) {
            byteClass = "[\\s\\S]";
        }
        const size_t callout = AddClass(std::move(cls));
        Emit("(?:" + (byteClass.empty() ? std::string() : NotAStandIn() + byteClass + "|") + StandIn(callout) + ")",
             start);
        i_ = end;
    }

    std::string_view e_;
    bool caseless_;
    bool extended_;
    size_t i_ = 0;
    TProgramExpression out_;
};

std::string PageBytesOfKind(TStandInClass::TKind kind, bool negated, bool caseless) {
    const platform::CodePage& page = platform::AnsiCodePageTable();
    std::string out;
    for (int b = 0; b < 256;) {
        const auto takes = [&](int byte) {
            return CharacterHasKind(page.DecodeByte(static_cast<unsigned char>(byte)), kind, caseless) != negated;
        };
        if (!takes(b)) {
            ++b;
            continue;
        }
        int e = b;
        while (e + 1 < 256 && takes(e + 1)) ++e;
        out += HexByte(static_cast<unsigned char>(b));
        if (e > b) out += "-" + HexByte(static_cast<unsigned char>(e));
        b = e + 1;
    }
    return out;
}

} // namespace

bool TStandInClass::Contains(char32_t character) const {
    bool hit = false;
    const char32_t variants[] = {character, Caseless ? QChar::toLower(character) : character,
                                 Caseless ? QChar::toUpper(character) : character,
                                 Caseless ? QChar::toCaseFolded(character) : character};
    for (const auto& [low, high] : Ranges)
        for (const char32_t v : variants)
            if (v >= low && v <= high) hit = true;
    for (const auto& [kind, negated] : Kinds)
        if (CharacterHasKind(character, kind, Caseless) != negated) hit = true;
    return hit != Negated;
}

bool CharacterHasKind(char32_t c, TStandInClass::TKind kind, bool caseless) {
    switch (kind) {
    case TStandInClass::Word: return StandInIsWordCharacter(c) || c == '_';
    case TStandInClass::Space: return QChar::isSpace(c);
    case TStandInClass::Digit: return c >= '0' && c <= '9';  // \d and [:digit:] are ASCII digits, all in the page
    case TStandInClass::Alpha: return QChar::isLetter(c);
    case TStandInClass::Alnum: return QChar::isLetterOrNumber(c);
    case TStandInClass::Upper: return QChar::isUpper(c) || (caseless && QChar::isLower(c));
    case TStandInClass::Lower: return QChar::isLower(c) || (caseless && QChar::isUpper(c));
    // Punctuation, and the symbols of ASCII only ("→" and "€" are no punctuation).
    case TStandInClass::Punct: return QChar::isPunct(c) || (c < 0x80 && QChar::isSymbol(c));
    case TStandInClass::Graph: return IsGraph(c);
    case TStandInClass::Print: return IsGraph(c) || QChar::category(c) == QChar::Separator_Space;
    case TStandInClass::Blank: return c == '\t' || QChar::category(c) == QChar::Separator_Space;
    case TStandInClass::Cntrl: return QChar::category(c) == QChar::Other_Control;
    case TStandInClass::Other: return false;
    // PCRE2's own lists of \h and \v.
    case TStandInClass::HorizontalSpace:
        return c == '\t' || c == ' ' || c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200A) ||
               c == 0x202F || c == 0x205F || c == 0x3000;
    case TStandInClass::VerticalSpace: return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    }
    return false;
}

TProgramExpression TranslateProgramExpression(std::string_view expression, bool ignoreCase, bool extended,
                                              bool wholeWords) {
    return TTranslator(expression, ignoreCase, extended).Run(wholeWords);
}

bool HoldsStandIn(std::string_view text) {
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1))
        if (editor::CharacterReferenceAt(text, at) > 0) return true;
    return false;
}

std::string PlainTextExpression(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const int n = c == '&' ? editor::CharacterReferenceAt(text, i) : 0) {
            // Typed, the reference and its character read alike: either the character (a
            // stand-in) or the reference written out as text.
            out += "(?:";
            out.append(text, i, static_cast<size_t>(n));
            out += "|&";
            for (size_t k = i + 1; k < i + static_cast<size_t>(n); ++k) {
                if (text[k] == '#') out += '\\';
                out += text[k];
            }
            out += ')';
            i += static_cast<size_t>(n) - 1;
        } else if (std::string_view("\\^$.|?*+()[]{}#").find(c) != std::string_view::npos) {
            out += '\\';
            out += c;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            out += HexByte(static_cast<unsigned char>(c));  // no syntax mode reads it away
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace documents
