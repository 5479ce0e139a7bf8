// Live spelling: the plain-text characters of each coloured line are checked word by word
// and the characters of unacceptable words get bit 7 in their attribute byte.
#pragma once

#include <iconv.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>
#include <string>
#include <string_view>

class Hunspell;

namespace editor {

// What live spelling needs of a speller: whether a word (UTF-16) is acceptable.
class TSpellEngine {
public:
    virtual ~TSpellEngine() = default;
    virtual bool IsWordAcceptable(std::u16string_view word) = 0;
};

// A hunspell dictionary. The dictionary's own encoding (ISO-8859-2 for Polish, UTF-8
// for English...) is met at this boundary: words are converted to it before they are
// asked, and a word the dictionary encoding cannot hold is not acceptable.
class THunspellEngine : public TSpellEngine {
public:
    // Paths of the .aff and .dic files; throws foundation::Error when they cannot be read.
    THunspellEngine(const std::string& affPath, const std::string& dicPath);
    ~THunspellEngine() override;
    // The dictionary of a language ("pl_PL", "en_US") in the dictionary folder.
    static std::unique_ptr<THunspellEngine> ForLanguage(const std::string& language);

    bool IsWordAcceptable(std::u16string_view word) override;
    const std::string& DictionaryEncoding() const { return encoding_; }
    // The dictionary's proposals for a word, best first.
    std::vector<std::u16string> Suggest(std::u16string_view word);
    // Accepted from now on, for the life of the engine.
    void AddWord(std::u16string_view word);

private:
    // The word in the dictionary's encoding; nullopt when it cannot hold it.
    std::optional<std::string> ToDictionary(std::u16string_view word);
    std::u16string FromDictionary(const std::string& word);

    // A page says the same words again and again: each is asked of the dictionary once,
    // until the dictionary takes a word. One engine serves a language for the whole program,
    // whatever thread asks.
    struct TWordHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>()(word); }
    };
    std::mutex mutex_;
    std::unordered_map<std::u16string, bool, TWordHash, std::equal_to<>> answers_;
    std::unique_ptr<Hunspell> speller_;
    std::string encoding_;
    iconv_t toDictionary_ = reinterpret_cast<iconv_t>(-1);
    iconv_t fromDictionary_ = reinterpret_cast<iconv_t>(-1);
};

// The program's one speller of a language (a Debian dictionary, "pl_PL"), made at its
// first use and shared by live spelling and the spelling commands; nullptr when the
// dictionary cannot be read.
THunspellEngine* SharedSpeller(const std::string& language = "pl_PL");
// The shared speller when its dictionary is in already; otherwise nullptr, and the load
// (a fraction of a second for Polish) starts on a worker thread if it has not, so that the
// caller's window is not held up; `loaded` then runs on the application's thread once the
// dictionary is in. SharedSpeller waits for a load under way.
THunspellEngine* LoadedSharedSpeller(const std::string& language = "pl_PL", std::function<void()> loaded = {});
// Called with each shared speller as it is made, before anyone else sees it (on the
// thread that loads it), and at once with those made already: the user's own words are
// given to it there.
void SetSharedSpellerPreparation(std::function<void(THunspellEngine&)> prepare);

inline constexpr unsigned char kMisspeltBit = 0x80;

// Checks one line. text: the line in the program's ANSI text; attributes: one byte per
// character, given bit 7 on each character of an unacceptable word. filter: the plain-
// text attribute (bits 6 and 7 ignored), or negative to take every character.
// skipMarkup: tags are not checked. Failures are swallowed; marks set so far stay.
void DoLiveCheckSpelling(std::string_view text, std::string& attributes, int filter,
                         bool skipMarkup, TSpellEngine* engine);
// The same under the speller's options (skipMarkup is the HTML option).
struct TSpellOptions;
// `literal` answers for the offsets of references held as text, which are no stand-ins; a
// stand-in coloured with referenceAttribute (the plain text's references) is text too.
void DoLiveCheckSpelling(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                         TSpellEngine* engine, const std::function<bool(size_t)>& literal = {},
                         int referenceAttribute = -1);

// The same on a model's line. `kept`: nullptr for a line coloured afresh; for a long line,
// what is left of the marks laid on it last (see TLineMarksKept): they are laid again only
// where a change may have changed them, and the rest is kept.
struct TLineMarksKept;
void LiveCheckLine(std::string_view text, std::string& attributes, int filter, const TSpellOptions& options,
                   TSpellEngine* engine, const std::function<bool(size_t)>& literal, int referenceAttribute,
                   TLineMarksKept* kept);

class TCustomMemoSource;

// Live spelling on a model: each coloured line is checked when it is read (painted, or
// its attributes asked for), when the model has a syntax scheme, with the scheme's first
// block's plain-text attribute as filter; engine nullptr switches it off. The lines are
// coloured again, so the marks follow. The engine must outlive the hook.
void SetLiveSpelling(TCustomMemoSource& model, TSpellEngine* engine, bool skipMarkup);
// Live spelling with the program's active dictionary and options, both taken as each line is
// checked.
void SetActiveLiveSpelling(TCustomMemoSource& model, bool on);
bool LiveSpellingOn(const TCustomMemoSource& model);

// The dictionary that checks the model's page (DictionaryForPage of its first lines, where
// the root element stands) and its shared speller.
std::string DictionaryForModel(const TCustomMemoSource& model);
THunspellEngine* SpellerForModel(const TCustomMemoSource& model);

// The check text of a line and, for each of its characters, the 0-based line position and
// the end of the bytes it comes from (separators have -1). Exposed for tests.
struct TCheckText {
    std::u16string text;
    std::vector<int> positions;
    std::vector<int> ends;
};
TCheckText BuildCheckText(std::string_view text, std::string_view attributes, int filter, bool skipMarkup,
                          const std::function<bool(size_t)>& literal = {}, int referenceAttribute = -1);

} // namespace editor
