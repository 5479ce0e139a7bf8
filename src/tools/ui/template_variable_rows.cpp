// The variable rows of the templates (TVariableInspector): each kind's editor and value.
#include "tools/ui/template_variable_rows.h"

#include <climits>

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "app/file_dialog_filters.h"
#include "foundation/input_histories.h"
#include "foundation/ui/color_picker.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "tools/macro_code.h"

namespace tools::ui {

namespace {

// Shows each template variable as one table row, with a caption in column 0 and an editor widget
// in column 1. The caption item is the row's record: it holds the name as its text and the kind,
// hidden flag and colour as item data, while other values live in the editor. AddRow and MoveRow
// build the caption first, then MakeEditor picks the widget by kind, and RowText later reads the
// value back by widget type. Edits reach the owner through Edited, and the link buttons and the
// class list ask the owner's callbacks for new values.
constexpr int kTemplateVariableRowsKindRole = Qt::UserRole;
constexpr int kHiddenRole = Qt::UserRole + 1;
// The colour is kept apart from the cell's text because a row without a colour shows "#000000",
// just as a black one does. Only this value tells the two apart.
constexpr int kColorRole = Qt::UserRole + 2;

QString TemplateVariableRowsQ(const AnsiString& s) { return platform::AnsiToQString(s); }
AnsiString TemplateVariableRowsA(const QString& s) { return platform::QStringToAnsi(s); }

// Calls a function for the keys pressed in a control; true swallows the key.
class TKeyHook : public QObject {
public:
    TKeyHook(QObject* parent, std::function<bool(int key)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    // The callback is asked only for key presses. Everything else, and a key it answers false to,
    // goes on to the watched control as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && onKey_(static_cast<QKeyEvent*>(event)->key())) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int)> onKey_;
};

class TDropComboBox : public QComboBox {
public:
    std::function<void()> beforePopup;
    // The hook runs before the base class opens the list, so items it adds are already in the list
    // that appears.
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

// Finds the line edit whether the cell holds it directly or inside a box with a button. Answers
// null for an empty cell or an editor without a line edit.
QLineEdit* LineOf(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

} // namespace

std::string TemplateDocumentFilter() {
    // The parts are joined as "description|masks" pairs, so each added pair needs its own bar in
    // front.
    return platform::AnsiToQStringDecodingRefs(app::GetHtmlFileFilter()).toStdString() +
           "|Plik tekstowy (*.txt)|*.txt|Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*";
}

TVariableInspector::TVariableInspector(QWidget* parent, bool showHidden) : QTableWidget(0, 2, parent), showHidden_(showHidden) {
    setObjectName("INS_Variables");
    setToolTip(QString::fromUtf8("Inspektor zmiennych szablonu"));
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TVariableInspector::ClearRows() { setRowCount(0); }

void TVariableInspector::Edited() {
    if (onEdited) onEdited();
}

// Initial values are set before the change signals are connected, so building a row is not
// reported as an edit.
QWidget* TVariableInspector::MakeEditor(int row, uint8_t kind, const AnsiString& text, const QStringList& items) {
    // Wraps a line edit and a "…" button in one box. The callback is passed as a pointer to the
    // member, so an owner may assign it after the row was built; it is looked up at the click.
    auto withButton = [this, row](QLineEdit* line, std::function<AnsiString(int, const AnsiString&)>* pick) {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(line, 1);
        auto* button = new QToolButton(box);
        button->setText(QStringLiteral("…"));
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, line, pick] {
            // The row is found from the box's position at the click, because rows added, removed
            // or moved meanwhile would make the number known at creation stale.
            const int r = indexAt(line->parentWidget()->pos()).row();
            if (!pick || !*pick) return;
            const AnsiString chosen = (*pick)(r, TemplateVariableRowsA(line->text()));
            if (chosen.empty()) return;
            line->setText(TemplateVariableRowsQ(chosen));
            // setText does not emit textEdited, so the change has to be reported here.
            Edited();
        });
        (void)row;
        return box;
    };
    switch (kind) {
    case vkColor: {
        auto* line = new QLineEdit;
        line->setReadOnly(true);
        QWidget* box = withButton(line, nullptr);
        auto* button = box->findChild<QToolButton*>();
        // Drops the click handler that withButton connected; a colour row opens the colour picker
        // instead.
        button->disconnect();
        connect(button, &QToolButton::clicked, this, [this, line] {
            const int r = indexAt(line->parentWidget()->pos()).row();
            foundation::TColor color = RowColor(r);
            const QPoint corner = mapToGlobal(QPoint(width(), height()));
            // The picker gets the table's bottom right corner in screen coordinates. When it
            // answers false, the row keeps its colour and no edit is reported.
            if (!foundation::PickColor(corner.x(), corner.y(), 0, color)) return;
            SetRowColor(r, color);
            Edited();
        });
        // The line is read-only, so Delete is free to mean "no colour". The hook is a child of the
        // line and is destroyed with it.
        line->installEventFilter(new TKeyHook(line, [this, line](int key) {
            if (key != Qt::Key_Delete) return false;
            SetRowColor(indexAt(line->parentWidget()->pos()).row(), kMacroNoColor);
            Edited();
            return true;
        }));
        return box;
    }
    case vkDate: {
        auto* date = new QDateEdit;
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setCalendarPopup(true);
        int y = 0, m = 0, d = 0;
        // Text that is not a date falls back to today, so such a row reads back as today's date
        // even if nobody touched it.
        if (!ParseMacroDate(text, y, m, d)) ParseMacroDate(TodayMacroDate(), y, m, d);
        date->setDate(QDate(y, m, d));
        connect(date, &QDateEdit::dateChanged, this, [this] { Edited(); });
        return date;
    }
    case vkNumber: {
        auto* spin = new QSpinBox;
        // A spin box defaults to 0..99 and would clamp other values, so the range is opened to the
        // whole int.
        spin->setRange(INT_MIN, INT_MAX);
        // Reads leading digits only: "12px" gives 12, and text without a number gives 0.
        spin->setValue(std::atoi(text.c_str()));
        connect(spin, &QSpinBox::valueChanged, this, [this] { Edited(); });
        return spin;
    }
    case vkList:
    case vkCssClass:
    case vkWindow: {
        // A list without items becomes a plain line edit. Class and window rows stay combo boxes
        // even when empty.
        if (kind == vkList && items.isEmpty()) break;
        auto* combo = new TDropComboBox;
        combo->setEditable(true);
        combo->addItems(items);
        // Must follow addItems, which selects the first item of an empty combo box and puts its
        // text in the edit field.
        combo->setEditText(TemplateVariableRowsQ(text));
        connect(combo, &QComboBox::currentTextChanged, this, [this] { Edited(); });
        if (kind == vkCssClass)
            combo->beforePopup = [this, combo] {
                // The document's class names join the list when it drops down.
                if (!classNames) return;
                // Adding the first item to an empty combo box replaces the edit text, so what the
                // user typed is kept here and put back afterwards.
                const QString current = combo->currentText();
                for (const QString& n : classNames())
                    if (combo->findText(n) < 0) combo->addItem(n);
                combo->setEditText(current);
            };
        return combo;
    }
    case vkDocLink:
    case vkImageLink:
    case vkStyle: {
        auto* line = new QLineEdit(TemplateVariableRowsQ(text));
        connect(line, &QLineEdit::textEdited, this, [this] { Edited(); });
        // Document and image links and styles share this editor and differ only in the callback
        // behind the button.
        return withButton(line, kind == vkDocLink ? &pickDocument : kind == vkImageLink ? &pickImage : &editStyle);
    }
    case vkMultiLine: {
        auto* memo = new QPlainTextEdit;
        // The editor works with LF line ends while the row's text uses CRLF; RowText converts
        // back.
        memo->setPlainText(platform::CrLfToLf(TemplateVariableRowsQ(text)));
        memo->setTabChangesFocus(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
        return memo;
    }
    default:
        break;
    }
    auto* line = new QLineEdit(TemplateVariableRowsQ(text));
    connect(line, &QLineEdit::textEdited, this, [this] { Edited(); });
    return line;
}

int TVariableInspector::AddRow(const AnsiString& name, uint8_t kind, bool hidden, const AnsiString& text,
                               const QStringList& items) {
    const int row = rowCount();
    insertRow(row);
    auto* caption = new QTableWidgetItem(TemplateVariableRowsQ(name));
    caption->setToolTip(TemplateVariableRowsQ(name));
    caption->setData(kTemplateVariableRowsKindRole, kind);
    caption->setData(kHiddenRole, hidden);
    setItem(row, 0, caption);
    QStringList list = items;
    // A window row given no items offers the names remembered in the "OKNA" history, one per line,
    // blank lines skipped.
    if (kind == vkWindow && list.isEmpty())
        list = TemplateVariableRowsQ(foundation::LoadHistoryList("OKNA")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    setCellWidget(row, 1, MakeEditor(row, kind, text, list));
    // Comes after setItem and setCellWidget, since SetRowColor stores the colour in the caption
    // and writes its text into the editor. MakeEditor leaves a colour line empty.
    if (kind == vkColor) SetRowColor(row, MacroColorFromText(text));
    if (kind == vkMultiLine) setRowHeight(row, 2 * verticalHeader()->defaultSectionSize() - 5);
    UpdateMark(row);
    return row;
}

// With showHidden_ the row stays visible and an icon tells its state; without it the hidden flag
// really hides the row.
void TVariableInspector::UpdateMark(int row) {
    QTableWidgetItem* caption = item(row, 0);
    if (!caption) return;
    const bool hidden = caption->data(kHiddenRole).toBool();
    if (showHidden_) {
        caption->setIcon(style()->standardIcon(hidden ? QStyle::SP_DialogNoButton : QStyle::SP_DialogYesButton));
        setRowHidden(row, false);
    } else {
        setRowHidden(row, hidden);
    }
}

void TVariableInspector::RemoveRow(int row) {
    if (row >= 0 && row < rowCount()) removeRow(row);
}

// The target is the row's final index: with rows A, B, C, moving 0 to 2 gives B, C, A, and moving
// 2 to 0 gives C, A, B. Equal or out of range indexes change nothing.
void TVariableInspector::MoveRow(int from, int to) {
    if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount() || from == to) return;
    const AnsiString name = RowName(from);
    const uint8_t kind = RowKind(from);
    const bool hidden = RowHidden(from);
    // Everything is read before removeRow, which destroys the caption and the editor. A colour
    // goes through its own text form, because RowText would turn "no colour" into black.
    const AnsiString text = kind == vkColor ? MacroColorToText(RowColor(from)) : RowText(from);
    const QStringList items = RowItems(from);
    removeRow(from);
    insertRow(to);
    auto* caption = new QTableWidgetItem(TemplateVariableRowsQ(name));
    caption->setToolTip(TemplateVariableRowsQ(name));
    caption->setData(kTemplateVariableRowsKindRole, kind);
    caption->setData(kHiddenRole, hidden);
    setItem(to, 0, caption);
    setCellWidget(to, 1, MakeEditor(to, kind, text, items));
    if (kind == vkColor) SetRowColor(to, MacroColorFromText(text));
    if (kind == vkMultiLine) setRowHeight(to, 2 * verticalHeader()->defaultSectionSize() - 5);
    UpdateMark(to);
    selectRow(to);
}

AnsiString TVariableInspector::RowName(int row) const {
    const QTableWidgetItem* caption = item(row, 0);
    return caption ? TemplateVariableRowsA(caption->text()) : AnsiString();
}

void TVariableInspector::SetRowName(int row, const AnsiString& name) {
    if (QTableWidgetItem* caption = item(row, 0)) {
        caption->setText(TemplateVariableRowsQ(name));
        caption->setToolTip(TemplateVariableRowsQ(name));
    }
}

uint8_t TVariableInspector::RowKind(int row) const {
    const QTableWidgetItem* caption = item(row, 0);
    return caption ? static_cast<uint8_t>(caption->data(kTemplateVariableRowsKindRole).toInt()) : static_cast<uint8_t>(vkText);
}

bool TVariableInspector::RowHidden(int row) const {
    const QTableWidgetItem* caption = item(row, 0);
    return caption && caption->data(kHiddenRole).toBool();
}

void TVariableInspector::SetRowHidden(int row, bool hidden) {
    if (QTableWidgetItem* caption = item(row, 0)) {
        caption->setData(kHiddenRole, hidden);
        UpdateMark(row);
    }
}

// The line edit is tried last, because date, number and combo editors contain a line edit of their
// own that LineOf would find.
AnsiString TVariableInspector::RowText(int row) const {
    QWidget* w = cellWidget(row, 1);
    if (auto* date = qobject_cast<QDateEdit*>(w)) return TemplateVariableRowsA(date->date().toString(QStringLiteral("dd.MM.yyyy")));
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return std::to_string(spin->value());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return TemplateVariableRowsA(combo->currentText());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return TemplateVariableRowsA(platform::LfToCrLf(memo->toPlainText()));
    if (QLineEdit* line = LineOf(w)) return TemplateVariableRowsA(line->text());
    return {};
}

// For combo and multi-line rows a changed text also fires their change signal, so onEdited runs;
// link and plain text rows stay silent.
void TVariableInspector::SetRowText(int row, const AnsiString& text) {
    QWidget* w = cellWidget(row, 1);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(TemplateVariableRowsQ(text));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(platform::CrLfToLf(TemplateVariableRowsQ(text)));
    else if (QLineEdit* line = LineOf(w))
        line->setText(TemplateVariableRowsQ(text));
}

int32_t TVariableInspector::RowColor(int row) const {
    const QTableWidgetItem* caption = item(row, 0);
    return caption && caption->data(kColorRole).isValid() ? caption->data(kColorRole).toInt() : kMacroNoColor;
}

void TVariableInspector::SetRowColor(int row, int32_t color) {
    QTableWidgetItem* caption = item(row, 0);
    if (!caption) return;
    caption->setData(kColorRole, color);
    if (QLineEdit* line = LineOf(cellWidget(row, 1)))
        line->setText(TemplateVariableRowsQ(color == kMacroNoColor ? AnsiString("#000000") : ColorToHtmlHex(color)));
}

// Includes class names that were added when the list dropped down, so MoveRow carries them along.
QStringList TVariableInspector::RowItems(int row) const {
    QStringList list;
    if (auto* combo = qobject_cast<QComboBox*>(cellWidget(row, 1)))
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
}

// With duplicate names the topmost row wins.
int TVariableInspector::FindRow(const AnsiString& name) const {
    for (int row = 0; row < rowCount(); ++row)
        if (language::SameText(RowName(row), name)) return row;
    return -1;
}

} // namespace tools::ui
