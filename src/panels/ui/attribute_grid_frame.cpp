#include "panels/ui/attribute_grid_frame.h"
#include "app/ui/form_translation.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedLayout>
#include <QToolButton>
#include <QTreeView>

#include <climits>

#include "app/document_guards.h"
#include "app/ui/form_translation.h"
#include "app/ui/input_boxes.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/color_texts.h"
#include "foundation/ui/color_picker.h"
#include "platform/ansi_text.h"

namespace panels::ui {

namespace {

QString Q(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }

const char* GroupCaption(TAttrGroup group) {
    switch (group) {
    case TAttrGroup::Attributes: return "Atrybuty";
    case TAttrGroup::Events: return "Zdarzenia";
    case TAttrGroup::Unknown: return "Nieznane";
    }
    return "";
}

TAttrPickerHooks& PickerHooks() {
    static TAttrPickerHooks hooks;
    return hooks;
}

bool HasButton(const TAttrRow& row) {
    const TAttrPickerHooks& hooks = PickerHooks();
    switch (row.Picker) {
    case TAttrPicker::Palette:
    case TAttrPicker::Document:
    case TAttrPicker::Image: return true;
    case TAttrPicker::ClassName: return static_cast<bool>(hooks.className);
    case TAttrPicker::Font: return static_cast<bool>(hooks.font);
    case TAttrPicker::Style: return static_cast<bool>(hooks.style);
    case TAttrPicker::Multiple: return static_cast<bool>(hooks.multiple);
    default: return false;
    }
}

QColor ToQColor(foundation::TColor colour) {
    uint8_t r = 0, g = 0, b = 0;
    foundation::SplitColorBytes(colour, r, g, b);
    return QColor(r, g, b);
}

// The editor of a text row: a line or an editable list, with a picker button when the row
// has one.
class TRowEditor : public QWidget {
public:
    TRowEditor(QWidget* parent, const TAttrRow& row) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (!row.List.empty()) {
            combo = new QComboBox(this);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            for (const AnsiString& item : row.List) {
                // The event rows' command items show in the interface language and keep
                // their designed text for the comparison.
                const bool command = row.Kind == TAttrRowKind::Event &&
                                     (item == kNewJsFunction || item == kNewVbFunction || item == kStatusBarText);
                if (command) combo->addItem(app::TranslateFormText(QString::fromUtf8(item.c_str())), QString::fromUtf8(item.c_str()));
                else combo->addItem(Q(item));
            }
            layout->addWidget(combo, 1);
            setFocusProxy(combo);
        } else {
            line = new QLineEdit(this);
            layout->addWidget(line, 1);
            setFocusProxy(line);
        }
        if (HasButton(row)) {
            button = new QToolButton(this);
            button->setText(QStringLiteral("…"));
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(button);
        }
    }
    QString Text() const {
        if (!combo) return line->text();
        const int at = combo->findText(combo->currentText(), Qt::MatchExactly);
        if (at >= 0 && combo->itemData(at).isValid()) return combo->itemData(at).toString();
        return combo->currentText();
    }
    void SetText(const QString& text) {
        if (combo) {
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        } else {
            line->setText(text);
        }
    }
    QComboBox* combo = nullptr;
    QLineEdit* line = nullptr;
    QToolButton* button = nullptr;
    bool chosen = false;  // a choice from the list, not typing
};

} // namespace

// ---- model -------------------------------------------------------------------------

TAttrGridModel::TAttrGridModel(TAttributeGrid& grid, QObject* parent) : QAbstractItemModel(parent), grid_(grid) {
    Reload();
}

void TAttrGridModel::Reload() {
    beginResetModel();
    groups_.clear();
    groupRows_.clear();
    for (TAttrGroup group : {TAttrGroup::Attributes, TAttrGroup::Events, TAttrGroup::Unknown}) {
        std::vector<int> rows = grid_.RowsOf(group);
        if (rows.empty()) continue;  // a group without rows is hidden
        groups_.push_back(group);
        groupRows_.push_back(std::move(rows));
    }
    endResetModel();
}

int TAttrGridModel::RowOf(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0) return -1;
    const size_t group = index.internalId() - 1;
    if (group >= groupRows_.size() || index.row() >= static_cast<int>(groupRows_[group].size())) return -1;
    return groupRows_[group][static_cast<size_t>(index.row())];
}

QModelIndex TAttrGridModel::IndexOfRow(int gridRow, int column) const {
    for (size_t g = 0; g < groupRows_.size(); ++g)
        for (size_t i = 0; i < groupRows_[g].size(); ++i)
            if (groupRows_[g][i] == gridRow) return createIndex(static_cast<int>(i), column, quintptr(g + 1));
    return {};
}

QModelIndex TAttrGridModel::GroupIndex(TAttrGroup group) const {
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g] == group) return createIndex(static_cast<int>(g), 0, quintptr(0));
    return {};
}

QModelIndex TAttrGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column > 1 || row < 0) return {};
    if (!parent.isValid()) return row < static_cast<int>(groups_.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0) return {};
    const size_t g = static_cast<size_t>(parent.row());
    if (g >= groupRows_.size() || row >= static_cast<int>(groupRows_[g].size())) return {};
    return createIndex(row, column, quintptr(g + 1));
}

QModelIndex TAttrGridModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TAttrGridModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(groups_.size());
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return static_cast<int>(groupRows_[static_cast<size_t>(parent.row())].size());
}

int TAttrGridModel::columnCount(const QModelIndex&) const { return 2; }

QVariant TAttrGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return app::TranslateFormText(section == 0 ? QString::fromUtf8("Atrybut") : QString::fromUtf8("Wartość"));
}

QVariant TAttrGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == 0) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return QString::fromUtf8(GroupCaption(groups_[static_cast<size_t>(index.row())]));
        // Painted in the interface language; a screen reader hears the same.
        if (role == Qt::AccessibleTextRole && index.column() == 0)
            return app::TranslateFormText(QString::fromUtf8(GroupCaption(groups_[static_cast<size_t>(index.row())])));
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    const int r = RowOf(index);
    if (r < 0) return {};
    const TAttrRow& row = grid_.Rows[static_cast<size_t>(r)];
    if (role == Qt::ToolTipRole && !row.Hint.empty()) return Q(row.Hint);
    if (index.column() == 0) return role == Qt::DisplayRole ? QVariant(Q(row.Caption)) : QVariant();
    if (row.Kind == TAttrRowKind::Check) {
        if (role == Qt::CheckStateRole)
            return row.Text == "1" ? Qt::Checked : row.Text == "-1" ? Qt::PartiallyChecked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Q(row.Text);
    case Qt::DecorationRole:
        if (row.Kind == TAttrRowKind::Colour && row.Colour != foundation::kNoColor) {
            QPixmap swatch(12, 12);
            swatch.fill(ToQColor(row.Colour));
            QPainter painter(&swatch);
            painter.setPen(Qt::black);
            painter.drawRect(0, 0, 11, 11);
            return swatch;
        }
        return {};
    default: return {};
    }
}

bool TAttrGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = RowOf(index);
    if (r < 0 || index.column() != 1) return false;
    const TAttrRow& row = grid_.Rows[static_cast<size_t>(r)];
    if (role == Qt::CheckStateRole && row.Kind == TAttrRowKind::Check) {
        grid_.Toggle(r, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole && row.Kind != TAttrRowKind::Check) {
        const AnsiString text = A(value.toString());
        if (text == row.Text) return false;
        grid_.CommitText(r, text);
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TAttrGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.internalId() == 0) return Qt::ItemIsEnabled;
    const int r = RowOf(index);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && r >= 0) {
        if (grid_.Rows[static_cast<size_t>(r)].Kind == TAttrRowKind::Check) f |= Qt::ItemIsUserCheckable;
        else f |= Qt::ItemIsEditable;
    }
    return f;
}

// ---- delegate ----------------------------------------------------------------------

TAttrGridDelegate::TAttrGridDelegate(TTagInsp_Frame& frame) : QStyledItemDelegate(&frame), frame_(frame) {}

QWidget* TAttrGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int r = frame_.Model->RowOf(index);
    if (r < 0 || index.column() != 1) return nullptr;
    const TAttrRow& row = frame_.Model->Grid().Rows[static_cast<size_t>(r)];
    if (row.Kind == TAttrRowKind::Check) return nullptr;
    if (row.Kind == TAttrRowKind::Spin) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(INT_MIN, INT_MAX);
        return spin;
    }
    TAttrRow shown = row;
    if (row.Kind == TAttrRowKind::Event && frame_.EventFunctions)
        for (const AnsiString& f : frame_.EventFunctions()) shown.List.push_back(f + ";");
    auto* editor = new TRowEditor(parent, shown);
    auto* self = const_cast<TAttrGridDelegate*>(this);
    if (editor->combo) {
        // A choice from the list is committed at once.
        connect(editor->combo, qOverload<int>(&QComboBox::activated), editor, [self, editor] {
            editor->chosen = true;
            emit self->commitData(editor);
            emit self->closeEditor(editor);
        });
    }
    if (editor->button) {
        connect(editor->button, &QToolButton::clicked, editor, [this, editor, r] {
            frame_.RunPicker(r);
            // The editor shows what the picker wrote, so that closing it writes nothing more.
            editor->SetText(Q(frame_.Model->Grid().Rows[static_cast<size_t>(r)].Text));
        });
    }
    if (row.Kind == TAttrRowKind::Colour) editor->installEventFilter(&frame_);
    return editor;
}

void TAttrGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const int r = frame_.Model->RowOf(index);
    if (r < 0) return;
    const TAttrRow& row = frame_.Model->Grid().Rows[static_cast<size_t>(r)];
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(std::atoi(row.Text.c_str()));
        return;
    }
    if (auto* rowEditor = dynamic_cast<TRowEditor*>(editor)) rowEditor->SetText(Q(row.Text));
}

void TAttrGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const int r = frame_.Model->RowOf(index);
    if (r < 0) return;
    TAttributeGrid& grid = frame_.Model->Grid();
    const TAttrRow& row = grid.Rows[static_cast<size_t>(r)];
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // An untouched box of an empty row writes nothing.
        if (row.Text.empty() && spin->value() == 0) return;
        model->setData(index, QString::number(spin->value()), Qt::EditRole);
        return;
    }
    auto* rowEditor = dynamic_cast<TRowEditor*>(editor);
    if (!rowEditor) return;
    const AnsiString text = A(rowEditor->Text());
    if (row.Kind == TAttrRowKind::Event && (text == kNewJsFunction || text == kNewVbFunction)) {
        // The item asks for the function's name; it never becomes the value itself.
        documents::TFileObjects& docs = documents::FileObjects();
        if (!docs.GetDocument(docs.GetActiveIndex())) {
            documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Błąd!"),
                                   documents::Txt("Aby skorzystać z tej funkcji musisz otworzyć dokument!"));
            return;
        }
        if (!app::IsHtmlDocument()) {
            documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"),
                                   documents::Txt("Funkcja ta działa tylko w dokumentach HTML!"));
            return;
        }
        AnsiString name;
        if (!app::AskText(text, platform::Utf8ToAnsi("Nazwa funkcji:"), name, &frame_, 1436) || name.empty()) return;
        grid.CreateFunction(r, name, text == kNewVbFunction);
        emit frame_.Model->dataChanged(index, index);
        return;
    }
    if (row.Kind == TAttrRowKind::Event && text == kStatusBarText) {
        // The item asks for the message; it never becomes the value itself.
        AnsiString message;
        bool windowForm = false;
        ReadStatusHandler(row.Text, message, windowForm);
        if (app::AskText(platform::Utf8ToAnsi("Obsługa zdarzenia"), platform::Utf8ToAnsi("Tekst na pasku stanu przeglądarki:"),
                         message, &frame_, 1438))
            model->setData(index, Q(StatusHandler(message, windowForm)), Qt::EditRole);
        return;
    }
    if (rowEditor->chosen && row.Kind == TAttrRowKind::Colour && text.empty()) return;
    model->setData(index, Q(text), Qt::EditRole);
}

// ---- frame -------------------------------------------------------------------------

void SetAttrPickerHooks(TAttrPickerHooks hooks) { PickerHooks() = std::move(hooks); }

TTagInsp_Frame::TTagInsp_Frame(TAttributeGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setObjectName("TTagInsp_Frame");
    stack_ = new QStackedLayout(this);
    stack_->setStackingMode(QStackedLayout::StackOne);
    INSP_Tag = new QTreeView(this);
    INSP_Tag->setObjectName("INSP_Tag");
    Model = new TAttrGridModel(grid_, this);
    INSP_Tag->setModel(Model);
    INSP_Tag->setItemDelegate(new TAttrGridDelegate(*this));
    INSP_Tag->setEditTriggers(QAbstractItemView::AllEditTriggers);
    INSP_Tag->setAlternatingRowColors(false);
    INSP_Tag->setUniformRowHeights(true);
    INSP_Tag->setAllColumnsShowFocus(true);
    INSP_Tag->header()->setStretchLastSection(true);
    INSP_Tag->header()->resizeSection(0, 140);
    INSP_Tag->installEventFilter(this);
    INSP_Tag->viewport()->installEventFilter(this);
    stack_->addWidget(INSP_Tag);
    PNL_NoAttrs = new QLabel(QString::fromUtf8("Brak atrybutów"), this);
    PNL_NoAttrs->setObjectName("PNL_NoAttrs");
    PNL_NoAttrs->setAlignment(Qt::AlignCenter);
    PNL_NoAttrs->setFrameShape(QFrame::Panel);
    PNL_NoAttrs->setFrameShadow(QFrame::Sunken);
    stack_->addWidget(PNL_NoAttrs);
}

void TTagInsp_Frame::SaveGroupStates() {
    auto note = [&](TAttrGroup group, bool& flag) {
        const QModelIndex index = Model->GroupIndex(group);
        if (index.isValid()) flag = INSP_Tag->isExpanded(index);
    };
    note(TAttrGroup::Attributes, grid_.ExpandedAttrs);
    note(TAttrGroup::Events, grid_.ExpandedEvents);
    note(TAttrGroup::Unknown, grid_.ExpandedOther);
}

void TTagInsp_Frame::ShowRows() {
    int oldCount = 0;  // the model still shows the rows before the load
    for (int g = 0; g < Model->rowCount(); ++g) oldCount += Model->rowCount(Model->index(g, 0));
    QScrollBar* bar = INSP_Tag->verticalScrollBar();
    const int scroll = bar ? bar->value() : 0;
    const int focused = Model->RowOf(INSP_Tag->currentIndex());
    Model->Reload();
    if (grid_.ExpandedAttrs) INSP_Tag->expand(Model->GroupIndex(TAttrGroup::Attributes));
    if (grid_.ExpandedEvents) INSP_Tag->expand(Model->GroupIndex(TAttrGroup::Events));
    if (grid_.ExpandedOther) INSP_Tag->expand(Model->GroupIndex(TAttrGroup::Unknown));
    stack_->setCurrentWidget(grid_.Empty() ? static_cast<QWidget*>(PNL_NoAttrs) : INSP_Tag);
    // The same tag reloaded keeps its place.
    if (oldCount == static_cast<int>(grid_.Rows.size()) && oldCount > 0) {
        if (focused >= 0) INSP_Tag->setCurrentIndex(Model->IndexOfRow(focused, 0));
        if (bar) bar->setValue(scroll);
    }
}

void TTagInsp_Frame::SetGridEnabled(bool enabled) { INSP_Tag->setEnabled(enabled); }

void TTagInsp_Frame::RunPicker(int gridRow) {
    if (gridRow < 0 || gridRow >= static_cast<int>(grid_.Rows.size())) return;
    const TAttrRow row = grid_.Rows[static_cast<size_t>(gridRow)];
    switch (row.Picker) {
    case TAttrPicker::Palette: {
        // Beside the grid, level with the row.
        const QRect rect = INSP_Tag->visualRect(Model->IndexOfRow(gridRow, 1));
        const QPoint at = INSP_Tag->viewport()->mapToGlobal(QPoint(INSP_Tag->viewport()->width(), rect.top()));
        foundation::TColor colour = row.Colour == foundation::kNoColor ? 0 : row.Colour;
        if (foundation::PickColor(at.x(), at.y(), 0, colour)) grid_.SetColour(gridRow, colour);
        break;
    }
    case TAttrPicker::Document:
    case TAttrPicker::Image: {
        if (!PickLink) return;
        const AnsiString link = PickLink(row.Text, row.Picker == TAttrPicker::Image);
        if (!link.empty()) grid_.CommitText(gridRow, link);
        break;
    }
    case TAttrPicker::ClassName:
    case TAttrPicker::Font:
    case TAttrPicker::Style:
    case TAttrPicker::Multiple: {
        const TAttrPickerHooks& hooks = PickerHooks();
        AnsiString text = row.Text;
        bool chosen = false;
        if (row.Picker == TAttrPicker::ClassName && hooks.className) chosen = hooks.className(text, grid_.TagName, this);
        if (row.Picker == TAttrPicker::Font && hooks.font) chosen = hooks.font(text, this);
        if (row.Picker == TAttrPicker::Style && hooks.style) chosen = hooks.style(text, this);
        if (row.Picker == TAttrPicker::Multiple && hooks.multiple) {
            // The suggestions of rows with a list; the row's separator, a blank without one.
            const std::vector<AnsiString> choices = row.Kind == TAttrRowKind::Mru ? row.List : std::vector<AnsiString>();
            chosen = hooks.multiple(text, row.Separator.empty() ? '_' : row.Separator[0], choices, this);
        }
        if (!chosen) return;
        grid_.CommitText(gridRow, text);
        break;
    }
    default: return;
    }
    const QModelIndex index = Model->IndexOfRow(gridRow, 1);
    emit Model->dataChanged(index, index);
}

bool TTagInsp_Frame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == INSP_Tag && OnGridEnter) OnGridEnter();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && watched == INSP_Tag && OnEscape) {
            OnEscape();
            return true;
        }
        const int r = Model->RowOf(INSP_Tag->currentIndex());
        if (r >= 0 && grid_.Rows[static_cast<size_t>(r)].Kind == TAttrRowKind::Colour &&
            (watched == INSP_Tag || dynamic_cast<TRowEditor*>(watched))) {
            const TAttrRow& row = grid_.Rows[static_cast<size_t>(r)];
            // Delete clears the colour; Ctrl+C copies it as "#RRGGBB".
            if (key->key() == Qt::Key_Delete && watched == INSP_Tag) {
                grid_.ClearColour(r);
                const QModelIndex index = Model->IndexOfRow(r, 1);
                emit Model->dataChanged(index, index);
                return true;
            }
            if (key->matches(QKeySequence::Copy) && row.Colour != foundation::kNoColor && watched == INSP_Tag) {
                uint8_t red = 0, green = 0, blue = 0;
                foundation::SplitColorBytes(row.Colour, red, green, blue);
                QApplication::clipboard()->setText(QString::asprintf("#%02X%02X%02X", red, green, blue));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace panels::ui
