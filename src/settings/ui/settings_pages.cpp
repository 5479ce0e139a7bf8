/*
 * Builds the tabs, group boxes and controls of a settings form from its table of rows, and carries
 * values between those controls and the model. A user's change runs TakeValues, which reads all
 * rows into the model, and for some kinds also UpdateEnabled, which refills dependent lists and
 * greys controls out. In the other direction ShowValues writes the model into the controls, with
 * showing_ set so that the signals this causes are ignored. The dialog base loads and shows the
 * model at the start, and on OK takes, applies, reloads and shows it again.
 */
#include "settings/ui/settings_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/document_guards.h"
#include "app/interface_language.h"
#include "app/single_instance.h"
#include "foundation/question_sets.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"

namespace settings::ui {

namespace {

// The hook sits in a function-local static, so it is constructed on first use whatever the order
// in which other static objects are set up. While it is empty, RunAction does nothing.
std::function<void(const std::string&)>& ActionHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

QString SettingsPagesAnsiQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString SettingsPagesQAnsi(const QString& text) { return platform::QStringToAnsi(text); }

} // namespace

// The Polish text: the window is put into the interface language as it is shown, so that
// choosing another language here translates it again at once.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

void SetRunActionHook(std::function<void(const std::string&)> hook) { ActionHook() = std::move(hook); }
void RunAction(const std::string& action) {
    if (ActionHook()) ActionHook()(action);
}

// The tabs come first because the rows look up their page in pages_. They are added in the order
// of the form's page list, which ShowPage relies on to use a page index as a tab index. No values
// are shown yet: that is left to ShowValues, once the model is loaded.
TSettingsPages::TSettingsPages(TSettingsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PGC_Sett = new QTabWidget(this);
    PGC_Sett->setObjectName("PGC_Sett");
    layout->addWidget(PGC_Sett);
    for (const TPage& page : model_.Form().pages) {
        auto* scroll = new QScrollArea(PGC_Sett);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* body = new QWidget(scroll);
        body->setObjectName(QString::fromStdString(page.name));
        auto* grid = new QGridLayout(body);
        grid->setAlignment(Qt::AlignTop);
        scroll->setWidget(body);
        PGC_Sett->addTab(scroll, Q(page.caption));
        pages_[page.name] = body;
    }
    for (const TControlRow& row : model_.Form().rows) AddRow(row);
    // A page whose two columns are wider than the dialog shows its groups one below the other.
    for (const auto& [name, body] : pages_) {
        auto* grid = static_cast<QGridLayout*>(body->layout());
        // The width depends on the finished controls, so it is measured after the rows are added.
        // A page of exactly 780 pixels keeps its two columns.
        if (body->minimumSizeHint().width() <= 780) continue;
        // The boxes are collected before the first one is removed, since a removal shifts the
        // indexes that itemAt uses. Four groups from cells (0,0), (0,1), (1,0) and (1,1) end up in
        // rows 0 to 3 in the same order.
        std::vector<QWidget*> boxes;
        for (int i = 0; i < grid->count(); ++i) boxes.push_back(grid->itemAt(i)->widget());
        for (QWidget* box : boxes) grid->removeWidget(box);
        for (size_t i = 0; i < boxes.size(); ++i) grid->addWidget(boxes[i], static_cast<int>(i), 0, Qt::AlignTop);
    }
}

// Rows of one group share a box even when they are not neighbours in the form. A page name that is
// not in pages_ makes at() throw.
QGroupBox* TSettingsPages::Group(const std::string& page, const std::string& group) {
    // The page is part of the key, so equal group captions on two pages get separate boxes.
    const std::string key = page + "\n" + group;
    if (const auto it = groups_.find(key); it != groups_.end()) return it->second;
    QWidget* body = pages_.at(page);
    auto* grid = static_cast<QGridLayout*>(body->layout());
    auto* box = new QGroupBox(Q(group), body);
    auto* form = new QGridLayout(box);
    form->setColumnStretch(1, 1);
    // Two columns of groups where they fit side by side, else one below the other.
    const int index = grid->count();
    // The count taken before adding gives the place of the new box, left to right: the third group
    // has index 2 and goes to row 1, column 0.
    grid->addWidget(box, index / 2, index % 2, Qt::AlignTop);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    groups_[key] = box;
    return box;
}

// Makes the widgets of one row and registers the one standing for it in controls_, where
// ShowValues, TakeValues and UpdateEnabled fetch it with at() and would throw if it were missing.
// Signals are connected after a control's initial setup, because a handler reads all rows and must
// not run while later ones have no control yet.
void TSettingsPages::AddRow(const TControlRow& row) {
    QGroupBox* box = Group(row.page, row.group);
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // A radio pair opens its own line, since its holder spans all three columns.
    const bool sameLine = row.sameLine && grid->rowCount() > 0 && row.kind != TControlKind::RadioPair;
    const int line = sameLine ? grid->rowCount() - 1 : grid->rowCount();
    if (sameLine) {
        // The control before it gives up the columns it spanned.
        if (QLayoutItem* before = grid->itemAtPosition(line, 0); before && before->widget()) {
            // A check box alone on its line spans columns 0 to 2. Put back with a span of one, it
            // leaves column 1 for this row's control and column 2 for its caption.
            QWidget* w = before->widget();
            grid->removeWidget(w);
            grid->addWidget(w, line, 0, 1, 1);
        }
    }
    const QString name = QString::fromStdString(row.name);
    QWidget* control = nullptr;
    QLabel* label = nullptr;
    // These kinds show the caption on the button or inside the holder, so a separate label would
    // repeat it.
    if (!row.caption.empty() && row.kind != TControlKind::Check && row.kind != TControlKind::RadioPair &&
        row.kind != TControlKind::RadioGroup) {
        label = new QLabel(Q(row.caption), box);
        // On a shared line the caption follows its control; otherwise it stands before it in
        // column 0.
        grid->addWidget(label, line, sameLine ? 2 : 0);
    }
    const int column = label || sameLine ? 1 : 0;
    const int span = label || sameLine ? 1 : 3;
    switch (row.kind) {
    case TControlKind::Check: {
        auto* check = new QCheckBox(Q(row.caption), box);
        // Values are taken before the enabled states are worked out, because UpdateEnabled asks
        // the model and not the widgets.
        connect(check, &QCheckBox::toggled, this, [this] { if (!showing_) { TakeValues(); UpdateEnabled(); } });
        control = check;
        break;
    }
    case TControlKind::RadioPair: {
        auto* holder = new QWidget(box);
        auto* h = new QVBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        auto* first = new QRadioButton(Q(row.caption), holder);
        auto* second = new QRadioButton(Q(row.caption2), holder);
        first->setObjectName(name);
        second->setObjectName(QString::fromStdString(row.name2));
        auto* group = new QButtonGroup(holder);
        group->addButton(first);
        group->addButton(second);
        h->addWidget(first);
        h->addWidget(second);
        // Watching the first button is enough: the group is exclusive, so once ShowValues has
        // checked one of the two, a switch either way toggles the first.
        connect(first, &QRadioButton::toggled, this, [this] { if (!showing_) { TakeValues(); UpdateEnabled(); } });
        grid->addWidget(holder, line, 0, 1, 3);
        controls_[row.name] = holder;
        if (row.hidden) holder->hide();
        // Both radio kinds place their holder themselves and leave control null, so they must
        // return before the common code after the switch.
        return;
    }
    case TControlKind::RadioGroup: {
        auto* holder = new QWidget(box);
        holder->setObjectName(name);
        auto* h = new QVBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        if (!row.caption.empty()) h->addWidget(new QLabel(Q(row.caption), holder));
        auto* group = new QButtonGroup(holder);
        // names and items run in parallel, so items needs at least as many entries as names. The
        // position i is also the value the model stores for the row.
        for (size_t i = 0; i < row.names.size(); ++i) {
            auto* button = new QRadioButton(Q(row.items[i]), holder);
            button->setObjectName(QString::fromStdString(row.names[i]));
            group->addButton(button, static_cast<int>(i));
            h->addWidget(button);
        }
        connect(group, &QButtonGroup::idToggled, this, [this] { if (!showing_) { TakeValues(); UpdateEnabled(); } });
        grid->addWidget(holder, line, 0, 1, 3);
        controls_[row.name] = holder;
        if (row.hidden) holder->hide();
        return;
    }
    case TControlKind::Colour: {
        auto* button = new QPushButton(box);
        button->setAutoDefault(false);
        button->setMinimumWidth(80);
        // The chosen colour lives in a dynamic property of the button. ShowColour updates it
        // before TakeValues reads it back; when the picker returns false, button and model stay as
        // they are.
        connect(button, &QPushButton::clicked, this, [this, button] {
            foundation::TColor colour = button->property("colour").toInt();
            const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
            if (foundation::PickColor(corner.x(), corner.y(), 0, colour)) {
                ShowColour(button, colour);
                TakeValues();
            }
        });
        control = button;
        break;
    }
    case TControlKind::ListText: {
        auto* combo = new QComboBox(box);
        connect(combo, &QComboBox::currentTextChanged, this, [this] { if (!showing_) TakeValues(); });
        control = combo;
        break;
    }
    case TControlKind::Spin: {
        // Sliders and spin boxes share one row kind and are told apart by the row's name, so
        // renaming a row can change its widget. ShowValues and TakeValues test the widget's type
        // instead of the name.
        if (row.name.rfind("TRK_", 0) == 0 || row.name == "Track") {
            auto* slider = new QSlider(Qt::Horizontal, box);
            slider->setRange(row.min, row.max);
            slider->setTickPosition(QSlider::TicksBelow);
            slider->setPageStep(1);
            connect(slider, &QSlider::valueChanged, this, [this] { if (!showing_) TakeValues(); });
            control = slider;
        } else {
            auto* spin = new QSpinBox(box);
            // Set before connecting, because a minimum above 0 moves the value and would signal at
            // once.
            spin->setRange(row.min, row.max);
            connect(spin, &QSpinBox::valueChanged, this, [this] { if (!showing_) TakeValues(); });
            control = spin;
        }
        break;
    }
    case TControlKind::Edit: {
        auto* edit = new QLineEdit(box);
        connect(edit, &QLineEdit::textChanged, this, [this] { if (!showing_) TakeValues(); });
        control = edit;
        break;
    }
    case TControlKind::Combo:
    case TControlKind::ComboEdit: {
        auto* combo = new QComboBox(box);
        combo->setEditable(row.kind == TControlKind::ComboEdit);
        // The first item added moves the index from -1 to 0, another change that must happen
        // before the signal is connected.
        for (const std::string& item : row.items) combo->addItem(Q(item));
        // A fixed combo stores its index and an editable one its text, hence the different
        // signals. Typing does not work out the enabled states again.
        if (row.kind == TControlKind::Combo)
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { if (!showing_) { TakeValues(); UpdateEnabled(); } });
        else
            connect(combo, &QComboBox::currentTextChanged, this, [this] { if (!showing_) TakeValues(); });
        control = combo;
        break;
    }
    }
    control->setObjectName(name);
    grid->addWidget(control, line, column, 1, span);
    controls_[row.name] = control;
    if (label) labels_[row.name] = label;
    if (row.hidden) {
        control->hide();
        if (label) label->hide();
    }
}

// The flag stays set for the whole pass. Without it the first control changed would run
// TakeValues, and controls not yet reached would write their old contents over the model.
void TSettingsPages::ShowValues() {
    showing_ = true;
    for (const TControlRow& row : model_.Form().rows) {
        QWidget* w = controls_.at(row.name);
        switch (row.kind) {
        case TControlKind::Check: static_cast<QCheckBox*>(w)->setChecked(model_.Bool(row.name)); break;
        case TControlKind::RadioPair: {
            const bool first = model_.Bool(row.name);
            // Both buttons are set because an exclusive group ignores unchecking its checked
            // button. Going from first to second, this call has no effect and the next one makes
            // the switch.
            w->findChild<QRadioButton*>(QString::fromStdString(row.name))->setChecked(first);
            w->findChild<QRadioButton*>(QString::fromStdString(row.name2))->setChecked(!first);
            break;
        }
        case TControlKind::Spin:
            if (auto* slider = qobject_cast<QSlider*>(w)) slider->setValue(model_.Int(row.name));
            else static_cast<QSpinBox*>(w)->setValue(model_.Int(row.name));
            break;
        case TControlKind::Edit: static_cast<QLineEdit*>(w)->setText(SettingsPagesAnsiQ(model_.Text(row.name))); break;
        case TControlKind::Combo: static_cast<QComboBox*>(w)->setCurrentIndex(model_.Int(row.name)); break;
        case TControlKind::ComboEdit: static_cast<QComboBox*>(w)->setEditText(SettingsPagesAnsiQ(model_.Text(row.name))); break;
        case TControlKind::Colour: ShowColour(static_cast<QPushButton*>(w), model_.Int(row.name)); break;
        case TControlKind::ListText: FillList(row, static_cast<QComboBox*>(w)); break;
        case TControlKind::RadioGroup: {
            const int index = model_.Int(row.name);
            for (size_t i = 0; i < row.names.size(); ++i)
                w->findChild<QRadioButton*>(QString::fromStdString(row.names[i]))->setChecked(static_cast<int>(i) == index);
            break;
        }
        }
    }
    showing_ = false;
    UpdateEnabled();
}

// Reads all rows and not just the control that changed, so the controls must already have been
// filled by ShowValues, or defaults would replace the model's values.
void TSettingsPages::TakeValues() {
    for (const TControlRow& row : model_.Form().rows) {
        QWidget* w = controls_.at(row.name);
        switch (row.kind) {
        case TControlKind::Check: model_.SetValue(row.name, static_cast<QCheckBox*>(w)->isChecked()); break;
        case TControlKind::RadioPair:
            model_.SetValue(row.name, w->findChild<QRadioButton*>(QString::fromStdString(row.name))->isChecked());
            break;
        case TControlKind::Spin:
            if (auto* slider = qobject_cast<QSlider*>(w)) model_.SetValue(row.name, slider->value());
            else model_.SetValue(row.name, static_cast<QSpinBox*>(w)->value());
            break;
        case TControlKind::Edit: model_.SetValue(row.name, SettingsPagesQAnsi(static_cast<QLineEdit*>(w)->text())); break;
        case TControlKind::Combo: model_.SetValue(row.name, static_cast<QComboBox*>(w)->currentIndex()); break;
        case TControlKind::ComboEdit: model_.SetValue(row.name, SettingsPagesQAnsi(static_cast<QComboBox*>(w)->currentText())); break;
        case TControlKind::Colour: model_.SetValue(row.name, w->property("colour").toInt()); break;
        case TControlKind::ListText: {
            auto* combo = static_cast<QComboBox*>(w);
            // Index -1 means that no item is selected. The model then keeps its value, unless the
            // row asks for an empty one.
            if (combo->currentIndex() >= 0) model_.SetValue(row.name, SettingsPagesQAnsi(combo->currentText()));
            else if (row.emptyWhenNone) model_.SetValue(row.name, AnsiString());
            break;
        }
        case TControlKind::RadioGroup: {
            // None checked keeps the value.
            for (size_t i = 0; i < row.names.size(); ++i)
                if (w->findChild<QRadioButton*>(QString::fromStdString(row.names[i]))->isChecked())
                    model_.SetValue(row.name, static_cast<int>(i));
            break;
        }
        }
    }
}

// Rebuilds the items, then selects the model's value, failing that the row's fallback, failing
// that nothing. Matching ignores case, so a stored "arial" selects "Arial" and the list's spelling
// goes back into the model. Without a match the model is left alone here.
void TSettingsPages::FillList(const TControlRow& row, QComboBox* combo) {
    // Saved and put back rather than cleared, since ShowValues calls this in the middle of its
    // pass and still needs the flag set afterwards.
    const bool was = showing_;
    showing_ = true;
    const AnsiString value = model_.Text(row.name);
    combo->clear();
    if (row.itemsOf)
        for (const std::string& item : row.itemsOf(model_)) combo->addItem(SettingsPagesAnsiQ(item));
    int index = combo->findText(SettingsPagesAnsiQ(value), Qt::MatchFixedString);
    if (index < 0 && !row.fallback.empty()) index = combo->findText(SettingsPagesAnsiQ(row.fallback), Qt::MatchFixedString);
    // Needed for -1 too, because adding items has already made the first one current.
    combo->setCurrentIndex(index);
    showing_ = was;
    if (index >= 0) model_.SetValue(row.name, SettingsPagesQAnsi(combo->currentText()));
}

void TSettingsPages::ShowColour(QPushButton* button, int colour) {
    button->setProperty("colour", colour);
    // The lowest byte is red, the next green, the third blue: 0x8040A0 gives red A0, green 40,
    // blue 80 and the text #A04080. Its lightness is (160 + 64) / 2 = 112, below 128, so the text
    // is white.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
    button->setText(c.name().toUpper());
}

// Lists come first because refilling one can write another choice to the model, and the enabled
// states should be asked for after that.
void TSettingsPages::UpdateEnabled() {
    // Lists whose items follow other values are filled again.
    for (const TControlRow& row : model_.Form().rows)
        if (row.kind == TControlKind::ListText) {
            auto* combo = static_cast<QComboBox*>(controls_.at(row.name));
            std::vector<std::string> items = row.itemsOf ? row.itemsOf(model_) : std::vector<std::string>{};
            // A list whose items are unchanged is not rebuilt. Equal counts are required before
            // the loop starts, which also keeps i within items.
            bool same = static_cast<int>(items.size()) == combo->count();
            for (int i = 0; same && i < combo->count(); ++i) same = SettingsPagesQAnsi(combo->itemText(i)) == items[static_cast<size_t>(i)];
            if (!same) FillList(row, combo);
        }
    for (const TControlRow& row : model_.Form().rows) {
        const bool on = model_.Enabled(row.name);
        controls_.at(row.name)->setEnabled(on);
        if (const auto it = labels_.find(row.name); it != labels_.end()) it->second->setEnabled(on);
    }
}

void TSettingsPages::ShowPage(const std::string& page) {
    const auto& pages = model_.Form().pages;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].name == page) PGC_Sett->setCurrentIndex(static_cast<int>(i));
}

// The pages keep a reference to model_, so the form is moved into it before they are built. Load
// must come before ShowValues, which copies whatever the model holds.
TSettingsDialogBase::TSettingsDialogBase(TSettingsForm form, QWidget* parent) : QDialog(parent), model_(std::move(form)) {
    setObjectName(QString::fromStdString(model_.Form().formName));
    setWindowTitle(Q(model_.Form().caption));
    auto* layout = new QHBoxLayout(this);
    pages_ = new TSettingsPages(model_, this);
    layout->addWidget(pages_, 1);
    buttons_ = new QVBoxLayout;
    buttons_->setAlignment(Qt::AlignTop);
    layout->addLayout(buttons_);
    model_.Load();
    pages_->ShowValues();
    resize(980, 640);
}

QPushButton* TSettingsDialogBase::AddButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit field
    // could then press one.
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    return button;
}

QMenu* TSettingsDialogBase::RestoreMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("PMNU_Default");
    for (const TRestoreItem& item : model_.Form().restoreItems) {
        // Copied so that the lambda keeps its own page name after the loop has ended.
        const std::string page = item.page;
        menu->addAction(Q(item.caption), this, [this, page] { RunRestoreItem(page); });
    }
    menu->addSeparator();
    QAction* all = menu->addAction(Q("Wszystkie"), this, [this] { WszystkieRestoreClick(); });
    all->setToolTip(Q("Przywróć wszystkie"));
    menu->setDefaultAction(all);
    return menu;
}

bool TSettingsDialogBase::Przycisk_OKClick() {
    pages_->TakeValues();
    // Stopping here skips Apply, but the model already holds the values taken from the controls.
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    TakeOwnControls();
    model_.Apply();
    // Reading back after Apply lets the controls show what the model loads, which may differ from
    // what was typed.
    model_.Load();
    pages_->ShowValues();
    return true;
}

// Asks an item's questions in order, and each yes restores the step with that question's index.
// Any other answer ends the item, while steps already confirmed stay restored: with three
// questions, yes then no restores step 0 alone. The result goes to the model and the controls;
// Apply is not called here.
void TSettingsDialogBase::RunRestoreItem(const std::string& page) {
    for (const TRestoreItem& item : model_.Form().restoreItems) {
        if (item.page != page) continue;
        pages_->ShowPage(page);
        foundation::TBoxOwnerScope owner(this);
        for (size_t step = 0; step < item.questions.size(); ++step) {
            if (foundation::AskQuestionDlg("", item.questions[step], foundation::kAskYesNo) != 1) break;
            // Taken first because ShowValues below rewrites all the controls from the model.
            pages_->TakeValues();
            model_.Restore(page, static_cast<int>(step));
            pages_->ShowValues();
            Restored(page, static_cast<int>(step));
        }
    }
}

// Declining a question ends the steps of that item, and the next item is still asked about.
void TSettingsDialogBase::WszystkieRestoreClick() {
    for (const TRestoreItem& item : model_.Form().restoreItems) RunRestoreItem(item.page);
}

void TSettingsDialogBase::Przycisk_PomocClick() { foundation::OpenHelpTopic(model_.Form().helpTopic); }

} // namespace settings::ui
