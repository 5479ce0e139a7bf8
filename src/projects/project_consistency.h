// The project clean-up searches: the consistency check (which files no page or style sheet
// of the project refers to), the orphan style finder (class and id rules that match no tag
// of the pages that use them) and orphaned document-state and backup files.
#pragma once

#include <functional>
#include <vector>

#include "projects/project_store.h"

namespace projects {

// A row of the project integrity list.
struct TIntegrityRow {
    enum Kind { Used, Unused, OrphanStyle, OrphanStateFile } kind = Used;
    AnsiString relativePath;
    AnsiString verdict;
    AnsiString count;  // "%d w %d plikach", or "n/d"
    AnsiString fullPath;
    int references = 0, referringFiles = 0;
    int line = 0, column = 0, length = 0;  // orphan styles only
    bool Orphaned() const { return kind != Used; }
    // Only these name a file that may be deleted from the list.
    bool DeletableFile() const { return kind == Unused || kind == OrphanStateFile; }
};

// The decoded text of a project file (the open document's text when it is open).
using TReadText = std::function<AnsiString(const AnsiString& path)>;
using TStopCheck = std::function<bool()>;

// False when the listing or the scan was stopped; rows then stay untouched.
bool CheckProjectConsistency(const TProjects& list, const AnsiString& name, const TReadText& read,
                             const TStopCheck& stop, std::vector<TIntegrityRow>& rows);

// A usage key or a selector key: "=" + upper-cased element ("*" for any), " .class"
// for each class, " #id".
AnsiString UsageKeyOfTag(std::string_view tagText);
// The keys of one selector list (element selectors alone give none).
std::vector<AnsiString> SelectorKeys(const AnsiString& selectorText);
bool SelectorMatches(const AnsiString& usage, const AnsiString& defined);

struct TOrphanStyleFinder_Result {
    AnsiString FileName;
    AnsiString Selector;
    int Line = 0, Column = 0, Length = 0;
};

class TOrphanStyleFinder {
public:
    AnsiString ProjectName;
    std::vector<TOrphanStyleFinder_Result> Results;
    void FindOrphanStyles(const TProjects& list, const TReadText& read);
};

// "*.add" files and backups whose document no longer exists.
std::vector<TIntegrityRow> FindOrphanStateFiles(const TProjects& list, const AnsiString& name);

} // namespace projects

namespace projects {

struct TIntegrityReportInfo {
    bool fullCheck = true;  // the consistency check, else the orphan style search
    AnsiString project, now, author;
};
// Titles of the rows (sub-item 0) come in `titles` beside the rows ("(niedostępny)" until fetched).
AnsiString IntegrityReportHtml(const std::vector<TIntegrityRow>& rows, const std::vector<AnsiString>& titles,
                               const TIntegrityReportInfo& info);
AnsiString IntegrityReportText(const std::vector<TIntegrityRow>& rows, const std::vector<AnsiString>& titles,
                               const TIntegrityReportInfo& info);

} // namespace projects

namespace projects {

// The statistics page of the project properties: five classes of files with their counts
// and sizes, to-do items, and the translators' counts of the HTML files.
struct TProjectStats {
    struct Class {
        int count = 0;
        long long size = 0;
    };
    Class html, images, sounds, others, all;
    int todoTotal = 0;
    AnsiString mostTodoFile;  // below the root; empty when no file has an item
    long long words = 0, wordChars = 0, lines = 0;
};
// todoCount: the number of to-do items of a file (the open document's, else its state
// file's). False when stopped.
bool ComputeProjectStats(const TProjects& list, const AnsiString& name, const TReadText& read,
                         const std::function<int(const AnsiString& path)>& todoCount, const TStopCheck& stop,
                         TProjectStats& stats);
// Words of a text as the statistics count them: tags left out, numbers not counted, one-letter
// words counted only in the characters (length + 1 each).
void CountWordsInText(const AnsiString& text, long long& words, long long& chars, long long& lines);

} // namespace projects
