// Text encodings: the conversion between a file's bytes and the internal ANSI text in
// both directions, and the names of the codes. Includes encoding_detection.h, the other
// half (the encoding a text declares and the one a file is opened with).
//
// The internal text holds bytes of the ANSI code page (platform::AnsiCodePage()); a
// character the page cannot hold is one decimal reference "&#N;" per code point.
// Every conversion uses the exact code-page tables of the platform layer, keeps no state
// and may run on any thread; only the forms without a ConversionSettings argument read
// the global options, which belong to the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "foundation/encoding_detection.h"

namespace platform {
class CodePage;
}

namespace foundation {

// The options of the section Editor that the conversions obey.
struct ConversionSettings {
    bool dontConvertOpen = false;  // "DontConvertOpen": decoding without force gives the bytes
    bool noUtf8Mark = true;        // "Editor_NoUtf3Bytes": UTF-8 is written without EF BB BF
    bool entitiesToUtf = false;    // "Editor_EntitiesToUTFConvert": see EncodeToEncoding
};
// A snapshot of the global options (main thread); worker threads get one handed over.
ConversionSettings CurrentConversionSettings();

// The internal text for a file's bytes in an encoding. Without force, "DontConvertOpen"
// returns the bytes unchanged (byte-order mark included). UTF-8 and UTF-16 lose their
// mark; a UTF-16 odd last byte is dropped. Bytes that are not well-formed UTF-8 become
// references to U+DC80..U+DCFF (one per byte), which EncodeToEncoding writes back as the
// same bytes; so do the bytes an ISO or Windows page leaves undefined. Codes 0, 13 and
// unknown codes give the bytes unchanged. Never fails.
AnsiString DecodeFromEncoding(std::string_view bytes, TEncodingCode code, bool force,
                              const ConversionSettings& settings);
AnsiString DecodeFromEncoding(std::string_view bytes, TEncodingCode code, bool force);

// DecodeFromEncoding piece by piece: for byte encodings (all but UTF-16) the text of bytes
// cut right before or after line breaks is the text of the pieces one after the other,
// with the same line breaks (CR and LF stay themselves, no other byte becomes one), and
// a NUL, a tab or "&#" of the text comes from the same byte or bytes, or from a reference
// the decoder wrote.
class PieceDecoder {
public:
    PieceDecoder(TEncodingCode code, bool force, const ConversionSettings& settings);
    // False for UTF-16, which is decoded whole.
    bool ByPieces() const { return kind_ != Kind::Wide; }
    // UTF-8: a character can take several bytes.
    bool IsUtf8() const { return kind_ == Kind::Utf8; }
    // The bytes without the byte-order mark that the decoding drops.
    std::string_view Body(std::string_view bytes) const;
    // Appends the text of a piece of the body.
    void AppendTo(std::string& out, std::string_view piece) const;
    // The size of the text AppendTo appends for the piece, without making it (a column
    // counts the characters before it).
    size_t TextSize(std::string_view piece) const;

private:
    struct Tables;
    enum class Kind { Bytes, Utf8, SingleByte, Wide };
    Kind kind_ = Kind::Bytes;
    const platform::CodePage* ansi_ = nullptr;
    const platform::CodePage* from_ = nullptr;
    std::shared_ptr<const Tables> tables_;
};

// The bytes to write for the internal text: UTF-16 always little endian with FF FE;
// UTF-8 with EF BB BF unless "Editor_NoUtf3Bytes"; the ISO pages with a reference for
// each character they cannot hold, a Windows page other than the ANSI one the same way;
// codes 0, 13 and unknown codes unchanged.
// A reference to a character outside the ANSI code page becomes that character whenever
// the target can hold it; any other reference stays as written, except that with
// "Editor_EntitiesToUTFConvert" every reference becomes its character in UTF-8 and UTF-16.
std::string EncodeToEncoding(std::string_view text, TEncodingCode code,
                             const ConversionSettings& settings);
std::string EncodeToEncoding(std::string_view text, TEncodingCode code);
// EncodeToEncoding's bytes appended to `out`, so that a long text can be encoded in pieces
// into one reused buffer. Pieces cut right after a line break give, one after the other,
// the bytes of the whole (the mark and a UTF-16 FF FE come with every piece: ask for
// them with the first only).
void AppendEncoded(std::string& out, std::string_view text, TEncodingCode code, const ConversionSettings& settings);

// The characters of a file's bytes in a code that converts by table (an ISO page, a
// Windows page other than the ANSI one), as DecodeFromEncoding reads them: a byte the
// page leaves undefined is U+DC00 + byte. nullopt for every other code.
std::optional<std::u16string> TablePageToWide(std::string_view bytes, TEncodingCode code);

// The internal text as UTF-16 with every decimal ("&#N;") and hexadecimal ("&#xH;")
// reference replaced by its character (a pair of units above U+FFFF). Texts that are no
// reference ("&#;", values above U+10FFFF, no ";") stay as written.
std::u16string DecodeNumericEntitiesToWide(std::string_view text);

// Wide text read as bytes (a UTF-16 or UTF-32 file without a byte-order mark, which no
// code decodes): the code units of its line breaks. Width 1 is byte text.
struct WideLineBreaks {
    int width = 1;
    bool bigEndian = false;
    bool operator==(const WideLineBreaks&) const = default;
};
// Width 2 or 4 when every CR and LF byte of the text is a whole CR or LF unit of that
// width (its other bytes zero, aligned from the text's start); else width 1.
WideLineBreaks DetectWideLineBreaks(std::string_view text);
// Each CR or LF unit becomes one CR or LF byte, so that lines break where the file's do;
// WidenLineBreaks turns every CR and LF byte back into a unit. Line ends are converted
// between the two, in code units, never in bytes.
std::string NarrowLineBreaks(std::string_view text, WideLineBreaks units);
std::string WidenLineBreaks(std::string_view text, WideLineBreaks units);

// UTF-16 or UTF-32 without a byte-order mark, told by where its zero bytes stand: every
// unit a valid code point (surrogates paired in UTF-16, none at all in UTF-32, no plane
// without characters), no NUL unit, and the zero bytes of the units on the side of their
// byte order (the high byte of Latin and the line-break units), in UTF-16 at least two of
// them (one zero byte is a stray NUL of byte text) and at most a quarter as many on the
// other side (zero low bytes of characters). Width 0 when the bytes are not such
// text. UTF-32 comes first: its units also read as UTF-16 with NUL units.
struct UnmarkedUnicode {
    int width = 0;  // 0, 2 or 4
    bool bigEndian = false;
    bool operator==(const UnmarkedUnicode&) const = default;
};
UnmarkedUnicode DetectUnmarkedUnicode(std::string_view bytes);
// The code for an unmarked UTF-16 text (kEncUtf16LE/BE), else 0 (UTF-32 has none).
TEncodingCode UnmarkedUtf16Encoding(std::string_view bytes);
// UTF-32 (every unit a code point) as UTF-16 little endian without a mark, and back
// (a pair of units becomes one code point, a lone surrogate stays its own value). The
// two are exact inverses for the text DetectUnmarkedUnicode accepts.
std::string Utf32ToUtf16Le(std::string_view bytes, bool bigEndian);
std::string Utf16LeToUtf32(std::string_view bytes, bool bigEndian);

// "UTF-8", "ISO 8859-2", "Windows-CP 1250"...; "(nieznane)" for 0 and unknown codes.
AnsiString GetEncodingDisplayName(TEncodingCode code);
// "utf-8", "iso-8859-2", "windows-1250" (the ANSI code page for 13)...; empty for 0.
AnsiString GetCharsetName(TEncodingCode code);

} // namespace foundation
