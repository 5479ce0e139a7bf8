// The image dialog's logic (TGrafikaFields): the IMG tag built from the fields, a tag loaded back
// into them, the ALT text made from a file name, and the natural size read from the file.
#pragma once

#include <string_view>
#include <vector>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kGrafikaExclusion = "+SRC+ALT+TITLE+WIDTH+HEIGHT+HSPACE+VSPACE+USEMAP+STYLE+CLASS+ID+";
inline constexpr const char* kGrafikaRolloverExclusion =
    "+SRC+ALT+TITLE+WIDTH+HEIGHT+HSPACE+VSPACE+USEMAP+STYLE+CLASS+ID+ONMOUSEOVER+ONMOUSEOUT+";

struct TGrafikaFields {
    AnsiString Location;   // Edit_Relacja
    AnsiString Alt;        // Edit_Alt
    AnsiString Title;      // EDT_Title
    bool AltComplete = true;
    int Width = 0, Height = 0;
    bool WidthPercent = false, HeightPercent = false;
    int HSpace = 0, VSpace = 0;
    AnsiString UseMap;
    bool RollOver = false;
    AnsiString RollOverLocation;
    bool AttrsAsStyle = false;
    // The loaded tag had an empty ALT (a decorative image): it is kept while the field
    // stays empty.
    bool EmptyAlt = false;
};

// The file name of a location without folder and extension, "_" and "-" as blanks.
AnsiString ImageFileNameText(std::string_view location);

// The image dialog's OK without its widgets: `core.Tag` rebuilt from the fields (every
// attribute removed first, so a second OK never doubles one), then the style panel and the
// grid. The style text gains the size and spacing declarations when they are written as
// style. Returns the message of a failed check (empty when the tag was built).
AnsiString BuildImageTag(TGrafikaFields& fields, TTagDialogCore& core);

// A tag loaded into the fields and the core; the names of attributes whose value is not a
// whole number go to `badAttributes` (their fields keep their value).
void LoadImageTag(const TTag& tag, TGrafikaFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);

// The natural size of the picture at a local path: ".gif", ".bmp", ".jpg", ".jpe",
// ".jpeg" and ".png" only. false for another type (`unsupported` set) or a picture that
// cannot be read.
bool ReadImageSize(const AnsiString& path, int& width, int& height, bool& unsupported);

} // namespace dialogs
