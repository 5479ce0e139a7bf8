// Small text and file routines many commands share: trimming line ends, stripping
// generator META tags, the page name a template suggests, whether a file opens in the
// editor, text files read and written by the program's encoding rules, and the answers
// the one-line input boxes make of what the user typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// Every line loses its trailing blanks and control characters; lines (split at CR LF, CR
// or LF, a final break starting no further line) are joined with CR LF, none after the
// last.
void TrimTrailingBlanks(AnsiString& text);

// The base name of a new page made from a template file: the template's name without
// extension, mapped by the table of known template names (letter case counts).
void PageTemplateFileName(const AnsiString& templatePath, AnsiString& name);

// Removes every tag matching the wildcard pattern ("*" the shortest run, letter case
// ignored) and a CR LF right after it. A match that ends inside an embedded script or
// comment ("?>", "%>", "#>", "->") is extended to the next ">".
void RemoveWildcardTags(std::string_view pattern, AnsiString& text);
// The text without generator and authoring-tool META tags.
AnsiString RemoveGeneratorMetas(const AnsiString& text);

// False for an existing folder; otherwise whether the extension is one of the masks of
// Main/HTML_Files_Filter or of the syntax schemes.
bool IsEditableFileType(const AnsiString& path);

// Written in the encoding the text declares, else the default save encoding; a failed
// write is reported by the file routines.
void SaveTextEncoded(const AnsiString& text, const AnsiString& path);
// Read in the file's encoding (not forced); empty when the file cannot be read.
AnsiString LoadTextDecoded(const AnsiString& path);
// Rewrites the page's charset declaration and converts the file to that charset. Any
// failure leaves the file as it was and is not reported.
void ConvertFileToCharset(const AnsiString& path, const AnsiString& charset);

// ---- answers of the input boxes

// The number a number box reads, -666 when the text is none (a lone "-", "", "1a").
inline constexpr int kNoNumber = -666;
int AskedNumber(std::string_view text);

// The file name of a rename box: "*" in the name takes the old name part, "*" in the
// extension the old extension; an empty name makes "." + extension the name
// (".htaccess"); an empty extension gives the bare name.
AnsiString FileNameWithExt(const AnsiString& oldFileName, const AnsiString& nameField, const AnsiString& extField);
// The old file name split for the box: the name part and the extension without the dot.
void SplitFileNameForBox(const AnsiString& fileName, AnsiString& namePart, AnsiString& extension);

// The extensions offered for the explorer's custom filter, in their order.
const std::vector<AnsiString>& CustomFileFilterChoices();

} // namespace app
