// What the files of the sitemap editors (TSitemapEditor, TFRM_HTMLHelpContentsEditor,
// TFRM_HTMLHelpIndexEditor) share: UTF-8 captions, their toolbar buttons, the remembered
// switches of the folder menus and the conversion between a tree, its file model and its text.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include "foundation/ansi_string.h"
#include "foundation/settings_store.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/sitemap.h"
#include "htmlhelp/ui/help_project_shared.h"
#include "htmlhelp/ui/help_sitemap_base.h"

namespace htmlhelp {

inline constexpr const char* kSection = "HTMLHelp";

inline bool ReadFlag(const char* name)
{
    return foundation::ReadSettingString(kSection, name, "1") != "0";
}
inline void WriteFlag(const char* name, bool on) { foundation::WriteSettingString(kSection, name, on ? "1" : "0"); }

inline QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(U(caption), parent);
    b->setObjectName(name);
    b->setToolTip(U(hint));
    b->setAutoDefault(false);
    // Picker buttons stay small beside their fields.
    if (QString::fromUtf8(caption).size() <= 3)
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(U(caption)) + 28);
    return b;
}

inline QAction* CheckAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(U(caption));
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(true);
    return a;
}

// The file model of a tree: every item owns its entry; `skip` leaves out items that are no
// entries of their own (the index's link nodes).
template <class Node, class TreeItem>
std::vector<Node> CollectNodes(const QTreeWidget* tree, const std::function<bool(const QTreeWidgetItem*)>& skip)
{
    std::function<Node(const QTreeWidgetItem*)> node = [&](const QTreeWidgetItem* item) {
        Node n;
        n.Item = static_cast<const TreeItem*>(item)->Item;
        for (int i = 0; i < item->childCount(); ++i)
            if (!skip(item->child(i)))
                n.Children.push_back(node(item->child(i)));
        return n;
    };
    std::vector<Node> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        nodes.push_back(node(tree->topLevelItem(i)));
    return nodes;
}

template <class Node, class TreeItem>
void FillTree(QTreeWidget* tree, const std::vector<Node>& nodes, const std::function<void(QTreeWidgetItem*)>& decorate)
{
    tree->clear();
    std::function<void(QTreeWidgetItem*, const std::vector<Node>&)> add = [&](QTreeWidgetItem* parent,
                                                                              const std::vector<Node>& list) {
        for (const Node& n : list) {
            auto* item = new TreeItem;
            item->Item = n.Item;
            if (parent)
                parent->addChild(item);
            else
                tree->addTopLevelItem(item);
            decorate(item);
            add(item, n.Children);
        }
    };
    add(nullptr, nodes);
    tree->expandAll();
}

// Turns a file's text into an editor's entries and file-wide properties; false when the text
// holds none.
template <class Node, class Editor>
std::function<bool(std::string_view text)> ReadInto(Editor* editor,
                                                    bool (*parse)(std::string_view, TSiteProperties&, std::vector<Node>&))
{
    return [editor, parse](std::string_view text) {
        TSiteProperties properties;
        std::vector<Node> nodes;
        if (!parse(text, properties, nodes))
            return false;
        editor->SetNodes(nodes);
        editor->SetProperties(properties);
        return true;
    };
}

// The fields of the item page both kinds of entry have, into the entry.
template <class Item>
void StoreItemFields(const TSitemapEditor& editor, Item& item)
{
    item.Name = AText(editor.EDT_ItemName->text());
    item.Url = AText(editor.EDT_ItemAlternate->text());
    item.WindowName = AText(editor.EDT_ItemWindow->text());
    item.FrameName = AText(editor.EDT_Frame->currentText());
}

inline bool IsDescendant(QTreeWidgetItem* item, QTreeWidgetItem* of)
{
    for (QTreeWidgetItem* p = item; p; p = p->parent())
        if (p == of)
            return true;
    return false;
}

inline AnsiString Lower(const AnsiString& s) { return AsciiLower(s); }

} // namespace htmlhelp
