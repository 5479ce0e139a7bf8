// The one conversion between the program's ANSI text and UTF-16 / QString, and the
// conversion of file names at the file-system boundary.
//
// ANSI text holds code-page bytes; a character the page cannot hold is written as the
// decimal reference "&#N;", one per code point (a surrogate pair gives one reference).
// A lone surrogate is written as the reference of its own value, so that every UTF-16
// string survives Utf16ToAnsi followed by AnsiToUtf16DecodingRefs unchanged.
//
// A byte the page leaves undefined reads as U+0080..U+00FF of the same value and that
// code point writes back to the same byte, so ANSI -> UTF-16 -> ANSI never changes bytes.
//
// The functions without a code page use AnsiCodePage(). Unsupported page numbers are
// treated as the default page (1252). Nothing here throws on bad input.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform {

// Bytes to characters; references stay literal text.
std::u16string AnsiToUtf16(std::string_view ansi, int codePage);
std::u16string AnsiToUtf16(std::string_view ansi);
QString AnsiToQString(std::string_view ansi, int codePage);
QString AnsiToQString(std::string_view ansi);

// As above, but "&#N;" and "&#xH;" (terminated by ";") that name a character OUTSIDE the
// page become that character. References to characters the page holds stay literal, so a
// user's own "&#60;" stays "&#60;". Two references to a high and a low surrogate give the pair.
std::u16string AnsiToUtf16DecodingRefs(std::string_view ansi, int codePage);
std::u16string AnsiToUtf16DecodingRefs(std::string_view ansi);
QString AnsiToQStringDecodingRefs(std::string_view ansi, int codePage);
QString AnsiToQStringDecodingRefs(std::string_view ansi);

// Characters to bytes; characters outside the page become "&#N;" (decimal code point).
std::string Utf16ToAnsi(std::u16string_view text, int codePage);
std::string Utf16ToAnsi(std::u16string_view text);
std::string QStringToAnsi(const QString& text, int codePage);
std::string QStringToAnsi(const QString& text);

// A name (file, project, folder) as the caption of a menu item, tab or button: Qt reads a
// single "&" there as a mnemonic mark, so each one is doubled to show the name as written.
QString PlainCaption(const QString& name);

// Line breaks between the program's CR LF and the LF of Qt's text boxes and other programs:
// CR LF pairs as LF (a lone CR stays), and every LF as CR LF. One pass each; QString::replace
// moves the rest of the text for each batch of matches, seconds on a long page.
QString CrLfToLf(QString text);
std::string CrLfToLf(std::string text);
QString LfToCrLf(QString text);
// Any break (CR LF, a lone CR, LF) as LF: text from other programs or a text box.
QString AnyBreakToLf(QString text);

// UTF-8 with invalid bytes kept: each byte that is not part of a well-formed sequence
// (encoded surrogates and overlong forms included) becomes U+DC80 + (byte - 0x80), as
// Python's "surrogateescape" does; Utf16ToUtf8Escaped turns U+DC80..U+DCFF back into the
// raw bytes and any other lone surrogate into U+FFFD.
std::u16string Utf8ToUtf16Escaped(std::string_view utf8);
std::string Utf16ToUtf8Escaped(std::u16string_view text);

// File names: native UTF-8 names become program text (ANSI with references) and back.
// Invalid UTF-8 bytes of a native name become references to U+DC80..U+DCFF and come back
// as the same bytes, so every file on disk can be named and opened. A literal "&" of the
// name that would read as a reference is written "&#38;" (which AnsiToNativePath reads as
// "&"), so a name holding the text "&#1078;" and one holding the character it names stay
// apart. Remote names use the same form.
std::string NativeToAnsiPath(std::string_view utf8);

// The program's own texts, written as UTF-8 literals in the source, as program text.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToNativePath(std::string_view ansi);

// Reads a reference "&#N;" or "&#xH;" at text[pos]: its length and value, or 0 when the
// text there is no complete reference to a value up to U+10FFFF. The one reading of
// references for display, paths and file encodings.
size_t ParseCharReference(std::string_view text, size_t pos, char32_t& value);

} // namespace platform
