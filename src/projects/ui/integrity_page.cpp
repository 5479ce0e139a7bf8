/*
 * Builds the bottom-panel page that lists the findings of three project searches and acts on them.
 * InstallIntegrityCommands installs the searches as window commands; each one shows the page,
 * collects TIntegrityRow values and hands them to ShowRows. From then on rows_ is the data and the
 * tree is only a view of it: an item carries the index of its row, and titles_ runs parallel to
 * rows_. Opening, deleting, reading titles and saving a report work from those two vectors, so a
 * search must have filled them first.
 */
#include "projects/ui/integrity_page.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "documents/page_titles.h"
#include "editor/model/linear_offsets.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "panels/ui/bottom_panel.h"
#include "platform/ansi_text.h"
#include "projects/active_project.h"

namespace projects::ui {

namespace {

QString IntegrityPageQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
// Message dialogs take UTF-8 strings, so ANSI text such as a file path goes through QString before
// it is joined to a message literal.
std::string IntegrityPageU(const AnsiString& text) { return IntegrityPageQ(text).toStdString(); }
// Turns a UTF-8 literal with Polish letters into the ANSI text that the row fields hold, so that
// both can be joined in one string.
AnsiString T(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// The page last constructed, or null. QPointer clears itself when the widget is destroyed, so a
// caller gets null after the panel is gone and not a dangling pointer.
QPointer<TIntegrityPage>& Page() {
    static QPointer<TIntegrityPage> page;
    return page;
}

// The open document's text when the file is open, else the file decoded.
AnsiString TextOfFile(const AnsiString& path) {
    // An open document takes precedence because its text may hold edits that are not on disk yet.
    // The searches and FillTitles both read through here, so they judge what the user sees in the
    // editor.
    documents::TFileObjects& docs = documents::FileObjects();
    const int open = docs.IndexOfFile(path);
    if (open >= 0) return docs.GetText(open);
    return foundation::GetLinkEnvironment()->LoadTextDecoded(path);
}

// Joins the short date and the long time of the system locale with a space. Both parts come from
// one reading of the clock, so they cannot fall on different sides of midnight.
AnsiString NowText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return platform::QStringToAnsi(locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
                                   locale.toString(now.time(), QLocale::LongFormat));
}

constexpr int kFullPathRole = Qt::UserRole;
// Index of the item's row in rows_ and titles_. Handlers find their data through this number and
// not through the item's position in the list, which a sorted view may change.
constexpr int kRowRole = Qt::UserRole + 1;

} // namespace

TIntegrityPage::TIntegrityPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OBAR_ProjectConsit");
    // Recorded here so that IntegrityPage() can find the page that the panel's factory creates. A
    // second instance would take the place of the first.
    Page() = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    LST_Bottom_ProjectConsistence = new QTreeWidget(this);
    LST_Bottom_ProjectConsistence->setObjectName("LST_Bottom_ProjectConsistence");
    LST_Bottom_ProjectConsistence->setRootIsDecorated(false);
    LST_Bottom_ProjectConsistence->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Bottom_ProjectConsistence->setSelectionBehavior(QAbstractItemView::SelectRows);
    LST_Bottom_ProjectConsistence->setToolTip(tr("Wyniki sprawdzania spójności projektu"));
    LST_Bottom_ProjectConsistence->setHeaderLabels({tr("Nazwa pliku"), tr("Tytuł"), tr("Rezultat"), tr("Liczba odwołań")});
    LST_Bottom_ProjectConsistence->header()->resizeSection(0, 220);
    LST_Bottom_ProjectConsistence->header()->resizeSection(1, 150);
    LST_Bottom_ProjectConsistence->header()->resizeSection(2, 330);
    LST_Bottom_ProjectConsistence->setSortingEnabled(true);
    // A double click opens the current item, which is the one just clicked, even when several rows
    // are selected.
    connect(LST_Bottom_ProjectConsistence, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    // The delete button depends on what is selected, so its state is worked out again on each
    // selection change.
    connect(LST_Bottom_ProjectConsistence, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDelete(); });
    row->addWidget(LST_Bottom_ProjectConsistence, 1);

    TBT_Integrity_TB = new QToolBar(this);
    TBT_Integrity_TB->setObjectName("TBT_Integrity_TB");
    TBT_Integrity_TB->setOrientation(Qt::Vertical);
    TBT_Integrity_TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The search buttons reuse the main window's own actions, so they share its handlers and
    // enabled state. A window or an action that is absent at this moment just leaves its button
    // out; nothing adds it later.
    if (app::TMainFormx* window = panels::ui::DownPanelsWindow())
        for (const char* name : {"PMNU_Project_CheckConsistence", "PMNU_Project_FindOrphanStyles", "PMNU_Project_FindOrphanAdds"})
            if (QAction* a = window->Action(name)) TBT_Integrity_TB->addAction(a);
    TBT_Integrity_TB->addSeparator();
    // Makes a toolbar action with a caption, an object name and a hint. The caller connects it,
    // which is why the action is returned.
    auto item = [this](const char* name, const QString& caption, const QString& hint) {
        QAction* a = TBT_Integrity_TB->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    BTN_ProjectConsistence_Delete = item("BTN_ProjectConsistence_Delete", tr("Usuń wybrane pliki"), tr("Usunięcie wybranych plików"));
    // Nothing is selected in a new list; UpdateDelete enables the button later. The delete-all
    // action stays enabled, since DeleteFiles explains with a message why there is nothing to
    // delete.
    BTN_ProjectConsistence_Delete->setEnabled(false);
    BTN_ProjectConsistence_DeleteAll =
        item("BTN_ProjectConsistence_DeleteAll", tr("Usuń wszystkie ocierocone"), tr("Usunięcie wszystkich osieroconych plików"));
    TBT_Integrity_TB->addSeparator();
    QAction* html = item("BTN_ProjectConsistence_ReportSave_HTML", tr("Eksport do HTML"), tr("Eksportuj raport do pliku HTML"));
    QAction* txt = item("BTN_ProjectConsistence_ReportSave_TXT", tr("Eksport do TXT"), tr("Eksportuj raport do formatu TXT"));
    TBT_Integrity_TB->addSeparator();
    QAction* titles = item("BTN_Bottom_ShowTitles_ProjectConsistence", tr("Tytuły dokumentów"), tr("Wyświetlaj tytuły dokumentów"));
    QAction* help = item("TBItem12", tr("Pomoc"), tr("Pomoc"));
    connect(BTN_ProjectConsistence_Delete, &QAction::triggered, this, [this] { DeleteFiles(false); });
    connect(BTN_ProjectConsistence_DeleteAll, &QAction::triggered, this, [this] { DeleteFiles(true); });
    connect(html, &QAction::triggered, this, [this] { SaveReport(1); });
    connect(txt, &QAction::triggered, this, [this] { SaveReport(2); });
    connect(titles, &QAction::triggered, this, [this] { FillTitles(); });
    connect(help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(180); });
    row->addWidget(TBT_Integrity_TB);
}

// Replaces the whole content of the page. It takes the rows by value so that a caller can move
// them in, and DeleteFiles uses it too, with the rows that remain. An empty vector is valid and
// leaves an empty list.
void TIntegrityPage::ShowRows(std::vector<TIntegrityRow> rows) {
    rows_ = std::move(rows);
    // Keeps titles_ as long as rows_, since both are read with the same index. Titles already read
    // are dropped here, so after a search or a deletion the placeholder shows until FillTitles
    // runs again.
    titles_.assign(rows_.size(), T("(niedostępny)"));
    QTreeWidget* list = LST_Bottom_ProjectConsistence;
    // Holds back repainting until all items are in, so a long list does not redraw for each one.
    list->setUpdatesEnabled(false);
    list->setSortingEnabled(false);
    list->clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TIntegrityRow& r = rows_[i];
        auto* item = new QTreeWidgetItem(list, {IntegrityPageQ(r.relativePath), IntegrityPageQ(titles_[i]), IntegrityPageQ(r.verdict), IntegrityPageQ(r.count)});
        item->setIcon(0, QIcon::fromTheme(r.Orphaned() ? "dialog-warning" : "emblem-ok-symbolic"));
        item->setData(0, kFullPathRole, IntegrityPageQ(r.fullPath));
        // The index is valid until the next ShowRows, which rebuilds items and rows together.
        item->setData(0, kRowRole, static_cast<int>(i));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    list->setUpdatesEnabled(true);
    // The new items start unselected, so this disables the delete button, which may still be
    // enabled for a selection in the old list.
    UpdateDelete();
}

// One deletable row in the selection is enough. In a mixed selection DeleteFiles skips the others,
// so the button does not promise that every selected row goes.
void TIntegrityPage::UpdateDelete() {
    bool deletable = false;
    for (QTreeWidgetItem* item : LST_Bottom_ProjectConsistence->selectedItems())
        deletable = deletable || rows_[static_cast<size_t>(item->data(0, kRowRole).toInt())].DeletableFile();
    BTN_ProjectConsistence_Delete->setEnabled(deletable);
}

// Opens the current row's file in the editor if it is a kind of text file, and for an orphaned
// style also selects the selector. A file that is already open is brought forward and not loaded
// again.
void TIntegrityPage::OpenSelected() {
    QTreeWidgetItem* item = LST_Bottom_ProjectConsistence->currentItem();
    if (!item) return;
    const TIntegrityRow& r = rows_[static_cast<size_t>(item->data(0, kRowRole).toInt())];
    // Semicolon-separated masks. The loop below tests only those that start with "*.", by
    // comparing the end of the path: "*.css" becomes ".css", which matches "/site/main.css". The
    // last mask, "bak.*", fixes the start of the name instead and is covered by the "/bak." test.
    const AnsiString masks = foundation::HTML_Files_Filter + ";*.css;*.less;*.js;*.txt;*.bak;bak.*";
    // Path and masks are both lowered, so "INDEX.HTML" and "index.html" are treated alike.
    const QString lower = IntegrityPageQ(r.fullPath).toLower();
    bool text = lower.contains("/bak.");
    for (const QString& mask : IntegrityPageQ(masks).toLower().split(';'))
        text = text || (mask.startsWith("*.") && lower.endsWith(mask.mid(1)));
    if (!text) return;
    documents::TFileObjects& docs = documents::FileObjects();
    const int open = docs.IndexOfFile(r.fullPath);
    if (open >= 0)
        docs.SelectDocument(open);
    else if (!docs.OpenDocument(r.fullPath, true))
        return;
    // Only orphaned style rows carry a position in the file. A line of 0 or less means there is
    // none, and the document is then just opened.
    if (r.kind != TIntegrityRow::OrphanStyle || r.line <= 0) return;
    // Both ways above leave the wanted file as the active document, so it is fetched through the
    // active index.
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    editor::SetSelStart(model, editor::GetLinearOffset(model, editor::TPoint{r.column - 1, r.line - 1}));
    editor::SetSelLength(model, r.length);
}

// Works in three stages: choose row indices, ask the user, then delete and rebuild the list.
// Returning early at any question or empty choice changes nothing and gives an empty result, so an
// empty result alone does not tell that files were deleted.
std::vector<AnsiString> TIntegrityPage::DeleteFiles(bool all) {
    std::vector<AnsiString> failed;
    // Indices into rows_, which therefore must not change until the deletion loop is over.
    std::vector<size_t> chosen;
    if (all) {
        // No rows at all means that no search has filled the page, which gets a different message
        // from a list without deletable files.
        if (rows_.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Najpierw musisz przeprowadzić weryfikację spójności projektu!", this);
            return failed;
        }
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].DeletableFile()) chosen.push_back(i);
        if (chosen.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "W projekcie nie ma żadnych osieroconych plików!", this);
            return failed;
        }
        // Only the answer 1 goes on; closing the question or saying no leaves the files alone.
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć z projektu wszystkie osierocone pliki z listy?\r\n\r\n"
                                           "Spowoduje to ich fizyczne usunięcie z dysku!",
                                       foundation::kAskWarnYesNo, this) != 1)
            return failed;
    } else {
        for (QTreeWidgetItem* item : LST_Bottom_ProjectConsistence->selectedItems()) {
            const size_t i = static_cast<size_t>(item->data(0, kRowRole).toInt());
            // The selection may include rows of used files or of styles. They are dropped silently
            // here, and the question below uses the singular or plural by what is left.
            if (rows_[i].DeletableFile()) chosen.push_back(i);
        }
        if (chosen.empty()) return failed;
        const char* question = chosen.size() == 1
                                   ? "Czy na pewno chcesz usunąć ten plik z projektu?\r\n\r\nSpowoduje to fizyczne usunięcie go z dysku."
                                   : "Czy na pewno chcesz usunąć wybrane pliki z projektu?\r\n\r\nSpowoduje to fizyczne usunięcie "
                                     "ich z dysku.";
        if (foundation::AskQuestionDlg("", question, foundation::kAskWarnYesNo, this) != 1) return failed;
    }
    std::vector<TIntegrityRow> kept;
    std::vector<bool> remove(rows_.size(), false);
    // A file that cannot be removed does not stop the others. With four rows and {1, 3} chosen, if
    // 3 fails, remove is {0, 1, 0, 0}, failed holds the path of row 3, and rows 0, 2 and 3 are
    // kept.
    for (size_t i : chosen) {
        // The shell is told not to confirm, as the user has already agreed above, and to keep the
        // deletion undoable.
        if (foundation::ShellFileOperation(rows_[i].fullPath, "", foundation::kShellDelete,
                                           foundation::kFofAllowUndo | foundation::kFofNoConfirmation | foundation::kFofSilent, '\0'))
            remove[i] = true;
        else
            failed.push_back(rows_[i].fullPath);
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!remove[i]) kept.push_back(rows_[i]);
    // Rebuilds the list before the error message appears, so the user sees what is really left
    // while reading it. The kept rows get new indices from 0.
    ShowRows(std::move(kept));
    if (!failed.empty()) {
        AnsiString list;
        for (const AnsiString& f : failed) list += "\r\n" + f;
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się przenieść do kosza plików:" + IntegrityPageU(list), this);
    }
    return failed;
}

// Reading titles means loading each listed file, so it is done on request and not in ShowRows.
void TIntegrityPage::FillTitles() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        AnsiString title;
        // A file that cannot be read must not stop the rest; its title stays empty and replaces
        // the placeholder.
        try {
            title = documents::GetPageTitle(TextOfFile(rows_[i].fullPath));
        } catch (const std::exception&) {
        }
        titles_[i] = title;
    }
    for (int n = 0; n < LST_Bottom_ProjectConsistence->topLevelItemCount(); ++n) {
        // Items are visited in display order, so the title is looked up by the stored row index
        // and not by n.
        QTreeWidgetItem* item = LST_Bottom_ProjectConsistence->topLevelItem(n);
        item->setText(1, IntegrityPageQ(titles_[static_cast<size_t>(item->data(0, kRowRole).toInt())]));
    }
}

// Writes the rows in their rows_ order, with titles_ as they are now. If FillTitles has not run
// since the last search, the report receives the placeholder titles.
void TIntegrityPage::SaveReport(int kind) {
    if (rows_.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", "Raport jest pusty!", this);
        return;
    }
    const bool html = kind == 1;
    AnsiString path;
    // Cancelling the dialog ends the export without a message.
    if (!foundation::ExecuteSaveAsDialog(html ? "Eksportuj raport do pliku HTML" : "Eksportuj raport do formatu TXT",
                                         html ? "Dokument HTML|*.html;*.htm" : "Plik tekstowy (*.txt)|*.txt",
                                         html ? ".html" : ".txt", path, this))
        return;
    TIntegrityReportInfo info;
    info.fullCheck = ConsistencyIsFullCheck;
    info.project = ConsistencyProject;
    info.now = NowText();
    info.author = foundation::ReportAuthorName();
    const AnsiString report = html ? IntegrityReportHtml(rows_, titles_, info) : IntegrityReportText(rows_, titles_, info);
    if (!foundation::SaveStringToFile(path, html ? foundation::EncodeToEncoding(report, foundation::kEncIso8859_1 + 1) : report,
                                      false)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zapisania raportu!", this);
        return;
    }
    // Asked only after the file has been written; the report then opens in the program the desktop
    // assigns to its type.
    if (foundation::AskQuestionDlg("Wyświetlić raport?", "Czy chcesz obejrzeć wygenerowany raport?", foundation::kAskYesNo, this) == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(path)));
}

void RegisterIntegrityPage() {
    // The frame becomes the page's Qt parent and so owns and deletes it.
    panels::ui::RegisterDownPanelPage(panels::ui::tabIntegrity,
                                      [](panels::ui::TDownPanels_Frame& frame) -> QWidget* { return new TIntegrityPage(&frame); });
}

TIntegrityPage* IntegrityPage() { return Page(); }

// Installs the three searches. Each follows the same path: check for a project, show the page,
// search, then pass the rows on. The lambdas hold the window by reference, so it must outlive its
// commands.
void InstallIntegrityCommands(app::TMainFormx& window) {
    // The tab is shown first and the pointer read afterwards, so a page created by showing the tab
    // is already recorded.
    auto page = [] { return panels::ui::ShowBottomPanelPage(panels::ui::tabIntegrity) ? IntegrityPage() : nullptr; };
    auto needProject = [&window]() -> const TProject* {
        const TProject* p = ActiveProject();
        if (!p)
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!", &window);
        return p;
    };
    window.SetCommand("PMNU_Project_CheckConsistence", [page, needProject, &window] {
        const TProject* p = needProject();
        if (!p) return;
        TIntegrityPage* target = page();
        if (!target) return;
        // Copied before the scan, because the scan processes events and the project object may
        // change meanwhile. The copy also names the project in the report later.
        const AnsiString name = p->Name;
        std::vector<TIntegrityRow> rows;
        bool done = false;
        {
            // Stoppable: the window's Stop (or Escape) ends the scan and leaves the page as it was.
            foundation::TBusyDlg busy(&window);
            busy.SetLine1(QObject::tr("Sprawdzanie spójności projektu"));
            busy.SetLine2(QObject::tr("(wyszukiwanie składników projektu)"));
            busy.SetAutoProgress(true);
            busy.show();
            // The callback runs during the scan: it keeps the window responsive and returns true
            // to ask for a stop. A stopped scan gives false, and its partial rows are thrown away.
            done = CheckProjectConsistency(ProjectList(), name, TextOfFile, [&busy] {
                QApplication::processEvents();
                return busy.StopRequested() || busy.Stopped;
            }, rows);
        }
        if (!done) return;
        // An empty project leaves the earlier list in place, unlike the other two searches, which
        // show an empty list together with their message.
        if (rows.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "W skład bieżącego projektu nie wchodzą żadne pliki!",
                                       &window);
            return;
        }
        target->ShowRows(std::move(rows));
        target->ConsistencyIsFullCheck = true;
        target->ConsistencyProject = name;
    });
    window.SetCommand("PMNU_Project_FindOrphanStyles", [page, needProject, &window] {
        const TProject* p = needProject();
        if (!p) return;
        TIntegrityPage* target = page();
        if (!target) return;
        TOrphanStyleFinder finder;
        finder.ProjectName = p->Name;
        // Qt stacks override cursors, so each way out must restore exactly once: here the catch
        // block and the normal path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            finder.FindOrphanStyles(ProjectList(), TextOfFile);
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), &window);
            return;
        }
        QApplication::restoreOverrideCursor();
        std::vector<TIntegrityRow> rows;
        for (const TOrphanStyleFinder_Result& r : finder.Results) {
            TIntegrityRow row;
            row.kind = TIntegrityRow::OrphanStyle;
            row.fullPath = r.FileName;
            // rfind with position 0 is a prefix test. With the root "/www/site/", the file
            // "/www/site/css/a.css" is shown as "css/a.css"; a file outside the root keeps its
            // full path.
            row.relativePath = r.FileName.rfind(p->RootDir, 0) == 0 ? r.FileName.substr(p->RootDir.size()) : r.FileName;
            row.verdict = T("BŁĄD: selektor \"") + r.Selector + T("\" nie jest wykorzystywany!");
            row.count = "n/d";
            // Position and length of the selector, which OpenSelected uses to select it in the
            // editor.
            row.line = r.Line;
            row.column = r.Column;
            row.length = r.Length;
            rows.push_back(row);
        }
        target->ShowRows(std::move(rows));
        target->ConsistencyIsFullCheck = false;
        target->ConsistencyProject = p->Name;
        if (finder.Results.empty())
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Nie znaleziono osieroconych stylów w bieżącym projekcie WWW!", &window);
    });
    window.SetCommand("PMNU_Project_FindOrphanAdds", [page, needProject, &window] {
        const TProject* p = needProject();
        if (!p) return;
        TIntegrityPage* target = page();
        if (!target) return;
        std::vector<TIntegrityRow> rows = FindOrphanStateFiles(ProjectList(), p->Name);
        // Must be read before the move below, after which rows no longer has a dependable content.
        const bool none = rows.empty();
        target->ShowRows(std::move(rows));
        if (none)
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Nie znaleziono żadnych osieroconych plików informacji o dokumencie (*.add) w bieżącym "
                                       "projekcie WWW.",
                                       &window);
    });
    for (const char* name : {"PMNU_Project_CheckConsistence", "PMNU_Project_FindOrphanStyles", "PMNU_Project_FindOrphanAdds"})
        window.SetCommandCondition(name, [] { return ActiveProject() != nullptr; });
}

} // namespace projects::ui
