// The SQL panel's commands: the statement runner, favourites, the wizards' entries and the
// table administration.
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "database/sql_file.h"
#include "database/sql_text.h"
#include "database/ui/create_table_dialog.h"
#include "database/ui/db_export_dialog.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/db_query_dialog.h"
#include "database/ui/query_input_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "database/ui/sql_tool_frame.h"
#include "documents/file_utilities.h"
#include "foundation/encodings.h"
#include "foundation/question_sets.h"
#include "foundation/source_scan.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

namespace {

constexpr const char* kCaption = "Narzędzia MySQL";

bool StartsWithUpper(std::string_view statement, std::string_view keyword) {
    const AnsiString s = UpperAscii(TrimBlanks(statement));
    return s.compare(0, keyword.size(), keyword) == 0;
}

} // namespace

bool IsResultQuery(std::string_view statement) {
    return StartsWithUpper(statement, "SELECT ") || StartsWithUpper(statement, "EXPLAIN ");
}

bool IsMaintenanceStatement(std::string_view statement) {
    for (const char* k : {"ANALYZE ", "CHECK ", "CHECKSUM ", "OPTIMIZE ", "REPAIR "})
        if (StartsWithUpper(statement, k)) return true;
    return false;
}

// --- the statement runner ---

void TSQL_Tool_Frame::ExecuteStatements(std::vector<AnsiString> statements) {
    if (FBusy || statements.empty()) return;
    const size_t n = statements.size();
    bool holdLast = false;
    if (IsResultQuery(statements.back())) {
        if (foundation::AskQuestionDlg("Zapytanie SQL",
                                       "Użyto zapytania, które zwraca tabelę z wynikami. Czy chcesz wyświetlić rezultaty w "
                                       "\"Raveruredez IdUVU\"?",
                                       foundation::kAskYesNo, this) == IDYES) {
            if (n == 1) {
                ShowView({}, 1, true, statements[0], nullptr);
                return;
            }
            holdLast = true;
        }
    }
    if (n == 1 && IsMaintenanceStatement(statements[0]) &&
        foundation::AskQuestionDlg("Zapytanie SQL",
                                   "Użyto zapytania konserwacyjnego, które zwraca informacje o statusie wykonania. Czy chcesz "
                                   "wyświetlić rezultaty w \"Raveruredez IdUVU\"?",
                                   foundation::kAskYesNo, this) == IDYES) {
        ShowView({}, 1, true, statements[0], nullptr);
        return;
    }
    TDbConnector* w = CreateWorker(true);
    if (!w) return;
    int good = 0, bad = 0;
    bool stopped = false;
    std::vector<AnsiString> failed;
    {
        foundation::TBusyDlg busy(window());
        busy.SetLine1(n == 1 ? T("Wykonywanie polecenia SQL...") : T("Wykonywanie poleceń SQL..."));
        busy.show();
        for (size_t i = 0; i < n; ++i) {
            if (holdLast && i == n - 1) break;
            if (n > 1) {
                busy.SetLine1(T("Wykonywanie poleceń SQL (%1/%2)...").arg(i + 1).arg(n));
                busy.SetLine2(Q(statements[i]));
                busy.SetProgress(static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100 + 0.5));
                QCoreApplication::processEvents();
            }
            // The worker converts program text to the profile's character set itself.
            w->ExecuteSql({}, statements[i]);
            w->WaitWhileBusy([&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                if (busy.StopRequested()) {
                    try {
                        w->Stop();
                    } catch (...) {
                    }
                }
            });
            if (w->Succeeded) {
                ++good;
                continue;
            }
            if (w->Stopped) {
                stopped = true;
                break;
            }
            failed.push_back(statements[i] + "; # Zapytanie nr: " + std::to_string(i));
            const std::string message = U8(w->ErrorText);
            busy.hide();
            if (i == n - 1) {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                           Fmt("Próba wykonania polecenia SQL nie powiodła się! (%s)", {message}) + "\r\n\r\n(" +
                                               U8(statements[i]) + ")",
                                           this);
                ++bad;
            } else if (foundation::AskQuestionDlg("Uwaga!",
                                                  Fmt("Próba wykonania polecenia SQL nie powiodła się! (%s)\r\n\r\nCzy chcesz "
                                                      "kontynuować wykonywanie?",
                                                      {message}) +
                                                      "\r\n\r\n(" + U8(statements[i]) + ")",
                                                  foundation::kAskWarnYesNo, this) != IDYES) {
                stopped = true;
                break;
            } else {
                ++bad;
            }
            busy.show();
        }
        busy.hide();
    }
    ReleaseWorker();
    if (holdLast) ShowView({}, 1, true, statements.back(), nullptr);
    const std::string summary = Fmt("Zakończono wykonywanie poleceń SQL na serwerze.\r\n\r\nWykonanych poprawnie: %d\r\nWykonanych błędnie: %d",
                                    {std::to_string(good), std::to_string(bad)});
    if (stopped || bad > 0) {
        if (foundation::AskQuestionDlg("Uwaga!",
                                       summary + "\r\n\r\nCzy chcesz utworzyć w edytorze nowy dokument zawierający wyłącznie "
                                                 "niewykonane (błędne) polecenia?",
                                       foundation::kAskYesNo, this) == IDYES &&
            SqlPanelHooks().newDocument) {
            AnsiString text;
            for (size_t i = 0; i < failed.size(); ++i) text += (i ? "\r\n" : "") + failed[i];
            SqlPanelHooks().newDocument(text, ".sql", true);
        }
    } else {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", summary, this);
    }
}

void TSQL_Tool_Frame::PMNU_Database_ExecuteSqlClick() {
    TFRM_QueryInput dlg(this, FServerName);
    if (TDbServerSetting* p = ActiveProfile()) dlg.QueryStrings = &p->FavouriteQueriesStrings;
    dlg.ShowQuery = [this](const TDbSqlQuery& q) { ShowView({}, -1, true, {}, &q); };
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    std::vector<AnsiString> list;
    foundation::SplitSqlStatements(dlg.GetSqlText(), list);
    ExecuteStatements(std::move(list));
}

void TSQL_Tool_Frame::PMNU_Database_ExecuteSqlDocumentClick() {
    auto& h = SqlPanelHooks();
    if (!h.hasDocument || !h.hasDocument() || !h.currentDocumentText) return;
    if (foundation::AskQuestionDlg(kCaption, "Czy na pewno chcesz użyć bieżącego dokumentu jako poleceń SQL?", foundation::kAskYesNo,
                                   this) != IDYES)
        return;
    std::vector<AnsiString> list;
    foundation::SplitSqlStatements(h.currentDocumentText(), list);
    if (list.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Bieżący dokument nie zawiera żadnych poleceń SQL!", this);
        return;
    }
    ExecuteStatements(std::move(list));
}

void TSQL_Tool_Frame::PMNU_Database_ExecuteSqlFileClick() {
    AnsiString path;
    auto& h = SqlPanelHooks();
    if (!h.chooseFile || !h.chooseFile(false, "Wybierz plik SQL", "Plik SQL (*.sql);;Wszystkie pliki (*)", path, this)) return;
    try {
        std::vector<AnsiString> list;
        foundation::SplitSqlStatements(LoadSqlFile(path), list);
        if (list.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Wskazany plik nie zawiera żadnych poleceń SQL!", this);
            return;
        }
        ExecuteStatements(std::move(list));
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba odczytania pliku nie powiodła się!", this);
    }
}

void TSQL_Tool_Frame::PMNU_Table_AdvQueries_Click(int tag) {
    QTreeWidgetItem* n = SelectedTableNode();
    if (!n || FBusy) return;
    if (!CreateWorker(false)) return;
    ReleaseWorker();
    // The table name is quoted: a name is never read as more statement text.
    const AnsiString table = QuoteSqlIdentifier(A(n->text(0)));
    const char* verb = tag == 1 ? "OPTIMIZE TABLE " : tag == 2 ? "CHECK TABLE " : tag == 3 ? "ANALYZE TABLE " : tag == 4 ? "REPAIR TABLE " : "FLUSH TABLE ";
    ExecuteStatements({AnsiString(verb) + table});
}

// --- favourites ---

void TSQL_Tool_Frame::UpdateFavouritesRemoveItem() {
    TDbServerSetting* p = ActiveProfile();
    PMNU_Grid_RemoveFavouritesItem->setEnabled(
        p && (p->FavouriteTables.Count() > 0 || p->FavouriteQueries.Count() > 0 || p->FavouriteQueriesStrings.Count() > 0));
}

void TSQL_Tool_Frame::PMNU_Grid_FavouriteQueriesPopup() {
    // The first three items ("Dodaj do ulubionych", the removal submenu, a separator) stay.
    FillFavouritesMenu(PMNU_Grid_FavouriteQueries, 3, ActiveProfile(), QStringLiteral("PMNU_Grid_FavouriteQueries"),
                       [this](const TFavouriteEntry& entry, const QString&) {
                           TDbServerSetting* prof = ActiveProfile();
                           if (entry.table) {
                               ShowView(entry.text, -1, false, {}, nullptr);
                           } else if (!entry.query) {
                               ShowView({}, -1, true, entry.text, nullptr);
                           } else if (prof && entry.index < prof->FavouriteQueries.Count()) {
                               TDbSqlQuery copy;
                               copy.Assign(prof->FavouriteQueries.GetQuery(entry.index));
                               ShowView({}, -1, true, {}, &copy);
                           }
                       });
}

void TSQL_Tool_Frame::PMNU_Grid_FavouriteQueries_RemovePopup() {
    FillFavouritesRemoveMenu(PMNU_Grid_FavouriteQueries_Remove, ActiveProfile(), QStringLiteral("PMNU_Grid_FavouriteQueries"), true,
                             [this] { return ActiveProfile(); }, [this] { UpdateFavouritesRemoveItem(); });
}

void TSQL_Tool_Frame::PMNU_Grid_AddToFavouritesClick() {
    TDbServerSetting* p = ActiveProfile();
    if ((FTableName.empty() && FSqlText.empty()) || FBusy || !p) return;
    if (!FTableName.empty()) {
        if (!p->FavouriteTables.Add(FTableName)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                       Fmt("Tabela \"%s\" znajduje się już na liście ulubionych!", {U8(FTableName)}), this);
        } else {
            DbServersList->SaveToRegistry();
        }
    } else if (FQuery) {
        if (p->FavouriteQueries.Contains(*FQuery)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                       "Bieżące zapytanie znajduje się już na liście ulubionych!\r\n\r\n" + U8(FQuery->GetCaption()), this);
        } else {
            TDbSqlQuery copy;
            copy.Assign(*FQuery);
            p->FavouriteQueries.Items.push_back(copy);
            DbServersList->SaveToRegistry();
        }
    } else if (!p->FavouriteQueriesStrings.Add(FSqlText)) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                   "Bieżące zapytanie znajduje się już na liście ulubionych!\r\n\r\n" + U8(MakeQueryCaption(FSqlText)), this);
    } else {
        DbServersList->SaveToRegistry();
    }
    UpdateFavouritesRemoveItem();
}

void TSQL_Tool_Frame::PMNU_Table_AddToFavouritesClick() {
    QTreeWidgetItem* n = SelectedTableNode();
    TDbServerSetting* p = ActiveProfile();
    if (!n || !p) return;
    const AnsiString table = A(n->text(0));
    if (!p->FavouriteTables.Add(table))
        foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                   Fmt("Tabela \"%s\" znajduje się już na liście ulubionych!", {U8(table)}), this);
    DbServersList->SaveToRegistry();
    UpdateFavouritesRemoveItem();
}

// --- wizards ---

void TSQL_Tool_Frame::PMNU_Table_QueryClick() {
    TDbServerSetting* p = ActiveProfile();
    if (FBusy || !p) return;
    QTreeWidgetItem* n = SelectedTableNode();
    const AnsiString selected = n ? A(n->text(0)) : AnsiString();
    if (!EnsureTableListLoaded()) return;
    TFRM_DbQueryDlg dlg(this);
    std::vector<AnsiString> names = TableNames();
    if (!dlg.Prepare(p, names, selected)) return;
    if (FQuery && !FSqlText.empty() && SameTextAscii(FQuery->TableName, selected)) dlg.LoadQuery(*FQuery);
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    TDbSqlQuery q;
    dlg.StoreQuery(q);
    ShowView({}, -1, true, {}, &q);
    if (FViewMode != 1) Tab_ContentChange(1);
}

void TSQL_Tool_Frame::PMNU_Grid_ExportClick() {
    TDbServerSetting* p = ActiveProfile();
    if (FBusy || !p || !EnsureTableListLoaded()) return;
    TFRM_DbExportDlg dlg(this);
    std::vector<AnsiString> names = TableNames();
    if (dlg.PrepareExport(p, names, FSqlText, FTableName)) platform::RunModal(dlg);
}

void TSQL_Tool_Frame::PMNU_Table_ExportClick(bool fromDrop) {
    TDbServerSetting* p = ActiveProfile();
    if (FBusy || !p || !EnsureTableListLoaded()) return;
    QTreeWidgetItem* n = SelectedTableNode();
    TFRM_DbExportDlg dlg(this);
    std::vector<AnsiString> names = TableNames();
    if (!dlg.PrepareExport(p, names, {}, n ? A(n->text(0)) : AnsiString())) return;
    if (fromDrop) dlg.ChooseEditorInsertTarget();
    platform::RunModal(dlg);
}

void TSQL_Tool_Frame::PMNU_Database_ExportClick() {
    TDbServerSetting* p = ActiveProfile();
    if (FBusy || !p || !Tree_Db->currentItem() || !EnsureTableListLoaded()) return;
    TFRM_DbExportDlg dlg(this);
    std::vector<AnsiString> names = TableNames();
    if (!dlg.PrepareExport(p, names, {}, {})) return;
    dlg.BTN_NextClick();
    platform::RunModal(dlg);
}

// --- table administration ---

void TSQL_Tool_Frame::PMNU_Server_CreateDatabaseClick() {
    if (FBusy || !SqlPanelHooks().askText) return;
    AnsiString name;
    if (!SqlPanelHooks().askText("Utwórz nową bazę danych", "Podaj nazwę bazy:", name, this)) return;
    name = TrimBlanks(name);
    if (name.empty() || !CreateWorker(false)) return;
    const AnsiString sql = "CREATE DATABASE " + QuoteSqlIdentifier(name);
    if (RunOperation([&](TDbConnector& w) { w.ExecuteSql({}, sql); }, "Tworzenie bazy danych...",
                     Fmt("Próba utworzenia bazy danych \"%s\" na serwerze nie powiodła się!", {U8(name)})))
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", Fmt("Baza danych \"%s\" została utworzona.", {U8(name)}), this);
    ReleaseWorker();
}

void TSQL_Tool_Frame::PMNU_Database_CreateTableClick() {
    QTreeWidgetItem* db = DatabaseNode();
    if (FBusy || !db || !CreateWorker(false)) return;
    TFRM_CreateTable dlg(this);
    dlg.PrepareNewTable(FWorker.get(), {});
    if (platform::RunModal(dlg) == QDialog::Accepted && db->childCount() > 0) {
        auto* item = new QTreeWidgetItem(db, QStringList{dlg.EDT_TableName->text().trimmed()});
        item->setData(0, Qt::UserRole, kNodeTable);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        SortTreeChildren(db);
    }
    ReleaseWorker();
}

void TSQL_Tool_Frame::PMNU_Table_RenameClick() {
    QTreeWidgetItem* n = SelectedTableNode();
    if (!n || FBusy || !SqlPanelHooks().askText || !CreateWorker(false)) return;
    const AnsiString old = A(n->text(0));
    AnsiString name = old;
    if (!SqlPanelHooks().askText("Zmiana nazwy tabeli", "Podaj nową nazwę tabeli:", name, this) || TrimBlanks(name).empty()) {
        ReleaseWorker();
        return;
    }
    name = TrimBlanks(name);
    if (!documents::IsValidTableName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption, "Wprowadzona nazwa nie jest prawidłową nazwą SQL!", this);
        ReleaseWorker();
        return;
    }
    const AnsiString dbText = A(n->parent()->text(0));
    if (RunOperation([&](TDbConnector& w) { w.RenameTable(dbText, old, name); }, "Zmiana nazwy tabeli...",
                     Fmt("Próba zmiany nazwy tabeli \"%s\" nie powiodła się!", {U8(old)}))) {
        if (SameTextAscii(old, FTableName)) {
            FTableName = name;
            SetViewCaption(T("Widok: Tabela \"%1\"").arg(Q(name)));
            SetStructureCaption(T("Struktura tabeli: \"%1\"").arg(Q(name)));
        }
        n->setText(0, Q(name));
        SortTreeChildren(n->parent());
    }
    ReleaseWorker();
}

void TSQL_Tool_Frame::PMNU_Table_DropClick() {
    QTreeWidgetItem* n = SelectedTableNode();
    if (!n || FBusy || !CreateWorker(false)) return;
    const AnsiString table = A(n->text(0)), dbText = A(n->parent()->text(0));
    if (foundation::AskQuestionDlg("Potwierdź usunięcie tabeli",
                                   Fmt("Czy na pewno chcesz usunąć tabelę \"%s\" z bazy danych \"%s\"?", {U8(table), U8(dbText)}),
                                   foundation::kAskWarnYesNo, this) == IDYES &&
        RunOperation([&](TDbConnector& w) { w.DropTable(dbText, table); }, "Usuwanie tabeli...",
                     Fmt("Próba usunięcia tabeli \"%s\" nie powiodła się!", {U8(table)}))) {
        if (SameTextAscii(table, FTableName)) {
            FreeDataSet();
            FTableName.clear();
            LST_Structure->clear();
            SetStructureCaption(T("Struktura tabeli: (brak)"));
            SetViewCaption(T("Widok: (brak)"));
            UpdateChangeStatus();
        }
        delete n;
    }
    ReleaseWorker();
}

void TSQL_Tool_Frame::PMNU_Table_ClearContentsClick() {
    QTreeWidgetItem* n = SelectedTableNode();
    if (!n || FBusy || !CreateWorker(false)) return;
    const AnsiString table = A(n->text(0)), dbText = A(n->parent()->text(0));
    if (foundation::AskQuestionDlg("Potwierdź wyczyszczenie tabeli", Fmt("Czy na pewno chcesz usunąć wszystkie dane z tabeli \"%s\"?", {U8(table)}),
                                   foundation::kAskWarnYesNo, this) == IDYES &&
        RunOperation([&](TDbConnector& w) { w.ClearTable(dbText, table); }, "Usuwanie zawartości tabeli...",
                     Fmt("Próba usunięcia danych z tabeli \"%s\" nie powiodła się!", {U8(table)}))) {
        if (SameTextAscii(table, FTableName)) {
            FreeDataSet();
            FTableName.clear();
            SetViewCaption(T("Widok: (brak)"));
            SetStructureCaption(T("Struktura tabeli: (brak)"));
            UpdateChangeStatus();
            Tree_Db->viewport()->update();
        }
    }
    ReleaseWorker();
}

bool TSQL_Tool_Frame::RunTableDesign(TFRM_CreateTable& dlg, const AnsiString& database, const AnsiString& table) {
    BeginOperation(T("Pobieranie informacji o tabeli..."));
    const bool loaded = dlg.LoadExistingTable(FWorker.get(), database, table);
    EndOperation();
    const bool closed = loaded && platform::RunModal(dlg) == QDialog::Accepted;
    ReleaseWorker();
    return closed;
}

void TSQL_Tool_Frame::PMNU_Table_PropertiesClick() {
    QTreeWidgetItem* n = SelectedTableNode();
    if (!n || FBusy || !CreateWorker(false)) return;
    const AnsiString table = A(n->text(0));
    TFRM_CreateTable dlg(this);
    if (!RunTableDesign(dlg, A(n->parent()->text(0)), table)) return;
    const AnsiString newName = TrimBlanks(A(dlg.EDT_TableName->text()));
    if (SameTextAscii(table, FTableName)) {
        FTableName = newName;
        SetViewCaption(T("Widok: Tabela \"%1\"").arg(Q(newName)));
        SetStructureCaption(T("Struktura tabeli: \"%1\"").arg(Q(newName)));
        if (dlg.StructureChanged &&
            foundation::AskQuestionDlg(kCaption, Fmt("Zmianie uległa struktura tabeli \"%s\". Czy chcesz odświeżyć widok?", {U8(newName)}),
                                       foundation::kAskYesNo, this) == IDYES)
            PMNU_Grid_RefreshClick();
    }
    n->setText(0, Q(newName));
    SortTreeChildren(n->parent());
    if (dlg.StructureChanged && n->childCount() > 0) {
        const bool expanded = n->isExpanded();
        LoadFieldNodes(n, false);
        n->setExpanded(expanded);
    }
}

void TSQL_Tool_Frame::PMNU_List_Field_StructurePropertiesClick() {
    if (FTableName.empty() || FBusy || !CreateWorker(false)) return;
    const AnsiString remembered = FTableName;
    TFRM_CreateTable dlg(this);
    if (!RunTableDesign(dlg, {}, remembered)) return;
    const AnsiString newName = TrimBlanks(A(dlg.EDT_TableName->text()));
    if (SameTextAscii(FTableName, remembered)) {
        FTableName = newName;
        SetViewCaption(T("Widok: Tabela \"%1\"").arg(Q(newName)));
        SetStructureCaption(T("Struktura tabeli: \"%1\"").arg(Q(newName)));
    }
    if (dlg.StructureChanged) {
        FContentLoaded = false;
        ShowView(FTableName, FViewMode, true, {}, nullptr);
    }
    if (QTreeWidgetItem* db = DatabaseNode()) {
        for (int i = 0; i < db->childCount(); ++i)
            if (SameTextAscii(A(db->child(i)->text(0)), remembered)) db->child(i)->setText(0, Q(newName));
        SortTreeChildren(db);
    }
}

} // namespace database::ui
