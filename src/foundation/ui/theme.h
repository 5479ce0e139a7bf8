// The light and dark look of the widgets: Fusion with a dark palette, or the platform's
// own style and palette; each component's colours and font; the main window's own parts
// and the switch of the whole program; icon images that fall back to built-in ones.
#pragma once

#include <functional>
#include <vector>

#include <QIcon>
#include <QPalette>
#include <QString>

#include "foundation/color_texts.h"

class QMainWindow;
class QWidget;

namespace foundation {

QColor ToQColor(TColor color);

// The palette of the current look's colours (window, text, bars, highlight).
QPalette ThemePalette();

// Switches the application's style and palette at run time (isDarkMode is set to
// dark). The first call remembers the style and palette the light look returns to.
void ApplyLook(bool dark);

// How ApplyThemeToComponent treats a widget (the first kind that fits decides).
enum class TThemeKind {
    None, Form, Dock, Toolbar, PopupMenu, FolderTree, FileList, ListView, TreeView, TerminalMemo, Memo,
    TerminalEdit, CheckBox, Edit, ComboBox, Panel, DataGrid, Button, Label, HtmlLabel, ProgressBar,
    PageControl, TabBar, Splitter
};
TThemeKind ThemeKindOf(const QWidget* widget);

// The UI font and, with themeColours, the current look's colours for one widget. Does
// nothing without a widget or without the UI font (InitUiFont).
void ApplyThemeToComponent(QWidget* widget, bool themeColours);

// Sets a widget's background (window and base roles) and text colours.
void SetWidgetColors(QWidget* widget, TColor back, TColor text);
// The background of a widget (the role that it paints with).
QColor WidgetBackground(const QWidget* widget);

// The main window's own editing parts; missing parts are null and skipped.
struct TMainWindowParts {
    QWidget* miniToolbar = nullptr;
    QWidget* tabSpacer = nullptr;
    QWidget* editorPreviewPanel = nullptr;
    QWidget* dynamicPreviewPanel = nullptr;
    QWidget* previewToolbar1 = nullptr;
    QWidget* previewToolbar2 = nullptr;
    QWidget* previewWidthLabel = nullptr;
    QWidget* previewAddress = nullptr;
    QWidget* rulerPanelH = nullptr;
    QWidget* rulerPanelV = nullptr;
    QWidget* codeInsightPanel = nullptr;
    QWidget* codeInsightList = nullptr;
    QWidget* codeInsightInfo = nullptr;
    QWidget* statusBar = nullptr;
    std::vector<QWidget*> rulers;  // both rulers and their corner
    // The tab bar picks its tab images for the spacer colour.
    std::function<void(TColor)> tabImagesFor;
    // The shared editor font (name and size) that the code-insight list takes.
    std::function<QFont()> editorFont;
};
void ApplyThemeToMainWindowParts(const TMainWindowParts& parts, TColor window, TColor bar, TColor text);

// A panel frame that re-themes itself when the whole program changes its look; skipped
// once it is destroyed.
void RegisterThemedFrame(QWidget* frame, std::function<void()> applyTheme);

// What the whole-program switch needs of the main window.
struct TApplicationLook {
    QMainWindow* window = nullptr;
    TMainWindowParts parts;
    QWidget* editorFrame = nullptr;
    QWidget* tabBar = nullptr;
    QWidget* tabSet = nullptr;
    QWidget* previewScrollBox = nullptr;
    std::vector<QWidget*> miniListViews;  // toolbars and lists that show the 16-pixel list
    // The editor frame applies the look to its editors (schemes, folding, repaint).
    std::function<void()> applyEditorTheme;
};
// Turns the whole program to the look isDarkMode chooses.
void ApplyThemeToApplication(const TApplicationLook& look);

// An image of an icon set; a missing or unreadable file gives the built-in fallback
// (never an error: start-up must go on).
QIcon LoadIconImage(const QString& path, const QIcon& fallback);

} // namespace foundation
