// Opening documents: new, from text, local files, remote files and batches.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "documents/opened_page_markers.h"
#include "documents/remote_documents.h"
#include "documents/tag_at_cursor.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/text_replace.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "foundation/paths.h"
#include "platform/ansi_text.h"

#include <sys/stat.h>

namespace documents {

using namespace foundation;

// Turns new text, local files, remote addresses and lists of names into documents of the editor's
// list. Opening by name leads to OpenDocumentX, which asks its questions, reads the bytes and
// hands them to LoadText; ReloadDocument feeds the same LoadText. LoadText decodes into the buffer
// and records the form the file had, which saving reads to write it back alike. A document joins
// the list only once it is filled, so a failed read or load leaves the list as it was.
// BatchOpening is shared between OpenDocuments and OpenDocumentX and holds back activation until
// the last entry.
FileObjectsHooks ListHooks();

namespace {

// Guards gRemote; both accessors below take it.
std::mutex gRemoteMutex;
std::shared_ptr<IRemoteDocuments> gRemote;

// Above this length a line raises the question about switching highlighting off; above
// kMinifiedLine the readable copy is offered as well. A 3000-byte line meets only the first test,
// a 5000-byte line both, provided the extension is in the filter.
constexpr int kLongLine = 2048;
constexpr int kMinifiedLine = 4096;


} // namespace

void SetRemoteDocuments(std::shared_ptr<IRemoteDocuments> remote)
{
    std::lock_guard lock(gRemoteMutex);
    gRemote = std::move(remote);
}

// Answers a copy of the shared pointer, so a caller in the middle of a transfer keeps its engine
// alive even if SetRemoteDocuments installs another one. Null until an engine is set, which
// callers must check.
std::shared_ptr<IRemoteDocuments> RemoteDocuments()
{
    std::lock_guard lock(gRemoteMutex);
    return gRemote;
}

// The file's modification time as a count of days with a fraction, or -1.0 when stat fails. A time
// of 43200 seconds gives 25569 + 0.5 = 25569.5.
double FileTimeOf(const AnsiString& path)
{
    struct stat st;
    if (::stat(platform::AnsiToNativePath(path).c_str(), &st) != 0)
        return -1.0;
    const double seconds = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    return 25569.0 + seconds / 86400.0;
}

// The extension with its dot, or empty. Only a dot in the last path component counts: "/a.b/c" has
// its dot at 2 but its name starts at 5, so the answer is empty. "x.tar.gz" gives ".gz".
AnsiString ExtractFileExtOf(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < start)
        return {};
    return AnsiString(path.substr(dot));
}

int LongestLineLength(std::string_view bytes, int stopAt)
{
    // Measured until a line passes stopAt: that line counts up to stopAt + 1.
    int longest = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* const lineEnd = foundation::NextLineBreak(p, end);
        const size_t length = static_cast<size_t>(lineEnd - p);
        // Compared before the narrowing to int, so a line too long for an int cannot wrap. With
        // stopAt 4096, a line of 5000 bytes ends the scan with 4097.
        if (length > static_cast<size_t>(stopAt))
            return stopAt + 1;
        longest = std::max(longest, static_cast<int>(length));
        // Steps over one break character. A CR LF therefore yields an empty line between its two
        // halves, which cannot change the maximum.
        p = lineEnd + 1;
    }
    return longest;
}

namespace {

// The longest line of a buffer, measured until one exceeds `stopAt`.
int BufferLongestLine(const editor::TCustomMemoSource& model, int stopAt)
{
    // Counts the decoded characters kept in the buffer, unlike LongestLineLength, which measures
    // the raw bytes of the file. The loop ends after the first line beyond stopAt.
    int longest = 0;
    for (int i = 0; i < model.GetLineCount() && longest <= stopAt; ++i)
        longest = std::max(longest, static_cast<int>(model.LineStore().GetItem(i)->Text.size()));
    return longest;
}

} // namespace

// Decodes the bytes into the document's buffer (tabs kept, trailing blanks by the
// setting), notes the literal references and the file's own form.
bool TFileObjects::LoadText(TFileObject& doc, const AnsiString& name, std::string_view bytes, bool reloading,
                            TEncodingCode forced)
{
    // UTF-32 has no code of its own: it is read through UTF-16 and written back as UTF-32.
    const foundation::UnmarkedUnicode unicode =
        forced == kEncUndetermined ? foundation::DetectUnmarkedUnicode(bytes) : foundation::UnmarkedUnicode{};
    // Owns the converted text that source and body only view, so it has to live until the end of
    // the function.
    std::string utf16;
    OpeningEncoding chosen;
    if (unicode.width == 4) {
        utf16 = foundation::Utf32ToUtf16Le(bytes, unicode.bigEndian);
        chosen = {kEncUtf16LE, true};
    } else {
        chosen = ChooseOpeningEncoding(name, bytes, reloading);
    }
    // A forced encoding overrides both the detection and the declaration in the text.
    if (forced != kEncUndetermined)
        chosen = {forced, true};
    const std::string_view source = unicode.width == 4 ? std::string_view(utf16) : bytes;
    // Byte text without NULs (nearly every file) is decoded line by line straight into
    // the buffer; its line breaks are its bytes' own. The whole decoded text is made
    // only where it is needed: wide text and the literal references.
    const foundation::PieceDecoder decoder(chosen.code, chosen.force, CurrentConversionSettings());
    const std::string_view body = decoder.Body(source);
    const bool byLines = decoder.ByPieces() && std::memchr(body.data(), '\0', body.size()) == nullptr;
    // True only when the lines are really converted from UTF-8, not when conversion on opening is
    // off. It decides below how literal references are recorded.
    const bool utf8Lines =
        chosen.code == kEncUtf8 && (chosen.force || !CurrentConversionSettings().dontConvertOpen);
    AnsiString text;
    foundation::WideLineBreaks units;
    if (!byLines) {
        text = DecodeFromEncoding(source, chosen.code, chosen.force);
        // UTF-16 or UTF-32 without a byte-order mark stays bytes; its lines still break at
        // its own line-break units, which saving writes back as units.
        units = foundation::DetectWideLineBreaks(text);
        // The buffer splits lines at single-byte breaks, so breaks of several bytes are narrowed
        // first. The units go into OpenedLineBreakUnits, from which SaveFormOfText widens them
        // again.
        if (units.width > 1)
            text = foundation::NarrowLineBreaks(text, units);
    }
    editor::TCustomMemoSource& model = *doc.MemoSource;
    // The tab option and the blank setting are changed only for the filling. Both old values are
    // kept here and put back once the lines are in.
    const bool hadTabs = model.HasOption(editor::soUseTabCharacter);
    const bool keepBlanks = model.KeepTrailingBlanks;
    editor::TStringsOptions options = model.Options();
    options.Include(editor::soUseTabCharacter);
    model.SetOptions(options);
    model.KeepTrailingBlanks = !RemoveTrailingSpacesOnLoad;
    doc.ClearLiteralReferences();
    bool references = false;  // "&#" somewhere in the decoded text
    // The first code-insight lists of a large page start from states walked in the
    // background, over the lines joined as they are decoded (the page decoded once).
    const bool walked = byLines && unicode.width != 4 && WalksOpenedPage(body.size());
    // Stays null unless the page is walked, and the line callback uses it as its flag. Its text,
    // lineStarts and markers must describe the same lines in the same order, since all three are
    // handed over together.
    std::shared_ptr<std::string> joined;
    std::vector<size_t> lineStarts;
    std::vector<uint16_t> markers;  // of each line, for the cursor context
    if (walked) {
        joined = std::make_shared<std::string>();
        // An eighth more than the bytes, as decoding can lengthen the text: 800 KB reserves 900
        // KB. The reservation must precede the huge-page advice, which needs the final memory
        // block.
        joined->reserve(body.size() + body.size() / 8);
        foundation::AdviseHugePagesWithin(joined->data(), joined->capacity());
        // Room for lines of 32 bytes on average at once: each doubling would copy the
        // starts into fresh memory, and room not used is never touched.
        lineStarts.reserve(body.size() / 32 + 16);
        markers.reserve(body.size() / 32 + 16);
    }
    if (byLines) {
        model.Lines().SetTextFromBytes(body, [&](std::string_view line, std::string& out) {
            // The buffer may already hold earlier text, so the decoded line starts here. The
            // search and the trimming must not reach back before it.
            const size_t from = out.size();
            decoder.AppendTo(out, line);
            references = references || std::string_view(out).find("&#", from) != std::string_view::npos;
            if (joined) {
                // As the line is kept: trailing blanks gone unless kept.
                size_t end = out.size();
                if (RemoveTrailingSpacesOnLoad)
                    while (end > from && out[end - 1] == ' ')
                        --end;
                // The break goes before every line but the first, so each start is the exact
                // offset of its line. "ab\ncd" becomes "ab\r\ncd" with starts 0 and 4.
                if (!lineStarts.empty())
                    *joined += "\r\n";
                lineStarts.push_back(joined->size());
                joined->append(out, from, end - from);
                markers.push_back(BlockMarkersOfLine(std::string_view(*joined).substr(lineStarts.back())));
            }
        });
        // A final break leaves an empty last line.
        if (joined && !body.empty() && (body.back() == '\r' || body.back() == '\n')) {
            *joined += "\r\n";
            // The start equals the size of the joined text, which marks an empty line: "ab\n"
            // gives starts 0 and 4 for a text of 4 bytes.
            lineStarts.push_back(joined->size());
            markers.push_back(BlockMarkersOfLine({}));
        }
        // Hands the three containers over by move, so nothing after this may use them.
        if (walked)
            WalkOpenedPageInBackground(model, std::move(joined), std::move(lineStarts), std::move(markers));
        // UTF-8 is checked for literal references line by line; other pages decode whole.
        if (references && !utf8Lines)
            text = DecodeFromEncoding(source, chosen.code, chosen.force);
    } else {
        model.Lines().SetTextStr(std::string_view(text));
        // This branch does not look for "&#" line by line, so the recorder always runs on the
        // whole text.
        references = true;
    }
    if (!hadTabs) {
        options.Exclude(editor::soUseTabCharacter);
        model.SetOptions(options);
    }
    model.KeepTrailingBlanks = keepBlanks;
    // Filling the buffer is not an edit by the user: the document starts out equal to its file.
    model.SetModified(false);
    if (walked)
        OpenedPageFilled(model);
    // The UTF-8 way decodes line by line from the body and needs no whole text. The other way
    // needs text, which was decoded in full above exactly for this case.
    if (references && byLines && utf8Lines)
        doc.RecordLiteralReferencesOfUtf8Lines(
            body, [&](std::string_view line, std::string& out) { decoder.AppendTo(out, line); });
    else if (references)
        doc.RecordLiteralReferences(source, chosen.code, text);
    // From here on the file's own form is noted for saving. UTF-32 is recorded as UTF-16 LE, and
    // OpenedUtf32 tells EncodeForSave to convert back.
    doc.OpenedEncoding = chosen.code;
    // The usual break of the lines: the most frequent kind; each line keeps its own.
    doc.OpenedLineEnds = model.LoadedLineBreak();
    doc.OpenedLineBreakUnits = units;
    doc.OpenedUtf32 = unicode.width == 4;
    const bool wide = chosen.code == foundation::kEncUtf16LE || chosen.code == foundation::kEncUtf16BE;
    const bool converted = chosen.force || !CurrentConversionSettings().dontConvertOpen;
    // UTF-16 takes two bytes a unit, so an odd length leaves one over: 7 bytes are three units and
    // a last byte. It is kept here and EncodeForSave appends it, so the byte is not lost on
    // saving.
    doc.OpenedTrailingByte = wide && converted && source.size() % 2 != 0 ? AnsiString(source.substr(source.size() - 1)) : "";
    doc.OpenedUtf32BigEndian = unicode.bigEndian;
    // A mark counts only if it belongs to the chosen encoding; the same bytes under another code
    // are plain text. Without a mark, EncodeForSave strips the one from UTF-16 output and
    // SaveConversionSettings suppresses it for UTF-8.
    doc.OpenedWithMark = (chosen.code == kEncUtf8 && source.rfind("\xEF\xBB\xBF", 0) == 0) ||
                         (chosen.code == foundation::kEncUtf16LE && source.rfind("\xFF\xFE", 0) == 0) ||
                         (chosen.code == foundation::kEncUtf16BE && source.rfind("\xFE\xFF", 0) == 0);
    return true;
}

bool TFileObjects::NewDocument()
{
    // A blank document counts as modified from the start, unlike one made from text, which
    // NewDocumentFromText marks unmodified.
    return AddUntitledDocument([](TFileObject& doc) { doc.MemoSource->SetModified(true); });
}

// An untitled document of the default scheme, filled by `fill`, added and made current.
bool TFileObjects::AddUntitledDocument(const std::function<void(TFileObject&)>& fill)
{
    try {
        auto doc = std::make_unique<TFileObject>();
        doc->SetSchemeName(language::Parsers().GetDefaultSchemeName());
        // Runs before the document joins the list: if it throws a standard exception, the
        // unique_ptr frees the document and the answer is false.
        fill(*doc);
        documents_.push_back(std::move(doc));
        SelectDocument(GetCount() - 1);
        NotifyListChanged();
        return true;
    } catch (const std::exception&) {
        NotifyListChanged();
        return false;
    }
}

// Undecoded text is converted by its declared encoding, or by DefaultEncodingOpen if it declares
// none. Pass alreadyDecoded for text in the editor's own encoding, or it would be converted a
// second time.
bool TFileObjects::NewDocumentFromText(const AnsiString& text, bool alreadyDecoded)
{
    return AddUntitledDocument([&](TFileObject& doc) {
        AnsiString decoded = text;
        if (!alreadyDecoded) {
            TEncodingCode code = DetectDeclaredEncoding(text);
            if (code == kEncUndetermined)
                code = DefaultEncodingOpen;
            decoded = DecodeFromEncoding(text, code, false);
        }
        doc.MemoSource->Lines().SetTextStr(std::string_view(decoded));
        doc.MemoSource->SetModified(false);
    });
}

bool TFileObjects::OpenDocumentEx(const AnsiString& name, bool activate, bool asNewCopy)
{
    if (!IsRemotePath(name))
        return OpenDocumentX(name, name, 0, activate);
    // Only remote names are looked up here; OpenDocumentX looks up local ones after resolving
    // their path. Answers false, as nothing new was opened.
    if (const int open = IndexOfFile(name); open >= 0) {
        SelectDocument(open);
        return false;
    }
    const std::shared_ptr<IRemoteDocuments> remote = RemoteDocuments();
    if (!remote) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt("Nieprawidłowy adres URL!"));
        return false;
    }
    return remote->OpenRemoteDocument(*this, name, activate, asNewCopy);
}

// nameIn is the name the document will carry, sourceFile the file whose bytes are read. They
// differ for a remote document, which is read from its downloaded working copy.
bool TFileObjects::OpenDocumentX(const AnsiString& nameIn, const AnsiString& sourceFile, int securityMode,
                                 bool activate)
{
    const bool remote = IsRemotePath(nameIn);
    const AnsiString name = remote ? nameIn : ResolveShellPath(nameIn);
    if (!FileExistsSafe(sourceFile)) {
        // One text around the name: the interface translates it whole, never in pieces.
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), language::FormatText(Txt("Plik nie istnieje!\r\n\r\n%s"), {sourceFile}));
        return false;
    }
    const FileObjectsHooks hooks = ListHooks();
    const AnsiString ext = ExtractFileExtOf(name);
    if (!remote && WarnIfNoExtensionOnFileOpen && !HasEditableExtension(name)) {
        const AnsiString question =
            Txt("Plik \"") + ExtractUrlFileName(name) +
            Txt("\" nie znajduje się na liście plików obsługiwanych przez Vorlan.\r\n\r\nCzy na pewno chcesz "
                "go otworzyć?");
        if (AskQuestion(Txt("Pytanie"), question, kAskYesNo) != mrYes) {
            // Declining to open inserts a reference to the file instead, when that hook is set,
            // and still counts as handled.
            if (hooks.insertFileReference)
                hooks.insertFileReference(name);
            return true;
        }
    }
    if (const int open = remote ? -1 : IndexOfFile(name); open >= 0) {
        SelectDocument(open);
        if (!IsModified(open))
            return true;
        const AnsiString question = Txt("Ten dokument (\"") + ExtractUrlFileName(name) +
                                    Txt("\") jest już otwarty. Uwaga! Są w nim wprowadzone niezapisane zmiany! "
                                        "Załadować go ponownie?");
        if (AskQuestion(name, question, kAskYesNo) != mrYes)
            return false;
        const int answer = AskQuestion(
            Txt("Pytanie"), Txt("Zawartość \"") + name + Txt("\" zmieniła się!\r\n\r\nCzy chcesz zapisać zmiany?"),
            kAskYesNoCancel);
        if (answer == mrCancel)
            return true;
        if (answer == mrNo) {
            // The edits are given up: the buffer is filled again from disk, with caret and
            // bookmarks kept.
            const bool reloaded = ReloadDocument(open);
            SelectDocument(open);
            return reloaded;
        }
        SaveDocumentAs(open);
        return true;
    }

    // Owned here until it is pushed to the list, so each early return below simply drops the
    // half-made document.
    auto doc = std::make_unique<TFileObject>();
    doc->FileName = name;
    doc->RemoteSecurityMode = securityMode;
    std::optional<foundation::TFileContent> content;
    // The stamp of the very bytes read, taken around the read: a change made by another
    // program after it is found by the next check, never taken for what was read. The file
    // is its own source by whatever name it was asked for (a relative one resolves to `name`).
    const bool ownStamp = !remote && (sourceFile == nameIn || sourceFile == name);
    TDiskStamp readStamp;
    try {
        // Every call discards the previous content and reads afresh, so it can be repeated. The
        // view it returns is valid only until the next call or reset.
        const auto read = [&]() -> std::string_view {
            content.reset();
            content.emplace(sourceFile);
            return content->View();
        };
        if (ownStamp)
            readStamp = ReadStamped(name, read);
        else
            read();
    } catch (const Error& e) {
        // A read that fails is an error, never an empty document.
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), e.what());
        return false;
    }
    try {
        const std::string_view bytes = content->View();
        // A path containing ".unmin" skips this question and the later one about minified code.
        // The scan stops past 4096, which is enough to tell whether 2048 was exceeded.
        if (CheckLongLines && sourceFile.find(".unmin") == AnsiString::npos &&
            LongestLineLength(bytes, kMinifiedLine) > kLongLine) {
            // Starts as yes: with AskLongLines off, the three features are switched off without a
            // question. "Yes always" clears that option, so later files take this path.
            int answer = mrYes;
            if (AskLongLines)
                answer = AskQuestion(
                    Txt("Uwaga!"),
                    Txt("Otwierany plik składa się z bardzo długich wierszy (ponad ") + std::to_string(kLongLine) +
                        Txt(" znaki w wierszu). Długie wiersze mogą spowalniać działanie programu w zakresie "
                            "kolorowania składni.\r\n\r\nCzy chcesz wyłączyć podświetlanie błędów pisowni i nawiasów "
                            "dla tego pliku, co może zmniejszyć tę niedogodność?"),
                    kAskYesNoYesAlways);
            if (answer == mrYes || answer == mrYesAlways) {
                doc->LiveSpell = false;
                doc->LineHighlight = false;
                doc->BracketHighlight = false;
            }
            if (answer == mrYesAlways)
                AskLongLines = false;
        }
        // A remote document's companion came down beside its working copy: its forced
        // encoding decides before anything the text declares.
        TFileInfo remoteState;
        if (remote) {
            remoteState.ParserName = language::Parsers().GetSchemeNameForFile(ext);
            remoteState.LoadFromFile(sourceFile);
        }
        // bytes views content, so this has to come before the reset below.
        LoadText(*doc, name, bytes, false, remote ? TEncodingCode(remoteState.ForcedEncoding) : kEncUndetermined);
        static const char* const kPhpMasks = "*.php;*.phtml;*.php3;*.pht;*.phtm;*.phtml3;*.phtml4;*.php4;*.phtml5;*.php5";
        // Puts the caret just behind the opening "<?". The line count is tested first because the
        // first line is read next.
        if (MatchesExtensionList(ext, kPhpMasks) && doc->MemoSource->GetLineCount() > 0 &&
            doc->MemoSource->LineStore().GetItem(0)->Text.rfind("<?", 0) == 0)
            doc->MemoSource->SetCaretPos(2, 0);
        doc->FileTime = remote ? -1.0 : FileTimeOf(name);
        doc->SetSchemeName(language::Parsers().GetSchemeNameForFile(ext));
        if (!remote) {
            // When the source was another file, readStamp was never filled, so the stamp is taken
            // from the document's own path.
            doc->DiskStamp = ownStamp ? readStamp : ReadDiskStamp(name);
            ApplyStateFile(*doc);
        } else if (!Editor_DoNotUseADDFiles) {
            remoteState.ApplyToFileObject(*doc);
            doc->LastEditedBy = remoteState.LastEditedBy;
        }
        content.reset();
    } catch (const std::exception& e) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), e.what());
        return false;
    }
    // Stays valid after the move, as the list then owns the same object; it dangles once
    // RemoveDocument runs below.
    TFileObject* added = doc.get();
    documents_.push_back(std::move(doc));
    const int index = GetCount() - 1;

    AnsiString readableCopy;
    // Tested on the decoded lines and only for extensions in JSBeutify_File_Filter, so an ordinary
    // page with long lines is not offered this.
    if (CheckLongLines && sourceFile.find(".unmin") == AnsiString::npos &&
        BufferLongestLine(*added->MemoSource, kMinifiedLine) > kMinifiedLine &&
        MatchesExtensionList(ext, JSBeutify_File_Filter)) {
        int answer = mrYes;
        if (AskMinified)
            answer = AskQuestion(
                Txt("Uwaga!"),
                Txt("Wygląda na to, że otwierany plik jest skompresowany (minimizacja kodu). Pliki takie są plikami "
                    "wynikowymi i nie powinny być bezpośrednio edytowane. Edycja jest utrudniona, edytor bardzo "
                    "spowalnia i łatwo o błąd.\r\n\r\nCzy chcesz dokonać dekompresji pliku do postaci czytelnej i "
                    "łatwej w edycji?"),
                kAskYesNoYesAlways);
        if (answer == mrYesAlways)
            AskMinified = false;
        if ((answer == mrYes || answer == mrYesAlways) && hooks.unminifyFile) {
            readableCopy = hooks.unminifyFile(sourceFile);
            if (!readableCopy.empty() &&
                AskQuestion(Txt("Uwaga!"), Txt("Czy pominąć otwieranie nieczytelnego pliku?"), kAskYesNo) == mrYes) {
                // The index is still that of the document just added. The function must leave at
                // once, since that document is gone afterwards.
                RemoveDocument(index);
                return OpenDocument(readableCopy, activate);
            }
        }
    }
    // In a batch, only the last entry gets here, as OpenDocuments clears BatchOpening just before
    // it. The others are neither selected nor asked about their tasks.
    if (activate && !BatchOpening) {
        SelectDocument(index);
        const TFileObject* doc = GetDocument(index);
        const bool openItems = doc && std::any_of(doc->TodoItems.begin(), doc->TodoItems.end(),
                                                  [](const auto& item) { return item && !item->Checked; });
        if (foundation::ShowTodoListOnDocOpen && openItems && hooks.showTodoList &&
            AskQuestion(Txt("Zadania do wykonania"),
                        Txt("Do tego dokumentu są przypisane zadania do wykonania.\r\n\r\nCzy chcesz je teraz obejrzeć?"),
                        kAskYesNo) == mrYes)
            hooks.showTodoList();
    }
    NotifyListChanged();
    // Reached when the user kept both files: the readable copy opens after the original.
    if (!readableCopy.empty())
        OpenDocument(readableCopy, activate);
    return true;
}

// Each entry is a name, optionally followed by "|" and a line number. Only the last document is
// activated.
void TFileObjects::OpenDocuments(const std::vector<AnsiString>& entries)
{
    if (entries.empty())
        return;
    BatchOpening = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        if (last)
            BatchOpening = false;
        AnsiString name = entries[i];
        // -1 means no bar was given, so the caret is left alone; a bar without a usable number
        // gives 0, the top.
        int line = -1;
        if (const size_t bar = name.find('|'); bar != AnsiString::npos) {
            const AnsiString number = name.substr(bar + 1);
            name.resize(bar);
            // Fewer than ten digits keeps std::stoi within an int: the largest accepted value is
            // 999999999.
            line = 0;
            if (!number.empty() && number.find_first_not_of("0123456789") == AnsiString::npos && number.size() < 10)
                line = std::stoi(number);
        }
        OpenDocument(name, last);
        if (line < 0)
            continue;
        const int open = IndexOfFile(name);
        if (TFileObject* doc = GetDocument(open)) {
            // The number counts from 1 and the caret row from 0: "a.html|12" puts the caret in row
            // 11, and 0 stays in row 0.
            doc->SetStoredTopLine(line);
            doc->MemoSource->SetCaretPos(0, std::max(line - 1, 0));
        }
    }
    BatchOpening = false;
    if (const FileObjectsHooks hooks = ListHooks(); Change_directory_on_file_open && hooks.followPath) {
        const AnsiString& last = entries.back();
        // The line number is cut off; without a bar, find answers npos and the whole entry is
        // passed.
        hooks.followPath(last.substr(0, last.find('|')));
    }
}

// Reads all bytes before touching the document, so a failed read or download leaves the buffer as
// it was. An untitled document has no file and answers true at once.
bool TFileObjects::ReloadDocument(int index)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    if (doc->FileName == kUntitledName)
        return true;
    const bool remote = IsRemotePath(doc->FileName);
    std::string bytes;
    TDiskStamp stamp;
    try {
        if (remote) {
            const std::shared_ptr<IRemoteDocuments> engine = RemoteDocuments();
            if (!engine)
                return false;
            const AnsiString temp = MakeTempFileName();
            // Removes the temporary file on each way out, also when the download or the read
            // fails, which is why it is set up before the download.
            struct Remove {
                AnsiString path;
                ~Remove() { DeleteFileIfExists(path); }
            } remove{temp};
            if (!engine->DownloadDocument(doc->FileName, temp))
                return false;
            bytes = LoadFileToString(temp);
        } else {
            stamp = ReadStamped(doc->FileName, [&]() -> std::string_view {
                bytes = LoadFileToString(doc->FileName);
                return bytes;
            });
        }
    } catch (const Error&) {
        return false;  // the document stays as it was
    }
    try {
        // Marks return at their recorded places.
        struct Mark {
            int key;
            editor::TPoint at;
        };
        // Collected before LoadText, because refilling the buffer replaces the lines the marks
        // stand on.
        std::vector<Mark> marks;
        for (int key = 1; key <= 255; ++key) {
            editor::TPoint at{};
            if (doc->MemoSource->GetBookmark(key, at))
                marks.push_back({key, at});
        }
        const editor::TPoint caret = doc->MemoSource->GetCaretPoint();
        // The encoding forced on this document is passed on, so a reload does not fall back to
        // detection.
        LoadText(*doc, doc->FileName, bytes, true, doc->ForcedEncoding);
        for (const Mark& m : marks)
            doc->MemoSource->SetBookmark(m.key, m.at);
        // The new text may be shorter: a caret in row 50 of a file that now has 20 lines goes to
        // row 19, and in an empty one to row 0.
        doc->MemoSource->SetCaretPos(caret.X, std::min(caret.Y, std::max(doc->MemoSource->GetLineCount() - 1, 0)));
        doc->FileTime = remote ? -1.0 : FileTimeOf(doc->FileName);
        // For a remote document the stamp is still the empty one it was created with.
        doc->DiskStamp = stamp;
        // Buffer and file agree again, so SaveDocumentTo need not ask on account of an earlier
        // outside change.
        doc->OutsideChangeKept = false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace documents
