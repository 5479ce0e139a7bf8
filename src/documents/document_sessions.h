// Document sessions: named sets of open documents kept in the settings store under
// "DocumentsSessions\<name>" (ActiveFileName, and "Docs" with "0", "1"... in tab order).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;
class TFileObjects;

inline constexpr const char* kSessionsKey = "DocumentsSessions";

struct TSessionDocument {
    AnsiString Name;      // a local path, or a URL without its password
    bool Active = false;  // the document that was active when the session was saved
    bool Missing = false; // a local file that no longer exists
};

// The saved sessions in the store's order; empty when there are none.
std::vector<AnsiString> SessionNames();
bool SessionExists(const AnsiString& name);
// The documents of a session in their saved order; nullopt when its "Docs" key is missing.
std::optional<std::vector<TSessionDocument>> ReadSession(const AnsiString& name);
void DeleteSession(const AnsiString& name);
void DeleteAllSessions();
// The name a document is stored under.
AnsiString SessionStoredName(const AnsiString& fileName);

// Saves the named open documents in tab order under a name asked with `askName` (nullopt:
// cancelled); asks before replacing an existing session. True when a session was written.
bool SaveSession(TFileObjects& list, const std::function<std::optional<AnsiString>()>& askName);

// Opens the documents of a session that can be opened, in order, and selects the one that
// was active. Local files that no longer exist are skipped and named in one message.
// Asks first whether the open documents are to be closed. True when anything was opened.
bool OpenSession(TFileObjects& list, const AnsiString& name);
// Opens some documents of a session (activating each), skipping missing local files.
void OpenSessionDocuments(TFileObjects& list, const std::vector<TSessionDocument>& documents);

} // namespace documents
