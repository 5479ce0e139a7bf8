// Saving documents: save, save as, save to, copies, backups, the charset question, the
// save encoding and line ends.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "documents/declared_charset.h"
#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/general_routines.h"
#include "documents/message_hooks.h"
#include "documents/remote_documents.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/line_store.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/str_search.h"
#include "foundation/text_replace.h"
#include "foundation/wildcard.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace documents {

using namespace foundation;

FileObjectsHooks ListHooks();

namespace {


bool DocumentSavingIsBlank(char c) { return c == ' ' || c == '\t'; }

AnsiString TrimLineEnds(AnsiString text)
{
    // Most texts have no trailing blanks (the buffer drops them on loading): no copy then.
    bool any = !text.empty() && DocumentSavingIsBlank(text.back());
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = foundation::NextLineBreak(begin, end); !any && at < end; at = foundation::NextLineBreak(at + 1, end))
        any = at > begin && DocumentSavingIsBlank(at[-1]);
    if (!any)
        return text;
    AnsiString out;
    out.reserve(text.size());
    size_t lineStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            size_t end = i;
            while (end > lineStart && DocumentSavingIsBlank(text[end - 1]))
                --end;
            out.append(text, lineStart, end - lineStart);
            if (i < text.size())
                out += text[i];
            lineStart = i + 1;
        }
    }
    return out;
}

AnsiString ReplaceLineEnds(AnsiString text, std::string_view with)
{
    if (with == "\r\n")
        return text;
    if (with.size() == 1) {
        // In place (the text only gets shorter), eight bytes at a time between the CRs.
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kHighs = 0x8080808080808080ULL;
        char* w = text.data();
        const char* r = text.data();
        const char* const end = r + text.size();
        while (r < end) {
            if (end - r >= 8) {
                uint64_t word;
                std::memcpy(&word, r, 8);
                const uint64_t x = word ^ (kOnes * '\r');
                if (((x - kOnes) & ~x & kHighs) == 0) {  // no CR among the eight
                    std::memcpy(w, &word, 8);
                    w += 8;
                    r += 8;
                    continue;
                }
            }
            if (*r == '\r' && r + 1 < end && r[1] == '\n') {
                *w++ = with[0];
                r += 2;
            } else {
                *w++ = *r++;
            }
        }
        text.resize(static_cast<size_t>(w - text.data()));
        return text;
    }
    AnsiString out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", from)) {
        out.append(text, from, at - from);
        out.append(with);
        from = at + 2;
    }
    out.append(text, from, AnsiString::npos);
    return out;
}

std::string_view LineEndText(int endOfLine)
{
    return endOfLine == 2 ? "\r" : endOfLine == 3 ? "\n" : "\r\n";
}

bool ContainsIgnoringCase(std::string_view text, std::string_view upperWord)
{
    for (size_t at = 0; (at = text.find(upperWord[0] == '<' ? '<' : upperWord[0], at)) != std::string_view::npos; ++at) {
        size_t k = 1;
        while (k < upperWord.size() && at + k < text.size() && UpCaseChar(text[at + k]) == upperWord[k])
            ++k;
        if (k == upperWord.size())
            return true;
    }
    return false;
}

} // namespace

void RemoveBaseTags(AnsiString& text)
{
    const AnsiString compiled = CompileSearchPattern("<base[ \r\n][^>]*href[^>]*>");
    if (compiled.empty())
        return;
    int pos = -1;
    for (;;) {
        const int length = FindPattern(text, compiled, pos);
        if (length <= 0 || pos <= 0)
            return;
        text.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
        pos = -pos;
    }
}

TEncodingCode TFileObjects::GetSaveEncoding(int index, const AnsiString& name) const
{
    return GetSaveEncodingFor(index, name, GetText(index));
}

TEncodingCode TFileObjects::GetSaveEncodingFor(int index, const AnsiString& name, std::string_view text) const
{
    if (DontConvertSave)
        return kEncUndetermined;
    const TFileObject* doc = GetDocument(index);
    if (!doc)
        return DefaultEncodingSave;
    if (doc->ForcedEncoding != kEncUndetermined)
        return doc->ForcedEncoding;
    const auto isUtf16 = [](TEncodingCode c) { return c == kEncUtf16LE || c == kEncUtf16BE; };
    TEncodingCode declared = DetectDeclaredEncoding(text);
    // The zero bytes of a document read as byte text are its text, not half of UTF-16
    // units: only a mark or a declaration names UTF-16 then.
    if (isUtf16(declared) && !isUtf16(doc->OpenedEncoding) && text.find('\0') != std::string_view::npos) {
        AnsiString blanked(text);
        std::replace(blanked.begin(), blanked.end(), '\0', ' ');
        declared = DetectDeclaredEncoding(blanked);
    }
    if (declared == kEncUndetermined && UseLoadedEncodingWhenSaving && doc->OpenedEncoding != kEncUndetermined)
        return doc->OpenedEncoding;
    // A page declaring UTF-16 keeps the byte order it was opened with.
    if (isUtf16(declared) && isUtf16(doc->OpenedEncoding) && UseLoadedEncodingWhenSaving)
        return doc->OpenedEncoding;
    if (declared != kEncUndetermined)
        return declared;
    const FileObjectsHooks hooks = ListHooks();
    if (hooks.projectEncoding)
        if (const TEncodingCode project = hooks.projectEncoding(name); project != kEncUndetermined)
            return project;
    return DefaultEncodingSave;
}

TSaveForm TFileObjects::SaveFormOf(int index, const AnsiString& name) const
{
    const TFileObject& doc = *GetDocument(index);
    TSaveForm form;
    form.trimBlanks = RemoveTrailingSpacesOnSave;
    // Line ends are chosen on the text, before encoding: in UTF-16 they are two bytes.
    form.endOfLine = doc.EndOfLine;
    if (form.endOfLine == 0) {
        const FileObjectsHooks hooks = ListHooks();
        const int project = hooks.projectEndOfLine ? hooks.projectEndOfLine(name) : 0;
        if (project >= 1 && project <= 3) {
            form.endOfLine = project;
        } else if (doc.OpenedLineEnds != 0) {
            form.endOfLine = doc.OpenedLineEnds;  // a file keeps its own line ends
            form.ownBreaks = doc.MemoSource->LineStore().HasOwnLineBreaks();
        } else {
            form.endOfLine = EndOfLineEncoding == 1 ? 2 : EndOfLineEncoding == 2 ? 3 : 1;
        }
    }
    form.units = doc.OpenedLineBreakUnits;
    return form;
}

// The text with the line ends it is saved with (and its trailing blanks gone when so set).
AnsiString TFileObjects::SaveFormOfText(int index, const AnsiString& name, AnsiString text) const
{
    const TFileObject& doc = *GetDocument(index);
    const TSaveForm form = SaveFormOf(index, name);
    if (form.trimBlanks)
        text = TrimLineEnds(std::move(text));
    if (form.ownBreaks)
        text = editor::WithLineBreakKinds(text, doc.MemoSource->LineStore(), form.endOfLine);  // each line its own
    else
        text = ReplaceLineEnds(std::move(text), LineEndText(form.endOfLine));
    if (form.units.width > 1)
        text = foundation::WidenLineBreaks(text, form.units);
    return text;
}

bool TFileObjects::LineEndsChangeSavedText(int index, int endOfLine) const
{
    TFileObject* doc = GetDocument(index);
    if (!doc || endOfLine == doc->EndOfLine)
        return false;
    const AnsiString text = GetText(index);
    const AnsiString now = SaveFormOfText(index, doc->FileName, text);
    const uint8_t kept = doc->EndOfLine;
    doc->EndOfLine = static_cast<uint8_t>(endOfLine);
    const AnsiString then = SaveFormOfText(index, doc->FileName, text);
    doc->EndOfLine = kept;
    return now != then;
}

ConversionSettings TFileObjects::SaveConversionSettings(int index, TEncodingCode code) const
{
    const TFileObject& doc = *GetDocument(index);
    ConversionSettings settings = CurrentConversionSettings();
    if (code == kEncUtf8 && code == doc.OpenedEncoding)
        settings.noUtf8Mark = !doc.OpenedWithMark;  // the file keeps its own form
    return settings;
}

namespace {

// Byte text (every encoding but UTF-16 and UTF-32) can be encoded piece by piece.
bool EncodesInPieces(TEncodingCode code)
{
    code = NormalizedEncodingCode(code);
    return code != kEncUtf16LE && code != kEncUtf16BE;
}

// Whether a line may be cut before text[k] (0 < k < size): after a character that no step
// of the saving reads together with the next. Not a blank (trimmed at a line's end), nor a
// line break, nor a character of a reference ("&#x1F600;"), nor the ";" of one followed by
// another (a pair of surrogates is one character).
bool CutsLineBefore(std::string_view text, size_t k)
{
    const char c = text[k - 1];
    if (c == ';')
        return text[k] != '&';
    const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return !(hexDigit || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '&' || c == '#' || c == 'x' ||
             c == 'X');
}

// Where the piece from `at` of about `piece` bytes ends: after a line break, a CR LF kept
// whole (its line end is changed in the piece), so no reference spans two pieces either.
// A line much longer than a piece (a page of one line) is cut inside, where CutsLineBefore
// allows: a piece of it whole would take a buffer as large as the page, grown step by step.
size_t PieceEnd(std::string_view text, size_t at, size_t piece)
{
    size_t end = std::min(text.size(), at + piece);
    if (end == text.size())
        return end;
    const char* const stop = text.data() + text.size();
    const char* const near = text.data() + std::min(text.size(), end + piece);
    if (foundation::NextLineBreak(text.data() + end, near) == near) {
        for (size_t k = end; k < static_cast<size_t>(near - text.data()); ++k)
            if (CutsLineBefore(text, k))
                return k;
    }
    const char* const lineBreak = foundation::NextLineBreak(text.data() + end, stop);
    if (lineBreak == stop)
        return text.size();
    end = static_cast<size_t>(lineBreak - text.data()) + 1;
    if (text[end - 1] == '\r' && end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

// The lines of `piece` (joined by CR LF, the first `line` of `lines`), each break written
// as its line's own kind; `emptyAfter`: the text after the piece starts with an empty line.
// Answers the line after the piece.
int AppendWithOwnBreaks(std::string& out, std::string_view piece, bool emptyAfter, const editor::TDCStringListEx& lines,
                        int line, int usual)
{
    constexpr std::string_view kCrLf = "\r\n";
    size_t from = 0;
    for (size_t at = piece.find(kCrLf); at != std::string_view::npos; at = piece.find(kCrLf, from)) {
        out.append(piece, from, at - from);
        from = at + 2;
        const bool nextEmpty = from < piece.size() ? piece.substr(from, 2) == kCrLf : emptyAfter;
        out += editor::LineBreakToWrite(lines, line, usual, nextEmpty);
        ++line;
    }
    out.append(piece.substr(from));
    return line;
}

// Encodes a text in pieces of about 64 KB into reused buffers, each written as it is done:
// no copy of the whole text, saved form or encoded, is ever made. With `form`, each piece is
// put into its saved form first (`lines`: the lines the text joins, for their own breaks);
// without, the text is in it already. The hash is taken of what is written.
bool WriteEncodedInPieces(const AnsiString& target, std::string_view text, const TSaveForm* form,
                          const editor::TDCStringListEx* lines, TEncodingCode code, ConversionSettings settings,
                          TLiteralMarks& marks, TContentHash& hash, foundation::TWrittenFile* written)
{
    // Small pieces: the buffers' pages are touched once and stay in the cache.
    constexpr size_t kPiece = size_t{64} << 10;
    return SaveStreamToFile(target, [&](const TextPieceSink& write) {
        std::string bytes, formed;
        // Room at once for a piece of three bytes a character: growing it piece by piece
        // would touch a fresh buffer each time.
        bytes.reserve(3 * kPiece + kPiece / 4);
        formed.reserve(2 * kPiece);
        size_t at = 0;
        int line = 0;  // the first line of the piece
        do {
            const size_t end = PieceEnd(text, at, kPiece);
            std::string_view piece = text.substr(at, end - at);
            if (form) {
                AnsiString trimmed;
                if (form->trimBlanks) {
                    trimmed = TrimLineEnds(AnsiString(piece));
                    piece = trimmed;
                }
                if (form->ownBreaks && lines) {
                    // Whether the line after the piece is empty, as its saved form has it.
                    size_t next = end;
                    if (form->trimBlanks)
                        while (next < text.size() && DocumentSavingIsBlank(text[next]))
                            ++next;
                    formed.clear();
                    line = AppendWithOwnBreaks(formed, piece, text.substr(next, 2) == "\r\n", *lines, line,
                                               form->endOfLine);
                } else {
                    formed.assign(piece);
                    formed = ReplaceLineEnds(std::move(formed), LineEndText(form->endOfLine));
                }
                piece = formed;
            }
            bytes.clear();
            AppendEncoded(bytes, piece, code, settings);
            settings.noUtf8Mark = true;  // the mark goes before the first piece only
            marks.Restore(bytes, false);
            hash.Add(bytes);
            write(bytes);
            at = end;
        } while (at < text.size());
    }, written);
}

} // namespace

// The bytes of the text in the save encoding, its line ends and its literal references.
AnsiString TFileObjects::EncodeForSave(int index, const AnsiString& name, AnsiString text, TLiteralMarks& marks,
                                       TEncodingCode code) const
{
    const TFileObject& doc = *GetDocument(index);
    text = SaveFormOfText(index, name, std::move(text));
    AnsiString bytes = EncodeToEncoding(text, code, SaveConversionSettings(index, code));
    const bool utf16 = code == kEncUtf16LE || code == kEncUtf16BE;
    marks.Restore(bytes, utf16);
    if (code == kEncUtf16BE)
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    // UTF-16 read without a byte-order mark is written without one: the file keeps its form.
    if (utf16 && (doc.OpenedEncoding == kEncUtf16LE || doc.OpenedEncoding == kEncUtf16BE) && !doc.OpenedWithMark &&
        bytes.size() >= 2)
        bytes.erase(0, 2);
    if (code == kEncUtf16LE && doc.OpenedUtf32)
        bytes = foundation::Utf16LeToUtf32(bytes, doc.OpenedUtf32BigEndian);
    else if (utf16)
        bytes += doc.OpenedTrailingByte;
    return bytes;
}

bool TFileObjects::WriteDocument(int index, const AnsiString& name, bool isCopy, bool withState,
                                 TDiskStamp* written, AnsiString* currentText)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    const bool remote = IsRemotePath(name);
    if (!remote && FileExistsSafe(name) && IsFileReadOnly(name)) {
        // A file system mounted read-only: no attribute the user could take away, the save
        // fails as on a full disk, with its reason.
        if (IsOnReadOnlyFileSystem(name)) {
            ReportSaveFailure(name, EROFS);
            return false;
        }
        if (AskQuestion(Txt("Uwaga!"),
                        Txt("Uwaga! Plik posiada atrybut \"Tylko do odczytu\"!\r\n\r\nCzy chcesz mimo to zapisać "
                            "ten plik i usunąć atrybut \"Tylko do odczytu\" ?"),
                        kAskYesNo) != mrYes)
            return false;
        if (!ClearReadOnlyAttr(name)) {
            ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                        Txt("Nie udało się zmienić atrybutu pliku i tym samym zapisać pliku na dysku!"));
            return false;
        }
    }
    try {
        const FileObjectsHooks hooks = ListHooks();
        // The buffer's lines joined, read where they are kept (the opening's own text while
        // the page is unchanged): copied only where the save changes them.
        std::shared_ptr<const std::string> joined;
        AnsiString text;
        if (currentText)
            text = std::move(*currentText);
        else
            joined = JoinedTextOf(*doc->MemoSource);
        const auto view = [&]() -> std::string_view { return joined ? std::string_view(*joined) : std::string_view(text); };
        const auto changeable = [&]() -> AnsiString& {
            if (joined) {
                text.assign(*joined);
                joined.reset();
            }
            return text;
        };
        // The text is the buffer's lines joined (their own line breaks apply to it).
        bool buffersText = true;
        bool metaChanged = false;
        if (hooks.updateMetaData) {
            // The stamps change a few tags: the buffer takes those changes alone, never a
            // comparison of the whole page.
            std::vector<TTextChange> changes;
            if (hooks.updateMetaData(changeable(), changes) && !changes.empty()) {
                metaChanged = true;
                buffersText = !isCopy;
                if (!isCopy) {
                    const auto selection = doc->GetSelection();
                    ApplyTextChanges(index, changes);
                    doc->SetSelection(selection.first, selection.second);
                }
            }
        }
        // The references the author wrote stay as written. The stamps went into the buffer
        // as edits of their own text, which leave the records of the rest in place; a copy's
        // stamps did not, and its text is not the buffer's.
        TLiteralMarks marks;
        if (!(metaChanged && isCopy) && doc->LiteralReferenceCount() > 0)
            marks = doc->MarkLiteralReferences(changeable());
        if (isCopy && BASE_Tag_PrevDel) {
            RemoveBaseTags(changeable());
            buffersText = false;
        }
        const TEncodingCode code = GetSaveEncodingFor(index, name, view());

        AnsiString target = name;
        if (remote)
            target = MakeTempFileName();  // a working copy of its own in the private folder
        struct Remove {
            AnsiString path;
            bool active;
            ~Remove()
            {
                if (active) {
                    DeleteFileIfExists(path);
                    DeleteFileIfExists(path + ".add");
                }
            }
        } removeWorkingCopy{target, remote};
        TContentHash hash;
        foundation::TWrittenFile state;
        const TSaveForm form = SaveFormOf(index, name);
        const ConversionSettings settings = SaveConversionSettings(index, code);
        if (EncodesInPieces(code) && form.units.width == 1 && (buffersText || !form.ownBreaks)) {
            // Put into its saved form piece by piece.
            if (!WriteEncodedInPieces(target, view(), &form, &doc->MemoSource->LineStore(), code, settings, marks, hash,
                                      &state))
                return false;
        } else if (EncodesInPieces(code)) {
            const AnsiString saved = SaveFormOfText(index, name, std::move(changeable()));
            if (!WriteEncodedInPieces(target, saved, nullptr, nullptr, code, settings, marks, hash, &state))
                return false;
        } else {
            const AnsiString bytes = EncodeForSave(index, name, std::move(changeable()), marks, code);
            if (!SaveStringToFile(target, bytes, false, &state))
                return false;
            hash.Add(bytes);
        }
        // The stamp of what was written, as it was written: never of a change made right after.
        if (written && !remote)
            *written = state.known ? StampOfWritten(state, hash.Value()) : DiskStampOfHashed(target, hash.Value());
        if (withState && hooks.writeDocumentState)
            hooks.writeDocumentState(index, target);
        else if (withState)
            WriteStateFile(*doc, AuthorName, target);  // a remote document's goes up with its working copy
        if (!remote)
            return true;
        const std::shared_ptr<IRemoteDocuments> engine = RemoteDocuments();
        if (!engine)
            return false;
        doc->Saving = true;
        doc->MemoSource->SetReadOnly(true);
        struct Writable {
            TFileObject* doc;
            ~Writable()
            {
                doc->Saving = false;
                doc->MemoSource->SetReadOnly(false);
            }
        } writable{doc};
        return engine->UploadDocument(target, name, doc->RemotePermissions, doc->RemoteSecurityMode);
    } catch (const std::exception&) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt("Wystąpił błąd podczas próby zapisu dokumentu!"));
        return false;
    }
}

bool TFileObjects::SaveDocumentTo(int index, const AnsiString& nameIn)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    const bool remote = IsRemotePath(nameIn);
    const AnsiString name = remote ? nameIn : ResolveShellPath(nameIn);
    const AnsiString oldName = doc->FileName;
    const int other = IndexOfFileExcept(name, index);
    if (other >= 0) {
        SelectDocument(index);
        if (AskQuestion(Txt("Uwaga!"),
                        Txt("Plik, pod którego nazwą chcesz zapisać ten dokument, jest już otwarty w edytorze. "
                            "Zapisanie go spowoduje zamknięcie dokumentu o tej nazwie otwartego w programie.\r\n\r\n"
                            "Czy na pewno chcesz zapisać dokument pod tą nazwą?"),
                        kAskYesNo) != mrYes)
            return false;
    }
    // The charset question: an 8-bit page without a declaration cannot be read right.
    // The buffer's joined text is kept while it stays unchanged: the save reads the same.
    if (WarnOnNoMetaEncoding && !(WarnOnNoMetaEncoding_OnlyFirstTime && doc->DoNotWarnNoEncodingDecl)) {
        const std::shared_ptr<const std::string> joined = JoinedTextOf(*doc->MemoSource);
        const std::string_view text = *joined;
        const TEncodingCode code = GetSaveEncodingFor(index, name, text);
        if (code >= kEncIso8859_1 && DetectDeclaredEncoding(text) == kEncUndetermined &&
            (ContainsIgnoringCase(text, "<HTML>") || ContainsIgnoringCase(text, "<?XML"))) {
            SelectDocument(index);
            const int answer = AskQuestion(
                Txt("Pytanie"),
                language::FormatText(Txt("Uwaga! Dokument nie zawiera deklaracji kodowania znaków. Zgodnie z ustawieniami, "
                               "zostanie on zapisany w kodowaniu %s, jednak w celu poprawnego odczytania konieczna "
                               "jest odpowiednia deklaracja kodowania.\r\n\r\nDodać deklarację kodowania do "
                               "dokumentu?"),
                           {GetEncodingDisplayName(code)}),
                kAskYesNoCancel);
            if (answer == mrCancel)
                return false;
            if (answer == mrYes) {
                AnsiString declared(text);
                SetDeclaredEncoding(declared, GetCharsetName(code));
                SetText(index, declared, true);
            } else if (WarnOnNoMetaEncoding_OnlyFirstTime) {
                doc->DoNotWarnNoEncodingDecl = true;
            }
        }
    }
    // A file changed by another program since it was read here is not overwritten unasked.
    if (!remote && name == oldName && FileExistsSafe(name) &&
        (doc->OutsideChangeKept || DiskChangedSince(doc->DiskStamp, name))) {
        SelectDocument(index);
        if (AskQuestion(Txt("Uwaga!"),
                        Txt("Plik \"") + ExtractUrlFileName(name) +
                            Txt("\" został zmieniony na dysku przez inny program od czasu jego odczytania.\r\n\r\n"
                                "Czy na pewno chcesz go nadpisać zawartością edytora?"),
                        kAskYesNo) != mrYes)
            return false;
    }
    // The backup is a copy: the file itself stays in place until the new one replaces it.
    if (!remote && CreateBackupOnSave && FileExistsSafe(name)) {
        errno = 0;  // the reason of a failed write, not of anything before it
        try {
            CopyFileAtomically(name, GetBackupFileName(name));
        } catch (const FileWriteError&) {
            // Told as any file the program could not write: with the system's reason.
            ReportSaveFailure(GetBackupFileName(name), errno);
            return false;
        } catch (const Error& e) {
            ShowMessage(TMessageKind::Error, Txt("Błąd!"), e.what());
            return false;
        }
    }
    TDiskStamp written;
    if (!WriteDocument(index, name, false, true, &written))
        return false;
    if (other >= 0) {
        RemoveDocument(other);
        if (other < index)
            --index;
        doc = GetDocument(index);
    }
    const AnsiString oldExt = AnsiUpperCase(ExtractFileExtOf(oldName));
    doc->FileName = name;
    doc->MemoSource->SetModified(false);
    doc->LastEditedBy = AuthorName;
    doc->FileTime = remote ? -1.0 : FileTimeOf(name);
    doc->DiskStamp = remote ? TDiskStamp{} : written;
    doc->OutsideChangeKept = false;
    if (AnsiUpperCase(ExtractFileExtOf(name)) != oldExt)
        doc->SetSchemeName(language::Parsers().GetSchemeNameForFile(ExtractFileExtOf(name)));
    if (const FileObjectsHooks hooks = ListHooks(); !SavingAll && Change_directory_on_file_save && hooks.followPath) {
        try {
            hooks.followPath(name);
        } catch (const std::exception&) {
            // The file is written; where the panels stand does not matter to that.
        }
    }
    NotifyListChanged();
    return true;
}

bool TFileObjects::SaveDocument(int index)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    if (doc->FileName.empty() || doc->FileName == kUntitledName)
        return SaveDocumentAs(index);
    return SaveDocumentTo(index, doc->FileName);
}

bool TFileObjects::SaveDocumentAs(int index)
{
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    const FileObjectsHooks hooks = ListHooks();
    if (!hooks.saveDialog)
        return false;
    const AnsiString projectExt = hooks.projectDefaultFileExt ? hooks.projectDefaultFileExt() : AnsiString();
    const AnsiString projectName = hooks.projectDefaultNewFileName ? hooks.projectDefaultNewFileName() : AnsiString();
    const AnsiString ext = !projectExt.empty()       ? projectExt
                           : HTML_Files_Ext.empty() ? AnsiString("html")
                                                    : AnsiString(HTML_Files_Ext);
    AnsiString suggested, folder;
    if (doc->FileName == kUntitledName || doc->FileName.empty()) {
        folder = GetShellTreeFolder();
        suggested = (projectName.empty() ? AnsiString("index") : projectName) + "." + ext;
    } else if (IsRemotePath(doc->FileName)) {
        folder = GetShellTreeFolder();
        suggested = ExtractUrlFileName(doc->FileName);
    } else {
        folder = doc->FileName.substr(0, doc->FileName.find_last_of('/') + 1);
        suggested = doc->FileName;
    }
    const auto choice = hooks.saveDialog(suggested, folder);
    if (!choice || choice->name.empty())
        return false;
    AnsiString name = choice->name;
    if (ExtractFileExtOf(name).empty())
        ReplaceFileExt(name, choice->filterIndex == 2 ? "php" : choice->filterIndex == 3 ? "asp" : ext, name);
    if (FileExistsSafe(name) &&
        AskQuestion(Txt("Uwaga!"), Txt("Plik \"") + name + Txt("\" już istnieje! Czy chcesz go nadpisać?"),
                    kAskYesNo) != mrYes)
        return false;
    return SaveDocumentTo(index, name);
}

} // namespace documents
