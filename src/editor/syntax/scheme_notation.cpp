// The object-description notation of scheme files, read into a tree of properties.
#include "editor/syntax/scheme_notation.h"

#include <algorithm>
#include <cstdint>

#include "platform/ansi_text.h"

namespace editor {

// Turns scheme text into a tree of properties by recursive descent, and quotes strings for
// writing. Reader cuts tokens on demand with Next, looks ahead with Peek, and its ReadObject,
// ReadProperty and ReadValue call one another as the text nests. They share one position, line
// number and nesting depth, so each must consume exactly its own part before returning. Faults
// raise ESchemeFormatError through Fail, and no partial tree is returned. SameIdent folds only
// A-Z, independent of locale, and other bytes must match exactly.
bool SameIdent(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

namespace {

// Serves one pass over one text: the position only moves forward, apart from the rewinding in
// Peek, so each text needs a new Reader. It holds a view, so the text must stay alive until
// ReadRoot returns.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    // The root object's properties (its class and name are read and ignored).
    std::vector<TNotationProp> ReadRoot() {
        std::vector<TNotationProp> props;
        // Reading stops at the root's own "end"; whatever follows it is not looked at.
        ReadObject(&props);
        return props;
    }

private:
    enum TokKind { tEnd, tIdent, tNumber, tString, tSymbol };
    // For identifiers and numbers the text is the source spelling, for strings the decoded
    // content. The symbol is set only for tSymbol. A default Tok means the end of the text.
    struct Tok {
        TokKind kind = tEnd;
        AnsiString text;
        char symbol = 0;
    };

    // Lists, collections and objects nest through recursion: a bound keeps a damaged or
    // hostile file from exhausting the stack. Real schemes nest three or four levels.
    static constexpr int kMaxNesting = 32;
    class NestingGuard {
    public:
        explicit NestingGuard(Reader& r) : r_(r) {
            // The test comes before the increment: when a constructor throws, its destructor does
            // not run, so counting first would leave depth_ one too high. The root object takes
            // level 1 and each value inside it one more; level 32 is accepted, the next one fails.
            if (r_.depth_ >= kMaxNesting) r_.Fail("Nesting too deep");
            ++r_.depth_;
        }
        ~NestingGuard() { --r_.depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Reader& r_;
    };

    // The number is that of the line reading has reached, which is why SkipBlanks counts line
    // feeds and Peek puts line_ back.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ESchemeFormatError("Line " + std::to_string(line_) + ": " + what);
    }

    void SkipBlanks() {
        // Every byte up to 32 counts as blank, control characters included. Without the unsigned
        // cast, bytes from 128 up could compare as negative and be skipped as well.
        while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= 32) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }

    static bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    // The dot is allowed after the first character, so a dotted property path arrives as a single
    // token.
    static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    // The -1 for a character that is no hexadecimal digit also serves the callers as their stop
    // test.
    static int HexValue(char c) {
        if (Digit(c)) return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    // One character code after "#": decimal or "$" hexadecimal.
    void AppendCode(AnsiString& out) {
        std::uint64_t n = 0;
        bool any = false;
        if (i_ < s_.size() && s_[i_] == '$') {
            ++i_;
            while (i_ < s_.size() && HexValue(s_[i_]) >= 0) {
                // Clamping at every step keeps a long run of digits from wrapping round to a
                // small, valid code; the clamped value is above 0x10FFFF and is refused below.
                n = std::min<std::uint64_t>(n * 16 + std::uint64_t(HexValue(s_[i_++])), 0x7FFFFFFF);
                any = true;
            }
        } else {
            while (i_ < s_.size() && Digit(s_[i_])) {
                n = std::min<std::uint64_t>(n * 10 + std::uint64_t(s_[i_++] - '0'), 0x7FFFFFFF);
                any = true;
            }
        }
        if (!any) Fail("Invalid character code");
        // The size of the code picks its form: #65 and #$41 both give the byte "A", #8364 goes
        // through the conversion from UTF-16, and #128512, too large for one UTF-16 unit, becomes
        // the text "&#128512;".
        if (n <= 255) {
            out += static_cast<char>(n);
        } else if (n <= 0xFFFF) {
            out += platform::Utf16ToAnsi(std::u16string(1, static_cast<char16_t>(n)));
        } else if (n <= 0x10FFFF) {
            out += "&#" + std::to_string(n) + ";";
        } else {
            Fail("Invalid character code");
        }
    }

    Tok Next() {
        SkipBlanks();
        Tok t;
        if (i_ >= s_.size()) return t;
        const char c = s_[i_];
        if (IdentStart(c)) {
            const std::size_t from = i_;
            while (i_ < s_.size() && IdentChar(s_[i_])) ++i_;
            t.kind = tIdent;
            t.text.assign(s_.substr(from, i_ - from));
        } else if (Digit(c) || c == '$' || ((c == '-' || c == '+') && i_ + 1 < s_.size() && (Digit(s_[i_ + 1]) || s_[i_ + 1] == '$'))) {
            const std::size_t from = i_;
            if (c == '-' || c == '+') ++i_;
            if (i_ < s_.size() && s_[i_] == '$') {
                ++i_;
                while (i_ < s_.size() && HexValue(s_[i_]) >= 0) ++i_;
            } else {
                // A sign inside the number is taken only right after an exponent letter, so 1.5e-3
                // is one token while 1-3 ends after the 1.
                while (i_ < s_.size() && (Digit(s_[i_]) || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E' ||
                                          ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E'))))
                    ++i_;
            }
            t.kind = tNumber;
            t.text.assign(s_.substr(from, i_ - from));
        } else if (c == '\'' || c == '#') {
            t.kind = tString;
            // Quoted runs and codes that touch form one string: 'a'#13'b' is three characters. A
            // blank between them ends the token, and then only "+" can join the pieces.
            while (i_ < s_.size() && (s_[i_] == '\'' || s_[i_] == '#')) {
                if (s_[i_] == '#') {
                    ++i_;
                    AppendCode(t.text);
                    continue;
                }
                ++i_;
                for (;;) {
                    // A string may not run over a line end, so a missing quote is reported on its
                    // own line instead of swallowing the lines after it.
                    if (i_ >= s_.size() || s_[i_] == '\r' || s_[i_] == '\n') Fail("Unterminated string");
                    if (s_[i_] == '\'') {
                        // Two apostrophes inside a run stand for one, so 'it''s' reads as it's; a
                        // single one closes the run.
                        if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                            t.text += '\'';
                            i_ += 2;
                            continue;
                        }
                        ++i_;
                        break;
                    }
                    t.text += s_[i_++];
                }
            }
        } else {
            t.kind = tSymbol;
            t.symbol = c;
            ++i_;
        }
        return t;
    }

    // Scans the token in full and then rewinds both position and line. Restoring only the position
    // would count the line feeds before the token twice. A malformed token raises its error
    // already here.
    Tok Peek() {
        const std::size_t i = i_;
        const int line = line_;
        Tok t = Next();
        i_ = i;
        line_ = line;
        return t;
    }

    bool IsWord(const Tok& t, std::string_view word) const { return t.kind == tIdent && SameIdent(t.text, word); }

    void Expect(char symbol) {
        const Tok t = Next();
        if (t.kind != tSymbol || t.symbol != symbol) Fail(std::string("'") + symbol + "' expected");
    }

    void ReadObject(std::vector<TNotationProp>* props) {
        const NestingGuard nested(*this);
        const Tok head = Next();
        if (!(IsWord(head, "object") || IsWord(head, "inherited") || IsWord(head, "inline"))) Fail("'object' expected");
        if (Next().kind != tIdent) Fail("Identifier expected");
        // Both "object Class" and "object Name: Class" are accepted, each with an optional index
        // such as [2]. These parts are checked for form and dropped.
        if (Peek().kind == tSymbol && Peek().symbol == ':') {
            Next();
            if (Next().kind != tIdent) Fail("Identifier expected");
        }
        if (Peek().kind == tSymbol && Peek().symbol == '[') {
            Next();
            if (Next().kind != tNumber) Fail("Number expected");
            Expect(']');
        }
        for (;;) {
            const Tok t = Peek();
            // Without this test a text that breaks off would only be reported as a missing
            // identifier by ReadProperty.
            if (t.kind == tEnd) Fail("'end' expected");
            if (IsWord(t, "end")) {
                Next();
                return;
            }
            if (IsWord(t, "object") || IsWord(t, "inherited") || IsWord(t, "inline")) {
                // The null list makes the inner call check the notation in full but keep nothing,
                // so a fault inside an ignored object still stops the reading.
                ReadObject(nullptr);  // nested objects: read and ignored
                continue;
            }
            TNotationProp p = ReadProperty();
            if (props) props->push_back(std::move(p));
        }
    }

    TNotationProp ReadProperty() {
        const Tok name = Next();
        if (name.kind != tIdent) Fail("Identifier expected");
        Expect('=');
        return TNotationProp{name.text, ReadValue()};
    }

    TNotationValue ReadValue() {
        // Nested lists and collections come back through here, so guarding this method and
        // ReadObject bounds all of the recursion.
        const NestingGuard nested(*this);
        Tok t = Next();
        TNotationValue v;
        switch (t.kind) {
        case tNumber: {
            v.kind = TNotationValue::kInt;
            std::string_view n = t.text;
            bool negative = false;
            if (n[0] == '-' || n[0] == '+') {
                negative = n[0] == '-';
                n.remove_prefix(1);
            }
            const bool hex = !n.empty() && n[0] == '$';
            if (hex) n.remove_prefix(1);
            // Hexadecimal is ruled out first because "e" is one of its digits: $1E is the integer
            // 30, while 1E5 is a float. For a float only the kind is recorded; its value is not
            // kept.
            if (!hex && n.find_first_of(".eE") != std::string_view::npos) {
                v.kind = TNotationValue::kFloat;
                return v;
            }
            // Reached by a lone "$", which Next accepts as a number without digits.
            if (n.empty()) Fail("Number expected");
            std::uint64_t x = 0;
            bool overflow = false;
            for (char c : n) {
                const std::uint64_t d = std::uint64_t(hex ? HexValue(c) : c - '0');
                // The flag stays set once raised, since x has wrapped by then and may look small
                // again. The digits are still walked to the end.
                overflow = overflow || __builtin_mul_overflow(x, std::uint64_t(hex ? 16 : 10), &x) ||
                           __builtin_add_overflow(x, d, &x);
            }
            // The magnitude of the lowest value is one more than the highest: negate unsigned.
            const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
            if (overflow || x > limit) {
                // Too large a number is no fault of the notation: i stays 0 and the flag tells the
                // user of the value not to rely on it.
                v.fitsInt64 = false;
                return v;
            }
            // For -9223372036854775808 x is 2^63; 0 - x in unsigned arithmetic gives 2^63 again,
            // whose bits are the lowest signed value. Negating a signed number of that size would
            // overflow.
            v.i = static_cast<std::int64_t>(negative ? 0 - x : x);
            return v;
        }
        case tString:
            v.kind = TNotationValue::kString;
            v.text = std::move(t.text);
            // Pieces joined by "+" may stand on separate lines, because Next skips the blanks
            // between tokens.
            while (Peek().kind == tSymbol && Peek().symbol == '+') {
                Next();
                Tok more = Next();
                if (more.kind != tString) Fail("String expected");
                v.text += more.text;
            }
            return v;
        case tIdent:
            v.kind = TNotationValue::kIdent;
            v.text = std::move(t.text);
            return v;
        case tSymbol:
            break;
        case tEnd:
            Fail("Unexpected end of file");
        }
        switch (t.symbol) {
        case '[':
            v.kind = TNotationValue::kSet;
            for (Tok m = Next();; m = Next()) {
                if (m.kind == tSymbol && m.symbol == ']') break;
                // Commas are simply passed over, so [a b] and [a, b] give the same members.
                // Numbers are kept as their source text.
                if (m.kind == tSymbol && m.symbol == ',') continue;
                if (m.kind != tIdent && m.kind != tNumber) Fail("']' expected");
                v.members.push_back(m.text);
            }
            return v;
        case '<':
            v.kind = TNotationValue::kCollection;
            for (Tok m = Next();; m = Next()) {
                if (m.kind == tSymbol && m.symbol == '>') break;
                if (!IsWord(m, "item")) Fail("'item' expected");
                if (Peek().kind == tSymbol && Peek().symbol == '[') {
                    Next();
                    if (Next().kind != tNumber) Fail("Number expected");
                    Expect(']');
                }
                // Each item collects its properties up to its own "end". An item without any is
                // still added as an empty list, so positions in the collection hold.
                std::vector<TNotationProp> item;
                for (;;) {
                    const Tok p = Peek();
                    if (p.kind == tEnd) Fail("'end' expected");
                    if (IsWord(p, "end")) {
                        Next();
                        break;
                    }
                    item.push_back(ReadProperty());
                }
                v.items.push_back(std::move(item));
            }
            return v;
        case '(':
            v.kind = TNotationValue::kList;
            while (!(Peek().kind == tSymbol && Peek().symbol == ')')) {
                if (Peek().kind == tEnd) Fail("')' expected");
                // The element is parsed to move past it correctly, brackets and strings included,
                // and its result is dropped.
                ReadValue();
            }
            Next();
            return v;
        case '{':
            v.kind = TNotationValue::kBinary;
            for (;;) {
                SkipBlanks();
                if (i_ >= s_.size()) Fail("'}' expected");
                const char c = s_[i_++];
                if (c == '}') break;
                // Only the digits are checked; they are neither paired into bytes nor stored.
                if (HexValue(c) < 0) Fail("Invalid binary value");
            }
            return v;
        default:
            Fail("Invalid property value");
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

} // namespace

std::vector<TNotationProp> ReadNotationRoot(std::string_view text) { return Reader(text).ReadRoot(); }

AnsiString QuoteValue(std::string_view value) {
    // Without this case the loop would write nothing at all and leave the property without a
    // value.
    if (value.empty()) return "''";
    AnsiString s;
    bool open = false;
    for (char c : value) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Codes stand outside the quotes, so an open run is closed first: it's becomes 'it'#39's'.
        // Bytes from 128 up are written as they are inside the quotes.
        if (u < 32 || c == '\'') {
            if (open) s += '\'';
            open = false;
            s += '#';
            s += std::to_string(u);
        } else {
            if (!open) s += '\'';
            open = true;
            s += c;
        }
    }
    if (open) s += '\'';
    return s;
}

} // namespace editor
