// The document tab bar (TTBTab): one tab per open document, in the order of the document list,
// which it mirrors (captions, icons, hints); mouse actions act on the list (new document on the
// empty area, closing with the middle button or the close button, the tab menu, drag to reorder).
#pragma once

#include <functional>
#include <vector>

#include <QIcon>
#include <QTabBar>
#include <QWidget>

#include "foundation/ansi_string.h"

class QMenu;
class QFrame;
class QVBoxLayout;

namespace documents {

class TFileObjects;
class TTBTab;

// Tab icons (numbers in the bar's image list).
inline constexpr int kTabIconLocalSaved = 33, kTabIconLocalModified = 32, kTabIconRemoteSaved = 36,
                     kTabIconRemoteModified = 35, kTabIconBusy = 55;

// The bar's tabs seen as a list of names.
class TMyStringList {
public:
    explicit TMyStringList(TTBTab& owner) : owner_(owner) {}
    void Add(const foundation::AnsiString& caption);
    void AddTab(const foundation::AnsiString& caption, const foundation::AnsiString& fileName, bool remote);
    void Delete(int index);
    int TabCount() const;
    int GetTabIndex() const;
    void SetTabIndex(int index);
    void SetTabImage(int index, int icon);
    void SetModifiedImage(int index, bool modified);
    void SetBusyImage(int index, bool busy);
    void SetTabCaption(int index, const foundation::AnsiString& caption);

private:
    TTBTab& owner_;
};

// The tab set inside the bar: hit tests, the drag and the hints.
class TTabSet : public QTabBar {
public:
    explicit TTabSet(TTBTab& owner);
    // The tab painted as the drop place during a drag; -1 when none.
    int DropHighlight() const { return dropHighlight_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TTBTab& owner_;
    int dragFrom_ = -1;
    QPoint pressAt_;
    bool dragging_ = false;
    int dropHighlight_ = -1;
};

class TTBTab : public QWidget {
public:
    explicit TTBTab(TFileObjects& list, QWidget* parent = nullptr);
    ~TTBTab() override;

    TMyStringList& Tabs() { return tabs_; }
    TTabSet* TabSet() const { return tabSet_; }
    QFrame* Spacer() const { return spacer_; }
    QWidget* TopMargin() const { return margin_; }
    TFileObjects& List() const { return list_; }

    void SetImageList(std::vector<QIcon> images);
    int TabImage(int index) const;
    void RebuildTabs();
    void RefreshTabRange(int from, int to);
    // Follows the list: called whenever the list reports a change (AttachToList chains it
    // into the list's OnListChanged; the bar's destruction puts the previous handler back).
    void SyncWithList();
    void AttachToList();
    void SetSpacer(bool visible, const QColor& colour);
    void SetMarginAlign(Qt::Alignment alignment);
    void SetTabCursor(const QCursor& cursor);
    void ApplyTabColors(const QColor& colour);
    void RestyleTabs() { RebuildTabs(); }

    // The caption as it fits the bar: cut to half the bar's width and "..." when too wide,
    // its "&" doubled so the tab shows the name as written.
    QString ShortCaption(const QString& caption) const;
    // The hint of a document's tab: name, title, size and the encoding/to-do/scheme line.
    QString HintForTab(int index) const;

    std::function<void()> OnChange;
    std::function<void(int newIndex)> OnBeforeChange;
    // The tab menu; opened by a right click on a tab, after OnBeforePopUp learnt the tab.
    QMenu* PopUpMenu = nullptr;
    std::function<void(int tab)> OnBeforePopUp;
    int RmbClickedTabIndex() const { return rmbClickedTabIndex_; }
    bool AddingTab = false;

protected:
    // The captions are cut to the bar's width: a new width cuts them anew.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TMyStringList;
    friend class TTabSet;
    void AddTabItem(const QString& caption, int icon);
    void FillTab(int index);
    void ChangeTab(int index);

    TFileObjects& list_;
    TMyStringList tabs_;
    TTabSet* tabSet_ = nullptr;
    QFrame* spacer_ = nullptr;
    QWidget* margin_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<QIcon> images_;
    int rmbClickedTabIndex_ = -1;
    bool attached_ = false;
    std::function<void(TFileObjects&)> previousListChanged_;
    int lastHintedTab_ = -1;
};

} // namespace documents
