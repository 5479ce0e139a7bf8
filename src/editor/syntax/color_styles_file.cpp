// ".RGB" colour-style files: a style collection in the object notation of the scheme
// files, one root "object TPersHolder" whose property P holds the collection.
#include "editor/syntax/color_styles_file.h"
#include "editor/syntax/ascii_case.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

#include "editor/syntax/scheme_file.h"
#include "foundation/file_io.h"

namespace editor {

namespace {

using foundation::AnsiString;


// Converts a style collection to the text of an object file and back. Writing goes style by style
// and leaves out values that stand at their defaults. Reading runs through three stages: the Lexer
// cuts tokens on demand, the Parser builds a tree of named values from them, and ApplyStyleProp
// lays the values on fresh styles. Faulty syntax throws with its line number, while a well-formed
// value that does not suit its property is passed over; the caller's collection is replaced after
// the whole text has been read.
constexpr const char* kStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// The names are picked by the enumerator's value on writing, and their index becomes the
// enumerator on reading, so the order here must follow the enums. In kStyleNames the index is the
// bit number.
constexpr const char* kPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr const char* kUpdateNames[] = {"mcNone", "mcText", "mcSelection", "mcSearchMatch"};
// Bounds the recursion of ReadObject and ReadValue, so that deeply nested input ends in an error
// and not in an exhausted stack.
constexpr int kMaxNesting = 32;

void Line(AnsiString& out, int level, std::string_view text) {
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += text;
    out += "\r\n";
}

// Level 3 is the inside of an item, within P, within the object. What is left out here keeps, on
// reading, the value a newly added style has.
void WriteStyle(AnsiString& out, const TTextStyle& s) {
    const int l = 3;
    if (!s.Name().empty()) Line(out, l, "Name = " + QuoteValue(s.Name()));
    if (!s.UseMemoColor()) Line(out, l, "Color = " + ColorToText(s.Color()));
    if (!s.UseMemoFont()) {
        const TFont& f = s.Font();
        Line(out, l, "Font.Charset = " + CharsetToText(f.Charset));
        Line(out, l, "Font.Color = " + ColorToText(f.Color));
        Line(out, l, "Font.Height = " + std::to_string(f.Height));
        Line(out, l, "Font.Name = " + QuoteValue(f.Name));
        if (f.Pitch != TFontPitch::fpDefault) Line(out, l, AnsiString("Font.Pitch = ") + kPitchNames[static_cast<int>(f.Pitch)]);
        AnsiString set;
        // Bit k goes with kStyleNames[k]: a style of 5 is written as "[fsBold, fsUnderline]", and
        // 0 as "[]".
        for (int k = 0; k < 4; ++k) {
            if ((f.Style & (1u << k)) == 0) continue;
            if (!set.empty()) set += ", ";
            set += kStyleNames[k];
        }
        Line(out, l, "Font.Style = [" + set + "]");
    }
    if (s.UpdateMemoColors() != mcNone) Line(out, l, AnsiString("UpdateMemoColors = ") + kUpdateNames[s.UpdateMemoColors()]);
    if (!s.UseMemoColor()) Line(out, l, "UseMemoColor = False");
    if (!s.UseMemoFont()) Line(out, l, "UseMemoFont = False");
    if (s.UpperCase()) Line(out, l, "UpperCase = True");
}

// ---- reading: tokens, then a tree of properties, then the styles

struct Token {
    enum Kind { End, Ident, Int, Float, String, Symbol } kind = End;
    AnsiString text;
    // For an Int with fits false this is just the part taken in before the limit.
    long long value = 0;
    bool fits = true;  // an Int within 64 bits
    // The line the token starts on, for error messages.
    int line = 1;
};

// Moves forward through the text one token at a time; at the end each further call gives an End
// token. It views the text without copying it, so the text must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_];
        if (IsIdentStart(c)) {
            t.kind = Token::Ident;
            // Dots belong to the name, so "Font.Name" is one token and one property.
            while (pos_ < text_.size() && (IsIdentStart(text_[pos_]) || IsDigit(text_[pos_]) || text_[pos_] == '.'))
                t.text += text_[pos_++];
        } else if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) || c == '$') {
            // A sign is part of a number only right before a digit; any other '+' is the symbol
            // that joins strings, and any other '-' is an invalid character.
            ReadNumber(t);
        } else if (c == '\'' || c == '#') {
            ReadString(t);
        } else if (std::string_view("=<>[](){},+:").find(c) != std::string_view::npos) {
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            ++pos_;
        } else {
            Fail(line_, "Invalid character");
        }
        return t;
    }

    // Binary data in braces: hexadecimal digits up to "}".
    void SkipBinary() {
        // Works on raw characters, since digits such as 0A1F would not form sensible tokens. The
        // parser holds '{' as its current token, so pos_ stands right behind it.
        while (pos_ < text_.size() && text_[pos_] != '}') {
            const char c = text_[pos_++];
            if (c == '\n') ++line_;
            else if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ' ' && c != '\r' && c != '\t')
                Fail(line_, "Invalid binary value");
        }
        if (pos_ >= text_.size()) Fail(line_, "'}' expected");
        // Past the brace, so that the parser's next Advance reads what follows the data.
        ++pos_;
    }

    // Being noreturn, it can end a switch case or a branch without a return after it.
    [[noreturn]] static void Fail(int line, const std::string& what) {
        throw ETextStylesFormatError("Line " + std::to_string(line) + ": " + what);
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Line breaks are counted here and in SkipBinary; no token spans one, so the count
            // stays right.
            if (c == '\n') ++line_;
            else if (c != ' ' && c != '\t' && c != '\r') break;
            ++pos_;
        }
    }

    void ReadNumber(Token& t) {
        t.kind = Token::Int;
        // A digit is added only while the value is below this, which keeps it under 2^44 even for
        // hexadecimal and rules out overflow. Further digits are still consumed, so the number
        // stays one token, but they clear fits.
        const long long limit = 1LL << 40;  // far beyond any value of a style
        if (text_[pos_] == '$') {
            ++pos_;
            int digits = 0;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
                const char h = text_[pos_++];
                // Setting bit 0x20 folds capitals to small letters: 'C' becomes 'c', which gives
                // 12.
                const int d = h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10;
                if (t.value < limit) t.value = t.value * 16 + d;
                else t.fits = false;
                ++digits;
            }
            if (digits == 0) Fail(line_, "Invalid number");
            return;
        }
        bool negative = false;
        if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            if (t.value < limit) t.value = t.value * 10 + (text_[pos_] - '0');
            else t.fits = false;
            ++pos_;
        }
        if (negative) t.value = -t.value;
        // Floating-point forms are read and left unused.
        if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
            t.kind = Token::Float;
            while (pos_ < text_.size() && (IsDigit(text_[pos_]) || std::string_view(".eE+-").find(text_[pos_]) != std::string_view::npos))
                ++pos_;
        }
    }

    // Quoted pieces and character codes that touch form one string: 'a'#13#10'b' is a single token
    // of four characters.
    void ReadString(Token& t) {
        t.kind = Token::String;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted piece must close on its own line.
                    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail(line_, "Unterminated string");
                    if (text_[pos_] == '\'') {
                        // A doubled quote stands for one: 'it''s' reads as it's.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            t.text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    t.text += text_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                long code = 0;
                int digits = 0;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                    // Digits beyond the limit are consumed without being added, so a long code
                    // cannot overflow and still ends up above 255.
                    if (code < 100000) code = code * 10 + (text_[pos_] - '0');
                    ++pos_;
                    ++digits;
                }
                if (digits == 0) Fail(line_, "Invalid character code");
                // A code beyond the byte range cannot live in 8-bit text.
                t.text += code <= 255 ? static_cast<char>(code) : '?';
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// The two types contain each other through vectors, so both names must be known before either is
// defined.
struct Value;
struct Prop;
using Props = std::vector<Prop>;

// The kind tells which fields count: text for Ident and String, i and fits for Int, members for
// Set, items for Collection. Float and Other, the kind of lists and binary data, keep no content.
struct Value {
    enum Kind { Int, Float, Ident, String, Set, Collection, Other } kind = Other;
    AnsiString text;
    long long i = 0;
    bool fits = true;
    std::vector<AnsiString> members;
    std::vector<Props> items;
};

struct Prop {
    AnsiString name;
    Value value;
};

bool IsKeyword(const Token& t, std::string_view word) {
    return t.kind == Token::Ident && EqualsIgnoringAsciiCase(t.text, word);
}

// The kind is tested first because other tokens may have an empty text.
bool IsSymbol(const Token& t, char c) { return t.kind == Token::Symbol && t.text[0] == c; }

// Recursive descent with one token of lookahead. Each reading method starts with tok_ on the first
// token of its construct and leaves it on the token behind; a new one must keep to this.
class Parser {
public:
    // Reads the first token at once, so construction itself can throw.
    explicit Parser(std::string_view text) : lex_(text) { Advance(); }

    // The root object's properties.
    Props ReadRoot() {
        if (!IsObjectStart(tok_)) Lexer::Fail(tok_.line, "'object' expected");
        // Behind the root's "end" nothing is read but the one token of lookahead.
        return ReadObject(0);
    }

private:
    void Advance() { tok_ = lex_.Next(); }
    static bool IsObjectStart(const Token& t) {
        return IsKeyword(t, "object") || IsKeyword(t, "inherited") || IsKeyword(t, "inline");
    }
    void Expect(char c) {
        if (!IsSymbol(tok_, c)) Lexer::Fail(tok_.line, std::string("'") + c + "' expected");
        Advance();
    }
    void CheckDepth(int depth) const {
        if (depth > kMaxNesting) Lexer::Fail(tok_.line, "Nesting too deep");
    }

    // Reads "object Name: Class [index]" and the body up to "end". The class and the index are
    // optional, and the header's names are dropped.
    Props ReadObject(int depth) {
        CheckDepth(depth);
        Advance();  // object / inherited / inline
        if (tok_.kind != Token::Ident) Lexer::Fail(tok_.line, "Identifier expected");
        Advance();
        if (IsSymbol(tok_, ':')) {
            Advance();
            if (tok_.kind != Token::Ident) Lexer::Fail(tok_.line, "Identifier expected");
            Advance();
        }
        if (IsSymbol(tok_, '[')) SkipIndex();
        Props props;
        for (;;) {
            if (tok_.kind == Token::End) Lexer::Fail(tok_.line, "'end' expected");
            if (IsKeyword(tok_, "end")) {
                Advance();
                return props;
            }
            if (IsObjectStart(tok_)) {
                // Still read in full, because its own "end" must be matched before the outer
                // object can go on.
                ReadObject(depth + 1);  // child objects carry nothing for the styles
                continue;
            }
            // Order and duplicates are kept, so of two properties with the same name the later is
            // applied last.
            props.push_back(ReadProperty(depth));
        }
    }

    void SkipIndex() {
        Advance();
        if (tok_.kind != Token::Int) Lexer::Fail(tok_.line, "Integer expected");
        Advance();
        Expect(']');
    }

    Prop ReadProperty(int depth) {
        if (tok_.kind != Token::Ident) Lexer::Fail(tok_.line, "Identifier expected");
        Prop p;
        p.name = tok_.text;
        Advance();
        Expect('=');
        p.value = ReadValue(depth);
        return p;
    }

    // Consumes the whole value even of kinds that styles do not use, so that reading can go on
    // with the next property.
    Value ReadValue(int depth) {
        CheckDepth(depth);
        Value v;
        switch (tok_.kind) {
        case Token::Int:
            v.kind = Value::Int;
            v.i = tok_.value;
            v.fits = tok_.fits;
            Advance();
            return v;
        case Token::Float:
            v.kind = Value::Float;
            Advance();
            return v;
        case Token::Ident:
            v.kind = Value::Ident;
            v.text = tok_.text;
            Advance();
            return v;
        case Token::String:
            v.kind = Value::String;
            v.text = tok_.text;
            Advance();
            // Long strings may be split: 'ab' + 'cd' gives abcd.
            while (IsSymbol(tok_, '+')) {
                Advance();
                if (tok_.kind != Token::String) Lexer::Fail(tok_.line, "String expected");
                v.text += tok_.text;
                Advance();
            }
            return v;
        case Token::Symbol:
            break;
        case Token::End:
            Lexer::Fail(tok_.line, "Value expected");
        }
        // Only a symbol token gets this far, so the text holds its one character.
        const char c = tok_.text[0];
        if (c == '[') {
            v.kind = Value::Set;
            Advance();
            while (!IsSymbol(tok_, ']')) {
                if (tok_.kind != Token::Ident && tok_.kind != Token::Int) Lexer::Fail(tok_.line, "']' expected");
                // Numbers are kept as decimal text so that the members share one type.
                v.members.push_back(tok_.kind == Token::Ident ? tok_.text : std::to_string(tok_.value));
                Advance();
                // A comma may also stand right before the closing bracket.
                if (IsSymbol(tok_, ',')) Advance();
                else if (!IsSymbol(tok_, ']')) Lexer::Fail(tok_.line, "']' expected");
            }
            Advance();
        } else if (c == '<') {
            v.kind = Value::Collection;
            Advance();
            // Items follow each other without a separator, each from "item" to its "end"; "<>"
            // gives an empty collection.
            while (!IsSymbol(tok_, '>')) {
                if (!IsKeyword(tok_, "item")) Lexer::Fail(tok_.line, "'item' expected");
                Advance();
                if (IsSymbol(tok_, '[')) SkipIndex();
                Props item;
                while (!IsKeyword(tok_, "end")) {
                    if (tok_.kind == Token::End) Lexer::Fail(tok_.line, "'end' expected");
                    item.push_back(ReadProperty(depth + 1));
                }
                Advance();
                v.items.push_back(std::move(item));
            }
            Advance();
        } else if (c == '(') {
            // The elements are read for their syntax and dropped; the value stays of kind Other.
            Advance();
            while (!IsSymbol(tok_, ')')) ReadValue(depth + 1);
            Advance();
        } else if (c == '{') {
            // Must come before Advance, which would try to cut the hexadecimal digits into tokens.
            lex_.SkipBinary();
            Advance();
        } else {
            Lexer::Fail(tok_.line, "Invalid property value");
        }
        return v;
    }

    Lexer lex_;
    Token tok_;
};

std::optional<TColor> AsColor(const Value& v) {
    if (v.kind == Value::Ident) return ColorFromIdent(v.text);
    // The same 32 bits may be written signed or unsigned, hence the joined range: -16777211 and
    // 4278190085 both become 0xFF000005.
    if (v.kind == Value::Int && v.fits && v.i >= INT32_MIN && v.i <= static_cast<long long>(UINT32_MAX))
        return static_cast<TColor>(static_cast<uint32_t>(v.i));
    return std::nullopt;
}

std::optional<bool> AsBool(const Value& v) {
    if (v.kind != Value::Ident) return std::nullopt;
    if (EqualsIgnoringAsciiCase(v.text, "True")) return true;
    if (EqualsIgnoringAsciiCase(v.text, "False")) return false;
    return std::nullopt;
}

// The array's length is deduced from the argument, so a name added to a table is searched without
// further change.
template <size_t N>
std::optional<int> AsEnum(const Value& v, const char* const (&names)[N]) {
    if (v.kind != Value::Ident) return std::nullopt;
    for (size_t k = 0; k < N; ++k)
        if (EqualsIgnoringAsciiCase(v.text, names[k])) return static_cast<int>(k);
    return std::nullopt;
}

// A value of the wrong kind, or a property the style does not have, is skipped.
void ApplyStyleProp(TTextStyle& s, std::string_view n, const Value& v) {
    // The font is changed as a copy and set back as a whole, and only when it differs, so a
    // skipped value causes no SetFont call.
    TFont font = s.Font();
    auto setFont = [&] {
        if (!(font == s.Font())) s.SetFont(font);
    };
    if (EqualsIgnoringAsciiCase(n, "Name")) {
        if (v.kind == Value::String) s.SetName(v.text);
    } else if (EqualsIgnoringAsciiCase(n, "Color")) {
        if (const auto c = AsColor(v)) s.SetColor(*c);
    } else if (EqualsIgnoringAsciiCase(n, "Font.Charset")) {
        // A charset is given by name or as a number from 0 to 255. The range needs no test of
        // fits, since a number too long for it has reached at least 2^40 in size.
        if (v.kind == Value::Ident) {
            if (const auto cs = CharsetFromIdent(v.text)) font.Charset = *cs;
        } else if (v.kind == Value::Int && v.i >= 0 && v.i <= 255) {
            font.Charset = static_cast<int>(v.i);
        }
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Color")) {
        if (const auto c = AsColor(v)) font.Color = *c;
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Height")) {
        // Another kind of value or a number outside the range leaves the height as it was, and
        // setFont then does nothing.
        if (v.kind == Value::Int && v.fits && v.i >= -32768 && v.i <= 32767) font.Height = static_cast<int>(v.i);
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Size")) {
        if (v.kind == Value::Int && v.fits && v.i >= -32768 && v.i <= 32767) font.SetSize(static_cast<int>(v.i));
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Name")) {
        if (v.kind == Value::String) font.Name = v.text;
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Pitch")) {
        if (const auto p = AsEnum(v, kPitchNames)) font.Pitch = static_cast<TFontPitch>(*p);
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "Font.Style")) {
        if (v.kind != Value::Set) return;
        TFontStyles style = 0;
        for (const AnsiString& m : v.members) {
            // Each member is wrapped as an identifier so that AsEnum can look it up. "[fsBold,
            // fsStrikeOut]" gives 1 | 8 = 9, stored after the last member is known; a number in
            // the set matches no name and spoils the value too.
            Value member;
            member.kind = Value::Ident;
            member.text = m;
            const auto k = AsEnum(member, kStyleNames);
            if (!k) return;  // an unknown member spoils the value
            style |= 1u << *k;
        }
        font.Style = style;
        setFont();
    } else if (EqualsIgnoringAsciiCase(n, "UpdateMemoColors")) {
        if (const auto u = AsEnum(v, kUpdateNames)) s.SetUpdateMemoColors(static_cast<TUpdateMemoColors>(*u));
    } else if (EqualsIgnoringAsciiCase(n, "UseMemoColor")) {
        if (const auto b = AsBool(v)) s.SetUseMemoColor(*b);
    } else if (EqualsIgnoringAsciiCase(n, "UseMemoFont")) {
        if (const auto b = AsBool(v)) s.SetUseMemoFont(*b);
    } else if (EqualsIgnoringAsciiCase(n, "UpperCase")) {
        if (const auto b = AsBool(v)) s.SetUpperCase(*b);
    }
}

// The extension is replaced, or added when there is none. In "a.b/styles" the last dot lies before
// the file name, so it is left alone and the name keeps its full length.
AnsiString WithRgbExtension(const AnsiString& fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == AnsiString::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    // A leading dot names a hidden file, not an extension.
    const size_t stem = dot != AnsiString::npos && dot > nameStart ? dot : fileName.size();
    return fileName.substr(0, stem) + kColorStylesExtension;
}

} // namespace

AnsiString TextStylesToText(const TTextStyles& styles) {
    AnsiString out;
    Line(out, 0, "object TPersHolder");
    if (styles.Count() == 0) {
        Line(out, 1, "P = <>");
    } else {
        Line(out, 1, "P = <");
        for (int i = 0; i < styles.Count(); ++i) {
            Line(out, 2, "item");
            WriteStyle(out, styles.GetItem(i));
            // The last item's line also closes the collection.
            Line(out, 2, i + 1 < styles.Count() ? "end" : "end>");
        }
    }
    Line(out, 0, "end");
    return out;
}

void TextStylesFromText(std::string_view text, TTextStyles& styles) {
    Parser parser(text);
    const Props root = parser.ReadRoot();
    // The first property holding a collection is taken, whatever its name.
    const auto found = std::find_if(root.begin(), root.end(), [](const Prop& p) { return p.value.kind == Value::Collection; });
    if (found == root.end() || found->value.items.empty()) return;  // "<>" keeps what is there
    TTextStyles read;  // no owner: nothing reaches a control before the whole text is read
    for (const Props& item : found->value.items) {
        TTextStyle& style = read.Add();
        for (const Prop& p : item) ApplyStyleProp(style, p.name, p.value);
    }
    // Reached only when parsing has succeeded: a syntax error throws earlier and leaves the
    // caller's styles as they were.
    styles.Assign(read);
}

// Returns the path actually written, which differs from the given name when the extension was
// changed.
AnsiString SaveTextStylesToFile(const TTextStyles& styles, const AnsiString& fileName) {
    const AnsiString path = WithRgbExtension(fileName);
    foundation::WriteWholeFile(TextStylesToText(styles), path);
    return path;
}

// The name is used as given, without adding the extension, so a caller that has just saved should
// pass the path that saving returned.
void LoadTextStylesFromFile(TTextStyles& styles, const AnsiString& fileName) {
    TextStylesFromText(foundation::ReadWholeFile(fileName), styles);
}

} // namespace editor
