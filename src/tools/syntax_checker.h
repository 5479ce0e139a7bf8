// The syntax checker: what the next run checks, the runs over a text or an open document,
// the messages they find and the reports written from them. The main window keeps one.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "tools/online_checkers.h"

namespace documents {
class TFileObjects;
}

namespace tools {

using foundation::AnsiString;

enum TSyntaxMessageKind : uint8_t { smkError = 0, smkWarning = 1, smkComment = 2, smkIncompatibility = 3 };

struct TSyntaxCheckerMessage {
    AnsiString FileName;     // full path or address; "[bez_nazwy]" for an untitled document
    AnsiString DisplayName;  // what the user sees
    int DocIndex = -1;       // the open document checked, -1 in a project run
    int Line = -1;           // 1-based; -1 without a place
    int Column = -1;
    int Length = -1;
    uint8_t Kind = smkError;
    AnsiString Text;
    AnsiString Template;  // the rule's text before its placeholders were filled
};

// The part the markup and CSS checkers share: the document checked and the list their
// messages go to.
class TCheckerMessageSink {
public:
    std::vector<TSyntaxCheckerMessage>* Messages = nullptr;
    AnsiString FileName, DisplayName;
    int DocIndex = -1;

    void AddMessage(int line, int column, int length, uint8_t kind, const AnsiString& text, const AnsiString& templ);

protected:
    // A message from a resource text and its arguments.
    void Add(int line, int column, int length, uint8_t kind, const char* utf8, std::initializer_list<std::string_view> args);
};

struct TSyntaxCheckerSettings {
    bool LocalTags = false;
    bool OnlineTags = false;
    bool LocalCss = false;
    bool OnlineCss = false;
    bool SyntaxRules = false;
    bool CssStandard = false;
    AnsiString CssLevel;
    bool BrowserCheck = false;
    AnsiString Browsers;  // browser identifiers joined with "|"
};

// Style-sheet path (upper case) -> that sheet's "element=class.class" pairs, shared by the
// files of one project run.
using TSheetCache = std::map<AnsiString, std::vector<AnsiString>>;

// What a project run needs of the project list (installed by the program).
struct TSyntaxProjectHooks {
    std::function<bool(const AnsiString& name)> exists;
    // The project's files matching the masks; false when listing failed or was stopped.
    std::function<bool(const AnsiString& name, const AnsiString& masks, const std::function<bool()>& stop,
                       std::vector<AnsiString>& files)>
        listFiles;
    std::function<AnsiString(const AnsiString& name, const AnsiString& path)> pathBelowRoot;  // "/"-separated
    std::function<AnsiString(const AnsiString& name)> defaultLanguage;
};
// The progress of a project run: the percentage done and the file in hand (empty while
// the files are listed); answers true when the user asked to stop.
using TSyntaxRunProgress = std::function<bool(int percent, const AnsiString& file)>;

class TSyntaxChecker : public TSyntaxCheckerSettings {
public:
    std::vector<TSyntaxCheckerMessage> Messages;
    AnsiString DocumentName;
    AnsiString ProjectName;
    TSheetCache* SheetCache = nullptr;
    // The page the last online check answered, in a temporary file of its own; removed by
    // the next online check and with the checker.
    AnsiString OnlineResultFile;
    // How the online checks talk to the services and to the user.
    THttpTransport Transport = [](const THttpRequest& r, const THttpProgress& p) { return HttpExchange(r, p); };
    TOnlineRunUi OnlineUi;

    TSyntaxChecker() = default;
    TSyntaxChecker(const TSyntaxChecker&) = delete;
    TSyntaxChecker& operator=(const TSyntaxChecker&) = delete;
    ~TSyntaxChecker();

    void ClearMessages() { Messages.clear(); }
    // By line, then column.
    void SortMessages();

    // The selected checks on one text; messages are appended, an online answer kept in
    // OnlineResultFile.
    void CheckText(std::string_view text, const AnsiString& fileName, const AnsiString& displayName, int docIndex,
                   const AnsiString& tagSetName, bool styleSheet);
    // The open document at that index (its text in the editor); nothing for another index.
    void CheckDocument(int index);
    // The text of a web page by one GET (through Transport); an unreachable address gives
    // an empty text, an error page its own text.
    AnsiString FetchUrlText(const AnsiString& url) const;
    // The files of the named project. False when the user stopped the run: the messages
    // found until then stay.
    bool CheckProject(const AnsiString& name, const TSyntaxProjectHooks& hooks, const TSyntaxRunProgress& progress);

    // The reports of the last run (the HTML one in UTF-8), with the date and time given;
    // false when the file could not be written (reported by the file layer).
    bool SaveReportHtml(const AnsiString& path, const AnsiString& now) const;
    bool SaveReportText(const AnsiString& path, const AnsiString& now) const;
    // The texts the two reports write, with the date and time and the author given.
    AnsiString ReportHtml(const AnsiString& now, const AnsiString& author) const;
    AnsiString ReportText(const AnsiString& now, const AnsiString& author) const;

private:
    void KeepOnlineAnswer(const AnsiString& page);
    void RemoveOnlineResult();
};

// The place a check by the preview document reads: what the browser preview of the document
// would open (its preview document, or its own file or web address, through the active
// mapping and with its preview parameters), never a temporary copy of an open page; empty
// when none can be prepared.
AnsiString PreparePreviewForCheck(documents::TFileObjects& docs, int index);
// A check goes by that place when there is one, the document is not a remote one, and it is
// not the document's own file.
bool ChecksByPreview(const AnsiString& documentName, const AnsiString& preview);
// The tag-definition set of a file checked for a document: the language forced in its state
// file, else the one its first 11 lines declare, else the default of the document's
// project, else DefaultDocsLanguage; DefaultDocsLanguage for what is not an existing file.
AnsiString PreviewTagSet(const documents::TFileObjects& docs, int index, const AnsiString& path);

// The known browser identifiers, in their fixed order.
const std::vector<AnsiString>& KnownBrowsers();
// Every known identifier the selection covers: same browser, same or later version.
void ExpandBrowserSelection(std::string_view selection, std::vector<AnsiString>& list);
// A support list against an expanded selection: the browsers not supporting and those
// supporting in part, as readable text (empty when none).
void EvaluateBrowserSupport(std::string_view support, const std::vector<AnsiString>& selected, AnsiString& unsupported,
                            AnsiString& partial);

// The report word of a message kind ("Błąd!", "ostrzeżenie"...).
AnsiString SyntaxKindWord(uint8_t kind);

} // namespace tools
