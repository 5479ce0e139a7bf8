// "Graficzna mapa projektu" (TFRM_ServiceMap): the link structure of a project drawn from its main
// file, one picture per document in a column by link depth and an arrow per link. Nodes can be
// moved, opened, made the new start (with Back and Forward), and the map printed or saved as a JPEG
// picture with an HTML page whose image map links every node to its document.
#pragma once

#include <map>
#include <memory>

#include <QDialog>

#include "projects/href_linker.h"
#include "projects/ui/diagram_shapes.h"

class QAction;
class QMenu;
class QScrollArea;

namespace foundation {
class TBusyDlg;
}

namespace projects::ui {

class TIEParserShape : public TIEBitmapShape {
public:
    using TIEBitmapShape::TIEBitmapShape;
    THREFDocument Document;
    AnsiString URLKey;
};

// The drawing surface: a press on its empty part deselects every shape.
class TDiagram : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The picture of a document kind in the map's image list.
int DocImageIndex(TExtentions kind);
// `target` relative to the folder of `base` ("/"-separated); the file name when the two are
// the same file; `target` itself when `base` is empty.
AnsiString RelativeLink(const AnsiString& base, const AnsiString& target);

class TFRM_ServiceMap : public QDialog {
public:
    explicit TFRM_ServiceMap(QWidget* parent = nullptr);
    ~TFRM_ServiceMap() override;

    QScrollArea* DiagramScroll = nullptr;
    TDiagram* Diagram = nullptr;
    TImageList DocImages;
    THREFLinker LNK;
    QMenu* LocalPopup = nullptr;
    QAction* LocalPopup_Open = nullptr;
    QAction* LocalPopup_SetAsRoot = nullptr;
    QAction* BTN_IE_Back = nullptr;
    QAction* BTN_IE_Forw = nullptr;
    QAction* BTN_IE_Refresh = nullptr;
    QAction* BTN_MSIE_Print = nullptr;
    QAction* BTN_MSIE_Save = nullptr;

    AnsiString RootFile;
    std::vector<AnsiString> BackList, ForwardList;
    AnsiString CurrentRoot;
    bool Aborted = false;

    void BuildMap(const AnsiString& root, bool withBusyWindow);
    void Navigate(const AnsiString& root);
    void GoBack();
    void GoForward();
    void UpdateButtons();
    // The selected node's document opened in the editor / made the start of the map.
    void OpenShapeDocument();
    void SetShapeAsRoot();

    TIEParserShape* FindParserShape(const AnsiString& url) const;
    TIEParserShape* FindSelectedParserShape() const;
    void ClearDiagram();
    // The whole diagram drawn on the painter, scaled to fit `area`; the scale used.
    double PaintScaled(QPainter& painter, QSize area) const;
    void PrintDiagram(const QString& title);
    // The map as `page` (an HTML page) with its picture beside it (".jpg"); false when a file
    // cannot be written.
    bool WriteImageMapPage(const AnsiString& page);
    QSize DiagramExtent() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NewDocument(THREF& link);
    void DocumentParsed(THREFDocument& doc, const TLinkUrlList& links);
    TIEParserShape* AddParserShape(THREF& link, const QString& caption);
    void ConnectShapes(TIEParserShape* from, TIEParserShape* to);
    void FitDiagram();
    std::map<int, int> levelNextTop_;
    std::vector<std::pair<AnsiString, AnsiString>> pendingLinks_;  // from, to (addresses)
    foundation::TBusyDlg* busy_ = nullptr;
};

} // namespace projects::ui
