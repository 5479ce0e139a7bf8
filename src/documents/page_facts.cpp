// The facts of one page text for the document information dialog and the help index (TDocInfoObj).
#include "documents/page_facts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "language/lang_text.h"
#include "language/link_extraction.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

constexpr size_t kPageFactsNpos = AnsiString::npos;

size_t Find(std::string_view text, std::string_view what, bool ignoreCase, size_t from = 0) {
    return ignoreCase ? language::FindText(text, what, from) : text.find(what, from);
}

// The text between `prefix` and the next `suffix` after it; nullopt-like empty flag.
bool Between(std::string_view text, std::string_view prefix, std::string_view suffix, bool ignoreCase,
             AnsiString& value) {
    const size_t at = Find(text, prefix, ignoreCase);
    if (at == kPageFactsNpos) return false;
    const size_t start = at + prefix.size();
    const size_t end = Find(text, suffix, ignoreCase, start);
    // Trying a later prefix would not help: a suffix following it would also follow the first one.
    // On failure the caller's value stays untouched.
    if (end == kPageFactsNpos) return false;
    value = AnsiString(text.substr(start, end - start));
    return true;
}

// Tabs and line breaks are removed, then the outer blanks: " A\r\n B " gives "A B". A value of
// blanks alone gives an empty text.
AnsiString Clean(AnsiString value) {
    std::erase_if(value, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    const size_t first = value.find_first_not_of(' ');
    if (first == kPageFactsNpos) return {};
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

// "Not given" stands for a missing prefix or suffix only; a title that is present but blank comes
// back empty.
AnsiString Fact(std::string_view text, std::string_view prefix, std::string_view suffix) {
    AnsiString value;
    return Between(text, prefix, suffix, true, value) ? Clean(value) : NotGivenText();
}

// Drops the kind letter and the marker with what follows: "oa.htm@|@2,5,9" gives "a.htm". The
// entry must not be empty, as substr(1) would throw; callers test that first.
AnsiString TargetOf(std::string_view entry) {
    std::string_view target = entry.substr(1);
    const size_t marker = target.find("@|@");
    if (marker != std::string_view::npos) target = target.substr(0, marker);
    return AnsiString(target);
}

} // namespace

AnsiString NotGivenText() { return language::Ansi("(nie określono)"); }

bool EmbeddedFileSize(const AnsiString& path, const AnsiString& pageFolder, int32_t& size) {
    // Zero on each failing path, so Analyze can add the size without looking at the result.
    size = 0;
    if (!foundation::FileExistsSafe(path)) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path native = platform::AnsiToNativePath(path);
    const fs::path real = fs::canonical(native, ec);
    if (ec) return false;
    // The canonical path has its symbolic links resolved, so a difference shows that one may have
    // been followed. Without a page folder there is nothing to compare with and the test is
    // skipped.
    if (real != native.lexically_normal() && !pageFolder.empty()) {
        // Reached through a link: only when the link stays inside the page's folder.
        const fs::path folder = fs::weakly_canonical(platform::AnsiToNativePath(pageFolder), ec);
        // For the folder /p, the file /p/img/a.gif gives "img/a.gif" and passes, while /q/a.gif
        // gives "../q/a.gif" and is refused.
        const auto rel = real.lexically_relative(folder);
        if (ec || rel.empty() || *rel.begin() == "..") return false;
    }
    size = foundation::GetFileSizeSafe(path);
    // A negative size would reduce the page's total.
    if (size < 0) size = 0;
    return true;
}

AnsiString TDocInfoObj::GetCharsetText() const {
    AnsiString value;
    // Unlike the other facts, "charset=" is matched with its case. The value runs to the next
    // quote, and a name not listed below is returned as written.
    if (!Between(Text, "charset=", "\"", false, value)) return NotGivenText();
    if (language::SameText(value, "iso-8859-2")) return "ISO-8859-2";
    if (language::SameText(value, "utf-8")) return "Unicode UTF-8";
    if (language::SameText(value, "windows-1250")) return "Windows CP-1250";
    return value;
}

AnsiString TDocInfoObj::GetTitle() const { return Fact(Text, "<TITLE>", "</TITLE>"); }
// The prefix spans two attributes, so the value is found only when they stand in this order with a
// single blank between them.
AnsiString TDocInfoObj::GetCreationDate() const { return Fact(Text, "equiv=\"creation-date\" content=\"", "\""); }
AnsiString TDocInfoObj::GetAuthor() const { return Fact(Text, "author\" content=\"", "\""); }
AnsiString TDocInfoObj::GetKeywords() const { return Fact(Text, "keywords\" content=\"", "\""); }
AnsiString TDocInfoObj::GetDescription() const {
    AnsiString value = Fact(Text, "name=\"description\" content=\"", "\"");
    std::erase(value, '"');
    return value;
}
AnsiString TDocInfoObj::GetBaseHref() const { return Fact(Text, "<base href=\"", "\""); }
AnsiString TDocInfoObj::GetStyleSheet() const {
    const size_t at = Find(Text, "<link rel=\"stylesheet", true);
    if (at == kPageFactsNpos) return NotGivenText();
    // A separate search from the tag onwards lets other attributes, such as type, stand before
    // href. The 6 added below is the length of href and its opening quote.
    const size_t href = Find(Text, "href=\"", true, at);
    if (href == kPageFactsNpos) return NotGivenText();
    const size_t end = Text.find('"', href + 6);
    if (end == kPageFactsNpos) return NotGivenText();
    return Clean(Text.substr(href + 6, end - href - 6));
}

int32_t TDocInfoObj::GetAnchorCount() const {
    int32_t count = 0;
    for (size_t at = Find(Text, "<a name=", true); at != kPageFactsNpos; at = Find(Text, "<a name=", true, at + 1))
        if (Text.find('>', at) != kPageFactsNpos) ++count;
    return count;
}

// Counts CR characters, so a "\r\n" pair counts once.
int32_t TDocInfoObj::GetLineCount() const { return static_cast<int32_t>(std::count(Text.begin(), Text.end(), '\r')); }

void TDocInfoObj::CountWords() {
    // Words of the text outside tags and entities: runs of letters, digits, "'" and "-".
    WordCount = 0;
    const size_t size = Text.size();
    AnsiString token;
    auto flush = [&] {
        if (token.empty()) return;
        const bool digitsOnly = token.find_first_not_of("0123456789 ") == kPageFactsNpos;
        if (!digitsOnly) {
            // The extra 1 stands for the separator after a word. "a cat 12" gives 2 + 4 = 6
            // characters and one word: a single letter adds characters only, and a plain number
            // adds nothing.
            WordCharCount += static_cast<int32_t>(token.size()) + 1;
            if (token.size() > 1) ++WordCount;
        }
        token.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        const char c = Text[i];
        if (c == '<') {
            flush();
            const size_t end = Text.find('>', i);
            // A tag that is never closed ends the count, as the rest cannot be told from markup.
            if (end == kPageFactsNpos) break;
            i = end;
        } else if (c == '&') {
            flush();
            const size_t end = Text.find(';', i);
            // An entity is skipped when its ";" is at most 10 characters on: 5 for "&nbsp;".
            // Otherwise the "&" merely separates words and the text after it is counted.
            if (end != kPageFactsNpos && end - i <= 10) i = end;
        } else if (language::IsLetterOrDigit(c) || ((c == '\'' || c == '-') && !token.empty())) {
            token += c;
        } else {
            flush();
        }
    }
    // A word that reaches the end of the text has no separator to trigger its count.
    flush();
}

bool TDocInfoObj::ContainsEmbeddedFile(std::string_view name) const {
    return std::any_of(EmbeddedFiles.begin(), EmbeddedFiles.end(), [&](const auto& f) { return f->Name == name; });
}

void TDocInfoObj::Analyze(const AnsiString& fileName, std::string_view text, bool unique) {
    AnsiString base = fileName;
    if (base.empty() || base == "[bez_nazwy]") base = foundation::GetShellTreeFolder() + "pl.htm";
    const AnsiString pageFolder = foundation::FolderOf(base);
    // Must come before the getters, which read this member and not the parameter.
    Text = AnsiString(text);
    Charset = GetCharsetText();
    Title = GetTitle();
    CreationDate = GetCreationDate();
    Author = GetAuthor();
    Keywords = GetKeywords();
    Description = GetDescription();
    BaseHref = GetBaseHref();
    StyleSheet = GetStyleSheet();
    LineCount = GetLineCount();
    // CountWords resets WordCount but only adds to this one, so a second Analyze would otherwise
    // continue the old sum.
    WordCharCount = 0;
    CountWords();
    AnchorCount = GetAnchorCount();

    std::vector<AnsiString> local, remote;
    language::ExtractDocumentLinks(Text, local, remote);
    std::sort(local.begin(), local.end());
    std::sort(remote.begin(), remote.end());
    LocalPageLinks = AnchorLinks = RemotePageLinks = LocalImages = RemoteImages = LocalSounds = RemoteSounds =
        LocalOtherFiles = RemoteOtherFiles = 0;
    for (const AnsiString& e : local) {
        if (e.empty()) continue;
        switch (e[0]) {
        case 'a': case 'f': ++LocalOtherFiles; break;
        case 'd': ++LocalSounds; break;
        case 'i': ++LocalImages; break;
        // A target that starts with "#" stays on this page; "a.htm#x" counts as a page link.
        case 'o': (TargetOf(e).rfind('#', 0) == 0 ? AnchorLinks : LocalPageLinks)++; break;
        default: break;
        }
    }
    for (const AnsiString& e : remote) {
        if (e.empty()) continue;
        switch (e[0]) {
        case 'a': case 'f': ++RemoteOtherFiles; break;
        case 'd': ++RemoteSounds; break;
        case 'i': ++RemoteImages; break;
        case 'o': ++RemotePageLinks; break;
        default: break;
        }
    }

    EmbeddedFiles.clear();
    EmbeddedSize = 0;
    auto add = [&](const AnsiString& name, char kind, const AnsiString& path) {
        auto file = std::make_unique<TDocInfoEmbeddedFile>();
        file->Name = name;
        file->Kind = kind;
        file->Exists = EmbeddedFileSize(path, pageFolder, file->Size);
        EmbeddedSize += file->Size;
        EmbeddedFiles.push_back(std::move(file));
    };
    for (const AnsiString& e : local) {
        // Everything but page links is listed, including kinds the counters above pass over, such
        // as style sheets.
        if (e.empty() || e[0] == 'o') continue;
        const AnsiString target = TargetOf(e);
        // With unique set, a 10 KB image used three times adds 10 KB to the total; without it, 30
        // KB. Names are compared as written, not as resolved paths.
        if (unique && ContainsEmbeddedFile(target)) continue;
        add(target, e[0], foundation::ResolveRelativePath(base, target));
    }
    // A second pass, so that the page's own files are all listed before the duplicate test for
    // files named in style sheets.
    for (const AnsiString& e : local) {
        if (e.empty() || e[0] != 'c') continue;
        const AnsiString sheetRef = TargetOf(e);
        const AnsiString sheetPath = foundation::ResolveRelativePath(base, sheetRef);
        int32_t sheetSize = 0;
        if (!EmbeddedFileSize(sheetPath, pageFolder, sheetSize)) continue;
        AnsiString css;
        try {
            css = foundation::LoadFileToString(sheetPath);
        } catch (...) {
            // A sheet that cannot be read is passed over and the analysis goes on.
            continue;
        }
        std::vector<AnsiString> cssLocal, cssRemote;
        language::ExtractCssLinks(css, cssLocal, cssRemote);
        for (const AnsiString& r : cssLocal) {
            if (r.empty()) continue;
            const AnsiString target = TargetOf(r);
            const AnsiString name = target + " (z " + sheetRef + ")";
            if (unique && (ContainsEmbeddedFile(target) || ContainsEmbeddedFile(name))) continue;
            // Links in a sheet are relative to the sheet, not to the page: "../i/b.gif" in
            // "css/s.css" leads to "i/b.gif".
            add(name, 'i', foundation::ResolveRelativePath(sheetPath, target));
        }
    }
    TextSize = static_cast<int32_t>(Text.size());
    TotalSize = TextSize + EmbeddedSize;
}

} // namespace documents
