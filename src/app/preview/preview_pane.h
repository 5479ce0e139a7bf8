// The dynamic preview pane: the current document in an embedded browser beside the editor,
// reloaded after edits, at the width of a chosen device with rulers along its edges, with
// the browser's navigation, an address box and opening the shown page for editing. Also
// the shared creation of embedded browsers.
#pragma once

#include <map>

#include <functional>
#include <memory>

#include <QString>
#include <QUrl>
#include <QWidget>

#include "app/preview_files.h"

#include "app/preview_devices.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace app {

class TMainFormx;

// A new embedded browser filling `parent` (in a layout of its own when it has none), out of
// the tab order; its calls go through WebEngine() (app/preview/web_engine.h). The first one
// opens the engine.
QWidget* CreateWebBrowser(QWidget* parent);
// Gives the keyboard to a view made by CreateWebBrowser that takes the focus.
void FocusWebBrowser(QWidget* view);
// Holds the keys typed for the view until the next FocusWebBrowser (its page is loading).
void HoldWebBrowserKeys(QWidget* view);

// A ruler along an edge of the browser, in pixels, millimetres, centimetres or inches.
class TPreviewRuler : public QWidget {
public:
    enum Unit { Millimetres = 0, Centimetres = 1, Inches = 2, Pixels = 3 };
    TPreviewRuler(Qt::Orientation orientation, QWidget* parent);
    void SetUnit(Unit unit);
    Unit GetUnit() const { return unit_; }
    // The hair line across the ruler at that pixel (-1: none).
    void SetHairLine(int position);
    int HairLine() const { return hairLine_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    Unit unit_ = Millimetres;
    int hairLine_ = -1;
};

class TPreviewPane : public QWidget {
public:
    TPreviewPane(QWidget* parent, TMainFormx* window);

    // Shows the current document; a refresh of the page already shown reloads it (through
    // about:blank when asked). Nothing while hidden or busy. A refresh the user did not ask
    // for (while typing, on another tab) asks nothing: a modified document is shown from a
    // copy of its text, and a document that needs an answer waits for a command.
    // `byCommand`: the user asked for this refresh, so it may ask what to do (a file type the
    // pane may not show, a missing mapping); `mayAskToSave`: and about saving the page.
    void RefreshDynamicPreview(bool throughBlank, bool byCommand = true, bool mayAskToSave = true);
    // Navigates to a file or an address, or reloads it when it is already shown; the
    // address box shows the caption.
    void ShowInEmbeddedPreview(const QString& target, const QString& caption, bool throughBlank = false);
    // "" or "dostosowana" for the fitted width, else a device name.
    void SelectPreviewDevice(const std::string& name);
    void ApplyPreviewWidth(const std::string& name);
    const TResponsiveDevice& CurrentDevice() const { return device_; }
    // -1 hides the rulers, else a TPreviewRuler::Unit.
    void SetRulerUnit(int unit);
    int RulerUnit() const { return rulerUnit_; }
    // Opens the shown page for editing.
    void OpenShownPage();
    // The shown page through the print dialog.
    void PrintPreviewPage();

    QWidget* Browser() const { return browser_; }
    QLineEdit* AddressBox() const { return EDT_IE_URL; }
    QWidget* BrowserPanel() const { return PNL_DynBrowser; }
    QToolButton* WidthButton() const { return BTN_IE_Width; }
    QLabel* WidthLabel() const { return BTN_IE_WidthLBL; }
    QMenu* WidthMenu() const { return IEWidth_SubMenu; }
    TPreviewRuler* HorizontalRuler() const { return Ruler_H; }
    TPreviewRuler* VerticalRuler() const { return Ruler_V; }
    // The rulers' hair lines follow the mouse over the page (a point on the screen).
    void PNL_DynBrowserMouseMove(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildPreviewWidthMenu();
    void SizeBrowserPanel();
    void HidePreviewScrollBars();
    void FitAddressBox();
    void FocusEditor();

    TMainFormx* window_;
    QWidget* browser_ = nullptr;
    QToolButton* BTN_IE_Width = nullptr;
    QLabel* BTN_IE_WidthLBL = nullptr;
    QLineEdit* EDT_IE_URL = nullptr;
    QScrollArea* SCB_DynBrowser = nullptr;
    QWidget* PNL_DynBrowser = nullptr;
    QWidget* Panel_Ruler_H = nullptr;
    QWidget* Panel_Ruler_V = nullptr;
    TPreviewRuler* Ruler_H = nullptr;
    TPreviewRuler* Ruler_V = nullptr;
    QMenu* IEWidth_SubMenu = nullptr;
    QMenu* Ruler_SubMenu = nullptr;
    TResponsiveDevice device_;
    QUrl shownUrl_;
    QString shownCaption_;
    int rulerUnit_ = 0;
    bool busy_ = false;
    std::shared_ptr<QPrinter> printer_;
    // Documents the user agreed to show although they are no HTML type.
    std::vector<const void*> otherTypesAllowed_;
    // Per document: save it before a preview, or show it as saved (previews that save).
    std::map<const void*, TUnsavedChoice> unsavedChoice_;
};

} // namespace app
