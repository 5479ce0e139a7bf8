// What the navigator's files share (TNavigator_Frame): current document, node data, held-back nodes.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "language/lang_text.h"
#include "panels/pattern_passes.h"
#include "panels/ui/navigator_frame.h"
#include "platform/ansi_text.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"

namespace panels::ui::navigator {

using language::Ansi;
using language::FindText;
using language::Trim;
using language::UpperText;

inline constexpr int kDataRole = Qt::UserRole;         // the node's data value
inline constexpr int kStateRole = Qt::UserRole + 1;    // state marker (-1 unset)
inline constexpr int kIconRole = Qt::UserRole + 2;     // icon number
// Node leaves this role and the next unset, and an unset role reads as 0 through toInt, so a 0
// does not prove that a position was stored.
inline constexpr int kLineRole = Qt::UserRole + 3;     // grouped view: line and column
inline constexpr int kColumnRole = Qt::UserRole + 4;
inline constexpr size_t npos = AnsiString::npos;

inline documents::TFileObjects& Docs() { return documents::FileObjects(); }
// Null when no document is active; CaretOffset, MoveCaret and Context test for that before they
// use it.
inline documents::TFileObject* CurrentDoc() { return Docs().GetDocument(Docs().GetActiveIndex()); }

inline QString Qs(std::string_view ansi) { return platform::AnsiToQString(ansi); }
inline AnsiString As(const QString& text) { return platform::QStringToAnsi(text); }

// Text of the current document with each line break one CR (offsets are the editor's).
inline AnsiString CurrentText() {
    const int index = Docs().GetActiveIndex();
    // A negative index means that no document is active, and the text is then empty.
    return index < 0 ? AnsiString() : CrLfToCr(Docs().GetText(index));
}

inline int CaretOffset() {
    documents::TFileObject* doc = CurrentDoc();
    // 0 comes back both for a caret at the very start and for no document or no memo source, so a
    // caller that must tell them apart has to ask CurrentDoc itself.
    if (!doc || !doc->MemoSource) return 0;
    return static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, doc->MemoSource->GetCaretPoint()));
}

inline void MoveCaret(int offset, int selectLength = 0) {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // The old selection goes before the caret moves. A new one is set afterwards, and just when
    // selectLength is above zero; otherwise the call leaves a bare caret.
    model.ClearSelection();
    model.SetCaretPoint(editor::OffsetToPoint(model, std::max(0, offset)));
    if (selectLength > 0) {
        editor::SetSelStart(model, offset);
        editor::SetSelLength(model, selectLength);
    }
}

// The mask keeps the low seven bits, so a real context lies in 0 to 127 and cannot be mistaken for
// the -1 of no document.
inline int Context() { return CurrentDoc() ? (documents::GetCursorLanguage() & 0x7F) : -1; }

inline QIcon MakeIcon(int number) {
    QStyle* s = QApplication::style();
    switch (number) {
    case 3: case 9: case 108: case 38: case 102: case 126: case 120:
        return s->standardIcon(QStyle::SP_DirIcon);
    case 81: case 125:
        return s->standardIcon(QStyle::SP_FileIcon);
    case 98: case 117: case 123:
        return s->standardIcon(QStyle::SP_FileLinkIcon);
    case 91: case 21:
        return s->standardIcon(QStyle::SP_CommandLink);
    case 116: case 111: case 109: case 110:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
        // Many numbers share one style icon, and a number without a case gets the list icon, so a
        // new number needs no entry here to be usable.
        return s->standardIcon(QStyle::SP_FileDialogListView);
    }
}

inline const QIcon& IconOf(int number) {
    // One icon per number for the life of the program. A std::map does not move its elements when
    // it grows, so the references handed out stay valid.
    static std::map<int, QIcon> icons;
    auto it = icons.find(number);
    if (it == icons.end()) it = icons.emplace(number, MakeIcon(number)).first;
    return it->second;
}

// While a view is built its nodes stay out of the tree (each insertion into a shown tree
// costs a model update): top nodes and expansions wait here until the build ends.
inline std::vector<QTreeWidgetItem*>* gPendingTop = nullptr;
inline std::vector<QTreeWidgetItem*>* gPendingExpand = nullptr;

inline void Open(QTreeWidgetItem* item) {
    // setExpanded does nothing on an item that belongs to no tree, so during a build such an item
    // is noted for later. An item already in a tree is expanded at once.
    if (gPendingExpand && !item->treeWidget())
        gPendingExpand->push_back(item);
    else
        item->setExpanded(true);
}

// A given parent wins over the pending list: children hang under their parent at once, and only
// parentless nodes are held back. The stored state, data and icon number are what the helpers
// below read again.
inline QTreeWidgetItem* Node(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption, int icon, qint64 data,
                             int state = -1) {
    QTreeWidgetItem* item = nullptr;
    if (parent) {
        item = new QTreeWidgetItem(parent);
    } else if (gPendingTop) {
        // This item has neither parent nor tree, so nothing deletes it until the holder of the
        // list puts it into one.
        item = new QTreeWidgetItem;
        gPendingTop->push_back(item);
    } else {
        item = new QTreeWidgetItem(tree);
    }
    item->setText(0, caption);
    item->setIcon(0, IconOf(icon));
    item->setData(0, kDataRole, data);
    item->setData(0, kStateRole, state);
    item->setData(0, kIconRole, icon);
    // State 1 shows dark red and state 2 grey; other values, the default -1 among them, keep the
    // tree's normal text colour.
    if (state == 1) item->setForeground(0, QColor(128, 0, 0));
    if (state == 2) item->setForeground(0, QColor(128, 128, 128));
    return item;
}
inline QTreeWidgetItem* Node(QTreeWidget* tree, QTreeWidgetItem* parent, std::string_view caption, int icon, qint64 data,
                             int state = -1) {
    return Node(tree, parent, Qs(caption), icon, data, state);
}

inline qint64 DataOf(QTreeWidgetItem* item) { return item->data(0, kDataRole).toLongLong(); }
inline int IconNumberOf(QTreeWidgetItem* item) { return item->data(0, kIconRole).toInt(); }
inline AnsiString CaptionOf(QTreeWidgetItem* item) { return As(item->text(0)); }
inline QTreeWidgetItem* TopOf(QTreeWidgetItem* item) {
    while (item->parent()) item = item->parent();
    return item;
}
// The ancestor just below the top node (or nullptr for a top node).
inline QTreeWidgetItem* SecondLevelOf(QTreeWidgetItem* item) {
    // For a chain top, group, entry, leaf, both the leaf and the entry lead to the group, and the
    // group gives itself.
    if (!item->parent()) return nullptr;
    while (item->parent()->parent()) item = item->parent();
    return item;
}
// Counts siblings above the item, not the item itself. With captions "A", "A 2", "B" and the item
// "B", the prefix "A" gives 1 when exact and 2 otherwise. A top node gives 0.
inline int EarlierSiblingsStartingWith(QTreeWidgetItem* item, const QString& prefix, bool exact) {
    QTreeWidgetItem* parent = item->parent();
    if (!parent) return 0;
    int n = 0;
    for (int i = 0; i < parent->indexOfChild(item); ++i) {
        const QString c = parent->child(i)->text(0);
        if (exact ? c == prefix : c.startsWith(prefix)) ++n;
    }
    return n;
}
inline void RemoveEmptyGroups(QTreeWidgetItem* top) {
    // Runs from the last child to the first: deleting an item takes it out of its parent, which
    // moves the later indexes down and would make a forward loop skip one.
    for (int i = top->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* group = top->child(i);
        if (group->childCount() == 0)
            delete group;
        else
            Open(group);
    }
}
inline AnsiString WithoutTrailingDots(AnsiString c) {
    // The tails are tried once each, in this order. "a ... {...}" therefore becomes "a", while "a
    // {...} ..." loses just its last tail and becomes "a {...}".
    for (const char* tail : {" {...}", " ..."}) {
        const std::string t = tail;
        if (c.size() >= t.size() && c.compare(c.size() - t.size(), t.size(), t) == 0) c.resize(c.size() - t.size());
    }
    return c;
}

inline void ErrorBox(const char* text) { foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", text); }

// Makes the file current, opening it when needed.
inline bool MakeCurrent(const AnsiString& path) {
    const int index = Docs().IndexOfFile(path);
    if (index >= 0) {
        // An already active document is not selected again; the call still reports success.
        if (index != Docs().GetActiveIndex()) Docs().SelectDocument(index);
        return true;
    }
    return Docs().OpenDocument(path, true);
}

// The script views' groups and nodes, also filled under an expanded linked script.
void AddJsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock);
void AddJsGroups(QTreeWidget* tree, QTreeWidgetItem* top);
void AddVbsGroups(QTreeWidget* tree, QTreeWidgetItem* top);
void AddVbsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock);

} // namespace panels::ui::navigator
