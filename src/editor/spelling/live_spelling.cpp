#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "editor/model/column_index.h"
#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"

#include <hunspell.hxx>

#include <QChar>
#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>
#include <fstream>

#include "foundation/ansi_string.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

std::string ReadDictionaryEncoding(const std::string& affPath) {
    std::ifstream in(affPath);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("SET ", 0) == 0) {
            std::string enc = line.substr(4);
            while (!enc.empty() && (enc.back() == '\r' || enc.back() == ' ')) enc.pop_back();
            return enc;
        }
    return "ISO8859-1";  // hunspell's default when the affix file names none
}

} // namespace

THunspellEngine::THunspellEngine(const std::string& affPath, const std::string& dicPath) {
    std::error_code ec;
    if (!std::filesystem::exists(affPath, ec) || !std::filesystem::exists(dicPath, ec))
        throw foundation::Error("Brak słownika: " + dicPath);
    encoding_ = ReadDictionaryEncoding(affPath);
    speller_ = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
    std::string iconvName = encoding_;
    if (iconvName.rfind("ISO8859", 0) == 0) iconvName = "ISO-8859" + iconvName.substr(7);
    toDictionary_ = iconv_open(iconvName.c_str(), "UTF-16LE");
    if (toDictionary_ == reinterpret_cast<iconv_t>(-1))
        throw foundation::Error("Nieznane kodowanie słownika: " + encoding_);
    fromDictionary_ = iconv_open("UTF-16LE", iconvName.c_str());
}

THunspellEngine::~THunspellEngine() {
    if (toDictionary_ != reinterpret_cast<iconv_t>(-1)) iconv_close(toDictionary_);
    if (fromDictionary_ != reinterpret_cast<iconv_t>(-1)) iconv_close(fromDictionary_);
}

std::optional<std::string> THunspellEngine::ToDictionary(std::u16string_view word) {
    std::string in(reinterpret_cast<const char*>(word.data()), word.size() * 2);
    std::string out(word.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(toDictionary_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(toDictionary_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::u16string THunspellEngine::FromDictionary(const std::string& word) {
    if (fromDictionary_ == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = word;
    std::string out(word.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(fromDictionary_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(fromDictionary_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()), out.size() / 2);
}

std::vector<std::u16string> THunspellEngine::Suggest(std::u16string_view word) {
    std::vector<std::u16string> out;
    std::lock_guard lock(mutex_);
    const std::optional<std::string> dictionaryWord = ToDictionary(word);
    if (!dictionaryWord || dictionaryWord->empty()) return out;
    for (const std::string& s : speller_->suggest(*dictionaryWord)) {
        std::u16string wide = FromDictionary(s);
        if (!wide.empty()) out.push_back(std::move(wide));
    }
    return out;
}

void THunspellEngine::AddWord(std::u16string_view word) {
    std::lock_guard lock(mutex_);
    if (const std::optional<std::string> dictionaryWord = ToDictionary(word); dictionaryWord && !dictionaryWord->empty()) {
        speller_->add(*dictionaryWord);
        answers_.clear();
    }
}

namespace {

struct TSharedSpellers {
    std::mutex mutex;
    std::function<void(THunspellEngine&)> prepare;
    std::map<std::string, std::shared_future<std::shared_ptr<THunspellEngine>>> engines;
    // Callers waiting for a background load, by language.
    std::map<std::string, std::vector<std::function<void()>>> waiting;
};

TSharedSpellers& Spellers() {
    static TSharedSpellers spellers;
    return spellers;
}

// Loader threads still running are waited for at exit, before the engines go.
struct TLoaderThreads {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~TLoaderThreads() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
};

TLoaderThreads& LoaderThreads() {
    static TLoaderThreads threads;
    return threads;
}

std::shared_ptr<THunspellEngine> MakeSharedSpeller(const std::string& language,
                                                   const std::function<void(THunspellEngine&)>& prepare) {
    std::shared_ptr<THunspellEngine> engine;
    try {
        engine = THunspellEngine::ForLanguage(language);
        if (engine && prepare) prepare(*engine);
    } catch (...) {
    }
    return engine;
}

// The engine's future; a new load runs here (wait) or on a worker thread (background).
std::shared_future<std::shared_ptr<THunspellEngine>> SpellerFuture(const std::string& language, bool background) {
    TSharedSpellers& spellers = Spellers();
    std::unique_lock lock(spellers.mutex);
    if (auto it = spellers.engines.find(language); it != spellers.engines.end()) return it->second;
    // The loader threads outlive the engines' map: made first, destroyed last.
    TLoaderThreads& threads = LoaderThreads();
    std::packaged_task<std::shared_ptr<THunspellEngine>()> task(
        [language, prepare = spellers.prepare] { return MakeSharedSpeller(language, prepare); });
    std::shared_future<std::shared_ptr<THunspellEngine>> future = task.get_future().share();
    spellers.engines.emplace(language, future);
    lock.unlock();
    if (background) {
        std::lock_guard threadsLock(threads.mutex);
        threads.threads.emplace_back([task = std::move(task), language]() mutable {
            task();
            std::vector<std::function<void()>> waiting;
            {
                std::lock_guard lock(Spellers().mutex);
                waiting.swap(Spellers().waiting[language]);
            }
            for (std::function<void()>& call : waiting)
                if (QCoreApplication* application = QCoreApplication::instance())
                    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
        });
    } else {
        task();
    }
    return future;
}

} // namespace

THunspellEngine* SharedSpeller(const std::string& language) {
    return SpellerFuture(language, false).get().get();
}

THunspellEngine* LoadedSharedSpeller(const std::string& language, std::function<void()> loaded) {
    const auto future = SpellerFuture(language, true);
    if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return future.get().get();
    if (loaded) {
        std::lock_guard lock(Spellers().mutex);
        // Asked again after the loader handed out its calls: the load is over, run at once.
        if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, std::move(loaded), Qt::QueuedConnection);
        } else {
            Spellers().waiting[language].push_back(std::move(loaded));
        }
    }
    return nullptr;
}

void SetSharedSpellerPreparation(std::function<void(THunspellEngine&)> prepare) {
    std::lock_guard lock(Spellers().mutex);
    Spellers().prepare = std::move(prepare);
    if (!Spellers().prepare) return;
    for (auto& [language, future] : Spellers().engines)
        if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready && future.get())
            Spellers().prepare(*future.get());
}

std::unique_ptr<THunspellEngine> THunspellEngine::ForLanguage(const std::string& language) {
    const std::string base = DictionaryFolder() + language;
    return std::make_unique<THunspellEngine>(base + ".aff", base + ".dic");
}

bool THunspellEngine::IsWordAcceptable(std::u16string_view word) {
    if (word.empty()) return true;
    std::lock_guard lock(mutex_);
    if (const auto known = answers_.find(word); known != answers_.end()) return known->second;
    const std::optional<std::string> out = ToDictionary(word);
    // A character the dictionary cannot hold: no word of it.
    const bool acceptable = out && speller_->spell(*out);
    // A bound on what a page of ever new words (a list of names, random text) can hold.
    constexpr size_t kMostAnswers = 1 << 18;
    if (answers_.size() >= kMostAnswers) answers_.clear();
    answers_.emplace(word, acceptable);
    return acceptable;
}

namespace {

// The check text of some characters of a line (from byte `base` on). `open`: a '<' before them
// that no '>' has closed; `lastClose`: where the line's last '>' starts (-1: none). A '<' opens
// markup only when a '>' comes after it on the line: a tag never closed is text after all.
// `brackets` gets each '<' and '>' with whether a '<' is open after it.
TCheckText ScanCheckText(const TSpellCharacters& chars, size_t base, std::string_view attributes, int filter,
                         bool skipMarkup, int referenceAttribute, bool open, long lastClose,
                         std::vector<std::pair<size_t, bool>>* brackets = nullptr) {
    TCheckText check;
    const std::u16string& wide = chars.text;
    // One separator between words; where markup stood it is a break, which no blank outweighs.
    auto separator = [&](char16_t kind) {
        if (check.text.empty()) return;
        char16_t& last = check.text.back();
        if (last == u' ' || last == kSpellMarkupBreak) {
            if (kind == kSpellMarkupBreak) last = kind;
            return;
        }
        check.text += kind;
        check.positions.push_back(-1);
        check.ends.push_back(-1);
    };
    auto plain = [&](size_t k) {
        const size_t i = base + chars.starts[k];
        const int attr = static_cast<unsigned char>(attributes[i]) & ~0xC0;
        // The colouring shows a stand-in as a reference; in the text it is a character of it.
        const bool standIn = chars.ends[k] > chars.starts[k] + 1;
        if (filter < 0 || attr == filter || (standIn && referenceAttribute >= 0 && attr == referenceAttribute)) {
            if (wide[k] == u' ') return separator(u' ');
            check.text += wide[k];
            check.positions.push_back(static_cast<int>(i));
            check.ends.push_back(static_cast<int>(base + chars.ends[k]));
        } else {
            separator(kSpellMarkupBreak);
        }
    };
    check.text.reserve(wide.size());
    check.positions.reserve(wide.size());
    check.ends.reserve(wide.size());
    for (size_t k = 0; k < wide.size(); ++k) {
        if (skipMarkup) {
            const long start = static_cast<long>(base + chars.starts[k]);
            const bool inTag = open && start <= lastClose;
            if (wide[k] == u'>') {
                open = false;
                if (brackets) brackets->emplace_back(start, false);
                if (inTag) {
                    separator(kSpellMarkupBreak);
                    continue;
                }
            } else if (inTag) {
                continue;
            } else if (wide[k] == u'<') {
                open = true;
                if (brackets) brackets->emplace_back(start, true);
                if (start < lastClose) continue;
            }
        }
        plain(k);
    }
    while (!check.text.empty() && (check.text.back() == u' ' || check.text.back() == kSpellMarkupBreak)) {
        check.text.pop_back();
        check.positions.pop_back();
        check.ends.pop_back();
    }
    return check;
}

// Where the text's last '>' stands; -1 for none. No stand-in is a '<' or a '>': both are in
// every code page.
long LastClose(std::string_view text) {
    const void* at = text.empty() ? nullptr : memrchr(text.data(), '>', text.size());
    return at ? static_cast<long>(static_cast<const char*>(at) - text.data()) : -1;
}

// The characters of text[begin, end); `literal` is asked with offsets of the whole line.
TSpellCharacters SpellCharactersOf(std::string_view text, size_t begin, size_t end,
                                   const std::function<bool(size_t)>& literal) {
    if (!literal || begin == 0) return SpellCharacters(text.substr(begin, end - begin), literal);
    return SpellCharacters(text.substr(begin, end - begin), [&](size_t offset) { return literal(begin + offset); });
}

void MarkFaults(const TCheckText& check, std::string& attributes, TSpellEngine& engine, const TSpellOptions& options,
                size_t from = 0, size_t to = std::string::npos) {
    for (const TSpellFault& fault : FindSpellFaults(check.text, engine, options))
        for (size_t k = fault.WordStart; k < fault.WordStart + fault.WordLength; ++k) {
            const int pos = check.positions[k];
            if (pos < 0 || static_cast<size_t>(pos) < from || static_cast<size_t>(pos) >= to) continue;
            for (int at = pos; at < check.ends[k]; ++at)
                attributes[static_cast<size_t>(at)] = static_cast<char>(attributes[static_cast<size_t>(at)] | kMisspeltBit);
        }
}

void ClearMisspelt(std::string& attributes, size_t from, size_t to) {
    to = std::min(to, attributes.size());
    if (from < to) ClearAttributeMarks(attributes.data() + from, to - from);
}

} // namespace

TCheckText BuildCheckText(std::string_view text, std::string_view attributes, int filter, bool skipMarkup,
                          const std::function<bool(size_t)>& literal, int referenceAttribute) {
    const size_t n = std::min(text.size(), attributes.size());
    // A single-byte page gives one unit per byte (a stand-in one character); anything else is not checked.
    const TSpellCharacters chars = SpellCharacters(text.substr(0, n), literal);
    if (chars.text.empty()) return {};
    return ScanCheckText(chars, 0, attributes, filter, skipMarkup, referenceAttribute, false,
                         skipMarkup ? LastClose(text.substr(0, n)) : -1);
}

void DoLiveCheckSpelling(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                         TSpellEngine* engine, const std::function<bool(size_t)>& literal, int referenceAttribute) {
    if (text.empty() || attributes.empty() || !engine) return;
    try {
        MarkFaults(BuildCheckText(text, attributes, filter, options.HTML, literal, referenceAttribute), attributes,
                   *engine, options);
    } catch (...) {
        // A failing speller leaves the line with the marks it has.
    }
}

void DoLiveCheckSpelling(std::string_view text, std::string& attributes, int filter, bool skipMarkup,
                         TSpellEngine* engine) {
    TSpellOptions options;
    options.HTML = skipMarkup;
    DoLiveCheckSpelling(text, attributes, filter, options, engine);
}

namespace {

// Places a long line's marks can be laid again from: blanks (never inside a reference) about
// every kPlaceSpacing bytes, each with whether a '<' before it is still open.
struct TSpellPlace {
    size_t pos = 0;
    bool open = false;
};

// What live spelling keeps with a long line between two checks of it.
struct TSpellNote {
    TSpellEngine* engine = nullptr;
    int filter = 0;
    int referenceAttribute = 0;
    bool literals = false;
    TSpellOptions options;
    size_t length = 0;
    long lastClose = -1;
    std::vector<TSpellPlace> places;

    bool SameCheck(const TSpellNote& o) const {
        return engine == o.engine && filter == o.filter && referenceAttribute == o.referenceAttribute &&
               literals == o.literals && options == o.options;
    }
};

constexpr size_t kPlaceSpacing = 4096;
// A change is checked again from a place at least this far before it, up to one as far past it.
constexpr size_t kPlaceMargin = 256;

bool IsPlaceByte(char c) { return c == ' ' || c == '\t'; }

bool IsPartBoundary(char16_t c) { return c == kSpellMarkupBreak || QChar(c).isSpace(); }

// The first unit of each part of a check text: the runs between blanks and markup.
std::vector<size_t> PartStarts(const TCheckText& check) {
    std::vector<size_t> parts;
    for (size_t k = 0; k < check.text.size(); ++k)
        if (!IsPartBoundary(check.text[k]) && (k == 0 || IsPartBoundary(check.text[k - 1]))) parts.push_back(k);
    return parts;
}

// Whether a '<' is open just before byte p, from the brackets of a scan that began at `open`.
bool OpenAt(const std::vector<std::pair<size_t, bool>>& brackets, bool open, size_t p) {
    const auto at = std::lower_bound(brackets.begin(), brackets.end(), p,
                                     [](const std::pair<size_t, bool>& b, size_t pos) { return b.first < pos; });
    return at == brackets.begin() ? open : std::prev(at)->second;
}

// Keeps a place at the first blank at or past each kPlaceSpacing from the last one, up to `end`.
void AddPlaces(std::string_view text, size_t end, const std::vector<std::pair<size_t, bool>>& brackets, bool open,
               std::vector<TSpellPlace>& places) {
    for (size_t next = (places.empty() ? 0 : places.back().pos + kPlaceSpacing); next < end;) {
        const auto blank = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(next),
                                        text.begin() + static_cast<std::ptrdiff_t>(end), IsPlaceByte);
        if (blank == text.begin() + static_cast<std::ptrdiff_t>(end)) break;
        const size_t at = static_cast<size_t>(blank - text.begin());
        places.push_back({at, OpenAt(brackets, open, at)});
        next = at + kPlaceSpacing;
    }
}

// The whole line, a piece at a time (a piece's characters, check text and faults are about
// thirty bytes a character): each piece ends at a blank, and is checked from the start of
// the last part before it, so that its first word has the word before it.
void CheckWholeLine(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                    TSpellEngine& engine, const std::function<bool(size_t)>& literal, int referenceAttribute,
                    long lastClose, std::vector<TSpellPlace>& places) {
    constexpr size_t kPiece = 256 * 1024;
    const size_t n = text.size();
    ClearMisspelt(attributes, 0, n);
    size_t from = 0;         // where the piece's check text starts
    bool open = false;       // whether a '<' is open there
    for (size_t at = 0; at < n;) {
        size_t end = n;
        if (n - at > kPiece + kPiece / 2) {
            const auto blank = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at + kPiece), text.end(),
                                            IsPlaceByte);
            end = static_cast<size_t>(blank - text.begin());
        }
        const TSpellCharacters chars = SpellCharactersOf(text, from, end, literal);
        if (chars.text.empty()) return;  // not a page of one byte a character: nothing is checked
        std::vector<std::pair<size_t, bool>> brackets;
        const TCheckText check =
            ScanCheckText(chars, from, attributes, filter, options.HTML, referenceAttribute, open, lastClose, &brackets);
        MarkFaults(check, attributes, engine, options, at, end);
        AddPlaces(text, end, brackets, open, places);
        // The next piece starts at the last part of this one; with none, where this one did.
        const std::vector<size_t> parts = PartStarts(check);
        if (!parts.empty()) {
            const size_t next = static_cast<size_t>(check.positions[parts.back()]);
            open = OpenAt(brackets, open, next);
            from = next;
        }
        at = end;
    }
}

// Checks text[S0, E0) of a long line, where its marks may have changed, and keeps the rest:
// words parted by blanks or markup are checked with their neighbours (a repetition, an
// address, an abbreviation's period), so only the words between the window's first and last
// parts are marked again, and the window reaches past the change until the markup state
// meets the one kept at an old place. With no note (or another check), the whole line.
void CheckLongLine(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                   TSpellEngine& engine, const std::function<bool(size_t)>& literal, int referenceAttribute,
                   TLineMarksKept& kept) {
    auto fresh = std::make_shared<TSpellNote>();
    fresh->engine = &engine;
    fresh->filter = filter;
    fresh->referenceAttribute = referenceAttribute;
    fresh->literals = static_cast<bool>(literal);
    fresh->options = options;
    const size_t n = text.size();
    fresh->length = n;
    std::shared_ptr<TSpellNote> note = std::static_pointer_cast<TSpellNote>(kept.Note);
    kept.Note.reset();
    const size_t before = static_cast<size_t>(std::max(kept.Before, 0));
    const size_t after = static_cast<size_t>(std::max(kept.After, 0));
    const long lastClose = options.HTML ? LastClose(text) : -1;
    fresh->lastClose = lastClose;
    if (!note || !note->SameCheck(*fresh) || before + after == 0 || before + after > n ||
        before + after > note->length || attributes.size() != n) {
        CheckWholeLine(text, attributes, filter, options, engine, literal, referenceAttribute, lastClose, fresh->places);
        kept.Note = std::move(fresh);
        return;
    }
    const std::vector<TSpellPlace>& old = note->places;
    const long delta = static_cast<long>(n) - static_cast<long>(note->length);
    // What changed: [cb, ce) now, [cb, oldCe) before.
    size_t cb = before;
    const size_t ce = n - after;
    const size_t oldCe = note->length - after;
    // A tag is markup only when a '>' follows it on the line: when the line's last '>' moves,
    // what lies between where it stood and where it stands may change too, before the change.
    const long oldClose = note->lastClose < static_cast<long>(cb)       ? note->lastClose
                          : note->lastClose >= static_cast<long>(oldCe) ? note->lastClose + delta
                                                                        : -2;
    if (oldClose != lastClose) {
        const long from = oldClose == -2 ? lastClose : std::min(oldClose, lastClose);
        cb = from < 0 ? 0 : std::min(cb, static_cast<size_t>(from));
    }
    // The window: from old place iS (-1: the line's start) to old place iE (old.size(): its end),
    // a margin from the change.
    long iS = static_cast<long>(std::upper_bound(old.begin(), old.end(), cb,
                                                 [](size_t pos, const TSpellPlace& p) {
                                                     return pos < p.pos + kPlaceMargin;
                                                 }) -
                                old.begin()) -
              1;
    size_t iE = static_cast<size_t>(std::lower_bound(old.begin(), old.end(), oldCe + kPlaceMargin,
                                                     [](const TSpellPlace& p, size_t pos) { return p.pos < pos; }) -
                                    old.begin());
    long growS = 1;
    size_t growE = 1;
    for (;;) {
        const bool toEnd = iE >= old.size();
        if (iS < 0 && toEnd) {
            CheckWholeLine(text, attributes, filter, options, engine, literal, referenceAttribute, lastClose,
                           fresh->places);
            kept.Note = std::move(fresh);
            return;
        }
        const size_t s0 = iS >= 0 ? old[static_cast<size_t>(iS)].pos : 0;
        const bool open0 = iS >= 0 && old[static_cast<size_t>(iS)].open;
        const size_t e0 = toEnd ? n : static_cast<size_t>(static_cast<long>(old[iE].pos) + delta);
        const TSpellCharacters chars = SpellCharactersOf(text, s0, e0, literal);
        if (chars.text.empty() && e0 > s0) {
            // Not a page of one byte a character: nothing is checked.
            kept.Note = std::move(fresh);
            return;
        }
        std::vector<std::pair<size_t, bool>> brackets;
        const TCheckText check =
            ScanCheckText(chars, s0, attributes, filter, options.HTML, referenceAttribute, open0, lastClose, &brackets);
        const auto openAt = [&](size_t p) { return OpenAt(brackets, open0, p); };
        // The markup state past the change meets the old one at an old place: the same from there on.
        size_t met = n;
        if (!toEnd) {
            met = std::string::npos;
            for (size_t j = static_cast<size_t>(std::lower_bound(old.begin(), old.end(), oldCe,
                                                                 [](const TSpellPlace& p, size_t pos) {
                                                                     return p.pos < pos;
                                                                 }) -
                                                old.begin());
                 j <= iE; ++j) {
                const size_t at = static_cast<size_t>(static_cast<long>(old[j].pos) + delta);
                if (openAt(at) == old[j].open) {
                    met = at;
                    break;
                }
            }
        }
        const std::vector<size_t> parts = PartStarts(check);
        auto partOf = [&](size_t unit) {
            return static_cast<long>(std::upper_bound(parts.begin(), parts.end(), unit) - parts.begin()) - 1;
        };
        bool wider = false;
        if (iS >= 0) {
            // The part of the last character before the change may join what changed; the
            // first part's words are checked without the word before them.
            long p = -1;
            for (size_t k = check.text.size(); k-- > 0;)
                if (!IsPartBoundary(check.text[k]) && check.positions[k] >= 0 &&
                    static_cast<size_t>(check.positions[k]) < cb) {
                    p = partOf(k);
                    break;
                }
            if (p < 1) {
                iS -= growS;
                growS *= 2;
                if (iS < 0) iS = -1;
                wider = true;
            }
        }
        if (!toEnd) {
            // The first part after what may differ and the one after it are marked again;
            // the last part, whose end is cut, is not.
            long q = -1;
            if (met != std::string::npos) {
                const size_t differs = std::max(ce, met);
                for (size_t k = 0; k < check.text.size(); ++k)
                    if (!IsPartBoundary(check.text[k]) && check.positions[k] >= 0 &&
                        static_cast<size_t>(check.positions[k]) >= differs) {
                        q = partOf(k);
                        break;
                    }
            }
            if (q < 0 || q + 2 > static_cast<long>(parts.size()) - 1) {
                iE = std::min(iE + growE, old.size());
                growE *= 2;
                wider = true;
            }
        }
        if (wider) continue;
        const size_t b1 = iS < 0 ? 0 : static_cast<size_t>(check.positions[parts[1]]);
        const size_t b2 = toEnd ? n : static_cast<size_t>(check.positions[parts.back()]);
        ClearMisspelt(attributes, b1, b2);
        MarkFaults(check, attributes, engine, options, b1, b2);
        // Old places before the window, new ones in it, old ones past it moved.
        std::vector<TSpellPlace>& places = fresh->places;
        places.reserve(old.size() + (e0 - s0) / kPlaceSpacing + 1);
        places.assign(old.begin(), old.begin() + (iS + 1));
        AddPlaces(text, e0, brackets, open0, places);
        for (size_t j = iE; j < old.size(); ++j)
            places.push_back({static_cast<size_t>(static_cast<long>(old[j].pos) + delta), old[j].open});
        kept.Note = std::move(fresh);
        return;
    }
}

} // namespace

void LiveCheckLine(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                   TSpellEngine* engine, const std::function<bool(size_t)>& literal, int referenceAttribute,
                   TLineMarksKept* kept) {
    if (!kept) return DoLiveCheckSpelling(text, attributes, filter, options, engine, literal, referenceAttribute);
    if (!engine || text.empty() || attributes.size() != text.size()) {
        kept->Note.reset();
        ClearMisspelt(attributes, 0, attributes.size());
        return;
    }
    try {
        CheckLongLine(text, attributes, filter, options, *engine, literal, referenceAttribute, *kept);
    } catch (...) {
        // A failing speller leaves the line with the marks it has; the next check is whole.
        kept->Note.reset();
    }
}

namespace {

// The references of a model's line (its stored text) that the document holds as text.
std::function<bool(size_t)> LineLiterals(const TCustomMemoSource& model, int line, const std::string& text) {
    if (!model.LiteralReferenceHook) return {};
    // Asked at each reference of the line: its columns are indexed once, when first asked.
    return [&model, line, &text, columns = std::make_shared<std::optional<TColumnIndex>>()](size_t offset) {
        if (!*columns) columns->emplace(model, text);
        return model.IsLiteralReferenceAt(line, (*columns)->Display(static_cast<int>(offset)));
    };
}

} // namespace

void SetLiveSpelling(TCustomMemoSource& model, TSpellEngine* engine, bool skipMarkup) {
    if (!engine) {
        model.LineMarksHook = nullptr;
    } else {
        model.LineMarksHook = [engine, skipMarkup](TCustomMemoSource& m, int line, const std::string& text,
                                                   std::string& attributes, TLineMarksKept* kept) {
            const auto* parser = dynamic_cast<const TSyntaxParser*>(m.SyntaxParser());
            if (!parser || parser->SyntaxScheme().SyntaxBlocks.empty()) return;
            TSpellOptions options;
            options.HTML = skipMarkup;
            const auto& block = parser->SyntaxScheme().SyntaxBlocks.front();
            LiveCheckLine(text, attributes, block.FIText, options, engine, LineLiterals(m, line, text),
                          block.FIIdentifier, kept);
        };
    }
    model.LineMarksChanged();
}

void SetActiveLiveSpelling(TCustomMemoSource& model, bool on) {
    if (!on) {
        model.LineMarksHook = nullptr;
    } else {
        // The dictionary and the options are taken at each line: a new choice needs no new hook.
        model.LineMarksHook = [](TCustomMemoSource& m, int line, const std::string& text, std::string& attributes,
                                 TLineMarksKept* kept) {
            const auto* parser = dynamic_cast<const TSyntaxParser*>(m.SyntaxParser());
            if (!parser || parser->SyntaxScheme().SyntaxBlocks.empty()) return;
            const auto& block = parser->SyntaxScheme().SyntaxBlocks.front();
            LiveCheckLine(text, attributes, block.FIText, CurrentSpellOptions(), SpellerForModel(m),
                          LineLiterals(m, line, text), block.FIIdentifier, kept);
        };
    }
    model.LineMarksChanged();
}

bool LiveSpellingOn(const TCustomMemoSource& model) { return static_cast<bool>(model.LineMarksHook); }

std::string DictionaryForModel(const TCustomMemoSource& model) {
    // Asked for every line painted and by every command that spells: the head of the page is
    // read again only when the text or the chosen dictionary changed.
    struct Last {
        const TCustomMemoSource* model = nullptr;
        uint64_t stamp = 0;
        std::string active;
        std::string dictionary;
    };
    static thread_local Last last;
    const uint64_t stamp = model.LineStore().TextStamp();
    const std::string& active = ActiveDictionary();
    if (last.model == &model && last.stamp == stamp && last.active == active) return last.dictionary;
    // The root element stands near the top: a doctype, a comment or an XML declaration
    // before it at most. A page of one long line is read that far, not whole.
    constexpr int kHeadLines = 40;
    constexpr size_t kHeadBytes = 256 * 1024;
    std::string head;
    for (int i = 0; i < std::min(model.GetLineCount(), kHeadLines) && head.size() < kHeadBytes; ++i) {
        const std::string& line = model.LineStore().RawRef(i);
        head.append(line, 0, std::min(line.size(), kHeadBytes - head.size()));
        head += '\n';
    }
    last = {&model, stamp, active, DictionaryForPage(head)};
    return last.dictionary;
}

THunspellEngine* SpellerForModel(const TCustomMemoSource& model) { return SharedSpeller(DictionaryForModel(model)); }

} // namespace editor
