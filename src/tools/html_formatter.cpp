// The HTML formatter. The tag pass writes the text anew into a second string (copying the
// text between tags and trimming the copy's tail for the spacing before a tag), so a large
// page costs one pass; it leaves marker characters that the line pass turns into
// indentation.
#include "tools/html_formatter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "documents/tag_case.h"
#include "foundation/str_search.h"
#include "foundation/text_replace.h"
#include "language/tag.h"

namespace tools {

using language::TTag;

namespace {

constexpr char kIndentMark = '\x01';
constexpr char kOutdentMark = '\x06';
constexpr char kKeepStart = '\x04';
constexpr char kKeepEnd = '\x05';
constexpr char kBreak = '\n';  // breaks the pass inserts; the author's are CR
// The text's own bytes that equal a marker (or this byte) go through the passes behind it:
// the line pass writes the byte after it as it is, so a formatter never loses a character.
constexpr char kEscape = '\x07';

bool IsPassByte(char c) {
    return c == kIndentMark || c == kOutdentMark || c == kKeepStart || c == kKeepEnd || c == kEscape;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

AnsiString Upper(std::string_view text) { return TTag::ConvertCase(text, TTag::kUpper); }

// Upper(a) == Upper(b), compared character by character: asked for each tag setting of each
// tag of a page.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k] && foundation::UpCaseChar(a[k]) != foundation::UpCaseChar(b[k])) return false;
    return true;
}

// Case-blind search of "</" + name from `from`; npos when missing.
size_t FindClosingTag(const AnsiString& text, size_t from, std::string_view name) {
    const AnsiString needle = "</" + Upper(name);
    const size_t n = needle.size();
    for (size_t at = text.find("</", from); at != AnsiString::npos; at = text.find("</", at + 1)) {
        if (at + n > text.size()) return AnsiString::npos;
        if (Upper(std::string_view(text).substr(at, n)) == needle) return at;
    }
    return AnsiString::npos;
}

// SCRIPT and STYLE hold raw text, never markup.
bool IsRawTextElement(std::string_view name) {
    return SameNoCase(name, "SCRIPT") || SameNoCase(name, "STYLE");
}

// Whether `text` holds the tag "<" + upper (either case) + a character that ends a tag name at `at`.
bool OpeningTagAt(const AnsiString& text, size_t at, const AnsiString& upper) {
    if (at + 1 + upper.size() >= text.size() || text[at] != '<') return false;
    if (Upper(std::string_view(text).substr(at + 1, upper.size())) != upper) return false;
    const char next = text[at + 1 + upper.size()];
    return next == '>' || next == '/' || IsWhite(next);
}

// The end of an element whose content is kept as it stands (PRE): the closing tag that
// balances the elements of the same name opened inside it (a PRE in a PRE holds text up
// to the outer one's end). npos when there is none: the rest of the text is then content,
// as with a PRE never closed, so that no line of it is reformatted. Raw text and
// TEXTAREA end at their first closing tag.
size_t FindKeptContentEnd(const AnsiString& text, size_t from, std::string_view name) {
    const size_t first = FindClosingTag(text, from, name);
    if (first == AnsiString::npos || IsRawTextElement(name) || SameNoCase(name, "TEXTAREA")) return first;
    const AnsiString upper = Upper(name);
    int depth = 1;
    for (size_t at = text.find('<', from); at != AnsiString::npos; at = text.find('<', at + 1)) {
        if (OpeningTagAt(text, at, upper)) {
            ++depth;
        } else if (at + 2 + upper.size() <= text.size() && text[at + 1] == '/' &&
                   Upper(std::string_view(text).substr(at + 2, upper.size())) == upper) {
            if (--depth == 0) return at;
        }
    }
    return AnsiString::npos;
}


} // namespace

const THtmlTagSetting& THtmlFormatterSettings::FindTagSetting(std::string_view name) const {
    for (const THtmlTagSetting& s : Tags)
        if (SameNoCase(s.Name, name)) return s;
    return DefaultTag;
}

void THtmlFormatterTagQueue::Push(std::string_view name, bool indents) {
    OpenTags.emplace_back(Upper(name), indents ? 1 : 0);
}

int THtmlFormatterTagQueue::Pop(std::string_view name) {
    ImplicitlyClosed.clear();
    const AnsiString upper = Upper(name);
    for (size_t i = OpenTags.size(); i-- > 0;) {
        if (OpenTags[i].first != upper) continue;
        int sum = 0;
        for (size_t j = i; j < OpenTags.size(); ++j) {
            sum += OpenTags[j].second;
            if (j > i && OpenTags[j].second == 1) ImplicitlyClosed.insert(OpenTags[j].first);
        }
        OpenTags.resize(i);
        return sum;
    }
    return 0;
}

int THtmlFormatter::GetTagKind(std::string_view tagText) {
    if (tagText.starts_with("</")) return 1;
    if (tagText.ends_with("/>")) return 2;
    return 0;
}

bool THtmlFormatter::FormatHtmlText(AnsiString& text) {
    UnclosedTags.clear();
    StopRequested = false;
    if (!Settings) return true;
    const THtmlFormatterSettings& preset = *Settings;

    // Single CR breaks; marker characters of the text itself are escaped for the line pass.
    AnsiString in;
    in.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            in += '\r';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            in += '\r';
        } else {
            if (IsPassByte(c)) in += kEscape;
            in += c;
        }
    }

    AnsiString out;
    out.reserve(in.size() + in.size() / 4);
    THtmlFormatterTagQueue stack;
    size_t p = 0;  // 0-based reading position in `in`
    bool fresh = true;
    int counter = 0;

    auto copyUpTo = [&](size_t end) {
        if (end > p) out.append(in, p, end - p);
        p = std::max(p, end);
    };

    while (true) {
        int s1 = 0, e1 = 0;
        bool special = false;
        if (!documents::FindNextTagOrBlock(in, static_cast<int>(p) + 1, s1, special, e1)) break;
        const size_t s = static_cast<size_t>(s1 - 1);
        const size_t e = static_cast<size_t>(e1);  // one past the ">"
        if (special) {
            const std::string_view block(in.data() + s, e - s);
            // A PHP or ASP block over several lines keeps its bytes: the line pass leaves
            // its lines as they are.
            const bool code = block.starts_with("<?") || block.starts_with("<%");
            copyUpTo(s);
            if (code && block.find('\r') != std::string_view::npos) {
                out += kKeepStart;
                out.append(block);
                out += kKeepEnd;
            } else {
                out.append(block);
            }
            p = e;
            continue;
        }
        copyUpTo(s);
        const std::string_view tagText(in.data() + s, e - s);
        const int kind = GetTagKind(tagText);
        {
            // Without a name ("<<?php ... >", "< b>") it is text: rebuilt as a tag, it would be
            // read differently by every later run.
            const size_t nameAt = kind == 1 ? 2 : 1;
            if (nameAt >= tagText.size() || !std::isalpha(static_cast<unsigned char>(tagText[nameAt]))) {
                if (kind == 1) {
                    out.append(tagText);
                    p = e;
                } else {
                    // A "<" before anything but a name is a character of the text, as a browser
                    // reads it: a tag may start right after it ("<<pre>").
                    out += '<';
                    p = s + 1;
                }
                continue;
            }
        }
        TTag tag = TTag::CreateFromText(tagText);
        const THtmlTagSetting& setting = preset.FindTagSetting(tag.Name);

        AnsiString newTag;
        bool deleted = false;
        // A start tag left open runs on up to the next tag's ">": rebuilt or re-indented, the
        // text it took in would be rewritten, so it stays byte for byte.
        const bool leftOpen = tagText.find('<', 1) != std::string_view::npos;
        const auto emitTag = [&]() {
            const bool lines = leftOpen && newTag.find('\r') != AnsiString::npos;
            if (lines) out += kKeepStart;
            out += newTag;
            if (lines) out += kKeepEnd;
        };
        if (setting.RemoveTagFromDocument && (!setting.RemoveOnlyClosingTagFromDocument || kind == 1)) {
            deleted = true;
        } else if (preset.PreserveTagFormatting || leftOpen) {
            newTag.assign(tagText);
        } else {
            const auto rebuild = [&](TTag& t) {
                t.CaseMode = static_cast<uint8_t>(std::clamp(preset.TagCase, 0, 2));
                if (kind == 0) return t.GetOpenTag();
                if (kind == 1) return t.GetCloseTag();
                t.HtmlMode = false;
                return t.GetEmptyTag();
            };
            newTag = rebuild(tag);
            // A tag whose rebuilt text reads back as another tag (quotes in a name, a "<"
            // in a value without quotes) stays as written: else each run would rebuild it
            // anew.
            // (A tag rebuilt as it was written stays as written either way: most of a page.)
            if (newTag != tagText) {
                TTag again = TTag::CreateFromText(newTag);
                if (rebuild(again) != newTag) newTag.assign(tagText);
            }
        }
        p = e;

        if (!deleted) {
            // Spacing before.
            if (!setting.PreserveExistingSpacing && !fresh) {
                int removed = 0, lfs = 0;
                while (!out.empty() && IsWhite(out.back())) {
                    if (out.back() == kBreak) ++lfs;
                    ++removed;
                    out.pop_back();
                }
                const int v = kind == 1 ? setting.Closing_EmptyLinesBefore : setting.Opening_EmptyLinesBefore;
                if (v == -2) {
                    if (removed > 0) out += ' ';
                } else {
                    int n = std::max(lfs, v + 1);
                    if (n == 1 && out.empty()) n = 0;
                    out.append(static_cast<size_t>(std::max(n, 0)), kBreak);
                }
            }
            fresh = false;

            const bool keepContent = kind == 0 ? (setting.PreserveTagContent || IsRawTextElement(tag.Name))
                                               : (setting.PreserveTagContent || (kind == 1 && IsRawTextElement(tag.Name)));
            if (kind == 0) {
                stack.Push(tag.Name, setting.IndentSize);
                if (setting.IndentSize && !newTag.empty()) newTag.insert(newTag.size() - 1, 1, kIndentMark);
            } else if (kind == 1) {
                const int n = stack.Pop(tag.Name);
                if (n > 0) {
                    if (!newTag.empty()) newTag.insert(newTag.size() - 1, static_cast<size_t>(n), kOutdentMark);
                    UnclosedTags.insert(stack.ImplicitlyClosed.begin(), stack.ImplicitlyClosed.end());
                }
            }

            if (kind == 0 && keepContent) {
                const size_t close = FindKeptContentEnd(in, p, tag.Name);
                if (close == AnsiString::npos) {
                    // Never closed: the rest keeps its layout, and so does the start tag
                    // (a PRE shows its text as written, under the tag as written).
                    newTag.assign(tagText);
                    if (setting.IndentSize) newTag.insert(newTag.size() - 1, 1, kIndentMark);
                    out += kKeepStart;
                    out += newTag;
                    out += kKeepEnd;
                    out += kKeepStart;
                    break;
                }
                emitTag();
                out += kKeepStart;
                copyUpTo(close);
                fresh = true;
                continue;
            }
            if (kind == 1 && keepContent) out += kKeepEnd;
            emitTag();

            // Spacing after.
            if (!setting.PreserveExistingSpacing) {
                int removed = 0;
                while (p < in.size() && IsWhite(in[p])) {
                    ++p;
                    ++removed;
                }
                const int v = kind == 1 ? setting.Closing_EmptyLinesAfter : setting.Opening_EmptyLinesAfter;
                if (v == -2) {
                    if (removed > 0) out += ' ';
                } else if (v >= 0) {
                    out.append(static_cast<size_t>(v) + 1, kBreak);
                }
            }
        }

        ++counter;
        if (counter % 50 == 49) {
            if (OnProgress)
                OnProgress(*this, static_cast<int>(std::lround(static_cast<double>(p) * 100.0 / static_cast<double>(in.size()))));
            if (StopRequested) return false;
        }
    }
    copyUpTo(in.size());

    // Line pass, over the lines of `out` in place: each line's markers read and its text
    // written once into the result (a page has a few hundred thousand lines).
    AnsiString result;
    result.reserve(out.size() + out.size() / 2);
    const char indentChar = preset.SingleIndentInTabs ? '\t' : ' ';
    const long unit = std::max(preset.SingleIndentSize, 0);
    long level = 0;
    bool inside = false;
    size_t lines = 0;
    for (size_t from = 0; from <= out.size();) {
        // The pass is asked to stop as the tag pass is: a stop leaves the text untouched.
        if (++lines % 4096 == 0) {
            if (OnProgress) OnProgress(*this, 100);
            if (StopRequested) return false;
        }
        const size_t end = static_cast<size_t>(foundation::NextLineBreak(out.data() + from, out.data() + out.size()) - out.data());
        const std::string_view line(out.data() + from, end - from);
        from = end + 1;
        const bool keep = inside;
        // The author's CR and the pass's LF each end a line of their own; the keep markers
        // say which lines keep their blanks. An escaped byte is text, never a marker.
        bool keepStarted = false, keepEnded = false;
        for (size_t j = 0; j < line.size(); ++j) {
            if (line[j] == kEscape) ++j;
            else if (line[j] == kKeepStart) keepStarted = true, keepEnded = false;
            else if (line[j] == kKeepEnd) keepEnded = true;
        }
        if (keepStarted) inside = !keepEnded;
        // The end tag's line belongs to the kept content too: blanks before the end tag of a
        // PRE or TEXTAREA are part of its text.
        else if (keepEnded) inside = false;
        const auto isKeepMarker = [](char c) { return c == kKeepStart || c == kKeepEnd; };
        size_t k = 0;  // the first character that goes in: blanks lead only a line that does not keep them
        if (!keep)
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || isKeepMarker(line[k]))) ++k;
        // Outdent marks before the line's first indent mark take its own indentation back; every
        // mark from that indent mark on counts for the lines after it.
        long delta = 0;
        bool indentSeen = false;
        for (size_t j = k; j < line.size(); ++j) {
            if (line[j] == kEscape) {
                ++j;
            } else if (line[j] == kIndentMark) {
                indentSeen = true;
                ++delta;
            } else if (line[j] == kOutdentMark) {
                if (indentSeen) --delta;
                else --level;
            }
        }
        if (level > 0 && !keep) result.append(static_cast<size_t>(level * unit), indentChar);
        for (size_t j = k; j < line.size(); ++j) {
            const char c = line[j];
            if (c == kEscape && j + 1 < line.size()) result += line[++j];
            else if (c != kIndentMark && c != kOutdentMark && !isKeepMarker(c)) result += c;
        }
        result += "\r\n";
        level += delta;
    }
    // Blanks and breaks around the page go; a control character is text.
    size_t first = 0;
    while (first < result.size() && IsWhite(result[first])) ++first;
    size_t last = result.size();
    while (last > first && IsWhite(result[last - 1])) --last;
    result.resize(last);
    result.erase(0, first);
    text = std::move(result);
    return true;
}

} // namespace tools
