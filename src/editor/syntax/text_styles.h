// Text styles: the font and background of each attribute number, the collection with its
// 25 default styles, and the style lookup used by painting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

namespace editor {

enum TUpdateMemoColors { mcNone, mcText, mcSelection, mcSearchMatch };

class TTextStyles;

// What a collection asks of the control that owns it. A collection without an owner
// (the global options' one) takes clWindow as the owner's colour and keeps its fonts.
class TTextStylesOwner {
public:
    virtual ~TTextStylesOwner() = default;
    virtual TColor StylesOwnerColor() const = 0;
    virtual const TFont& StylesOwnerFont() const = 0;
    // A style with UpdateMemoColors other than mcNone pushes its colours into the control:
    // mcText the Font colour and Color, mcSelection SelColor and SelBackColor, mcSearchMatch
    // MatchColor and MatchBackColor.
    virtual void ApplyStyleColors(TUpdateMemoColors kind, TColor fontColor, TColor backColor) = 0;
    // Fixed-pitch mode: a style's font change then needs no colouring or metrics refresh.
    virtual bool StylesFixedPitch() const = 0;
    // Outside an update: the text model drops its colouring and the control recomputes
    // whether fixed-pitch mode is possible.
    virtual void StylesRecolour() = 0;
    // The end of an update: when `recolour`, the colouring is dropped and the caret updated;
    // then the fixed-pitch flag, line height, scroll ranges and character metrics are
    // recomputed.
    virtual void StylesUpdateEnded(bool recolour) = 0;
};

class TTextStyle {
public:
    explicit TTextStyle(TTextStyles& collection);
    TTextStyle(const TTextStyle&) = delete;
    TTextStyle& operator=(const TTextStyle&) = delete;

    const foundation::AnsiString& Name() const { return name_; }
    void SetName(const foundation::AnsiString& value);
    // The background. Setting another colour turns UseMemoColor off.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Changing the font (whole, or its colour or style) turns UseMemoFont off.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    void SetFontColor(TColor value);
    void SetFontStyle(TFontStyles value);
    TUpdateMemoColors UpdateMemoColors() const { return updateMemoColors_; }
    void SetUpdateMemoColors(TUpdateMemoColors value);
    // Switching on is refused while UpdateMemoColors is not mcNone.
    bool UseMemoColor() const { return useMemoColor_; }
    void SetUseMemoColor(bool value);
    bool UseMemoFont() const { return useMemoFont_; }
    void SetUseMemoFont(bool value);
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool value);

    void Assign(const TTextStyle& source);
    int Index() const;
    TTextStyles& Collection() const { return collection_; }

private:
    friend class TTextStyles;
    void FontChanged();
    void TakeOwnerColor();
    void TakeOwnerFont();
    void ApplyControlColors();

    TTextStyles& collection_;
    foundation::AnsiString name_;
    TColor color_ = clWindow;
    TFont font_;
    TUpdateMemoColors updateMemoColors_ = mcNone;
    bool useMemoColor_ = false;
    bool useMemoFont_ = false;
    bool upperCase_ = false;
};

// Styles by attribute number; 12 is the URL style. Items keep their addresses while they
// are in the collection.
class TTextStyles {
public:
    explicit TTextStyles(TTextStylesOwner* owner = nullptr);
    TTextStyles(const TTextStyles&) = delete;
    TTextStyles& operator=(const TTextStyles&) = delete;

    TTextStylesOwner* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TTextStyle& GetItem(int index) { return *items_.at(static_cast<size_t>(index)); }
    const TTextStyle& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // A new style takes the owner's colour and font (UseMemoColor, UseMemoFont on).
    TTextStyle& Add();
    void Delete(int index);
    void Clear();
    // The first style of that name (letter case ignored), nullptr when none.
    TTextStyle* Find(std::string_view name);
    int IndexOf(const TTextStyle& style) const;

    // Copies every item inside one update.
    void Assign(const TTextStyles& source);
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Clears the collection and adds the 25 default styles, inside one update.
    void ResetDefaults();
    // Every style takes the owner's colour and font where it follows them, then the name
    // and size of the owner's font.
    void Refresh();

    // Largest measured value over the style fonts, -1 for an empty collection: the widest
    // average character width and the tallest height of "Wg" (the measures are the widget's).
    int WidestStyleFont(const std::function<int(const TFont&)>& averageCharWidth) const;
    int TallestStyleFont(const std::function<int(const TFont&)>& textHeightOfWg) const;

    // The owning control's change handler: repaint and reset the line height. Called for
    // a changed item outside an update and at the end of every update.
    std::function<void()> OnChange;

private:
    friend class TTextStyle;
    void ItemChanged();
    void RequestRecolour();

    TTextStylesOwner* owner_;
    std::vector<std::unique_ptr<TTextStyle>> items_;
    int updateCount_ = 0;
    bool recolourPending_ = false;
};

inline constexpr int kUrlStyle = 12;
inline constexpr int kDefaultStyleCount = 25;

// How attribute number `attribute` is drawn. A parser that is set supplies the background
// (clNone: the control's Color) and may supply a font; without a parser the style of that
// number decides, and numbers past the last style draw in the control's Font and Color.
struct TParserLook {
    const TFont* Font = nullptr;  // none supplied
    TColor Back = clNone;
};
struct TStyleLook {
    TFont Font;
    TColor Back = clWindow;
    bool UpperCase = false;
};
TStyleLook LookupTextStyle(const TTextStyles& styles, int attribute, const TFont& controlFont, TColor controlColor,
                           const TParserLook* parser = nullptr);

} // namespace editor
