/*
 * Shows a record set in a Qt table view and lets the user edit it in place. The model turns
 * records and fields into cells; the delegate chooses the cell editor and passes the entered text
 * back to the model's setData, which writes it to the data set and reports through OnChanged or
 * OnRefused. The model holds a plain pointer to the data set and asks it for counts and values on
 * each call, while titles and bold marks are kept here by column number. SetDataSet rebuilds both,
 * so custom titles must be set after it. The free functions in front convert texts and build
 * messages, menus and wizard buttons.
 */
#include "database/ui/db_grid_model.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"

namespace database::ui {

QString Q(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
// The panel's texts are kept with the forms' texts: captions and status lines set while
// the panel runs follow the interface language as its forms do.
QString T(const char* utf8) { return QCoreApplication::translate("Vorlan", utf8); }
AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }
std::string U8(const AnsiString& text) { return Q(text).toStdString(); }

// Both %s and %d take the next argument as ready text, so Fmt("%s: %d", {"a", "3"}) gives "a: 3".
// A placeholder without an argument vanishes, surplus arguments are ignored, and "%%" is no
// escape: both signs are copied.
std::string Fmt(const char* pattern, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            if (next < args.size()) out += args[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The hedged plural becomes a definite form once the number is known: "rekordu" for 1, "rekordów"
// for any other count. A pattern without that word, such as a translated one, only gets its
// number.
std::string FmtRecords(const char* pattern, int count) {
    std::string text = Fmt(pattern, {std::to_string(count)});
    const std::string hedged = "rekordów(u)";
    if (const size_t at = text.find(hedged); at != std::string::npos) text.replace(at, hedged.size(), count == 1 ? "rekordu" : "rekordów");
    return text;
}

void ClearMenu(QMenu* menu) {
    menu->clear();
    // clear() leaves submenus and action groups alive as children of the menu, so a menu refilled
    // at each popup would pile them up. Direct children only: a nested submenu dies with its
    // parent, and listing it too would delete it twice.
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(T(text));
    b->setToolTip(T(text));
    b->setCheckable(checkable);
    return b;
}

// Help and Cancel are connected here; the other three buttons are returned for the caller to
// connect. Cancel goes through the virtual reject(), so a dialog that overrides it can still
// react.
TWizardButtons AddWizardButtons(QDialog* dialog, QBoxLayout* layout, int helpTopic) {
    auto* row = new QHBoxLayout;
    auto* help = new QPushButton(T("Pomo&c"), dialog);
    TWizardButtons b{new QPushButton(T("&Wstecz"), dialog), new QPushButton(T("&Dalej"), dialog),
                     new QPushButton(T("&Zakończ"), dialog), new QPushButton(T("&Anuluj"), dialog)};
    row->addWidget(help);
    row->addStretch();
    for (QPushButton* x : {b.prev, b.next, b.finish, b.cancel}) row->addWidget(x);
    layout->addLayout(row);
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    return b;
}

std::string FailureText(const std::string& sentence, const AnsiString& serverText) {
    return sentence + "\r\n\r\n" + U8(serverText);
}

// "enum('a','b')" gives the items a and b; the keyword is matched in either case.
QStringList EnumPickItems(const AnsiString& typeText) {
    QString t = Q(typeText);
    t.replace(QStringLiteral("enum("), QString(), Qt::CaseInsensitive);
    t.remove(QLatin1Char(')'));
    t.remove(QLatin1Char('\''));
    return t.split(QLatin1Char(','));
}

// --- the model ---

TDbGridModel::TDbGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDbGridModel::SetDataSet(TDbDataSet* dataSet) {
    beginResetModel();
    dataSet_ = dataSet;
    titles_.clear();
    bold_.clear();
    if (dataSet_)
        for (const auto& f : dataSet_->Fields) titles_ << Q(f.Name);
    endResetModel();
}

// For records changed behind the model's back: views read everything again, while titles and bold
// marks stay.
void TDbGridModel::Reset() {
    beginResetModel();
    endResetModel();
}

void TDbGridModel::SetTitle(int column, const QString& title) {
    if (column < 0 || column >= titles_.size()) return;
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TDbGridModel::Title(int column) const { return column >= 0 && column < titles_.size() ? titles_[column] : QString(); }

void TDbGridModel::SetBold(int column, bool bold) {
    if (bold) bold_.insert(column);
    else bold_.erase(column);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TDbGridModel::InsertRecord(int before) {
    if (!dataSet_) return -1;
    // Any position out of range means append: with 5 records, -1 and 9 both become 5. This must
    // come before beginInsertRows, which needs the real row.
    if (before < 0 || before > dataSet_->RecordCount()) before = dataSet_->RecordCount();
    beginInsertRows({}, before, before);
    const int at = dataSet_->Insert(before);
    endInsertRows();
    if (OnChanged) OnChanged();
    return at;
}

void TDbGridModel::DeleteRecord(int row) {
    if (!dataSet_ || row < 0 || row >= dataSet_->RecordCount()) return;
    beginRemoveRows({}, row, row);
    dataSet_->Delete(row);
    endRemoveRows();
    // Called after endRemoveRows, so the handler meets a model and views that agree on the rows.
    if (OnChanged) OnChanged();
}

int TDbGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and a table has none.
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->RecordCount();
}

int TDbGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->FieldCount();
}

QVariant TDbGridModel::data(const QModelIndex& index, int role) const {
    if (!dataSet_ || !index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // NULL looks like an empty text in the cell and in its editor; setData tells the two apart
        // again.
        if (dataSet_->IsNull(index.row(), index.column())) return QString();
        const std::u16string text = dataSet_->GetUnicode(index.row(), index.column());
        QString s = QString::fromStdU16String(text);
        // Long texts show their first line in the cell. A NUL would end the drawn text
        // there: the cell shows it as "\0" (every font has those, few have U+2400), the
        // value itself stays as it is.
        if (role == Qt::DisplayRole) {
            const qsizetype br = s.indexOf(QLatin1Char('\n'));
            // Trimming also takes the '\r' of a Windows line end: "ab\r\ncd" shows as "ab …".
            // EditRole skips this step, so an editor gets all the lines.
            if (br >= 0) s = s.left(br).trimmed() + QStringLiteral(" \u2026");
            s.replace(QChar(0), QStringLiteral("\\0"));
        }
        return s;
    }
    return {};
}

bool TDbGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!dataSet_ || !index.isValid() || role != Qt::EditRole || !editable_) return false;
    const QString text = value.toString();
    if (!dataSet_->IsNull(index.row(), index.column()) &&
        QString::fromStdU16String(dataSet_->GetUnicode(index.row(), index.column())) == text)
        return true;  // unchanged: nothing logged
    // Closing an untouched editor on a NULL cell delivers an empty text; without this test the
    // NULL would turn into an empty string.
    if (dataSet_->IsNull(index.row(), index.column()) && text.isEmpty()) return true;
    if (!dataSet_->SetUnicode(index.row(), index.column(), text.toStdU16String())) {
        if (OnRefused) OnRefused();
        return false;
    }
    emit dataChanged(index, index);
    if (OnChanged) OnChanged();
    return true;
}

QVariant TDbGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::DisplayRole) return Title(section);
    if (role == Qt::FontRole && bold_.count(section)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

Qt::ItemFlags TDbGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Binary fields get no editor in a view even while the model is editable.
    if (editable_ && dataSet_ && index.isValid() && !dataSet_->Fields[static_cast<size_t>(index.column())].Binary)
        f |= Qt::ItemIsEditable;
    return f;
}

// --- cell editors ---

namespace {

// A line edit with the column's "..." button.
class EllipsisEditor : public QWidget {
public:
    EllipsisEditor(QWidget* parent, std::function<void()> onButton) : QWidget(parent) {
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        auto* button = new QToolButton(this);
        button->setObjectName("EllipsisButton");
        button->setText(QStringLiteral("..."));
        lay->addWidget(edit, 1);
        lay->addWidget(button);
        // The view gives the focus to the editor it was handed; the proxy passes it on to the line
        // edit, so typing works at once.
        setFocusProxy(edit);
        connect(button, &QToolButton::clicked, this, std::move(onButton));
    }
    QLineEdit* edit;
};

} // namespace

// A pick list wins over the "..." button if a column has both.
QWidget* TDbGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto pick = pickLists_.find(index.column());
    if (pick != pickLists_.end()) {
        auto* box = new QComboBox(parent);
        box->addItems(pick->second);
        return box;
    }
    if (ellipsis_.count(index.column())) {
        // The persistent index follows its record when rows are inserted or deleted above it, and
        // turns invalid when the record itself goes; the click then does nothing.
        const QPersistentModelIndex at(index);
        return new EllipsisEditor(parent, [this, at] {
            if (OnEllipsis && at.isValid()) OnEllipsis(at);
        });
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TDbGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = dynamic_cast<QComboBox*>(editor)) {
        // A value missing from the list gives -1, which leaves the box without a selection.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        e->edit->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TDbGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = dynamic_cast<QComboBox*>(editor)) {
        // With no selection nothing is written, so a value that is not in the list survives
        // opening and closing the editor.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        // setText clears the modified flag and typing sets it. If the cell was changed through the
        // button meanwhile, the old text still in the editor does not overwrite it.
        if (e->edit->isModified()) model->setData(index, e->edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace database::ui
