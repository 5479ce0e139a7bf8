// The editor's global option objects kept in the settings store: the text options that
// models with UseGlobalOptions follow, and the shared search options.
#pragma once

#include <string>

#include "editor/model/memo_types.h"
#include "foundation/ansi_string.h"

namespace editor {

// An options object stored under one settings key. The process-wide instance of each
// class reads its stored values when it is created; other instances are plain copies.
class TOptionExt {
public:
    explicit TOptionExt(std::string key) : key_(std::move(key)) {}
    virtual ~TOptionExt() = default;
    const std::string& Key() const { return key_; }
    bool IsGlobal() const { return global_; }
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Reports a change; acts only on the global instance, outside an update bracket.
    void Changed();
    virtual void LoadFromSettings() = 0;
    virtual void SaveToSettings() const = 0;

protected:
    virtual void DoChanged() {}
    void MarkGlobal() { global_ = true; }

private:
    std::string key_;
    bool global_ = false;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
};

class TMemoSourceOptions : public TOptionExt {
public:
    TMemoSourceOptions();
    TMemoSourceOptions(const TMemoSourceOptions& other);
    TMemoSourceOptions& operator=(const TMemoSourceOptions& other);

    bool KeepTrailingBlanks() const { return keepTrailingBlanks_; }
    TStringsOptions Options() const { return options_; }
    const std::string& TabStops() const { return tabStops_; }
    const std::string& Delimeters() const { return delimeters_; }
    int BlockIndent() const { return blockIndent_; }
    void SetKeepTrailingBlanks(bool value);
    void SetOptions(TStringsOptions value);
    void SetTabStops(const std::string& value);
    void SetDelimeters(const std::string& value);
    void SetBlockIndent(int value);

    void LoadFromSettings() override;
    void SaveToSettings() const override;

protected:
    void DoChanged() override;

private:
    friend TMemoSourceOptions& GetMemoSourceOptions();
    template <class V> void Fields(V&& v);
    bool keepTrailingBlanks_ = false;
    TStringsOptions options_ = TStringsOptions::FromBits(kDefaultStringsOptions);
    std::string tabStops_ = "9,17";
    std::string delimeters_ = "/{}+-*():=,;><$.[]^@&~|%'";
    int blockIndent_ = 1;
};

// "CodeEdit\MemoSource\"
TMemoSourceOptions& GetMemoSourceOptions();

enum TSearchDirection { sdForward, sdBackward };
enum TSearchScope { ssGlobal, ssSelectedText };
enum TSearchOrigin { soFromCursor, soEntireScope };
enum TSearchWhere { swProjectFiles, swOpenFiles, swDirectories, swOther };

class TSearchOptions : public TOptionExt {
public:
    TSearchOptions() : TOptionExt("SearchOptions") {}
    TSearchOptions(const TSearchOptions& other) = default;
    TSearchOptions& operator=(const TSearchOptions& other) = default;

    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    bool RegularExpr = false;
    TSearchDirection Direction = sdForward;
    TSearchScope Scope = ssGlobal;
    TSearchOrigin Origin = soEntireScope;
    bool PromptOnReplace = false;
    foundation::AnsiString TextToFind;
    foundation::AnsiString ReplaceWith;
    bool FirstSearch = false;
    bool InReplace = false;
    bool ReplaceAll = false;
    bool ShowNotFound = false;
    TSearchWhere Where = swDirectories;
    foundation::AnsiString FileMask;
    bool IncludeSubDirs = false;

    void LoadFromSettings() override;
    void SaveToSettings() const override;

private:
    friend TSearchOptions& GetSearchOptions();
    template <class V> void Fields(V&& v);
};

// "SearchOptions\"
TSearchOptions& GetSearchOptions();

} // namespace editor
