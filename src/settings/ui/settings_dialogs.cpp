// The program settings dialog (TSettingsDlg): browsers, sounds, history and settings export; the browser entry; the commands.
#include "settings/ui/settings_dialogs.h"

#include <functional>
#include <tuple>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/main_settings.h"
#include "app/ui/input_boxes.h"
#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/sound_events.h"
#include "settings/program_settings.h"
#include "settings/ui/settings_dialogs_shared.h"

namespace settings::ui {

namespace {

// The hook lives in a function, so it is created at the first call, whichever of the setter or the
// dialog comes first. The returned reference lets SetSettingsImportHooks assign to the same object
// that the import later calls.
std::function<bool()>& BeforeImport() {
    static std::function<bool()> hook;
    return hook;
}
std::function<void()>& AfterImport() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

// Sets both hooks at once, replacing earlier ones. An empty function means "no hook", as the
// import tests each before calling it. The first can stop an import by returning false; the second
// runs after a successful one.
void SetSettingsImportHooks(std::function<bool()> beforeImport, std::function<void()> afterImport) {
    BeforeImport() = std::move(beforeImport);
    AfterImport() = std::move(afterImport);
}

// ---- TSettingsDlg

TSettingsDlg::TSettingsDlg(QWidget* parent) : TSettingsDialogBase(ProgramSettingsForm(), parent) {
    // The browsers of the page "Podgląd".
    QGroupBox* group = Pages()->Group("TAB_PrevMapSett", "Przeglądarki zewnętrzne");
    // The cast is unchecked: it relies on the form page building its groups with a grid layout.
    // The own controls go in at rowCount(), below the fields already there.
    auto* grid = static_cast<QGridLayout*>(group->layout());
    LST_Browsery = new QListWidget(group);
    LST_Browsery->setObjectName("LST_Browsery");
    // Names are edited in place with the platform's edit key (F2 on Windows), not by a double
    // click.
    LST_Browsery->setEditTriggers(QAbstractItemView::EditKeyPressed);
    grid->addWidget(LST_Browsery, grid->rowCount(), 0, 1, 2);
    auto* bar = new QHBoxLayout;
    const auto barButton = [&](const char* name, const char* caption, const char* hint, auto handler) {
        auto* b = new QPushButton(Q(caption), group);
        b->setObjectName(name);
        b->setToolTip(Q(hint));
        // Without this a focused button would take over Enter from the dialog's default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        bar->addWidget(b);
    };
    barButton("BTN_Dodaj_Browser", "Dodaj", "Dodanie nowej przeglądarki", [this] { BrowserAdd(); });
    barButton("BTN_Usun_Browser", "Usuń", "Usunięcie wybranej przeglądarki", [this] {
        const int row = LST_Browsery->currentRow();
        if (row < 0) return;
        // browsers_ and the rows of the list are matched by index, so both lose the same position.
        // takeItem hands the item over to the caller, hence the delete.
        browsers_.erase(browsers_.begin() + row);
        delete LST_Browsery->takeItem(row);
    });
    barButton("BTN_Domyslny_Browser", "Domyślna", "Ustaw jako domyślną", [this] {
        const int row = LST_Browsery->currentRow();
        if (row < 0) return;
        SetDefaultBrowser(browsers_, static_cast<size_t>(row));
        ShowBrowserMarks();
    });
    barButton("BTN_Poszukaj_Browser", "Poszukaj", "Poszukaj w systemie", [this] {
        foundation::TBoxOwnerScope owner(this);
        if (foundation::AskQuestionDlg("Uwaga!",
                                       "Ponowne wyszukiwanie w systemie powoduje usunięcie dotychczas zdefiniowanych "
                                       "przeglądarek z listy!\r\n\r\nWykonać operację wyszukiwania przeglądarek?",
                                       foundation::kAskYesNo) != 1)
            return;
        // Okresl_przegladarki appends, so the vector and the list must both be emptied first or
        // the old browsers would stay.
        browsers_.clear();
        LST_Browsery->clear();
        Okresl_przegladarki(DetectInstalledBrowsers());
    });
    grid->addLayout(bar, grid->rowCount(), 0, 1, 2);
    // Carries a name edited in the list over to browsers_. The signal also comes for changes of
    // flags or font, which then just write the same name again; the range check guards against an
    // item without a matching entry.
    connect(LST_Browsery, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = LST_Browsery->row(item);
        if (row >= 0 && row < static_cast<int>(browsers_.size())) browsers_[static_cast<size_t>(row)].name = QAnsi(item->text());
    });
    Okresl_przegladarki(app::BrowsersList);

    // Folder pickers beside the two folder fields.
    for (const auto& [field, name, hint] : {std::tuple{"EDT_Start_ThisFold", "BTN_Start_ThisFold", "Wybierz folder"},
                                            std::tuple{"EDT_ServiceStartFolder", "BTN_ServiceStartFolder",
                                                       "Klikni, aby wybrać folder startowy"}}) {
        // A form without this field gets no button.
        auto* edit = findChild<QLineEdit*>(field);
        if (!edit) continue;
        auto* grid = static_cast<QGridLayout*>(edit->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // The position is read from the grid, so the button lands beside the field wherever the
        // form has put it.
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
        // A wide field gives up its last column to the button. At column 1 with a span of 3 it is
        // added again with a span of 2, and the button goes to 1 + 2 = 3. With a span of 1 the
        // field stays, and the button goes to 1 + 1 = 2.
        if (columnSpan > 1) {
            grid->removeWidget(edit);
            grid->addWidget(edit, row, column, 1, columnSpan - 1);
        }
        auto* pick = new QPushButton(QStringLiteral("..."), edit->parentWidget());
        pick->setObjectName(name);
        pick->setToolTip(Q(hint));
        pick->setAutoDefault(false);
        pick->setMaximumWidth(40);
        grid->addWidget(pick, row, column + std::max(1, columnSpan - 1));
        // The pointer to the field is captured by value. The field and the button have the same
        // parent, and the lambda writes the chosen folder back when the picker is confirmed.
        connect(pick, &QPushButton::clicked, this, [this, edit] {
            foundation::TBrowseFolder browse(this);
            browse.Title = Q("Wybierz folder startowy:");
            browse.Directory = QAnsi(edit->text());
            if (browse.Execute()) edit->setText(AnsiQ(browse.Directory));
        });
    }
    // The pipette's shortcut is pressed, not typed: with a modifier any key, without one
    // only F1 to F12.
    if (auto* hotKey = findChild<QLineEdit*>("EDT_HotKeyColor")) {
        hotKey->setReadOnly(true);
        // The read-only field takes no typed text; eventFilter sees the key presses first and
        // writes the shortcut.
        hotKey->installEventFilter(this);
    }

    // The sound events: per event its file and whether it sounds.
    QGroupBox* sounds = Pages()->Group("Tab_OnStartSett", "Dźwięki dla zdarzeń w programie (wymagane pliki 16 bit WAV)");
    auto* soundGrid = static_cast<QGridLayout*>(sounds->layout());
    LST_SoundEvents = new QTreeWidget(sounds);
    LST_SoundEvents->setObjectName("LST_SoundEvents");
    LST_SoundEvents->setHeaderLabels({Q("Typ"), Q("Plik dźwiękowy")});
    LST_SoundEvents->setRootIsDecorated(false);
    LST_SoundEvents->setColumnWidth(0, 260);
    LST_SoundEvents->setMinimumHeight(110);
    {
        // This object is just read and then dropped. TakeOwnControls makes a new one when the
        // settings are stored, so edits in the list have no effect before that.
        const remote::TAppSoundEvents events;
        for (int i = 0; i < events.GetCount(); ++i) {
            // Row i stands for event i. TakeOwnControls relies on this order when it stores the
            // check marks, so the list must not be sorted.
            auto* item = new QTreeWidgetItem(LST_SoundEvents, {AnsiQ(events.GetEventCaption(i)), AnsiQ(events.GetSoundFile(i))});
            item->setCheckState(0, events.IsEnabledAt(i) ? Qt::Checked : Qt::Unchecked);
            // The caption is for display; the event name is kept as hidden data, as it is the key
            // under which the sound file is stored.
            item->setData(0, kRowData, AnsiQ(events.GetEventName(i)));
        }
    }
    connect(LST_SoundEvents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(QAnsi(item->text(1)), "Plik WAV 16-bit|*.wav", "Wybierz plik", this);
        // A cancelled dialog or a path without a file leaves the row as it was.
        if (!path.empty() && foundation::FileExistsSafe(path)) item->setText(1, AnsiQ(path));
    });
    soundGrid->addWidget(LST_SoundEvents, soundGrid->rowCount(), 0, 1, 3);

    // The histories.
    QGroupBox* history = Pages()->Group("TAB_HistSett", "Skasuj historię:");
    auto* hgrid = static_cast<QGridLayout*>(history->layout());
    // Adds a button that clears the given kinds of history and, with recent set, the list of
    // recent documents too. The click handler copies kinds, since the parameter is gone by the
    // time of the click.
    const auto historyButton = [&](const char* name, const char* caption, std::vector<std::string> kinds, bool recent) {
        auto* b = new QPushButton(Q(caption), history);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, kinds, recent] { ClearHistoryClick(kinds, recent); });
        hgrid->addWidget(b, hgrid->rowCount(), 0, 1, 2);
    };
    historyButton("BTN_Historia_Usun", "Skasuj wszystkie pamiętane historie",
                  {"EMAIL", "URL", "FIND", "REPLACE_A", "REPLACE_B", "OKNA", "IMAGES"}, true);
    // An empty list of kinds with recent set clears just the recent documents.
    historyButton("BTN_Historia_Usun_Pliki", "Używanych dokumentów", {}, true);
    historyButton("BTN_Historia_Usun_EMail", "Adresów email", {"EMAIL"}, false);
    historyButton("BTN_Historia_Usun_URL", "Adresów URL", {"URL"}, false);
    historyButton("BTN_Historia_Usun_FindRepl", "Wyszukiwanych fraz", {"FIND", "REPLACE_A", "REPLACE_B"}, false);
    historyButton("BTN_Historia_Usun_Grafika", "Wstawianych obrazów", {"IMAGES"}, false);
    historyButton("BTN_Historia_Usun_Okna", "Okien docelowych", {"OKNA"}, false);
    historyButton("BTN_Historia_Usun_FileSearch", "Wyszukiwanych plików", {"FILE_SEARCH"}, false);

    // The button column.
    QPushButton* apply = AddButton("Przycisk_Apply", Q("Za&stosuj"));
    // Enter applies the settings and leaves the dialog open for more changes, unless the handler
    // closes it.
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    auto* restore = new QMenu(this);
    restore->setObjectName("PMNU_Default");
    for (const TRestoreItem& item : Model().Form().restoreItems) {
        // The page name is copied, so the action does not depend on the loop variable later.
        const std::string page = item.page;
        restore->addAction(Q(item.caption), this, [this, page] { RestoreItem(page); });
    }
    restore->addSeparator();
    // Goes through the pages in the order of the form. A No ends the questions of that page alone,
    // and the next page still asks its own.
    QAction* all = restore->addAction(Q("Wszystkie"), this, [this] {
        for (const TRestoreItem& item : Model().Form().restoreItems) RestoreItem(item.page);
    });
    restore->setDefaultAction(all);
    QToolButton* defaults = MenuButton(this, "BTN_Default", Q("&Domyślne"), restore);
    // The button has two parts: a click on the button restores everything through the default
    // action, while its arrow opens the menu with the single pages.
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    connect(defaults, &QToolButton::clicked, all, &QAction::trigger);
    ButtonColumn()->addWidget(defaults);
    auto* io = new QMenu(this);
    io->setObjectName("PMNU_importexport");
    // The tag picks the direction in BTN_ExportSettingsClick: 0 imports, 1 exports.
    io->addAction(Q("Import ustawień"), this, [this] { BTN_ExportSettingsClick(0); });
    io->addAction(Q("Eksport ustawień"), this, [this] { BTN_ExportSettingsClick(1); });
    QToolButton* ioButton = MenuButton(this, "ToolbarButton971", Q("&Import Eksport"), io);
    // The button has no action of its own, so a click opens the menu at once.
    ioButton->setPopupMode(QToolButton::InstantPopup);
    ButtonColumn()->addWidget(ioButton);
    QPushButton* close = AddButton("Przycisk_Anuluj", Q("&Zamknij"));
    // Closing ends the dialog with Accepted, not Rejected. ShowProgramSettings does not look at
    // the result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = AddButton("Przycisk_Pomoc", Q("&Pomoc"));
    connect(help, &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });
    auto* more = new QMenu(this);
    more->setObjectName("PMNU_inne");
    const std::pair<const char*, const char*> others[] = {
        {"Edytor, schematy kolorowania, pisownia", "ACT_SettingsEditor"},
        {"Ustawienia sieci i serwerów", "ACT_SettingsNetFTP"},
        {"Paski narzędzi, menu, skróty klawiszowe", "ACT_SettingsToolB"},
        {"Ułatwienia, dynamiczny kod, inne", "ACT_SettingsUlatw"},
        {"Inne programy, Tidy, HTML Help", "ACT_SettingsAddTools"}};
    for (const auto& [caption, action] : others) {
        const std::string name = action;
        more->addAction(Q(caption), this, [name] { RunAction(name); });
    }
    QToolButton* moreButton = MenuButton(this, "AdvGlowButton1", Q("Dodatkowe ustawienia"), more);
    moreButton->setPopupMode(QToolButton::InstantPopup);
    ButtonColumn()->addWidget(moreButton);
}

std::vector<TBrowserRow> TSettingsDlg::Browsers() const { return browsers_; }

// Turns a key press in the shortcut field into its text. Returning true swallows the key;
// returning false lets the field and the dialog handle it as usual.
bool TSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == "EDT_HotKeyColor" && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Only Shift, Ctrl and Alt can be part of the shortcut; other modifiers, such as the
        // keypad flag, are masked out so that they do not end up in the text.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // A modifier pressed on its own is no shortcut yet; the field waits for the key that
        // follows.
        if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt || code == Qt::Key_Meta) return true;
        // Tab must pass through, otherwise the keyboard could not leave the field.
        if (code == Qt::Key_Tab || code == Qt::Key_Backtab) return false;
        // L alone is swallowed and changes nothing, F5 alone is taken as "F5", and Ctrl+L goes on
        // as a combination. Escape and Enter without a modifier are swallowed as well, so they do
        // not reach the dialog from this field.
        if (mods == Qt::NoModifier && !(code >= Qt::Key_F1 && code <= Qt::Key_F12)) return true;
        // Kept as the store's shortcut text ("CTRL+L").
        const QString text = QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(code))).toString(QKeySequence::PortableText);
        // Portable text gives "Ctrl+L" whatever the language of the system, and upper case makes
        // it "CTRL+L".
        static_cast<QLineEdit*>(watched)->setText(text.toUpper());
        // The text was set by the program and not typed, so the page values are taken over
        // explicitly.
        Pages()->TakeValues();
        return true;
    }
    return TSettingsDialogBase::eventFilter(watched, event);
}

// Stores the two lists that this dialog manages itself, beside the fields of the form: the
// browsers go into the global list as one text, the sound events through their own object.
void TSettingsDlg::TakeOwnControls() {
    app::BrowsersList = StoreBrowserList(browsers_);
    // The events take only files that exist.
    remote::TAppSoundEvents events;
    // Both bounds are checked, as the events are read anew here and need not match the rows in
    // number.
    for (int i = 0; i < LST_SoundEvents->topLevelItemCount() && i < events.GetCount(); ++i) {
        const QTreeWidgetItem* item = LST_SoundEvents->topLevelItem(i);
        // The check mark is stored by index, the file by the event name kept in the row.
        events.SetEnabledAt(i, item->checkState(0) == Qt::Checked);
        events.SetSoundFile(QAnsi(item->data(0, kRowData).toString()), QAnsi(item->text(1)));
    }
    // Saved once, after all rows have been passed on.
    events.Save();
}

// Parses a stored or detected browser list and appends its rows; a caller that wants to replace
// the list clears browsers_ and LST_Browsery first. The entry goes into browsers_ before its item
// is made, because setFlags raises itemChanged and that handler looks up the entry by row.
void TSettingsDlg::Okresl_przegladarki(const AnsiString& browsers) {
    for (const TBrowserRow& row : FillBrowserList(browsers)) {
        browsers_.push_back(row);
        auto* item = new QListWidgetItem(AnsiQ(row.name), LST_Browsery);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    ShowBrowserMarks();
}

// Shows the default browser, the one with the kind "PD", in bold. The font is set on the other
// rows too, so that a former default loses its mark.
void TSettingsDlg::ShowBrowserMarks() {
    // Setting a font raises itemChanged. The signals are blocked because a new font is no change
    // of name to be copied into browsers_.
    const QSignalBlocker block(LST_Browsery);
    for (int i = 0; i < LST_Browsery->count() && i < static_cast<int>(browsers_.size()); ++i) {
        QFont font = LST_Browsery->item(i)->font();
        font.setBold(browsers_[static_cast<size_t>(i)].kind == "PD");
        LST_Browsery->item(i)->setFont(font);
    }
}

// Adds a program chosen by the user. Leaving the file dialog or the name box, or giving an empty
// name, adds nothing.
void TSettingsDlg::BrowserAdd() {
    foundation::TBoxOwnerScope owner(this);
    const AnsiString path = foundation::ExecuteOpenDialog("", "Aplikacje|*", "Wybierz przeglądarkę", this);
    if (path.empty()) return;
    std::vector<AnsiString> paths;
    for (const TBrowserRow& r : browsers_) paths.push_back(r.path);
    // The check compares program paths, not names, so two entries may share a name.
    if (ProgramPathListed(paths, path)) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Ta przeglądarka jest już na liście!");
        return;
    }
    LST_Browsery->setFocus();
    // The file name is proposed as the name, and the box lets the user change it.
    AnsiString name = FileNamePart(path);
    if (!app::AskText(Ansi("Nazwa elementu"), Ansi("Zmień nazwę dodanej przeglądarki"), name, this) || name.empty()) return;
    // The entry and its item are both appended, which keeps their indexes equal. The kind "P" is
    // not the default mark, so a new browser does not appear in bold.
    browsers_.push_back({name, path, "P", " "});
    auto* item = new QListWidgetItem(AnsiQ(name), LST_Browsery);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    LST_Browsery->setCurrentItem(item);
    LST_Browsery->scrollToItem(item);
}

// Restores the defaults of one page step by step. The page is brought to the front first, so the
// user sees what the questions are about. An unknown page name does nothing.
void TSettingsDlg::RestoreItem(const std::string& page) {
    // The browsers come back (detected again) on the second Yes of "Przeglądanie".
    for (const TRestoreItem& item : Model().Form().restoreItems) {
        if (item.page != page) continue;
        Pages()->ShowPage(page);
        foundation::TBoxOwnerScope owner(this);
        for (size_t step = 0; step < item.questions.size(); ++step) {
            // Each question guards one step, and a No drops the remaining ones. With two questions
            // answered Yes and No, Restore runs for step 0 alone.
            if (foundation::AskQuestionDlg("", item.questions[step], foundation::kAskYesNo) != 1) break;
            // The order matters: what is on the pages goes into the model first, then the defaults
            // replace their part, then the pages show the result. Without the first call,
            // ShowValues could overwrite edits not yet taken over.
            Pages()->TakeValues();
            Model().Restore(page, static_cast<int>(step));
            Pages()->ShowValues();
            // The browsers are not fields of the model, so Restore does not bring them back. Steps
            // count from 0, which makes the second question step 1.
            if (page == "TAB_PrevMapSett" && step == 1) {
                browsers_.clear();
                LST_Browsery->clear();
                Okresl_przegladarki(DetectInstalledBrowsers());
            }
        }
    }
}

void TSettingsDlg::ClearHistoryClick(const std::vector<std::string>& kinds, bool recentDocuments) {
    foundation::TBoxOwnerScope owner(this);
    if (foundation::AskQuestionDlg("", "", foundation::kAskYesNo) != 1) return;
    ClearHistories(kinds);
    // Recent documents are kept apart from the histories, under their own key, and are cleared by
    // writing an empty list.
    if (recentDocuments) foundation::WriteSettingRecentList("MRU", {});
}

// Exports for tag 1 and imports for tag 0; another value does nothing. Each cancelled dialog on
// the way ends the operation before a file is written or settings are changed.
void TSettingsDlg::BTN_ExportSettingsClick(int tag) {
    foundation::TBoxOwnerScope owner(this);
    if (tag == 1) {
        TExportChoice choice;
        {
            // The block destroys the options dialog before the file dialog opens, so the choice is
            // copied out first.
            TFRM_SettingsExportOptions options(this);
            const int result = platform::RunModal(options);
            choice = options.Choice();
            if (result != QDialog::Accepted) return;
        }
        AnsiString path;
        if (!foundation::ExecuteSaveAsDialog("Wybierz plik do którego zapisać ustawienia", "Pliki REG (*.reg)|*.reg", ".reg",
                                             path, this) ||
            path.empty())
            return;
        try {
            ExportSettingsToFile(WithRegExtension(path), choice);
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what());
            return;
        }
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Eksport ustawień do pliku został zakończony.");
    } else if (tag == 0) {
        if (foundation::AskQuestionDlg("Import ustawień programu",
                                       "Import zastąpi bieżące ustawienia programu i skróty klawiszowe ustawieniami z "
                                       "pliku, a program zostanie zamknięty. Czy chcesz wykonać import ustawień?",
                                       foundation::kAskYesNo) != 1)
            return;
        const AnsiString path = foundation::ExecuteOpenDialog("", "Pliki REG (*.reg)|*.reg", "Wybierz plik z ustawieniami", this);
        if (path.empty()) return;
        // The first call tests whether a hook is set, the second pair of brackets runs it. It
        // comes after the file is chosen and before the import, which is the last point where
        // nothing has been changed.
        if (BeforeImport() && !BeforeImport()()) return;
        std::vector<std::string> skipped;
        try {
            skipped = ImportSettingsFromFile(path);
        } catch (const std::exception& e) {
            // The literal is already UTF-8, while the text of the exception is in the ANSI code
            // page. It is converted before the two are joined, as a mixed string would show broken
            // letters.
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       std::string("Nie udało się wprowadzić ustawień do rejestru!\r\n\r\n") +
                                           platform::AnsiToQString(e.what()).toStdString());
            return;
        }
        // Unreadable lines do not stop the import. The message names at most 20 of them: 25
        // skipped lines give 20 and "...", exactly 20 give no dots.
        if (!skipped.empty()) {
            // The rest of the file is in; say which lines were not.
            std::string lines;
            for (size_t i = 0; i < skipped.size() && i < 20; ++i)
                lines += "\r\n" + platform::AnsiToQString(skipped[i]).toStdString();
            if (skipped.size() > 20) lines += "\r\n...";
            foundation::ShowMessageDlg(foundation::kMsgWarning, tr("Uwaga!").toStdString(),
                                       tr("Pominięto wiersze pliku, których nie udało się odczytać:").toStdString() +
                                           lines);
        }
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Zaimportowano ustawienia. Program musi być zamknięty. Uruchom go ponownie.");
        // Runs after the last message and only when the import went through, since a failure has
        // returned above. Closing the program is left to this hook.
        if (AfterImport()) AfterImport()();
    }
}

// ---- TBrowserDlg

bool AskDescriptionAndLocation(const QString& caption, const QString& label1, const QString& label2, AnsiString& first,
                               AnsiString& second, QWidget* owner) {
    // The dialog lives on the stack and owns its widgets. The two strings fill the fields at the
    // start.
    QDialog dialog(owner);
    dialog.setObjectName("BrowserDlg");
    dialog.setWindowTitle(caption);
    auto* form = new QFormLayout(&dialog);
    auto* opis = new QLineEdit(AnsiQ(first), &dialog);
    opis->setObjectName("Edit_Opis");
    auto* location = new QLineEdit(AnsiQ(second), &dialog);
    location->setObjectName("Edit_Lokalizacja");
    form->addRow(label1, opis);
    form->addRow(label2, location);
    // While the description is empty, a change of the location gives it the file name.
    QObject::connect(location, &QLineEdit::textChanged, &dialog, [opis](const QString& text) {
        if (opis->text().isEmpty()) opis->setText(AnsiQ(FileNamePart(QAnsi(text))));
    });
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(Q("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    // The box buttons do not close a dialog by themselves; their roles are mapped to accept and
    // reject here.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // On cancel both strings keep the caller's values, as they are written just after OK.
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    first = QAnsi(opis->text());
    second = QAnsi(location->text());
    return true;
}

// ---- the commands

void ShowProgramSettings(QWidget* parent) {
    // The wait cursor covers building the dialog, which fills all pages. It is restored before the
    // dialog runs, because an override cursor would otherwise stay over it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TSettingsDlg dialog(parent);
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

void ShowEditorSettings(QWidget* parent, const std::string& page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsEditor dialog(parent);
    QApplication::restoreOverrideCursor();
    // An empty page name leaves the dialog on its initial page. The page is chosen before the
    // dialog runs, since RunModal returns after it has been closed.
    if (!page.empty()) dialog.Pages()->ShowPage(page);
    platform::RunModal(dialog);
}

void ShowAssistanceSettings(QWidget* parent, const std::string& page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsUlatw dialog(parent);
    QApplication::restoreOverrideCursor();
    // As in ShowEditorSettings, a given page is brought up before the modal run.
    if (!page.empty()) dialog.Pages()->ShowPage(page);
    platform::RunModal(dialog);
}

void ShowAddToolsSettings(QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsAddTools dialog(parent);
    // Restored as soon as the dialog is built, so the user works in it with the normal cursor.
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

} // namespace settings::ui
