// The looks of the widgets: the application's style and palette, each component's
// colours and font by kind, the main window's parts and the switch of the whole program.
#include "foundation/ui/theme.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include "foundation/theme_colors.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/image_lists.h"

namespace foundation {

namespace {

// The application's style name and palette as they stood before the first switch; once saved is
// set, these values stay fixed for the rest of the run.
struct LightLook {
    bool saved = false;
    QString style;
    QPalette palette;
};
LightLook& Light() {
    static LightLook look;
    return look;
}

// Has to run before the style or palette is changed, so ApplyLook calls it first. Later calls
// return at once; otherwise a call in the dark look would store the dark palette as the light one.
// The style is kept by name because QApplication deletes the old style object when a new one is
// set.
void RememberLight() {
    if (Light().saved) return;
    Light().saved = true;
    Light().style = QApplication::style()->name();
    Light().palette = QApplication::palette();
    // System colours are answered from the remembered palette rather than the current one, so they
    // stay the light look's colours while the dark look is on.
    SetSystemColorResolver([](TColor system) {
        // System colours are negative numbers that count palette roles from -1: -1 gives role 0
        // (WindowText) and -11 gives role 10 (Window). A number outside the roles gives 0, which
        // is black.
        const int role = -system - 1;
        if (role < 0 || role >= QPalette::NColorRoles) return TColor(0);
        const QColor c = Light().palette.color(static_cast<QPalette::ColorRole>(role));
        // A TColor holds red in its lowest byte: red 0x11, green 0x22 and blue 0x33 become
        // 0x332211.
        return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
    });
}

// RememberLight comes first so that the resolver for system colours is installed before the colour
// is worked out.
TColor Resolved(TColor c) {
    RememberLight();
    return DarkenColor(c, 0);
}

// Sets both roles because plain widgets fill themselves with Window, while edits and item views
// use Base. The other roles of the widget's palette are kept. A null widget is skipped, which lets
// callers pass optional parts unchecked.
void SetBack(QWidget* w, TColor color) {
    if (!w) return;
    const QColor c = ToQColor(Resolved(color));
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    // A child widget does not fill its own background by default, so without this a plain panel
    // would go on showing its parent's colour.
    w->setAutoFillBackground(true);
}

// Covers the three roles that text is drawn with: WindowText for labels, Text for edits and views,
// ButtonText for buttons. Null is skipped as in SetBack.
void SetText(QWidget* w, TColor color) {
    if (!w) return;
    const QColor c = ToQColor(Resolved(color));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// Changes one role only and does not turn on background filling. Unlike SetBack and SetText it
// needs a widget that is not null.
void SetRole(QWidget* w, QPalette::ColorRole role, TColor color) {
    QPalette p = w->palette();
    p.setColor(role, ToQColor(Resolved(color)));
    w->setPalette(p);
}

// The UI font's name and size on the widget's own font (its style stays).
void GiveUiFont(QWidget* w, int extraPoints = 0) {
    const QFont ui = UiFont();
    QFont f = w->font();
    f.setFamily(ui.family());
    // pointSize() is -1 for a font whose size was set in pixels; the widget then keeps its own
    // size and extraPoints has no effect.
    if (ui.pointSize() > 0) f.setPointSize(ui.pointSize() + extraPoints);
    w->setFont(f);
}

// Looks only at the model set directly on the view, so a proxy model in front of a file system
// model is not recognised. A view without a model gives false.
bool ShowsFileSystem(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    return model && model->inherits("QFileSystemModel");
}

// Compares the exact class instead of using qobject_cast, since nearly every widget here derives
// from QWidget and many, such as QLabel and QSplitter, from QFrame. A subclass without Q_OBJECT
// shares its base's meta-object and still counts as plain.
bool IsPlainContainer(const QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject;
}

// When LookListLike finds no counterpart for the current look, the widget keeps the list it shows.
void SwapImageList(QWidget* w) {
    if (TImageList* list = LookListLike(ShownImageList(w), isDarkMode)) ShowImageList(w, list);
}

// The registered frames with their callbacks, in order of registration. QPointer turns null when
// its frame is destroyed, so a dead entry can be recognised and passed over.
std::vector<std::pair<QPointer<QWidget>, std::function<void()>>>& ThemedFrames() {
    static std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> frames;
    return frames;
}

// isAncestorOf does not count the widget itself, hence the separate comparison. A null ancestor
// contains nothing, so a missing editor frame excludes no widget.
bool Inside(const QWidget* w, const QWidget* ancestor) {
    return ancestor && (w == ancestor || ancestor->isAncestorOf(w));
}

} // namespace

QColor ToQColor(TColor c) {
    uint8_t r, g, b;
    SplitColorBytes(c, r, g, b);
    return QColor(r, g, b);
}

QPalette ThemePalette() {
    // If nothing has been saved, ApplyLook has not run yet and the application's palette has not
    // been replaced by it.
    if (!isDarkMode) return Light().saved ? Light().palette : QApplication::palette();
    QPalette p;
    const QColor window = ToQColor(ThemeWindowColor()), text = ToQColor(ThemeTextColor()),
                 bar = ToQColor(ThemeBarColor()), face = ToQColor(ThemeFaceColor());
    // The Window role takes the bar colour, and the theme's window colour goes to Base, so edits
    // and views stand out from the surfaces around them.
    p.setColor(QPalette::Window, bar);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, window);
    p.setColor(QPalette::AlternateBase, bar);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, bar);
    p.setColor(QPalette::ToolTipText, text);
    // darker(140) divides the brightness by 1.4, so a text brightness of 224 drops to about 160;
    // the 160 used for disabled texts takes it to about 140.
    p.setColor(QPalette::PlaceholderText, text.darker(140));
    p.setColor(QPalette::Highlight, ToQColor(ThemeSelectionBackColor()));
    p.setColor(QPalette::HighlightedText, ToQColor(ThemeSelectionTextColor()));
    p.setColor(QPalette::Link, ToQColor(ThemeHighlightColor()));
    // Setting a role without a group writes it to all groups, so the disabled colours must come
    // after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, text.darker(160));
    // Disabled texts are drawn etched with the Light role: on dark bars no second copy.
    p.setColor(QPalette::Disabled, QPalette::Light, QColor(0, 0, 0, 0));
    return p;
}

void ApplyLook(bool dark) {
    RememberLight();
    // Must be set before ThemePalette is called, because that function chooses its colours by this
    // flag.
    isDarkMode = dark;
    if (dark) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // The palette follows the style because changing the style can reset the application's
        // palette.
        QApplication::setPalette(ThemePalette());
    } else {
        // A new style object is created for each switch, since QApplication owns the one it is
        // given and deletes it at the next change.
        QApplication::setStyle(QStyleFactory::create(Light().style));
        QApplication::setPalette(Light().palette);
    }
}

// The order of the tests is part of the result: narrow kinds come before the wider classes they
// belong to. A widget that no test matches is None and is left alone by ApplyThemeToComponent.
TThemeKind ThemeKindOf(const QWidget* w) {
    if (!w) return TThemeKind::None;
    // Qt's own helpers (scroll-area viewports and corners) paint as their owner says.
    if (w->objectName().startsWith("qt_")) return TThemeKind::None;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        return TThemeKind::None;
    // The scroll area a tool window holds its panel in paints as the tool window.
    if (qobject_cast<const QScrollArea*>(w) && qobject_cast<const QDockWidget*>(w->parentWidget())) return TThemeKind::None;
    // Popup menus are windows too, so they must be recognised before the isWindow test makes them
    // a Form.
    if (qobject_cast<const QMenu*>(w)) return TThemeKind::PopupMenu;
    // This also catches a floating dock widget, which is a window of its own; only a docked one
    // reaches the Dock test.
    if (w->isWindow()) return TThemeKind::Form;
    if (qobject_cast<const QDockWidget*>(w)) return TThemeKind::Dock;
    if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w)) return TThemeKind::Toolbar;
    // The file system views are tested before the plain list and tree views, which would otherwise
    // claim them. A tree on such a model is the FolderTree; another item view on it is the
    // FileList.
    if (auto* tree = qobject_cast<const QTreeView*>(w); tree && ShowsFileSystem(tree)) return TThemeKind::FolderTree;
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && ShowsFileSystem(view)) return TThemeKind::FileList;
    if (qobject_cast<const QListView*>(w)) return TThemeKind::ListView;
    if (qobject_cast<const QTreeView*>(w)) return TThemeKind::TreeView;
    const bool memo = qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
    // The terminal widgets are told apart by object name alone, so renaming one of them changes
    // its font and colours.
    if (memo && (w->objectName() == "MEM_Terminal" || w->objectName() == "MEM_FtpLog")) return TThemeKind::TerminalMemo;
    if (memo) return TThemeKind::Memo;
    if (qobject_cast<const QLineEdit*>(w) && w->objectName() == "EDT_Terminal") return TThemeKind::TerminalEdit;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return TThemeKind::CheckBox;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return TThemeKind::Edit;
    // A scroll area of exactly this class shares the combo box's treatment: bar background, theme
    // text and UI font.
    if (qobject_cast<const QComboBox*>(w) || w->metaObject() == &QScrollArea::staticMetaObject) return TThemeKind::ComboBox;
    // The panel with this name falls through to None, so it keeps its own colours and font.
    if (IsPlainContainer(w) && w->objectName() != "PNL_NewVersion") return TThemeKind::Panel;
    if (qobject_cast<const QTableView*>(w)) return TThemeKind::DataGrid;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w)) return TThemeKind::Button;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // With AutoText the label's present text decides, so the kind can change when the text
        // does. A rich label gets a background of its own, a plain one only a text colour.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        return rich ? TThemeKind::HtmlLabel : TThemeKind::Label;
    }
    if (qobject_cast<const QProgressBar*>(w)) return TThemeKind::ProgressBar;
    if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w)) return TThemeKind::PageControl;
    if (qobject_cast<const QTabBar*>(w)) return TThemeKind::TabBar;
    if (qobject_cast<const QSplitter*>(w)) return TThemeKind::Splitter;
    return TThemeKind::None;
}

// Colours are read at the moment of the call and stored in the widget's palette, so the call must
// be repeated after a change of look. With theme false, kinds other than menus get at most a font.
void ApplyThemeToComponent(QWidget* w, bool theme) {
    if (!w) return;
    const TThemeKind kind = ThemeKindOf(w);
    // Popup menus take the look's colours also without the theme (as the skin did).
    if (kind == TThemeKind::PopupMenu) {
        w->setPalette(ThemePalette());
        if (theme) SwapImageList(w);
        return;
    }
    // Menus are dealt with above this test because they take only colours and images, never the UI
    // font.
    if (!UiFontExists()) return;
    const TColor W = ThemeWindowColor(), B = ThemeBarColor(), T = ThemeTextColor();
    switch (kind) {
    case TThemeKind::None:
    case TThemeKind::PopupMenu:
        return;
    // No colours are set for these kinds, so they keep following the application's palette.
    case TThemeKind::Form:
    case TThemeKind::CheckBox:
    case TThemeKind::Edit:
    case TThemeKind::Button:
    case TThemeKind::PageControl:
        GiveUiFont(w);
        return;
    case TThemeKind::Dock:
        if (theme) SetBack(w, B);
        return;
    case TThemeKind::Toolbar:
        if (theme) {
            SetBack(w, B);
            SetText(w, T);
            if (!qobject_cast<QMenuBar*>(w)) SwapImageList(w);
        }
        GiveUiFont(w);
        return;
    case TThemeKind::FolderTree:
    case TThemeKind::ListView:
    case TThemeKind::TreeView:
        if (theme) {
            SetBack(w, B);
            SetText(w, T);
            SwapImageList(w);
        }
        GiveUiFont(w);
        return;
    case TThemeKind::FileList:
    case TThemeKind::ComboBox:
    case TThemeKind::Panel:
    case TThemeKind::HtmlLabel:
        if (theme) {
            SetBack(w, B);
            SetText(w, T);
        }
        GiveUiFont(w);
        return;
    case TThemeKind::TerminalMemo:
        if (theme) {
            SetBack(w, W);
            SetText(w, T);
        }
        // The terminal font is set with or without the theme, and in place of the UI font.
        w->setFont(TerminalFont());
        return;
    case TThemeKind::Memo:
        // A dialog's memos keep the font the form look gave them; panels' memos take the
        // UI font two points larger with the look.
        if (theme) {
            SetBack(w, B);
            SetText(w, T);
            GiveUiFont(w, 2);
        }
        return;
    case TThemeKind::TerminalEdit:
        if (theme) {
            SetBack(w, W);
            SetText(w, T);
        }
        return;
    case TThemeKind::DataGrid:
        if (theme) {
            SetBack(w, B);
            SetText(w, T);
            if (auto* table = qobject_cast<QTableView*>(w)) {
                // The headers are widgets with palettes of their own. They get the window colour
                // while the cells get the bar colour, which sets them apart.
                for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
                    SetRole(header, QPalette::Button, W);
                    SetRole(header, QPalette::Window, W);
                    SetText(header, T);
                }
            }
        }
        GiveUiFont(w);
        if (auto* table = qobject_cast<QTableView*>(w)) {
            // Only the family is changed, so the horizontal header keeps its size and weight.
            QFont f = table->horizontalHeader()->font();
            f.setFamily(UiFont().family());
            table->horizontalHeader()->setFont(f);
        }
        return;
    case TThemeKind::Label:
        // No background is set, so the surface under the label shows through.
        if (theme) SetText(w, T);
        GiveUiFont(w);
        return;
    case TThemeKind::ProgressBar:
        if (theme) {
            SetBack(w, B);
            // SetBack has just put the bar colour in both Window and Base; this replaces Window
            // alone, so it must come second.
            SetRole(w, QPalette::Window, W);
            SetRole(w, QPalette::Highlight, ThemeHighlightColor());
        }
        return;
    case TThemeKind::TabBar:
        if (theme) {
            SetRole(w, QPalette::Window, B);   // the tabs' background
            SetRole(w, QPalette::Button, B);   // default tab
            SetRole(w, QPalette::Base, W);     // active tab and borders
            SetText(w, T);
        }
        GiveUiFont(w);
        return;
    case TThemeKind::Splitter:
        if (theme) {
            // Handle and grip move away from the window colour: lighter in the dark look, darker
            // in the light one. The grip goes further than the handle (20 against 15, or 35
            // against 15) so that it stays visible on it.
            const TColor handle = isDarkMode ? LightenColor(W, 15) : DarkenColor(W, 15);
            const TColor grip = isDarkMode ? LightenColor(W, 20) : DarkenColor(W, 35);
            SetRole(w, QPalette::Window, handle);
            SetRole(w, QPalette::Dark, grip);
            // The cast holds because ThemeKindOf returns Splitter only after a qobject_cast to
            // QSplitter has succeeded.
            auto* splitter = static_cast<QSplitter*>(w);
            for (int i = 0; i < splitter->count(); ++i) {
                if (QWidget* h = splitter->handle(i)) SetBack(h, handle);
            }
        }
        return;
    }
}

void SetWidgetColors(QWidget* widget, TColor back, TColor text) {
    SetBack(widget, back);
    SetText(widget, text);
}

// A scroll area's content is painted by its viewport, so the colour is taken from there and from
// Base; other widgets use Window. The widget must not be null.
QColor WidgetBackground(const QWidget* w) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) return area->viewport()->palette().color(QPalette::Base);
    return w->palette().color(QPalette::Window);
}

// C is the background of the editing parts, K that of the status bar and T the text colour. The
// code-insight parts get only text colour and font here; ApplyThemeToApplication sets the panel's
// and list's backgrounds afterwards.
void ApplyThemeToMainWindowParts(const TMainWindowParts& parts, TColor C, TColor K, TColor T) {
    for (QWidget* w : {parts.miniToolbar, parts.tabSpacer, parts.editorPreviewPanel, parts.dynamicPreviewPanel,
                       parts.previewToolbar1, parts.previewToolbar2, parts.previewWidthLabel, parts.previewAddress,
                       parts.rulerPanelH, parts.rulerPanelV})
        SetBack(w, C);
    if (parts.tabImagesFor) parts.tabImagesFor(C);
    for (QWidget* w : {parts.previewWidthLabel, parts.previewAddress, parts.codeInsightPanel, parts.codeInsightList,
                       parts.codeInsightInfo})
        SetText(w, T);
    if (parts.codeInsightList && parts.editorFont) {
        const QFont editor = parts.editorFont();
        QFont f = parts.codeInsightList->font();
        f.setFamily(editor.family());
        if (editor.pointSize() > 0) f.setPointSize(editor.pointSize());
        parts.codeInsightList->setFont(f);
    }
    SetBack(parts.statusBar, K);
    SetText(parts.statusBar, T);
    for (QWidget* ruler : parts.rulers) SetBack(ruler, C);
}

// Entries of destroyed frames are dropped at each registration, so the list does not grow as
// panels come and go. The callback is not run here but at the next ApplyThemeToApplication; a
// frame registered twice has both callbacks run.
void RegisterThemedFrame(QWidget* frame, std::function<void()> applyTheme) {
    auto& frames = ThemedFrames();
    std::erase_if(frames, [](const auto& f) { return f.first.isNull(); });
    frames.emplace_back(frame, std::move(applyTheme));
}

// Works from the general to the particular: application palette, registered frames, editor frame,
// remaining widgets, then the named parts. Later steps overwrite colours set by earlier ones, so
// their order matters.
void ApplyThemeToApplication(const TApplicationLook& look) {
    QMainWindow* window = look.window;
    // Nothing is drawn half-switched; drawing comes back also when a step throws.
    struct Lock {
        QWidget* w;
        // Updates are turned on again only if they were on before, so a caller that had already
        // stopped drawing keeps it stopped.
        bool was;
        explicit Lock(QWidget* widget) : w(widget), was(widget && widget->updatesEnabled()) {
            if (w) w->setUpdatesEnabled(false);
        }
        ~Lock() {
            if (w && was) w->setUpdatesEnabled(true);
        }
    } lock(window);

    // The caller sets isDarkMode beforehand. The colours below are read only after this step.
    ApplyLook(isDarkMode);
    const TColor window_ = ThemeWindowColor(), bar = ThemeBarColor(), text = ThemeTextColor();
    if (window) {
        SetRole(window, QPalette::Window, bar);
        // A window already in the UI font's family keeps its font, size included.
        if (window->font().family() != UiFont().family()) GiveUiFont(window);
    }
    std::vector<QWidget*> frames;
    // A callback must not register another frame, because growing the vector would invalidate this
    // loop's iterators.
    for (auto& [frame, apply] : ThemedFrames()) {
        if (frame.isNull()) continue;
        frames.push_back(frame);
        if (apply) apply();
    }
    if (look.editorFrame) {
        // findChildren goes through all levels but leaves out the editor frame itself, which the
        // loop below skips as well.
        for (QWidget* w : look.editorFrame->findChildren<QWidget*>()) ApplyThemeToComponent(w, true);
    }
    if (window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (Inside(w, look.editorFrame)) continue;
            // A registered frame has just themed itself and its children; the general treatment
            // would overwrite that.
            if (std::any_of(frames.begin(), frames.end(), [&](QWidget* f) { return Inside(w, f); })) continue;
            // Docks are handled here because ApplyThemeToComponent would give a floating one, seen
            // as a Form, no colours. They take only the font family and keep their size.
            if (qobject_cast<QDockWidget*>(w)) {
                SetBack(w, bar);
                SetText(w, text);
                QFont f = w->font();
                f.setFamily(UiFont().family());
                w->setFont(f);
            } else {
                ApplyThemeToComponent(w, true);
            }
        }
    }
    // A light editing area inside the dark look: the parts get system colours, while the rest
    // keeps the theme's.
    const bool reverse = isDarkMode && EditorReverseColorMode;
    if (reverse)
        ApplyThemeToMainWindowParts(look.parts, kSysWindow, DarkenColor(kSysWindow, 5), kSysWindowText);
    else
        ApplyThemeToMainWindowParts(look.parts, window_, bar, text);
    TLookImageLists& lists = LookImageLists();
    // Must follow the general pass, which has already given some of these widgets the plain bar
    // colour.
    if (isDarkMode) {
        SetBack(look.tabBar, bar);
        SetBack(look.tabSet, bar);
        SetBack(look.parts.codeInsightPanel, LightenColor(window_, 15));
        SetBack(look.parts.codeInsightList, LightenColor(window_, 15));
        SetBack(look.previewScrollBox, window_);
    } else {
        SetBack(look.tabBar, window_);
        SetBack(look.tabSet, kSysButtonFace);
        SetBack(look.previewScrollBox, DarkenColor(window_, 5));
        SetBack(look.parts.codeInsightPanel, DarkenColor(window_, 10));
        SetBack(look.parts.codeInsightList, DarkenColor(window_, 10));
    }
    TImageList* mini = isDarkMode ? &lists.IMG_MiniTLBDark_16 : &lists.IMG_MiniTLBLight_16;
    // Sets the list outright by look, whatever SwapImageList chose for these widgets in the
    // general pass.
    for (QWidget* w : look.miniListViews) ShowImageList(w, mini);
    // Rulers are dark exactly when the dark look is on without the light editing area.
    for (QWidget* ruler : look.parts.rulers) ruler->setProperty("darkMode", isDarkMode && !EditorReverseColorMode);
    // The lock still holds here, so the editors change together with the rest of the window.
    if (look.applyEditorTheme) look.applyEditorTheme();
}

QIcon LoadIconImage(const QString& path, const QIcon& fallback) {
    QImageReader reader(path);
    // read() reports failure by a null image rather than an exception, so one test covers both a
    // missing and a damaged file.
    const QImage image = reader.read();
    if (image.isNull()) return fallback;
    return QIcon(QPixmap::fromImage(image));
}

} // namespace foundation
