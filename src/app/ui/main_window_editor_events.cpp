// The editor's events in the main window (TMainFormx): files dropped from outside, gutter clicks
// setting numbered bookmarks, and the context menu, for every editor of the frame.
#include "app/ui/main_window.h"
#include "documents/ui/find_dialog.h"
#include "app/ui/editor_activity.h"
#include "app/ui/main_window_shared.h"

#include <filesystem>

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>

#include "app/document_status.h"
#include "documents/message_hooks.h"
#include "editor/ui/code_editor.h"
#include "foundation/settings_store.h"
#include "foundation/ui/drop_watch.h"

namespace app {

namespace {

// Files dragged from outside go to the window whichever of its parts they land on; the
// editor itself takes only text.
class TFileDropFilter : public QObject {
public:
    explicit TFileDropFilter(TMainFormx* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!foundation::HasLocalFiles(drag->mimeData())) break;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!foundation::HasLocalFiles(drop->mimeData())) break;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            window_->OpenDroppedFiles(drop->mimeData()->urls());
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainFormx* window_;
};

// The lowest numbered bookmark (1 to 10) not set; 0 when all are.
int FirstFreeBookmark(const editor::TCustomMemoSource& model) {
    editor::TPoint at{};
    for (int key = 1; key <= 10; ++key)
        if (!model.GetBookmark(key, at)) return key;
    return 0;
}

// The first free numbered bookmark at the caret, asking first when the caret line has one.
void SetFirstFreeBookmark() {
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!doc || !doc->MemoSource || doc->IsVisualMode()) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    if (model.GetLineCount() == 0 || (model.GetLineCount() == 1 && model.Lines().Get(0).empty())) return;
    const int free = FirstFreeBookmark(model);
    const int onLine = doc->NumberedBookmarkAtLine(model.GetCaretPoint().Y);
    auto setFree = [&] {
        if (free == 0) {
            documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"),
                                   documents::Txt("Brak wolnych zakładek!\r\n\r\nSkorzystaj z zakładek nazwanych lub "
                                                  "usuń dowolną zakładkę numerowaną, aby zwolnić miejsce."));
            return;
        }
        model.SetBookmarkAtCaret(free);
    };
    if (onLine < 0 || foundation::ReadSettingBool("Editor", "DontAskForBookmarks", true)) {
        setFree();
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  documents::Txt("Uwaga! W bieżącym wierszu jest już ustawiona zakładka o numerze %d.\r\n\r\nCzy chcesz "
                                 "w tym miejscu ustawić również zakładkę numer %d (kliknij TAK), czy może chcesz usunąć "
                                 "bieżącą zakładkę? (kliknij NIE)")
                      .c_str(),
                  onLine, free);
    switch (documents::AskQuestion(documents::Txt("Ustaw zakładkę"), text, documents::kAskYesNoCancel)) {
    case documents::mrYes:
        setFree();
        break;
    case documents::mrNo:
        model.ClearBookmark(onLine);
        break;
    default:
        break;
    }
}

// A click on a status label shows the document's summary in the status text; a double click
// runs the label's own command.
class TStatusClickFilter : public QObject {
public:
    TStatusClickFilter(QObject* parent, QLabel* label, std::function<void()> help)
        : QObject(parent), label_(label), help_(std::move(help)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const int index = Docs().GetActiveIndex();
            if (index >= 0) label_->setText(platform::AnsiToQStringDecodingRefs(GetDocumentStatusText(index)));
        } else if (event->type() == QEvent::MouseButtonDblClick && help_) {
            help_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* label_;
    std::function<void()> help_;
};

// Items dragged from the side panels' lists into the editor.
class TPanelDropFilter : public QObject {
public:
    TPanelDropFilter(editor::TCustomDCMemo& memo, TMainFormx* window) : QObject(&memo), memo_(memo), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool drop = event->type() == QEvent::Drop;
        if (drop || event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (window_->MemoPanelDrag(memo_, drag->source(), drag->position().toPoint(), drop)) {
                drag->acceptProposedAction();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    editor::TCustomDCMemo& memo_;
    TMainFormx* window_;
};

// Entering the editor ends a waiting template chord.
class TEditorEnterFilter : public QObject {
public:
    TEditorEnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) enter_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};

} // namespace

void TMainFormx::InstallEditorEvents() {
    LBL_Status_Help->installEventFilter(
        new TStatusClickFilter(this, LBL_Status_Help, [this] { RunAction("MainMenu_Pomoc_Pomoc"); }));
    LBL_Status_Modified->installEventFilter(new TStatusClickFilter(this, LBL_Status_Help, {}));
    // The mode label switches between insert and overwrite; the position label goes to a line.
    LBL_Status_Mode->installEventFilter(new TStatusClickFilter(this, LBL_Status_Help, [this] {
        documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        if (!doc || !doc->MemoSource) return;
        doc->MemoSource->ToggleOverwriteMode();
        UpdateStatusBar();
    }));
    LBL_Status_Pos->installEventFilter(new TStatusClickFilter(this, LBL_Status_Help, [this] {
        RunAction("MMN_S_IdzEtyk");
        if (auto* dialog = dynamic_cast<documents::TIdzDoEDlg*>(findDialog_.data())) dialog->RAD_Linia->click();
    }));
    // Files dropped on the window's other parts; the editors pass theirs through the frame.
    setAcceptDrops(true);
    installEventFilter(new TFileDropFilter(this));
}

void TMainFormx::WireEditor(editor::TDcVorMemo& memo) {
    memo.installEventFilter(new TEditorEnterFilter(&memo, [this] {
        if (chordActive_) EndTemplateChord();
    }));
    // A click may follow a return from another program: look for outside changes.
    memo.OnMouseUp = [this](editor::TCustomDCMemo&, QMouseEvent& event) {
        DefinitionMouseUp(event);
        Docs().CheckExternalChanges();
    };
    memo.viewport()->installEventFilter(new TPanelDropFilter(memo, this));
    memo.Events.OnLineStyle = [this](editor::TCustomDCMemo& m, int line, int& style) { MemoGetLineTextStyle(m, line, style); };
    memo.Events.OnClickGutter = [this](editor::TCustomDCMemo&, int line, int, editor::TShiftState shift) {
        MemoClickGutter(line, shift.Has(editor::ssCtrl));
    };
    memo.PopupMenu = PopupMenu_Edytor;
    WireCodeInsight(memo);
    // The status labels, the caption's and the tab's modified marks follow every edit, caret
    // move and overwrite switch at once.
    memo.Events.OnStateChange = [this, previous = memo.Events.OnStateChange](editor::TCustomDCMemo& m,
                                                                             editor::TMemoStates states) {
        if (previous) previous(m, states);
        if (states.Has(editor::msPositionChanged) || states.Has(editor::msEdited) ||
            states.Has(editor::msInsState) || states.Has(editor::msModifiedChanged))
            UpdateStatusBar();
        if (states.Has(editor::msPositionChanged) || states.Has(editor::msEdited)) NotifyEditorActivity();
        if (states.Has(editor::msBlockChanged) || states.Has(editor::msEdited) || states.Has(editor::msUndo))
            FollowEditFactsBeforeNextFrame();
    };
}

namespace {

// `work` once the event being handled is done, ahead of the next frame: a queued call, which
// Qt delivers before the drawing it posts at a lower priority. Asked again before it runs, it
// runs once (`due` says it is on its way).
template <class Work>
void OnceBeforeNextFrame(QObject* context, bool& due, Work work) {
    if (due) return;
    due = true;
    QMetaObject::invokeMethod(
        context,
        [&due, work] {
            due = false;
            work();
        },
        Qt::QueuedConnection);
}

} // namespace

void TMainFormx::FollowEditFactsBeforeNextFrame() {
    // Cut, Copy, Undo and Redo follow a selection or an edit before the window is drawn, so
    // their buttons change in the key's own frame, not in one more at the next idle tick.
    // Queued: an undo notifies while its lists are still exchanged.
    OnceBeforeNextFrame(this, editFactsDue_, [this] {
        // Inside the delivery of posted events: what is posted now would come after the
        // drawing, so the layouts the buttons ask for are done here.
        if (UpdateEditActions(false)) DoPendingLayouts();
    });
}

void TMainFormx::LayOutBeforeNextFrame() {
    OnceBeforeNextFrame(this, layoutsDue_, [this] { DoPendingLayouts(); });
}

void TMainFormx::DoPendingLayouts() {
    // A button that changes state asks its toolbar for a layout, and the toolbar then the
    // window: both are done now, or each would draw one more frame of the whole window (a
    // window that can hold browser views is composed whole).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TMainFormx::OpenDroppedFiles(const QList<QUrl>& urls) {
    BringToFront();
    std::vector<foundation::AnsiString> names;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        std::error_code ec;
        const std::filesystem::path path = url.toLocalFile().toStdString();
        if (std::filesystem::is_directory(path, ec)) continue;
        // A link is opened as the file it points to.
        const std::filesystem::path target = std::filesystem::is_symlink(path, ec)
                                                 ? std::filesystem::canonical(path, ec)
                                                 : path;
        names.push_back(PathFromQ(QString::fromStdString((ec ? path : target).string())));
    }
    if (names.empty()) return;
    Docs().OpenDocuments(names);
}

void TMainFormx::MemoClickGutter(int line, bool ctrl) {
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!doc || !doc->MemoSource || line < 0) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    if (line >= model.GetLineCount()) return;
    model.SetCaretPoint({model.GetCaretPoint().X, line});
    if (ctrl || !foundation::ReadSettingBool("Editor", "AddBookmarkOnGutterClick", true)) {
        if (auto* menu = findChild<QMenu*>("Bookmarks_SubMenu")) menu->popup(QCursor::pos());
        return;
    }
    SetFirstFreeBookmark();
    RepaintEditors();
}

} // namespace app
