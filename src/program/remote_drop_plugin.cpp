/*
 * Handles drags that carry the remote panel's own data formats. The file panel's hooks take both
 * rows and folders and queue them for download. The editor's handler takes rows only and passes
 * other data to the handler it replaced. Both need a live remote panel.
 */
#include "program/remote_drop_plugin.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "editor/ui/editor_frame.h"
#include "remote/ui/remote_panel.h"

namespace app::program {

namespace {

bool CarriesRows(const QMimeData& data) { return data.hasFormat(remote::ui::RemoteRowsMimeType()) && remote::ui::RemotePanel(); }

bool CarriesFolder(const QMimeData& data) {
    return data.hasFormat(remote::ui::RemoteFolderMimeType()) && remote::ui::RemotePanel();
}

std::function<bool(const QMimeData&, bool)>& PreviousEditorDrop() {
    static std::function<bool(const QMimeData&, bool)> previous;
    return previous;
}

QPointer<TMainFormx>& RemoteDropWindow() {
    static QPointer<TMainFormx> window;
    return window;
}

} // namespace

void InstallRemoteDropPlugin(TMainFormx& window) {
    RemoteDropWindow() = &window;
    TPanelRowsDropHooks rows;
    rows.accepts = [](const QMimeData& data) { return CarriesRows(data) || CarriesFolder(data); };
    rows.drop = [](const QMimeData& data, const AnsiString& folder) {
        remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
        if (!panel) return;
        // A folder drag brings its content in the dropped data, while a row drag is only a marker:
        // the panel then queues its current selection into the target folder.
        if (CarriesFolder(data))
            panel->QueueFolderDownload(folder, data.data(remote::ui::RemoteFolderMimeType()).toStdString());
        else
            panel->QueueSelectedDownloads(folder);
    };
    SetPanelRowsDropHooks(std::move(rows));
    editor::TMultiEditor* frame = window.EditorFrame();
    if (!frame) return;
    PreviousEditorDrop() = frame->OnPanelDrop;
    // With drop false this is only a question: rows answer true and nothing is opened.
    frame->OnPanelDrop = [](const QMimeData& data, bool drop) {
        if (!CarriesRows(data)) return PreviousEditorDrop() && PreviousEditorDrop()(data, drop);
        if (drop) {
            // After the drag has ended: opening downloads through the panel's connection.
            const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
            // Ctrl is read before the timer starts, since the key may be up when it fires. The
            // panel as context object cancels the call if it is destroyed first.
            QTimer::singleShot(0, panel, [panel = QPointer<remote::ui::TFTP_Frame>(panel), ctrl] {
                if (panel) panel->RowsDroppedOnEditor(ctrl);
            });
        }
        return true;
    };
}

void UninstallRemoteDropPlugin() {
    SetPanelRowsDropHooks({});
    // The earlier handler goes back while both stored values still exist; they are cleared only
    // afterwards.
    if (RemoteDropWindow() && RemoteDropWindow()->EditorFrame()) RemoteDropWindow()->EditorFrame()->OnPanelDrop = PreviousEditorDrop();
    PreviousEditorDrop() = nullptr;
    RemoteDropWindow() = nullptr;
}

} // namespace app::program
