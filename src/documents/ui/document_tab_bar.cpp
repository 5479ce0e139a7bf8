// The document tab bar (TTBTab).
#include "documents/ui/document_tab_bar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/encodings.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace documents {

using foundation::AnsiString;

namespace {

// Keeps a row of tabs in step with the document list and turns mouse actions into calls on that
// list. AttachToList hooks into the list's change notice, and SyncWithList then rebuilds or
// refreshes the tabs from the list. User actions go the other way, as calls such as
// SelectDocument, CloseDocument and MoveDocument. Tab indexes are used directly as document
// indexes, so both must keep the same order. AddingTab is shared by the three classes and marks
// changes made by code, so that ChangeTab does not pass them on as user selections.
constexpr int kDragDistance = 20;

// Names and titles as the user reads them: characters outside the code page are kept in the
// program's text as references.
QString DocumentTabBarQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }

// The Polish UTF-8 source text is itself the lookup key, so editing a literal here also detaches
// it from its translation.
QString DocumentTabBarTr(const char* utf8) { return QCoreApplication::translate("Vorlan", utf8); }

// Read from the settings on each call and not cached, so that RebuildTabs picks up a changed
// option.
bool ShowCloseButtons() { return foundation::ReadSettingBool("Editor", "ShowCloseButtonOnTabs", true); }

int IconFor(bool remote, bool modified)
{
    if (remote)
        return modified ? kTabIconRemoteModified : kTabIconRemoteSaved;
    return modified ? kTabIconLocalModified : kTabIconLocalSaved;
}

} // namespace

// ---- TMyStringList

void TMyStringList::Add(const AnsiString& caption) { owner_.AddTabItem(DocumentTabBarQ(caption), kTabIconLocalSaved); }

// The file name argument is not used: the remote flag alone picks the icon, and a new tab starts
// with a "saved" one.
void TMyStringList::AddTab(const AnsiString& caption, const AnsiString&, bool remote)
{
    owner_.AddTabItem(DocumentTabBarQ(caption), remote ? kTabIconRemoteSaved : kTabIconLocalSaved);
}

// Removes only the tab, not the document. Removing the current tab makes Qt select a neighbour and
// emit currentChanged; AddingTab is raised meanwhile so that ChangeTab does not select that
// neighbour in the list. The old value is put back rather than false, because a caller may already
// have raised the flag.
void TMyStringList::Delete(int index)
{
    if (index < 0 || index >= TabCount())
        return;
    const bool adding = owner_.AddingTab;
    owner_.AddingTab = true;
    owner_.tabSet_->removeTab(index);
    owner_.AddingTab = adding;
}

int TMyStringList::TabCount() const { return owner_.tabSet_->count(); }

int TMyStringList::GetTabIndex() const { return TabCount() == 0 ? -1 : owner_.tabSet_->currentIndex(); }

// An index out of range, -1 included, leaves the selection as it is. A real change emits
// currentChanged and so runs ChangeTab, unless the caller has raised AddingTab.
void TMyStringList::SetTabIndex(int index)
{
    if (index != -1 && index < TabCount() && index >= 0)
        owner_.tabSet_->setCurrentIndex(index);
}

void TMyStringList::SetTabImage(int index, int icon)
{
    if (index < 0 || index >= TabCount())
        return;
    // The number is kept in the tab's data even when no image exists for it, so that SetImageList
    // can apply the right icon once the images arrive, and SyncWithList can recognise a busy tab.
    owner_.tabSet_->setTabData(index, icon);
    const auto& images = owner_.images_;
    owner_.tabSet_->setTabIcon(index, icon >= 0 && icon < static_cast<int>(images.size()) ? images[icon] : QIcon());
}

void TMyStringList::SetModifiedImage(int index, bool modified)
{
    if (index < 0 || index >= TabCount())
        return;
    // The path comes from the list at the same index, so the tabs must already match the list's
    // order when this is called.
    SetTabImage(index, IconFor(foundation::IsRemotePath(owner_.list_.GetFileName(index)), modified));
}

// Only sets the busy icon; with false nothing changes. The icon stays until SetModifiedImage,
// SetTabImage or FillTab replaces it, as SyncWithList skips busy tabs while the captions are
// unchanged.
void TMyStringList::SetBusyImage(int index, bool busy)
{
    if (busy)
        SetTabImage(index, kTabIconBusy);
}

void TMyStringList::SetTabCaption(int index, const AnsiString& caption)
{
    if (index < 0 || index >= TabCount())
        return;
    owner_.tabSet_->setTabText(index, owner_.ShortCaption(DocumentTabBarQ(caption)));
}

// ---- TTabSet

TTabSet::TTabSet(TTBTab& owner) : QTabBar(&owner), owner_(owner)
{
    setMouseTracking(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
}

void TTabSet::mousePressEvent(QMouseEvent* event)
{
    // With an empty list every button is ignored, so a click on the bare bar creates a document
    // only when at least one is open already.
    TFileObjects& list = owner_.List();
    if (list.GetCount() == 0)
        return;
    const int tab = tabAt(event->position().toPoint());
    switch (event->button()) {
    case Qt::LeftButton:
        if (tab < 0) {
            list.NewDocument();
            return;
        }
        // The press only arms a drag; mouseMoveEvent starts it once the pointer has gone far
        // enough. The base class still gets the press, so that the tab is selected as usual.
        dragFrom_ = tab;
        pressAt_ = event->position().toPoint();
        dragging_ = false;
        QTabBar::mousePressEvent(event);
        return;
    case Qt::RightButton:
        // Stored even when it is -1, for a click beside the tabs. The menu opens with popup(),
        // which returns at once, so its actions must find the clicked tab here later.
        owner_.rmbClickedTabIndex_ = tab;
        if (tab >= 0 && owner_.PopUpMenu) {
            if (owner_.OnBeforePopUp)
                owner_.OnBeforePopUp(tab);
            owner_.PopUpMenu->popup(event->globalPosition().toPoint());
        }
        return;
    case Qt::MiddleButton:
        if (tab >= 0)
            list.CloseDocument(tab, false);
        return;
    default:
        QTabBar::mousePressEvent(event);
    }
}

void TTabSet::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (dragFrom_ >= 0 && (event->buttons() & Qt::LeftButton)) {
        // The distance is horizontal plus vertical: 12 pixels across and 8 down make 20 and start
        // the drag, while 12 and 7 do not. Smaller movements remain an ordinary click.
        if (!dragging_ && (at - pressAt_).manhattanLength() >= kDragDistance)
            dragging_ = true;
        if (dragging_) {
            const int over = tabAt(at);
            if (over != dropHighlight_) {
                dropHighlight_ = over;
                update();
            }
            return;  // the tabs move only on the drop, through the list
        }
    }
    const int tab = tabAt(at);
    // The hint is built when the pointer reaches a different tab, not on each move, since
    // HintForTab gathers several values from the list. RebuildTabs resets the remembered index so
    // that hints are built again.
    if (tab >= 0 && tab != owner_.lastHintedTab_) {
        owner_.lastHintedTab_ = tab;
        setTabToolTip(tab, owner_.HintForTab(tab));
    }
    QTabBar::mouseMoveEvent(event);
}

void TTabSet::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken before the drag state is cleared below. The document to move is the list's active one;
    // dragFrom_ serves only to arm the drag.
    const bool dropped = dragging_ && event->button() == Qt::LeftButton;
    const int from = owner_.List().GetActiveIndex();
    const int to = tabAt(event->position().toPoint());
    dragFrom_ = -1;
    dragging_ = false;
    if (dropHighlight_ != -1) {
        dropHighlight_ = -1;
        update();
    }
    if (dropped) {
        // A drop beside the tabs or on the tab's own place moves nothing.
        if (to >= 0 && from >= 0 && to != from)
            owner_.List().MoveDocument(from, to);
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

void TTabSet::enterEvent(QEnterEvent* event)
{
    QTabBar::enterEvent(event);
    // OnChange is called here without any tab change, so its handler must cope with repeated calls
    // for the same tab.
    if (!owner_.AddingTab && owner_.OnChange)
        owner_.OnChange();
}

void TTabSet::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
    if (dropHighlight_ < 0)
        return;
    // Painted after the base class so that the half-transparent white (140 of 255) lies over the
    // finished tab and its caption still shows through.
    QPainter painter(this);
    painter.fillRect(tabRect(dropHighlight_), QColor(255, 255, 255, 140));
}

// ---- TTBTab

TTBTab::TTBTab(TFileObjects& list, QWidget* parent) : QWidget(parent), list_(list), tabs_(*this)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    margin_ = new QWidget(this);
    margin_->setObjectName("PNL_TopTabsMargin");
    margin_->setFixedHeight(2);
    tabSet_ = new TTabSet(*this);
    tabSet_->setObjectName("TAB_DocumentsNew");
    spacer_ = new QFrame(this);
    spacer_->setObjectName("PNL_TabsSpacer");
    spacer_->setFixedHeight(3);
    spacer_->setAutoFillBackground(true);
    layout_->addWidget(margin_);
    layout_->addWidget(tabSet_);
    layout_->addWidget(spacer_);
    tabSet_->setTabsClosable(ShowCloseButtons());
    // ChangeTab runs for changes by the user and by code alike; AddingTab is what tells them
    // apart.
    QObject::connect(tabSet_, &QTabBar::currentChanged, this, [this](int index) { ChangeTab(index); });
    QObject::connect(tabSet_, &QTabBar::tabCloseRequested, this, [this](int index) {
        // Only the active document's tab closes; the bar never removes a tab itself.
        if (index == list_.GetActiveIndex())
            list_.CloseDocument(index, false);
    });
}

TTBTab::~TTBTab()
{
    // The handler installed by AttachToList holds a pointer to this bar, so it must leave the list
    // before the bar is gone. The list must therefore outlive the bar.
    if (attached_)
        list_.OnListChanged = std::move(previousListChanged_);
}

void TTBTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Stops at the shorter of the two, so a resize while the tabs and the list differ in length
    // reads past neither.
    for (int i = 0; i < tabs_.TabCount() && i < list_.GetCount(); ++i)
        tabSet_->setTabText(i, ShortCaption(DocumentTabBarQ(list_.GetTabCaption(i))));
}

void TTBTab::SetImageList(std::vector<QIcon> images)
{
    images_ = std::move(images);
    for (int i = 0; i < tabs_.TabCount(); ++i)
        tabs_.SetTabImage(i, TabImage(i));
}

int TTBTab::TabImage(int index) const
{
    const QVariant data = tabSet_->tabData(index);
    return data.isValid() ? data.toInt() : -1;
}

QString TTBTab::ShortCaption(const QString& caption) const
{
    // Example with a bar 400 wide: a caption of 350 still fits, as 350 + 50 = 400. One of 351 is
    // cut until it measures at most 150, since 150 + 50 is half the bar, and then gets the dots,
    // which are not measured. On a very narrow bar only the dots remain.
    const QFontMetrics metrics = tabSet_->fontMetrics();
    // The tab set fills the bar.
    const int width = this->width();
    if (metrics.horizontalAdvance(caption) + 50 <= width)
        return platform::PlainCaption(caption);
    QString cut = caption;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) + 50 > width / 2)
        cut.chop(1);
    return platform::PlainCaption(cut + "...");
}

void TTBTab::AddTabItem(const QString& caption, int icon)
{
    const bool adding = AddingTab;
    AddingTab = true;
    const int index = tabSet_->addTab(ShortCaption(caption));
    tabs_.SetTabImage(index, icon);
    AddingTab = adding;
}

void TTBTab::FillTab(int index)
{
    tabSet_->setTabText(index, ShortCaption(DocumentTabBarQ(list_.GetTabCaption(index))));
    tabs_.SetTabImage(index, IconFor(foundation::IsRemotePath(list_.GetFileName(index)), list_.IsModified(index)));
    tabSet_->setTabToolTip(index, QString());
}

// Drops all tabs and makes them anew from the list, which also replaces busy icons with saved or
// modified ones. The former index is selected again if it still exists; choosing the list's active
// document is left to SyncWithList.
void TTBTab::RebuildTabs()
{
    const bool adding = AddingTab;
    AddingTab = true;
    const int selected = tabs_.GetTabIndex();
    tabSet_->setUpdatesEnabled(false);
    while (tabSet_->count() > 0)
        tabSet_->removeTab(tabSet_->count() - 1);
    tabSet_->setTabsClosable(ShowCloseButtons());
    for (int i = 0; i < list_.GetCount(); ++i) {
        tabSet_->addTab(QString());
        FillTab(i);
    }
    tabs_.SetTabIndex(selected);
    tabSet_->setUpdatesEnabled(true);
    lastHintedTab_ = -1;
    const bool dark = foundation::ReadSettingBool("Editor", "isDarkMode", true);
    QPalette palette = spacer_->palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x27, 0x27, 0x27) : palette.color(QPalette::Base));
    spacer_->setPalette(palette);
    AddingTab = adding;
}

// For a document moved from one place to another: only the tabs between the two positions changed.
// A move from 1 to 3 refills tabs 1, 2 and 3 and selects 3. Positions outside the tabs, or equal
// ones, do nothing.
void TTBTab::RefreshTabRange(int from, int to)
{
    const int count = tabs_.TabCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    const bool adding = AddingTab;
    AddingTab = true;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        FillTab(i);
    tabs_.SetTabIndex(to);
    AddingTab = adding;
}

void TTBTab::SyncWithList()
{
    // The captions are compared in their shortened form, as that is what the tabs hold. Any
    // difference in number or text leads to a full rebuild; otherwise only the icons are renewed,
    // which avoids flicker and keeps the busy ones.
    bool same = tabs_.TabCount() == list_.GetCount();
    for (int i = 0; same && i < list_.GetCount(); ++i)
        same = tabSet_->tabText(i) == ShortCaption(DocumentTabBarQ(list_.GetTabCaption(i)));
    if (!same) {
        RebuildTabs();
    } else {
        for (int i = 0; i < list_.GetCount(); ++i)
            if (TabImage(i) != kTabIconBusy)
                tabs_.SetModifiedImage(i, list_.IsModified(i));
    }
    const bool adding = AddingTab;
    AddingTab = true;
    tabs_.SetTabIndex(list_.GetActiveIndex());
    AddingTab = adding;
}

void TTBTab::AttachToList()
{
    // Hooks in only once; a second call would store the bar's own handler as the previous one, and
    // that would then call itself without end. Later calls just synchronise.
    if (!attached_) {
        previousListChanged_ = list_.OnListChanged;
        list_.OnListChanged = [this](TFileObjects& list) {
            if (previousListChanged_)
                previousListChanged_(list);
            SyncWithList();
        };
        attached_ = true;
    }
    SyncWithList();
}

void TTBTab::ChangeTab(int index)
{
    if (AddingTab)
        return;
    // OnBeforeChange runs while the list still has the old document active, OnChange after the
    // selection. A tab the list already has active is not selected again.
    if (OnBeforeChange)
        OnBeforeChange(index);
    if (index >= 0 && index != list_.GetActiveIndex())
        list_.SelectDocument(index);
    if (OnChange)
        OnChange();
}

void TTBTab::SetSpacer(bool visible, const QColor& colour)
{
    QPalette palette = spacer_->palette();
    palette.setColor(QPalette::Window, colour);
    spacer_->setPalette(palette);
    spacer_->setVisible(visible);
}

void TTBTab::SetMarginAlign(Qt::Alignment alignment)
{
    // With the margin taken out, the layout holds the tab set at 0 and the spacer at 1, so
    // inserting at 2 puts it below both and at 0 above both.
    layout_->removeWidget(margin_);
    layout_->insertWidget(alignment & Qt::AlignBottom ? 2 : 0, margin_);
}

void TTBTab::SetTabCursor(const QCursor& cursor) { tabSet_->setCursor(cursor); }

void TTBTab::ApplyTabColors(const QColor& colour)
{
    // The plain average of the channels decides between black and white text: (200, 180, 160)
    // gives 180, above 127, so black. The dark-mode grey 0x27 gives 39 and has its own font
    // colours below.
    const int brightness = (colour.red() + colour.green() + colour.blue()) / 3;
    const bool dark = colour == QColor(0x27, 0x27, 0x27);
    const QColor window = palette().color(QPalette::Base);
    const QColor unselected = brightness > 127 ? window : QColor(Qt::white);
    QColor font = brightness > 127 ? QColor(Qt::black) : QColor(Qt::white);
    QColor selectedFont = font;
    if (dark) {
        selectedFont = Qt::white;
        font = palette().color(QPalette::Dark);
    }
    tabSet_->setStyleSheet(QString("QTabBar::tab { background: %1; color: %2; }"
                                   "QTabBar::tab:selected, QTabBar::tab:hover { background: %3; color: %4; "
                                   "font-weight: bold; }")
                               .arg(unselected.name(), font.name(), colour.name(), selectedFont.name()));
}

QString TTBTab::HintForTab(int index) const
{
    // An index without a document gives an empty hint, and the list calls below rely on this
    // check.
    const TFileObject* doc = list_.GetDocument(index);
    if (!doc)
        return {};
    const AnsiString name = foundation::IsRemotePath(doc->FileName) ? foundation::NormalizeRemoteUrl(doc->FileName, true)
                                                                    : doc->FileName;
    const AnsiString title = list_.GetTitle(index);
    QString hint = DocumentTabBarQ(ShownFileName(name)) + "\r\n";
    if (!title.empty())
        hint += DocumentTabBarTr("Tytuł") + ": " + DocumentTabBarQ(title) + "\r\n";
    hint += DocumentTabBarTr("Rozmiar") + ": " + DocumentTabBarQ(FormatFileSize(list_.GetTextLength(index), true)) + "\r\n";
    hint += DocumentTabBarTr("Kodowanie: ") + DocumentTabBarTr(foundation::GetEncodingDisplayName(doc->OpenedEncoding).c_str()) +
            DocumentTabBarTr("; Liczba zadań: ") + QString::number(doc->TodoItems.size()) +
            DocumentTabBarTr("; Kolorowanie: ") + DocumentTabBarQ(doc->SchemeName);
    return hint;
}

} // namespace documents
