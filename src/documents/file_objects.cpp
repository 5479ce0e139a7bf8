// The document list: accessors, names, captions, language and whole-text changes.
#include "documents/file_objects.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "documents/general_routines.h"
#include "documents/message_hooks.h"
#include "documents/tag_case.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/whole_text.h"
#include "editor/spelling/spell_config.h"
#include "foundation/files.h"
#include "foundation/file_io.h"
#include "foundation/byte_pairs_scan.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/str_search.h"
#include "foundation/wildcard.h"
#include "language/parsers.h"

namespace documents {

using namespace foundation;

namespace {

// Guards gFileObjectsHooks. It is held only while the set is copied or replaced, not while a hook
// runs, so a hook may itself come back through ListHooks or SetFileObjectsHooks without locking
// this non-recursive mutex twice.
std::mutex gFileObjectsHooksMutex;
FileObjectsHooks gFileObjectsHooks;

} // namespace

FileObjectsHooks ListHooks();

FileObjectsHooks ListHooks()
{
    // The returned copy is made before the lock is let go, so a caller keeps a consistent set even
    // if another thread installs new hooks meanwhile.
    std::lock_guard lock(gFileObjectsHooksMutex);
    return gFileObjectsHooks;
}

void SetFileObjectsHooks(FileObjectsHooks hooks)
{
    std::lock_guard lock(gFileObjectsHooksMutex);
    // Replaces the whole set: a hook left empty in `hooks` is switched off, which is why callers
    // test each one before calling it.
    gFileObjectsHooks = std::move(hooks);
}

TFileObjects& FileObjects()
{
    // Built on the first call and shared from then on. The language makes only that construction
    // thread-safe; the lock above covers the hooks, not the documents.
    static TFileObjects list;
    return list;
}

TFileObject* ActiveTextDocument()
{
    TFileObjects& list = FileObjects();
    // An empty list gives index -1, which GetDocument turns into null, so no separate check is
    // needed here.
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    return doc && doc->MemoSource ? doc : nullptr;
}

TFileObjects::TFileObjects() = default;
TFileObjects::~TFileObjects() = default;

// The bounds check the other accessors lean on: any index, -1 included, may be passed. The list
// keeps ownership, and the pointer dies when RemoveDocument erases the entry.
TFileObject* TFileObjects::GetDocument(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return documents_[static_cast<size_t>(index)].get();
}

// Clamps current_ on reading, so a value left past the end still names a document: 5 with three
// documents gives 2. An empty list gives -1.
int TFileObjects::GetActiveIndex() const { return documents_.empty() ? -1 : std::min(current_, GetCount() - 1); }

AnsiString TFileObjects::GetFileName(int index) const
{
    const TFileObject* doc = GetDocument(index);
    return doc ? doc->FileName : AnsiString();
}

// Returns the first match, passing over index `except`, so a document can be checked against the
// others without finding itself; -1 there leaves none out.
int TFileObjects::IndexOfFileExcept(const AnsiString& name, int except) const
{
    try {
        const bool remote = IsRemotePath(name);
        // Local names are one file only when equal after normalisation (letter case
        // counts); remote names ignore password, default port and letter case.
        const AnsiString wanted = remote ? AnsiUpperCase(NormalizeRemoteUrl(name, true)) : ResolveShellPath(name);
        for (int i = 0; i < GetCount(); ++i) {
            if (i == except)
                continue;
            const AnsiString& fileName = documents_[static_cast<size_t>(i)]->FileName;
            // A remote name is compared only with remote names. A local one is also compared as
            // passed, which finds a document stored under exactly that spelling even when
            // resolving changed `wanted`.
            if (remote ? IsRemotePath(fileName) && AnsiUpperCase(NormalizeRemoteUrl(fileName, true)) == wanted
                       : fileName == wanted || fileName == name)
                return i;
        }
    } catch (...) {
    }
    // Reached when nothing matched and also when normalising a name threw, so -1 does not prove
    // that the file is not open.
    return -1;
}

bool TFileObjects::IsModified(int index) const
{
    const TFileObject* doc = GetDocument(index);
    return doc && doc->MemoSource->Modified();
}

bool TFileObjects::IsSaving(int index) const
{
    const TFileObject* doc = GetDocument(index);
    return doc && doc->Saving;
}

AnsiString TFileObjects::GetText(int index) const
{
    // An empty result stands for a bad index, an empty buffer or an exception while the text was
    // put together; callers cannot tell these apart.
    try {
        const TFileObject* doc = GetDocument(index);
        return doc ? doc->MemoSource->Lines().GetTextStr() : AnsiString();
    } catch (...) {
        return {};
    }
}

AnsiString TFileObjects::GetFirstLine(int index) const
{
    const TFileObject* doc = GetDocument(index);
    // The line count is tested first because GetItem(0) needs a line to exist.
    if (!doc || doc->MemoSource->GetLineCount() == 0)
        return {};
    return doc->MemoSource->LineStore().GetItem(0)->Text;
}

// Finds the first "<TITLE", then from there the first ">" and the first "</TITLE>", and returns
// what lies between without tabs and outer spaces. For "<title lang=en> My page </title>" that is
// "My page". A missing piece gives an empty title.
AnsiString TFileObjects::GetTitle(int index) const
{
    // Read in the lines where they stand: the caption asks for it on every switch and save,
    // and a copy of a long text costs more than finding its title.
    const TFileObject* doc = GetDocument(index);
    if (!doc || !doc->MemoSource)
        return {};
    const editor::TDCStringListEx& lines = doc->MemoSource->LineStore();
    const int count = lines.Count();
    // A place in the line store; line -1 means not found, so Found() must be asked before line or
    // column is used.
    struct At {
        int line = -1;
        size_t column = 0;
        bool Found() const { return line >= 0; }
        bool Before(const At& o) const { return line < o.line || (line == o.line && column < o.column); }
    };
    // The first place at or after `from` where `upperWord` stands, letter case ignored
    // after its first character (each word starts with a bracket). None of the words
    // holds a line break, so each lies within one line.
    const auto find = [&](const At& from, std::string_view upperWord) {
        // A word whose bracket and first letter are found together in bulk ("<TITLE").
        const bool pair = upperWord.size() >= 2 && foundation::UpCasedOnlyFromItsAsciiCases(upperWord[1]);
        for (int l = from.line; l < count; ++l) {
            const std::string& text = lines.RawRef(l);
            // The start column counts for the first line only; later lines are read from 0. Adding
            // the word's length on the left, rather than subtracting it from the size, keeps a
            // line shorter than the word from wrapping around.
            for (size_t c = l == from.line ? from.column : 0; c + upperWord.size() <= text.size(); ++c) {
                // Jumps straight to the next candidate. The one found may stand too near the
                // line's end to hold the whole word, so the length is tested again before
                // comparing.
                c = pair ? foundation::FindByteBeforeLetter(text, c, upperWord[0], upperWord[1]) : text.find(upperWord[0], c);
                if (c == std::string::npos || c + upperWord.size() > text.size())
                    break;
                size_t k = 1;
                // Only the text is upper-cased here, so the word passed in must already be in
                // upper case.
                while (k < upperWord.size() && UpCaseChar(text[c + k]) == upperWord[k])
                    ++k;
                if (k == upperWord.size())
                    return At{l, c};
            }
        }
        return At{};
    };
    const At open = find(At{0, 0}, "<TITLE");
    if (!open.Found())
        return {};
    const At start = find(open, ">");
    const At close = find(open, "</TITLE>");
    // The ">" found may belong to the closing tag: in "<title</title>" it stands at column 13 and
    // "</TITLE>" at 6. Without the order test the copy below would run from a start behind its
    // end.
    if (!start.Found() || !close.Found() || close.Before(start))
        return {};
    AnsiString title;
    // Copies from just after the ">" to just before "</TITLE>". Stored lines are joined with
    // nothing between them, so a title broken as "My" and "page" comes out as "Mypage".
    for (int l = start.line; l <= close.line; ++l) {
        const std::string& text = lines.RawRef(l);
        const size_t from = l == start.line ? start.column + 1 : 0;
        const size_t to = l == close.line ? close.column : text.size();
        for (size_t c = from; c < to; ++c)
            if (text[c] != '\t' && text[c] != '\r' && text[c] != '\n')
                title += text[c];
    }
    // A title of spaces only counts as none, and substr below needs a real start position.
    const size_t first = title.find_first_not_of(' ');
    if (first == AnsiString::npos)
        return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// OpenFilesListMode picks the form: 2 is the path below the project root, 3 the page title,
// anything else the file name. The first two fall back to the file name when they have nothing to
// show.
AnsiString TFileObjects::GetDisplayName(int index) const
{
    const TFileObject* doc = GetDocument(index);
    if (!doc)
        return {};
    const AnsiString namePart = ExtractUrlFileName(ShownFileName(doc->FileName));
    if (OpenFilesListMode == 2) {
        const FileObjectsHooks hooks = ListHooks();
        if (hooks.projectPathBelowRoot)
            if (AnsiString below = hooks.projectPathBelowRoot(doc->FileName); !below.empty())
                return below;
        return namePart;
    }
    if (OpenFilesListMode == 3) {
        AnsiString title = GetTitle(index);
        if (title.empty())
            return namePart;
        const int n = ReadSettingInteger("Editor", "ShortenTitleDocVal", 20);
        // Shortens only when that saves something, as the dots take three characters. With n = 20
        // a title of 23 stays whole; one of 30 becomes its first 20 plus "...", or its first 10,
        // "..." and last 10, which is 23 either way.
        if (ReadSettingBool("Editor", "ShortenTitleDoc", true) && static_cast<int>(title.size()) > n + 3) {
            if (ReadSettingBool("Editor", "ShowCenterPartTitle", false))
                title = title.substr(0, static_cast<size_t>(n / 2)) + "..." +
                        title.substr(title.size() - static_cast<size_t>(n / 2));
            else
                title = title.substr(0, static_cast<size_t>(n)) + "...";
        }
        return title;
    }
    // A name without a file part would leave a blank entry, so "/" stands in for it.
    return namePart.empty() ? AnsiString("/") : namePart;
}

// The page title wins when that option is on and the page has one; then come the never-saved name,
// the bare file name, and the full path or address. The server prefix is added to remote documents
// only.
AnsiString TFileObjects::GetWindowCaption(int index) const
{
    const TFileObject* doc = GetDocument(index);
    if (!doc)
        return {};
    const bool remote = IsRemotePath(doc->FileName);
    AnsiString server;
    if (remote) {
        const FileObjectsHooks hooks = ListHooks();
        if (hooks.serverNameForUrl)
            if (const AnsiString name = hooks.serverNameForUrl(doc->FileName); !name.empty())
                server = "(" + name + ") ";
    }
    if (DocTitleInsteadOfFilename) {
        const AnsiString title = GetTitle(index);
        if (!title.empty())
            return server + "\"" + title + "\"";
    }
    if (doc->FileName == kUntitledName)
        return ShownFileName(doc->FileName);
    if (!Title_path)
        return server + ExtractUrlFileName(doc->FileName);
    // A remote name is shown without user and password.
    return remote ? server + NormalizeRemoteUrl(doc->FileName, false) : doc->FileName;
}

// Passes at most the first 11 lines, each followed by a space, to the hook that names the tag set.
// "a\r\nb" is passed as "a b ". Without the hook the result is empty, which callers take as
// unknown.
AnsiString TFileObjects::DetectTextLanguage(std::string_view text) const
{
    const FileObjectsHooks hooks = ListHooks();
    if (!hooks.tagSetNameOfText)
        return {};
    AnsiString lines;
    size_t from = 0;
    // `from` may equal the size: that is the empty line after a final line break. The step after
    // it sets `from` past the size and ends the loop.
    for (int i = 0; i < 11 && from <= text.size(); ++i) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines += AnsiString(line) + " ";
        from = end + 1;
    }
    return hooks.tagSetNameOfText(lines);
}

// The first source that answers decides: the language forced on the document, the one detected in
// its text, its project's, then the default. A default of "HTML 4.01" or none is taken as "HTML
// 5".
AnsiString TFileObjects::GetDocumentLanguage(int index) const
{
    AnsiString fallback = DefaultDocsLanguage;
    if (fallback == "HTML 4.01" || fallback.empty())
        fallback = "HTML 5";
    const TFileObject* doc = GetDocument(index);
    if (!doc)
        return fallback;
    if (!doc->ForcedDocumentLanguage.empty())
        return doc->ForcedDocumentLanguage;
    // The declaration and the first element stand at the page's start: of a long line (a page
    // of one line) only its start is read, not a copy of the whole line at every typed key.
    constexpr size_t kLineStart = 64 * 1024;
    AnsiString firstLines;
    // 11 is also the number of lines DetectTextLanguage reads; raising only one of the two limits
    // changes nothing for open documents.
    for (int i = 0; i < std::min(11, doc->MemoSource->GetLineCount()); ++i) {
        const AnsiString& line = doc->MemoSource->LineStore().GetItem(i)->Text;
        firstLines.append(line, 0, std::min(line.size(), kLineStart));
        firstLines += "\r\n";
    }
    if (AnsiString set = DetectTextLanguage(firstLines); !set.empty())
        return set;
    const FileObjectsHooks hooks = ListHooks();
    if (hooks.projectLanguage)
        if (AnsiString set = hooks.projectLanguage(doc->FileName); !set.empty())
            return set;
    return fallback;
}

int TFileObjects::GetFirstNumberedBookmark() const
{
    const TFileObject* doc = GetDocument(GetActiveIndex());
    if (!doc)
        return -1;
    editor::TPoint at{};
    // Returns the lowest key that is set, not the bookmark nearest the top of the text.
    for (int key = 1; key <= 10; ++key)
        if (doc->MemoSource->GetBookmark(key, at))
            return key;
    return -1;
}

void TFileObjects::SetText(int index, const AnsiString& text, bool keepCaret)
{
    // Null means that nothing is said about literal references. The overload taking a list passes
    // its address even when the list is empty, and SetTextWith then calls the other form of
    // ReplaceWholeText.
    SetTextWith(index, text, keepCaret, nullptr);
}

namespace {

// Runs `edit` as one undo step; the caret stays (or goes to the start) and every bookmark
// stays on its line, or on the last one when the text got shorter.
template <class Edit>
void EditKeepingPlaces(editor::TCustomMemoSource& model, bool keepCaret, const Edit& edit)
{
    // The outer transaction spans clearing the marks, the edit and putting them back; the inner
    // one holds the edit alone.
    editor::TMemoTransaction outer(model, 5);
    const editor::TPoint caret = model.GetCaretPoint();
    struct SavedMark {
        int key;
        editor::TPoint at;
    };
    std::vector<SavedMark> marks;
    // The range covers the numbered bookmarks as well as the to-do (20 to 119) and named (120 to
    // 240) marks. Each is cleared after its place is noted, so the edit has no marks to move.
    for (int key = 1; key <= 255; ++key) {
        editor::TPoint at{};
        if (model.GetBookmark(key, at)) {
            marks.push_back({key, at});
            model.ClearBookmark(key);
        }
    }
    {
        editor::TMemoTransaction inner(model, 21);
        edit();
    }
    const int lastLine = std::max(model.GetLineCount() - 1, 0);
    for (const SavedMark& m : marks)
        model.SetBookmark(m.key, {m.at.X, std::min(m.at.Y, lastLine)});
    if (keepCaret)
        model.SetCaretPos(caret.X, caret.Y);
    else
        model.SetCaretPos(0, 0);
}

} // namespace

void TFileObjects::SetText(int index, const AnsiString& text, bool keepCaret, const std::vector<size_t>& literals)
{
    SetTextWith(index, text, keepCaret, &literals);
}

void TFileObjects::SetTextWith(int index, const AnsiString& text, bool keepCaret, const std::vector<size_t>* literals)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    EditKeepingPlaces(model, keepCaret, [&] {
        // Lines the text did not change keep their breaks.
        if (literals)
            editor::ReplaceWholeText(model, text, *literals);
        else
            editor::ReplaceWholeText(model, text);
    });
}

// Changes run in the order given, and each offset counts in the text the earlier ones left. After
// replacing "a" in "abc" by "xx", the "c" is at 3, not 2. Separate changes listed from the end
// backwards can use the offsets of the original text.
void TFileObjects::ApplyTextChanges(int index, const std::vector<TTextChange>& changes)
{
    TFileObject* doc = GetDocument(index);
    if (!doc || changes.empty())
        return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    EditKeepingPlaces(model, true, [&] {
        const editor::TDCStringListEx& store = model.LineStore();
        // An offset of the text (lines joined by CR LF) as a display point of the buffer,
        // which holds that text as the changes before left it.
        const auto pointOf = [&](size_t offset) {
            const int count = store.Count();
            int line = 0;
            for (; line + 1 < count; ++line) {
                const size_t size = store.RawRef(line).size();
                if (offset <= size)
                    break;
                // An offset between CR and LF is one more than the line's length, so taking off
                // the full size + 2 would wrap the unsigned value. The minimum gives 0, the start
                // of the next line.
                offset -= std::min(offset, size + 2);
            }
            if (count == 0)
                return editor::TPoint{0, 0};
            const std::string& stored = store.RawRef(line);
            // An offset beyond the text ends up at the end of the last line.
            const int column = static_cast<int>(std::min(offset, stored.size()));
            return editor::TPoint{model.StoredToDisplayColumn(stored, column), line};
        };
        for (const TTextChange& change : changes)
            editor::ReplaceTextRange(model, pointOf(change.At), pointOf(change.At + change.Length), change.Text);
    });
}

// Replaces the content of an existing title element or, when there is none, inserts one before
// "</head>". A page with neither is left as it was.
void TFileObjects::SetTitle(int index, const AnsiString& title)
{
    AnsiString text = GetText(index);
    int pos = -1;
    const int length = WildcardFind(text, "<TITLE*>*</TITLE>", pos);
    if (length > 0 && pos > 0) {
        // WildcardFind counts positions from 1, hence the step back.
        const size_t start = static_cast<size_t>(pos - 1);
        const size_t gt = text.find('>', start);
        // The place is found in an upper-cased copy and used in `text`, which relies on
        // upper-casing keeping every offset.
        const size_t close = AnsiUpperCase(text).find("</TITLE>", gt);
        if (gt != AnsiString::npos && close != AnsiString::npos) {
            text.replace(gt + 1, close - gt - 1, title);
            // Trims the end of the whole document, not of the new title.
            while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
                text.pop_back();
            SetText(index, text, false);
            return;
        }
    }
    AnsiString lower = text;
    // Lowered character by character, so an offset found in `lower` is valid in `text`.
    for (char& c : lower)
        c = LowCaseChar(c);
    const size_t head = lower.find("</head>");
    if (head == AnsiString::npos)
        return;
    const AnsiString element = TagsLowerCase ? "<title>" + title + "</title>" : "<TITLE>" + title + "</TITLE>";
    text.insert(head, element);
    SetText(index, text, false);
}

void TFileObjects::RenameDocument(int index, const AnsiString& newName)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return;
    // Read before FileName is overwritten. Extensions are compared without letter case, so going
    // from "a.html" to "b.HTML" keeps the scheme, while a real change of extension replaces it.
    const AnsiString oldExt = AnsiUpperCase(ExtractFileExtOf(doc->FileName));
    doc->FileName = newName;
    if (AnsiUpperCase(ExtractFileExtOf(newName)) != oldExt)
        doc->SetSchemeName(language::Parsers().GetSchemeNameForFile(ExtractFileExtOf(newName)));
    NotifyListChanged();
}

// `to` is the document's index after the move. In A B C D, moving 0 to 2 first leaves B C D and
// then inserts at 2, giving B C A D. An equal or bad index does nothing.
void TFileObjects::MoveDocument(int from, int to)
{
    if (from == to || !GetDocument(from) || !GetDocument(to))
        return;
    auto moved = std::move(documents_[static_cast<size_t>(from)]);
    documents_.erase(documents_.begin() + from);
    documents_.insert(documents_.begin() + to, std::move(moved));
    NotifyListChanged();
    SelectDocument(to);
}

void TFileObjects::SortDocumentsByName()
{
    // Names are compared without folder and letter case; documents with the same name keep their
    // order.
    std::stable_sort(documents_.begin(), documents_.end(), [](const auto& a, const auto& b) {
        return AnsiUpperCase(ExtractUrlFileName(a->FileName)) < AnsiUpperCase(ExtractUrlFileName(b->FileName));
    });
    NotifyListChanged();
    // The first document becomes the active one, whichever was active before the sort.
    SelectDocument(documents_.empty() ? -1 : 0);
}

void TFileObjects::SelectDocument(int index) { SelectDocumentEx(index, false); }

// Destroys the document, so pointers to it must be dropped before. It neither selects nor reports
// the change itself; false means the index was bad.
bool TFileObjects::RemoveDocument(int index)
{
    if (!GetDocument(index))
        return false;
    documents_.erase(documents_.begin() + index);
    DropUsageOrder();
    // Keeps the same document current when an earlier one goes: current 2 of four, removing 0,
    // becomes 1. If the last one was current and goes, the new last takes over; an emptied list
    // ends at -1.
    if (current_ >= GetCount())
        current_ = GetCount() - 1;
    else if (current_ > index)
        --current_;
    return true;
}

void TFileObjects::NotifyListChanged()
{
    if (OnListChanged)
        OnListChanged(*this);
}

// Like GetDocumentLanguage, but for a file read from disk: `index` serves only to ask for the
// project language of that open document. A file that fails to load with Error gets the default.
AnsiString TFileObjects::GetFileLanguage(int index, const AnsiString& fileName) const
{
    AnsiString fallback = DefaultDocsLanguage;
    if (fallback == "HTML 4.01" || fallback.empty())
        fallback = "HTML 5";
    AnsiString text;
    try {
        text = LoadFileToString(fileName);
    } catch (const Error&) {
        return fallback;
    }
    if (AnsiString set = DetectTextLanguage(text); !set.empty())
        return set;
    const FileObjectsHooks hooks = ListHooks();
    const TFileObject* doc = GetDocument(index);
    if (hooks.projectLanguage && doc)
        if (AnsiString set = hooks.projectLanguage(doc->FileName); !set.empty())
            return set;
    return fallback;
}

void TFileObjects::SetTabSpaces(const AnsiString& text)
{
    int spaces = 4;
    try {
        size_t used = 0;
        spaces = std::stoi(text, &used);
        // The whole text must be a number: "8" gives 8, but "8px" uses one character of three and
        // falls back to 4. Empty text makes stoi throw and ends at 4 too.
        if (used != text.size())
            spaces = 4;
    } catch (...) {
        spaces = 4;
    }
    for (const auto& doc : documents_)
        doc->MemoSource->SetSpacesInTab(spaces);
}

void TFileObjects::TouchActiveDocument()
{
    if (TFileObject* doc = GetDocument(GetActiveIndex())) {
        using namespace std::chrono;
        // A count of days with the time as fraction, in which 1970-01-01 is 25569: noon UTC of
        // that day gives 25569.5. The clock's time is not shifted to the local zone.
        doc->LastUsed = 25569.0 + duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
    }
    DropUsageOrder();
}

void TFileObjects::SetActiveSecondMemoFocused(int value)
{
    if (TFileObject* doc = GetDocument(GetActiveIndex()))
        doc->SecondMemoFocused = value == 1;
}

void TFileObjects::UpdateReadOnly(int index)
{
    // Sets read-only to match the Saving flag in both directions, so it has to be called again
    // after that flag changes.
    if (TFileObject* doc = GetDocument(index))
        doc->MemoSource->SetReadOnly(IsSaving(index));
}

void TFileObjects::InvalidateSpelling()
{
    // A new check follows a change of the speller's dictionary or options: take them as stored.
    editor::ReloadSpellConfiguration();
    for (const auto& doc : documents_)
        if (doc->GetLiveSpell())
            doc->SpellRecheckPending = true;
    // Only the active document is rechecked at once. The others with live spelling keep the
    // pending flag, so they cost nothing now.
    if (TFileObject* active = GetDocument(GetActiveIndex()); active && active->SpellRecheckPending) {
        active->MemoSource->ResetLineStates();
        active->SpellRecheckPending = false;
    }
}

void ChangeActiveDocumentTagCase(TFileObjects& list, bool upper)
{
    const int index = list.GetActiveIndex();
    if (index < 0)
        return;
    AnsiString text = list.GetText(index);
    ChangeTagCase(upper, text);
    // Asks for the caret to be kept, as changing tag case should not move the user within the
    // page.
    list.SetText(index, text, true);
}

void CollectAttributeValuesInActiveDoc(TFileObjects& list, std::string_view tagName, std::string_view attrName,
                                       std::vector<AnsiString>& values)
{
    const int index = list.GetActiveIndex();
    if (index >= 0)
        CollectAttributeValues(RemoveHtmlComments(list.GetText(index)), tagName, attrName, values);
}

bool GoToAnchor(TFileObjects& list, const AnsiString& name)
{
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc)
        return false;
    const AnsiString text = list.GetText(list.GetActiveIndex());
    // Tried in this order over the whole text, so a quoted anchor name wins over an id even when
    // the id stands earlier.
    const AnsiString patterns[] = {"<a name=\"" + name + "\"", "id=\"" + name + "\"", "id=" + name, "<a name=" + name};
    const AnsiString upperText = AnsiUpperCase(text);
    for (const AnsiString& pattern : patterns) {
        // Found as literal text, letter case ignored: a name may hold "?" or "#".
        const size_t found = upperText.find(AnsiUpperCase(pattern));
        if (found == AnsiString::npos)
            continue;
        const int pos = static_cast<int>(found) + 1;
        const std::string_view before = std::string_view(text).substr(0, static_cast<size_t>(pos - 1));
        // GetText joins lines with CR LF, while the offset wanted here counts a line break as one,
        // so the CRs before the match are taken off. A match at 4 after "ab\r\n" becomes 3.
        const int64_t offset = static_cast<int64_t>(before.size()) - std::count(before.begin(), before.end(), '\r');
        doc->MemoSource->ClearSelection();
        const editor::TPoint at = editor::OffsetToPoint(*doc->MemoSource, offset);
        doc->MemoSource->SetCaretPos(at.X, at.Y);
        return true;
    }
    return false;
}

namespace {

void ReplaceSelection(TFileObjects& list, const std::function<AnsiString(const AnsiString&)>& change, bool caretAtStart)
{
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource->HasSelection())
        return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // Noted before the edit, since replacing the selection moves it.
    const int64_t start = editor::GetSelStart(model);
    // Each reference held as text stays text wherever `change` puts it.
    const editor::TChangedText changed = editor::ChangeSelectionOf(model, change);
    // Bookmark lines must be stored before the new text goes in and restored right after it, as
    // the replacement would otherwise disturb them.
    doc->StoreBookmarkLines();
    editor::PutChangedSelection(model, changed);
    doc->RestoreBookmarkLines();
    if (caretAtStart)
        editor::SetSelStart(model, start);
}

} // namespace

void ChangeSelectionCase(TFileObjects& list, bool upper)
{
    // Entities keep their letter case, because changing it could alter the character they name.
    // The caret stays where the replacement leaves it.
    ReplaceSelection(list, [&](const AnsiString& s) { return ChangeCaseKeepEntities(s, upper); }, false);
}

void StripTagsFromSelection(TFileObjects& list)
{
    // The text may shrink a lot here, so the caret is put back to where the selection began.
    ReplaceSelection(list, [](const AnsiString& s) { return RemoveTagsFromText(s); }, true);
}

} // namespace documents
