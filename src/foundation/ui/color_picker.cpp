#include "foundation/ui/color_picker.h"

#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {
QColor ColorPickerToQColor(TColor c) {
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

TPaletteFormFactory& PaletteFormFactory() {
    static TPaletteFormFactory factory;
    return factory;
}

void SetPaletteFormFactory(TPaletteFormFactory factory) { PaletteFormFactory() = std::move(factory); }

namespace {
// Kept inside the screen: a window crossing the right edge moves left by the margin, one
// crossing the bottom ends at the work area's bottom.
void PlacePicker(QWidget& form, int left, int top, int rightMargin) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    int x = left, y = top;
    if (x + form.width() > screen->geometry().width()) x = screen->geometry().width() - form.width() - rightMargin;
    if (y + form.height() > screen->geometry().height()) y = area.bottom() - form.height();
    form.move(x, y);
}
} // namespace

bool PickColor(int left, int top, int rightMargin, TColor& color) {
    if (PaletteFormFactory()) {
        try {
            const std::unique_ptr<TPaletteForm> form(PaletteFormFactory()(QApplication::activeWindow(), color));
            if (!form) return false;
            form->adjustSize();
            PlacePicker(*form, left, top, rightMargin);
            // Where the user last left the window wins.
            const AnsiString section = WindowSettingsSection("FRM_Palette");
            const int savedTop = ReadSettingInteger(section, "_top", -1), savedLeft = ReadSettingInteger(section, "_left", -1);
            if (savedTop > 0 && savedLeft > 0) form->move(savedLeft, savedTop);
            const int result = platform::RunModal(*form);
            WriteSettingInteger(section, "_top", form->y());
            WriteSettingInteger(section, "_left", form->x());
            if (result != QDialog::Accepted || form->ChosenColor == -1) return false;
            color = form->ChosenColor;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    try {
        QColorDialog dlg(QApplication::activeWindow());
        dlg.setObjectName("FRM_Palette");
        if (color != -1 && color != kNoColor) dlg.setCurrentColor(ColorPickerToQColor(color));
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
