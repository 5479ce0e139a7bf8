// Text metrics of the editor control measured with QFontMetrics; font and colour conversion.
#include "editor/ui/qt_text_metrics.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include "platform/ansi_text.h"

namespace editor {

namespace {

bool IsFixedPitchName(const AnsiString& name) {
    static const char* const names[] = {"Courier New", "Courier", "Consolas", "Lucida Console", "Fixedsys",
                                        "Terminal", "DejaVu Sans Mono", "Liberation Mono", "Monospace"};
    for (const char* n : names)
        if (QString::fromLatin1(name.c_str()).compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// QFontDatabase::hasFamily asks fontconfig each time (a few hundred microseconds), and
// fonts are converted at every paint. The program adds no application fonts, so the answer
// for a family stays what it was at the first question.
bool InstalledFontFamily(const QString& family) {
    static std::mutex mutex;
    static QHash<QString, bool> known;
    std::lock_guard lock(mutex);
    const auto it = known.constFind(family);
    if (it != known.constEnd()) return it.value();
    const bool has = QFontDatabase::hasFamily(family);
    known.insert(family, has);
    return has;
}

} // namespace

QFont ToQFont(const TFont& font) {
    const QString family = platform::AnsiToQString(font.Name);
    const bool fixedName = font.Pitch == TFontPitch::fpFixed || IsFixedPitchName(font.Name);
    // A fixed-pitch face this machine lacks ("Courier New" on Linux) is drawn with a real
    // fixed-pitch face instead of whatever the font substitution picks.
    QFont f(fixedName && !InstalledFontFamily(family) ? QStringLiteral("DejaVu Sans Mono") : family);
    const int h = font.Height == 0 ? 13 : std::abs(font.Height);
    // A positive height counts the internal leading as well; take the usual 85 % of it.
    f.setPixelSize(font.Height > 0 ? std::max(1, h * 85 / 100) : h);
    if (fixedName) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    f.setKerning(false);
    return f;
}

QColor ToQColor(TColor color) {
    if (color == clNone) return QColor(Qt::transparent);
    if (color < 0) {
        // The classic Windows system colours by index.
        static const QRgb system[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
            0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54,
            0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF,
            0xF0F0F0};
        const unsigned index = static_cast<unsigned>(color) & 0xFFu;
        return QColor::fromRgb(index < std::size(system) ? system[index] : 0x000000);
    }
    const unsigned v = static_cast<unsigned>(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int FixedPitchAdvance(const QFont& font) {
    static QHash<QString, int> known;
    const QString key = font.key();
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    const QFontMetrics m(font);
    int w = m.horizontalAdvance(QLatin1Char('W'));
    for (QChar c : QStringLiteral("il.m0 _|"))
        if (m.horizontalAdvance(c) != w) w = 0;
    known.insert(key, w);
    return w;
}

bool MeasuredFixedPitch(const QFont& font) { return FixedPitchAdvance(font) > 0; }

bool FitFontToCells(QFont& font, int cell) {
    // The exact advance of each font, measured once.
    static QHash<QString, qreal> exact;
    const QString key = font.key();
    auto it = exact.constFind(key);
    if (it == exact.constEnd()) {
        const QFontMetricsF m(font);
        qreal w = m.horizontalAdvance(QLatin1Char('W'));
        for (QChar c : QStringLiteral("il.m0 _|"))
            if (m.horizontalAdvance(c) != w) w = 0;
        it = exact.insert(key, w);
    }
    const qreal advance = *it;
    if (advance <= 0 || std::abs(advance - cell) >= 1) return false;
    if (advance != cell) font.setLetterSpacing(QFont::AbsoluteSpacing, cell - advance);
    return true;
}

TColor ToTColor(const QColor& color) {
    return static_cast<TColor>(unsigned(color.red()) | (unsigned(color.green()) << 8) | (unsigned(color.blue()) << 16));
}

TQtTextMetrics::TQtTextMetrics(const QFont& font) { SetFont(font); }

TQtTextMetrics::Advances TQtTextMetrics::Measure(const QFont& font) {
    const QFontMetrics fm(font);
    Advances a{};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const QString s = c < 32 ? QString(QLatin1Char(' ')) : platform::AnsiToQString(std::string_view(&byte, 1));
        a[static_cast<size_t>(c)] = fm.horizontalAdvance(s);
    }
    return a;
}

void TQtTextMetrics::SetFont(const QFont& font) {
    font_ = font;
    const QFontMetrics fm(font_);
    lineHeight_ = std::max(1, fm.height());
    // The advance of 'x', not the average width: a fixed-pitch font then puts every
    // character exactly on the cell grid the view computes with.
    charWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
    const Advances base = Measure(font_);
    if (base != baseAdvances_) ++generation_;
    baseAdvances_ = base;
    ResetStyleCache();
}

void TQtTextMetrics::ResetStyleCache() {
    for (size_t i = 0; i < styleAdvances_.size(); ++i) {
        // Several resets before a compare: the oldest advances are what was measured with.
        if (styleAdvances_[i] && !previousAdvances_[i]) previousAdvances_[i] = std::move(styleAdvances_[i]);
        styleAdvances_[i].reset();
    }
    comparePending_ = true;
}

uint64_t TQtTextMetrics::Generation() const {
    if (comparePending_) {
        comparePending_ = false;
        bool changed = false;
        for (size_t i = 1; i < previousAdvances_.size(); ++i) {
            if (!previousAdvances_[i]) continue;
            if (!changed && StyleAdvances(static_cast<int>(i) - 1) != *previousAdvances_[i]) changed = true;
            previousAdvances_[i].reset();
        }
        if (changed) ++generation_;
    }
    return generation_;
}

const TQtTextMetrics::Advances& TQtTextMetrics::StyleAdvances(int style) const {
    if (style < 0 || style > 63 || !StyleFont) return baseAdvances_;
    auto& slot = styleAdvances_[static_cast<size_t>(style) + 1];
    if (!slot) {
        const std::optional<QFont> f = StyleFont(style);
        slot = f ? Measure(*f) : baseAdvances_;
    }
    return *slot;
}

int TQtTextMetrics::CharAdvance(unsigned char c, int style) const { return StyleAdvances(style)[c]; }

} // namespace editor
