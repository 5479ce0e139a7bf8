// TTagDataFactory: the one lazy cache of language data (tag-definition sets, CSS, PHP,
// script globals and script-object sets), the set lookups by DOCTYPE, namespace and root
// element, and the management of set files.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

class TTagData2;
class TCSSData;
class TPhpData;
class TScriptData;
class TScriptObjectData;

class TTagDataFactory {
public:
    TTagDataFactory();
    ~TTagDataFactory();
    TTagDataFactory(const TTagDataFactory&) = delete;
    TTagDataFactory& operator=(const TTagDataFactory&) = delete;

    static AnsiString GetTagSetFileName(const AnsiString& name);
    void GetTagSetNames(std::vector<AnsiString>& list);
    bool TagSetExists(const AnsiString& name);
    void CreateTagSet(const AnsiString& name);
    bool DeleteTagSet(const AnsiString& name);
    bool RenameTagSet(const AnsiString& oldName, const AnsiString& newName);

    TTagData2* GetTagData(const AnsiString& name);
    TCSSData* GetCSSData();
    TPhpData* GetPhpData();
    TScriptData* GetScriptData(const AnsiString& name);
    TScriptObjectData* GetScriptObjectData(const AnsiString& name);

    AnsiString FindTagSetByDoctype(std::string_view publicId);
    AnsiString FindTagSetByNamespace(std::string_view ns);
    AnsiString FindTagSetByRootTag(std::string_view tagName);
    void GetAllNamespaces(std::vector<AnsiString>& list);

private:
    template <class T>
    using Named = std::vector<std::pair<AnsiString, std::unique_ptr<T>>>;
    Named<TTagData2> tagSets_;
    Named<TScriptData> scriptLanguageSets_;
    Named<TScriptObjectData> scriptObjectSets_;
    std::unique_ptr<TCSSData> cssData_;
    std::unique_ptr<TPhpData> phpData_;
};

// The program's one cache, created on first use.
TTagDataFactory& TagDataFactory();
// Drops the cache (the next use starts afresh): for a change of user data folder and tests.
void ResetTagDataFactory();
// Reads the named tag-definition sets in a background thread, for the cache's first use of
// each: reading a set takes a fifth of a second, which the first code-insight list would
// otherwise wait for. A set asked for while it is still being read is waited for; one whose
// files changed since is read again.
void PrepareTagDataInBackground(std::vector<AnsiString> names);
// Waits until that read is done (what it read stays for the cache's first use).
void WaitForPreparedTagData();

} // namespace language
