// The assistance settings' page of the code formatters: the HTML, CSS and Tidy preset lists
// with their edit, delete, add and rename, and the script formatters' settings. The presets
// are files: every change is written at once and survives "Anuluj".
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "settings/formatter_preset_lists.h"
#include "settings/ui/settings_dialogs.h"
#include "settings/ui/settings_dialogs_shared.h"
#include "tools/ui/formatter_options_dialog.h"
#include "tools/ui/script_formatter_dialog.h"

namespace settings::ui {

namespace {

// Object name of the settings page that the group lookups below add their boxes to.
constexpr const char* kPage = "TAB_CodeFormat";

// Strips spaces and tabs from both ends only: " a b\t" has its first kept character at 1 and its
// last at 3, so 3 - 1 + 1 = 3 characters, "a b", remain. Text made only of blanks leaves early
// with an empty result, because there is no position to count from.
AnsiString TrimmedBlanks(const AnsiString& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == AnsiString::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The kind's settings dialog over a preset object; true when it was confirmed.
bool EditPresetObject(TPresetKind kind, const AnsiString& name, bool fresh, QWidget* owner) {
    using namespace tools;
    using namespace tools::ui;
    const QString caption = (kind == TPresetKind::Html ? Q("Ustawienia formatowania znaczników: %1")
                                                       : Q("Ustawienia formatowania: %1"))
                                .arg(AnsiQ(name));
    // Each case follows the same order: get a preset object, show it, and write the file only
    // after the dialog is accepted. Cancelling therefore leaves the stored preset as it was, and a
    // fresh one never reaches the disk.
    switch (kind) {
    case TPresetKind::Html: {
        // A fresh preset starts from the defaults and reads no file. Otherwise the load may give
        // null, which ends the edit with false and no dialog.
        auto preset = fresh ? std::make_unique<THtmlFormatterSettings>() : TFormattingPresets::LoadHtmlPreset(name);
        if (!preset) return false;
        // This dialog is built over the preset object itself, so there is no load or store step
        // here as there is for the other two kinds.
        TFRM_HtmlFormatter dialog(*preset, owner);
        dialog.setWindowTitle(caption);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        TFormattingPresets::SaveHtmlPreset(name, *preset);
        return true;
    }
    case TPresetKind::Css: {
        auto preset = fresh ? std::make_unique<language::CssFormatOptions>(NewCssPreset()) : TFormattingPresets::LoadCssPreset(name);
        if (!preset) return false;
        TFRM_CssFormatter dialog(owner);
        dialog.setWindowTitle(caption);
        dialog.LoadOptions(*preset);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        // The dialog's values reach the preset only through this call, so it has to come before
        // the save.
        dialog.StoreOptions(*preset);
        TFormattingPresets::SaveCssPreset(name, *preset);
        return true;
    }
    case TPresetKind::Tidy: {
        auto preset = fresh ? std::make_unique<TTidyOptions>() : TFormattingPresets::LoadTidyPreset(name);
        if (!preset) return false;
        TDLG_TidyOptions dialog(owner);
        dialog.setWindowTitle(caption);
        dialog.LoadOptions(*preset);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        dialog.StoreOptions(*preset);
        TFormattingPresets::SaveTidyPreset(name, *preset);
        return true;
    }
    }
    return false;
}

} // namespace

// Builds one group per preset kind and one for the script formatters, then rearranges the page's
// grid and fills the lists. The three list fields are null until this has run, and the other
// preset methods use them without a check.
void TFRM_SettingsUlatw::BuildCodeFormatPage() {
    struct TPresetListRow {
        TPresetKind kind;
        const char* group;
        const char* name;
        // Address of the dialog's own field, so that the loop can store the list it creates there.
        QListWidget** list;
    };
    const TPresetListRow rows[] = {
        {TPresetKind::Html, "Ustawienia formatowania tagów", "LST_Presets_HTML", &LST_Presets_HTML},
        {TPresetKind::Css, "Ustawienia formatowania CSS", "LST_Presets_CSS", &LST_Presets_CSS},
        {TPresetKind::Tidy, "Ustawienia formatowania Tidy(r)", "LST_Presets_Tidy", &LST_Presets_Tidy},
    };
    std::vector<QWidget*> order;
    for (const TPresetListRow& row : rows) {
        QGroupBox* box = Pages()->Group(kPage, row.group);
        order.push_back(box);
        auto* grid = static_cast<QGridLayout*>(box->layout());
        auto* bar = new QHBoxLayout;
        // The handlers run long after this loop and its table are gone, so they capture a copy of
        // the kind and not the row.
        const TPresetKind kind = row.kind;
        const auto tool = [&](const char* suffix, const char* caption, auto handler) {
            auto* b = new QToolButton(box);
            b->setObjectName(QString::fromLatin1(row.name) + "_" + suffix);
            b->setText(Q(caption));
            b->setToolTip(Q(caption));
            connect(b, &QToolButton::clicked, this, handler);
            bar->addWidget(b);
        };
        tool("Edit", "Edytuj", [this, kind] { PresetEdit(kind); });
        tool("Delete", "Usuń", [this, kind] { PresetDelete(kind); });
        tool("Add", "Dodaj", [this, kind] { PresetAdd(kind); });
        tool("Rename", "Zmień nazwę", [this, kind] { PresetRename(kind); });
        bar->addStretch();
        // The row count is read afresh for each addition, so the button bar lands below the
        // group's existing rows and the list lands below the bar.
        grid->addLayout(bar, grid->rowCount(), 0, 1, 3);
        auto* list = *row.list = new QListWidget(box);
        list->setObjectName(row.name);
        // Turns off editing by click or key, so a double click opens the preset's settings instead
        // of a text editor. Renaming still works because it calls editItem directly.
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setMinimumHeight(110);
        list->installEventFilter(this);
        grid->addWidget(list, grid->rowCount(), 0, 1, 3);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, kind] { PresetEdit(kind); });
        connect(list, &QListWidget::itemChanged, this, [this, kind](QListWidgetItem* item) { PresetRenamed(kind, item); });
    }
    // The script formatters beside the beautifier's masks.
    QGroupBox* scripts = Pages()->Group(kPage, "Ustawienia formatowania skryptowych");
    order.push_back(scripts);
    auto* grid = static_cast<QGridLayout*>(scripts->layout());
    auto* buttons = new QHBoxLayout;
    const auto scriptButton = [&](QPushButton*& button, const char* name, const char* caption, bool php) {
        button = new QPushButton(Q(caption), scripts);
        button->setObjectName(name);
        // Keeps Enter in the dialog from pressing this button merely because it has the focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, php] {
            tools::ui::TFRM_JsPhpFormatter dialog(this);
            if (php) dialog.SetPhpMode();
            else dialog.SetJavaScriptMode();
            platform::RunModal(dialog);
        });
        buttons->addWidget(button);
    };
    scriptButton(BTN_Settings_JS, "BTN_Settings_JS", "Ustawienia JavaScript", false);
    scriptButton(BTN_Settings_PHP, "BTN_Settings_PHP", "Ustawienia PHP", true);
    buttons->addStretch();
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 3);
    // The preset lists first, two to a line, the scripts' group last.
    QWidget* page = scripts->parentWidget();
    auto* pageGrid = static_cast<QGridLayout*>(page->layout());
    // removeWidget only takes the box out of the layout; the box keeps its parent and can be
    // placed again at once.
    for (QWidget* box : order) pageGrid->removeWidget(box);
    for (size_t i = 0; i < order.size(); ++i)
        pageGrid->addWidget(order[i], static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignTop);
    // Has to come after the loop, since filling goes through all three lists.
    FillPresetLists();
}

QListWidget* TFRM_SettingsUlatw::PresetList(TPresetKind kind) const {
    switch (kind) {
    case TPresetKind::Html: return LST_Presets_HTML;
    case TPresetKind::Css: return LST_Presets_CSS;
    case TPresetKind::Tidy: return LST_Presets_Tidy;
    }
    return nullptr;
}

// Rebuilds all three lists from the stored presets. A non-empty name is selected in the list of
// its kind; elsewhere the current name is kept if it still exists, so a deleted preset leaves
// nothing selected by this method.
void TFRM_SettingsUlatw::FillPresetLists(const AnsiString& select, TPresetKind selectKind) {
    for (TPresetKind kind : {TPresetKind::Html, TPresetKind::Css, TPresetKind::Tidy}) {
        QListWidget* list = PresetList(kind);
        // Setting an item's flags or data emits itemChanged, which would be taken for a rename by
        // the user.
        const QSignalBlocker block(list);
        // Read before the clear, which destroys the items.
        const QString current = kind == selectKind && !select.empty() ? AnsiQ(select)
                                : list->currentItem()                  ? list->currentItem()->text()
                                                                       : QString();
        list->clear();
        for (const AnsiString& name : ListFormatterPresets(kind)) {
            auto* item = new QListWidgetItem(AnsiQ(name), list);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // Keeps the stored name beside the visible text. In-place editing changes only the
            // text, so this is where a rename finds the old name.
            item->setData(kRowData, item->text());
        }
        const QList<QListWidgetItem*> found = list->findItems(current, Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.first());
    }
}

// A preset that cannot be written is reported; the dialog stays usable.
bool TFRM_SettingsUlatw::EditPreset(TPresetKind kind, const AnsiString& name, bool fresh) {
    // Loading and saving both happen inside this call, so an error from either ends up in the same
    // message and counts as not confirmed.
    try {
        return EditPresetObject(kind, name, fresh, this);
    } catch (const foundation::Error& e) {
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgError, Q("Błąd!").toStdString(), AnsiQ(e.what()).toStdString());
        return false;
    }
}

void TFRM_SettingsUlatw::PresetAdd(TPresetKind kind) {
    AnsiString name;
    if (!app::AskText(QAnsi(Q("Podaj nazwę")), QAnsi(Q("Podaj nazwę nowych ustawień:")), name, this)) return;
    // A name of blanks only is dropped without a message.
    if (TrimmedBlanks(name).empty()) return;
    // Only a confirmed preset is selected; after a cancel the lists are refreshed with their
    // selection kept.
    if (EditPreset(kind, name, true)) FillPresetLists(name, kind);
    else FillPresetLists();
}

void TFRM_SettingsUlatw::PresetEdit(TPresetKind kind) {
    QListWidgetItem* item = PresetList(kind)->currentItem();
    if (!item) return;
    EditPreset(kind, QAnsi(item->data(kRowData).toString()), false);
    FillPresetLists();
}

void TFRM_SettingsUlatw::PresetDelete(TPresetKind kind) {
    QListWidgetItem* item = PresetList(kind)->currentItem();
    if (!item) return;
    foundation::TBoxOwnerScope owner(this);
    // Any answer but 1 leaves the preset alone.
    if (foundation::AskQuestionDlg("", Q("Czy na pewno chcesz usunąć zaznaczoną pozycję?").toStdString(),
                                   foundation::kAskYesNo) != 1)
        return;
    DeleteFormatterPreset(kind, QAnsi(item->data(kRowData).toString()));
    FillPresetLists();
}

// Only opens the in-place editor. The file is renamed when the changed text raises itemChanged,
// which leads to PresetRenamed.
void TFRM_SettingsUlatw::PresetRename(TPresetKind kind) {
    QListWidget* list = PresetList(kind);
    if (QListWidgetItem* item = list->currentItem()) list->editItem(item);
}

void TFRM_SettingsUlatw::PresetRenamed(TPresetKind kind, QListWidgetItem* item) {
    const AnsiString oldName = QAnsi(item->data(kRowData).toString());
    const AnsiString newName = QAnsi(item->text());
    // An empty result means success; otherwise it is the text shown to the user.
    const std::string problem = RenameFormatterPreset(kind, oldName, newName);
    if (!problem.empty()) {
        {
            // Putting the old text back would raise itemChanged and enter this method again.
            const QSignalBlocker block(item->listWidget());
            item->setText(item->data(kRowData).toString());
        }
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, Q("Błąd!").toStdString(), Q(problem).toStdString());
        return;
    }
    // The refill gives the item its new stored name, so that a second rename starts from the right
    // one.
    FillPresetLists(newName, kind);
}

// Delete and F2 act on the list that received the key, and true stops the key there. With a
// modifier such as Shift, or from another widget, the key is passed on.
bool TFRM_SettingsUlatw::PresetListKey(QObject* watched, QKeyEvent* key) {
    for (TPresetKind kind : {TPresetKind::Html, TPresetKind::Css, TPresetKind::Tidy}) {
        if (watched != PresetList(kind) || key->modifiers() != Qt::NoModifier) continue;
        if (key->key() == Qt::Key_Delete) {
            PresetDelete(kind);
            return true;
        }
        if (key->key() == Qt::Key_F2) {
            PresetRename(kind);
            return true;
        }
    }
    return false;
}

} // namespace settings::ui
