// The common look of forms and frames: captions, cursors, memo and terminal fonts,
// splitters, then the theme hook of each component.
#include "foundation/ui/form_look.h"

#include <optional>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QVariant>

#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/theme.h"

namespace foundation {

namespace {

std::optional<QFont>& UiFontSlot() {
    static std::optional<QFont> font;
    return font;
}

bool IsMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void SetCursorOf(QWidget* w, int cursor) {
    if (cursor == crHandPoint)
        w->setCursor(Qt::PointingHandCursor);
    else
        w->unsetCursor();
}

// The widgets a form owns: its descendants, but not those of another window or of a
// frame held in a dock widget (each frame is prepared as a whole).
void CollectOwned(QWidget* parent, std::vector<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        out.push_back(w);
        if (!qobject_cast<QDockWidget*>(w)) CollectOwned(w, out);
    }
}

void PrepareMemoFont(QWidget* w) {
    const QFont own = w->font();
    QFont copy = *UiFontSlot();
    copy.setBold(own.bold());
    copy.setItalic(own.italic());
    copy.setUnderline(own.underline());
    copy.setStrikeOut(own.strikeOut());
    if (own.pointSize() > 0 && own.pointSize() != 8) copy.setPointSize(own.pointSize());
    if (!IsMemo(w) || w->objectName() == "MEM_Terminal" || w->objectName() == "MEM_FtpLog") return;
    // A code box dressed as the editor keeps the editor's font.
    if (w->property("editorMemoScheme").isValid()) return;
    copy.setFamily("Calibri");
    if (copy.pointSize() > 0) copy.setPointSize(copy.pointSize() + 1);
    w->setFont(copy);
}

void PadTabCaptions(QTabWidget* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setTabText(i, "  " + tabs->tabText(i) + "  ");
        if (QWidget* page = tabs->widget(i)) page->setContentsMargins(6, 6, 6, 6);
    }
}

} // namespace

int FormCursor() {
    return HandPoint ? crHandPoint : crDefault;
}

void InitUiFont(QWidget* documentTabBar) {
    UiFontSlot().reset();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.pointSize() <= 0) font = QApplication::font();
    const int size = font.pointSize();
    const bool at96 = QApplication::primaryScreen() && qRound(QApplication::primaryScreen()->logicalDotsPerInch()) == 96;
    if (size >= 14)
        font.setPointSize(size - 1);
    else if (size > 0 && size <= 10 && at96)
        font.setPointSize(size + 1);
    UiFontSlot() = font;
    if (documentTabBar) documentTabBar->setFont(font);
    QFont tip = QToolTip::font();
    if (font.pointSize() > 0) tip.setPointSize(font.pointSize());
    QToolTip::setFont(tip);
}

bool UiFontExists() {
    return UiFontSlot().has_value();
}

QFont UiFont() {
    return UiFontSlot().value_or(QApplication::font());
}

void ClearUiFont() {
    UiFontSlot().reset();
}

bool GetComponentFont(const QObject* component, QFont& font) {
    if (!component) return false;
    const QVariant v = component->property("font");
    if (!v.isValid() || v.typeId() != QMetaType::QFont) return false;
    font = v.value<QFont>();
    return true;
}

bool SetComponentFontProperty(QObject* component, const char* name, const QFont& font) {
    if (!component) return false;
    const QVariant v = component->property(name);
    if (!v.isValid() || v.typeId() != QMetaType::QFont) return false;
    return component->setProperty(name, font);
}

QFont TerminalFont() {
    // Where Consolas is missing the font substitution would pick whatever the machine
    // has (Noto Sans Mono is not even reported as fixed-pitch): the program's own
    // fixed-pitch face stands in, the same on every machine.
    const QString family = QFontDatabase::hasFamily(QStringLiteral("Consolas")) ? QStringLiteral("Consolas")
                                                                                 : QStringLiteral("DejaVu Sans Mono");
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(15);
    return font;
}

void PrepareFormLook(QWidget* form, int cursor) {
    if (!form) return;
    std::vector<QWidget*> owned;
    CollectOwned(form, owned);
    for (QWidget* w : owned) {
        if (UiFontExists()) PrepareMemoFont(w);
        bool byName = true;
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            SetCursorOf(bar, cursor);
            // Qt's toolbars fold into the extension button when short of room (the chevron);
            // they never wrap, so TBWrapToolbarsNew has nothing to change here.
            byName = false;
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            PadTabCaptions(tabs);
            SetCursorOf(tabs->tabBar(), cursor);
        } else if (qobject_cast<QPushButton*>(w)) {
            SetCursorOf(w, cursor);
            QPalette p = w->palette();
            p.setColor(QPalette::Button, w->palette().color(QPalette::Base));
            w->setPalette(p);
            byName = false;
        } else if (qobject_cast<QTabBar*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            SetCursorOf(w, cursor);
            byName = false;
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // Hot tracking: the hand over items with the hand cursor, none otherwise.
            SetCursorOf(view->viewport(), cursor);
            view->viewport()->setAttribute(Qt::WA_Hover, cursor == crHandPoint);
            byName = false;
        } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            // The frame, also where it sits in a scroll area, is prepared as a whole.
            QWidget* frame = dock->widget();
            if (auto* scroller = qobject_cast<QScrollArea*>(frame); scroller && scroller->widget()) frame = scroller->widget();
            if (frame) PrepareFormLook(frame, cursor);
        } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            splitter->setHandleWidth(9);
            byName = false;
        }
        if (!byName) continue;
        const QString name = w->objectName();
        if ((name == "EDT_Terminal" && qobject_cast<QLineEdit*>(w)) || (name == "MEM_Terminal" && IsMemo(w))) {
            w->setFont(TerminalFont());
        } else if (name == "MEM_AppBuildInfo" && IsMemo(w)) {
            w->setFont(TerminalFont());
            QPalette p = w->palette();
            p.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
            p.setColor(QPalette::Base, QColor(0x27, 0x27, 0x27));
            w->setPalette(p);
        }
    }
    for (QWidget* w : owned) ApplyThemeToComponent(w, false);
}

} // namespace foundation
