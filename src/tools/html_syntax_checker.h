// The local markup check: one pass over a markup text, tag by tag, with a stack of the open
// tags that also follows XML namespaces, so that one document may mix tag sets (SVG inside
// XHTML). No document tree is built.
#pragma once

#include <string_view>
#include <vector>

#include "tools/syntax_checker.h"

namespace language {
class TTagData2;
struct TTagDataTag;
} // namespace language

namespace tools {

// One tag left open where its closing tag was due.
struct THtmlSyntaxCheckerTagQueueMissingTag {
    AnsiString Name;
    bool ClosingRequired = false;
    int Line = 0, Column = 0, Length = 0;
};

class THtmlSyntaxChecker;

class THtmlSyntaxCheckerTagQueue {
public:
    struct Entry {
        AnsiString Key;  // "+"/"-" (XML set or not), closing class E/O/R/I, the name as written
        AnsiString TagText;
        int Line = 0, Column = 0, Length = 0;
        size_t End = 0;  // offset of the start tag's ">"
        AnsiString PrefixDeclarations;  // "prefix=set;prefix=set"
        bool DeclaresDefault = false;
        AnsiString DefaultFrame;  // the set named by the tag's own "xmlns"
        language::TTagData2* TagSet = nullptr;
        language::TTagDataTag* TagDef = nullptr;
        AnsiString Name() const { return Key.substr(2); }
        char Letter() const { return Key[1]; }
        bool Xml() const { return Key[0] == '+'; }
    };

    explicit THtmlSyntaxCheckerTagQueue(const AnsiString& documentSet);

    // 0, or 2 when an LI closed the list item before it (the closed tags are in Missing).
    int Push(const AnsiString& tagText, int line, int column, int length, size_t end);
    // 0 closed the top tag, 1 nothing of that name is open, 2 closed a lower one (the tags
    // above it are in Missing).
    int Close(const AnsiString& tagText, size_t start);
    bool CollectUnclosed();
    int Count() const { return static_cast<int>(Entries.size()); }
    language::TTagData2* TopTagSet() const { return Entries.empty() ? nullptr : Entries.back().TagSet; }
    language::TTagDataTag* TopTagDef() const { return Entries.empty() ? nullptr : Entries.back().TagDef; }
    AnsiString ParentName() const;
    language::TTagData2* ParentTagSet() const;
    language::TTagDataTag* ParentTagDef() const;
    AnsiString ResolvePrefix(std::string_view prefix) const;
    void RestoreDefaultSet();
    void MoveToMissing(int from, int to);
    void DeleteAt(int index) { Entries.erase(Entries.begin() + index); }
    void CheckEmptyContent(int index, size_t closingStart);
    void ClearMissing() { Missing.clear(); }

    std::vector<Entry> Entries;  // index 0 the outermost
    std::vector<THtmlSyntaxCheckerTagQueueMissingTag> Missing;
    THtmlSyntaxChecker* MessageTarget = nullptr;

private:
    bool rootDefault_ = true;  // the current default set is the document's
    AnsiString currentDefault_;
    AnsiString documentSet_;
};

class THtmlSyntaxChecker : public TCheckerMessageSink {
public:
    AnsiString Text;
    AnsiString DefaultTagSet;
    const TSyntaxChecker* Settings = nullptr;
    TSheetCache* SheetCache = nullptr;

    void Check();

private:
    void CheckText();
    void StartTag(const AnsiString& tagText, const AnsiString& localName, int line, int column, size_t start, size_t end);
    void ClosingTag(const AnsiString& tagText, const AnsiString& name, int line, int column, size_t start);
    void ReportMissing();
    void ValidateTag(language::TTagData2& set, language::TTagDataTag& def, const AnsiString& tagText, int line,
                     int column);
    void CollectSheetClasses();
    void CheckBrowserSupport(language::TTagDataTag& def, const AnsiString& tagText, int line, int column);
    THtmlSyntaxCheckerTagQueue* queue_ = nullptr;
    bool topLevelSeen_ = false;
    std::vector<AnsiString> idsSeen_;
    std::vector<AnsiString> sheetPairs_;
    std::vector<AnsiString> browsers_;
};

} // namespace tools
