// The encoding a text declares (byte-order mark, "@charset", XML declaration, META) and
// the order in which the encoding of a file being opened is chosen from the document's
// companion state, its declaration, its server, its project, the default and the user.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace foundation {

// The code a charset label stands for: the whole label (blanks around it ignored, letter
// case ignored) looked up among the standard encoding labels of UTF-8, UTF-16 (LE/BE) and
// ISO-8859-1..9 ("latin2", "iso_8859-2", "ISO8859-2"...); a Windows page label
// ("windows-1250", "cp1250", "x-cp1250") gives 13 for the ANSI code page in use and the
// page's own code (14..22) for the other pages 1250..1258. 0 for every other label: the
// program has no code for it (ISO-8859-15, koi8-r, windows-874...).
TEncodingCode CharsetToEncoding(std::string_view charset);

// The encoding a text (raw bytes or internal text) declares: byte-order mark (a UTF-32
// mark gives 0), a leading "@charset" rule, an XML declaration (either quote, blanks
// around "="), or the first META of the http-equiv form with a charset parameter, else
// the first META with a charset attribute, else UTF-16 without a mark (by its zero
// bytes); 0 when it declares none or names a label without a code (so that the opening
// order goes on).
// `known`: the places where a declaration may start, learnt by a scan that read the text
// anyway, so that the text between them is not read again.
struct TDeclarationPlaces;
TEncodingCode DetectDeclaredEncoding(std::string_view text, const TDeclarationPlaces* known = nullptr);

// The places where an XML declaration or a META tag may start ("<?xml" or "<meta", letter case
// ignored; or "<" before "?", "M" or "m" where the rest was not at hand), every one below
// `upTo`, ascending.
struct TDeclarationPlaces {
    // 8 bytes a place: a page of nothing else would otherwise hold four times its size.
    static constexpr std::size_t kMostPlaces = std::size_t{1} << 20;
    std::vector<std::size_t> at;
    std::size_t upTo = 0;
    // Adds the places in [upTo, to) of a piece of the text that starts at its byte
    // `offset`; the piece must hold the byte at `to` (a place's second byte). A text with
    // very many places keeps only the first ones (upTo then stays): answers false then.
    bool Add(std::string_view piece, std::size_t offset, std::size_t to);
};

// What the opening order needs of the document, project and server subsystems, installed
// by them at start-up. A missing hook answers "nothing known".
struct EncodingSources {
    // Encoding stored in the document's companion state file (0 when none or switched off).
    std::function<TEncodingCode(const AnsiString& path)> companionEncoding;
    // Encoding of the project that holds a local file; nullopt when no project holds it.
    std::function<std::optional<TEncodingCode>(const AnsiString& path)> projectEncoding;
    // Friendly name of the server definition serving a URL; empty when none.
    std::function<AnsiString(const AnsiString& url)> serverNameForUrl;
    // Encoding of the server definition of that name; nullopt when there is none.
    std::function<std::optional<TEncodingCode>(const AnsiString& serverName)> serverEncoding;
    // Asks the user for the encoding of undeclared bytes; 0 when cancelled.
    std::function<TEncodingCode(std::string_view bytes, const AnsiString& path)> guessEncoding;
};
void SetEncodingSources(EncodingSources sources);

// The encoding to read a local file with outside the document list: companion state,
// else its declaration, else its project's, else the default for opening. An unreadable
// file simply declares nothing.
TEncodingCode GetFileEncoding(const AnsiString& path);
// The same for a file whose bytes were just read (it is not read again).
TEncodingCode GetFileEncodingOfBytes(const AnsiString& path, std::string_view bytes,
                                     const TDeclarationPlaces* known = nullptr);

// For a remote path, the encoding of the server definition serving it; else 0.
TEncodingCode GetRemoteServerEncoding(const AnsiString& path);

// The encoding a document is opened with, and the force flag for DecodeFromEncoding
// (set exactly when the companion state chose). First non-zero wins: companion state,
// declaration of the bytes, server (not on reload), project (or the default when the
// project sets none), the default for opening, and then the user's guess when
// "UseTryToGuessEncoding" is on (not on reload).
struct OpeningEncoding {
    TEncodingCode code = kEncUndetermined;
    bool force = false;
};
OpeningEncoding ChooseOpeningEncoding(const AnsiString& path, std::string_view bytes, bool reloading);

} // namespace foundation
