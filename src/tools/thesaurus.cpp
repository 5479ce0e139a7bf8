// The thesaurus.
#include "tools/thesaurus.h"

#include <mythes.hxx>

#include <QString>

#include <filesystem>
#include <map>
#include <mutex>

#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"
#include "platform/error.h"

namespace tools {

namespace {

// The closing slash is needed, because the constructor appends the file name directly to this
// text.
const char* kFolder = "/usr/share/mythes/";

// Converts in one iconv call. An unknown encoding, an input iconv rejects or a full output buffer
// gives an empty text, which a caller cannot tell from the result of an empty input.
std::string Convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = text;
    std::string out(text.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Turns "ISO8859-2" into "ISO-8859-2": the 7 characters of the prefix are replaced and the "-2" is
// kept. Other names pass unchanged.
std::string IconvName(std::string encoding) {
    if (encoding.rfind("ISO8859", 0) == 0) encoding = "ISO-8859" + encoding.substr(7);
    return encoding;
}

} // namespace

// Errors go to ec instead of being thrown, so a missing folder gives an empty list. Just the index
// file is looked for here, while the constructor also requires the .dat file.
std::vector<std::string> TThesaurus::AvailableLanguages() {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(kFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "th_pl_PL_v2.idx" has 15 characters; taking off 3 for "th_" and 7 for "_v2.idx" leaves
        // the 5 of "pl_PL".
        if (name.starts_with("th_") && name.ends_with("_v2.idx")) out.push_back(name.substr(3, name.size() - 3 - 7));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TThesaurus::TThesaurus(const std::string& language) : language_(language) {
    const std::string base = std::string(kFolder) + "th_" + language + "_v2";
    std::error_code ec;
    if (!std::filesystem::exists(base + ".idx", ec) || !std::filesystem::exists(base + ".dat", ec))
        throw platform::Error("Brak tezaurusa: " + base);
    thes_ = std::make_unique<MyThes>((base + ".idx").c_str(), (base + ".dat").c_str());
    const char* encoding = thes_->get_th_encoding();
    // Both conversions below use this name, so it must be set before the first lookup. A
    // dictionary that names no encoding is read as UTF-8.
    encoding_ = IconvName(encoding ? encoding : "UTF-8");
}

TThesaurus::~TThesaurus() = default;

// The result is empty when the word cannot be converted to the dictionary's encoding; Lookup then
// passes over that form.
std::string TThesaurus::ToDictionary(const AnsiString& word) const {
    const QString text = platform::AnsiToQStringDecodingRefs(word);
    return Convert(text.toStdString(), encoding_.c_str(), "UTF-8");
}

AnsiString TThesaurus::FromDictionary(const char* text) const {
    const std::string utf8 = Convert(text ? text : "", "UTF-8", encoding_.c_str());
    return platform::QStringToAnsi(QString::fromUtf8(utf8.c_str()));
}

std::vector<TThesaurusMeaning> TThesaurus::Lookup(const AnsiString& word) {
    std::vector<TThesaurusMeaning> out;
    AnsiString lower = word;
    for (char& c : lower) c = foundation::LowCaseChar(c);
    for (const AnsiString& form : {word, lower}) {
        const std::string key = ToDictionary(form);
        if (key.empty()) continue;
        mentry* meanings = nullptr;
        const int count = thes_->Lookup(key.c_str(), static_cast<int>(key.size()), &meanings);
        for (int m = 0; m < count; ++m) {
            TThesaurusMeaning meaning;
            for (int s = 0; s < meanings[m].count; ++s) meaning.Synonyms.push_back(FromDictionary(meanings[m].psyns[s]));
            if (!meaning.Synonyms.empty()) meaning.Word = meaning.Synonyms.front();
            // The library's definition is the part of speech ("-" for none) and the first synonym.
            AnsiString description = FromDictionary(meanings[m].defn);
            // A definition "(noun) house" whose first synonym is "house" is cut to "(noun) " and
            // then loses its trailing blank; "- house" ends as "-", which becomes an empty
            // description.
            if (!meaning.Word.empty() && description.ends_with(meaning.Word))
                description.resize(description.size() - meaning.Word.size());
            while (!description.empty() && description.back() == ' ') description.pop_back();
            meaning.Description = description == "-" ? AnsiString() : description;
            out.push_back(std::move(meaning));
        }
        // The array belongs to the library and is released here, after its strings have been
        // converted into texts of our own.
        if (meanings) thes_->CleanUpAfterLookup(&meanings, count);
        // The lower-case form is tried only when the first found nothing, as "Dom" and then "dom".
        // A word already in lower case equals it, so the loop ends without repeating the search.
        if (!out.empty() || form == lower) break;
    }
    return out;
}

// The map owns the objects, so callers must not delete the pointer. The lock covers finding and
// making an entry, not the later use of the thesaurus it returns.
TThesaurus* SharedThesaurus(const std::string& language) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<TThesaurus>> all;
    std::lock_guard lock(mutex);
    auto it = all.find(language);
    if (it == all.end()) {
        std::unique_ptr<TThesaurus> thesaurus;
        try {
            thesaurus = std::make_unique<TThesaurus>(language);
        } catch (const std::exception&) {
        }
        // A failed load is stored as a null pointer too, so that language is not tried again while
        // the program runs.
        it = all.emplace(language, std::move(thesaurus)).first;
    }
    return it->second.get();
}

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Takes a bare name or a whole path, with or without extension: "th_pl_PL_v2.idx" loses ".idx",
// then 3 characters in front and 3 behind, giving "pl_PL". A plain "pl_PL" also works, as the
// final test asks only whether the language is installed.
std::string ThesaurusLanguageOf(const std::string& fileName) {
    std::string name = std::filesystem::path(fileName).filename().string();
    for (const char* ext : {".adt", ".idx", ".dat"})
        if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ext) name.resize(name.size() - 4);
    const std::vector<std::string> all = TThesaurus::AvailableLanguages();
    std::string language = name;
    if (name.starts_with("th_") && name.ends_with("_v2")) language = name.substr(3, name.size() - 6);
    if (Lower(name) == "english") {
        language = "en_US";
        // Without en_US the last installed "en_" language in sorted order is taken: with en_AU and
        // en_GB that is en_GB.
        if (std::find(all.begin(), all.end(), language) == all.end())
            for (const std::string& l : all)
                if (l.starts_with("en_")) language = l;
    }
    return std::find(all.begin(), all.end(), language) == all.end() ? std::string() : language;
}

std::string ThesaurusFileNameOf(const std::string& language) { return "th_" + language + "_v2"; }

TThesaurus* ActiveThesaurus() {
    const std::string language = ThesaurusLanguageOf(foundation::ThesaurusFilename);
    return language.empty() ? nullptr : SharedThesaurus(language);
}

// For "ab cd" column 4 gives {3, 5}, and column 2, on the blank, still gives {0, 2} because the
// scan goes left first. A column past the end is clamped to it. The hyphen is not a separator, so
// a hyphenated word stays whole.
std::pair<size_t, size_t> WordAtColumn(std::string_view line, size_t column, const std::function<bool(size_t)>& literal) {
    constexpr std::string_view kSeparators = " \"'\\;.,:{}[]()?!@#$%^&*+=|/<>~\t";
    auto separator = [&](char c) { return kSeparators.find(c) != std::string_view::npos; };
    auto standIn = [&](int length, size_t at) { return length > 0 && !(literal && literal(at)) ? static_cast<size_t>(length) : 0; };
    column = std::min(column, line.size());
    size_t start = column;
    while (start > 0) {
        // A reference has to be tested before the separators, since "&", "#" and ";" are
        // separators themselves and would split the word. When literal claims its offset, it is
        // split like ordinary text.
        const int before = editor::CharacterReferenceBefore(line, start);
        if (const size_t n = standIn(before, start - static_cast<size_t>(std::max(before, 0)))) {
            start -= n;
            continue;
        }
        if (separator(line[start - 1])) break;
        --start;
    }
    size_t end = column;
    while (end < line.size()) {
        if (const size_t n = standIn(editor::CharacterReferenceAt(line, end), end)) {
            end += n;
            continue;
        }
        if (separator(line[end])) break;
        ++end;
    }
    return {start, end};
}

} // namespace tools
