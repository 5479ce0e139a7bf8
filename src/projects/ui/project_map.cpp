// "Graficzna mapa projektu" (TFRM_ServiceMap).
#include "projects/ui/project_map.h"

#include <algorithm>
#include <cctype>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/question_sets.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace projects::ui {

namespace {

// Crawls the documents of a project from a root address and draws what it finds as pictures in
// columns by link depth, joined by arrows. BuildMap clears the drawing surface and starts the
// linker, whose callbacks add nodes for reported links and note the links of parsed documents as
// address pairs; the arrows are made from those pairs after the crawl. URLKey ties these steps
// together, since nodes are found again by it. Navigate, GoBack and GoForward move CurrentRoot
// through two history lists and rebuild the map. Printing and the saved JPEG with its HTML image
// map paint the same shapes again.
QString ProjectMapQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString ProjectMapA(const QString& text) { return platform::QStringToAnsi(text); }

// Pixel positions of the grid: the third node reported at level 2 lands at x = 150 * 2 + 50 = 350
// and y = 60 * 2 + 50 = 170.
constexpr int kLeftMargin = 50, kTopMargin = 50, kColumnStep = 150, kRowStep = 60;

// The pictures of the document kinds: a page with a coloured band naming the kind.
TImageList MakeDocImages() {
    // The order of the table is a contract with DocImageIndex, which returns positions in it:
    // feCSS gives 7, the CSS entry. An entry with an empty text becomes a plain white picture and
    // must stay, or the positions after it would shift.
    struct Look {
        const char* text;
        QColor colour;
    };
    const Look looks[12] = {{"JS", QColor(200, 160, 0)},   {"TXT", QColor(120, 120, 120)}, {"HTML", QColor(30, 90, 200)},
                            {"PHP", QColor(110, 80, 170)}, {"AV", QColor(200, 40, 40)},    {"AX", QColor(140, 90, 40)},
                            {"", Qt::white},                {"CSS", QColor(30, 150, 70)},   {"", Qt::white},
                            {"IMG", QColor(0, 140, 140)},   {"JAVA", QColor(230, 120, 0)},  {"WWW", QColor(20, 40, 120)}};
    TImageList list;
    list.width = list.height = 36;
    for (const Look& look : looks) {
        QPixmap picture(36, 36);
        // A new QPixmap has undefined contents, so it is filled even when no page is drawn on it.
        picture.fill(Qt::white);
        if (*look.text) {
            // The painter ends with this block, so painting is finished before the picture is
            // copied into the list.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::darkGray, 1));
            p.setBrush(Qt::white);
            // The top right corner is cut from (23, 2) to (29, 8), and the two lines drawn next
            // make the fold.
            const QPolygon page({QPoint(7, 2), QPoint(23, 2), QPoint(29, 8), QPoint(29, 33), QPoint(7, 33)});
            p.drawPolygon(page);
            p.drawLine(23, 2, 23, 8);
            p.drawLine(23, 8, 29, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(look.colour);
            p.drawRect(3, 15, 30, 11);
            QFont font = p.font();
            font.setPixelSize(8);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(3, 15, 30, 11), Qt::AlignCenter, QString::fromLatin1(look.text));
        }
        list.images.push_back(picture);
    }
    return list;
}

AnsiString Escaped(const AnsiString& text) { return foundation::EscapeHtmlText(text); }

// A dot starts an extension only when it comes after the last slash. "maps/page.html" with ".jpg"
// gives "maps/page.jpg", while in "maps/v1.2/page" the last dot belongs to a folder, so the result
// is "maps/v1.2/page.jpg".
AnsiString WithExtension(const AnsiString& path, const char* extension) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const AnsiString stem = dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash) ? path.substr(0, dot) : path;
    return stem + extension;
}

// The address a node stands for: its parsed document's, else the one it was made for.
AnsiString NodeAddress(const TIEParserShape& node) {
    // Document is filled by DocumentParsed, so for a node whose document was not read the address
    // can be empty, and the key stored by AddParserShape steps in.
    const AnsiString full = node.Document.HREF.GetFullURL();
    return full.empty() ? node.URLKey : full;
}

} // namespace

void TDiagram::mousePressEvent(QMouseEvent* event) {
    TIECustomShape::DeselectAll(this);
    // The base handler ignores the press, so after the shapes are deselected it still goes on to
    // the parent widget.
    QWidget::mousePressEvent(event);
}

// Gives a position in the table of MakeDocImages, so the two must be changed together. Kinds
// without a case of their own share position 0.
int DocImageIndex(TExtentions kind) {
    switch (kind) {
    case feUnknown: return 1;
    case feRoot: return 11;
    case feHTML: return 2;
    case feIMG: return 9;
    case feMEDIA: return 4;
    case feJava: return 10;
    case feAX: return 5;
    case feCSS: return 7;
    case fePHP: return 3;
    default: return 0;  // scripts, ASP, PERL
    }
}

AnsiString RelativeLink(const AnsiString& base, const AnsiString& target) {
    if (base.empty()) return target;
    // This comparison is exact, unlike the one in FindParserShape, so two spellings that differ in
    // letter case go on to MakeRelativePath.
    if (base == target) return foundation::ExtractUrlFileName(base);
    return foundation::MakeRelativePath(base, target, false);
}

// Builds the window and sets up the linker but crawls nothing; that waits for BuildMap. The crawl
// depth and the kinds shown are read from the settings once, here, so a change of them reaches
// windows made later. The caption and colour settings are read anew as nodes and arrows are made.
TFRM_ServiceMap::TFRM_ServiceMap(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ServiceMap");
    setWindowTitle(tr("Graficzna mapa projektu \"%1\"").arg(QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName("TBT_ServiceMap");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto item = [this, toolbar](const char* name, const QString& caption, const QString& hint, const char* icon) {
        QAction* a = toolbar->addAction(QIcon::fromTheme(icon), caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    BTN_IE_Back = item("BTN_IE_Back", tr("Wstecz"), tr("Przejście do poprzednio przeglądanej"), "go-previous");
    BTN_IE_Forw = item("BTN_IE_Forw", tr("Dalej"), tr("Przejście do strony kolejnej już przeglądanej"), "go-next");
    BTN_IE_Refresh = item("BTN_IE_Refresh", tr("Odśwież"), tr("Odświeżenie podglądu"), "view-refresh");
    toolbar->addSeparator();
    BTN_MSIE_Print = item("BTN_MSIE_Print", tr("Drukuj"), tr("Wydrukuj aktualną mapę projektu"), "document-print");
    BTN_MSIE_Save = item("BTN_MSIE_Save", tr("Zapisz"), tr("Zapisz mapę projektu na dysku"), "document-save");
    toolbar->addSeparator();
    QAction* help = item("TBItem1", tr("Pomoc"), tr("Pomoc do narzędzia"), "help-contents");
    // Both history lists start empty; from here on UpdateButtons sets these two after each move.
    BTN_IE_Back->setEnabled(false);
    BTN_IE_Forw->setEnabled(false);
    layout->addWidget(toolbar);

    DiagramScroll = new QScrollArea(this);
    DiagramScroll->setObjectName("Diagram");
    DiagramScroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it. The
    // scroll area does not resize its widget by itself, so the size comes from FitDiagram.
    Diagram = new TDiagram;
    // The map is drawn on white whatever the program's look.
    QPalette palette = Diagram->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    Diagram->setPalette(palette);
    Diagram->setAutoFillBackground(true);
    DiagramScroll->setWidget(Diagram);
    DiagramScroll->setPalette(palette);
    DiagramScroll->setBackgroundRole(QPalette::Window);
    layout->addWidget(DiagramScroll, 1);

    DocImages = MakeDocImages();
    LocalPopup = new QMenu(this);
    LocalPopup_Open = LocalPopup->addAction(tr("Otwórz dokument"));
    LocalPopup_Open->setObjectName("LocalPopup_Open");
    LocalPopup_SetAsRoot = LocalPopup->addAction(tr("Rozpocznij przeglądanie od niego"));
    LocalPopup_SetAsRoot->setObjectName("LocalPopup_SetAsRoot");

    connect(LocalPopup_Open, &QAction::triggered, this, [this] { OpenShapeDocument(); });
    connect(LocalPopup_SetAsRoot, &QAction::triggered, this, [this] { SetShapeAsRoot(); });
    connect(BTN_IE_Back, &QAction::triggered, this, [this] { GoBack(); });
    connect(BTN_IE_Forw, &QAction::triggered, this, [this] { GoForward(); });
    // Crawls the same root again and leaves both history lists as they are.
    connect(BTN_IE_Refresh, &QAction::triggered, this, [this] { BuildMap(CurrentRoot, false); });
    connect(BTN_MSIE_Print, &QAction::triggered, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (platform::RunModal(dialog) == QDialog::Accepted) PrintDiagram(tr("Mapa projektu"));
    });
    connect(BTN_MSIE_Save, &QAction::triggered, this, [this] {
        // The variable carries the proposed name into the dialog and the chosen one out of it.
        AnsiString path = "structure.html";
        if (!foundation::ExecuteSaveAsDialog("Zapisz mapę projektu na dysku", "HTML files|*.htm;*.html|All files|*.*", ".html",
                                             path, this))
            return;
        WriteImageMapPage(path);
    });
    connect(help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(1260); });

    // Only local documents are read; what is shown comes from the settings.
    LNK.ParseDocument = TExtentionSet::All();
    LNK.LocalParse = true;
    LNK.AddOnlyNew = false;
    LNK.MaxParseLevel = foundation::ServiceMap_MaxParseLevel;
    // These kinds are in the set whatever the settings say. The settings add the others, some in
    // pairs: images with media, Java with AX.
    LNK.ShowLinks = {feUnknown, feRoot, feHTML, feASP, fePHP, fePERL};
    if (foundation::ServiceMap_ShowImgAndMedia) LNK.ShowLinks.Include(feIMG), LNK.ShowLinks.Include(feMEDIA);
    if (foundation::ServiceMap_ShowCss) LNK.ShowLinks.Include(feCSS);
    if (foundation::ServiceMap_ShowScripts) LNK.ShowLinks.Include(feScript);
    if (foundation::ServiceMap_ShowJava) LNK.ShowLinks.Include(feJava), LNK.ShowLinks.Include(feAX);
    // Both callbacks hold this window's address, which is sound because LNK is a member and does
    // not outlive it.
    LNK.OnNewDocument = [this](THREF& link) { NewDocument(link); };
    LNK.OnDocumentParsed = [this](THREFDocument& doc, const TLinkUrlList& links) { DocumentParsed(doc, links); };
    resize(900, 620);
}

TFRM_ServiceMap::~TFRM_ServiceMap() = default;

void TFRM_ServiceMap::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // BuildMap can run before the window is shown, when the viewport does not have its final size
    // yet. Fitting again lets the white surface fill the viewport.
    FitDiagram();
}

// Runs the whole crawl before it returns. The old nodes must go first, since AddParserShape hands
// back an existing node for an address it already knows. An exception from the crawl is passed on,
// but only after the cursor, the screen updates and the abort callback are restored.
void TFRM_ServiceMap::BuildMap(const AnsiString& root, bool withBusyWindow) {
    setUpdatesEnabled(false);
    std::unique_ptr<foundation::TBusyDlg> busy;
    if (withBusyWindow) {
        busy = std::make_unique<foundation::TBusyDlg>(parentWidget() ? parentWidget() : this);
        busy->SetLine1(tr("Tworzenie graficznej mapy projektu..."));
        busy->SetLine2(ProjectMapQ(root));
        busy->SetProgress(0);
        busy->show();
        foundation::TBusyDlg* window = busy.get();
        // The callback holds a bare pointer to the busy window, so it is cleared on both ways out
        // before that window is destroyed.
        LNK.OnHasBeenAborted = [window] { return window->StopRequested(); };
    } else {
        LNK.OnHasBeenAborted = nullptr;
    }
    ClearDiagram();
    Diagram->setCursor(Qt::WaitCursor);
    CurrentRoot = root;
    pendingLinks_.clear();
    try {
        // The pairs are read as soon as this returns, so the linker's callbacks must have run by
        // then.
        LNK.Start(root);
        // Either search may give null, for instance when no node was made for the target of a
        // link; ConnectShapes then draws nothing.
        for (const auto& [from, to] : pendingLinks_) ConnectShapes(FindParserShape(from), FindParserShape(to));
        pendingLinks_.clear();
    } catch (...) {
        pendingLinks_.clear();
        Diagram->unsetCursor();
        FitDiagram();
        setUpdatesEnabled(true);
        LNK.OnHasBeenAborted = nullptr;
        throw;
    }
    Diagram->unsetCursor();
    FitDiagram();
    Diagram->update();
    if (busy) {
        // A build without the busy window has no abort callback, so the check belongs in this
        // branch. The half-made map is dropped and Aborted records why the surface is empty.
        if (LNK.Aborted()) {
            ClearDiagram();
            Aborted = true;
        }
        busy->hide();
    }
    LNK.OnHasBeenAborted = nullptr;
    setUpdatesEnabled(true);
}

// Works like a link in a browser: with A shown, Navigate(B) puts A on BackList, empties
// ForwardList and builds B. The push has to come before BuildMap, which overwrites CurrentRoot.
void TFRM_ServiceMap::Navigate(const AnsiString& root) {
    BackList.push_back(CurrentRoot);
    ForwardList.clear();
    BuildMap(root, false);
    UpdateButtons();
}

// With BackList {A, B} and C shown, C goes to ForwardList, B is taken off and built, and BackList
// {A} remains.
void TFRM_ServiceMap::GoBack() {
    if (BackList.empty()) return;
    ForwardList.push_back(CurrentRoot);
    // A copy, because pop_back destroys the element it is read from.
    const AnsiString root = BackList.back();
    BackList.pop_back();
    BuildMap(root, false);
    UpdateButtons();
}

// The mirror of GoBack: the root shown goes to BackList and the last entry of ForwardList is
// built.
void TFRM_ServiceMap::GoForward() {
    if (ForwardList.empty()) return;
    BackList.push_back(CurrentRoot);
    const AnsiString root = ForwardList.back();
    ForwardList.pop_back();
    BuildMap(root, false);
    UpdateButtons();
}

void TFRM_ServiceMap::UpdateButtons() {
    BTN_IE_Back->setEnabled(!BackList.empty());
    BTN_IE_Forw->setEnabled(!ForwardList.empty());
}

void TFRM_ServiceMap::OpenShapeDocument() {
    if (TIEParserShape* node = FindSelectedParserShape()) documents::FileObjects().OpenDocument(NodeAddress(*node), true);
}

void TFRM_ServiceMap::SetShapeAsRoot() {
    // NodeAddress returns a string of its own that lasts for the whole call, so clearing the nodes
    // inside BuildMap does not touch it.
    if (TIEParserShape* node = FindSelectedParserShape()) Navigate(NodeAddress(*node));
}

TIEParserShape* TFRM_ServiceMap::FindParserShape(const AnsiString& url) const {
    // Letter case ignored, as the crawler takes two spellings of an address for one document.
    const auto same = [&url](const AnsiString& key) {
        // The sizes are compared first because this form of std::equal reads as many characters
        // from url as key has. The casts are needed since std::tolower is undefined for negative
        // char values, which letters beyond ASCII can have.
        return key.size() == url.size() && std::equal(key.begin(), key.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    // Shapes of other classes are passed over by the cast, and the first node that matches is
    // returned.
    for (TIECustomShape* s : TIECustomShape::ShapesOf(Diagram))
        if (auto* node = dynamic_cast<TIEParserShape*>(s); node && same(node->URLKey)) return node;
    return nullptr;
}

// With several nodes selected, the first in the order of ShapesOf is taken.
TIEParserShape* TFRM_ServiceMap::FindSelectedParserShape() const {
    for (TIECustomShape* s : TIECustomShape::ShapesOf(Diagram))
        if (auto* node = dynamic_cast<TIEParserShape*>(s); node && node->Selected()) return node;
    return nullptr;
}

void TFRM_ServiceMap::ClearDiagram() {
    // The column offsets go with the nodes; if kept, the next map would start its columns below
    // the place of the old ones.
    levelNextTop_.clear();
    TIECustomShape::FreeAll(Diagram);
}

void TFRM_ServiceMap::NewDocument(THREF& link) {
    QString caption;
    switch (foundation::ServiceMap_DocumentCaptions) {
    case 1: caption = ProjectMapQ(link.GetURL()); break;
    case 2: caption = ProjectMapQ(link.GetFullURL()); break;
    // The blank is not empty on purpose: AddParserShape makes a label only for a caption with
    // text, and DocumentParsed needs that label to put the title in.
    case 3: caption = " "; break;  // the title comes when the document is read
    default: caption = ProjectMapQ(link.Document); break;
    }
    AddParserShape(link, caption);
}

// Returns the node already made for the address, if there is one, so a document linked from
// several pages keeps one node in the column of its first report.
TIEParserShape* TFRM_ServiceMap::AddParserShape(THREF& link, const QString& caption) {
    if (TIEParserShape* existing = FindParserShape(link.GetURL())) return existing;
    auto* node = new TIEParserShape(Diagram);
    node->setObjectName("ParserShape");
    const int level = link.Level;
    // A level not met before starts at 0 in the map, so the first node of a column sits at 50 and
    // the second at 110.
    const int top = levelNextTop_[level] + kTopMargin;
    // While RootFile is empty, RelativeLink gives back the full address, and that is what the hint
    // shows.
    node->setToolTip(ProjectMapQ(RelativeLink(RootFile, link.GetFullURL())));
    node->URLKey = link.GetURL();
    node->move(kColumnStep * level + kLeftMargin, top);
    node->SetImages(&DocImages);
    levelNextTop_[level] += kRowStep;
    if (!caption.isEmpty()) {
        auto* label = new TIETextShape(Diagram);
        label->SetText(caption);
        node->SetLabel(label);
        node->PlaceLabel();
    }
    node->SetImageIndex(DocImageIndex(link.GetKind()));
    // SetShapeAsRoot looks for the selected node and is not told about this one, so the node has
    // to be selected by the time the double click arrives. The popup commands depend on the
    // selection in the same way.
    node->OnDblClick = [this](TIECustomShape&) { SetShapeAsRoot(); };
    node->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(node, &QWidget::customContextMenuRequested, this,
            [this, node](const QPoint& at) { LocalPopup->popup(node->mapToGlobal(at)); });
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the node
    // has to be shown here.
    node->show();
    return node;
}

void TFRM_ServiceMap::DocumentParsed(THREFDocument& doc, const TLinkUrlList& links) {
    TIEParserShape* node = FindParserShape(doc.HREF.GetURL());
    // A parsed document without a node adds no arrows either, as its links are left out here.
    if (!node) return;
    // This copy is what ConnectShapes later reads the state and protocol from, and NodeAddress the
    // full address.
    node->Document.Assign(doc);
    if (foundation::ServiceMap_DocumentCaptions == 3)
        if (auto* label = dynamic_cast<TIETextShape*>(node->Label())) {
            label->SetText(ProjectMapQ(doc.Title));
            node->PlaceLabel();
        }
    // Arrows are drawn once the crawl is over: a target reported later still gets its arrow,
    // and every arrow shows how its target ended.
    for (const auto& entry : links) pendingLinks_.emplace_back(node->URLKey, entry.second->GetURL());
}

void TFRM_ServiceMap::ConnectShapes(TIEParserShape* from, TIEParserShape* to) {
    if (!from || !to) return;
    auto* connector = new TIEConnector(Diagram);
    connector->setObjectName("LinkArrow");
    connector->StartConnection.Side = 1;
    connector->StartConnection.ArrowStyle = 1;
    connector->StartConnection.SetShape(from);
    connector->EndConnection.Side = 0;
    connector->EndConnection.ArrowStyle = 0;
    connector->EndConnection.SetShape(to);
    QColor colour(128, 128, 128);
    // The order of the tests matters: State 0 gives pale grey and State 1 a dull red whatever the
    // protocol. Protocol kinds 1 and 2 turn blue only for other states, and the rest keep the
    // middle grey.
    if (foundation::ServiceMap_ColoredLinks) {
        const THREF& target = to->Document.HREF;
        if (target.State == 0)
            colour = QColor(218, 218, 218);
        else if (target.State == 1)
            colour = QColor(221, 136, 136);
        else if (target.GetProtocolKind() == 1 || target.GetProtocolKind() == 2)
            colour = QColor(51, 51, 221);
    }
    connector->SetColor(colour);
    // Arrows go below the other widgets, so they neither cover the pictures nor catch the presses
    // meant for them.
    connector->lower();
    connector->UpdateBounds();
    connector->show();
}

void TFRM_ServiceMap::FitDiagram() {
    QSize extent(0, 0);
    // The margin is added on the far sides too: a shape whose right edge is at 385 asks for a
    // width of 435.
    for (TIECustomShape* s : TIECustomShape::ShapesOf(Diagram))
        extent = extent.expandedTo(QSize(s->geometry().right() + kLeftMargin, s->geometry().bottom() + kTopMargin));
    // At least as large as the viewport, so that a press beside the shapes still lands on the
    // surface and deselects them.
    Diagram->resize(extent.expandedTo(DiagramScroll->viewport()->size()));
}

QSize TFRM_ServiceMap::DiagramExtent() const { return Diagram->size(); }

double TFRM_ServiceMap::PaintScaled(QPainter& painter, QSize area) const {
    const QSize extent = DiagramExtent();
    // An empty diagram counts as one pixel, which keeps the divisions below from dividing by zero.
    const double w = std::max(1, extent.width()), h = std::max(1, extent.height());
    // The longer side of the diagram sets the scale: 1000 by 800 on an area 500 wide gives 0.5.
    const double scale = w > h ? area.width() / w : area.height() / h;
    // The painter belongs to the caller, so its own transformation is put back at the end.
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(QRect(QPoint(0, 0), extent), Qt::white);
    for (TIECustomShape* s : TIECustomShape::ShapesOf(Diagram)) s->PaintOn(painter);
    painter.restore();
    return scale;
}

void TFRM_ServiceMap::PrintDiagram(const QString& title) {
    QPrinter printer;
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // The printable area is taken in pixels at the printer's resolution, the units the painter
    // draws in.
    PaintScaled(painter, printer.pageLayout().paintRectPixels(printer.resolution()).size());
    painter.end();
}

// Writes the picture first and the page second. If the picture fails, the page is not written; if
// the page fails, the picture stays on the disk.
bool TFRM_ServiceMap::WriteImageMapPage(const AnsiString& page) {
    const QSize extent = DiagramExtent();
    QImage picture(extent, QImage::Format_RGB32);
    picture.fill(Qt::white);
    double scale = 1;
    {
        // The inner block ends the painter before the image is handed to the writer.
        QPainter painter(&picture);
        // The area equals the diagram's own size, so the scale is 1 and a node at x = 350 gets the
        // coordinate 350. With another area the coordinates below would follow the scale.
        scale = PaintScaled(painter, extent);
    }
    const AnsiString jpeg = WithExtension(page, ".jpg");
    QImageWriter writer(ProjectMapQ(jpeg), "jpeg");
    writer.setQuality(80);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Nie można zapisać pliku " + ProjectMapQ(jpeg).toStdString() + "\r\n\r\n" +
                                       writer.errorString().toStdString(),
                                   this);
        return false;
    }
    AnsiString areas;
    for (TIECustomShape* s : TIECustomShape::ShapesOf(Diagram)) {
        auto* node = dynamic_cast<TIEParserShape*>(s);
        if (!node) continue;
        const auto* label = dynamic_cast<TIETextShape*>(node->Label());
        const AnsiString text = label ? ProjectMapA(label->Text()) : AnsiString();
        const QRect g = node->geometry();
        const auto at = [scale](int v) { return std::to_string(static_cast<int>(v * scale)); };
        // The link is relative to the page's folder, so the page can be moved together with the
        // documents. Address and caption are escaped because a quote or an ampersand in them would
        // break the attributes.
        areas += "<area shape=\"rect\" href=\"" + Escaped(RelativeLink(page, NodeAddress(*node))) + "\" alt=\"" +
                 Escaped(text) + "\" title=\"" + Escaped(text) + "\" coords=\"" + at(g.x()) + "," + at(g.y()) + "," +
                 at(g.x() + g.width()) + "," + at(g.y() + g.height()) + "\">\r\n";
    }
    // The name after # in usemap must equal the name of the map element, or the browser will not
    // link the picture to its areas.
    const AnsiString html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
                            "</head>\r\n<body bgcolor=\"#ffffff\">\r\n<img src=\"" +
                            Escaped(RelativeLink(page, jpeg)) +
                            "\" usemap=\"#HREFparserSiteMap\" border=\"0\">\r\n<map name=\"HREFparserSiteMap\">" + areas +
                            "</map>\r\n</body></html>";
    try {
        foundation::WriteWholeFile(html, page);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", ProjectMapQ(AnsiString(e.what())).toStdString(), this);
        return false;
    }
    return true;
}

} // namespace projects::ui
