/*
 * Builds the pane that shows the active document or a typed address in an embedded browser, with
 * rulers and preset page widths. A refresh turns the active document into a target, asking the
 * user where needed, and hands its location to ShowInEmbeddedPreview, which loads or reloads it.
 * Signals from the engine then bring the address box up to date and hide scroll bars for device
 * presets. The chosen device and ruler unit together decide the size of the panel around the
 * browser. Loading, printing and reading the source finish later, so their callbacks keep alive or
 * check what they use.
 */
#include "app/preview/preview_pane.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QChildEvent>
#include <QMouseEvent>

#include "app/preview/web_engine.h"
#include "app/preview_files.h"
#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "editor/ui/editor_widget.h"
#include "documents/file_objects.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/web_view_ready.h"

namespace app {

namespace {

constexpr int kRulerSize = 29;

// A designed Polish text; the form translation shows it in the interface language as the
// form is shown, and again on every change of language.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// The form in which two locations are compared: lower case, escapes decoded, no "file://".
QString ComparableLocation(const QString& location) {
    QString text = location.toLower();
    text = QUrl::fromPercentEncoding(text.toUtf8());
    if (text.startsWith("file://")) text = text.mid(7);
    return text;
}

QUrl UrlOf(const QString& target) {
    if (target.startsWith('/')) return QUrl::fromLocalFile(target);
    return QUrl::fromUserInput(target);
}

} // namespace

// Makes a browser view inside a host and puts the host into the layout of `parent`. The view is
// what comes back, not the host; the functions below find the host again through WebViewHostOf.
QWidget* CreateWebBrowser(QWidget* parent) {
    // The view composes through the GPU once it shows a page: it lives in a window of its
    // own, so the window of `parent` is neither replaced nor composed through GL for it.
    auto* host = new platform::TWebViewHost(parent);
    QWidget* view = WebEngine().CreateView(host->Inside());
    // Clicks and Tab do not give the view the keyboard; FocusWebBrowser hands it over on purpose.
    view->setFocusPolicy(Qt::NoFocus);
    host->Inside()->layout()->addWidget(view);
    if (parent) {
        // A layout that is already there is kept and the host added to it. Otherwise one without
        // margins is made, so that the host fills the parent.
        if (!parent->layout()) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(host);
        // A holder on the screen already shows its new view at once, as a caller that shows
        // the view expects.
        if (parent->isVisible()) host->show();
    }
    return view;
}

void HoldWebBrowserKeys(QWidget* view) {
    if (platform::TWebViewHost* host = platform::WebViewHostOf(view)) host->HoldKeys();
}

// Gives the page the keyboard through its host; a view that has no host takes the ordinary widget
// focus.
void FocusWebBrowser(QWidget* view) {
    if (platform::TWebViewHost* host = platform::WebViewHostOf(view))
        host->FocusView();
    else if (view)
        view->setFocus();
}

// Fixed across its direction only: along it the layout stretches the ruler to the length of the
// page area.
TPreviewRuler::TPreviewRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(kRulerSize);
    else
        setFixedWidth(kRulerSize);
}

void TPreviewRuler::SetUnit(Unit unit) {
    unit_ = unit;
    update();
}

void TPreviewRuler::SetHairLine(int position) {
    // Mouse moves come in quickly, and a move along one axis leaves the other ruler's line where
    // it was: that ruler is then not repainted.
    if (position == hairLine_) return;
    hairLine_ = position;
    update();
}

// Draws the whole scale anew from the unit and the screen's resolution, then the hair line over
// it. Step 0 is at the ruler's start, so the ruler must begin where the page does.
void TPreviewRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const double dpi = orientation_ == Qt::Horizontal ? logicalDpiX() : logicalDpiY();
    // Pixels per minor step, minor steps per labelled step, label of the n-th labelled step.
    double step = 10;
    int major = 10;
    double labelFactor = 100;
    // At 96 dpi a millimetre step is 96 / 25.4 = 3.78 pixels, so step 10 falls at pixel 37 and is
    // labelled 10 in millimetres, 1 in centimetres. An inch has eight steps of 12 pixels: step 8
    // falls at pixel 96 and is labelled 1.
    switch (unit_) {
    case Pixels: step = 10; major = 10; labelFactor = 100; break;
    case Millimetres: step = dpi / 25.4; major = 10; labelFactor = 10; break;
    case Centimetres: step = dpi / 25.4; major = 10; labelFactor = 1; break;
    case Inches: step = dpi / 8; major = 8; labelFactor = 1; break;
    }
    const int length = orientation_ == Qt::Horizontal ? width() : height();
    QFont font = painter.font();
    font.setPointSizeF(7);
    painter.setFont(font);
    for (int i = 0; i * step <= length; ++i) {
        // Each position is computed from the step number, not added up, so rounding to whole
        // pixels does not build up along the ruler.
        const int at = static_cast<int>(i * step);
        const bool labelled = i % major == 0;
        // A labelled tick is 25 pixels long, the one halfway between two labels 10, the rest 5.
        // Halfway is every fifth step with ten to a label and every fourth with eight.
        const int tick = labelled ? kRulerSize - 4 : (i % (major / 2) == 0 ? 10 : 5);
        if (orientation_ == Qt::Horizontal) {
            painter.drawLine(at, kRulerSize - tick, at, kRulerSize - 1);
            // The label comes from the whole number of labelled steps: in pixels, step 20 gives 20
            // / 10 * 100 = 200. Zero gets a tick but no label.
            if (labelled && i) painter.drawText(at + 2, 10, QString::number(static_cast<int>(i / major * labelFactor)));
        } else {
            painter.drawLine(kRulerSize - tick, at, kRulerSize - 1, at);
            if (labelled && i) painter.drawText(2, at + 10, QString::number(static_cast<int>(i / major * labelFactor)));
        }
    }
    // A negative position means no line. It also comes up when the mouse is left of the ruler's
    // start, or above it.
    if (hairLine_ >= 0) {
        painter.setPen(palette().color(QPalette::Highlight));
        if (orientation_ == Qt::Horizontal) painter.drawLine(hairLine_, 0, hairLine_, kRulerSize - 1);
        else painter.drawLine(0, hairLine_, kRulerSize - 1, hairLine_);
    }
}

// Builds the widgets first, then connects the engine's signals, and applies the saved ruler and
// device last, because those calls reach into the rulers, the menus, the browser and the labels.
TPreviewPane::TPreviewPane(QWidget* parent, TMainFormx* window) : QWidget(parent), window_(window) {
    setObjectName("Panel_Edytor_Preview");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Along the top: the width button, its label and the address box.
    auto* top = new QToolBar(this);
    top->setObjectName("TBT_IE_Prev");
    top->setIconSize(QSize(16, 16));
    BTN_IE_Width = new QToolButton(top);
    BTN_IE_Width->setObjectName("BTN_IE_Width");
    BTN_IE_Width->setText(Q("dostosowana"));
    BTN_IE_Width->setToolTip(Q("Szerokość obszaru podglądu"));
    top->addWidget(BTN_IE_Width);
    BTN_IE_WidthLBL = new QLabel(top);
    BTN_IE_WidthLBL->setObjectName("BTN_IE_WidthLBL");
    BTN_IE_WidthLBL->setStyleSheet("color: grey");
    top->addWidget(BTN_IE_WidthLBL);
    EDT_IE_URL = new QLineEdit(Q("URL"), top);
    EDT_IE_URL->setObjectName("EDT_IE_URL");
    EDT_IE_URL->setFrame(false);
    // The filter handles Enter and selects the whole address when the box is entered or clicked.
    EDT_IE_URL->installEventFilter(this);
    top->addWidget(EDT_IE_URL);
    outer->addWidget(top);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // On the left edge: navigation, printing, opening the page for editing, the rulers and
    // the pane's position.
    auto* left = new QToolBar(this);
    left->setObjectName("TBT_IE_PrevLeft");
    left->setOrientation(Qt::Vertical);
    left->setIconSize(QSize(16, 16));
    body->addWidget(left);

    SCB_DynBrowser = new QScrollArea(this);
    SCB_DynBrowser->setObjectName("SCB_DynBrowser");
    SCB_DynBrowser->setFrameShape(QFrame::NoFrame);
    // The panel fills the scroll area until a preset gives it a fixed size; SizeBrowserPanel
    // switches between the two.
    SCB_DynBrowser->setWidgetResizable(true);
    body->addWidget(SCB_DynBrowser, 1);

    // Made without a parent: setWidget below hands it to the scroll area, which owns it from then
    // on.
    PNL_DynBrowser = new QWidget;
    PNL_DynBrowser->setObjectName("PNL_DynBrowser");
    auto* grid = new QGridLayout(PNL_DynBrowser);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    Panel_Ruler_H = new QWidget(PNL_DynBrowser);
    auto* hLayout = new QHBoxLayout(Panel_Ruler_H);
    hLayout->setContentsMargins(0, 0, 0, 0);
    hLayout->setSpacing(0);
    auto* corner = new QWidget(Panel_Ruler_H);
    // Fills the square where the rulers meet. Without it the horizontal scale would begin 29
    // pixels left of the page, above the vertical ruler.
    corner->setFixedSize(kRulerSize, kRulerSize);
    hLayout->addWidget(corner);
    Ruler_H = new TPreviewRuler(Qt::Horizontal, Panel_Ruler_H);
    hLayout->addWidget(Ruler_H, 1);
    Panel_Ruler_V = new QWidget(PNL_DynBrowser);
    auto* vLayout = new QVBoxLayout(Panel_Ruler_V);
    vLayout->setContentsMargins(0, 0, 0, 0);
    Ruler_V = new TPreviewRuler(Qt::Vertical, Panel_Ruler_V);
    vLayout->addWidget(Ruler_V);
    // The horizontal strip spans both columns, corner included; the vertical ruler and the browser
    // share the stretching row below.
    grid->addWidget(Panel_Ruler_H, 0, 0, 1, 2);
    grid->addWidget(Panel_Ruler_V, 1, 0);
    auto* holder = new QWidget(PNL_DynBrowser);
    grid->addWidget(holder, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    SCB_DynBrowser->setWidget(PNL_DynBrowser);
    browser_ = CreateWebBrowser(holder);
    browser_->setObjectName("MSIE_Mini");
    // The page is drawn by a child the engine makes (and may make again): the mouse moves
    // over it reach the rulers through a filter on every child.
    browser_->installEventFilter(this);

    left->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Adds one action to the left bar. The theme's icon is used where there is one, otherwise the
    // style's own. With the pane as context, the handler is no longer called once the pane is
    // gone.
    const auto button = [&](const char* name, const char* caption, const char* icon, QStyle::StandardPixmap fallback,
                            auto handler) {
        QAction* a = left->addAction(QIcon::fromTheme(icon, style()->standardIcon(fallback)), Q(caption));
        a->setObjectName(name);
        a->setToolTip(Q(caption));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    button("BTN_IE_Back", "Poprzednia", "go-previous", QStyle::SP_ArrowBack, [this] { WebEngine().Back(browser_); });
    button("BTN_IE_Forw", "Następna", "go-next", QStyle::SP_ArrowForward, [this] { WebEngine().Forward(browser_); });
    button("BTN_IE_Stop", "Zatrzymaj", "process-stop", QStyle::SP_BrowserStop, [this] { WebEngine().Stop(browser_); });
    button("BTN_IE_Refresh", "Odśwież", "view-refresh", QStyle::SP_BrowserReload, [this] { WebEngine().Reload(browser_); });
    button("BTN_MSIE_Print", "Wydrukuj", "document-print", QStyle::SP_DialogSaveButton, [this] { PrintPreviewPage(); });
    button("BTN_MSIE_Open", "Edytuj", "document-edit", QStyle::SP_FileDialogContentsView, [this] { OpenShownPage(); });
    // The View menu's mappings, filled as it opens.
    button("BTN_Mapping", "Mapowanie", "network-server", QStyle::SP_DriveNetIcon, [this] {
        // Looked up at each click, so the menu need not exist yet when the pane is built. Without
        // a window or a menu the button does nothing.
        if (QMenu* mappings = window_ ? window_->findChild<QMenu*>("PMNU_View_Mappings") : nullptr)
            mappings->popup(QCursor::pos());
    });
    QAction* rulerAction = button("BTN_MSIE_Ruler", "Linijka", "measure", QStyle::SP_ToolBarHorizontalExtensionButton, [this] {
        Ruler_SubMenu->popup(QCursor::pos());
    });
    (void)rulerAction;
    // The button is added only when the window has this action, and it triggers that action, so
    // both ways share one handler.
    if (QAction* position = window_ ? window_->Action("ACT_PreviewPosition") : nullptr)
        button("BTN_PreviewPosition", "Przełącz podgląd dół/bok", "view-split-left-right", QStyle::SP_TitleBarNormalButton,
               [position] { position->trigger(); });

    // The device menu, built on every opening.
    IEWidth_SubMenu = new QMenu(Q("Szerokość podglądu wbudowanego"), this);
    IEWidth_SubMenu->setObjectName("IEWidth_SubMenu");
    connect(IEWidth_SubMenu, &QMenu::aboutToShow, this, [this] { BuildPreviewWidthMenu(); });
    connect(BTN_IE_Width, &QToolButton::clicked, this, [this] {
        const QPoint at = QCursor::pos();
        IEWidth_SubMenu->popup(QPoint(at.x() - IEWidth_SubMenu->sizeHint().width(), at.y()));
    });

    // The ruler menu: one radio group.
    Ruler_SubMenu = new QMenu(Q("Linijka na podglądzie - ustawienia"), this);
    auto* group = new QActionGroup(Ruler_SubMenu);
    // The unit is stored in the action's data, where SetRulerUnit finds it again to set the check
    // marks; -1 stands for no ruler.
    const auto unitItem = [&](const char* name, const char* caption, int unit) {
        QAction* a = Ruler_SubMenu->addAction(Q(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setData(unit);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, unit] { SetRulerUnit(unit); });
    };
    unitItem("PMNU_Ruler_Hide", "wyłącz linijkę", -1);
    Ruler_SubMenu->addSeparator();
    unitItem("PMNU_Ruler_Pixels", "piksele", TPreviewRuler::Pixels);
    unitItem("PMNU_Ruler_Milimeters", "milimetry", TPreviewRuler::Millimetres);
    unitItem("PMNU_Ruler_Centimeters", "centymetry", TPreviewRuler::Centimetres);
    unitItem("PMNU_Ruler_Inches", "cale", TPreviewRuler::Inches);

    // The address box shows where the browser is; the preview of a document shows the
    // document's name rather than its copy's.
    WebEngine().OnUrlChanged(browser_, this, [this](const QUrl& url) {
        // A reload through the blank page passes here too: skipping that address keeps the
        // document's name in the box meanwhile.
        if (url.isEmpty() || url.toString() == "about:blank") return;
        if (url == shownUrl_)
            EDT_IE_URL->setText(shownCaption_);
        else
            EDT_IE_URL->setText(url.isLocalFile() ? url.toLocalFile() : url.toString());
        EDT_IE_URL->setCursorPosition(0);
    });
    WebEngine().OnLoadFinished(browser_, this, [this](bool) {
        // The style that hides the bars belongs to the loaded document and goes with it, so it is
        // added again after every load. Presets without a height keep their scroll bars.
        if (device_.height > 0) HidePreviewScrollBars();
    });
    // Covers typing as well as setText, so the places that set the text need not fit the box
    // themselves.
    connect(EDT_IE_URL, &QLineEdit::textChanged, this, [this] { FitAddressBox(); });

    SetRulerUnit(static_cast<int>(foundation::ReadSettingInteger("View_Main", "Preview_ruler_MeassurmentItem", 0)));
    // The pane is not visible while it is being built, so the refresh inside SelectPreviewDevice
    // returns at once: choosing the saved device loads nothing yet.
    SelectPreviewDevice(foundation::ReadSettingString("View_Main", "Preview_Device_Screen", ""));
    ApplyPreviewWidth(device_.name);
}

// Applies a unit, or hides both rulers for a negative one, and brings the menu and the panel's
// size into line with it.
void TPreviewPane::SetRulerUnit(int unit) {
    rulerUnit_ = unit;
    for (QAction* a : Ruler_SubMenu->actions())
        if (a->isCheckable()) a->setChecked(a->data().toInt() == unit);
    const bool shown = unit >= 0;
    // A negative value must not be cast to a unit: hidden rulers keep the one they had.
    if (shown) {
        Ruler_H->SetUnit(static_cast<TPreviewRuler::Unit>(unit));
        Ruler_V->SetUnit(static_cast<TPreviewRuler::Unit>(unit));
    }
    Panel_Ruler_H->setVisible(shown);
    Panel_Ruler_V->setVisible(shown);
    // The strips are part of the panel's fixed size, so showing or hiding them changes it by 29
    // pixels each way.
    SizeBrowserPanel();
}

void TPreviewPane::BuildPreviewWidthMenu() {
    // The menu owns its actions, so clearing deletes the old ones together with their connections;
    // otherwise each opening would add the list again.
    IEWidth_SubMenu->clear();
    QAction* fitted = IEWidth_SubMenu->addAction(Q("dostosowana"));
    fitted->setObjectName("PopupMenu_IE_Client");
    connect(fitted, &QAction::triggered, this, [this] { ApplyPreviewWidth(""); });
    IEWidth_SubMenu->addSeparator();
    const auto& devices = ResponsiveDevices();
    for (size_t n = 0; n < devices.size(); ++n) {
        const TResponsiveDevice& d = devices[n];
        const std::string hint = std::to_string(d.width) + "x" + std::to_string(d.height);
        QAction* a = IEWidth_SubMenu->addAction(Q(d.name));
        // The index keeps the names apart when two presets have the same size: preset 2 at 360x640
        // becomes "IEWidth_SubMenu_2360x640".
        a->setObjectName(QString("IEWidth_SubMenu_%1%2").arg(n).arg(Q(hint)));
        a->setToolTip(Q(hint));
        // The lambda holds its own copy of the name, as it runs long after the loop.
        const std::string name = d.name;
        connect(a, &QAction::triggered, this, [this, name] { ApplyPreviewWidth(name); });
    }
}

void TPreviewPane::SelectPreviewDevice(const std::string& name) {
    // The qualifier is needed: without it the name would find this method, not the free function
    // that works out the new device from the current one and the name.
    device_ = app::SelectPreviewDevice(device_, name);
    // The button names the preset; the label adds only what the name does not say.
    BTN_IE_Width->setText(device_.name.empty() ? Q("dostosowana") : Q(device_.name));
    BTN_IE_WidthLBL->setText(Q(PreviewWidthLabel(device_)));
    SizeBrowserPanel();
    // The same page is usually still the target, so it goes through the blank page and is loaded
    // afresh at the new width. The panel has its new size by then.
    RefreshDynamicPreview(true);
}

void TPreviewPane::ApplyPreviewWidth(const std::string& name) {
    SelectPreviewDevice(name);
    if (device_.name.empty()) return;
    // A preset may be wider than the pane: scrolling back to the left shows the start of the page.
    // The fitted width returned earlier, as it fills the scroll area.
    SCB_DynBrowser->horizontalScrollBar()->setValue(0);
}

// Gives the panel the device's size plus the visible rulers, or lets it fill the pane. A 360 by
// 640 device with both rulers makes a panel of 389 by 669, which leaves the browser exactly 360 by
// 640.
void TPreviewPane::SizeBrowserPanel() {
    if (device_.name.empty() || device_.width <= 0) {
        // An earlier preset fixed both limits through setFixedSize. They must be opened again, or
        // the panel would keep that size although it is resizable.
        PNL_DynBrowser->setMinimumSize(0, 0);
        PNL_DynBrowser->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        SCB_DynBrowser->setWidgetResizable(true);
        return;
    }
    SCB_DynBrowser->setWidgetResizable(false);
    // isVisibleTo tells whether the strip would show if the panel did. isVisible would be false as
    // long as the pane itself is hidden, and the ruler's 29 pixels would be missing.
    const int rulerV = Panel_Ruler_V->isVisibleTo(PNL_DynBrowser) ? kRulerSize : 0;
    const int rulerH = Panel_Ruler_H->isVisibleTo(PNL_DynBrowser) ? kRulerSize : 0;
    // A preset without a height takes that of the viewport. This is a fixed number, so resizeEvent
    // has to compute it again.
    const int height = device_.height > 0 ? device_.height + rulerH : SCB_DynBrowser->viewport()->height();
    PNL_DynBrowser->setFixedSize(device_.width + rulerV, height);
}

void TPreviewPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A desktop width is as high as the pane.
    if (!device_.name.empty() && device_.height <= 0) SizeBrowserPanel();
}

void TPreviewPane::HidePreviewScrollBars() {
    // Only the bars are hidden, the page still scrolls. A document without a head gets the style
    // on its root element. The script runs in the page's own world, and the empty callback means
    // that no result is wanted.
    WebEngine().RunJavaScript(browser_,
        "(function(){var s=document.createElement('style');"
        "s.textContent='::-webkit-scrollbar{display:none}';"
        "(document.head||document.documentElement).appendChild(s);})();",
        false, {});
}

void TPreviewPane::FitAddressBox() {
    // The two extra characters and 32 pixels leave room for the cursor and the box's own margins.
    const int w = QFontMetrics(EDT_IE_URL->font()).horizontalAdvance(EDT_IE_URL->text() + " |") + 32;
    auto* bar = qobject_cast<QToolBar*>(EDT_IE_URL->parentWidget());
    const int room = bar ? bar->width() : width();
    // At x = 200 in a bar of 500, a text needing 400 pixels would end at 600, so the box shrinks
    // to 150. One needing 120 fits and gets the least ordinary width, 180.
    EDT_IE_URL->setFixedWidth(EDT_IE_URL->x() + w > room ? 150 : std::max(w, 180));
}

// Takes a global position because the mouse event comes from a child of the browser: each ruler
// maps it to its own coordinates, and the offsets between the widgets drop out.
void TPreviewPane::PNL_DynBrowserMouseMove(const QPoint& globalPos) {
    Ruler_H->SetHairLine(Ruler_H->mapFromGlobal(globalPos).x());
    Ruler_V->SetHairLine(Ruler_V->mapFromGlobal(globalPos).y());
}

bool TPreviewPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_ && event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            child->installEventFilter(this);
            // Without tracking, a widget gets mouse moves only while a button is held, and the
            // hair lines would stand still.
            child->setMouseTracking(true);
        }
    } else if (event->type() == QEvent::MouseMove && watched->parent() == browser_) {
        PNL_DynBrowserMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    if (watched == EDT_IE_URL) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            QPointer<QLineEdit> box = EDT_IE_URL;
            // Queued, because the line edit handles this event after the filter and may set its
            // own cursor and selection: selecting at once could be undone. The guarded pointer
            // covers a box deleted before the call runs.
            QMetaObject::invokeMethod(this, [box] { if (box) box->selectAll(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QString text = EDT_IE_URL->text().trimmed();
                if (!text.isEmpty()) ShowInEmbeddedPreview(text, text);
                // Enter ends here even when the box is empty, so the line edit does not see it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPreviewPane::FocusEditor() {
    if (window_ && window_->Editor()) window_->Editor()->setFocus();
}

// Brings `target` into the browser: another location is loaded, the same one is loaded again by
// way of the blank page or simply reloaded. `caption` is what the address box shows while the
// browser stays there. An empty target changes nothing.
void TPreviewPane::ShowInEmbeddedPreview(const QString& target, const QString& caption, bool throughBlank) {
    if (target.isEmpty()) return;
    // Showing a page can move the keyboard into the browser. The widget that had it is remembered
    // and gets it back at the end if it was lost.
    QWidget* focused = QApplication::focusWidget();
    const QString current = ComparableLocation(WebEngine().Url(browser_).toString());
    const QString wanted = ComparableLocation(UrlOf(target).toString());
    if (current != wanted) {
        WebEngine().Load(browser_, UrlOf(target));
    } else if (throughBlank) {
        // The blank page first, then the page again once it shows.
        auto connection = std::make_shared<QMetaObject::Connection>();
        const QUrl url = UrlOf(target);
        *connection = WebEngine().OnLoadFinished(browser_, this, [this, connection, url](bool) {
            // Must come before the load: that load finishes with the same signal, and a connection
            // still in place would load the page again without end.
            disconnect(*connection);
            WebEngine().Load(browser_, url);
        });
        WebEngine().Load(browser_, QUrl("about:blank"));
    } else {
        WebEngine().Reload(browser_);
    }
    // The handler of OnUrlChanged compares against this address to show the caption in place of
    // the location, which may be that of a copy.
    shownUrl_ = UrlOf(target);
    shownCaption_ = caption;
    EDT_IE_URL->setText(caption);
    EDT_IE_URL->setCursorPosition(0);
    if (focused && focused != QApplication::focusWidget()) focused->setFocus();
}

// Works out what to show for the active document and shows it, or closes the pane when there is
// nothing. Questions and errors about the target appear only with `byCommand`; an automatic
// refresh that meets such a problem leaves the page as it is.
void TPreviewPane::RefreshDynamicPreview(bool throughBlank, bool byCommand, bool mayAskToSave) {
    // The questions below run their own event loop, from which another refresh can start: busy_
    // turns it away. A hidden pane loads nothing.
    if (busy_ || !isVisible()) return;
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    TPreviewTarget target;
    busy_ = true;
    const documents::TFileObject* doc = docs.GetDocument(index);
    // The visual view shows the page itself.
    if (doc && doc->IsVisualMode()) {
        // busy_ is cleared on each early return; one that missed it would block all later
        // refreshes.
        busy_ = false;
        return;
    }
    if (doc) {
        // otherTypesAllowed_ holds the documents whose type the user has already agreed to
        // preview, so the question is not put again for them.
        TPreviewOptions options;
        options.previewOtherTypes =
            std::find(otherTypesAllowed_.begin(), otherTypesAllowed_.end(), doc) != otherTypesAllowed_.end();
        // The answer about saving a modified document holds for the pane's later refreshes.
        const auto prepare = [&] {
            TUnsavedChoice remembered = TUnsavedChoice::Ask;
            if (const auto known = unsavedChoice_.find(doc); known != unsavedChoice_.end()) remembered = known->second;
            // Saving may be asked about only in a refresh by command that also allows it. An
            // answer given earlier for this document goes in as `remembered`; Ask means there is
            // none.
            const TPreviewTarget t = PrepareRefreshTarget(docs, index, options, byCommand && mayAskToSave, remembered, [] {
                return foundation::AskQuestionDlg(kNotSavedPreviewCaption, kNotSavedPreviewQuestion, foundation::kAskYesNoCancel);
            });
            if (remembered != TUnsavedChoice::Ask) unsavedChoice_[doc] = remembered;
            return t;
        };
        target = prepare();
        const bool asks = target.problem == TPreviewProblem::NotHtml || target.problem == TPreviewProblem::NeedsMapping ||
                          target.problem == TPreviewProblem::BadAddress;
        if (asks && !byCommand) {
            // The pane keeps what it shows until the user asks.
            busy_ = false;
            return;
        }
        if (target.problem == TPreviewProblem::NotHtml) {
            const int answer = foundation::AskQuestionDlg(
                "Uwaga!",
                "Pliki tego typu mogą nie być poprawnie wyświetlane w podglądzie.\r\n\r\nCzy chcesz ustawić alternatywny dokument podglądu?",
                foundation::kAskYesNoCancel);
            // Answer 0 accepts the document as it is and remembers that; 1 opens the command for
            // choosing another document to preview. Any other answer, such as cancelling, changes
            // nothing.
            if (answer == 0) {
                otherTypesAllowed_.push_back(doc);
                options.previewOtherTypes = true;
                // `prepare` holds the options by reference, so this second call sees the flag that
                // was just set.
                target = prepare();
            } else if (answer == 1 && window_ && window_->HasHandler("MainMenu_Wyswietl_Set")) {
                if (QAction* a = window_->Action("MainMenu_Wyswietl_Set")) a->trigger();
            }
        } else if (target.problem == TPreviewProblem::NeedsMapping) {
            const int answer = foundation::AskQuestionDlg(
                "Przeglądanie dokumentu",
                "Aby przeglądać dokument otwarty z serwera FTP należy najpierw przypisać odpowiednie mapowanie pomiędzy serwerem FTP a adresem URL.\r\n\r\nCzy chcesz przypisać to mapowanie teraz?",
                foundation::kAskYesNo);
            // Only 1 leads to the settings. The target is not worked out again here, so a new
            // mapping counts from the next refresh.
            if (answer == 1 && window_ && window_->HasHandler("ACT_SettingsNetFTP"))
                if (QAction* a = window_->Action("ACT_SettingsNetFTP")) a->trigger();
        } else if (target.problem == TPreviewProblem::BadAddress) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wywołanie podglądu nie powiodło się! Adres URL jest nieprawidłowy.");
        }
    }
    // Cleared before the pane closes or shows the page, so a refresh started by either is not
    // turned away.
    busy_ = false;
    if (target.location.empty()) {
        // Nothing to show: the pane closes.
        if (QAction* a = window_ ? window_->Action("MMNU_View_MiniPreview") : nullptr) {
            // Triggering a checkable action flips it. Checking it first makes sure that the flip
            // ends in unchecked, whatever the state was before.
            a->setChecked(true);
            a->trigger();
        }
        return;
    }
    ShowInEmbeddedPreview(platform::AnsiToQString(target.location), platform::AnsiToQString(target.shownName), throughBlank);
}

void TPreviewPane::PrintPreviewPage() {
    // printer_ is set while a print is running, so a second one cannot start and replace the
    // printer in use.
    if (WebEngine().Url(browser_).isEmpty() || printer_) return;
    auto printer = std::make_shared<QPrinter>();
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(Q("Wydrukuj"));
    // After a cancel the local pointer frees the printer, and printer_ stays empty for the next
    // try.
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The engine prints in the background: the printer lives until it has finished.
    printer_ = printer;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = WebEngine().OnPrintFinished(browser_, this, [this, connection](bool) {
        // Every print makes its own connection, so each is removed after one use. Clearing
        // printer_ then allows the next print.
        disconnect(*connection);
        printer_.reset();
    });
    // Started only after the signal is connected and printer_ holds the printer, so the end of the
    // print cannot be missed.
    WebEngine().Print(browser_, printer.get());
}

// Opens the shown page for editing in one of three ways: a web page's source becomes a new
// document, a preview copy leads back to the editor, and any other local file is opened like a
// dropped one.
void TPreviewPane::OpenShownPage() {
    const QUrl url = WebEngine().Url(browser_);
    if (url.isEmpty() || url.toString() == "about:blank") return;
    if (!url.isLocalFile()) {
        // A page from the web: its source becomes a new document.
        QPointer<TPreviewPane> self = this;
        // The source arrives later, when the pane may already be gone: the guarded pointer is then
        // null and nothing is opened.
        WebEngine().ToHtml(browser_, [self](const QString& html) {
            if (!self) return;
            documents::FileObjects().NewDocumentFromText(platform::QStringToAnsi(html), true);
            WebEngine().Load(self->browser_, QUrl("about:blank"));
        });
        return;
    }
    const QString path = url.toLocalFile();
    const QString folder = platform::AnsiToQString(PreviewFolder());
    // A copy is known by the mark in its name or by lying in the preview folder. The test for an
    // empty folder matters, since every path starts with an empty string and no local file would
    // ever be opened.
    if (path.contains("~vrltmp", Qt::CaseInsensitive) || (!folder.isEmpty() && path.startsWith(folder))) {
        // The preview copy of an open document: the document is already in the editor.
        FocusEditor();
        return;
    }
    if (window_) window_->OpenDroppedFiles({QUrl::fromLocalFile(path)});
}

} // namespace app
