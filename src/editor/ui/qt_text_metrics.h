// The view logic's text metrics measured with QFontMetrics, and the conversion of the
// schemes' font records and colour values into Qt fonts and colours.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include "editor/view/display_rows.h"
#include "editor/syntax/syntax_scheme.h"

namespace editor {

// A font record as a Qt font: a negative Height is the character height in pixels, a
// positive one the cell height; fixed-pitch names get the typewriter hint so that a
// machine without them still picks a fixed-pitch face.
QFont ToQFont(const TFont& font);
// $00BBGGRR as a colour; system colours (negative) take the classic window colours, so
// painting does not depend on the desktop theme; clNone is transparent.
QColor ToQColor(TColor color);
// Whether every character of the font takes the same advance, by measuring (the font's
// own flag is not reliable: fontconfig leaves some fixed-pitch faces unmarked).
bool MeasuredFixedPitch(const QFont& font);
// The advance every character takes in a fixed-pitch font, 0 for a proportional one.
int FixedPitchAdvance(const QFont& font);
// The font with its characters advancing by exactly `cell` pixels (a fixed-pitch face
// whose advance is a fraction off the cell gets the difference as letter spacing), so that
// a run drawn at once puts every character on its cell as drawing it alone would; false
// (the font unchanged) when that cannot be done and characters are drawn one by one.
bool FitFontToCells(QFont& font, int cell);
// A colour as $00BBGGRR.
TColor ToTColor(const QColor& color);

class TQtTextMetrics final : public TextMetrics {
public:
    explicit TQtTextMetrics(const QFont& font = QFont());
    // The control's font; style fonts are asked through StyleFont (nullopt: the control's).
    void SetFont(const QFont& font);
    const QFont& Font() const { return font_; }
    std::function<std::optional<QFont>(int style)> StyleFont;
    // Forgets the advances measured for the style fonts (the scheme or styles changed).
    void ResetStyleCache();

    int LineHeight() const override { return lineHeight_; }
    int CharWidth() const override { return charWidth_; }
    int CharAdvance(unsigned char c, int style) const override;
    // Moves only when an advance measured before changed: applying the same scheme again
    // (each save does) keeps what was measured with it.
    uint64_t Generation() const override;

private:
    using Advances = std::array<int, 256>;
    static Advances Measure(const QFont& font);
    const Advances& StyleAdvances(int style) const;

    QFont font_;
    int lineHeight_ = 16;
    int charWidth_ = 8;
    Advances baseAdvances_{};
    // Index style + 1 (0 unused); filled on first use.
    mutable std::array<std::optional<Advances>, 65> styleAdvances_;
    // The style advances as measured before the last reset, until compared with the new.
    mutable std::array<std::optional<Advances>, 65> previousAdvances_;
    mutable bool comparePending_ = false;
    mutable uint64_t generation_ = 0;
};

} // namespace editor
