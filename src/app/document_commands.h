// The current document's encoding for reading and writing, its line ends on saving, the
// encoding declared inside the page, its document language, and the removal of Polish
// letters.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

// Menu tags of the two encoding submenus: 0 default, 1..9 ISO-8859-1..9, 20 UTF-8,
// 21 UTF-16, 30 the Windows code page. nullopt for any other tag.
std::optional<foundation::TEncodingCode> EncodingCodeOfTag(int tag);
// The item checked for a document's encoding code.
int TagOfEncodingCode(foundation::TEncodingCode code);
// The charset named by a tag of the declaration submenu: 1..9 "iso-8859-N", 20 "utf-8",
// 21 "utf-16", 30..38 "windows-1250".."windows-1258"; empty for any other tag.
AnsiString DeclaredCharsetOfTag(int tag);

// Writing: the code is stored and the document saved at once in it. False without an
// active document, for an unknown tag or when the save failed (the code stays).
bool SetWriteEncoding(documents::TFileObjects& list, int tag);
// Reading: a modified document asks first; the code is stored (also in the state file)
// and the document read again in it.
bool SetReadEncoding(documents::TFileObjects& list, int tag);
// Line ends written by the next save: 0 default, 1 CR LF, 2 CR, 3 LF.
bool SetLineEnds(documents::TFileObjects& list, int tag);

// The page text with its declared encoding set to `charset`: the XML declaration's
// encoding, and the META tag with a charset attribute or else the one with a content
// type. `needsMeta` is set when neither META tag exists and no XML declaration was
// changed: the caller puts a new META tag into the head.
AnsiString DeclareEncodingInText(const AnsiString& text, const AnsiString& charset, bool& needsMeta);
// The META tag for a page that declares nothing, followed by CR LF.
AnsiString NewCharsetMetaTag(const AnsiString& charset, uint8_t caseMode, bool xml);
// Puts a tag before the end of the head section; false when the text has none.
bool InsertBeforeHeadEnd(AnsiString& text, const AnsiString& tag);
// The declaration command on the active document (one change of its text).
bool DeclareEncodingInActiveDocument(documents::TFileObjects& list, int tag);

// "ąśćężźółńĄŚĆĘŻŹÓŁŃ" -> "ascezzolnASCEZZOLN" in the document's text, the stand-ins of
// those letters too (a code page without them holds them so); references held as text stay.
void RemovePolishLetters(documents::TFileObjects& list, int index, bool keepCaret);

} // namespace app
