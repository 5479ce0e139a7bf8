/*
 * Runs the formatters on the active document from a menu of saved presets and two fixed commands
 * for JavaScript and PHP. FillQuickFormatMenu builds the items, and a preset item comes back
 * through RunQuickFormatPreset with its kind and name. The commands pass a callback to
 * ChangeSelectionOrText, which applies it to the selection or, without one, to the whole text. A
 * callback that returns false leaves the document alone, and most commands then tell the user why.
 * PutFormattedText and PutFormattedSelection write a result with tabs kept.
 */
#include "tools/ui/quick_format.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/ui/progress_window.h"
#include "platform/ansi_text.h"
#include "tools/code_format.h"
#include "tools/formatting_presets.h"
#include "tools/script_formatter.h"
#include "tools/tidy_wrapper.h"
#include "tools/ui/kept_literals.h"

namespace tools::ui {

namespace {

using documents::Txt;

QString QuickFormatQU(const char* utf8) { return QString::fromUtf8(utf8); }

void Inform(const char* text) {
    documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"), Txt(text));
}

// Runs `put` with the model keeping the tabs of what goes in.
template <typename Put>
void KeepingTabs(editor::TCustomMemoSource& model, Put put) {
    // Puts the model's options back when the function is left, also if `put` throws, so the tab
    // setting lasts only for this one write.
    struct Restore {
        editor::TCustomMemoSource& model;
        editor::TStringsOptions options;
        ~Restore() { model.SetOptions(options); }
    } restore{model, model.Options()};
    editor::TStringsOptions withTabs = restore.options;
    withTabs.Include(editor::soUseTabCharacter);
    model.SetOptions(withTabs);
    put();
}

// The current document's selection, else its whole text, changed by `change`; false from
// `change` leaves the text as it was. No document: nothing happens. The references the
// document holds as text stay text wherever the change moves them.
template <typename Change>
bool ChangeSelectionOrText(Change change, TLiteralForm form = TLiteralForm::Bytes) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    documents::TFileObject* doc = documents::ActiveTextDocument();
    // No document counts as success, because callers answer false with a message about the
    // document's content.
    if (index < 0 || !doc) return true;
    const int kind = documents::GetDocumentKind(index);
    // The selection wins when there is one. The callback gets the kind of the whole document in
    // both cases, as a fragment may not show what it belongs to.
    if (doc->MemoSource->HasSelection())
        return ChangeDocumentSelection(*doc, form, [&](AnsiString& text) { return change(text, kind); });
    return ChangeDocumentText(index, form, [&](AnsiString& text) { return change(text, kind); });
}

void AddPresetItems(QMenu& menu, const std::vector<AnsiString>& names, const char* prefix, const char* hint, int kind,
                    QWidget* owner) {
    // Adds one group of presets. The hint has a %1 that takes the name as shown, while the stored
    // name is what gets run.
    for (const AnsiString& name : names) {
        // The shipped preset keeps its designed name; the user reads it in the interface language.
        const QString stored = platform::AnsiToQStringDecodingRefs(name);
        const QString shown = QCoreApplication::translate("Vorlan", stored.toUtf8().constData());
        QAction* item = menu.addAction(QuickFormatQU(prefix) + QLatin1Char(' ') + shown);
        item->setStatusTip(QuickFormatQU(hint).arg(shown));
        item->setToolTip(item->statusTip());
        item->setData(kind);
        // The name is copied into the lambda, as the list it comes from may be gone when the item
        // is chosen. `owner` is held as a plain pointer and has to live as long as the menu's
        // items.
        QObject::connect(item, &QAction::triggered, &menu, [kind, name, owner] { RunQuickFormatPreset(kind, name, owner); });
    }
    // Closes a non-empty group. FillQuickFormatMenu removes the one left at the end.
    if (!names.empty()) menu.addSeparator();
}

} // namespace

// Does nothing when the index has no document or the document has no model.
void PutFormattedText(int index, const AnsiString& text) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc || !doc->MemoSource) return;
    KeepingTabs(*doc->MemoSource, [&] { docs.SetText(index, text, true); });
}

// The model has to have its selection still in place, since that is what the text replaces.
void PutFormattedSelection(editor::TCustomMemoSource& model, const AnsiString& text) {
    KeepingTabs(model, [&] { editor::ReplaceSelText(model, text); });
}

// Can be called again to refresh the menu, as it clears the menu first. Clearing deletes the
// actions the menu owns; `codeFormat` belongs to someone else and survives.
void FillQuickFormatMenu(QMenu& menu, QAction* codeFormat, QWidget* owner) {
    menu.clear();
    AddPresetItems(menu, TFormattingPresets::ListHtmlPresets(), "HTML:", "Formatowanie kodu HTML dokumentu: \"%1\"", qfHtml,
                   owner);
    AddPresetItems(menu, TFormattingPresets::ListTidyPresets(), "Tidy:", "Przetworzenie dokumentu przez Tidy: \"%1\"", qfTidy,
                   owner);
    AddPresetItems(menu, TFormattingPresets::ListCssPresets(), "CSS:", "Formatowanie arkuszy stylów: \"%1\"", qfCss, owner);
    // Without presets a disabled line says so. Otherwise the separator after the last group goes,
    // or it would stand next to the one added below.
    const QList<QAction*> items = menu.actions();
    if (items.isEmpty())
        menu.addAction(QuickFormatQU("(brak zdefiniowanych konfiguracji)"))->setEnabled(false);
    else if (items.back()->isSeparator())
        menu.removeAction(items.back());
    menu.addSeparator();
    QAction* js = menu.addAction(QuickFormatQU("Formatuj JavaScript"));
    js->setStatusTip(QuickFormatQU("Formatowanie bloków JavaScript w bieżącym dokumencie"));
    QObject::connect(js, &QAction::triggered, &menu, [] { QuickFormatJavaScript(); });
    QAction* php = menu.addAction(QuickFormatQU("Formatuj PHP"));
    php->setStatusTip(QuickFormatQU("Formatowanie bloków PHP w bieżącym dokumencie"));
    QObject::connect(php, &QAction::triggered, &menu, [] { QuickFormatPhp(); });
    menu.addSeparator();
    if (codeFormat) menu.addAction(codeFormat);
}

// Runs one preset on the active document. HTML and Tidy have their own branches, and any other
// kind is treated as CSS. A preset that cannot be loaded ends the command quietly.
void RunQuickFormatPreset(int kind, const AnsiString& preset, QWidget* owner) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    if (index < 0 || !documents::ActiveTextDocument()) return;
    if (kind == qfHtml) {
        if (documents::GetDocumentKind(index) != documents::kCursorMarkup) {
            Inform("Bieżący dokument nie jest dokumentem HTML!");
            return;
        }
        std::shared_ptr<THtmlFormatterSettings> settings = TFormattingPresets::LoadHtmlPreset(preset);
        if (!settings) return;
        TCodeFormatJob job;
        job.FormatCss = false;
        job.HtmlPreset = std::move(settings);
        foundation::TBusyDlg busy(owner);
        busy.SetLine1(QuickFormatQU("Formatowanie kodu źródłowego..."));
        busy.SetLine2(QuickFormatQU("(bieżący dokument)"));
        busy.show();
        // Called by the formatter with its percentage. Processing events here lets the window
        // repaint and take a click on stop while the work blocks the main thread; returning true
        // asks the formatter to stop.
        job.Progress = [&busy](int percent) {
            busy.SetProgress(percent);
            QApplication::processEvents();
            return busy.Stopped || busy.StopRequested();
        };
        editor::TCustomMemoSource& model = *documents::ActiveTextDocument()->MemoSource;
        // Read before the change, because replacing the text may alter the selection.
        const bool selection = model.HasSelection();
        // The mark for taking the command back: with 5 records now and 7 after the write, the loop
        // below undoes until 5 are left.
        const int undoRecords = model.UndoList().Count();
        // The returned value is not used: a failed or stopped run leaves the page as it was,
        // without a message.
        ChangeSelectionOrText([&](AnsiString& text, int documentKind) {
            if (!(selection ? job.FormatSelection(text) : job.FormatText(text, documentKind))) return false;
            // A stop the formatter no longer saw (pressed during its last steps) still
            // leaves the page as it was.
            if (job.Progress(100)) job.Stopped = true;
            return !job.Stopped;
        });
        // The window answers again only once the result is in the page: a stop pressed
        // meanwhile takes the command back, so that it changes nothing.
        if (!job.Stopped && job.Progress(100)) {
            job.Stopped = true;
            while (model.UndoList().Count() > undoRecords && model.CanUndo()) model.Undo();
        }
        // Hidden first, so that it does not stand over the message that may follow.
        busy.hide();
        if (!job.Stopped && !job.UnclosedTags.empty()) {
            AnsiString names;
            // Joins the names with commas: "b" and "p" become "b, p".
            for (const AnsiString& tag : job.UnclosedTags) names += (names.empty() ? "" : ", ") + tag;
            documents::ShowMessage(
                documents::TMessageKind::Information, Txt("Informacja"),
                Txt("Bieżący dokument zawierał niedomknięte znaczniki (") + names +
                    Txt("), dla których zdefiniowano wcięcia. Rezultat formatowania może być niezgodny z Twoimi "
                        "oczekiwaniami.\r\n\r\nZalecane jest domknięcie znaczników lub wyłączenie stosowania wcięć."));
        }
        return;
    }
    if (kind == qfTidy) {
        std::unique_ptr<TTidyOptions> options = TFormattingPresets::LoadTidyPreset(preset);
        if (!options) return;
        // The page keeps its encoding: Tidy reads and writes the text in it.
        const foundation::TEncodingCode encoding = docs.GetSaveEncoding(index, docs.GetFileName(index));
        // Tells the Tidy run whether it gets a part of the page or all of it, decided by the same
        // test as in ChangeSelectionOrText.
        const bool part = documents::ActiveTextDocument()->MemoSource->HasSelection();
        const bool done = ChangeSelectionOrText(
            [&](AnsiString& text, int) { return RunTidyOnPageText(text, *options, encoding, part); }, TLiteralForm::Ascii);
        if (!done)
            Inform("Próba przetworzenia bieżącego dokumentu za pomocą W3C Tidy(r) nie powiodła się!\r\n\r\nSprawdź, czy "
                   "dokument nie zawiera istotnych błędów składniowych.");
        return;
    }
    // Reached by any kind other than qfHtml and qfTidy.
    std::unique_ptr<language::CssFormatOptions> css = TFormattingPresets::LoadCssPreset(preset);
    if (!css) return;
    if (!ChangeSelectionOrText([&](AnsiString& text, int documentKind) { return FormatCssText(text, documentKind, *css); }))
        Inform("Bieżący dokument nie zawiera żadnych arkuszy stylów!");
}

void QuickFormatJavaScript() {
    // FormatJavaScriptText gets the document kind, so no check of the kind is needed before the
    // call. Without a document the result is true and no message appears.
    if (!ChangeSelectionOrText([](AnsiString& text, int kind) { return FormatJavaScriptText(text, kind); }))
        Inform("Bieżący dokument nie zawiera żadnych skryptów JavaScript!");
}

void QuickFormatPhp() {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    if (index < 0 || !documents::ActiveTextDocument()) return;
    // Only markup documents are accepted, and the user hears of it before anything is changed.
    if (documents::GetDocumentKind(index) != documents::kCursorMarkup) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Formatowanie skryptów PHP można przeprowadzać jedynie w dokumentach!"));
        return;
    }
    // The kind is left unused here, having been checked above.
    if (!ChangeSelectionOrText([](AnsiString& text, int) { return FormatPhpText(text); }))
        Inform("Bieżący dokument nie zawiera żadnych skryptów PHP!");
}

} // namespace tools::ui
