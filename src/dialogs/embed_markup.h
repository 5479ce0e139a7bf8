// The embedding dialogs' logic (TSkryptFields, TEmbedFields, TActiveXFields, TMultimediaFields):
// the script header with its comment block, EMBED, the background sound, OBJECT and PARAM, BODY,
// and the multimedia player markup.
#pragma once

#include <string_view>
#include <vector>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kSkryptExclusion = "+TYPE+SRC+DEFER+ASYNC+";
inline constexpr const char* kEmbedExclusion = "+SRC+HEIGHT+WIDTH+TYPE+";
inline constexpr const char* kActiveXExclusion =
    "+CLASSID+PROGID+CODETYPE+DATA+TYPE+CODEBASE+ARCHIVE+NAME+STANDBY+ALIGN+WIDTH+HEIGHT+HSPACE+VSPACE+BORDER+DECLARE+CLASS+ID+"
    "STYLE+";
inline constexpr const char* kParamExclusion = "+NAME+VALUE+";
inline constexpr const char* kBodyExclusion = "+STYLE+CLASS+ID+";

// ---- script header
struct TSkryptFields {
    AnsiString Type = "text/javascript", Src;
    bool Defer = false, Async = false;
};
void BuildScriptTag(const TSkryptFields& fields, TTagDialogCore& core);
void LoadScriptTag(const TTag& tag, TSkryptFields& fields, TTagDialogCore& core);
// The whole script block: the start tag, the comment guard by the settings (CDATA, none,
// or an HTML comment closed for VBScript or JavaScript), the description as comments.
AnsiString ScriptBlockText(const TTag& tag, const std::vector<AnsiString>& comments, bool commentsCdata, bool noComments);
// The same block around a statement the script runs (a message box, a new window): the
// statement itself on its lines, no comment marks before it.
AnsiString ScriptStatementBlockText(const TTag& tag, const AnsiString& statement, bool commentsCdata, bool noComments);

// ---- EMBED
struct TEmbedFields {
    AnsiString Src, Mime;
    int Width = 0, Height = 0;
};
// False with no source (nothing to insert).
bool BuildEmbedTag(const TEmbedFields& fields, TTagDialogCore& core);
void LoadEmbedTag(const TTag& tag, TEmbedFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);

// ---- background sound
struct TSoundTags {
    TTag Object, Embed;
    std::vector<TTag> Params;
};
// False with no location. `format` gives the case and markup form of every tag.
bool BuildSound(const AnsiString& location, bool infinite, const TTag& format, TSoundTags& out);
void SoundInsertTexts(const TSoundTags& tags, bool embedAttach, AnsiString& before, AnsiString& after);

// ---- OBJECT and PARAM
struct TActiveXFields {
    enum TClass { Java, ActiveX, ProgId, Other } Class = Java;
    AnsiString ClassId;      // the path (Java, Other) or the chosen control's class id
    AnsiString ProgIdValue;  // the chosen control's ProgID
    AnsiString CodeType, Data, Type, CodeBase, Archive, Name, Standby;
    int Align = -1;  // LEFT, CENTER, RIGHT, TOP, MIDDLE, BOTTOM
    int Width = 300, Height = 200, HSpace = 0, VSpace = 0, Border = 0;
    bool Declare = false;
    // A re-edited APPLET stays one (its end tag stays in the document), its CODE with it.
    AnsiString ElementName = "OBJECT";
};
void BuildObjectTag(const TActiveXFields& fields, TTagDialogCore& core);
void LoadObjectTag(const TTag& tag, TActiveXFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);
void BuildParamTag(const AnsiString& name, const AnsiString& value, TTagDialogCore& core);
void LoadParamTag(const TTag& tag, AnsiString& name, AnsiString& value, TTagDialogCore& core);

// ---- multimedia
enum class TMediaType { Video, Audio, Flash, Shockwave, QuickTime, RealMedia };
enum class TMediaWay { Object, ObjectEmbed, Embed, AudioTag, VideoTag };
struct TMediaRow {
    AnsiString Name, Value;
    bool Check = false;  // a check row: the name alone, or a PARAM with NAME only
};
struct TMultimediaFields {
    TMediaType Type = TMediaType::Video;
    TMediaWay Way = TMediaWay::VideoTag;
    AnsiString FilePath, Name, Id, CodeBase, PluginsPage;
    int Width = 320, Height = 240;
    std::vector<TMediaRow> Rows;  // the grid rows with a value, in row order
};
// The default CODEBASE and PLUGINSPAGE of a player (empty for the others).
AnsiString MediaCodeBase(TMediaType type);
AnsiString MediaPluginsPage(TMediaType type);
// The message of a failed check (empty when the fields are complete).
AnsiString MultimediaCheck(const TMultimediaFields& fields);
// What goes before and after the selection; `format` carries the case and form of the tags.
void BuildMultimedia(const TMultimediaFields& fields, const TTag& format, AnsiString& before, AnsiString& after);

// ---- BODY
void BuildBodyTag(TTagDialogCore& core);

} // namespace dialogs
