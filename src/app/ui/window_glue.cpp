#include "app/ui/window_glue.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "app/data_module.h"
#include "app/ui/main_window.h"
#include "documents/document_timers.h"
#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "foundation/global_options.h"

namespace app {

namespace {

// Events of the main window and of each editor that the data module follows.
class TGlueFilter : public QObject {
public:
    TGlueFilter(QObject* parent, TDataMod& dataModule) : QObject(parent), dataModule_(dataModule) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched == parent()) {
            // Outside changes waited while another window was in front: look now, once
            // the activation is through.
            QTimer::singleShot(0, this, [this] {
                if (!dataModule_.Closing() && foundation::NotifyOnChangeOutside)
                    dataModule_.DocumentTimers()->CheckNow();
            });
        } else if (event->type() == QEvent::KeyPress && watched != parent()) {
            dataModule_.RestartCodeInsightTimer();
        }
        return false;
    }

private:
    TDataMod& dataModule_;
};

QPointer<TMainFormx>& GluedWindow() {
    static QPointer<TMainFormx> window;
    return window;
}

TDataMod*& GluedDataModule() {
    static TDataMod* dataModule = nullptr;
    return dataModule;
}

void WireEditor(editor::TDcVorMemo& memo, TGlueFilter* filter, TDataMod& dataModule) {
    memo.installEventFilter(filter);
    memo.Events.OnStateChange = [previous = memo.Events.OnStateChange, &dataModule](editor::TCustomDCMemo& sender,
                                                                                      editor::TMemoStates state) {
        if (previous) previous(sender, state);
        if (state.Has(editor::msEdited)) dataModule.RestartPreviewTimer();
    };
}

} // namespace

void InstallWindowGlue(TMainFormx& window, TDataMod& dataModule) {
    GluedWindow() = &window;
    GluedDataModule() = &dataModule;
    auto* filter = new TGlueFilter(&window, dataModule);
    window.installEventFilter(filter);

    TDataModHooks& hooks = dataModule.Hooks();
    hooks.hasDocument = [] { return documents::FileObjects().GetCount() > 0; };
    hooks.editorFocused = [&window] { return window.EditorHasFocus(); };
    hooks.focusEditorArea = [&window] { window.setFocus(); };
    // The template chord's time ran out (the window starts the data module's timer).
    hooks.endMacroChord = [&window] { window.EndTemplateChord(); };
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &window, [&dataModule](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) dataModule.ApplicationEvents1Activate();
    });

    // The outside-change question is asked only while the main window is in front.
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.isMainWindowActive = [] {
        const TMainFormx* glued = GluedWindow();
        return glued && glued->isActiveWindow();
    };
    documents::SetDocumentUiHooks(std::move(ui));

    editor::TMultiEditor* frame = window.EditorFrame();
    for (editor::TDcVorMemo* memo : {frame->Memo(), frame->Memo2()})
        if (memo) WireEditor(*memo, filter, dataModule);
    frame->OnEditorCreated = [previous = frame->OnEditorCreated, filter, &dataModule](editor::TDcVorMemo& memo) {
        if (previous) previous(memo);
        WireEditor(memo, filter, dataModule);
    };
}

void UninstallWindowGlue() {
    GluedWindow() = nullptr;
    // The hooks that reach the window go with it.
    if (TDataMod* dataModule = GluedDataModule(); dataModule && dataModule == TDataMod::Instance()) {
        TDataModHooks& hooks = dataModule->Hooks();
        hooks.editorFocused = nullptr;
        hooks.focusEditorArea = nullptr;
        hooks.endMacroChord = nullptr;
    }
    GluedDataModule() = nullptr;
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.isMainWindowActive = nullptr;
    documents::SetDocumentUiHooks(std::move(ui));
}

} // namespace app
