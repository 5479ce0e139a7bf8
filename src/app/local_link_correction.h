// Correcting the local links of a page or style sheet: letter case of every local link, or
// the letter case of each path as the file system spells it. Each link is changed only
// where it stands (its attribute value, url() or include), never elsewhere in the text.
#pragma once

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

enum class TLinkCorrection { LowerCase = 1, UpperCase = 2, FileNames = 3 };

// Corrects `text` (the document's text, lines separated by CR LF) of the document named
// `fileName` ("*.css": a style sheet); answers the number of links changed.
int CorrectLocalLinks(AnsiString& text, TLinkCorrection kind, const AnsiString& fileName);

// The link with each path part spelled as the file system has it, found ignoring letter
// case from `folder`; the link itself when a part is missing or already right.
AnsiString LinkWithFileSystemSpelling(const AnsiString& link, const AnsiString& folder);

} // namespace app
