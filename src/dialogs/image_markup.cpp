// The image dialog's logic (TGrafikaFields).
#include "dialogs/image_markup.h"

#include <cstdio>

#include <QImageReader>
#include <QString>

#include "documents/message_hooks.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace dialogs {

namespace {

// The value is passed twice so that patterns with one or two %d both work; printf ignores a
// surplus argument. A pattern must not ask for more than two.
AnsiString Format(const char* pattern, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, value, value);
    return buf;
}

// Only `text` is lowered, so `what` must be given in lower case.
bool ImageMarkupHasNoCase(std::string_view text, std::string_view what) {
    return language::LowerText(text).find(what) != AnsiString::npos;
}

// BuildImageTag writes this text and LoadImageTag searches for it, letter for letter. If it
// changes, rollovers in pages already written are no longer recognised.
constexpr std::string_view kRolloverPrefix = "if(document.images) this.src=";

// Strips spaces and tabs only; a text made of nothing else becomes empty.
AnsiString Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return AnsiString(s.substr(a, b - a));
}

} // namespace

// Gives a readable name from a path: "img/my_photo-1.jpg" becomes "my photo 1". The folder is cut
// before the extension so that a dot in a folder name does no harm: "v1.2/logo" gives "logo". Only
// the last dot counts, so "a.b.png" gives "a.b".
AnsiString ImageFileNameText(std::string_view location) {
    std::string_view name = location;
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) name = name.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    AnsiString out(name);
    for (char& c : out)
        if (c == '_' || c == '-') c = ' ';
    return out;
}

// Returns a message for the user, or an empty text on success. Both checks come before the tag is
// touched, so a refused call leaves it as it was. A successful call may also change its inputs: it
// can fill f.Title and put declarations in front of core.Style.
AnsiString BuildImageTag(TGrafikaFields& f, TTagDialogCore& core) {
    if (f.Location.empty()) return documents::Txt("Podaj lokalizację obrazu graficznego!");
    if (f.RollOver && f.RollOverLocation.empty()) return documents::Txt("Podaj lokalizację obrazu graficznego do podmiany!");
    TTag& tag = core.Tag;
    // Starting from no arguments lets the same core be built again without leftovers from the last
    // run.
    tag.ClearArguments();
    tag.AddArgument("SRC", f.Location);
    const auto styleHas = [&](std::string_view what) { return ImageMarkupHasNoCase(core.Style, what); };
    if (f.Width != 0) {
        if (f.AttrsAsStyle) {
            // core.Style outlives the call, so the test keeps a repeated build from adding the
            // declaration twice and respects a width the style already has. Each new part goes in
            // front: width 100 and height 50 give "height: 50px; width: 100px; ".
            if (!styleHas("width: ")) core.Style = Format(f.WidthPercent ? "width: %d%%; " : "width: %dpx; ", f.Width) + core.Style;
        } else {
            tag.AddArgument("WIDTH", std::to_string(f.Width) + (f.WidthPercent ? "%" : ""));
        }
    }
    if (f.Height != 0) {
        if (f.AttrsAsStyle) {
            if (!styleHas("height: "))
                core.Style = Format(f.HeightPercent ? "height: %d%%; " : "height: %dpx; ", f.Height) + core.Style;
        } else {
            tag.AddArgument("HEIGHT", std::to_string(f.Height) + (f.HeightPercent ? "%" : ""));
        }
    }
    // The two margins are written as a pair, so finding either of them in the style suppresses
    // both.
    if (f.HSpace != 0) {
        if (f.AttrsAsStyle) {
            if (!styleHas("margin-left: ") && !styleHas("margin-right: "))
                core.Style = Format("margin-left: %dpx; margin-right: %dpx; ", f.HSpace) + core.Style;
        } else {
            tag.AddArgument("HSPACE", std::to_string(f.HSpace));
        }
    }
    if (f.VSpace != 0) {
        if (f.AttrsAsStyle) {
            if (!styleHas("margin-top: ") && !styleHas("margin-bottom: "))
                core.Style = Format("margin-top: %dpx; margin-bottom: %dpx; ", f.VSpace) + core.Style;
        } else {
            tag.AddArgument("VSPACE", std::to_string(f.VSpace));
        }
    }
    // Completion from the file name wins over EmptyAlt; an empty ALT is written only when
    // completion is off and no text was given.
    if (f.AltComplete && f.Alt.empty()) tag.AddArgument("ALT", ImageFileNameText(f.Location));
    else if (!f.Alt.empty()) tag.AddArgument("ALT", f.Alt);
    else if (f.EmptyAlt) tag.AddArgument("ALT", "");
    // The completed title is stored in the fields, so the caller sees it afterwards; a completed
    // ALT goes only into the tag.
    if (f.AltComplete && f.Title.empty()) f.Title = ImageFileNameText(f.Location);
    if (!f.Title.empty()) tag.AddArgument("TITLE", f.Title);
    // USEMAP refers to a map by fragment, so "menu" becomes "#menu"; a value that already contains
    // "#" is kept.
    if (!f.UseMap.empty()) tag.AddArgument("USEMAP", f.UseMap.find('#') != AnsiString::npos ? f.UseMap : "#" + f.UseMap);
    if (!core.Style.empty()) tag.AddArgument("STYLE", core.Style);
    if (!core.Class.empty()) tag.AddArgument("CLASS", core.Class);
    if (!core.Id.empty()) tag.AddArgument("ID", core.Id);
    if (f.RollOver) {
        tag.AddArgument("onmouseover", AnsiString(kRolloverPrefix) + "'" + f.RollOverLocation + "'");
        tag.AddArgument("onmouseout", AnsiString(kRolloverPrefix) + "'" + f.Location + "'");
    }
    core.GridToOtherAttributes();
    for (const language::TTagArgument& a : core.OtherAttributes.Arguments) {
        // With a rollover on, the two handlers were written above, and taking them from the other
        // attributes as well would repeat them. Without one, the user's own handlers pass through.
        if (f.RollOver && (language::UpperText(a.Name) == "ONMOUSEOVER" || language::UpperText(a.Name) == "ONMOUSEOUT")) continue;
        tag.AddArgumentRecord(a);
    }
    return {};
}

// Missing sizes, spacings and rollover leave the matching fields as they were, while the texts and
// percent flags are always overwritten. Names of unreadable numbers are appended to `bad`.
void LoadImageTag(const TTag& tag, TGrafikaFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Location = tag.GetArgumentValue("SRC", false);
    f.Alt = tag.GetArgumentValue("ALT", false);
    f.EmptyAlt = tag.HasArgument("ALT", false) && f.Alt.empty();
    f.Title = tag.GetArgumentValue("TITLE", false);
    // "50%" sets `percent` and gives 50. A lone "%" also sets `percent`, but leaves the number
    // alone and is not reported.
    const auto size = [&](const char* name, int& value, bool& percent) {
        AnsiString v = tag.GetArgumentValue(name, false);
        percent = !v.empty() && v.back() == '%';
        if (percent) v.pop_back();
        if (v.empty()) return;
        int n = 0;
        if (ParseWholeNumber(v, n)) value = n;
        else bad.push_back(name);
    };
    size("HEIGHT", f.Height, f.HeightPercent);
    size("WIDTH", f.Width, f.WidthPercent);
    const auto number = [&](const char* name, int& value) {
        const AnsiString v = tag.GetArgumentValue(name, false);
        if (v.empty()) return;
        int n = 0;
        if (ParseWholeNumber(v, n)) value = n;
        else bad.push_back(name);
    };
    number("HSPACE", f.HSpace);
    number("VSPACE", f.VSpace);
    const AnsiString over = tag.GetArgumentValue("onmouseover", false);
    // With the handler text this module writes for b.gif, what follows the prefix is 'b.gif' in
    // single quotes; removing them leaves the location. A prefix with nothing after it does not
    // count as a rollover.
    if (const size_t at = over.find(kRolloverPrefix); at != AnsiString::npos) {
        AnsiString rest = over.substr(at + kRolloverPrefix.size());
        while (!rest.empty() && rest.front() == '\'') rest.erase(0, 1);
        while (!rest.empty() && rest.back() == '\'') rest.pop_back();
        f.RollOverLocation = Trim(rest);
        f.RollOver = !f.RollOverLocation.empty();
    }
    f.UseMap = tag.GetArgumentValue("USEMAP", false);
    // The choice depends on the rollover found above and has to be in place before LoadCommon
    // runs.
    core.Exclusion = f.RollOver ? kGrafikaRolloverExclusion : kGrafikaExclusion;
    core.LoadCommon(tag);
}

// `unsupported` separates a file type that is not handled from a picture that cannot be read. On
// either failure both sizes are 0.
bool ReadImageSize(const AnsiString& path, int& width, int& height, bool& unsupported) {
    width = height = 0;
    // Without a dot, substr starts at the end and gives an empty extension, which counts as
    // unsupported; passing npos would throw.
    const AnsiString ext = language::LowerText(path.substr(path.rfind('.') == AnsiString::npos ? path.size() : path.rfind('.')));
    unsupported = !(ext == ".gif" || ext == ".bmp" || ext == ".jpg" || ext == ".jpe" || ext == ".jpeg" || ext == ".png");
    if (unsupported) return false;
    QImageReader reader(QString::fromStdString(platform::AnsiToNativePath(path)));
    // The format by content: a picture saved under another image extension still loads.
    reader.setDecideFormatFromContent(true);
    // The size usually comes from the picture's header without decoding it. When the reader cannot
    // tell it that way, the whole picture is loaded and measured.
    const QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        if (image.isNull()) return false;
        width = image.width();
        height = image.height();
        return true;
    }
    width = size.width();
    height = size.height();
    return true;
}

} // namespace dialogs
