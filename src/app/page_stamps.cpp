#include "app/page_stamps.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <QDateTime>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/large_blocks.h"
#include "foundation/str_edit.h"
#include "language/tag.h"

namespace app {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool EqualNoCase(std::string_view text, std::string_view what) {
    if (text.size() != what.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (Lower(text[k]) != Lower(what[k])) return false;
    return true;
}

// Position of `what` in `text` from `from`, ending by `limit`, ASCII letter case ignored;
// npos when absent.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from, size_t limit = AnsiString::npos) {
    limit = std::min(limit, text.size());
    if (what.empty() || limit < what.size()) return AnsiString::npos;
    const size_t last = limit - what.size();
    const char first = what[0];
    const bool letter = Lower(first) >= 'a' && Lower(first) <= 'z';  // else found with memchr
    for (size_t i = from; i <= last; ++i) {
        if (!letter) {
            const void* hit = std::memchr(text.data() + i, first, last + 1 - i);
            if (!hit) return AnsiString::npos;
            i = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        }
        if (EqualNoCase(text.substr(i, what.size()), what)) return i;
    }
    return AnsiString::npos;
}

// Every tag the stamps look for starts so.
constexpr std::string_view kMetaStart = "<meta";
// What a text that grows takes beyond its new size.
constexpr size_t kGrowthRoom = 4096;

// The text being stamped, changed in place, each change listed when asked; the places of
// its "<meta" are found in one look and kept through the changes, so that the stamps cost
// that look and then a few steps per tag, never another pass over the page.
class TStampedText {
public:
    TStampedText(AnsiString& text, std::vector<documents::TTextChange>* changes) : text_(text), changes_(changes) {
        FindMetaStarts(0, text_.size(), metas_);
    }
    const AnsiString& Text() const { return text_; }
    bool Changed() const { return changed_; }

    // The first place from `from` on where `what` stands; `what` starts with "<meta".
    size_t Find(std::string_view what, size_t from) const {
        for (auto it = std::lower_bound(metas_.begin(), metas_.end(), from); it != metas_.end(); ++it)
            if (EqualNoCase(std::string_view(text_).substr(*it, what.size()), what)) return *it;
        return AnsiString::npos;
    }

    // The `length` characters at `at` become `by`.
    void Change(size_t at, size_t length, std::string_view by) {
        if (text_.compare(at, length, by) == 0) return;
        if (text_.size() - length + by.size() <= text_.capacity()) {
            text_.replace(at, length, by);
        } else {
            // A longer text in fresh memory: on huge pages, with room for the next stamps, as
            // the page's text was taken (a fault for each small page costs more than the copy).
            AnsiString grown;
            grown.reserve(text_.size() - length + by.size() + kGrowthRoom);
            foundation::AdviseHugePagesWithin(grown.data(), grown.capacity());
            grown.append(text_, 0, at).append(by).append(text_, at + length);
            text_.swap(grown);
        }
        changed_ = true;
        if (changes_) changes_->push_back({at, length, AnsiString(by)});
        // A "<meta" that the change touched is looked for again around it.
        const size_t reach = kMetaStart.size() - 1;
        const size_t from = at > reach ? at - reach : 0;
        auto first = std::lower_bound(metas_.begin(), metas_.end(), from);
        auto last = std::lower_bound(first, metas_.end(), at + length);
        const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(by.size()) - static_cast<std::ptrdiff_t>(length);
        for (auto it = last; it != metas_.end(); ++it) *it = static_cast<size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
        std::vector<size_t> found;
        FindMetaStarts(from, at + by.size(), found);
        const auto place = metas_.erase(first, last);
        metas_.insert(place, found.begin(), found.end());
    }

private:
    // The places of "<meta" that start in [from, to).
    void FindMetaStarts(size_t from, size_t to, std::vector<size_t>& out) const {
        const std::string_view text(text_);
        const size_t limit = to + kMetaStart.size() - 1;
        for (size_t at = FindNoCase(text, kMetaStart, from, limit); at != AnsiString::npos;
             at = FindNoCase(text, kMetaStart, at + 1, limit))
            out.push_back(at);
    }

    AnsiString& text_;
    std::vector<documents::TTextChange>* changes_;
    std::vector<size_t> metas_;  // ascending
    bool changed_ = false;
};

AnsiString FormatTagText(const AnsiString& text, const TStampForm& form) {
    return language::TTag::ConvertCase(text, form.caseMode);
}

AnsiString FormatEmptyTagEnd(const TStampForm& form) {
    return form.xml ? "\" />" : "\">";
}

// A ">" that ends the tag: not one closing a "?>", "%>", "#>" or "->" inside it.
size_t FindTagEnd(const AnsiString& text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] != '>') continue;
        if (i > 0 && (text[i - 1] == '?' || text[i - 1] == '%' || text[i - 1] == '#' || text[i - 1] == '-')) continue;
        return i;
    }
    return AnsiString::npos;
}

// One match of a pattern made of literal pieces separated by "*" and ending in ">";
// a "*" never runs over the end of the tag.
struct TMatch {
    size_t start = AnsiString::npos, end = 0;  // end: one past the ">"
};

TMatch FindPattern(const TStampedText& stamped, const std::vector<std::string_view>& pieces, size_t from) {
    const AnsiString& text = stamped.Text();
    for (size_t start = stamped.Find(pieces[0], from); start != AnsiString::npos;
         start = stamped.Find(pieces[0], start + 1)) {
        const size_t tagEnd = FindTagEnd(text, start + 1);
        if (tagEnd == AnsiString::npos) return {};
        size_t pos = start + pieces[0].size();
        bool ok = pos <= tagEnd;
        for (size_t p = 1; ok && p < pieces.size(); ++p) {
            const size_t at = FindNoCase(text, pieces[p], pos, tagEnd);
            ok = at != AnsiString::npos;
            if (ok) pos = at + pieces[p].size();
        }
        if (ok) return {start, tagEnd + 1};
    }
    return {};
}

bool UpdateCreationDate(TStampedText& stamped, const TStampForm& form, foundation::DateTime local) {
    static constexpr std::string_view kPrefix = "<META HTTP-EQUIV=\"Creation-date\" CONTENT=\"";
    const size_t start = stamped.Find(kPrefix, 0);
    if (start == AnsiString::npos) return false;
    const size_t from = start + kPrefix.size();
    const size_t close = stamped.Text().find('>', from);
    if (close == AnsiString::npos) return false;
    stamped.Change(from, close + 1 - from, foundation::DateTimeToIso8601(local) + FormatEmptyTagEnd(form));
    return true;
}

// The tags written by editors and authoring tools.
const std::vector<std::vector<std::string_view>>& GeneratorPatterns() {
    static const std::vector<std::vector<std::string_view>> patterns = {
        {"<meta name=\"authoring-tool\""},
        {"<meta name=\"generator\""},
        {"<meta http-equiv=\"generator\""},
        {"<meta content=\"MSHTML", "\" name=\"generator\""},
        {"<meta name=\"authoring_tool\""},
    };
    return patterns;
}

// Erases the tag of `m` with the line break after it; the number of characters erased.
size_t EraseTag(TStampedText& stamped, const TMatch& m) {
    size_t end = m.end;
    if (stamped.Text().compare(end, 2, "\r\n") == 0) end += 2;
    stamped.Change(m.start, end - m.start, {});
    return end - m.start;
}

bool StampGenerator(TStampedText& stamped, const TStampForm& form) {
    const auto& patterns = GeneratorPatterns();
    AnsiString version = "Vorlan V6 (" + foundation::GetVersionText() + ")";
    foundation::TranslateChars(version, documents::Txt("ąśćężźółńĄŚĆĘŻŹÓŁŃ"), "ascezzolnASCEZZOLN");
    const AnsiString stamp = FormatTagText("<META NAME=\"", form) + "Generator" + FormatTagText("\" CONTENT=\"", form) +
                             version + FormatEmptyTagEnd(form);
    const bool changedBefore = stamped.Changed();
    size_t stampStart = AnsiString::npos, stampEnd = 0;
    for (const auto& pieces : patterns) {
        size_t from = 0;
        while (true) {
            TMatch m = FindPattern(stamped, pieces, from);
            if (m.start == AnsiString::npos) break;
            if (m.start == stampStart) {  // the program's own tag, put there a moment ago
                from = stampEnd;
                continue;
            }
            if (stampStart == AnsiString::npos) {
                stamped.Change(m.start, m.end - m.start, stamp);
                stampStart = m.start;
                stampEnd = m.start + stamp.size();
                from = stampEnd;
                continue;
            }
            const size_t erased = EraseTag(stamped, m);
            if (m.start < stampStart) {
                stampStart -= erased;
                stampEnd -= erased;
            }
            from = m.start;
        }
    }
    return stamped.Changed() && !changedBefore;
}

} // namespace

bool UpdateCreationDateMeta(AnsiString& text, const TStampForm& form, foundation::DateTime local,
                            std::vector<documents::TTextChange>* changes) {
    TStampedText stamped(text, changes);
    return UpdateCreationDate(stamped, form, local);
}

bool StripGeneratorMeta(AnsiString& text) {
    TStampedText stamped(text, nullptr);
    for (const auto& pieces : GeneratorPatterns())
        for (TMatch m = FindPattern(stamped, pieces, 0); m.start != AnsiString::npos;
             m = FindPattern(stamped, pieces, m.start))
            EraseTag(stamped, m);
    return stamped.Changed();
}

bool StampGeneratorMeta(AnsiString& text, const TStampForm& form, std::vector<documents::TTextChange>* changes) {
    TStampedText stamped(text, changes);
    return StampGenerator(stamped, form);
}

TStampForm ActiveDocumentStampForm() {
    language::TTag tag;
    tag.SetFormatForActiveDocument();
    return {tag.CaseMode, !tag.HtmlMode};
}

foundation::DateTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    foundation::DateTimeParts parts;
    parts.year = now.date().year();
    parts.month = now.date().month();
    parts.day = now.date().day();
    parts.hour = now.time().hour();
    parts.minute = now.time().minute();
    parts.second = now.time().second();
    return foundation::EncodeDateTime(parts);
}

std::function<bool(AnsiString&, std::vector<documents::TTextChange>&)> PageStampHook() {
    return [](AnsiString& text, std::vector<documents::TTextChange>& changes) {
        if (!foundation::Update_Date && !foundation::Update_Generator) return false;
        const TStampForm form = ActiveDocumentStampForm();
        TStampedText stamped(text, &changes);
        if (foundation::Update_Date) UpdateCreationDate(stamped, form, LocalNow());
        if (foundation::Update_Generator) StampGenerator(stamped, form);
        return stamped.Changed();
    };
}

} // namespace app
