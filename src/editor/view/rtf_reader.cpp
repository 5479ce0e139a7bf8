// The RTF reader: a flat loop over the data with an explicit stack of group states.
#include "editor/view/rtf_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, ColorTable };

// Formatting in force inside one group. An opening brace copies the whole struct and a closing
// brace drops the copy, which is how formatting set inside a group ends with it.
struct GroupState {
    Dest dest = Dest::Text;
    int font = -1;       // \fN, -1: the default font
    int halfPoints = 0;  // \fsN, 0: the base size
    unsigned style = 0;
    int fore = 0;  // \cfN: colour table index, 0 = automatic
    int back = 0;  // \cbN or \highlightN
    int uc = 1;    // characters that follow \uN as its fallback
};

struct FontEntry {
    std::string name;
    int charset = -1;  // -1: not given
};

// The code page Windows pairs with a font character set.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 163: return 1258;
    // 0 means no page is known for the charset; Byte then stays with the document's page.
    default: return 0;
    }
}

// Destinations whose text is not part of the document's visible text.
const std::set<std::string, std::less<>>& SkippedDestinations() {
    static const std::set<std::string, std::less<>> names = {
        "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "footnote", "fldinst", "object", "objdata", "themedata", "colorschememapping", "latentstyles",
        "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl",
        "pgdsctbl", "mmathPr", "bkmkstart", "bkmkend", "nonshppict", "author", "operator", "title", "subject",
        "keywords", "comment", "doccomm", "userprops", "annotation", "atnid", "atnauthor", "private", "template",
        "wgrffmtfilter", "panose", "falt", "fname", "listtext", "pntext", "pntxta", "pntxtb"};
    return names;
}

// Turns the data into runs for the handler. Run splits the input into braces, control words,
// control symbols and plain bytes; control words change the top group state, and bytes go through
// Byte, which feeds the tables or decodes to UTF-16 for Char. Char collects characters of equal
// formatting in run_, and Flush hands them over as one run. Line breaks and tabs bypass run_
// through Emit, so a Flush must come before each Emit to keep the text in order.
class Reader {
public:
    Reader(std::string_view data, const TFont& base, const TRtfRunHandler& onRun)
        : data_(data), base_(base), onRun_(onRun) {}

    bool Run(std::string& error);

private:
    void ControlWord(const std::string& word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Char(char16_t c, bool escaped = false);
    void Byte(unsigned char b);
    void Flush();
    void Emit(const std::string& text);
    TFont RunFont() const;
    TColor RunBack() const;
    GroupState& Top() { return stack_.back(); }

    std::string_view data_;
    // Held by reference like the handler, so both must outlive the reader.
    const TFont& base_;
    const TRtfRunHandler& onRun_;
    size_t pos_ = 0;
    std::vector<GroupState> stack_;
    std::map<int, FontEntry> fonts_;
    std::vector<TColor> colors_;  // index 0 may be "automatic" (-1)
    int defaultFont_ = 0;
    int codePage_ = 1252;
    // The group that opened with "\*": its first control word decides.
    bool starPending_ = false;
    bool destinationOpen_ = false;  // the next control word may name the group's destination
    int skipFallback_ = 0;          // fallback characters of \uN still to drop
    // The text of the current run and the formatting it was collected under.
    std::u16string run_;
    TFont runFont_;
    TColor runBack_ = -1;
    // Font table entry being read; colour being read.
    int tableFont_ = -1;
    std::string tableName_;
    int red_ = -1, green_ = -1, blue_ = -1;
};

bool Reader::Run(std::string& error) {
    // The bottom state stands for the document outside all groups; Top() relies on the stack not
    // being empty.
    stack_.push_back({});
    while (pos_ < data_.size()) {
        const char c = data_[pos_++];
        if (c == '{') {
            // The bottom state counts too, so at most kMaxDepth - 1 groups can be open. Text
            // collected so far is still delivered before the failure is reported.
            if (static_cast<int>(stack_.size()) >= TRtfReader::kMaxDepth) {
                Flush();
                error = "RTF groups nested too deeply";
                return false;
            }
            skipFallback_ = 0;
            stack_.push_back(stack_.back());
            destinationOpen_ = true;
        } else if (c == '}') {
            skipFallback_ = 0;
            destinationOpen_ = false;
            // Stores a font name that was not ended by ';' before its group closes. After a ';'
            // the name is already empty, so the stored one is not overwritten.
            if (Top().dest == Dest::FontTable && tableFont_ >= 0 && !tableName_.empty()) {
                fonts_[tableFont_].name = tableName_;
                tableName_.clear();
            }
            const GroupState closed = Top();
            // A surplus '}' leaves the bottom state in place.
            if (stack_.size() > 1) stack_.pop_back();
            if (closed.dest == Dest::Text && Top().dest != Dest::Text) Flush();
        } else if (c == '\\') {
            if (pos_ >= data_.size()) break;
            const char n = data_[pos_];
            if (std::isalpha(static_cast<unsigned char>(n))) {
                std::string word;
                while (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_]))) word += data_[pos_++];
                bool hasParam = false, negative = false;
                long long param = 0;
                if (pos_ < data_.size() && data_[pos_] == '-') {
                    negative = true;
                    ++pos_;
                }
                while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
                    hasParam = true;
                    // Stops growing at nine significant digits, at most 999999999, so the value
                    // fits an int. Further digits are still consumed and do not end up as text.
                    if (param < 100000000) param = param * 10 + (data_[pos_] - '0');
                    ++pos_;
                }
                // One space after a control word is its delimiter and belongs to it; a second
                // space would be text.
                if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
                ControlWord(word, hasParam, static_cast<int>(negative ? -param : param));
            } else {
                ++pos_;
                ControlSymbol(n);
            }
        } else if (c == '\r' || c == '\n') {
            // Line ends of the file carry no meaning.
        } else {
            // Text ends the chance to name a destination. Raw line ends do not, so a destination
            // word may stand on the line after its brace.
            destinationOpen_ = false;
            if (skipFallback_ > 0) {
                --skipFallback_;
                continue;
            }
            Byte(static_cast<unsigned char>(c));
        }
    }
    Flush();
    return true;
}

void Reader::ControlSymbol(char c) {
    destinationOpen_ = false;
    switch (c) {
    case '*':
        // An ignorable destination: its content is skipped unless it is one we read.
        Top().dest = Dest::Skip;
        return;
    case '\'': {
        int value = 0, digits = 0;
        // Reads at most two hex digits: \'e9 gives 14 * 16 + 9 = 233. With fewer than two, the
        // escape yields nothing.
        for (; digits < 2 && pos_ < data_.size() && std::isxdigit(static_cast<unsigned char>(data_[pos_])); ++digits) {
            const char h = data_[pos_++];
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
        }
        if (digits < 2) return;  // not a character
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        // A control character written as an escape is text (a raw one is not).
        if (value < 0x20 || value == 0x7F) {
            if (value != '\r' && value != '\n' && value != 0) Char(static_cast<char16_t>(value), true);
            return;
        }
        Byte(static_cast<unsigned char>(value));
        return;
    }
    case '\\': case '{': case '}':
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        Char(static_cast<char16_t>(c));
        return;
    case '~': Char(u'\u00A0'); return;
    case '_': Char(u'-'); return;
    case '-': return;  // optional hyphen
    // A backslash before a line end is a paragraph break. For CR LF only the CR is consumed here,
    // and Run then ignores the LF, so one break results.
    case '\r': case '\n': ControlWord("par", false, 0); return;
    case '\t': ControlWord("tab", false, 0); return;
    default: return;
    }
}

void Reader::ControlWord(const std::string& w, bool hasParam, int p) {
    const bool opensGroup = destinationOpen_;
    destinationOpen_ = false;
    // Handled before the checks for skipped groups and fallback, because the position must move
    // past the raw bytes wherever they occur. The count is clamped to the data left, and a
    // negative one counts as 0.
    if (w == "bin") {
        // Raw bytes follow (pictures, objects): never text, and braces in them are no groups.
        pos_ += std::min(static_cast<size_t>(std::max(p, 0)), data_.size() - pos_);
        return;
    }
    GroupState& g = Top();
    // These names count only as the first control word of a group; later in a group the same word
    // does not change the destination.
    if (opensGroup) {
        if (w == "fonttbl") {
            g.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            g.dest = Dest::ColorTable;
            colors_.clear();
            return;
        }
        if (SkippedDestinations().count(w)) {
            g.dest = Dest::Skip;
            return;
        }
    }
    if (g.dest == Dest::Skip) return;
    if (skipFallback_ > 0 && g.dest == Dest::Text && w != "u") {
        --skipFallback_;
        return;
    }
    if (g.dest == Dest::FontTable) {
        if (w == "f") {
            // Keeps the previous entry's name when the next \fN arrives without a ';' between
            // them.
            if (tableFont_ >= 0 && !tableName_.empty()) fonts_[tableFont_].name = tableName_;
            tableFont_ = p;
            tableName_.clear();
            // Creates the entry at once, so the font exists with charset -1 even if no name or
            // charset follows.
            fonts_[p];
        } else if (w == "fcharset" && tableFont_ >= 0) {
            fonts_[tableFont_].charset = p;
        }
        return;
    }
    if (g.dest == Dest::ColorTable) {
        if (w == "red") red_ = p;
        else if (w == "green") green_ = p;
        else if (w == "blue") blue_ = p;
        return;
    }
    if (w == "ansicpg" && hasParam) {
        // A page the platform does not know is ignored and the current one stays.
        if (platform::FindCodePage(p)) codePage_ = p;
    } else if (w == "deff") {
        // Only the number is kept. It is looked up when a run needs its font, so it may precede
        // the font table.
        defaultFont_ = p;
    } else if (w == "plain") {
        g.font = -1;
        g.halfPoints = 0;
        g.style = 0;
        g.fore = g.back = 0;
    } else if (w == "f") {
        g.font = p;
    } else if (w == "fs") {
        // The unit is half points, so a bare \fs means 24, which is 12 points.
        g.halfPoints = hasParam ? p : 24;
    } else if (w == "b" || w == "i" || w == "ul" || w == "strike") {
        const unsigned bit = w == "b" ? fsBold : w == "i" ? fsItalic : w == "ul" ? fsUnderline : fsStrikeOut;
        // \b0 switches the style off; \b and \b1 switch it on.
        if (hasParam && p == 0) g.style &= ~bit;
        else g.style |= bit;
    } else if (w == "ulnone") {
        g.style &= ~static_cast<unsigned>(fsUnderline);
    } else if (w == "cf") {
        g.fore = p;
    } else if (w == "cb" || w == "highlight") {
        g.back = p;
    } else if (w == "uc") {
        g.uc = std::max(0, p);
    } else if (w == "u") {
        const char16_t u = static_cast<char16_t>(p < 0 ? p + 65536 : p);
        if (u != u'\r' && u != u'\n' && u != 0) Char(u, true);
        skipFallback_ = g.uc;
    } else if (w == "par" || w == "line" || w == "row" || w == "sect") {
        Flush();
        Emit("\r\n");
    } else if (w == "tab" || w == "cell") {
        Flush();
        Emit("\t");
    } else if (w == "emdash") {
        Char(u'\u2014');
    } else if (w == "endash") {
        Char(u'\u2013');
    } else if (w == "bullet") {
        Char(u'\u2022');
    } else if (w == "lquote") {
        Char(u'\u2018');
    } else if (w == "rquote") {
        Char(u'\u2019');
    } else if (w == "ldblquote") {
        Char(u'\u201C');
    } else if (w == "rdblquote") {
        Char(u'\u201D');
    }
}

void Reader::Byte(unsigned char b) {
    GroupState& g = Top();
    if (g.dest == Dest::Skip) return;
    if (g.dest == Dest::FontTable) {
        if (b == ';') {
            if (tableFont_ >= 0) fonts_[tableFont_].name = tableName_;
            tableName_.clear();
        } else {
            // Name bytes are kept as they stand, without code page decoding.
            tableName_ += static_cast<char>(b);
        }
        return;
    }
    if (g.dest == Dest::ColorTable) {
        if (b == ';') {
            // Red goes into the lowest byte: 0, 128, 255 gives 0xFF8000. A missing component
            // counts as 0, but an entry with none at all becomes -1, the automatic colour.
            colors_.push_back(red_ < 0 && green_ < 0 && blue_ < 0
                                  ? TColor(-1)
                                  : TColor((std::max(red_, 0) & 0xFF) | ((std::max(green_, 0) & 0xFF) << 8) |
                                           ((std::max(blue_, 0) & 0xFF) << 16)));
            // Reset so that components of one entry do not leak into the next.
            red_ = green_ = blue_ = -1;
        }
        return;
    }
    if (b < 0x80) {
        Char(static_cast<char16_t>(b));
        return;
    }
    // The font's character set names the page of its bytes; else the document's page.
    int page = codePage_;
    // For a font with \fcharset204 the page becomes 1251 even if the document declares 1252. A
    // font without an entry, or with an unmapped charset, leaves the document's page.
    const int font = g.font >= 0 ? g.font : defaultFont_;
    if (const auto it = fonts_.find(font); it != fonts_.end())
        if (const int cp = CodePageOfCharset(it->second.charset)) page = cp;
    const platform::CodePage* table = platform::FindCodePage(page);
    // Without a table the byte value itself is taken as the character code.
    Char(table ? table->DecodeByte(b) : static_cast<char16_t>(b));
}

void Reader::Char(char16_t c, bool escaped) {
    if (Top().dest != Dest::Text) return;
    // Control characters reach a line only when written as escapes: a tab is a tab
    // run, raw ones are dropped.
    if (c == u'\t') {
        Flush();
        Emit("\t");
        return;
    }
    if ((c < 0x20 || c == 0x7F) && !escaped) return;
    const TFont font = RunFont();
    const TColor back = RunBack();
    // Formatting is compared per character rather than at each control word, so changes that
    // cancel out, or a group that changes nothing, do not split a run.
    if (!run_.empty() && (!(font == runFont_) || back != runBack_)) Flush();
    runFont_ = font;
    runBack_ = back;
    run_ += c;
}

void Reader::Flush() {
    if (run_.empty()) return;
    const std::string text = platform::Utf16ToAnsi(run_);
    run_.clear();
    // Passes the formatting stored with the run, not the current one, which may already have
    // changed.
    if (onRun_) onRun_(text, runFont_, runBack_);
}

void Reader::Emit(const std::string& text) {
    if (Top().dest != Dest::Text) return;
    if (onRun_) onRun_(text, RunFont(), RunBack());
}

TFont Reader::RunFont() const {
    const GroupState& g = stack_.back();
    TFont f = base_;
    const int font = g.font >= 0 ? g.font : defaultFont_;
    if (const auto it = fonts_.find(font); it != fonts_.end()) {
        if (!it->second.name.empty()) f.Name = it->second.name;
        if (it->second.charset >= 0) f.Charset = it->second.charset;
    }
    // Odd half points round up: 21 gives 11 points, 24 gives 12. With 0 the size of the base font
    // stays.
    if (g.halfPoints > 0) f.SetSize((g.halfPoints + 1) / 2);
    f.Style = g.style;
    // Index 0, an index outside the table and an automatic entry all keep the base font's colour.
    if (g.fore > 0 && g.fore < static_cast<int>(colors_.size()) && colors_[static_cast<size_t>(g.fore)] != -1)
        f.Color = colors_[static_cast<size_t>(g.fore)];
    return f;
}

TColor Reader::RunBack() const {
    const GroupState& g = stack_.back();
    // An automatic entry comes back as -1 too, the same value as no background.
    if (g.back > 0 && g.back < static_cast<int>(colors_.size())) return colors_[static_cast<size_t>(g.back)];
    return -1;
}

} // namespace

bool TRtfReader::CanImport(std::string_view data) {
    size_t i = 0;
    while (i < data.size() && std::isspace(static_cast<unsigned char>(data[i]))) ++i;
    // Only the opening is compared, so any version number after it is accepted. Empty or all-blank
    // data gives an empty piece and false.
    return data.substr(i, 5) == "{\\rtf";
}

bool TRtfReader::Read(std::string_view data, const TFont& base, const TRtfRunHandler& onRun) {
    Error.clear();
    if (!CanImport(data)) {
        Error = "Not RTF data";
        return false;
    }
    // A new reader per call keeps fonts, colours and group states from carrying over. Runs are
    // delivered while reading, so on a nesting failure the handler may already have received part
    // of the text.
    Reader reader(data, base, onRun);
    return reader.Run(Error);
}

} // namespace editor
