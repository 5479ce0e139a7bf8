// The settings dialogs: TSettingsDlg, TFRM_SettingsEditor, TFRM_SettingsUlatw, TFRM_SettingsAddTools and TFRM_SettingsExportOptions.
#include "settings/ui/settings_dialogs.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <tuple>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document_guards.h"
#include "app/main_settings.h"
#include "app/single_instance.h"
#include "app/ui/input_boxes.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/list_editing.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/sound_events.h"
#include "settings/assistance_settings.h"
#include "settings/ui/definition_editors.h"
#include "language/php_data.h"
#include "language/tag_data_factory.h"
#include "foundation/files.h"
#include "settings/editor_settings.h"
#include "settings/program_settings.h"
#include "settings/ui/scheme_dialog.h"

namespace settings::ui {

namespace {

std::function<bool()>& BeforeImport() {
    static std::function<bool()> hook;
    return hook;
}
std::function<void()>& AfterImport() {
    static std::function<void()> hook;
    return hook;
}

QString AnsiQ(const AnsiString& text) { return platform::AnsiToQString(text); }
AnsiString QAnsi(const QString& text) { return platform::QStringToAnsi(text); }
AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

constexpr int kRowData = Qt::UserRole;

QToolButton* MenuButton(QWidget* parent, const char* name, const QString& caption, QMenu* menu) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setMenu(menu);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

void SetSettingsImportHooks(std::function<bool()> beforeImport, std::function<void()> afterImport) {
    BeforeImport() = std::move(beforeImport);
    AfterImport() = std::move(afterImport);
}

// ---- TSettingsDlg

TSettingsDlg::TSettingsDlg(QWidget* parent) : TSettingsDialogBase(ProgramSettingsForm(), parent) {
    // The browsers of the page "Podgląd".
    QGroupBox* group = Pages()->Group("TAB_PrevMapSett", "Przeglądarki zewnętrzne");
    auto* grid = static_cast<QGridLayout*>(group->layout());
    LST_Browsery = new QListWidget(group);
    LST_Browsery->setObjectName("LST_Browsery");
    LST_Browsery->setEditTriggers(QAbstractItemView::EditKeyPressed);
    grid->addWidget(LST_Browsery, grid->rowCount(), 0, 1, 2);
    auto* bar = new QHBoxLayout;
    const auto barButton = [&](const char* name, const char* caption, const char* hint, auto handler) {
        auto* b = new QPushButton(Q(caption), group);
        b->setObjectName(name);
        b->setToolTip(Q(hint));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        bar->addWidget(b);
    };
    barButton("BTN_Dodaj_Browser", "Dodaj", "Dodanie nowej przeglądarki", [this] { BrowserAdd(); });
    barButton("BTN_Usun_Browser", "Usuń", "Usunięcie wybranej przeglądarki", [this] {
        const int row = LST_Browsery->currentRow();
        if (row < 0) return;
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
        browsers_.clear();
        LST_Browsery->clear();
        Okresl_przegladarki(DetectInstalledBrowsers());
    });
    grid->addLayout(bar, grid->rowCount(), 0, 1, 2);
    connect(LST_Browsery, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = LST_Browsery->row(item);
        if (row >= 0 && row < static_cast<int>(browsers_.size())) browsers_[static_cast<size_t>(row)].name = QAnsi(item->text());
    });
    Okresl_przegladarki(app::BrowsersList);

    // Folder pickers beside the two folder fields.
    for (const auto& [field, name, hint] : {std::tuple{"EDT_Start_ThisFold", "BTN_Start_ThisFold", "Wybierz folder"},
                                            std::tuple{"EDT_ServiceStartFolder", "BTN_ServiceStartFolder",
                                                       "Klikni, aby wybrać folder startowy"}}) {
        auto* edit = findChild<QLineEdit*>(field);
        if (!edit) continue;
        auto* grid = static_cast<QGridLayout*>(edit->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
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
        const remote::TAppSoundEvents events;
        for (int i = 0; i < events.GetCount(); ++i) {
            auto* item = new QTreeWidgetItem(LST_SoundEvents, {AnsiQ(events.GetEventCaption(i)), AnsiQ(events.GetSoundFile(i))});
            item->setCheckState(0, events.IsEnabledAt(i) ? Qt::Checked : Qt::Unchecked);
            item->setData(0, kRowData, AnsiQ(events.GetEventName(i)));
        }
    }
    connect(LST_SoundEvents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(QAnsi(item->text(1)), "Plik WAV 16-bit|*.wav", "Wybierz plik", this);
        if (!path.empty() && foundation::FileExistsSafe(path)) item->setText(1, AnsiQ(path));
    });
    soundGrid->addWidget(LST_SoundEvents, soundGrid->rowCount(), 0, 1, 3);

    // The histories.
    QGroupBox* history = Pages()->Group("TAB_HistSett", "Skasuj historię:");
    auto* hgrid = static_cast<QGridLayout*>(history->layout());
    const auto historyButton = [&](const char* name, const char* caption, std::vector<std::string> kinds, bool recent) {
        auto* b = new QPushButton(Q(caption), history);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, kinds, recent] { ClearHistoryClick(kinds, recent); });
        hgrid->addWidget(b, hgrid->rowCount(), 0, 1, 2);
    };
    historyButton("BTN_Historia_Usun", "Skasuj wszystkie pamiętane historie",
                  {"EMAIL", "URL", "FIND", "REPLACE_A", "REPLACE_B", "OKNA", "IMAGES"}, true);
    historyButton("BTN_Historia_Usun_Pliki", "Używanych dokumentów", {}, true);
    historyButton("BTN_Historia_Usun_EMail", "Adresów email", {"EMAIL"}, false);
    historyButton("BTN_Historia_Usun_URL", "Adresów URL", {"URL"}, false);
    historyButton("BTN_Historia_Usun_FindRepl", "Wyszukiwanych fraz", {"FIND", "REPLACE_A", "REPLACE_B"}, false);
    historyButton("BTN_Historia_Usun_Grafika", "Wstawianych obrazów", {"IMAGES"}, false);
    historyButton("BTN_Historia_Usun_Okna", "Okien docelowych", {"OKNA"}, false);
    historyButton("BTN_Historia_Usun_FileSearch", "Wyszukiwanych plików", {"FILE_SEARCH"}, false);

    // The button column.
    QPushButton* apply = AddButton("Przycisk_Apply", Q("Za&stosuj"));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    auto* restore = new QMenu(this);
    restore->setObjectName("PMNU_Default");
    for (const TRestoreItem& item : Model().Form().restoreItems) {
        const std::string page = item.page;
        restore->addAction(Q(item.caption), this, [this, page] { RestoreItem(page); });
    }
    restore->addSeparator();
    QAction* all = restore->addAction(Q("Wszystkie"), this, [this] {
        for (const TRestoreItem& item : Model().Form().restoreItems) RestoreItem(item.page);
    });
    restore->setDefaultAction(all);
    QToolButton* defaults = MenuButton(this, "BTN_Default", Q("&Domyślne"), restore);
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    connect(defaults, &QToolButton::clicked, all, &QAction::trigger);
    ButtonColumn()->addWidget(defaults);
    auto* io = new QMenu(this);
    io->setObjectName("PMNU_importexport");
    io->addAction(Q("Import ustawień"), this, [this] { BTN_ExportSettingsClick(0); });
    io->addAction(Q("Eksport ustawień"), this, [this] { BTN_ExportSettingsClick(1); });
    QToolButton* ioButton = MenuButton(this, "ToolbarButton971", Q("&Import Eksport"), io);
    ioButton->setPopupMode(QToolButton::InstantPopup);
    ButtonColumn()->addWidget(ioButton);
    QPushButton* close = AddButton("Przycisk_Anuluj", Q("&Zamknij"));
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

bool TSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == "EDT_HotKeyColor" && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt || code == Qt::Key_Meta) return true;
        if (code == Qt::Key_Tab || code == Qt::Key_Backtab) return false;
        if (mods == Qt::NoModifier && !(code >= Qt::Key_F1 && code <= Qt::Key_F12)) return true;
        // Kept as the store's shortcut text ("CTRL+L").
        const QString text = QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(code))).toString(QKeySequence::PortableText);
        static_cast<QLineEdit*>(watched)->setText(text.toUpper());
        Pages()->TakeValues();
        return true;
    }
    return TSettingsDialogBase::eventFilter(watched, event);
}

void TSettingsDlg::TakeOwnControls() {
    app::BrowsersList = StoreBrowserList(browsers_);
    // The events take only files that exist.
    remote::TAppSoundEvents events;
    for (int i = 0; i < LST_SoundEvents->topLevelItemCount() && i < events.GetCount(); ++i) {
        const QTreeWidgetItem* item = LST_SoundEvents->topLevelItem(i);
        events.SetEnabledAt(i, item->checkState(0) == Qt::Checked);
        events.SetSoundFile(QAnsi(item->data(0, kRowData).toString()), QAnsi(item->text(1)));
    }
    events.Save();
}

void TSettingsDlg::Okresl_przegladarki(const AnsiString& browsers) {
    for (const TBrowserRow& row : FillBrowserList(browsers)) {
        browsers_.push_back(row);
        auto* item = new QListWidgetItem(AnsiQ(row.name), LST_Browsery);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    ShowBrowserMarks();
}

void TSettingsDlg::ShowBrowserMarks() {
    const QSignalBlocker block(LST_Browsery);
    for (int i = 0; i < LST_Browsery->count() && i < static_cast<int>(browsers_.size()); ++i) {
        QFont font = LST_Browsery->item(i)->font();
        font.setBold(browsers_[static_cast<size_t>(i)].kind == "PD");
        LST_Browsery->item(i)->setFont(font);
    }
}

void TSettingsDlg::BrowserAdd() {
    foundation::TBoxOwnerScope owner(this);
    const AnsiString path = foundation::ExecuteOpenDialog("", "Aplikacje|*", "Wybierz przeglądarkę", this);
    if (path.empty()) return;
    std::vector<AnsiString> paths;
    for (const TBrowserRow& r : browsers_) paths.push_back(r.path);
    if (ProgramPathListed(paths, path)) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Ta przeglądarka jest już na liście!");
        return;
    }
    LST_Browsery->setFocus();
    AnsiString name = FileNamePart(path);
    if (!app::AskText(Ansi("Nazwa elementu"), Ansi("Zmień nazwę dodanej przeglądarki"), name, this) || name.empty()) return;
    browsers_.push_back({name, path, "P", " "});
    auto* item = new QListWidgetItem(AnsiQ(name), LST_Browsery);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    LST_Browsery->setCurrentItem(item);
    LST_Browsery->scrollToItem(item);
}

void TSettingsDlg::RestoreItem(const std::string& page) {
    // The browsers come back (detected again) on the second Yes of "Przeglądanie".
    for (const TRestoreItem& item : Model().Form().restoreItems) {
        if (item.page != page) continue;
        Pages()->ShowPage(page);
        foundation::TBoxOwnerScope owner(this);
        for (size_t step = 0; step < item.questions.size(); ++step) {
            if (foundation::AskQuestionDlg("", item.questions[step], foundation::kAskYesNo) != 1) break;
            Pages()->TakeValues();
            Model().Restore(page, static_cast<int>(step));
            Pages()->ShowValues();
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
    if (recentDocuments) foundation::WriteSettingRecentList("MRU", {});
}

void TSettingsDlg::BTN_ExportSettingsClick(int tag) {
    foundation::TBoxOwnerScope owner(this);
    if (tag == 1) {
        TExportChoice choice;
        {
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
        if (BeforeImport() && !BeforeImport()()) return;
        try {
            ImportSettingsFromFile(path);
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       std::string("Nie udało się wprowadzić ustawień do rejestru!\r\n\r\n") +
                                           platform::AnsiToQString(e.what()).toStdString());
            return;
        }
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Zaimportowano ustawienia. Program musi być zamknięty. Uruchom go ponownie.");
        if (AfterImport()) AfterImport()();
    }
}

// ---- TFRM_SettingsEditor

namespace {

// The form's font lists come from the screen's families, before the form loads.
TSettingsForm EditorFormWithFonts() {
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families()) families.push_back(QAnsi(family));
    SetFontFamilies(std::move(families));
    return EditorSettingsForm();
}

} // namespace

TFRM_SettingsEditor::TFRM_SettingsEditor(QWidget* parent) : TSettingsDialogBase(EditorFormWithFonts(), parent) {
    // The colours of one priority at a time; the twenty values are rows of their own.
    QGroupBox* todo = Pages()->Group("TAB_EditorFontSett", "Podświetlanie linii z zadaniami do wykonania");
    auto* grid = static_cast<QGridLayout*>(todo->layout());
    const int line = grid->rowCount();
    auto* priorityLabel = new QLabel(Q("Priorytet"), todo);
    auto* priority = new QComboBox(todo);
    priority->setObjectName("LST_Priority");
    for (int i = 1; i <= 10; ++i) priority->addItem(QString::number(i));
    grid->addWidget(priorityLabel, line, 0);
    grid->addWidget(priority, line, 1);
    const auto colourButton = [&](const char* name, const char* caption, int row) {
        grid->addWidget(new QLabel(Q(caption), todo), row, 0);
        auto* button = new QPushButton(todo);
        button->setObjectName(name);
        button->setAutoDefault(false);
        grid->addWidget(button, row, 1);
        return button;
    };
    QPushButton* background = colourButton("LST_PriorityColorBG", "Kolor tła", line + 1);
    QPushButton* text = colourButton("LST_PriorityColorFG", "Kolor tekstu", line + 2);
    const auto show = [this, priority, background, text] {
        const std::string index = std::to_string(priority->currentIndex());
        for (auto [button, prefix] : {std::pair{background, "ToDoLinecolor_"}, std::pair{text, "ToDoTextcolor_"}}) {
            const int colour = Model().Int(prefix + index);
            const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
            button->setProperty("colour", colour);
            button->setText(c.name().toUpper());
            button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                      .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
        }
    };
    connect(priority, &QComboBox::currentIndexChanged, this, show);
    for (auto [button, prefix] : {std::pair{background, "ToDoLinecolor_"}, std::pair{text, "ToDoTextcolor_"}}) {
        const std::string name = prefix;
        connect(button, &QPushButton::clicked, this, [this, button, priority, name, show] {
            foundation::TColor colour = button->property("colour").toInt();
            const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
            if (!foundation::PickColor(corner.x(), corner.y(), 0, colour)) return;
            Pages()->TakeValues();
            Model().SetValue(name + std::to_string(priority->currentIndex()), colour);
            Pages()->ShowValues();
            show();
        });
    }
    const auto enable = [this, priority, background, text, priorityLabel] {
        const bool on = !Model().Bool("CHK_HideTodoItems");
        for (QWidget* w : std::initializer_list<QWidget*>{priority, background, text, priorityLabel}) w->setEnabled(on);
    };
    if (auto* hide = findChild<QCheckBox*>("CHK_HideTodoItems")) connect(hide, &QCheckBox::toggled, this, enable);
    show();
    enable();
    // The scheme list of the page "Kolorowanie".
    schemes_ = new TSchemeListPage(Pages()->Group("TAB_EditorSyntaxSett", "Schematy kolorowania"), this);

    // The replacement table of the page "Pisownia", read when the page is first shown.
    {
        QGroupBox* spelling = Pages()->Group("TAB_EditorSpelling", "Pisownia, słownik, ignorowane wyrazy, autokorekta");
        auto* spellGrid = static_cast<QGridLayout*>(spelling->layout());
        LST_AutoCorrect_ReplaceTable = new QTreeWidget(spelling);
        LST_AutoCorrect_ReplaceTable->setObjectName("LST_AutoCorrect_ReplaceTable");
        LST_AutoCorrect_ReplaceTable->setHeaderLabels({Q("Wyraz"), Q("Zamień na")});
        LST_AutoCorrect_ReplaceTable->setRootIsDecorated(false);
        LST_AutoCorrect_ReplaceTable->setMinimumHeight(160);
        LST_AutoCorrect_ReplaceTable->installEventFilter(this);
        spellGrid->addWidget(LST_AutoCorrect_ReplaceTable, spellGrid->rowCount(), 0, 1, 3);
        auto* bar = new QHBoxLayout;
        std::vector<QPushButton*> tableButtons;
        const auto tableButton = [&](const char* name, const char* caption, auto handler) {
            auto* b = new QPushButton(Q(caption), spelling);
            b->setObjectName(name);
            b->setToolTip(Q(caption));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, handler);
            bar->addWidget(b);
            tableButtons.push_back(b);
        };
        tableButton("BTN_AutoCorrect_ReplaceTable_Edit", "Edytuj", [this] { BTN_AutoCorrect_ReplaceTable_EditClick(); });
        tableButton("BTN_AutoCorrect_ReplaceTable_Del", "Usuń", [this] { BTN_AutoCorrect_ReplaceTable_DelClick(); });
        tableButton("BTN_AutoCorrect_ReplaceTable_Add", "Dodaj", [this] { BTN_AutoCorrect_ReplaceTable_AddClick(); });
        bar->addStretch();
        spellGrid->addLayout(bar, spellGrid->rowCount(), 0, 1, 3);
        const auto enable = [this, tableButtons] {
            const bool on = Model().Bool("CHK_AutoCorrect_UseReplaceTable");
            LST_AutoCorrect_ReplaceTable->setEnabled(on);
            for (QPushButton* b : tableButtons) b->setEnabled(on);
        };
        if (auto* use = findChild<QCheckBox*>("CHK_AutoCorrect_UseReplaceTable")) connect(use, &QCheckBox::toggled, this, enable);
        enable();
        connect(Pages()->PGC_Sett, &QTabWidget::currentChanged, this, [this] {
            if (Pages()->PGC_Sett->currentWidget()->findChild<QTreeWidget*>("LST_AutoCorrect_ReplaceTable"))
                TAB_EditorSpellingShow();
        });
    }

    QPushButton* ok = AddButton("Przycisk_OK", Q("&Zastosuj i zamknij"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    QPushButton* apply = AddButton("Przycisk_Apply", Q("Za&stosuj"));
    connect(apply, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    QMenu* restore = RestoreMenu();
    QToolButton* defaults = MenuButton(this, "BTN_Default", Q("&Domyślne"), restore);
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    connect(defaults, &QToolButton::clicked, this, [this] { WszystkieRestoreClick(); });
    ButtonColumn()->addWidget(defaults);
    QPushButton* cancel = AddButton("Przycisk_Anuluj", Q("&Anuluj"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* help = AddButton("Przycisk_Pomoc", Q("&Pomoc"));
    connect(help, &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });
}

void TFRM_SettingsEditor::Restored(const std::string& page, int step) {
    if (page != "TAB_EditorSyntaxSett" || step != 0) return;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia schematów kolorowania zostały "
                               "przywrócone!");
}

void TFRM_SettingsEditor::TAB_EditorSpellingShow() {
    if (replaceTableLoaded_) return;
    replaceTableLoaded_ = true;
    for (const TReplaceRow& row : LoadReplaceRows())
        new QTreeWidgetItem(LST_AutoCorrect_ReplaceTable, {AnsiQ(row.word), AnsiQ(row.replacement)});
}

std::vector<TReplaceRow> TFRM_SettingsEditor::ReplaceRows() const {
    std::vector<TReplaceRow> rows;
    for (int i = 0; i < LST_AutoCorrect_ReplaceTable->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LST_AutoCorrect_ReplaceTable->topLevelItem(i);
        rows.push_back({QAnsi(item->text(0)), QAnsi(item->text(1))});
    }
    return rows;
}

void TFRM_SettingsEditor::SelectReplaceRow(size_t index) {
    QTreeWidgetItem* item = LST_AutoCorrect_ReplaceTable->topLevelItem(static_cast<int>(index));
    LST_AutoCorrect_ReplaceTable->clearSelection();
    LST_AutoCorrect_ReplaceTable->setCurrentItem(item);
    LST_AutoCorrect_ReplaceTable->scrollToItem(item);
    LST_AutoCorrect_ReplaceTable->setFocus();
}

namespace {

AnsiString Trimmed(const AnsiString& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == AnsiString::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

void TFRM_SettingsEditor::BTN_AutoCorrect_ReplaceTable_AddClick() {
    AnsiString word, replacement;
    if (!AskDescriptionAndLocation(Q("Dodaj pozycję autokorekty"), Q("Wyraz:"), Q("Zamień na:"), word, replacement, this)) return;
    word = Trimmed(word);
    replacement = Trimmed(replacement);
    if (word.empty() || replacement.empty()) return;
    if (const auto existing = FindReplaceWord(ReplaceRows(), word)) {
        SelectReplaceRow(*existing);
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "To słowo znajduje się już na liście autokorekty!");
        return;
    }
    new QTreeWidgetItem(LST_AutoCorrect_ReplaceTable, {AnsiQ(word), AnsiQ(replacement)});
    SelectReplaceRow(static_cast<size_t>(LST_AutoCorrect_ReplaceTable->topLevelItemCount() - 1));
}

void TFRM_SettingsEditor::BTN_AutoCorrect_ReplaceTable_EditClick() {
    QTreeWidgetItem* item = LST_AutoCorrect_ReplaceTable->currentItem();
    if (!item) return;
    AnsiString word = QAnsi(item->text(0)), replacement = QAnsi(item->text(1));
    if (!AskDescriptionAndLocation(Q("Edycja pozycji autokorekty"), Q("Wyraz:"), Q("Zamień na:"), word, replacement, this)) return;
    word = Trimmed(word);
    replacement = Trimmed(replacement);
    if (word.empty() || replacement.empty()) return;
    const size_t index = static_cast<size_t>(LST_AutoCorrect_ReplaceTable->indexOfTopLevelItem(item));
    if (const auto existing = FindReplaceWord(ReplaceRows(), word, index)) {
        SelectReplaceRow(*existing);
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "To słowo znajduje się już na liście autokorekty!");
        return;
    }
    item->setText(0, AnsiQ(word));
    item->setText(1, AnsiQ(replacement));
}

void TFRM_SettingsEditor::BTN_AutoCorrect_ReplaceTable_DelClick() { delete LST_AutoCorrect_ReplaceTable->currentItem(); }

void TFRM_SettingsEditor::TakeOwnControls() {
    // Only a table read in this dialog is written back.
    if (replaceTableLoaded_) SaveReplaceRows(ReplaceRows());
}

bool TFRM_SettingsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LST_AutoCorrect_ReplaceTable && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (key->key() == Qt::Key_Insert) {
                BTN_AutoCorrect_ReplaceTable_AddClick();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                BTN_AutoCorrect_ReplaceTable_DelClick();
                return true;
            }
        }
    }
    return TSettingsDialogBase::eventFilter(watched, event);
}

// ---- TFRM_SettingsUlatw

TFRM_SettingsUlatw::TFRM_SettingsUlatw(QWidget* parent) : TSettingsDialogBase(AssistanceSettingsForm(), parent) {
    // The delay track's label follows it.
    if (auto* track = findChild<QSlider*>("Track")) {
        LBL_Track = new QLabel(track->parentWidget());
        LBL_Track->setObjectName("LBL_Track");
        auto* grid = static_cast<QGridLayout*>(track->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(track), &row, &column, &rowSpan, &columnSpan);
        grid->addWidget(LBL_Track, row, 2);
        const auto show = [this, track] {
            LBL_Track->setText(QString::fromStdString(DelayTrackLabel(track->value())));
            LBL_Track->setEnabled(track->isEnabled());
        };
        connect(track, &QSlider::valueChanged, this, show);
        show();
    }
    // The PHP function groups with check boxes; the stored ids compared without letter case.
    {
        QGroupBox* php = Pages()->Group("TAB_DynAttrPHP", "Dynamiczne podpowiedzi do PHP");
        auto* phpGrid = static_cast<QGridLayout*>(php->layout());
        LST_PHP_FunctionGroups = new QListWidget(php);
        LST_PHP_FunctionGroups->setObjectName("LST_PHP_FunctionGroups_List");
        LST_PHP_FunctionGroups->setMinimumHeight(150);
        std::vector<AnsiString> ids;
        if (language::TPhpData* data = language::TagDataFactory().GetPhpData()) data->GetFunctionGroups(ids);
        const AnsiString stored = "," + foundation::Code_Insight_PHP_FunctionGroups + ",";
        const auto upper = [](AnsiString s) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        for (const AnsiString& id : ids) {
            AnsiString caption = language::TPhpData::GetGroupCaption(id);
            auto* item = new QListWidgetItem(AnsiQ(caption.empty() ? id : caption), LST_PHP_FunctionGroups);
            item->setData(kRowData, AnsiQ(id));
            item->setCheckState(upper(stored).find(upper("," + id + ",")) != AnsiString::npos ? Qt::Checked : Qt::Unchecked);
        }
        LST_PHP_FunctionGroups->sortItems();
        // Below the box that switches the functions on.
        phpGrid->addWidget(LST_PHP_FunctionGroups, phpGrid->rowCount(), 0, 1, 3);
        const auto enable = [this] { LST_PHP_FunctionGroups->setEnabled(Model().Bool("CHK_Code_Insight_PHP_ShowFunctions")); };
        if (auto* on = findChild<QCheckBox*>("CHK_Code_Insight_PHP_ShowFunctions")) connect(on, &QCheckBox::toggled, this, enable);
        enable();
    }
    // The user constructs of the script menu, one per line.
    QGroupBox* group = Pages()->Group("TAB_DynAttrScript", "Konstrukcje użytkownika w menu przycisku OK");
    auto* grid = static_cast<QGridLayout*>(group->layout());
    LST_TagScripts = new QListWidget(group);
    LST_TagScripts->setObjectName("LST_TagScripts");
    LST_TagScripts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_TagScripts->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    for (const AnsiString& line : foundation::SplitSettingLines(foundation::TagScripts, foundation::kLinesJoinerCrLf)) {
        auto* item = new QListWidgetItem(AnsiQ(line), LST_TagScripts);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(kRowData, item->text());
    }
    grid->addWidget(LST_TagScripts, grid->rowCount(), 0, 1, 3);
    auto* bar = new QHBoxLayout;
    const auto barButton = [&](const char* caption, auto handler) {
        auto* b = new QPushButton(Q(caption), group);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        bar->addWidget(b);
    };
    barButton("Dodaj", [this] { AddConstruct(); });
    barButton("Edytuj", [this] {
        if (QListWidgetItem* item = LST_TagScripts->currentItem()) LST_TagScripts->editItem(item);
    });
    barButton("Usuń", [this] {
        const QList<QListWidgetItem*> selected = LST_TagScripts->selectedItems();
        if (selected.isEmpty()) return;
        foundation::TBoxOwnerScope owner(this);
        if (foundation::AskQuestionDlg("", selected.size() == 1 ? "Czy na pewno chcesz usunąć zaznaczoną pozycję?"
                                                                : "Czy na pewno chcesz usunąć zaznaczone pozycje?",
                                       foundation::kAskYesNo) != 1)
            return;
        foundation::RemoveSelectedRows(LST_TagScripts);
    });
    grid->addLayout(bar, grid->rowCount(), 0, 1, 3);
    // An edited construct must hold exactly one kind of placeholder; else it keeps its text.
    connect(LST_TagScripts, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const std::string problem = UserConstructProblem(item->text().toStdString());
        if (problem.empty()) {
            item->setData(kRowData, item->text());
            return;
        }
        const QSignalBlocker block(LST_TagScripts);
        item->setText(item->data(kRowData).toString());
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", problem);
    });

    // The definition editors behind their buttons.
    const auto editorButton = [this](const char* page, const char* name, const char* caption, const char* label,
                                     std::function<void()> open) {
        QGroupBox* box = Pages()->Group(page, "");
        auto* grid = static_cast<QGridLayout*>(box->layout());
        const int row = grid->rowCount();
        if (*label) grid->addWidget(new QLabel(Q(label), box), row, 0);
        auto* b = new QPushButton(Q(caption), box);
        b->setObjectName(name);
        b->setAutoDefault(false);
        grid->addWidget(b, row, *label ? 1 : 0, 1, *label ? 2 : 3);
        connect(b, &QPushButton::clicked, this, open);
    };
    editorButton("TAB_DynamHelpSett", "BTN_TDFed", "Edytor plików definicyjnych znaczników", "",
                 [this] { ShowTagDefinitionEditor(this, false); });
    editorButton("TAB_FacComplete", "BTN_TDFed2", "Edytor plików definicyjnych znaczników",
                 "Reguły automatycznego uzupełniania tutaj:", [this] { ShowTagDefinitionEditor(this, false); });
    editorButton("TAB_DynAttrPHP", "BTN_TDFPHP", "Edytor pliku definicyjnego dla języka PHP", "",
                 [this] { ShowPhpDefinitionEditor(this); });
    editorButton("TAB_DynAttrScript", "BTN_TDFScript", "Edytor plików definicyjnych skryptowych", "",
                 [this] { ShowScriptDefinitionEditor(this); });

    QPushButton* ok = AddButton("Przycisk_OK", Q("&Zastosuj i zamknij"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(AddButton("Przycisk_Apply", Q("Za&stosuj")), &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    QToolButton* defaults = MenuButton(this, "BTN_Default", Q("&Domyślne"), RestoreMenu());
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    connect(defaults, &QToolButton::clicked, this, [this] { WszystkieRestoreClick(); });
    ButtonColumn()->addWidget(defaults);
    connect(AddButton("Przycisk_Anuluj", Q("&Anuluj")), &QPushButton::clicked, this, &QDialog::reject);
    connect(AddButton("Przycisk_Pomoc", Q("&Pomoc")), &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });
}

void TFRM_SettingsUlatw::TakeOwnControls() {
    // The checked groups in list order.
    std::vector<AnsiString> ids;
    for (int i = 0; i < LST_PHP_FunctionGroups->count(); ++i)
        if (LST_PHP_FunctionGroups->item(i)->checkState() == Qt::Checked)
            ids.push_back(QAnsi(LST_PHP_FunctionGroups->item(i)->data(kRowData).toString()));
    AnsiString joined;
    for (const AnsiString& id : ids) joined += (joined.empty() ? "" : ",") + id;
    Model().SetValue("LST_PHP_FunctionGroups", joined);
    std::vector<AnsiString> lines;
    for (int i = 0; i < LST_TagScripts->count(); ++i) lines.push_back(QAnsi(LST_TagScripts->item(i)->text()));
    foundation::TagScripts = foundation::JoinSettingLines(lines, foundation::kLinesJoinerCrLf);
}

void TFRM_SettingsUlatw::AddConstruct() {
    auto* item = new QListWidgetItem(QStringLiteral("document.write('%s');"), LST_TagScripts);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(kRowData, item->text());
    LST_TagScripts->setCurrentItem(item);
    LST_TagScripts->scrollToItem(item);
    LST_TagScripts->editItem(item);
}

// ---- TFRM_SettingsAddTools

TFRM_SettingsAddTools::TFRM_SettingsAddTools(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SettingsAddTools");
    setWindowTitle(Q("Ustawienia dodatkowych narzędzi, TIDY i HTML Help"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto* tidy = new QWidget(tabs);
    auto* tidyLayout = new QVBoxLayout(tidy);
    auto* tidyGroup = new QGroupBox(Q("Nowe znaczniki dla TIDY(r)"), tidy);
    auto* form = new QFormLayout(tidyGroup);
    const auto tidyField = [&](QLineEdit*& field, const char* name, const char* label, const char* value) {
        field = new QLineEdit(tidyGroup);
        field->setObjectName(name);
        field->setText(AnsiQ(foundation::ReadSettingString("Tidy", value, "")));
        form->addRow(Q(label), field);
    };
    tidyField(EDT_Tidy_New_Empty_Tags, "EDT_Tidy_New_Empty_Tags", "Puste:", "NewEmptyTags");
    tidyField(EDT_Tidy_New_Inline_Tags, "EDT_Tidy_New_Inline_Tags", "Inline:", "NewInlineTags");
    tidyField(EDT_Tidy_New_Blocklevel_Tags, "EDT_Tidy_New_Blocklevel_Tags", "Blokowe:", "NewBlocklevelTags");
    tidyField(EDT_Tidy_New_Pre_Tags, "EDT_Tidy_New_Pre_Tags", "Preformat:", "NewPreTags");
    tidyLayout->addWidget(tidyGroup);
    tidyLayout->addStretch();
    tabs->addTab(tidy, Q("Ustawienia Tidy(r)"));

    auto* tools = new QWidget(tabs);
    auto* toolsLayout = new QVBoxLayout(tools);
    LST_Dodatki = new QTreeWidget(tools);
    LST_Dodatki->setObjectName("LST_Dodatki");
    LST_Dodatki->setHeaderLabels({Q("Inne dodatkowe narzędzia"), Q("Parametry")});
    LST_Dodatki->setColumnWidth(0, 350);
    LST_Dodatki->setRootIsDecorated(false);
    LST_Dodatki->setEditTriggers(QAbstractItemView::EditKeyPressed);
    LST_Dodatki->setSortingEnabled(true);
    LST_Dodatki->sortByColumn(0, Qt::AscendingOrder);
    toolsLayout->addWidget(LST_Dodatki);
    auto* toolBar = new QHBoxLayout;
    const auto button = [&](QBoxLayout* into, const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(Q(caption), tools);
        b->setObjectName(name);
        b->setToolTip(Q(caption));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        into->addWidget(b);
        return b;
    };
    button(toolBar, "BTN_Dod_Dodaj", "Dodaj", [this] {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog("", "Wszystkie pliki|*", "Wybierz dodatkowe narzędzie", this);
        if (path.empty()) return;
        AnsiString name = FileNamePart(path);
        app::AskTextOrKeep(Ansi("Nazwa elementu"), Ansi("Podaj nazwę dla dodatkowego narzędzia"), FileNamePart(path), name);
        AddTool(path, name);
    });
    button(toolBar, "BTN_Dod_Sciezka", "Edytuj", [this] {
        QTreeWidgetItem* item = LST_Dodatki->currentItem();
        if (!item) return;
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(
            QAnsi(item->data(0, kRowData).toStringList().value(0)), "Wszystkie pliki|*",
            "Wybierz nową ścieżkę do programu " + item->text(0).toStdString(), this);
        if (path.empty()) return;
        std::vector<AnsiString> paths;
        for (const TToolRow& r : Rows()) paths.push_back(r.path);
        if (ProgramPathListed(paths, path)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "To narzędzie jest już na liście!");
            return;
        }
        QStringList data = item->data(0, kRowData).toStringList();
        data[0] = AnsiQ(path);
        item->setData(0, kRowData, data);
        LST_Dodatki->scrollToItem(item);
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Dane zostały zaktualizowane!");
    });
    button(toolBar, "BTN_Dod_Usun", "Usuń", [this] { delete LST_Dodatki->currentItem(); });
    button(toolBar, "BTN_Poszukaj_Dodatkow", "Poszukaj w systemie", [this] {
        foundation::TBoxOwnerScope owner(this);
        if (foundation::AskQuestionDlg("Uwaga!",
                                       "Ponowne wyszukiwanie w systemie powoduje usunięcie dotychczas zdefiniowanych "
                                       "narzędzi z listy!\r\n\r\nWykonać operację wyszukiwania narzędzi?",
                                       foundation::kAskYesNo) != 1)
            return;
        LST_Dodatki->clear();
        FillToolList(DetectInstalledTools());
    });
    toolsLayout->addLayout(toolBar);
    auto* paramBar = new QHBoxLayout;
    EDT_Param = new QLineEdit(tools);
    EDT_Param->setObjectName("EDT_Param");
    paramBar->addWidget(EDT_Param, 1);
    const auto insert = [this](const char* word) {
        if (!LST_Dodatki->currentItem()) return;
        EDT_Param->insert(QString::fromLatin1(word));
    };
    button(paramBar, "BTN_Param_AktualnaStr", "Parametr specjalny - aktualny dokument", [insert] { insert("$aktualdok"); });
    button(paramBar, "BTN_Param_AktualnaDir", "Parametr specjalny - aktualny folder", [insert] { insert("$aktualfld"); });
    button(paramBar, "BTN_Param_Zmien", "Zmiana parametru", [this] {
        if (QTreeWidgetItem* item = LST_Dodatki->currentItem())
            item->setText(1, EDT_Param->text().isEmpty() ? QStringLiteral(" ") : EDT_Param->text());
    });
    button(paramBar, "BTN_Param_Usun", "Usunięcie parametru", [this] {
        EDT_Param->clear();
        if (QTreeWidgetItem* item = LST_Dodatki->currentItem()) item->setText(1, QStringLiteral(" "));
    });
    toolsLayout->addLayout(paramBar);
    connect(LST_Dodatki, &QTreeWidget::currentItemChanged, this, [this] { SelectedParamsChanged(); });
    tabs->addTab(tools, Q("Dodatkowe narzędzia"));

    auto* help = new QWidget(tabs);
    auto* helpLayout = new QVBoxLayout(help);
    auto* helpGroup = new QGroupBox(Q("Ustawienia dla HTML Help"), help);
    auto* helpGrid = new QGridLayout(helpGroup);
    helpGrid->addWidget(new QLabel(Q("Pełna ścieżka do kompilatora CHM (plik hhc.exe):"), helpGroup), 0, 0, 1, 2);
    EDT_HHCFullPathName = new QLineEdit(AnsiQ(foundation::HHCFullPathName), helpGroup);
    EDT_HHCFullPathName->setObjectName("EDT_HHCFullPathName");
    helpGrid->addWidget(EDT_HHCFullPathName, 1, 0);
    auto* select = new QPushButton(QStringLiteral("..."), helpGroup);
    select->setObjectName("BTN_HHCSelect");
    select->setToolTip(Q("Wskaż lokalizację programu kompilatora HTML Help"));
    connect(select, &QPushButton::clicked, this, [this] {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(QAnsi(EDT_HHCFullPathName->text()), "Wszystkie pliki|*",
                                                              "Wybierz kompilator HTML Help (plik hhc.exe)", this);
        if (!path.empty()) EDT_HHCFullPathName->setText(AnsiQ(path));
    });
    helpGrid->addWidget(select, 1, 1);
    helpLayout->addWidget(helpGroup);
    helpLayout->addStretch();
    tabs->addTab(help, Q("HTML Help"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    const auto bottomButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    QPushButton* ok = bottomButton("Przycisk_OK", "&Zastosuj i zamknij");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(bottomButton("Przycisk_Apply", "Za&stosuj"), &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(bottomButton("Przycisk_Anuluj", "&Anuluj"), &QPushButton::clicked, this, &QDialog::reject);
    connect(bottomButton("Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1020); });
    layout->addLayout(bottom);
    FillToolList(app::ExternalToolsList);
    resize(760, 480);
}

void TFRM_SettingsAddTools::FillToolList(const AnsiString& tools) {
    for (const TToolRow& row : settings::FillToolList(tools)) {
        auto* item = new QTreeWidgetItem(LST_Dodatki, {AnsiQ(row.name), AnsiQ(row.params)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, kRowData, QStringList{AnsiQ(row.path), AnsiQ(row.shortcut)});
    }
}

std::vector<TToolRow> TFRM_SettingsAddTools::Rows() const {
    std::vector<TToolRow> rows;
    for (int i = 0; i < LST_Dodatki->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LST_Dodatki->topLevelItem(i);
        const QStringList data = item->data(0, kRowData).toStringList();
        rows.push_back({QAnsi(item->text(0)), QAnsi(item->text(1)), QAnsi(data.value(0)), QAnsi(data.value(1))});
    }
    return rows;
}

void TFRM_SettingsAddTools::SetRows(const std::vector<TToolRow>& rows) {
    LST_Dodatki->clear();
    FillToolList(StoreToolList(rows));
}

bool TFRM_SettingsAddTools::AddTool(const AnsiString& path, const AnsiString& name) {
    std::vector<AnsiString> paths;
    for (const TToolRow& r : Rows()) paths.push_back(r.path);
    if (ProgramPathListed(paths, path)) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "To narzędzie jest już na liście!");
        return false;
    }
    auto* item = new QTreeWidgetItem(LST_Dodatki, {AnsiQ(name), QStringLiteral(" ")});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, kRowData, QStringList{AnsiQ(path), QStringLiteral(" ")});
    LST_Dodatki->setCurrentItem(item);
    LST_Dodatki->scrollToItem(item);
    LST_Dodatki->setFocus();
    return true;
}

void TFRM_SettingsAddTools::SelectedParamsChanged() {
    if (QTreeWidgetItem* item = LST_Dodatki->currentItem()) EDT_Param->setText(item->text(1).trimmed());
}

bool TFRM_SettingsAddTools::Przycisk_OKClick() {
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    const std::vector<TToolRow> rows = Rows();
    // Names are value names of the store: one that cannot be stored is refused, not lost.
    if (const auto problem = ToolRowsProblem(rows)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", *problem);
        return false;
    }
    app::ExternalToolsList = StoreToolList(rows);
    foundation::HHCFullPathName = QAnsi(EDT_HHCFullPathName->text());
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString("Tidy", "NewEmptyTags", QAnsi(EDT_Tidy_New_Empty_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewInlineTags", QAnsi(EDT_Tidy_New_Inline_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewBlocklevelTags", QAnsi(EDT_Tidy_New_Blocklevel_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewPreTags", QAnsi(EDT_Tidy_New_Pre_Tags->text()));
        app::SaveMainSettings();
    });
    RunAction("BuildBrowserAndToolMenus");
    return true;
}

// ---- TFRM_SettingsExportOptions

TFRM_SettingsExportOptions::TFRM_SettingsExportOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SettingsExportOptions");
    setWindowTitle(Q("Wybór eksportu ustawień"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Wybierz zakres eksportu ustawień"), this));
    RAD_EsportAll = new QRadioButton(Q("Eksportuj wszystkie ustawienia z rejestru"), this);
    RAD_EsportAll->setObjectName("RAD_EsportAll");
    RAD_EsportSelected = new QRadioButton(Q("Eksportuj wszystkie oprócz:"), this);
    RAD_EsportSelected->setObjectName("RAD_EsportSelected");
    CHK_Projects = new QCheckBox(Q("Ustawienia projektów"), this);
    CHK_Projects->setObjectName("CHK_Projects");
    CHK_FTP = new QCheckBox(Q("Ustawienia serwerów FTP i WebDAV"), this);
    CHK_FTP->setObjectName("CHK_FTP");
    CHK_SQL = new QCheckBox(Q("Ustawienia serwerów SQL"), this);
    CHK_SQL->setObjectName("CHK_SQL");
    CHK_Passwords = new QCheckBox(Q("Dołącz zapamiętane hasła (zapisane w pliku jawnym tekstem)"), this);
    CHK_Passwords->setObjectName("CHK_Passwords");
    layout->addWidget(RAD_EsportAll);
    layout->addWidget(RAD_EsportSelected);
    for (QCheckBox* box : {CHK_Projects, CHK_FTP, CHK_SQL}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(box);
        layout->addLayout(row);
    }
    layout->addWidget(CHK_Passwords);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Q("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    buttons->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    const TExportChoice choice = LoadExportChoice();
    RAD_EsportAll->setChecked(choice.exportAll);
    RAD_EsportSelected->setChecked(!choice.exportAll);
    CHK_Projects->setChecked(choice.excludeProjects);
    CHK_FTP->setChecked(choice.excludeFTP);
    CHK_SQL->setChecked(choice.excludeSQL);
    connect(RAD_EsportAll, &QRadioButton::toggled, this, [this] { RAD_EsportAllClick(); });
    RAD_EsportAllClick();
}

TFRM_SettingsExportOptions::~TFRM_SettingsExportOptions() {
    // The choices shown last are remembered, also after Cancel.
    try {
        SaveExportChoice(Choice());
    } catch (const std::exception&) {
    }
}

void TFRM_SettingsExportOptions::RAD_EsportAllClick() {
    const bool selected = RAD_EsportSelected->isChecked();
    for (QCheckBox* box : {CHK_Projects, CHK_FTP, CHK_SQL}) box->setEnabled(selected);
}

TExportChoice TFRM_SettingsExportOptions::Choice() const {
    TExportChoice c;
    c.exportAll = RAD_EsportAll->isChecked();
    c.excludeProjects = CHK_Projects->isChecked();
    c.excludeFTP = CHK_FTP->isChecked();
    c.excludeSQL = CHK_SQL->isChecked();
    c.withPasswords = CHK_Passwords->isChecked();
    return c;
}

// ---- TBrowserDlg

bool AskDescriptionAndLocation(const QString& caption, const QString& label1, const QString& label2, AnsiString& first,
                               AnsiString& second, QWidget* owner) {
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
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    first = QAnsi(opis->text());
    second = QAnsi(location->text());
    return true;
}

// ---- the commands

void ShowProgramSettings(QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TSettingsDlg dialog(parent);
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

void ShowEditorSettings(QWidget* parent, const std::string& page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsEditor dialog(parent);
    QApplication::restoreOverrideCursor();
    if (!page.empty()) dialog.Pages()->ShowPage(page);
    platform::RunModal(dialog);
}

void ShowAssistanceSettings(QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsUlatw dialog(parent);
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

void ShowAddToolsSettings(QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsAddTools dialog(parent);
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

} // namespace settings::ui
