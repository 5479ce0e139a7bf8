// The shared editor options (TMemoEnvOptions) kept under "CodeEdit\", their broadcast to
// every editor control and syntax parser that joined it, and the copy into a control.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "editor/view/control_options.h"
#include "editor/model/memo_options.h"
#include "editor/syntax/text_styles.h"
#include "foundation/ansi_string.h"

namespace editor {

class TKeyRouter;

class TMemoEnvOptions : public TOptionExt {
public:
    // Starts with the defaults of ResetDefaults.
    TMemoEnvOptions();
    // Copies are plain option objects: they never broadcast.
    TMemoEnvOptions(const TMemoEnvOptions& other);
    TMemoEnvOptions& operator=(const TMemoEnvOptions& other);

    TMemoOptions Options() const { return options_; }
    void SetOptions(TMemoOptions value);
    const foundation::AnsiString& KeyMapping() const { return keyMapping_; }
    void SetKeyMapping(const foundation::AnsiString& value);
    int MarginPos() const { return marginPos_; }
    void SetMarginPos(int value);
    int GutterWidth() const { return gutterWidth_; }
    void SetGutterWidth(int value);
    const TBrush& GutterBrush() const { return gutterBrush_; }
    void SetGutterBrush(const TBrush& value);
    // Pens of the margin, the separators and the line highlight are at most 2 wide.
    const TPen& MarginPen() const { return marginPen_; }
    void SetMarginPen(const TPen& value);
    TLineSeparator& LineSeparator() { return lineSeparator_; }
    const TLineSeparator& LineSeparator() const { return lineSeparator_; }
    void SetLineSeparator(const TLineSeparator& value);
    // Assigning copies Visible, pen, brush and line style; set the shape on the object.
    TLineHighlight& LineHighlight() { return lineHighlight_; }
    const TLineHighlight& LineHighlight() const { return lineHighlight_; }
    void SetLineHighlight(const TLineHighlight& value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    TTextStyles& TextStyles() { return textStyles_; }
    const TTextStyles& TextStyles() const { return textStyles_; }
    void SetTextStyles(const TTextStyles& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool UseMonoFont() const { return useMonoFont_; }
    void SetUseMonoFont(bool value);
    TColor ReadOnlyColor() const { return readOnlyColor_; }
    void SetReadOnlyColor(TColor value);
    TSpecialSymbols& SpecialSymbols() { return specialSymbols_; }
    const TSpecialSymbols& SpecialSymbols() const { return specialSymbols_; }
    void SetSpecialSymbols(const TSpecialSymbols& value);
    const foundation::AnsiString& ColorSchema() const { return colorSchema_; }
    void SetColorSchema(const foundation::AnsiString& value);
    TColor BracesColor() const { return bracesColor_; }
    void SetBracesColor(TColor value);
    TFontStyle BracesStyle() const { return bracesStyle_; }
    void SetBracesStyle(TFontStyle value);

    void ResetDefaults();
    void LoadFromSettings() override;
    void SaveToSettings() const override;

    // The two dialogs of the colour styles (messages 0x7F6 and 0x7F7): ask for a file
    // through the installed query and write or read this object's TextStyles. Answer
    // false when the user cancelled; failures of the file raise.
    bool SaveColorStyles();
    bool LoadColorStyles();

protected:
    void DoChanged() override;

private:
    friend TMemoEnvOptions& GetMemoEnvOptions();
    void InstallHandlers();
    void SubObjectChanged();
    void CopyFrom(const TMemoEnvOptions& other);

    TMemoOptions options_;
    foundation::AnsiString keyMapping_;
    int marginPos_ = 80;
    int gutterWidth_ = 32;
    TBrush gutterBrush_;
    TPen marginPen_;
    TLineSeparator lineSeparator_;
    TLineHighlight lineHighlight_;
    TFont font_;
    TTextStyles textStyles_;
    TColor color_ = clWindow;
    bool useMonoFont_ = true;
    TColor readOnlyColor_ = clWindow;
    TSpecialSymbols specialSymbols_;
    foundation::AnsiString colorSchema_;
    TColor bracesColor_ = syscolor::clHighlight;
    TFontStyle bracesStyle_ = fsBold;
    bool resetting_ = false;
};

// The shared instance: created on first use with the defaults, then the stored values.
TMemoEnvOptions& GetMemoEnvOptions();

// A member of the broadcast list from construction to destruction: `onChange` runs once
// for every change of the shared object (once per outermost update). A subscription that
// ends during a broadcast is not called any more; one made during it waits for the next.
class TMemoEnvSubscription {
public:
    explicit TMemoEnvSubscription(std::function<void()> onChange);
    ~TMemoEnvSubscription();
    TMemoEnvSubscription(const TMemoEnvSubscription&) = delete;
    TMemoEnvSubscription& operator=(const TMemoEnvSubscription&) = delete;

private:
    friend class TMemoEnvOptions;
    std::function<void()> onChange_;
};

// The file dialog behind SaveColorStyles and LoadColorStyles: title, filter and whether it
// saves; answers the chosen path, or nothing when cancelled. None installed: cancelled.
using TColorStylesFileQuery =
    std::function<std::optional<foundation::AnsiString>(std::string_view title, std::string_view filter, bool save)>;
void SetColorStylesFileQuery(TColorStylesFileQuery query);

// A control's ApplyGlobalOptions: inside one update of the control's styles, copy KeyMapping
// (into the key router, when given), Options, MarginPos, GutterWidth, GutterBrush,
// MarginPen, LineSeparator, LineHighlight, Font, Color, UseMonoFont, ReadOnlyColor and
// SpecialSymbols, then refresh the styles from the control's font and colour. The shared
// TextStyles are not copied.
void ApplyMemoEnvOptions(const TMemoEnvOptions& env, TMemoProperties& props, TTextStyles& styles, TKeyRouter* keys);

} // namespace editor
