// The editor and assistance settings dialogs (TFRM_SettingsEditor with its autocorrect table, TFRM_SettingsUlatw).
#include "settings/ui/settings_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/list_editing.h"
#include "foundation/ui/task_dialog.h"
#include "language/php_data.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "settings/assistance_settings.h"
#include "settings/editor_settings.h"
#include "settings/ui/definition_editors.h"
#include "settings/ui/scheme_dialog.h"
#include "settings/ui/settings_dialogs_shared.h"
#include "tools/ui/online_settings_dialog.h"

namespace settings::ui {

// ---- TFRM_SettingsEditor

namespace {

// The form's font lists come from the screen's families, before the form loads.
TSettingsForm EditorFormWithFonts() {
    // Runs while the base class argument is being built, before the dialog has widgets of its own,
    // so it uses only static font queries and no dialog state.
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families()) families.push_back(QAnsi(family));
    SetFontFamilies(std::move(families));
    return EditorSettingsForm();
}

} // namespace

// The base builds the pages from the form. This body adds by hand the controls the form does not
// describe: it asks Pages() for a group and appends below the rows already there, then creates the
// button column last.
TFRM_SettingsEditor::TFRM_SettingsEditor(QWidget* parent) : TSettingsDialogBase(EditorFormWithFonts(), parent) {
    // The colours of one priority at a time; the twenty values are rows of their own.
    QGroupBox* todo = Pages()->Group("TAB_EditorFontSett", "Podświetlanie linii z zadaniami do wykonania");
    // The cast is unchecked: it relies on the boxes from Group() being laid out by a QGridLayout.
    // The other blocks that extend a group in this way rely on the same.
    auto* grid = static_cast<QGridLayout*>(todo->layout());
    // Read once, before anything is added, because rowCount() grows with each new row. With 4 rows
    // present, the priority goes to row 4, the background to row 5 and the text colour to row 6.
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
        // Push buttons in a QDialog are auto-default, so Enter would press the focused one.
        // Switching this off leaves Enter to the default button, Przycisk_OK.
        button->setAutoDefault(false);
        grid->addWidget(button, row, 1);
        return button;
    };
    QPushButton* background = colourButton("LST_PriorityColorBG", "Kolor tła", line + 1);
    QPushButton* text = colourButton("LST_PriorityColorFG", "Kolor tekstu", line + 2);
    // Captures the widget pointers by value because the signal connections keep using this lambda
    // after the constructor has returned. It must run again whenever the priority or one of its
    // two colours changes.
    const auto show = [this, priority, background, text] {
        const std::string index = std::to_string(priority->currentIndex());
        for (auto [button, prefix] : {std::pair{background, "ToDoLinecolor_"}, std::pair{text, "ToDoTextcolor_"}}) {
            const int colour = Model().Int(prefix + index);
            // Red sits in the lowest byte and blue in the third. The value 0xFF8000 gives red
            // 0x00, green 0x80 and blue 0xFF, so the button reads #0080FF.
            const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
            // The raw number stays on the button so that the click handler can open the picker
            // with the colour now shown, without converting it back from the caption.
            button->setProperty("colour", colour);
            button->setText(c.name().toUpper());
            // The caption must stay readable on its own colour, so dark backgrounds get white
            // text. For #000080 the lightness is about 64, which gives white; for #FFFF80 it is
            // about 191, which gives black.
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
            // The picker gets the lower right corner of the button in screen coordinates and works
            // on a local copy of the colour, so a false result leaves the model and the button as
            // they were.
            if (!foundation::PickColor(corner.x(), corner.y(), 0, colour)) return;
            // The order matters: pending edits on the pages go into the model first, then the new
            // colour is written, then the pages are shown again. Showing without taking first
            // would put older model values over what the user has just entered.
            Pages()->TakeValues();
            Model().SetValue(name + std::to_string(priority->currentIndex()), colour);
            Pages()->ShowValues();
            // ShowValues() deals with the rows of the form; the two colour buttons were added by
            // hand and are repainted here.
            show();
        });
    }
    // The state comes from the model and not from the check box, so the model must already hold
    // the new value when the toggled signal reaches this slot.
    const auto enable = [this, priority, background, text, priorityLabel] {
        const bool on = !Model().Bool("CHK_HideTodoItems");
        for (QWidget* w : std::initializer_list<QWidget*>{priority, background, text, priorityLabel}) w->setEnabled(on);
    };
    if (auto* hide = findChild<QCheckBox*>("CHK_HideTodoItems")) connect(hide, &QCheckBox::toggled, this, enable);
    // Connecting a signal does not fire it, so both functions run once by hand to give the
    // controls their first colours and enabled state.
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
        // The dialog watches the table's keys: eventFilter() turns Insert and Delete into the Add
        // and Del handlers. The member is assigned before this call, so the filter can compare
        // against it.
        LST_AutoCorrect_ReplaceTable->installEventFilter(this);
        spellGrid->addWidget(LST_AutoCorrect_ReplaceTable, spellGrid->rowCount(), 0, 1, 3);
        auto* bar = new QHBoxLayout;
        std::vector<QPushButton*> tableButtons;
        // Besides creating and connecting a button, this collects it in tableButtons, so that the
        // whole row can be switched on and off together with the table.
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
        // The vector is captured by value, since the local one is gone once the constructor ends.
        // The buttons themselves belong to the spelling box and live as long as the dialog.
        const auto enable = [this, tableButtons] {
            const bool on = Model().Bool("CHK_AutoCorrect_UseReplaceTable");
            LST_AutoCorrect_ReplaceTable->setEnabled(on);
            for (QPushButton* b : tableButtons) b->setEnabled(on);
        };
        if (auto* use = findChild<QCheckBox*>("CHK_AutoCorrect_UseReplaceTable")) connect(use, &QCheckBox::toggled, this, enable);
        enable();

        // The user's dictionary opens in the editor through the window's own command.
        auto* dictionary = new QPushButton(Q("Słownik użytkownika"), spelling);
        dictionary->setObjectName("BTN_CustomDictList");
        dictionary->setToolTip(Q("Edytuj słownik użytkownika"));
        dictionary->setAutoDefault(false);
        connect(dictionary, &QPushButton::clicked, this, [] { RunAction("MMNU_Pisownia_EditCustomDict"); });
        spellGrid->addWidget(dictionary, spellGrid->rowCount(), 0, 1, 1);
    }

    // The online validators' settings, kept by the validators themselves.
    {
        // Captures by reference, which is fine for a helper called only inside this block.
        // Handlers that outlive the constructor must capture by value instead.
        const auto onlineButton = [&](const char* group, const char* name, const char* caption, const char* hint) {
            QGroupBox* box = Pages()->Group("TAB_EditorSpelling", group);
            auto* grid = static_cast<QGridLayout*>(box->layout());
            auto* button = new QPushButton(Q(caption), box);
            button->setObjectName(name);
            button->setToolTip(Q(hint));
            button->setAutoDefault(false);
            grid->addWidget(button, grid->rowCount(), 0, 1, 1);
            return button;
        };
        connect(onlineButton("Weryfikacja znacznikowych", "BTN_SyntaxCheckOnlineSettings", "Ustawienia weryfikacji znaczników online",
                             "Ustawienia weryfikacji składni znacznikowych online"),
                &QPushButton::clicked, this, [this] { BTN_SyntaxCheckOnlineSettingsClick(); });
        connect(onlineButton("Weryfikacja składni CSS", "BTN_SyntaxCheckCSSOnlineSettings", "Ustawienia weryfikacji składni CSS online",
                             "Ustawienia weryfikacji składni CSS online"),
                &QPushButton::clicked, this, [this] { BTN_SyntaxCheckCSSOnlineSettingsClick(); });
        connect(Pages()->PGC_Sett, &QTabWidget::currentChanged, this, [this] {
            // The spelling page is recognised by the table it contains, not by its tab index, so
            // pages can be reordered without touching this test. Repeated visits cost nothing, as
            // TAB_EditorSpellingShow() loads only once.
            if (Pages()->PGC_Sett->currentWidget()->findChild<QTreeWidget*>("LST_AutoCorrect_ReplaceTable"))
                TAB_EditorSpellingShow();
        });
    }

    QPushButton* ok = AddButton("Przycisk_OK", Q("&Zastosuj i zamknij"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the values were accepted. On false it stays open with the
        // user's entries still in place.
        if (Przycisk_OKClick()) accept();
    });
    QPushButton* apply = AddButton("Przycisk_Apply", Q("Za&stosuj"));
    // Apply runs the same handler as OK but ignores its result, because the dialog stays open
    // either way.
    connect(apply, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    QMenu* restore = RestoreMenu();
    QToolButton* defaults = MenuButton(this, "BTN_Default", Q("&Domyślne"), restore);
    // In this mode a click on the button itself emits clicked and restores everything, while the
    // arrow beside it opens the menu with the single restore steps.
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    connect(defaults, &QToolButton::clicked, this, [this] { WszystkieRestoreClick(); });
    ButtonColumn()->addWidget(defaults);
    QPushButton* cancel = AddButton("Przycisk_Anuluj", Q("&Anuluj"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* help = AddButton("Przycisk_Pomoc", Q("&Pomoc"));
    connect(help, &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });
}

void TFRM_SettingsEditor::Restored(const std::string& page, int step) {
    // Only step 0 of the colouring page calls for the restart notice; other pages and steps return
    // without a message.
    if (page != "TAB_EditorSyntaxSett" || step != 0) return;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia schematów kolorowania zostały "
                               "przywrócone!");
}

void TFRM_SettingsEditor::TAB_EditorSpellingShow() {
    // Loads the table once per dialog, so returning to the page neither doubles the rows nor
    // discards edits. The flag also tells TakeOwnControls() that the table may be saved: an unread
    // table is empty, and writing it would wipe the stored rows.
    if (replaceTableLoaded_) return;
    replaceTableLoaded_ = true;
    for (const TReplaceRow& row : LoadReplaceRows())
        new QTreeWidgetItem(LST_AutoCorrect_ReplaceTable, {AnsiQ(row.word), AnsiQ(row.replacement)});
}

// The widget is the working copy of the table while the dialog is open. Row i of the result is
// top-level item i, and the duplicate search and SelectReplaceRow() depend on that match.
std::vector<TReplaceRow> TFRM_SettingsEditor::ReplaceRows() const {
    std::vector<TReplaceRow> rows;
    for (int i = 0; i < LST_AutoCorrect_ReplaceTable->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LST_AutoCorrect_ReplaceTable->topLevelItem(i);
        rows.push_back({QAnsi(item->text(0)), QAnsi(item->text(1))});
    }
    return rows;
}

// The index must come from the current ReplaceRows(), since a position outside the table yields a
// null item. Focus goes to the table, so Insert and Delete act on the row straight away.
void TFRM_SettingsEditor::SelectReplaceRow(size_t index) {
    QTreeWidgetItem* item = LST_AutoCorrect_ReplaceTable->topLevelItem(static_cast<int>(index));
    LST_AutoCorrect_ReplaceTable->clearSelection();
    LST_AutoCorrect_ReplaceTable->setCurrentItem(item);
    LST_AutoCorrect_ReplaceTable->scrollToItem(item);
    LST_AutoCorrect_ReplaceTable->setFocus();
}

namespace {

AnsiString Trimmed(const AnsiString& s) {
    // Only spaces and tabs are cut. Text made of nothing else comes back empty, which the Add and
    // Edit handlers treat as nothing entered.
    const size_t first = s.find_first_not_of(" \t");
    if (first == AnsiString::npos) return {};
    // The length counts both ends. For two spaces, "ab" and one space, first is 2 and the last
    // kept position is 3, so 3 - 2 + 1 = 2 characters remain.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

void TFRM_SettingsEditor::BTN_AutoCorrect_ReplaceTable_AddClick() {
    AnsiString word, replacement;
    // Both strings serve as input and output: they start empty here, while the Edit handler fills
    // them with the row's present texts. A false result ends the handler with the table unchanged.
    if (!AskDescriptionAndLocation(Q("Dodaj pozycję autokorekty"), Q("Wyraz:"), Q("Zamień na:"), word, replacement, this)) return;
    word = Trimmed(word);
    replacement = Trimmed(replacement);
    if (word.empty() || replacement.empty()) return;
    // A word may stand in the table once. On a duplicate the existing row is selected before the
    // warning appears, so the user sees which entry is meant.
    if (const auto existing = FindReplaceWord(ReplaceRows(), word)) {
        SelectReplaceRow(*existing);
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "To słowo znajduje się już na liście autokorekty!");
        return;
    }
    // Passing the tree as parent appends the item and gives the tree ownership. Sorting is not
    // switched on for this table, so the new row is the last one and count - 1 finds it.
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
    // The row's own position goes along with the search, so that the entry does not count as its
    // own duplicate when just the replacement is changed.
    const size_t index = static_cast<size_t>(LST_AutoCorrect_ReplaceTable->indexOfTopLevelItem(item));
    if (const auto existing = FindReplaceWord(ReplaceRows(), word, index)) {
        SelectReplaceRow(*existing);
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "To słowo znajduje się już na liście autokorekty!");
        return;
    }
    // Only the widget changes here; the rows reach the settings through TakeOwnControls().
    item->setText(0, AnsiQ(word));
    item->setText(1, AnsiQ(replacement));
}

void TFRM_SettingsEditor::BTN_SyntaxCheckOnlineSettingsClick() {
    tools::THtmlOnlineSettings settings;
    // The validator settings are loaded at each click and saved as soon as the inner dialog
    // returns, whatever its result. They do not wait for OK or Apply here, and cancelling this
    // dialog does not take them back.
    settings.Load();
    tools::ui::TFRM_SyntaxCheckOnlineHTMLSettings dialog(settings, this);
    platform::RunModal(dialog);
    settings.Save();
}

void TFRM_SettingsEditor::BTN_SyntaxCheckCSSOnlineSettingsClick() {
    tools::TCssOnlineSettings settings;
    settings.Load();
    tools::ui::TFRM_SyntaxCheckOnlineCSSSettings dialog(settings, this);
    platform::RunModal(dialog);
    settings.Save();
}

// Deleting a tree item also removes it from its tree, and deleting null does nothing, so no check
// is needed when no row is current.
void TFRM_SettingsEditor::BTN_AutoCorrect_ReplaceTable_DelClick() { delete LST_AutoCorrect_ReplaceTable->currentItem(); }

void TFRM_SettingsEditor::TakeOwnControls() {
    // Only a table read in this dialog is written back.
    if (replaceTableLoaded_) SaveReplaceRows(ReplaceRows());
}

bool TFRM_SettingsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LST_AutoCorrect_ReplaceTable && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift, Ctrl and Alt are masked. The keypad flag is ignored, so Insert and Delete on
        // the numeric keypad work as well, while combinations such as Ctrl+Insert are left to the
        // table.
        if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (key->key() == Qt::Key_Insert) {
                BTN_AutoCorrect_ReplaceTable_AddClick();
                // Returning true keeps the table from handling the same key a second time.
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
        // Looks up the slider's row so that the label lands beside it in column 2. The column and
        // spans are fetched only because the call requires them.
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
        // Without PHP data the id list stays empty, and so does the widget.
        if (language::TPhpData* data = language::TagDataFactory().GetPhpData()) data->GetFunctionGroups(ids);
        // Commas are put around both the stored list and the id, so only whole ids match. With
        // "array,math" stored, "arr" is searched as ",ARR," and not found, while "Math" is found
        // as ",MATH,".
        const AnsiString stored = "," + foundation::Code_Insight_PHP_FunctionGroups + ",";
        const auto upper = [](AnsiString s) {
            // The cast to unsigned char is required: toupper is undefined for negative values,
            // which letters above 127 have where char is signed.
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        for (const AnsiString& id : ids) {
            AnsiString caption = language::TPhpData::GetGroupCaption(id);
            // The caption is for display and falls back to the id when there is none. The id
            // itself is kept under kRowData, which TakeOwnControls() reads.
            auto* item = new QListWidgetItem(AnsiQ(caption.empty() ? id : caption), LST_PHP_FunctionGroups);
            item->setData(kRowData, AnsiQ(id));
            item->setCheckState(upper(stored).find(upper("," + id + ",")) != AnsiString::npos ? Qt::Checked : Qt::Unchecked);
        }
        // Sorting runs once, after filling, and goes by caption. The ids are later saved in this
        // order, not in the order in which they were stored.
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
        // List items are not editable by default; without this flag neither the edit triggers nor
        // the Edit button could open an editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Remembers the last accepted text, which the itemChanged handler puts back when an edit
        // is refused. That handler is connected further down, so filling the list does not trigger
        // the check.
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
        // Only the answer 1 deletes; any other result, such as closing the box, keeps the rows.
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
            // Storing the data emits itemChanged again, so this handler runs once more. The second
            // pass writes the same value, which Qt ignores, and the chain ends there.
            item->setData(kRowData, item->text());
            return;
        }
        // Putting the old text back would emit itemChanged and enter this handler again, so the
        // list's signals are blocked until the handler returns.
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
        // The row is taken before the label is added, since the label raises rowCount(). With 5
        // rows, label and button both go to row 5; a later read would push the button to row 6.
        const int row = grid->rowCount();
        if (*label) grid->addWidget(new QLabel(Q(label), box), row, 0);
        auto* b = new QPushButton(Q(caption), box);
        b->setObjectName(name);
        b->setAutoDefault(false);
        // Three columns are filled either way: with a label the button starts at column 1 and
        // spans two, without one it starts at column 0 and spans three.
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

    BuildCodeFormatPage();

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
    // The comma goes in front of each id but the first: "a", then "a,b". The outer commas used for
    // matching in the constructor are never stored.
    for (const AnsiString& id : ids) joined += (joined.empty() ? "" : ",") + id;
    Model().SetValue("LST_PHP_FunctionGroups", joined);
    std::vector<AnsiString> lines;
    for (int i = 0; i < LST_TagScripts->count(); ++i) lines.push_back(QAnsi(LST_TagScripts->item(i)->text()));
    // The constructs go straight into the global setting, while the group list above goes through
    // the model. Both must therefore be taken here before the values are saved.
    foundation::TagScripts = foundation::JoinSettingLines(lines, foundation::kLinesJoinerCrLf);
}

bool TFRM_SettingsUlatw::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, so the cast to QKeyEvent is valid when PresetListKey() is called.
    // A key it does not use goes on to the base class.
    if (event->type() == QEvent::KeyPress && PresetListKey(watched, static_cast<QKeyEvent*>(event))) return true;
    return TSettingsDialogBase::eventFilter(watched, event);
}

void TFRM_SettingsUlatw::AddConstruct() {
    // The starting text already contains a placeholder, as the itemChanged check asks for one.
    // That check is active here, because changing flags and data also emits itemChanged.
    auto* item = new QListWidgetItem(QStringLiteral("document.write('%s');"), LST_TagScripts);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(kRowData, item->text());
    LST_TagScripts->setCurrentItem(item);
    LST_TagScripts->scrollToItem(item);
    // Opens the editor at once, which needs the editable flag set above. If the user leaves the
    // editor without changes, the row stays with its starting text.
    LST_TagScripts->editItem(item);
}

} // namespace settings::ui
