// The data grid of the database tool: a table model over one dataset (values shown and
// edited as Unicode in the field's own character set), and the shared text helpers of the
// tool's windows.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QStringList>

#include "database/db_data_set.h"

class QBoxLayout;
class QDialog;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace database::ui {

// The answers of foundation::AskQuestionDlg.
inline constexpr int IDYES = 1;
inline constexpr int IDNO = 0;
inline constexpr int IDCANCEL = -1;

// Program text to and from the screen; T: a UTF-8 Polish literal in the interface language.
QString Q(const AnsiString& text);
QString T(const char* utf8);
AnsiString A(const QString& text);
// UTF-8 of program text, for message texts.
std::string U8(const AnsiString& text);
// The pattern with each "%s" / "%d" in turn replaced by the next argument (UTF-8).
std::string Fmt(const char* pattern, const std::vector<std::string>& args);
// A designed text about "%d rekordów(u)" with the count, in the word form the count takes
// ("1 rekordu", "2 rekordów").
std::string FmtRecords(const char* pattern, int count);
// Empties a menu that is rebuilt as it opens, with the submenus and radio groups it made.
void ClearMenu(QMenu* menu);
// A tool button named as published, its text also its hint.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, bool checkable = false);
// The Back, Next, Finish, Cancel and help buttons of the tool's wizards, in one row.
struct TWizardButtons {
    QPushButton* prev;
    QPushButton* next;
    QPushButton* finish;
    QPushButton* cancel;
};
TWizardButtons AddWizardButtons(QDialog* dialog, QBoxLayout* layout, int helpTopic);

// The caption of a failed database action: the sentence, an empty line, the server's text.
std::string FailureText(const std::string& sentence, const AnsiString& serverText);

class TDbGridModel : public QAbstractTableModel {
public:
    explicit TDbGridModel(QObject* parent);

    // Not owned; nullptr empties the grid.
    void SetDataSet(TDbDataSet* dataSet);
    TDbDataSet* DataSet() const { return dataSet_; }
    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }
    // Column titles (column numbers are added by the panel); bold titles of required fields.
    void SetTitle(int column, const QString& title);
    QString Title(int column) const;
    void SetBold(int column, bool bold);
    // Called when a value cannot be stored (a character outside the field's character set).
    std::function<void()> OnRefused;
    // Called after every change of the dataset through the grid.
    std::function<void()> OnChanged;

    // Structural changes go through here so that the view follows.
    int InsertRecord(int before);
    void DeleteRecord(int row);
    void Reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TDbDataSet* dataSet_ = nullptr;
    bool editable_ = false;
    QStringList titles_;
    std::set<int> bold_;
};

// Cell editors by column: a drop-down list of fixed items, or a text edit with a button
// ("...") that opens the column's own editor.
class TDbGridDelegate : public QStyledItemDelegate {
public:
    explicit TDbGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void Clear() {
        pickLists_.clear();
        ellipsis_.clear();
    }
    void SetPickList(int column, const QStringList& items) { pickLists_[column] = items; }
    void SetEllipsis(int column) { ellipsis_.insert(column); }
    bool HasEllipsis(int column) const { return ellipsis_.count(column) > 0; }
    QStringList PickList(int column) const {
        auto it = pickLists_.find(column);
        return it == pickLists_.end() ? QStringList() : it->second;
    }
    // The button of an ellipsis cell was pressed.
    std::function<void(const QModelIndex& index)> OnEllipsis;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::map<int, QStringList> pickLists_;
    std::set<int> ellipsis_;
};

// The grid view; says whether a cell is being edited.
class TDbGridView : public QTableView {
public:
    using QTableView::QTableView;
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// The items of an ENUM or SET column's pick list: "enum(", ")" and "'" removed (letter
// case ignored) and every "," a new item.
QStringList EnumPickItems(const AnsiString& typeText);

} // namespace database::ui
