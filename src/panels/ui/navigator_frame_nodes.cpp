// The navigator's node clicks and expansions (TNavigator_Frame), sent to the shown view.
#include "panels/ui/navigator_frame.h"

#include <algorithm>

#include <QTreeWidget>

#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "language/css_selectors.h"
#include "panels/ui/navigator_frame_shared.h"

namespace panels::ui {

using namespace navigator;

namespace {

// A linked file of the document, loaded; false (with the message) when it cannot be.
bool LoadLinkedFile(const AnsiString& link, AnsiString& text, AnsiString* path = nullptr) {
    const AnsiString resolved = foundation::ResolveDocLinkToPath(link);
    // A link that resolves to no path fails silently; the two failures below show a message.
    if (resolved.empty()) return false;
    if (!foundation::FileExistsSafe(resolved)) {
        ErrorBox("Wskazany plik nie istnieje!");
        return false;
    }
    try {
        text = foundation::LoadFileToString(resolved);
    } catch (...) {
        ErrorBox("Wystąpił błąd przy próbie otwarcia pliku!");
        return false;
    }
    // The path is handed out only after a successful load.
    if (path) *path = resolved;
    return true;
}

} // namespace

// ---- dispatch

bool TNavigator_Frame::ActivateCommonNode(QTreeWidgetItem* item) {
    // Returns true when the node was one of the bookmark, task or label nodes, and false when the
    // current view has to handle it. It uses the document unchecked, so the caller must have made
    // sure that it and its memo exist, as ActivateNode does.
    const QString caption = item->text(0);
    for (const char* g : {"Zakładki numerowane", "Zakładki nazwane", "Zadania do wykonania"})
        if (caption.contains(QString::fromUtf8(g))) return true;
    QTreeWidgetItem* parent = item->parent();
    if (!parent) return false;
    documents::TFileObject* doc = CurrentDoc();
    const QString group = parent->text(0);
    if (group == QString::fromUtf8("Zakładki numerowane")) {
        bool ok = false;
        // The number is read from the first two characters of the caption's second word, so "12:"
        // gives 12. If they are no number there is no jump, but the click still counts as handled.
        const int number = caption.section(' ', 1, 1).left(2).toInt(&ok);
        if (ok) doc->MemoSource->GotoBookmark(number);
        return true;
    }
    if (group == QString::fromUtf8("Zakładki nazwane")) {
        doc->GoToCustomBookmark(CaptionOf(item));
        return true;
    }
    if (group == QString::fromUtf8("Zadania do wykonania")) {
        doc->GoToTodoItem(CaptionOf(item));
        return true;
    }
    // Only a top-level group qualifies, and the blank at the end of its caption is part of the
    // comparison.
    if (group == QString::fromUtf8("Etykiety ") && !parent->parent()) {
        documents::GoToAnchor(Docs(), CaptionOf(item));
        return true;
    }
    return false;
}

void TNavigator_Frame::ActivateNode(QTreeWidgetItem* item) {
    documents::TFileObject* doc = CurrentDoc();
    if (!item || !doc || !doc->MemoSource) return;
    if (!ActivateCommonNode(item)) {
        switch (CurrentView) {
        case kStyle: ClickStyle(item); break;
        // The tag tree and the grouped view share kTags, so the checked button decides which
        // handler understands the node's data.
        case kTags: BTN_HtmlTree_Normal->isChecked() ? ClickTagTree(item) : ClickGrouped(item); break;
        // PHP clicks leave at once, without the CentreAndFocus call below.
        case kPhp: return ClickPhp(item);
        case kJavaScript: ClickJavaScript(item, false); break;
        case kVbScript: ClickVbScript(item, false); break;
        case kAsp:
            if (DataOf(item) == 0 && !item->parent()) break;
            // In the ASP view the data of the topmost ancestor names the language: 1 means
            // JavaScript, anything else VBScript.
            DataOf(TopOf(item)) == 1 ? ClickJavaScript(item, true) : ClickVbScript(item, true);
            break;
        default: break;
        }
    }
    CentreAndFocus();
}

// Fills file nodes when they are opened. False refuses the expansion, which happens for remote
// sheets and files that can't be loaded; ordinary nodes just get true.
bool TNavigator_Frame::ExpandNode(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    if (CurrentView == kPhp) return ExpandPhp(item);
    if (CurrentView == kTags && BTN_HtmlTree_Group->isChecked() && IconNumberOf(item) == 156) {
        const AnsiString caption = CaptionOf(item);
        if (caption.find("://") != npos) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Nie można przeglądać zdalnych arkuszy stylów w nawigatorze!");
            return false;
        }
        AnsiString css;
        if (!LoadLinkedFile(caption, css)) return false;
        // The old children go only after the load succeeded, so reopening a node neither doubles
        // its entries nor loses them when the file can't be read.
        qDeleteAll(item->takeChildren());
        std::vector<AnsiString> selectors;
        language::ListCssSelectors(css, selectors);
        // 0xF0E5 makes ClickGrouped open the linked file before it looks for the selector.
        for (const AnsiString& s : selectors) Node(Tree_Navigator, item, s, 2, 0xF0E5);
        return true;
    }
    if ((CurrentView == kJavaScript && data == 7) || (CurrentView == kVbScript && data == 15)) {
        AnsiString code;
        if (!LoadLinkedFile(CaptionOf(item), code)) return false;
        qDeleteAll(item->takeChildren());
        building_ = true;
        if (data == 7) {
            // The groups are created before the scan fills them, and those left empty are removed
            // afterwards.
            AddJsGroups(Tree_Navigator, item);
            AddJsScanNodes(Tree_Navigator, item, CrLfToCr(code), true);
        } else {
            AddVbsGroups(Tree_Navigator, item);
            AddVbsScanNodes(Tree_Navigator, item, code, true);
        }
        RemoveEmptyGroups(item);
        building_ = false;
        return true;
    }
    return true;
}

void TNavigator_Frame::CentreAndFocus() {
    if (!mainForm_) return;
    editor::TDcVorMemo* memo = mainForm_->EditorFrame() ? mainForm_->EditorFrame()->ActiveMemo() : nullptr;
    documents::TFileObject* doc = CurrentDoc();
    if (!memo || !doc || !doc->MemoSource) return;
    const int rows = std::max(1, memo->height() / std::max(1, memo->LineHeight()));
    memo->SetTopLine(std::max(0, doc->MemoSource->GetCaretLine() - rows / 2));
    memo->setFocus();
    memo->update();
}

} // namespace panels::ui
