// Search and replace over the text of one editor model: the search step, selecting the
// match, Find, Replace and Replace all, plain or with regular expressions (PCRE2 over the
// 8-bit text, letter case folded through the string library's code-page tables).
// Positions in working texts are 1-based; the editor's offsets are 0-based, a line break
// counting as one character.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "documents/character_stand_ins.h"
#include "documents/program_text_expression.h"
#include "editor/model/memo_source.h"

namespace documents {

// The document text with every CR LF (and lone LF) turned into one CR, so that position p
// is the editor's offset p - 1.
std::string MakeWorkingText(std::string_view stored);

// The regular-expression engine: compiled with s (dot matches breaks), m (^ and $ at
// breaks) and, when asked, x (blanks and comments ignored); i follows the letter case.
class TRegExprEngine {
public:
    TRegExprEngine();
    ~TRegExprEngine();
    TRegExprEngine(const TRegExprEngine&) = delete;
    TRegExprEngine& operator=(const TRegExprEngine&) = delete;

    // False with Error and ErrorOffset (0-based in the expression) set.
    bool Compile(std::string_view expression, bool ignoreCase, bool extended);
    // The expression as it reads the program's text: a character outside the code page,
    // which the typed expression holds as its stand-in "&#N;", is that one character wherever
    // it stands (in a class, a range, with the other letter case), and \w, \W, \b, \B and the
    // dot take a stand-in as the one character it is (see program_text_expression.h).
    // With `wholeWords` no letter or digit may stand on either side of a match.
    bool CompileProgramText(std::string_view expression, bool ignoreCase, bool extended, bool wholeWords = false);
    // The first match that starts at 1-based `from` or later; notEmptyAtStart refuses an
    // empty match right at `from`. Position 0 when nothing matches. The input must outlive
    // the substitutions of this match. `standIns` tells the stand-ins of the input from the
    // references it holds as text (null: every reference to a character outside the page is
    // a stand-in); an expression compiled for the program's text takes only stand-ins as
    // characters.
    bool Exec(std::string_view input, int from, bool notEmptyAtStart = false, const TStandIns* standIns = nullptr);
    // Asked now and then while an expression compiled for the program's text is matched (at
    // each new start of a match, at most every few dozen milliseconds): true stops the match,
    // which then answers false with Stopped set. Empty: the match runs to its end.
    void SetPoll(std::function<bool()> poll) { poll_ = std::move(poll); }
    bool HasPoll() const { return static_cast<bool>(poll_); }
    // Called by the match at each new start.
    bool PollAtStart();
    // Whether the reference that ends at `end` of the input is a stand-in the callout named
    // `tag` of the compiled expression takes (for the callout after a run of bytes: whether
    // `end` lies inside no stand-in).
    bool TakesStandIn(std::string_view input, size_t end, std::string_view tag) const;
    int MatchPos() const { return matchPos_; }
    int MatchLen() const { return matchLen_; }
    // The replacement text for the last match: "$n" and "${n}" a group, "\\" the next
    // character as it is; with twoDigitGroupsUpTo, "$nn" up to that group; with ampersand,
    // "$&" the whole match.
    // `copied`, when given, gets each run of the input the text copies: (offset in the text,
    // offset in the input, length).
    struct TCopiedRun {
        size_t At, From, Length;
    };
    std::string Substitute(std::string_view templ, size_t twoDigitGroupsUpTo = 0, bool ampersand = false,
                           std::vector<TCopiedRun>* copied = nullptr) const;
    // Group n of the last match ("" when it took no part or does not exist).
    std::string_view Group(size_t n) const;
    bool Compiled() const { return code_ != nullptr; }
    // The last Exec gave up at the engine's match limits: nothing can be said about a
    // match, so its false is no "not found".
    bool LimitReached() const { return limitReached_; }
    // The last Exec was stopped by the poll.
    bool Stopped() const { return stopped_; }

    // The engine's limits on one try of a match at one place: steps (PCRE2's match limit),
    // nesting (depth limit, interpreter only) and memory (heap limit in KiB for the
    // interpreter, the JIT stack for compiled code). Large enough for a repeated group over
    // a whole large page; a try beyond them is "too complex".
    static constexpr uint32_t kMatchLimit = 50'000'000;
    static constexpr uint32_t kDepthLimit = 10'000'000;
    static constexpr uint32_t kHeapLimitKiB = 512u << 10;

    std::string Error;
    int ErrorOffset = 0;

private:
    void Release();
    void* code_ = nullptr;
    void* data_ = nullptr;
    void* matchContext_ = nullptr;
    void* jitStack_ = nullptr;
    static constexpr size_t kJitStackLimit = 512u << 20;
    std::vector<TStandInClass> classes_;
    const TStandIns* standIns_ = nullptr;
    std::string_view input_;
    int matchPos_ = 0;
    int matchLen_ = 0;
    bool limitReached_ = false;
    bool stopped_ = false;
    std::function<bool()> poll_;
    int64_t nextPollAt_ = 0;  // coarse clock, ns
    std::array<unsigned char, 1088> tables_{};
};

// "\n" (two characters) and "\r" in a replacement template become one CR.
std::string PrepareReplacementTemplate(std::string_view templ);

enum class TSearchDirection { Everywhere, Forward, Backward };
enum class TSearchScope { Document, Selection, Lines };

struct TFindOptions {
    std::string Text;
    std::string Replacement;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool RegExp = false;
    TSearchDirection Direction = TSearchDirection::Forward;
    TSearchScope Scope = TSearchScope::Document;
    int LinesFrom = 1;  // 1-based, "zakres wierszy"
    int LinesTo = 1;
    // The dialog compiles with blanks ignored; find-next without the dialog does not.
    bool Extended = true;
};

struct TSearchRange {
    int Start = -1;  // 0-based offsets, end exclusive; -1: unbounded
    int End = -1;
};

// One search step. Returns the 1-based position (0: none) and the match length.
// notEmptyAtStart: a regular expression must not match empty right at the forward start
// (the step after an empty match). No match begins or ends inside a stand-in of `standIns`.
int SearchDocumentText(editor::TCustomMemoSource& model, std::string_view text, std::string_view searchText,
                       TRegExprEngine& engine, int& length, bool wholeWords, bool caseSensitive, bool forward,
                       bool useRegExp, bool restricted, TSearchRange range, bool notEmptyAtStart = false,
                       const TStandIns& standIns = TStandIns());

struct TMatchSpan {
    int Start = 0;  // 0-based
    int Length = 0;
};
// Every match in `text` from its start, one after the other without overlap, as Replace
// all takes them (plain text with the options' letter case and whole words; a regular
// expression through `engine`, compiled by the caller). False when the expression gave up
// at the engine's limits: the matches are then incomplete. No match begins or ends inside a
// stand-in of `standIns`.
bool FindEveryMatch(std::string_view text, std::string_view searchText, const TFindOptions& options,
                    TRegExprEngine& engine, std::vector<TMatchSpan>& matches, const TStandIns& standIns = TStandIns());

// The working text of a model, built once for each state of its text and shared while the
// text stays as it is, so that repeated steps over an unchanged text cost only the match.
std::shared_ptr<const std::string> SharedWorkingText(const editor::TCustomMemoSource& model);

// TooComplex: the regular expression reached the engine's match limits on this text, so
// whether it matches is unknown.
// Stopped: the user stopped a long search at the busy window; nothing was changed.
enum class TSearchResult { Found, NotFound, EmptySearchText, NoSelection, BadLineRange, BadExpression, TooComplex, Stopped };
enum class TAnswer { Yes, No, Cancel };

// The texts the dialog shows for the results.
extern const char* const kMsgEmptySearchText;   // "Wpisz tekst, który chcesz wyszukać!"
extern const char* const kMsgNoSelection;       // "Nie został zaznaczony żaden tekst!"
extern const char* const kMsgBadLineRange;
extern const char* const kMsgBadExpression;     // "Wpisane wyrażenie regularne jest niepoprawne!"
extern const char* const kMsgExpressionTooComplex;
extern const char* const kMsgExpressionTooComplexInFiles;
extern const char* const kMsgLongSearch;  // the busy window's line over a long search
extern const char* const kMsgNotFoundInSelection;
extern const char* const kMsgNotFoundInLines;
extern const char* const kMsgNotFoundInDocument;
extern const char* const kMsgSearchRestQuestion;
extern const char* const kMsgSearchFinished;
const char* NotFoundMessage(TSearchScope scope);
// "Zamieniono %d wystąpień ciągu "%s" na "%s"." with the noun form for the count.
std::string ReplacedMessage(int count, std::string_view from, std::string_view with);

// What a long search by expression shows: made when a search has run for a moment, it shows
// the program's busy window and answers a poll that lets events run and says whether Stop was
// pressed; the window goes with the poll. Installed by the program; without it a search runs
// to its end.
using TLongSearchHook = std::function<std::function<bool()>()>;
void SetLongSearchHook(TLongSearchHook hook);
// How long a search runs before the busy window shows.
inline constexpr int kLongSearchMs = 400;

class TSearchEngine {
public:
    explicit TSearchEngine(editor::TCustomMemoSource& model);

    // Keeps the selected match in view (start offset, length); the view supplies it.
    std::function<void(int start, int length)> OnMakeVisible;
    // The question before each replacement of a confirming Replace all.
    std::function<TAnswer(const std::string& found, const std::string& replacement)> OnAskReplace;

    TSearchResult Find(const TFindOptions& options);
    // Find-next and find-previous without the dialog: whole document, and on reaching an
    // end the search goes on from the other end when wrap is on.
    TSearchResult FindNext(const TFindOptions& options, bool forward, bool wrap);
    TSearchResult Replace(const TFindOptions& options);
    // Ask: a question before each replacement. Count: occurrences replaced. The whole
    // operation is one undo step.
    TSearchResult ReplaceAll(const TFindOptions& options, bool ask, int& count);

    // The scope range is captured at the first restricted action and reused until this
    // is called (the dialog calls it when its scope inputs change or it loses focus).
    void ResetScope() { scopeCaptured_ = false; }
    TSearchRange ScopeRange() const { return scope_; }
    TSearchDirection LastDirection() const { return lastDirection_; }
    const std::string& LastError() const { return engine_.Error; }
    int LastErrorOffset() const { return engine_.ErrorOffset; }
    TRegExprEngine& Engine() { return engine_; }

    void SelectFoundText(int start, int length);
    TSearchRange GetSelectionRange() const;
    TSearchRange GetLineRange(int from, int to) const;
    bool SelectionMatches(const TFindOptions& options, const std::string& searchText, int& matchStart,
                          int& matchLength);

private:
    TSearchResult PrepareScope(const TFindOptions& options);
    bool PrepareExpression(const TFindOptions& options, const std::string& searchText);
    int DoFind(const TFindOptions& options, const std::string& searchText, int& length, bool notEmptyAtStart = false);
    // NotFound, or TooComplex when the last regular-expression step gave up at the limits.
    TSearchResult Missing(const TFindOptions& options) const;
    const std::string& RefreshText();
    // The model's stand-ins over its working text: the references it does not hold as text.
    TStandIns StandIns() const;
    int ReplaceAllSilently(const TFindOptions& options, const std::string& searchText,
                           const std::function<void()>& beforeChange);

    editor::TCustomMemoSource& model_;
    TRegExprEngine engine_;
    std::shared_ptr<const std::string> text_;  // the working text the engine's last match refers to
    TSearchRange scope_;
    bool scopeCaptured_ = false;
    TSearchDirection lastDirection_ = TSearchDirection::Forward;
};

} // namespace documents
