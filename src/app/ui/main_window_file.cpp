// The File menu's commands (TMainFormx).
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QPrinter>

#include "app/file_dialog_filters.h"
#include "app/file_rename.h"
#include "app/page_stamps.h"
#include "app/recent_files.h"
#include "app/ui/file_printing.h"
#include "app/ui/open_html_dialog.h"
#include "documents/declared_charset.h"
#include "documents/document_sessions.h"
#include "documents/document_ui.h"
#include "documents/file_info.h"
#include "documents/message_hooks.h"
#include "documents/ui/document_sessions_dialog.h"
#include "documents/ui/print_dialog.h"
#include "editor/ui/code_editor.h"
#include "foundation/charset_tokens.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/user_data_folder.h"

namespace app {

namespace {

using documents::Txt;

// Shows an error box under the shared Polish title. The text is a UTF-8 literal that passes
// through Txt here, so callers hand over the raw literal and don't convert it first.
void ShowError(const char* text) {
    documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt(text));
}

// A one-line answer through the shared input box; nullopt when cancelled.
std::optional<AnsiString> AskLine(QWidget* parent, const char* caption, const char* label, const AnsiString& text,
                                  bool fileName) {
    // The dialog lives on the stack and its text is read only after Execute returns Accepted.
    // Callers must tell two outcomes apart: nullopt means the user cancelled, while an accepted
    // blank line comes back as an empty string, because the text is trimmed.
    foundation::TDlg_Rename dialog(parent);
    dialog.setWindowTitle(Q(caption));
    dialog.Label_Etykieta->setText(Q(label));
    dialog.Edit_Nazwa->setText(PathToQ(text));
    dialog.FileNameInput = fileName;
    if (dialog.Execute() != QDialog::Accepted) return std::nullopt;
    return platform::QStringToAnsi(dialog.Edit_Nazwa->text().trimmed());
}

// The document a close variant works around: the tab the tab menu was opened on, else
// the current one.
int CloseVariantIndex(QAction* action) {
    // A null action or one without the "tabIndex" property gives an invalid QVariant, and then the
    // active document is used. The property may hold a number that no longer matches a tab, so the
    // caller checks the range.
    const QVariant tab = action ? action->property("tabIndex") : QVariant();
    return tab.isValid() ? tab.toInt() : Docs().GetActiveIndex();
}

// True only for a document that has been given a name and whose path is not remote. Code that
// reads a file beside the document or builds a suggested name from it asks this first.
bool IsNamedLocal(const AnsiString& name) {
    return name != documents::kUntitledName && !foundation::IsRemotePath(name);
}

// Returns the chosen path, or an empty string when the dialog is cancelled; callers stop on the
// empty string. AnyFile lets the user type the name of a file that does not exist yet.
AnsiString AskExportName(QWidget* parent, const char* title, const AnsiString& suggested, const QStringList& filters) {
    QFileDialog dialog(parent, Q(title), PathToQ(suggested));
    dialog.setObjectName("SaveDoc");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const QStringList chosen = RunFileDialog(dialog);
    return chosen.isEmpty() ? AnsiString() : PathFromQ(chosen.front());
}

// The encoding an HTML export is written in: the one the page declares, else the one of
// its state file, else the project's, else the default for opening.
foundation::TEncodingCode ExportEncoding(int index) {
    const AnsiString name = Docs().GetFileName(index);
    // The declaration in the text itself has the first word. The file information is loaded only
    // when the page declares nothing and the document is a named local file.
    foundation::TEncodingCode code = foundation::DetectDeclaredEncoding(Docs().GetText(index));
    if (code == foundation::kEncUndetermined && IsNamedLocal(name)) {
        documents::TFileInfo info;
        info.LoadFromFile(name);
        code = info.ForcedEncoding;
    }
    // ANSI counts as no answer here, just like undetermined, and gives way to the default for
    // opening. If that default is undetermined too, UTF-8 is used, so the caller never gets the
    // undetermined code.
    if (code == foundation::kEncUndetermined || code == foundation::kEncAnsi) code = foundation::DefaultEncodingOpen;
    return code == foundation::kEncUndetermined ? foundation::kEncUtf8 : code;
}

} // namespace

// The order of this list matters: RunSaveDialog derives an extension from a filter's position, and
// BTN_WczytajClick stores the position as a setting.
QStringList DialogFilters() {
    QStringList list;
    for (const AnsiString& f : DialogNameFilters(BuildFileDialogFilter())) list << PathToQ(f);
    return list;
}

// Returns the chosen path with the 1-based position of the selected filter, or nullopt when the
// dialog is cancelled.
std::optional<documents::FileObjectsHooks::SaveChoice> RunSaveDialog(QWidget* parent, const AnsiString& suggested,
                                                                     const AnsiString& folder) {
    // Without a folder the suggestion is used as it stands. With folder "C:/site" and suggestion
    // "index.html" the dialog starts at "C:/site/index.html".
    QFileDialog dialog(parent, Q("Zapisz jako"), PathToQ(folder.empty() ? suggested : folder + "/" + suggested));
    dialog.setObjectName("SaveDoc");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(DialogFilters());
    // Setting the filters gave the suggested name the first filter's extension: the
    // suggestion (the project's or the default extension) comes back.
    dialog.selectFile(PathToQ(suggested));
    // Picking the HTML, JavaScript or PHP type gives the name that extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // indexOf counts from 0 and returns -1 for an unknown filter, so adding 1 makes the first
        // filter 1 and an unknown one 0. Positions other than 1, 2 and 3 have no extension of
        // their own and leave the typed name alone.
        const int index = static_cast<int>(dialog.nameFilters().indexOf(filter)) + 1;
        const char* ext = index == 1 ? "html" : index == 2 ? "js" : index == 3 ? "php" : nullptr;
        if (!ext) return;
        // The name field is looked up by its object name inside the dialog. If there is no such
        // child, or nothing has been typed, the name stays untouched.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (!edit || edit->text().isEmpty()) return;
        QString name = edit->text();
        // Only the last extension is replaced: "page.old.js" with the first filter becomes
        // "page.old.html". The test is dot > 0, not >= 0, so a name that starts with its only dot
        // is kept whole: ".htaccess" becomes ".htaccess.html", not just ".html".
        const qsizetype dot = name.lastIndexOf('.');
        if (dot > 0) name.truncate(dot);
        dialog.selectFile(name + "." + ext);
    });
    const QStringList chosen = RunFileDialog(dialog);
    if (chosen.isEmpty()) return std::nullopt;
    // The filter position is read after the dialog has run, so it reflects the user's last choice.
    // It uses the same 1-based count as the filterSelected handler above.
    return documents::FileObjectsHooks::SaveChoice{PathFromQ(chosen.front()),
                                                   static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

// Fills handlers_ and submenus_ with the File menu's entries, keyed by action name. The keys must
// match the names used with Action and RunAction. The lambdas capture this, so they may run only
// while the window exists.
void TMainFormx::InstallFileHandlers() {
    // The lists of this start (a window of a test may follow another).
    RecentFiles().Load();
    FavoriteFolders().Load();
    InstallRecentFilesHooks();

    handlers_["MMNU_Plik_New"] = [this] { BTN_NewClick(); };
    handlers_["MainMenu_Wczytaj"] = [this] { BTN_WczytajClick(); };
    handlers_["MMNU_Plik_ReopenCurrent"] = [this] { MMNU_Plik_ReopenCurrentExecute(); };
    handlers_["MMNU_Plik_ReopenAll"] = [this] { MMNU_Plik_ReopenAllExecute(); };
    handlers_["MMNU_Zachowaj"] = [this] { BTN_ZachowajClick(); };
    handlers_["MainMenu_Zachowaj_Jako"] = [this] { MainMenu_Zachowaj_JakoClick(); };
    handlers_["MainMenu_Zachowaj_Wszystkie"] = [this] { MainMenu_Zachowaj_WszystkieClick(); };
    handlers_["MainMenu_Plik_Zamknij"] = [this] { MainMenu_Plik_ZamknijClick(); };
    handlers_["MainMenu_Plik_Zamknij_Wszystkie"] = [this] { MainMenu_Plik_Zamknij_WszystkieClick(); };
    handlers_["MainMenu_Zamknij"] = [this] { close(); };

    // The close variants around the current document (or the tab the tab menu was opened on).
    const auto closeVariant = [this](const char* name, bool (documents::TFileObjects::*close)(int)) {
        // The lambda outlives this function, so it copies the name pointer and the member pointer.
        // The name must therefore be a string literal or something else that lasts as long as the
        // handler.
        handlers_[name] = [this, name, close] {
            // The index is worked out when the command runs, not when it is installed, because
            // tabs come and go in between. The range check covers both an empty document list
            // (index -1) and a stale tab number.
            const int index = CloseVariantIndex(Action(name));
            if (index < 0 || index >= Docs().GetCount()) return;
            // Repainting is off while many tabs close, which avoids redrawing after each one. The
            // catch below swallows every exception so that the line turning updates back on is
            // always reached; without it the window would stay frozen.
            setUpdatesEnabled(false);
            try {
                (Docs().*close)(index);
            } catch (...) {
                // A failed close leaves the rest as it is.
            }
            setUpdatesEnabled(true);
            // The active index is asked for again, since closing documents can shift it or leave
            // none.
            ShowDocument(Docs().GetActiveIndex());
            documents::UpdateStatusBar(Docs());
        };
    };
    closeVariant("MainMenu_Plik_Zamknij_WszystkieProczTego", &documents::TFileObjects::CloseAllDocumentsButThis);
    closeVariant("ACT_CloseAllDocsAtRight", &documents::TFileObjects::CloseAllDocumentsAtRight);
    closeVariant("ACT_CloseAllDocsAtLeft", &documents::TFileObjects::CloseAllDocumentsAtLeft);

    handlers_["MMNU_File_Rename"] = [this] {
        // The callback receives the current name and offers it for editing; its second argument is
        // not needed here. A cancelled box gives nullopt.
        RenameActiveDocumentFile(Docs(), [this](const AnsiString& current, const AnsiString&) {
            return AskLine(this, "Zmiana nazwy", "Podaj nową nazwę pliku", current, true);
        });
        UpdateEditorActions();
    };
    handlers_["MMNU_File_Delete"] = [this] {
        const int index = Docs().GetActiveIndex();
        // The document is shown again even when nothing was deleted, and the index is read afresh
        // because the deletion may change which document is active.
        if (index >= 0) Docs().DeleteDocumentFromDisk(index);
        ShowDocument(Docs().GetActiveIndex());
    };

    handlers_["ACT_OpenDocsList"] = [this] { documents::ShowSessionsDialog(Docs(), this); };
    handlers_["ACT_SaveDocsList"] = [this] {
        // The name is asked for through a callback, so SaveSession decides when the question
        // appears. nullopt tells it that the user cancelled.
        documents::SaveSession(Docs(), [this]() -> std::optional<AnsiString> {
            return AskLine(this, "Nazwa sesji", "Podaj nazwę pod jaką zapisać:", "", false);
        });
    };

    handlers_["ACT_LoadAllFromMRU"] = [] { OpenAllRecentFiles(Docs()); };
    auto* recent = new QMenu(Q("Ostatnio otwierane"), this);
    recent->setObjectName("MRU_Open_SubMenu");
    // The submenu is rebuilt each time it is about to open, so changes to the recent list need no
    // separate menu update. The pruned list is stored back first, and the entries are then built
    // from it.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        RecentFiles().SetItems(PruneRecentFilesList(RecentFiles().Items()));
        // QMenu::clear also deletes the actions the menu owns, so entries from the last opening do
        // not pile up. No pointer to one of them may be kept between openings.
        recent->clear();
        const bool hidePath = foundation::ReadSettingBool("History", "MRUShowFullPath", false);
        int number = 0;
        for (const AnsiString& entry : RecentFiles().Items()) {
            QAction* item = recent->addAction(platform::PlainCaption(PathToQ(RecentFileCaption(entry, hidePath))));
            // Numbering starts at 1 on each rebuild, giving MRU1, MRU2 and so on in list order.
            // The name marks a position, not a particular file.
            item->setObjectName(QString("MRU%1").arg(++number));
            item->setToolTip(PathToQ(entry));
            // The entry is captured by value. A reference would point into the recent list, which
            // is replaced when the menu opens and may change again when a file is opened.
            connect(item, &QAction::triggered, this, [this, entry] {
                OpenRecentFile(Docs(), entry);
                ShowDocument(Docs().GetActiveIndex());
            });
        }
        recent->setEnabled(!RecentFiles().Items().empty());
    });
    submenus_["MRU_Open_SubMenu"] = recent;

    // The submenu shows the window's own actions rather than new ones, so each action runs the
    // handler registered under its name. The number passed to ExportDocument picks the format: 1
    // is HTML, 2 is RTF.
    auto* exportMenu = new QMenu(Q("Eksportuj"), this);
    exportMenu->setObjectName("MMNU_Plik_Eksport");
    exportMenu->addAction(Action("MMNU_Plik_Zapisz_W_HTML"));
    exportMenu->addAction(Action("MMNU_Plik_Zapisz_W_RTF"));
    submenus_["MMNU_Plik_Eksport"] = exportMenu;
    handlers_["MMNU_Plik_Zapisz_W_HTML"] = [this] { ExportDocument(1); };
    handlers_["MMNU_Plik_Zapisz_W_RTF"] = [this] { ExportDocument(2); };

    handlers_["MainMenu_OpenWeb"] = [this] {
        documents::RefreshDocumentUi(Docs());
        TOpenHTMLF dialog(Docs(), this);
        platform::RunModal(dialog);
        ShowDocument(Docs().GetActiveIndex());
    };

    handlers_["MainMenu_Plik_Ustawienia_Drukarki"] = [this] { RunPrinterSetup(this); };
    handlers_["MMNU_File_PageSetup"] = [this] { RunPageSetup(this); };
    handlers_["MainMenu_Plik_Drukuj"] = [this] {
        editor::TDcVorMemo* memo = ActiveEditor();
        // The selection is checked once, before the dialog opens. Without an active editor or a
        // memo source the answer is false.
        const bool selection = memo && memo->MemoSource() && memo->MemoSource()->HasSelection();
        documents::ui::TFRM_PrintDoc dialog(Docs(), selection, this);
        // The device is fetched through a callback that applies the stored margins on each call,
        // so margins changed while the dialog is open are picked up. It returns a reference to the
        // shared printer, not a copy.
        dialog.Device = []() -> QPagedPaintDevice& {
            ApplyStoredMargins(SharedPrinter());
            return SharedPrinter();
        };
        dialog.PrinterName = [] {
            const QPrinter& p = SharedPrinter();
            // When printing goes to a file the printer is identified by that file's name,
            // otherwise by the printer's own name.
            return (p.outputFileName().isEmpty() ? p.printerName() : p.outputFileName()).toStdString();
        };
        dialog.PrinterSetup = [this] { RunPrinterSetup(this); };
        platform::RunModal(dialog);
    };
}

// Exports the active document from its editor: kind 1 writes HTML, any other value RTF. It ends
// quietly when there is no document, no editor or no chosen target, and with a warning in visual
// mode.
void TMainFormx::ExportDocument(int kind) {
    const int index = Docs().GetActiveIndex();
    const documents::TFileObject* doc = Docs().GetDocument(index);
    if (!doc) return;
    if (doc->IsVisualMode()) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"),
                               Txt("Ta funkcja nie działa w trybie wizualnej edycji strony!"));
        return;
    }
    editor::TDcVorMemo* memo = ActiveEditor();
    if (!memo) return;
    const AnsiString name = doc->FileName;
    const bool named = IsNamedLocal(name);
    if (kind == 1) {
        // The HTML suggestion keeps the old extension: "page.php" becomes "page.php.html", so it
        // does not propose the source file itself. Untitled and remote documents get "index.html".
        const AnsiString target = AskExportName(this, "Eksportuj do HTML...", named ? name + ".html" : "index.html",
                                                DialogFilters());
        if (target.empty()) return;
        try {
            // The target is written twice. The editor first exports to it in UTF-8, the bytes are
            // read back, decoded and changed as text, and the final page then replaces them. Until
            // the last write the file holds the plain export.
            memo->ExportToHTMLFile(target);
            const AnsiString exported = foundation::ReadWholeFile(target);
            // The export is UTF-8; the page is written in the document's own encoding.
            const foundation::TEncodingCode code = ExportEncoding(index);
            // The metadata steps work on decoded text, so this must come before them, and the
            // source encoding is fixed as UTF-8 whatever the document uses.
            AnsiString text = foundation::DecodeFromEncoding(exported, foundation::kEncUtf8, true);
            const TStampForm form = ActiveDocumentStampForm();
            UpdateCreationDateMeta(text, form, LocalNow());
            StampGeneratorMeta(text, form);
            // The declaration names the charset as browsers know it ("windows-1250", not a settings token).
            documents::SetDeclaredEncoding(text, foundation::GetCharsetName(code));
            // The same code chose the declared charset just above. The two must stay paired, or
            // browsers would read the bytes in the wrong encoding.
            foundation::WriteWholeFile(foundation::EncodeToEncoding(text, code), target);
            documents::UpdateStatusBar(Docs());
        } catch (const std::exception&) {
            ShowError("Błąd podczas eksportu do HTML!");
        }
        return;
    }
    AnsiString suggested = "html.rtf";
    if (named) {
        const size_t slash = name.rfind('/');
        const size_t dot = name.rfind('.');
        // The dot counts as an extension only when it comes after the last slash.
        // "C:/site/index.php" gives "C:/site/index.rtf", but in "C:/a.b/readme" the dot belongs to
        // the folder, so the name is kept and becomes "C:/a.b/readme.rtf".
        suggested = (dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash) ? name.substr(0, dot) : name) + ".rtf";
    }
    const AnsiString target = AskExportName(this, "Eksportuj do RTF...", suggested,
                                            {Q("Dokument RTF (*.rtf)"), Q("Wszystkie pliki (*)")});
    if (target.empty()) return;
    try {
        memo->ExportToRTFFile(target);
    } catch (const std::exception&) {
        ShowError("Błąd podczas eksportu w formacie RTF!");
    }
}

void TMainFormx::BTN_NewClick() {
    // With page templates at hand a new document can start from the new-page wizard.
    if (foundation::ReadSettingBool("Main", "ShowNewPageWizardOnNewDoc", true) && foundation::PageTemplatesExist() &&
        HasHandler("ACT_NewPageWizard")) {
        // RunAction is reached only if the setting allows it, templates exist and a handler is
        // registered. If one of these is missing, a blank document is created below instead.
        RunAction("ACT_NewPageWizard");
        return;
    }
    documents::RefreshDocumentUi(Docs());
    if (!Docs().NewDocument()) ShowError("Próba utworzenia nowego dokumentu nie powiodła się!");
}

void TMainFormx::BTN_WczytajClick() {
    documents::RefreshDocumentUi(Docs());
    QFileDialog dialog(this, Q("Otwórz dokument"), PathToQ(foundation::GetShellTreeFolder()));
    dialog.setObjectName("OpenDoc");
    dialog.setNameFilters(DialogFilters());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const int filterIndex = foundation::ReadSettingInteger("Main", "FilterIndex_OpenDoc", 1);
    const QStringList filters = dialog.nameFilters();
    // The stored filter number counts from 1. The range check matters because the filter list can
    // be shorter than when the number was saved; an out-of-range value leaves the dialog's own
    // default.
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    const QStringList chosen = RunFileDialog(dialog);
    if (chosen.isEmpty()) return;
    // Saved only after a confirmed choice, so cancelling keeps the earlier filter.
    foundation::WriteSettingInteger("Main", "FilterIndex_OpenDoc",
                                    static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
    std::vector<std::string> names;
    for (const QString& path : chosen) names.push_back(PathFromQ(path));
    // The first chosen name is opened last, so that it becomes the current document.
    if (names.size() > 1) std::rotate(names.begin(), names.begin() + 1, names.end());
    Docs().OpenDocuments(names);
}

void TMainFormx::BTN_ZachowajClick() {
    const int index = Docs().GetActiveIndex();
    if (index < 0) return;
    Docs().SaveDocument(index);
    UpdateEditorActions();
}

void TMainFormx::MainMenu_Zachowaj_JakoClick() {
    const int index = Docs().GetActiveIndex();
    if (index < 0) return;
    Docs().SaveDocumentAs(index);
    UpdateEditorActions();
}

void TMainFormx::MainMenu_Zachowaj_WszystkieClick() {
    // SavingAll marks the whole run for the document code. It has to be cleared on both ways out,
    // so the catch resets it before passing the exception on.
    Docs().SavingAll = true;
    try {
        // Goes from the last document to the first and saves only the modified ones.
        for (int i = Docs().GetCount() - 1; i >= 0; --i) {
            if (Docs().IsModified(i)) Docs().SaveDocument(i);
        }
    } catch (...) {
        Docs().SavingAll = false;
        throw;
    }
    Docs().SavingAll = false;
    UpdateEditorActions();
}

void TMainFormx::MainMenu_Plik_ZamknijClick() {
    const int index = Docs().GetActiveIndex();
    if (index < 0) return;
    Docs().CloseDocument(index, false);
}

void TMainFormx::MainMenu_Plik_Zamknij_WszystkieClick() {
    Docs().CloseAllDocuments();
}

void TMainFormx::MMNU_Plik_ReopenCurrentExecute() {
    const int index = Docs().GetActiveIndex();
    if (index < 0) return;
    // Only a modified document raises the question, and any answer other than Yes leaves it as it
    // is.
    if (Docs().IsModified(index) &&
        documents::AskQuestion("",
                               Txt("Bieżący dokument jest zmodyfikowany. Jego przeładowanie spowoduje utratę "
                                   "niezapisanych zmian.\r\n\r\nCzy na pewno chcesz kontynuować?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    if (!Docs().ReloadDocument(index)) ShowError("Próba przeładowania dokumentu nie powiodła się!");
    ShowDocument(Docs().GetActiveIndex());
}

void TMainFormx::MMNU_Plik_ReopenAllExecute() {
    // The modified documents are counted first, so one question covers them all before anything is
    // reloaded. The count also picks the Polish wording, singular for 1 and plural with the number
    // for more.
    int modified = 0;
    for (int i = 0; i < Docs().GetCount(); ++i) modified += Docs().IsModified(i) ? 1 : 0;
    if (modified > 0) {
        const AnsiString question =
            modified == 1 ? Txt("1 spośród otwartych dokumentów jest zmodyfikowany. Jego przeładowanie spowoduje "
                                "utratę niezapisanych zmian.\r\n\r\nCzy na pewno chcesz kontynuować?")
                          : std::to_string(modified) +
                                Txt(" spośród otwartych dokumentów są zmodyfikowane. Ich przeładowanie spowoduje "
                                    "utratę niezapisanych zmian.\r\n\r\nCzy na pewno chcesz kontynuować?");
        if (documents::AskQuestion("", question, documents::kAskYesNo) != documents::mrYes) return;
    }
    for (int i = 0; i < Docs().GetCount(); ++i) {
        // A failed reload is reported with that document's name and the loop goes on, so one bad
        // file does not stop the others.
        if (!Docs().ReloadDocument(i))
            documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                                   Txt("Próba przeładowania dokumentu \"") + Docs().GetDisplayName(i) +
                                       Txt("\" nie powiodła się!"));
    }
    ShowDocument(Docs().GetActiveIndex());
}

} // namespace app
