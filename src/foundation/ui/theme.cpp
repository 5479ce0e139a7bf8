#include "foundation/ui/theme.h"

#include <QApplication>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "foundation/theme_colors.h"

namespace foundation {

namespace {

QColor Q(TColor c) {
    uint8_t r, g, b;
    SplitColorBytes(c, r, g, b);
    return QColor(r, g, b);
}

struct LightLook {
    bool saved = false;
    QString style;
    QPalette palette;
};
LightLook& Light() {
    static LightLook look;
    return look;
}

void RememberLight() {
    if (Light().saved) return;
    Light().saved = true;
    Light().style = QApplication::style()->name();
    Light().palette = QApplication::palette();
    SetSystemColorResolver([](TColor system) {
        const int role = -system - 1;
        if (role < 0 || role >= QPalette::NColorRoles) return TColor(0);
        const QColor c = Light().palette.color(static_cast<QPalette::ColorRole>(role));
        return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
    });
}

} // namespace

QPalette ThemePalette() {
    if (!isDarkMode) return Light().saved ? Light().palette : QApplication::palette();
    QPalette p;
    const QColor window = Q(ThemeWindowColor()), text = Q(ThemeTextColor()), bar = Q(ThemeBarColor()),
                 face = Q(ThemeFaceColor());
    p.setColor(QPalette::Window, bar);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, window);
    p.setColor(QPalette::AlternateBase, bar);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, bar);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, text.darker(140));
    p.setColor(QPalette::Highlight, Q(ThemeSelectionBackColor()));
    p.setColor(QPalette::HighlightedText, Q(ThemeSelectionTextColor()));
    p.setColor(QPalette::Link, Q(ThemeHighlightColor()));
    p.setColor(QPalette::Disabled, QPalette::Text, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, text.darker(160));
    return p;
}

void ApplyLook(bool dark) {
    RememberLight();
    isDarkMode = dark;
    if (dark) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(ThemePalette());
    } else {
        QApplication::setStyle(QStyleFactory::create(Light().style));
        QApplication::setPalette(Light().palette);
    }
}

void ApplyThemeToComponent(QWidget* widget, bool themeColours) {
    if (!widget) return;
    widget->setFont(QApplication::font());
    if (!themeColours) return;
    QPalette p = ThemePalette();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        const bool terminal = memo->objectName() == "MEM_Terminal" || memo->objectName() == "MEM_FtpLog";
        p.setColor(QPalette::Base, Q(terminal ? ThemeWindowColor() : ThemeBarColor()));
    }
    widget->setPalette(p);
}

QIcon LoadIconImage(const QString& path, const QIcon& fallback) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return fallback;
    return QIcon(QPixmap::fromImage(image));
}

} // namespace foundation
