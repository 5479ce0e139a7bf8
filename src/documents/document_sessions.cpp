// Document sessions in the settings store.
#include "documents/document_sessions.h"

#include <algorithm>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"

namespace documents {

using namespace foundation;

namespace {

// Saves, lists, reads, opens and deletes named sets of documents held as keys of the settings
// store. Saving turns the open list into stored names and writes them as numbered values under a
// session's Docs key, beside the name of the active one. Reading gives them back as records in
// number order, and opening feeds the usable ones to the document list. The key helpers join a
// name into a path as it comes, so reading, deleting and saving check the name before using them.
AnsiString SessionKey(const AnsiString& name) { return AnsiString(kSessionsKey) + "\\" + name; }
AnsiString DocsKey(const AnsiString& name) { return SessionKey(name) + "\\Docs"; }

// Compares upper-cased copies, so "Work" matches a stored "work" and saving asks before replacing
// it.
bool DocumentSessionsContainsIgnoringCase(const std::vector<AnsiString>& names, const AnsiString& name)
{
    const AnsiString up = AnsiUpperCase(name);
    return std::any_of(names.begin(), names.end(), [&](const AnsiString& n) { return AnsiUpperCase(n) == up; });
}

AnsiString Trimmed(const AnsiString& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == AnsiString::npos)
        return {};
    // A non-blank character is known to exist here, so the backward search cannot fail. For "  ab
    // " first is 2 and the last match is 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A name is one key of the store: a separator or a folder step would reach other keys
// (a single "\\" names the key of all sessions).
bool IsUsableSessionName(const AnsiString& name)
{
    return !name.empty() && name.find_first_of("\\/") == AnsiString::npos && name.find("..") == AnsiString::npos;
}

// Only local files are looked up on disk; a remote path passes without being contacted.
bool Openable(const TSessionDocument& d) { return IsRemotePath(d.Name) || FileExistsSafe(d.Name); }

} // namespace

std::vector<AnsiString> SessionNames() { return SettingSubKeyNames(kSessionsKey); }

bool SessionExists(const AnsiString& name) { return DocumentSessionsContainsIgnoringCase(SessionNames(), name); }

AnsiString SessionStoredName(const AnsiString& fileName)
{
    // The document list and the active name both go through this, so ReadSession can match them by
    // plain comparison.
    return IsRemotePath(fileName) ? NormalizeRemoteUrl(fileName, true) : fileName;
}

std::optional<std::vector<TSessionDocument>> ReadSession(const AnsiString& name)
{
    // A missing Docs key gives nullopt, while an existing one without usable values gives an empty
    // vector.
    if (!IsUsableSessionName(name) || !DocumentSessionsContainsIgnoringCase(SettingSubKeyNames(SessionKey(name)), "Docs"))
        return std::nullopt;
    // Numbered values in their number order ("10" after "9").
    std::vector<AnsiString> values = SettingValueNames(DocsKey(name));
    // The limit of nine digits keeps std::stol in range even where long has 32 bits. "12" gives
    // 12; "x1" or a longer number gives -1.
    const auto number = [](const AnsiString& v) {
        return v.find_first_not_of("0123456789") == AnsiString::npos && !v.empty() && v.size() < 10 ? std::stol(v) : -1L;
    };
    // Values without a usable number sort first, and the stable sort keeps them in the order the
    // store returned.
    std::stable_sort(values.begin(), values.end(),
                     [&](const AnsiString& a, const AnsiString& b) { return number(a) < number(b); });
    const AnsiString active = ReadSettingString(SessionKey(name), "ActiveFileName", "");
    std::vector<TSessionDocument> docs;
    for (const AnsiString& value : values) {
        TSessionDocument d;
        d.Name = ReadSettingString(DocsKey(name), value, "");
        if (d.Name.empty())
            continue;
        // Without a stored active name no document is marked.
        d.Active = !active.empty() && d.Name == active;
        d.Missing = !IsRemotePath(d.Name) && !FileExistsSafe(d.Name);
        docs.push_back(std::move(d));
    }
    return docs;
}

void DeleteSession(const AnsiString& name)
{
    // An unusable name is ignored without a message.
    if (IsUsableSessionName(name))
        EraseSettingSection(SessionKey(name));
}

void DeleteAllSessions() { EraseSettingSection(kSessionsKey); }

bool SaveSession(TFileObjects& list, const std::function<std::optional<AnsiString>()>& askName)
{
    std::vector<AnsiString> named;
    // Untitled documents are left out, as they have no file name to open again.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetFileName(i) != kUntitledName)
            named.push_back(SessionStoredName(list.GetFileName(i)));
    // Tested before the name is asked for; the active index must also be valid for the lookup of
    // activeName below.
    if (list.GetActiveIndex() < 0 || named.empty()) {
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    Txt("Aby zapisać sesję, musi byc otwarty przynajmniej jeden dokument."));
        return false;
    }
    // A missing callback counts as a cancel, and so does an answer of blanks only, which trims to
    // nothing.
    const std::optional<AnsiString> answer = askName ? askName() : std::nullopt;
    const AnsiString name = answer ? Trimmed(*answer) : AnsiString();
    if (name.empty())
        return false;
    if (!IsUsableSessionName(name)) {
        ShowMessage(TMessageKind::Warning, Txt("Uwaga!"),
                    Txt("Nazwa sesji nie może zawierać znaków \"\\\" i \"/\" ani dwóch kropek \"..\". "
                        "Wpisz inną nazwę."));
        return false;
    }
    if (SessionExists(name) &&
        AskQuestion(Txt("Uwaga!"), Txt("Sesja o nazwie \"") + name + Txt("\" już istnieje. Czy chcesz ją nadpisać?"),
                    kAskYesNo) != mrYes)
        return false;
    const AnsiString activeName = list.GetFileName(list.GetActiveIndex());
    WriteSettingsAtomically([&] {
        // Erasing first removes leftovers: replacing five documents with two would otherwise keep
        // the old values "2" to "4".
        EraseSettingSection(SessionKey(name));
        // When an untitled document is active no ActiveFileName is written, so the session later
        // opens without a document to select.
        if (activeName != kUntitledName)
            WriteSettingString(SessionKey(name), "ActiveFileName", SessionStoredName(activeName));
        for (size_t i = 0; i < named.size(); ++i)
            WriteSettingString(DocsKey(name), std::to_string(i), named[i]);
    });
    return true;
}

bool OpenSession(TFileObjects& list, const AnsiString& name)
{
    const std::optional<std::vector<TSessionDocument>> docs = ReadSession(name);
    if (!docs)
        return false;
    // Any answer but Yes leaves the open documents alone and goes on with the session.
    if (list.GetCount() > 0 &&
        AskQuestion(Txt("Uwaga!"),
                    Txt("W edytorze są już otwarte dokumenty. Czy chcesz je zamknąć przed otwarciem wybranej sesji?"),
                    kAskYesNo) == mrYes)
        // A cancelled close does not stop the opening; a save that failed does (the
        // document stays open, still modified).
        if (!list.CloseAllDocuments() && list.CloseSaveFailed)
            return false;
    std::vector<AnsiString> entries;
    AnsiString activeName, missing;
    for (const TSessionDocument& d : *docs) {
        // The Missing flag dates from before the question and the closing above, so the disk is
        // checked again.
        if (!Openable(d)) {
            missing += "\r\n" + d.Name;
            continue;
        }
        entries.push_back(d.Name);
        if (d.Active)
            activeName = d.Name;
    }
    if (!missing.empty())
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    Txt("Nie znaleziono plików sesji, które zostały pominięte:") + missing);
    if (entries.empty())
        return false;
    list.OpenDocuments(entries);
    // The index is looked up by name after opening, because skipped files and documents already
    // open can shift positions. If the active file was skipped, nothing is selected here.
    if (!activeName.empty())
        if (const int index = list.IndexOfFile(activeName); index >= 0)
            list.SelectDocument(index);
    return true;
}

void OpenSessionDocuments(TFileObjects& list, const std::vector<TSessionDocument>& documents)
{
    // Skipped files are not reported here, unlike in OpenSession.
    for (const TSessionDocument& d : documents)
        if (Openable(d))
            list.OpenDocument(d.Name, true);
}

} // namespace documents
