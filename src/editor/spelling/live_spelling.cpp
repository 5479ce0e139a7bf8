#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "editor/model/column_index.h"
#include "editor/model/linear_offsets.h"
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
    const std::optional<std::string> dictionaryWord = ToDictionary(word);
    if (!dictionaryWord || dictionaryWord->empty()) return out;
    for (const std::string& s : speller_->suggest(*dictionaryWord)) {
        std::u16string wide = FromDictionary(s);
        if (!wide.empty()) out.push_back(std::move(wide));
    }
    return out;
}

void THunspellEngine::AddWord(std::u16string_view word) {
    if (const std::optional<std::string> dictionaryWord = ToDictionary(word); dictionaryWord && !dictionaryWord->empty())
        speller_->add(*dictionaryWord);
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
    const std::optional<std::string> out = ToDictionary(word);
    if (!out) return false;  // a character the dictionary cannot hold: no word of it
    return speller_->spell(*out);
}

TCheckText BuildCheckText(std::string_view text, std::string_view attributes, int filter, bool skipMarkup,
                          const std::function<bool(size_t)>& literal, int referenceAttribute) {
    TCheckText check;
    const size_t n = std::min(text.size(), attributes.size());
    // A single-byte page gives one unit per byte (a stand-in one character); anything else is not checked.
    const TSpellCharacters chars = SpellCharacters(text.substr(0, n), literal);
    if (chars.text.empty()) return check;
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
        const size_t i = chars.starts[k];
        const int attr = static_cast<unsigned char>(attributes[i]) & ~0xC0;
        // The colouring shows a stand-in as a reference; in the text it is a character of it.
        const bool standIn = chars.ends[k] > i + 1;
        if (filter < 0 || attr == filter || (standIn && referenceAttribute >= 0 && attr == referenceAttribute)) {
            if (wide[k] == u' ') return separator(u' ');
            check.text += wide[k];
            check.positions.push_back(static_cast<int>(i));
            check.ends.push_back(static_cast<int>(chars.ends[k]));
        } else {
            separator(kSpellMarkupBreak);
        }
    };
    bool inMarkup = false;
    size_t markupStart = 0;
    for (size_t k = 0; k < wide.size(); ++k) {
        if (inMarkup) {
            if (wide[k] == u'>') {
                inMarkup = false;
                separator(kSpellMarkupBreak);
            }
            continue;
        }
        if (skipMarkup && wide[k] == u'<') {
            inMarkup = true;
            markupStart = k;
            continue;
        }
        plain(k);
    }
    // A tag never closed on the line is text after all.
    if (inMarkup)
        for (size_t k = markupStart; k < wide.size(); ++k) plain(k);
    while (!check.text.empty() && (check.text.back() == u' ' || check.text.back() == kSpellMarkupBreak)) {
        check.text.pop_back();
        check.positions.pop_back();
        check.ends.pop_back();
    }
    return check;
}

void DoLiveCheckSpelling(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                         TSpellEngine* engine, const std::function<bool(size_t)>& literal, int referenceAttribute) {
    if (text.empty() || attributes.empty() || !engine) return;
    try {
        const TCheckText check = BuildCheckText(text, attributes, filter, options.HTML, literal, referenceAttribute);
        for (const TSpellFault& fault : FindSpellFaults(check.text, *engine, options))
            for (size_t k = fault.WordStart; k < fault.WordStart + fault.WordLength; ++k) {
                const int pos = check.positions[k];
                if (pos < 0) continue;
                for (int at = pos; at < check.ends[k]; ++at)
                    attributes[static_cast<size_t>(at)] = static_cast<char>(attributes[static_cast<size_t>(at)] | kMisspeltBit);
            }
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

// The references of a model's line (its stored text) that the document holds as text.
std::function<bool(size_t)> LineLiterals(const TCustomMemoSource& model, int line, const std::string& text) {
    if (!model.LiteralReferenceHook) return {};
    // Asked at each reference of the line: its columns are indexed once.
    return [&model, line, columns = std::make_shared<const TColumnIndex>(model, text)](size_t offset) {
        return model.IsLiteralReferenceAt(line, columns->Display(static_cast<int>(offset)));
    };
}

} // namespace

void SetLiveSpelling(TCustomMemoSource& model, TSpellEngine* engine, bool skipMarkup) {
    if (!engine) {
        model.LineMarksHook = nullptr;
    } else {
        model.LineMarksHook = [engine, skipMarkup](TCustomMemoSource& m, int line, const std::string& text, std::string& attributes) {
            const auto* parser = dynamic_cast<const TSyntaxParser*>(m.SyntaxParser());
            if (!parser || parser->SyntaxScheme().SyntaxBlocks.empty()) return;
            TSpellOptions options;
            options.HTML = skipMarkup;
            const auto& block = parser->SyntaxScheme().SyntaxBlocks.front();
            DoLiveCheckSpelling(text, attributes, block.FIText, options, engine, LineLiterals(m, line, text),
                                block.FIIdentifier);
        };
    }
    model.ResetLineStates();
}

void SetActiveLiveSpelling(TCustomMemoSource& model, bool on) {
    if (!on) {
        model.LineMarksHook = nullptr;
    } else {
        // The dictionary and the options are taken at each line: a new choice needs no new hook.
        model.LineMarksHook = [](TCustomMemoSource& m, int line, const std::string& text, std::string& attributes) {
            const auto* parser = dynamic_cast<const TSyntaxParser*>(m.SyntaxParser());
            if (!parser || parser->SyntaxScheme().SyntaxBlocks.empty()) return;
            const auto& block = parser->SyntaxScheme().SyntaxBlocks.front();
            DoLiveCheckSpelling(text, attributes, block.FIText, CurrentSpellOptions(), SpellerForModel(m),
                                LineLiterals(m, line, text), block.FIIdentifier);
        };
    }
    model.ResetLineStates();
}

bool LiveSpellingOn(const TCustomMemoSource& model) { return static_cast<bool>(model.LineMarksHook); }

std::string DictionaryForModel(const TCustomMemoSource& model) {
    // The root element stands near the top: a doctype, a comment or an XML declaration
    // before it at most.
    constexpr int kHeadLines = 40;
    std::string head, line;
    for (int i = 0; i < std::min(model.GetLineCount(), kHeadLines); ++i) {
        GetLineText(model, i, line);
        head += line;
        head += '\n';
    }
    return DictionaryForPage(head);
}

THunspellEngine* SpellerForModel(const TCustomMemoSource& model) {
    // Asked for every parsed line: the head of the page is read again only when the text
    // or the chosen dictionary changed, not for each of a page's lines.
    struct Last {
        const TCustomMemoSource* model = nullptr;
        uint64_t stamp = 0;
        std::string active;
        std::string dictionary;
    };
    static thread_local Last last;
    const uint64_t stamp = model.LineStore().TextStamp();
    const std::string& active = ActiveDictionary();
    if (last.model != &model || last.stamp != stamp || last.active != active)
        last = {&model, stamp, active, DictionaryForModel(model)};
    return SharedSpeller(last.dictionary);
}

} // namespace editor
