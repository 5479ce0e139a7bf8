// The link dialog's logic (TOdnosnikFields): the A tag built from the document page or the e-mail
// page, a tag loaded back (a "mailto:" link onto the e-mail page), the REL rules of nofollow and of
// a new window, and the e-mail link's values percent-encoded in the address and decoded when read
// back.
#pragma once

#include <string_view>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kOdnosnikExclusion = "+HREF+NAME+TARGET+TITLE+ACCESSKEY+CLASS+ID+STYLE+";

struct TOdnosnikFields {
    bool MailPage = false;   // PGC_URL_Email on "E-mail"
    AnsiString Url;          // LST_URLe
    AnsiString Name;         // Edit_Name
    AnsiString Target;       // Edit_Target
    bool Nofollow = false;   // CHK_nofollow
    AnsiString Mail;         // LST_Mail
    AnsiString Subject;      // EDT_Temat
    AnsiString Copy;         // LST_Email_CC
    bool Bcc = false;        // CHK_BCC
    AnsiString Body;         // EDT_EmailBody
    AnsiString Description;  // Edit_Opis
    AnsiString Hint;         // EDT_Hint
    bool Keys = false;       // CHK_Keys
    AnsiString Key;          // LST_keys' choice
};

// The "mailto:" address of the e-mail page's fields (empty without an address).
AnsiString BuildMailto(const TOdnosnikFields& fields);
// A "mailto:" address (any letter case) split into the e-mail page's fields.
void ParseMailto(std::string_view href, TOdnosnikFields& fields);

// Percent-encoding of a value of a "mailto:" query (letters, digits and "-._~@" stay).
AnsiString MailtoEncode(std::string_view text);
AnsiString MailtoDecode(std::string_view text);

// The REL text with every "nofollow" removed (letter case ignored) and, when `on`,
// " nofollow" appended; trimmed.
AnsiString RelWithNofollow(std::string_view rel, bool on);
// The REL text of a link opened in a new window: "noopener " and "noreferrer" removed,
// " noopener noreferrer" appended; trimmed.
AnsiString RelForBlankTarget(std::string_view rel);
// Sets (or removes when empty) the REL attribute of the grid's attributes.
void SetGridRel(TTagDialogCore& core, const AnsiString& rel);
AnsiString GridRel(TTagDialogCore& core);

// Whether a text looks like an e-mail address ("@" inside, no "?" and no blank).
bool LooksLikeEmail(std::string_view text);

// OK without the widgets. False when the tag got no attribute at all (nothing to insert).
bool BuildLinkTag(const TOdnosnikFields& fields, TTagDialogCore& core);
// A tag loaded into the fields and the core (the description is not part of the tag).
void LoadLinkTag(const TTag& tag, TOdnosnikFields& fields, TTagDialogCore& core);

} // namespace dialogs
