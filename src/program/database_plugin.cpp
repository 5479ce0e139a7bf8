/*
 * Ties the SQL panel to the rest of the program. Registration hands over a factory that builds the
 * panel when it is asked for; installation stores the main window in a shared guarded pointer and
 * fills the hooks through which the panel reaches documents, dialogs, settings and the closing
 * state. The hooks look up the window, documents and panel when they run, so they follow what is
 * open at that moment. Uninstalling empties the panel's hooks and withdraws the factory.
 */
#include "program/database_plugin.h"

#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QPointer>
#include <QTreeWidget>

#include "editor/ui/editor_frame.h"

#include "app/data_module.h"
#include "app/ui/input_boxes.h"
#include "app/ui/main_window.h"
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "database/db_connector.h"
#include "database/ui/db_server_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "database/ui/sql_tool_frame.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "foundation/paths.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_services.h"
#include "remote/ui/settings_net_ftp.h"

namespace app::program {

namespace {

// Null until InstallDatabasePlugin sets it, and null again once the window is destroyed, so the
// hooks test it before use instead of holding a pointer that could dangle.
QPointer<TMainFormx>& DatabasePluginWindow() {
    static QPointer<TMainFormx> window;
    return window;
}

bool HasDocument() { return documents::FileObjects().GetActiveIndex() >= 0; }

} // namespace

void RegisterDatabasePlugin() {
    TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        // The frame is made when the panel is wanted, not at registration; the F2 route is added
        // only if the window is already known by then.
        auto* frame = new database::ui::TSQL_Tool_Frame(parent);
        frame->InitFrame();
        // F2 while the tree has the focus renames the selected table.
        if (DatabasePluginWindow()) DatabasePluginWindow()->AddF2Route(frame->Tree_Db, [frame] { frame->PMNU_Table_RenameClick(); });
        return frame;
    };
    // The casts hold only for a widget that came from create above.
    factory.focusTarget = [](QWidget* frame) -> QWidget* {
        return static_cast<QWidget*>(static_cast<database::ui::TSQL_Tool_Frame*>(frame)->Tree_Db);
    };
    RegisterPanel("TBT_SQL_Tool", std::move(factory));
    // The database tool's page of the network settings; the panel's column titles follow
    // its switch for column numbers.
    remote::ui::TFRM_SettingsNetFTP::SetExtraPageFactory([](QWidget* parent) {
        database::ui::DbSettingsPage db = database::ui::MakeDbSettingsPage(parent);
        // The page's values are written before the titles are updated, so the titles see the new
        // switch; without a panel only the writing is done.
        auto apply = [write = db.apply] {
            if (write) write();
            if (database::ui::TSQL_Tool_Frame* frame = database::ui::SqlToolFrame()) frame->UpdateColumnTitles();
        };
        return remote::ui::TFRM_SettingsNetFTP::ExtraPage{QString::fromUtf8("Bazy danych"), db.widget, apply};
    });
}

void InstallDatabasePlugin(TMainFormx& window) {
    // Date and time cells open the date and time dialog of the markup dialogs.
    database::ui::TSQL_Tool_Frame::DateTimePicker = [](QDateTime& value, QWidget* owner) {
        dialogs::ui::TFRM_DateTime dialog(owner);
        dialog.LoadDateTime(value);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        value = dialog.DateTime;
        return true;
    };
    DatabasePluginWindow() = &window;
    database::ui::TSqlPanelHooks& h = database::ui::SqlPanelHooks();
    h.hasDocument = HasDocument;
    h.insertIntoActiveDoc = [](const AnsiString& text) { documents::InsertIntoActiveDoc(text, {}); };
    h.focusEditor = [] {
        if (DatabasePluginWindow() && DatabasePluginWindow()->EditorFrame()) DatabasePluginWindow()->EditorFrame()->setFocus();
    };
    h.currentDocumentText = [] {
        documents::TFileObjects& docs = documents::FileObjects();
        const int i = docs.GetActiveIndex();
        // No document gives an empty text, the same as an empty document; hasDocument tells the
        // two apart.
        return i >= 0 ? docs.GetText(i) : AnsiString();
    };
    h.newDocument = [](const AnsiString& text, const std::string& extension, bool decoded) {
        documents::TFileObjects& docs = documents::FileObjects();
        if (!docs.NewDocumentFromText(text, decoded)) return false;
        // An empty extension leaves the new document's scheme as it is; otherwise the parsers pick
        // one by the extension.
        if (!extension.empty())
            if (documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex()))
                doc->SetSchemeName(language::Parsers().GetSchemeNameForFile(extension));
        return true;
    };
    h.openDocument = [](const AnsiString& path) { documents::FileObjects().OpenDocument(path, true); };
    h.askText = [](const std::string& caption, const std::string& label, AnsiString& text, QWidget* owner) {
        return app::AskText(platform::Utf8ToAnsi(caption), platform::Utf8ToAnsi(label), text, owner);
    };
    h.showDatabaseSettings = [](QWidget* owner) {
        remote::ui::TRemoteServices* s = remote::ui::RemoteServices();
        // The dialog takes the services by reference, so without them nothing opens.
        if (!s) return;
        remote::ui::TFRM_SettingsNetFTP dialog(owner, *s, 4);
        platform::RunModal(dialog);
    };
    h.shellTreeFolder = [] { return foundation::GetShellTreeFolder(); };
    h.chooseFile = [](bool save, const std::string& title, const std::string& filter, AnsiString& path, QWidget* owner) {
        const QString start = path.empty() ? platform::AnsiToQString(foundation::GetShellTreeFolder()) : platform::AnsiToQString(path);
        const QString chosen = save ? QFileDialog::getSaveFileName(owner, QString::fromStdString(title), start, QString::fromStdString(filter))
                                    : QFileDialog::getOpenFileName(owner, QString::fromStdString(title), start, QString::fromStdString(filter));
        // Qt gives an empty name when the user cancels; path then keeps its value.
        if (chosen.isEmpty()) return false;
        path = platform::QStringToAnsi(chosen);
        return true;
    };
    h.chooseFolder = [](const std::string& status, AnsiString& folder, QWidget* owner) {
        const QString chosen = QFileDialog::getExistingDirectory(owner, QString::fromStdString(status), platform::AnsiToQString(folder));
        if (chosen.isEmpty()) return false;
        folder = platform::QStringToAnsi(chosen);
        return true;
    };
    h.closing = [] {
        const TDataMod* data = TDataMod::Instance();
        // A window that is gone counts as closing; while it exists, the data module decides, and a
        // missing module means not closing.
        return !DatabasePluginWindow() || (data && data->Closing());
    };
    database::SetAskPasswordHook([](const std::string& caption, const std::string& label, AnsiString& password) {
        return app::AskPassword(platform::Utf8ToAnsi(caption), platform::Utf8ToAnsi(label), password);
    });
    // The panel is asked before the window closes, after the remote panel.
    RemoteCommandHooks hooks = RemoteCommands();
    // The earlier check is kept and wrapped by the new one; working on a copy of the hooks leaves
    // their other members as they were.
    auto previous = hooks.canClose;
    hooks.canClose = [previous] {
        if (previous && !previous()) return false;
        database::ui::TSQL_Tool_Frame* frame = database::ui::SqlToolFrame();
        if (frame && !frame->CanClose()) return false;
        // Aborted only after both checks have agreed, so a refused close leaves the operation
        // running.
        if (frame) frame->AbortRunningOperation();
        return true;
    };
    SetRemoteCommandHooks(std::move(hooks));
    // A table dragged from the tree onto the editor, with export on drop chosen, opens the
    // export wizard set to insert at the drop point (after the drag has ended).
    if (editor::TMultiEditor* frame = window.EditorFrame())
        frame->OnPanelDrop = [](const QMimeData& data, bool drop) {
            // The result is the same with or without drop: true only for this drag format with a
            // panel present. Only a drop starts the export.
            if (!data.hasFormat(database::ui::kTableExportDragFormat)) return false;
            database::ui::TSQL_Tool_Frame* panel = database::ui::SqlToolFrame();
            if (!panel) return false;
            // The timer waits for the event loop, and with the panel as its context it does not
            // fire once the panel is destroyed.
            if (drop)
                QTimer::singleShot(0, panel, [panel = QPointer<database::ui::TSQL_Tool_Frame>(panel)] {
                    if (panel) panel->PMNU_Table_ExportClick(true);
                });
            return true;
        };
}

void UninstallDatabasePlugin() {
    // The window may already be gone here, and its editor frame with it, hence both tests.
    if (DatabasePluginWindow() && DatabasePluginWindow()->EditorFrame()) DatabasePluginWindow()->EditorFrame()->OnPanelDrop = nullptr;
    database::ui::TSQL_Tool_Frame::DateTimePicker = nullptr;
    database::SetAskPasswordHook({});
    database::ui::SqlPanelHooks() = {};
    UnregisterPanel("TBT_SQL_Tool");
}

} // namespace app::program
