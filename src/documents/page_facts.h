// The facts of one page text for the document information dialog and the help index (TDocInfoObj):
// character set, title and META facts, base and style sheet, line, word and anchor counts, link
// counts by kind, and the embedded files with their sizes on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

struct TDocInfoEmbeddedFile {
    AnsiString Name;  // as written; a style sheet's reference adds " (z <sheet>)"
    char Kind = 0;    // link-kind letter
    int32_t Size = 0;
    bool Exists = false;
};

class TDocInfoObj {
public:
    AnsiString Text, Charset, Title, CreationDate, Author, Keywords, Description, BaseHref, StyleSheet;
    int32_t LineCount = 0, WordCount = 0, WordCharCount = 0, AnchorCount = 0;
    int32_t LocalPageLinks = 0, AnchorLinks = 0, RemotePageLinks = 0;
    int32_t LocalImages = 0, RemoteImages = 0, LocalSounds = 0, RemoteSounds = 0, LocalOtherFiles = 0,
            RemoteOtherFiles = 0;
    int32_t TextSize = 0, EmbeddedSize = 0, TotalSize = 0;
    std::vector<std::unique_ptr<TDocInfoEmbeddedFile>> EmbeddedFiles;

    void Analyze(const AnsiString& fileName, std::string_view text, bool unique);

    AnsiString GetCharsetText() const;
    AnsiString GetTitle() const;
    AnsiString GetCreationDate() const;
    AnsiString GetAuthor() const;
    AnsiString GetKeywords() const;
    AnsiString GetDescription() const;
    AnsiString GetBaseHref() const;
    AnsiString GetStyleSheet() const;
    int32_t GetAnchorCount() const;
    int32_t GetLineCount() const;
    void CountWords();
    bool ContainsEmbeddedFile(std::string_view name) const;
};

// "(nie określono)": a fact the page does not give.
AnsiString NotGivenText();

// The size of a referenced local file, read only where the reference leads: a file reached
// through a symbolic link that points outside `pageFolder` is not followed (false).
bool EmbeddedFileSize(const AnsiString& path, const AnsiString& pageFolder, int32_t& size);

} // namespace documents
