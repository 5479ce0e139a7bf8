// The View menu's commands (TMainFormx): full screen, moving between documents, how open documents
// are named, the window state, and what runs before every command (the template chord and the
// routing of F2 to the focused panel).
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include "app/data_module.h"
#include "app/template_hot_keys.h"
#include "app/ui/doc_info_window.h"
#include "app/ui/explorer_panel.h"
#include "documents/document_ui.h"
#include "documents/ui/document_info_window.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace app {

namespace {

constexpr const char* kChordWaiting = "Oczekiwanie na wprowadzenie skrótu klawiszowego szablonu";

// While the chord waits, every key combination is offered to the templates first.
class TChordKeyFilter : public QObject {
public:
    // The callback returns true when it has used the key combination; the filter then keeps that
    // key from the document.
    TChordKeyFilter(QObject* parent, std::function<bool(const std::string&)> offer)
        : QObject(parent), offer_(std::move(offer)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends ShortcutOverride before it matches shortcuts, so the template gets the
        // combination ahead of a command bound to the same keys.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
            case Qt::Key_CapsLock:
                // A modifier alone is not a combination yet. For Ctrl+K the first event, Ctrl,
                // passes through, and only the second is offered, as "Ctrl+K".
                return false;
            default:
                break;
            }
            const QKeySequence keys(key->keyCombination());
            // The callback may end the chord and schedule this filter for deletion. The members
            // used below are still valid only because that deletion is deferred.
            if (offer_(keys.toString(QKeySequence::PortableText).toStdString())) {
                key->accept();
                // The key that named the template is not typed into the document.
                swallow_ = key->key();
                return true;
            }
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && swallow_ &&
            static_cast<QKeyEvent*>(event)->key() == swallow_) {
            if (event->type() == QEvent::KeyRelease) swallow_ = 0;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const std::string&)> offer_;
    // Key whose press and release are to be dropped; 0 means none.
    int swallow_ = 0;
};

} // namespace

void TMainFormx::InstallViewHandlers() {
    // The document information window: one at a time, brought forward with the asked page.
    auto docInfo = [this](int page) {
        // From the explorer's file list: the selected file's information.
        TExplorer_Frame* explorer = ExplorerFrame();
        // Focus is read before the window is shown, as showing it can take the focus away from the
        // list.
        const bool fromList = explorer && explorer->FileListHasFocus();
        const AnsiString file = fromList ? explorer->SelectedInfoFile() : AnsiString();
        ShowDocInfoWindow(this, page, [this](const char* action) { RunAction(action); },
                          [this](documents::ui::TDocInfo_DLG& window) {
                              if (QAction* a = Action("MMNU_DocInfo_Show")) {
                                  // The action's data is 1 while the window exists and goes back
                                  // to 0 when it is destroyed.
                                  a->setData(1);
                                  connect(&window, &QObject::destroyed, a, [a] { a->setData(0); });
                              }
                          });
        SetDocInfoTarget(fromList, file);
    };
    handlers_["MMNU_DocInfo_Show"] = [docInfo] { docInfo(documents::ui::TDocInfo_DLG::pgGeneral); };
    // This callback is handed outside the window and could outlive it, while docInfo holds a bare
    // this; the QPointer is checked before docInfo is used.
    SetDocInfoCommand([docInfo, alive = QPointer<TMainFormx>(this)](int page) {
        if (alive) docInfo(page);
    });
    handlers_["MMNU_Show_DocInfo_Bookmarks2"] = [docInfo] { docInfo(documents::ui::TDocInfo_DLG::pgBookmarks); };
    handlers_["MMNU_Show_DocInfo_Todo2"] = [docInfo] { docInfo(documents::ui::TDocInfo_DLG::pgTodo); };
    handlers_["MMNU_View_FullScreen"] = [this] {
        if (Action("MMNU_View_FullScreen")->isChecked())
            EnterFullScreen();
        else
            LeaveFullScreen();
    };
    handlers_["BTN_First"] = [] { if (Docs().GetCount() > 0) Docs().SelectDocument(0); };
    handlers_["BTN_Last"] = [] { if (Docs().GetCount() > 0) Docs().SelectDocument(Docs().GetCount() - 1); };
    handlers_["MainMenu_Wyswietl_Nastepny"] = [] {
        if (Docs().GetCount() > 1) Docs().SelectNextDocument(!foundation::IntelligentDocumentSwitching);
    };
    handlers_["MainMenu_Wyswietl_Poprzedni"] = [] {
        if (Docs().GetCount() > 1) Docs().SelectPrevDocument(!foundation::IntelligentDocumentSwitching);
    };
    handlers_["BTN_Next"] = [this] { SelectRelative(1); };

    // Makes the handler for one naming mode: it sets the option, stores it and refreshes the
    // editor actions.
    auto namingMode = [this](int mode) {
        return [this, mode] {
            foundation::OpenFilesListMode = mode;
            foundation::WriteSettingInteger("Main", "OpenFilesListMode", mode);
            UpdateEditorActions();
        };
    };
    const char* namingActions[] = {"ACT_OpenDocs_Filenames", "ACT_OpenDocs_ProjectNames", "ACT_OpenDocs_Titles"};
    auto* naming = new QActionGroup(this);
    // Modes count from 1 and the array from 0, so mode 3 takes entry 2. The three actions must
    // already exist, as they are used without a check. A mode outside 1 to 3 checks none of them.
    for (int mode = 1; mode <= 3; ++mode) {
        handlers_[namingActions[mode - 1]] = namingMode(mode);
        QAction* action = Action(namingActions[mode - 1]);
        naming->addAction(action);
        action->setChecked(foundation::OpenFilesListMode == mode);
    }

    handlers_["ACT_MaximizeWindow"] = [this] { showMaximized(); };
    handlers_["ACT_MinimizeWindow"] = [this] { showMinimized(); };
    handlers_["ACT_RestoreWindow"] = [this] { showNormal(); };
    handlers_["OLDBTN_NowyClick"] = [this] {
        documents::RefreshDocumentUi(Docs());
        BTN_NewClick();
    };
    // Registered only if a lookup is already set at this point, so the lookup has to be installed
    // first.
    if (GetTemplateHotKeyLookup()) handlers_["MMNU_Activate_MakroCodes"] = [this] { StartTemplateChord(); };
}

void TMainFormx::SelectRelative(int step) {
    const int count = Docs().GetCount();
    if (count < 2) return;
    const int current = std::max(Docs().GetActiveIndex(), 0);
    // Wraps at both ends. With 5 documents, step 1 from index 4 gives 10 % 5 = 0, and step -1 from
    // index 0 gives 4; adding count keeps the left side from going negative. With no active
    // document it counts from the first.
    Docs().SelectDocument((current + step + count) % count);
}

bool TMainFormx::IsFullScreenView() const {
    return Action("MMNU_View_FullScreen")->isChecked();
}

void TMainFormx::EnterFullScreen() {
    // A second call would find everything hidden already; returning here keeps the list that
    // LeaveFullScreen restores from.
    if (!hiddenByFullScreen_.empty()) return;
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (!bar->isHidden()) hiddenByFullScreen_.push_back(bar);
    }
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (!dock->isHidden()) hiddenByFullScreen_.push_back(dock);
    }
    for (QWidget* w : hiddenByFullScreen_) w->hide();
    // Keeps the action in step when the call does not come from it, since IsFullScreenView has no
    // other source than this mark.
    Action("MMNU_View_FullScreen")->setChecked(true);
    SyncPanelChecks();
    SyncToolbarMenuChecks();
}

void TMainFormx::LeaveFullScreen() {
    // Only what EnterFullScreen hid comes back; panels that were hidden before stay hidden.
    // Emptying the list afterwards allows the next entry.
    for (QWidget* w : hiddenByFullScreen_) w->show();
    hiddenByFullScreen_.clear();
    Action("MMNU_View_FullScreen")->setChecked(false);
    SyncPanelChecks();
    SyncToolbarMenuChecks();
}

void TMainFormx::AddF2Route(QWidget* control, std::function<void()> handler) {
    f2Routes_.emplace_back(control, std::move(handler));
}

// Returns true when the command has been dealt with and should not run. The waiting chord comes
// first, then commandRoute_, and last the F2 routes.
bool TMainFormx::PreExecute(const std::string& name) {
    QAction* action = Action(name);
    if (!action) return false;
    const QList<QKeySequence> keys = action->shortcuts();
    if (chordActive_ && !keys.isEmpty() && name != "MMNU_Activate_MakroCodes") {
        // The chord swallows every command that has a shortcut, template or not.
        const auto& lookup = GetTemplateHotKeyLookup();
        // Only the first shortcut is looked up. If it names no template, the command is still
        // swallowed and the chord goes on waiting. The starting command is exempt above, so it can
        // restart the wait.
        if (lookup && lookup(keys.front().toString(QKeySequence::PortableText).toStdString())) EndTemplateChord();
        return true;
    }
    if (commandRoute_ && commandRoute_(name)) return true;
    if (!keys.contains(QKeySequence(Qt::Key_F2))) return false;
    QWidget* focused = QApplication::focusWidget();
    // Qt reports no focus widget while the application is inactive; the window's own last focused
    // child is used instead.
    if (!focused) focused = focusWidget();
    // Routes are tried in the order they were added, and the first control that has the focus or
    // contains the focused widget wins.
    for (const auto& [control, handler] : f2Routes_) {
        if (control && focused && (control == focused || control->isAncestorOf(focused))) {
            handler();
            return true;
        }
    }
    return false;
}

void TMainFormx::StartTemplateChord() {
    if (!TIM_MacroHotkey) {
        if (TDataMod* dataModule = TDataMod::Instance()) {
            // The data module's timer is used as it is, with no connection made here.
            TIM_MacroHotkey = dataModule->TIM_MacroHotkey();
        } else {
            TIM_MacroHotkey = new QTimer(this);
            TIM_MacroHotkey->setObjectName("TIM_MacroHotkey");
            TIM_MacroHotkey->setSingleShot(true);
            connect(TIM_MacroHotkey, &QTimer::timeout, this, [this] { EndTemplateChord(); });
        }
    }
    chordActive_ = true;
    LBL_Status_Help->setText(Q(kChordWaiting));
    // The setting is in seconds: 3 by default gives 3000 ms, and 0 or less is raised to 1000 ms.
    // Starting a running timer begins the wait anew.
    TIM_MacroHotkey->start(1000 * std::max(1, foundation::ReadSettingInteger("Main", "MacroCode_SecondHotKey_TimeOut", 3)));
    if (!chordFilter_) {
        chordFilter_ = new TChordKeyFilter(this, [this](const std::string& keys) {
            const auto& lookup = GetTemplateHotKeyLookup();
            if (!chordActive_ || !lookup || !lookup(keys)) return false;
            EndTemplateChord();
            return true;
        });
        // Installed on the application so that it sees keys for whichever widget has the focus.
        // The check above keeps a repeated start from adding a second filter.
        qApp->installEventFilter(chordFilter_);
    }
}

void TMainFormx::EndTemplateChord() {
    chordActive_ = false;
    // A message that has replaced the waiting text in the meantime is left in place.
    if (LBL_Status_Help->text() == Q(kChordWaiting)) LBL_Status_Help->clear();
    if (TIM_MacroHotkey) TIM_MacroHotkey->stop();
    if (chordFilter_) {
        // Gone once the key event in progress is delivered: it still swallows that key.
        chordFilter_->deleteLater();
        chordFilter_ = nullptr;
    }
}

} // namespace app
