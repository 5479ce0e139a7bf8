#include "foundation/ui/color_picker.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {
QColor ToQColor(TColor c) {
    uint8_t r, g, b;
    SplitColorBytes(c, r, g, b);
    return QColor(r, g, b);
}
TColor FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
} // namespace

TColor HtmlColorToColorEx(std::string_view text, bool silent) {
    if (const auto c = ReadHtmlColor(text)) return *c;
    if (silent) return kNoColor;
    ShowMessageDlg(kMsgWarning, "Uwaga!", "Błędna informacja o kolorze!");
    return -1;
}

TColor HtmlColorToColor(std::string_view text) { return HtmlColorToColorEx(text, false); }

bool PickColor(int left, int top, int rightMargin, TColor& color) {
    try {
        QColorDialog dlg(QApplication::activeWindow());
        dlg.setObjectName("FRM_Palette");
        if (color != -1 && color != kNoColor) dlg.setCurrentColor(ToQColor(color));
        dlg.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            int x = left, y = top;
            if (x + dlg.width() > screen->geometry().width())
                x = screen->geometry().width() - dlg.width() - rightMargin;
            if (y + dlg.height() > screen->geometry().height()) y = area.bottom() - dlg.height();
            dlg.move(x, y);
        }
        if (platform::RunModal(dlg) != QDialog::Accepted) return false;
        color = FromQColor(dlg.currentColor());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void InstallSystemColorResolver() {
    // Negative values name palette roles: -(role + 1).
    SetSystemColorResolver([](TColor system) {
        const int role = -system - 1;
        if (role < 0 || role >= QPalette::NColorRoles) return TColor(0);
        return FromQColor(QApplication::palette().color(static_cast<QPalette::ColorRole>(role)));
    });
}

} // namespace foundation
