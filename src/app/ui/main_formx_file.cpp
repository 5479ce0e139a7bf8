// The File menu's commands.
#include "app/ui/main_formx.h"
#include "app/ui/main_formx_shared.h"

#include "documents/message_hooks.h"
#include "foundation/settings_store.h"

namespace app {

void TMainFormx::InstallFileHandlers() {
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
}

void TMainFormx::BTN_NewClick() {
    if (!Docs().NewDocument())
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Próba utworzenia nowego dokumentu nie powiodła się!"));
}

void TMainFormx::BTN_WczytajClick() {
    QFileDialog dialog(this, Q("Otwórz dokument"), QString(), OpenDialogFilter());
    dialog.setObjectName("OpenDoc");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const int filterIndex = foundation::ReadSettingInteger("Main", "FilterIndex_OpenDoc", 1);
    const QStringList filters = dialog.nameFilters();
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    const QStringList chosen = RunFileDialog(dialog);
    if (chosen.isEmpty()) return;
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
    for (int i = 0; i < Docs().GetCount(); ++i) {
        if (Docs().IsModified(i)) Docs().SaveDocument(i);
    }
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
    Docs().ReloadDocument(index);
    ShowDocument(Docs().GetActiveIndex());
}

void TMainFormx::MMNU_Plik_ReopenAllExecute() {
    for (int i = 0; i < Docs().GetCount(); ++i) Docs().ReloadDocument(i);
    ShowDocument(Docs().GetActiveIndex());
}

} // namespace app
