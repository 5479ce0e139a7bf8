// The per-document state file (TFileInfo): editor options, positions, selection, scheme,
// forced values, preview settings, bookmarks, to-do items, status, note and last editor,
// kept beside the document as "<name>.add", one tag-like element per line.
#pragma once

#include <string_view>
#include <vector>

#include "documents/file_object.h"
#include "editor/model/memo_types.h"
#include "foundation/ansi_string.h"

namespace documents {

struct TFileInfoBookmark {
    int Number = 0, Line = 0, Col = 0;
    bool operator==(const TFileInfoBookmark&) const = default;
};
struct TCustomBookmark {
    AnsiString Name;
    int Line = 0, Col = 0;
    bool operator==(const TCustomBookmark&) const = default;
};
struct TTodoItem {
    AnsiString Name, Description;
    double Date = 0;
    AnsiString Author;
    int Priority = 5, Line = 0, Col = 0;
    bool Checked = false;
    bool operator==(const TTodoItem&) const = default;
};

// Status codes, position = Status value (0 has none).
extern const char* const kDocumentStatusCodes[9];

class TFileInfo {
public:
    TFileInfo();

    std::vector<TFileInfoBookmark> Bookmarks;
    std::vector<TCustomBookmark> CustomBookmarks;
    std::vector<TTodoItem> TodoItems;
    AnsiString Comment;
    int Status = 0;
    AnsiString LastEditedBy;
    bool DoNotWarnNoEncodingDecl = false;
    bool WordWrap = false, LineNumbers = false, ShowAllChars = false, BracketHighlight = false,
         LineHighlight = false;
    uint8_t SplitMode = 0;
    bool WysiwygMode = false;
    AnsiString ParserName;
    bool LiveSpell = false;
    uint8_t NavigatorType = 0;
    AnsiString TreeStateCss, TreeStateHtmlTags, TreeStateHtmlGroup, TreeStatePhp, TreeStateJs, TreeStateVbs,
        TreeStateAsp;
    uint8_t ForcedEncoding = 0;
    uint8_t EndOfLine = 0;
    AnsiString ForcedDocumentLanguage;
    int TopLine = 0, LeftCol = 0, TopLine2 = 0, LeftCol2 = 0;
    int SelStart = 0, SelLength = 0;
    editor::TRect SelRect{};
    bool SelIsBlock = false;
    bool SecondMemoFocused = false;
    AnsiString PreviewDocument;
    std::vector<AnsiString> PreviewParams;
    uint8_t UsePreview = 2;
    bool UsePreviewParams = false;
    TFileObjectVirtualIncludes VirtualIncludes;
    bool AutoCorrect = false;

    // Resets to the defaults for new documents and reads "<documentName>.add" when state
    // files are on and it exists. A malformed switch ends the reading at that line.
    void LoadFromFile(const AnsiString& documentName);
    // Writes "<documentName>.add" (nothing for remote names or with state files off); a
    // file that would be empty is removed instead. Failures are swallowed.
    void SaveToFile(const AnsiString& documentName);
    // The lines SaveToFile writes (CR LF after each), for a document of that name.
    AnsiString Format(const AnsiString& documentName);
    // Reads lines as LoadFromFile does after its reset.
    void Parse(std::string_view text, const AnsiString& documentName);

    void TakeFromFileObject(const TFileObject& document);
    void ApplyToFileObject(TFileObject& document) const;
};

// Tree-state tokens ("#&^2$"...) and back.
AnsiString EncodeAddValue(std::string_view state);
AnsiString DecodeAddValue(std::string_view encoded);

// The companion name of a document ("index.html.add").
AnsiString StateFileName(const AnsiString& documentName);
// Reads the state file of a document being opened and applies it (last editor included).
void ApplyStateFile(TFileObject& document);
// Takes the state of an open named document and writes it beside `target` (the document's
// own file when empty, a remote document's working copy); the last editor is the given name.
void WriteStateFile(const TFileObject& document, const AnsiString& lastEditedBy, const AnsiString& target = {});

} // namespace documents
