// Project archives: every file below the project's root plus projinfo.ini (the project's
// settings, who archived it and when, and the server definitions its publishing entries
// use) in one ZIP file, optionally protected by a password (AES-256); and the restore of
// such an archive into a new folder under a new project name.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "projects/project_store.h"

namespace projects {

// One server definition as the archive carries it (values by their stored names).
using TServerValues = std::map<std::string, AnsiString>;

struct TArchiveServerHooks {
    // The values of the named server definition; empty when there is none. With
    // withPassword false the password is left out.
    std::function<TServerValues(const AnsiString& name, bool withPassword)> serverValues;
    // Adds or reuses a server definition for the values; the name it has in the list.
    std::function<AnsiString(const TServerValues& values)> restoreServer;
};
void SetArchiveServerHooks(TArchiveServerHooks hooks);

class TProjectArchiver {
public:
    AnsiString ProjectName;
    AnsiString ArchiveFile;
    bool NoBackups = false;
    bool NoCompanionFiles = false;
    bool NoExcludedFolders = false;
    bool NoProjectSettings = false;
    bool StoreOnly = false;
    int CompressionLevel = 4;  // 1 fastest to 4 best
    AnsiString Password;       // empty: no encryption
    // Server passwords go into the archive only when asked and the archive is encrypted.
    bool IncludeServerPasswords = false;
    AnsiString Comment;
    AnsiString Author;
    std::function<bool()> Stop;  // true stops the run

    // The archive is written whole or not at all; ErrorText tells why it failed.
    bool Execute(const TProjects& list);
    AnsiString ErrorText;
    // The projinfo.ini text of the project.
    AnsiString ProjectInfo(const TProject& project) const;
};

class TProjectDearchiver {
public:
    AnsiString ArchiveFile;
    AnsiString Password;
    AnsiString ProjectName, Author;
    double DateTime = 0;  // days since 30 December 1899; 0 when the archive gives none
    AnsiString Comment;
    bool PasswordFailed = false;
    // Asked once when the archive's projinfo.ini is encrypted and no password is set.
    std::function<void(TProjectDearchiver&, AnsiString& password)> OnNeedPassword;
    std::function<bool()> Stop;

    bool ReadArchiveInfo();
    // Extracts the files into the target folder and adds the project under the new name
    // (not made active). Refuses, before anything is written, an archive with an entry that
    // would leave the folder or is a link; never replaces an existing file. Entries are
    // copied to disk in pieces, whatever their size.
    bool Restore(TProjects& list, const AnsiString& targetFolder, const AnsiString& newName);
    AnsiString ErrorText;
    // Paths of the archived settings that pointed outside the project: left out.
    std::vector<AnsiString> RefusedPaths;
    // The archived project folder when its name cannot be a folder's here (too long for the
    // file system): the project is restored without it.
    AnsiString UnusableRootDir;
};

// The default archive file name: "Moja strona" on 2024-03-05 14:07:09 gives
// "Moja_strona_(2024-03-05_14-07-09).zip" with underscores.
AnsiString MakeArchiveName(const AnsiString& projectName, bool underscores, int year, int month, int day, int hour,
                           int minute, int second);

} // namespace projects
