// The navigator's PHP view (TNavigator_Frame): scripts, includes, classes and going to a declaration.
#include "panels/ui/navigator_frame.h"

#include <algorithm>

#include <QTreeWidget>

#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "panels/navigate_php.h"
#include "panels/php_scanner.h"
#include "panels/ui/navigator_frame_shared.h"

namespace panels::ui {

using namespace navigator;

// ---- PHP view

void TNavigator_Frame::AddPhpScanNodes(QTreeWidgetItem* node, TPhpScanner& scan) {
    // Turns one scan into caption groups under node; an empty list gets no group. The last number
    // given to Node is the code that ExpandPhp and ClickPhp read back through DataOf: 13 a
    // constant, 4 a variable, 5 a class, 3 a function, 9 a script construct and 0 a plain group.
    // Changing a code here means changing both of those methods.
    QTreeWidget* tree = Tree_Navigator;
    auto group = [&](const char* caption, int icon) {
        QTreeWidgetItem* g = Node(tree, node, QString::fromUtf8(caption), icon, 0);
        return g;
    };
    if (!scan.Defines.empty()) {
        QTreeWidgetItem* g = group("Stałe", 122);
        for (const AnsiString& d : scan.Defines) Node(tree, g, d, 122, 13);
        Open(g);
    }
    if (!scan.Variables.empty()) {
        QTreeWidgetItem* g = group("Zmienne globalne", 78);
        for (const auto& v : scan.Variables) Node(tree, g, v.Name, 78, 4);
        Open(g);
    }
    if (!scan.Classes.empty()) {
        QTreeWidgetItem* g = group("Klasy", 116);
        for (const auto& c : scan.Classes) {
            // The forced indicator gives a childless class an expand arrow; its members are added
            // by ExpandPhp when the node is opened. Functions below work the same way.
            Node(tree, g, c->Name, 116, 5)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            // Remembers who extends whom across the scripts put in the tree so far. ExpandPhp and
            // ClickPhp climb this list when a member is not declared in the class it is shown
            // under.
            if (!c->Extends.empty()) ClassParents.push_back({c->Name, c->Extends});
        }
        Open(g);
    }
    if (!scan.Functions.empty()) {
        QTreeWidgetItem* g = group("Funkcje", 91);
        for (const auto& f : scan.Functions)
            Node(tree, g, f->Name + "()", 91, 3)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        Open(g);
    }
    if (!foundation::Navigator_DoNotShowScriptConstructs && !scan.Outline.empty()) {
        QTreeWidgetItem* g = group("Konstrukcje skryptowe", 102);
        for (const AnsiString& o : scan.Outline) Node(tree, g, o, 102, 9);
        Open(g);
    }
}

// Builds up to three top nodes: the current document's own scan, its includes, and the include
// paths forced on the document. Included files are not scanned here but on first expansion,
// through ResolvePhpScanForNode.
void TNavigator_Frame::BuildPhpView() {
    BeginBuild(kPhp, BTN_Tree_PHP);
    documents::TFileObject* doc = CurrentDoc();
    if (!doc) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    // Kept in a member because node 26 stands for this scan: ResolvePhpScanForNode hands out a raw
    // pointer to it long after the build has ended.
    DocumentPhpScanner = std::make_unique<TPhpScanner>();
    DocumentPhpScanner->Sorted = foundation::Navigator_Alpha_Sorted;
    DocumentPhpScanner->ScanText(Docs().GetText(Docs().GetActiveIndex()));
    QTreeWidgetItem* top = Node(tree, nullptr, QString::fromUtf8("Skrypty PHP w bieżącym dokumencie"), 111, 26);
    AddPhpScanNodes(top, *DocumentPhpScanner);
    Open(top);
    if (!DocumentPhpScanner->Includes.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8("Zaimportowane skrypty"), 9, 0);
        for (const AnsiString& inc : DocumentPhpScanner->Includes)
            Node(tree, g, inc, 9, 1)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        Open(g);
    }
    std::vector<AnsiString> forced;
    doc->GetPhpIncludePaths(forced);
    if (!forced.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8("Wymuszone dołączanie"), 9, 0);
        for (const AnsiString& path : forced) {
            // A path that is neither a file nor a folder counts as a file, so it still gets a node
            // and is reported as missing when opened.
            const bool folder = !foundation::FileExistsSafe(path) && foundation::DirExistsSafe(path);
            // A folder keeps its whole path as caption because ExpandPhp reads the path back from
            // there. A file shows just its name, so its path has to be recovered from the node's
            // position among its siblings.
            QTreeWidgetItem* n = folder ? Node(tree, g, path, 3, 99) : Node(tree, g, foundation::ExtractUrlFileName(path), 9, 2);
            n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        // Entry i must belong to child i of this group. Sorting, skipping or inserting nodes
        // without doing the same to the list would make a click open the wrong file.
        ForcedIncludePaths = forced;
        Open(g);
    }
    EndBuild(false);
}

// Finds the scan a node belongs to by climbing to the nearest script node: 26 the document, 1 an
// include, 2 a forced file, 98 a file in a forced folder. Returns null when there is no such node,
// no path, or the file can't be read. The scan stays owned by the frame, so callers must not
// delete it.
TPhpScanner* TNavigator_Frame::ResolvePhpScanForNode(QTreeWidgetItem* item) {
    QTreeWidgetItem* n = item;
    while (n && DataOf(n) != 1 && DataOf(n) != 2 && DataOf(n) != 26 && DataOf(n) != 98) n = n->parent();
    if (!n) return nullptr;
    const qint64 data = DataOf(n);
    if (data == 26) return DocumentPhpScanner.get();
    AnsiString path;
    if (data == 1) {
        path = foundation::ResolveDocLinkToPath(CaptionOf(n));
    } else if (data == 2) {
        // The caption holds no folder, so the child's index selects the path. For the third node
        // under the group the index is 2 and ForcedIncludePaths[2] is used.
        const int index = n->parent() ? n->parent()->indexOfChild(n) : -1;
        if (index >= 0 && index < static_cast<int>(ForcedIncludePaths.size())) path = ForcedIncludePaths[index];
    } else {
        path = As(n->data(0, Qt::UserRole + 5).toString());
    }
    if (path.empty()) return nullptr;
    // A file is scanned once and reused while its entry stays in FileScanners. Later changes on
    // disk or to the sorting setting don't reach an entry already made.
    for (auto& [p, scan] : FileScanners)
        if (p == path) return scan.get();
    if (!foundation::FileExistsSafe(path)) {
        ErrorBox("Wskazany plik nie istnieje!");
        return nullptr;
    }
    auto scan = std::make_unique<TPhpScanner>();
    scan->Sorted = foundation::Navigator_Alpha_Sorted;
    // A failed load leaves no entry behind, so opening the node again makes a new attempt.
    try {
        scan->ScanText(foundation::LoadFileToString(path));
    } catch (...) {
        ErrorBox("Wystąpił błąd przy próbie otwarcia pliku!");
        return nullptr;
    }
    // The list may move its entries as it grows, but the scanner itself sits on the heap behind a
    // unique_ptr, so pointers returned earlier stay valid.
    FileScanners.push_back({path, std::move(scan)});
    return FileScanners.back().second.get();
}

namespace {
void WarningBox(const QString& text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", text.toStdString()); }
// Code 7 marks an inherited function and 3 an own one. ExpandPhp climbs to parent classes for 7
// alone.
void AddPhpFunctionNode(QTreeWidget* tree, QTreeWidgetItem* parent, const TPhpFunction& f, bool inherited) {
    Node(tree, parent, f.Name + "()", 91, inherited ? 7 : 3)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}
} // namespace

// Fills a node at the moment it is opened. Script and folder nodes are refilled on each call,
// classes and functions once. The result is false for a file in a folder, for a script without a
// scan, and for a class or function that can't be found.
bool TNavigator_Frame::ExpandPhp(QTreeWidgetItem* item) {
    QTreeWidget* tree = Tree_Navigator;
    const qint64 data = DataOf(item);
    if (data == 98) {
        tree->setCurrentItem(item);
        return false;
    }
    if (data == 1 || data == 2) {
        // The scan is fetched before the old children go, so a file that has become unreadable
        // keeps the nodes it already had.
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        if (!scan) return false;
        qDeleteAll(item->takeChildren());
        AddPhpScanNodes(item, *scan);
        return true;
    }
    if (data == 99) {
        qDeleteAll(item->takeChildren());
        const AnsiString folder = CaptionOf(item);
        if (!foundation::DirExistsSafe(folder)) return true;
        std::vector<AnsiString> files;
        foundation::FindFiles(folder, foundation::HTML_Files_Filter, true, files);
        for (const AnsiString& f : files) {
            QTreeWidgetItem* n = Node(tree, item, foundation::ExtractUrlFileName(f), 9, 98);
            // The caption is the bare file name, so the full path travels in this item role, where
            // ResolvePhpScanForNode and ClickPhp look for it.
            n->setData(0, Qt::UserRole + 5, Qs(f));
            n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            FolderFilePaths.push_back(f);
        }
        return true;
    }
    // From here on, a node with children has been filled already; going further would add its
    // groups a second time.
    if (item->childCount() > 0) return true;
    if (data == 5) {
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        TPhpClass* cls = scan ? scan->FindClass(CaptionOf(item)) : nullptr;
        if (!cls) {
            WarningBox(QString::fromUtf8("Klasa \"%1\" nie istnieje!").arg(item->text(0)));
            return false;
        }
        // Fields: own, then inherited (grey); methods by name whatever the sorting setting.
        std::vector<std::pair<AnsiString, bool>> fields;
        for (const auto& f : cls->GetFields()) fields.push_back({f.Name, true});
        for (const auto& f : cls->GetInheritedFields()) fields.push_back({f.Name, false});
        // The sort is stable and own fields were put in first, so an own field stays ahead of an
        // inherited one of the same name. The duplicate filter below relies on that.
        if (foundation::Navigator_Alpha_Sorted)
            std::stable_sort(fields.begin(), fields.end(),
                             [](const auto& a, const auto& b) { return language::CompareText(a.first, b.first) < 0; });
        // Keeps the first entry of each name. With own $a and inherited $a and $b, the result is
        // $a marked as own and $b marked as inherited.
        std::vector<std::pair<AnsiString, bool>> unique;
        for (const auto& f : fields)
            if (std::none_of(unique.begin(), unique.end(), [&](const auto& u) { return u.first == f.first; })) unique.push_back(f);
        if (!unique.empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Właściwości"), 88, 0);
            for (const auto& [name, own] : unique) Node(tree, g, name, 88, 4, own ? -1 : 2);
            Open(g);
        }
        const bool separate = foundation::SeparateInheritedPhpMethodsInNavigatorTree;
        std::vector<std::pair<TPhpFunction*, bool>> methods;
        for (const auto& m : cls->GetMethods()) methods.push_back({m.get(), false});
        std::vector<std::pair<TPhpFunction*, bool>> inherited;
        for (TPhpFunction* m : cls->GetInheritedMethods()) inherited.push_back({m, true});
        auto byName = [](const auto& a, const auto& b) { return language::CompareText(a.first->Name, b.first->Name) < 0; };
        // Merged before sorting, so inherited methods fall among the own ones by name. With the
        // separate setting they stay out and get their own group below.
        if (!separate) methods.insert(methods.end(), inherited.begin(), inherited.end());
        std::stable_sort(methods.begin(), methods.end(), byName);
        if (!methods.empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Metody"), 21, 0);
            for (const auto& [m, inh] : methods) AddPhpFunctionNode(tree, g, *m, inh);
            Open(g);
        }
        if (separate && !inherited.empty()) {
            std::stable_sort(inherited.begin(), inherited.end(), byName);
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Metody odziedziczone"), 21, 0);
            for (const auto& [m, inh] : inherited) AddPhpFunctionNode(tree, g, *m, true);
            Open(g);
        }
        return true;
    }
    if (data == 3 || data == 7) {
        // A function is looked up by its path of names from the outermost inwards, since inner
        // functions can share a name. For inner() inside outer() the climb meets inner first and
        // puts outer in front, giving {outer, inner}.
        std::vector<AnsiString> path;
        AnsiString className;
        for (QTreeWidgetItem* n = item; n; n = n->parent()) {
            const qint64 d = DataOf(n);
            if (d == 3 || d == 7) {
                const AnsiString c = CaptionOf(n);
                // Captions end in "()", which the scanner's names lack, so "foo()" becomes "foo".
                // The length check keeps the subtraction from wrapping round on a very short
                // caption.
                path.insert(path.begin(), c.size() >= 2 ? c.substr(0, c.size() - 2) : c);
            }
            if (d == 5 && className.empty()) className = CaptionOf(n);
        }
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        if (!scan) return false;
        TPhpFunction* found = nullptr;
        if (!className.empty()) {
            // Guards against classes that extend each other in a circle: with A extending B and B
            // extending A, the search ends on reaching A again.
            std::vector<AnsiString> visited;
            for (AnsiString cls = className; !cls.empty() && !found;) {
                if (std::find(visited.begin(), visited.end(), cls) != visited.end()) break;
                visited.push_back(cls);
                TPhpClass* c = scan->FindClass(cls);
                if (!c) {
                    // A missing starting class is reported by name. A missing ancestor just ends
                    // the climb, and the message about the function follows instead.
                    if (cls == className) {
                        WarningBox(QString::fromUtf8("Klasa \"%1\" nie istnieje!").arg(Qs(cls)));
                        return false;
                    }
                    break;
                }
                found = c->FindMethodByPath(path);
                // An own method has to be in its own class; the climb to the parents is for code
                // 7.
                if (found || data != 7) break;
                AnsiString parent;
                // There is no break, so when several scripts declare a class of this name, the
                // parent recorded last wins. The scan's own Extends is the fallback.
                for (const auto& [k, v] : ClassParents)
                    if (k == cls) parent = v;
                if (parent.empty()) parent = c->Extends;
                cls = parent;
            }
        } else {
            found = scan->FindFunctionByPath(path);
        }
        if (!found) {
            WarningBox(QString::fromUtf8("Funkcja \"%1\" nie istnieje!").arg(item->text(0)));
            return false;
        }
        // Inner functions take over the inherited code; otherwise opening one of them would search
        // the starting class alone and miss it.
        const bool inherited = data == 7;
        if (!found->GetInnerFunctions().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Funkcje"), 91, 0);
            for (const auto& f : found->GetInnerFunctions()) AddPhpFunctionNode(tree, g, *f, inherited);
            Open(g);
        }
        if (!found->GetVariables().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Zmienne lokalne"), 78, 0);
            for (const auto& v : found->GetVariables()) Node(tree, g, v.Name, 78, 4);
            Open(g);
        }
        if (!foundation::Navigator_DoNotShowScriptConstructs && !found->GetOutline().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0);
            for (const AnsiString& o : found->GetOutline()) Node(tree, g, o, 102, 9);
            Open(g);
        }
        return true;
    }
    return true;
}

// Moves the caret to what a node stands for. It collects the names from the tree, opens the node's
// file if that isn't the current document, and then searches the live text, so edits made since
// the scan are taken into account.
void TNavigator_Frame::ClickPhp(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    if (data == 0 || data == 26) return;
    TNavigatePhp finder;
    if (data == 13) finder.DefineName = CaptionOf(item);
    if (data == 4) finder.VariableName = CaptionOf(item);
    if (data == 9) {
        finder.ConstructCaption = WithoutTrailingDots(CaptionOf(item));
        // Constructs can have equal captions, so the search also gets the count of earlier
        // siblings that begin alike.
        finder.ConstructIndex = EarlierSiblingsStartingWith(item, Qs(finder.ConstructCaption), false);
    }
    // Climbs towards the top node, taking the nearest class and the chain of functions, outermost
    // first. Unlike in ExpandPhp, the captions go in with their "()".
    for (QTreeWidgetItem* n = item; n && n->parent(); n = n->parent()) {
        const qint64 d = DataOf(n);
        if (d == 5 && finder.ClassName.empty()) finder.ClassName = CaptionOf(n);
        if (d == 3 || d == 7) finder.FunctionPath.insert(finder.FunctionPath.begin(), CaptionOf(n));
    }
    if (data == 98) {
        MakeCurrent(As(item->data(0, Qt::UserRole + 5).toString()));
        return;
    }
    // The node at the second level names the file for everything below it. The top caption decides
    // whether a file has to be opened, so this text must match the one in BuildPhpView exactly.
    QTreeWidgetItem* second = SecondLevelOf(item);
    QTreeWidgetItem* top = TopOf(item);
    if (second && top->text(0) != QString::fromUtf8("Skrypty PHP w bieżącym dokumencie")) {
        const qint64 d = DataOf(second);
        if (d == 99) return;
        AnsiString path;
        if (d == 1) path = foundation::ResolveDocLinkToPath(CaptionOf(second));
        if (d == 2) {
            const int index = second->parent()->indexOfChild(second);
            if (index >= 0 && index < static_cast<int>(ForcedIncludePaths.size())) path = ForcedIncludePaths[index];
        }
        if (path.empty() || !MakeCurrent(path)) return;
        if (item == second) return;
    }
    // Read after MakeCurrent, because the active document may have just changed.
    finder.DocumentText = Docs().GetText(Docs().GetActiveIndex());
    bool found = false;
    if (data == 13) {
        found = finder.FindDefine();
        if (!found) WarningBox(QString::fromUtf8("Stała %1 nie istnieje!").arg(item->text(0)));
    } else {
        found = finder.FindDeclaration();
        // An inherited member isn't found under the class it is shown in, so the search is
        // repeated with the parent's name. For foo() under B, where B extends A, it tries B and
        // then A, both in the same document text. The visited list stops circular inheritance.
        std::vector<AnsiString> visited{finder.ClassName};
        while (!found && !finder.ClassName.empty()) {
            AnsiString parent;
            for (const auto& [k, v] : ClassParents)
                if (k == finder.ClassName) parent = v;
            if (parent.empty() || std::find(visited.begin(), visited.end(), parent) != visited.end()) break;
            visited.push_back(parent);
            finder.ClassName = parent;
            found = finder.FindDeclaration();
        }
        if (!found) WarningBox(QString::fromUtf8("Wskazana konstrukcja nie istnieje!"));
    }
    if (!found) return;
    // Position counts from 1, while the caret offset counts from 0.
    MoveCaret(finder.Position - 1);
    UpdateForCaret();
    CentreAndFocus();
}

} // namespace panels::ui
