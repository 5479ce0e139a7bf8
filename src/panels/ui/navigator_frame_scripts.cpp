// The navigator's script views (TNavigator_Frame): JavaScript, VBScript and ASP outlines.
#include "panels/ui/navigator_frame.h"

#include <algorithm>

#include <QTreeWidget>

#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "language/block_scanners.h"
#include "language/js_scanner.h"
#include "language/tag_text_hook.h"
#include "panels/ui/navigator_frame_shared.h"
#include "panels/vbs_scanner.h"

namespace panels::ui {

using namespace navigator;

// ---- script views

namespace {

// The build keeps pointers to top nodes in these pending lists. The item must leave both before it
// is deleted, or the lists would be left pointing at freed memory.
void DropTop(QTreeWidgetItem* item) {
    if (gPendingTop) std::erase(*gPendingTop, item);
    if (gPendingExpand) std::erase(*gPendingExpand, item);
    delete item;
}

// Opens the script a linked-script node names; false when it cannot (a remote one is
// refused with a message).
bool OpenLinkedScript(QTreeWidgetItem* linked) {
    const AnsiString src = CaptionOf(linked);
    if (src.find("://") != npos) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Skryptów zdalnych nie można otwierać w Vorlanu!");
        return false;
    }
    // An unresolved path and a document that can't be made current both give false, and the click
    // handlers then stop before searching the wrong text.
    const AnsiString path = foundation::ResolveDocLinkToPath(src);
    return !path.empty() && MakeCurrent(path);
}

// Adds a routine with its constants, variables and statements. The caller supplies the codes, so
// one shape serves both global routines (3, 4, 5, 6) and class methods (9, 11, 10, 12). Note the
// order: constants, then variables, then statements. ClickVbScript relies on the depth built here,
// where a local entry lies two levels below its routine.
void AddVbsRoutine(QTreeWidget* tree, QTreeWidgetItem* parent, const TVbsFunction& f, const QString& caption,
                   int data, int constData, int varData, int stmtData, int state) {
    QTreeWidgetItem* fn = Node(tree, parent, caption, data == 9 ? 21 : 91, data, state);
    if (!f.Constants.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Lokalne stałe"), 122, 0, state);
        for (const AnsiString& c : f.Constants) Node(tree, g, c, 122, constData, state);
    }
    if (!f.Variables.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Lokalne zmienne"), 78, 0, state);
        for (const AnsiString& v : f.Variables) Node(tree, g, v, 78, varData, state);
    }
    if (!foundation::Navigator_DoNotShowScriptConstructs && !f.Outline.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0, state);
        for (const AnsiString& o : f.Outline) Node(tree, g, o, 102, stmtData, state);
    }
}

// Collects the SRC values of the current page's script tags in one language, in page order and
// with repeats kept. Tags that run on the server are left out, as are empty sources.
std::vector<AnsiString> ListLinkedScripts(int language) {
    std::vector<AnsiString> out;
    const AnsiString text = CurrentText();
    for (const TPatternMatch& m : AllMatches(text, "<SCRIPT[ \r][^>]*SRC[^>]*>", true)) {
        // The view points into text, so text has to stay alive and unchanged throughout the loop.
        const std::string_view tag = std::string_view(text).substr(m.start, m.length);
        if (language::GetScriptTagLanguage(tag) != language) continue;
        if (UpperText(language::GetTagArgumentValue(tag, "RUNAT")) == "SERVER") continue;
        const AnsiString src = language::GetTagArgumentValue(tag, "SRC");
        if (!src.empty()) out.push_back(src);
    }
    return out;
}

// Each block of one language (client or server side) fills the groups under `top`.
template <class Fill>
void FillFromBlocks(const AnsiString& text, int caret, uint8_t language, bool server, Fill fill) {
    // Calls fill once per matching block, in the scanner's order, and tells it whether the caret
    // lies in that block. The scanner is given the caret offset plus one, so offset 0 is passed as
    // 1.
    language::TScriptBlockScanner blocks;
    blocks.Language = language;
    blocks.ServerSide = server;
    blocks.ScanAtCaret(text, caret + 1);
    for (size_t i = 0; i < blocks.Blocks.size(); ++i) fill(blocks.Blocks[i], blocks.IsCaretInBlock(static_cast<int>(i)));
}

} // namespace

namespace navigator {

// The JavaScript groups of one block under the top node.
void AddJsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock) {
    // Runs once per block and adds to the same groups each time, so it finds them by caption. The
    // captions must equal those in AddJsGroups, which has to run first: with a null parent, Node
    // would put the entries at the top level of the tree.
    QTreeWidgetItem* vars = nullptr;
    QTreeWidgetItem* funcs = nullptr;
    QTreeWidgetItem* stmts = nullptr;
    for (int i = 0; i < top->childCount(); ++i) {
        const QString c = top->child(i)->text(0);
        if (c == QString::fromUtf8("Zmienne globalne")) vars = top->child(i);
        if (c == QString::fromUtf8("Funkcje JavaScript")) funcs = top->child(i);
        if (c == QString::fromUtf8("Konstrukcje skryptowe")) stmts = top->child(i);
    }
    // Entries from blocks away from the caret get state 1; those of the caret's block keep the
    // default, -1.
    const int state = caretBlock ? -1 : 1;
    language::TJsScanner js;
    js.ScanStatements = true;
    js.ScanVariables = true;
    js.Sorted = foundation::Navigator_Alpha_Sorted;
    js.Scan(text);
    const bool hide = foundation::Navigator_DoNotShowScriptConstructs;
    // The codes are what ClickJavaScript switches on: 1 a global variable, 2 a function, 3 a local
    // variable, 4 a statement inside a function, 5 a statement outside one.
    for (const AnsiString& v : js.Variables) Node(tree, vars, v, 78, 1, state);
    for (const auto& f : js.Functions) {
        QTreeWidgetItem* fn = Node(tree, funcs, f.Name + "()", 91, 2, state);
        if (!f.Variables.empty()) {
            QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Zmienne lokalne"), 78, 0, state);
            for (const AnsiString& v : f.Variables) Node(tree, g, v, 78, 3, state);
        }
        if (!hide && !f.Statements.empty()) {
            QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0, state);
            for (const AnsiString& st : f.Statements) Node(tree, g, st, 102, 4, state);
        }
    }
    if (!hide)
        for (const AnsiString& st : js.Statements) Node(tree, stmts, st, 102, 5, state);
}

// Creates the groups up front so that several blocks can share them. Those left without entries
// are taken out afterwards by RemoveEmptyGroups.
void AddJsGroups(QTreeWidget* tree, QTreeWidgetItem* top) {
    Node(tree, top, QString::fromUtf8("Zmienne globalne"), 78, 0);
    Node(tree, top, QString::fromUtf8("Funkcje JavaScript"), 91, 0);
    Node(tree, top, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0);
}

// The order is part of the contract: AddVbsScanNodes picks these groups by index, 0 for constants
// up to 4 for script constructs. Inserting or moving one here shifts the entries into the wrong
// group.
void AddVbsGroups(QTreeWidget* tree, QTreeWidgetItem* top) {
    for (const auto& [caption, icon] : {std::pair{"Stałe globalne", 122}, std::pair{"Zmienne globalne", 78},
                                        std::pair{"Klasy", 116}, std::pair{"Funkcje", 91},
                                        std::pair{"Konstrukcje skryptowe", 91}})
        Node(tree, top, QString::fromUtf8(caption), icon, 0);
}

void AddVbsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock) {
    QTreeWidgetItem* groups[5] = {};
    // Relies on AddVbsGroups having just filled top. RemoveEmptyGroups must wait until the last
    // block is in, since an earlier removal would shift the indexes.
    for (int i = 0; i < top->childCount() && i < 5; ++i) groups[i] = top->child(i);
    const int state = caretBlock ? -1 : 1;
    TVbsScanner vbs;
    vbs.Sorted = foundation::Navigator_Alpha_Sorted;
    vbs.Scan(text);
    for (const AnsiString& c : vbs.Constants) Node(tree, groups[0], c, 122, 1, state);
    // Public and other variables share one group and one code, so a click treats them alike.
    for (const AnsiString& v : vbs.PublicVariables) Node(tree, groups[1], v, 78, 2, state);
    for (const AnsiString& v : vbs.Variables) Node(tree, groups[1], v, 78, 2, state);
    for (const auto& c : vbs.Classes) {
        QTreeWidgetItem* cls = Node(tree, groups[2], c->Name, 116, 7, state);
        if (!c->PublicMembers.empty()) {
            QTreeWidgetItem* g = Node(tree, cls, QString::fromUtf8("Właściwości"), 88, 0, state);
            for (const AnsiString& m : c->PublicMembers) Node(tree, g, m, 88, 8, state);
        }
        // Public and private methods can alternate in the source, so both groups are made before
        // the loop. An unused one is deleted afterwards; the item's destructor takes it out of its
        // parent.
        QTreeWidgetItem* methods = Node(tree, cls, QString::fromUtf8("Metody"), 21, 0, state);
        QTreeWidgetItem* priv = Node(tree, cls, QString::fromUtf8("Funkcje prywatne"), 91, 0, state);
        for (const auto& m : c->Methods)
            AddVbsRoutine(tree, m->Public ? methods : priv, *m, Qs(m->Name + "()"), 9, 11, 10, 12, state);
        if (!methods->childCount()) delete methods;
        if (!priv->childCount()) delete priv;
        if (!c->PrivateMembers.empty()) {
            QTreeWidgetItem* g = Node(tree, cls, QString::fromUtf8("Zmienne prywatne"), 88, 0, state);
            for (const AnsiString& m : c->PrivateMembers) Node(tree, g, m, 88, 8, state);
        }
    }
    // The caption carries the arguments, as in "Add(a, b)". ClickVbScript cuts it at the bracket
    // to get the name back.
    for (const auto& f : vbs.Functions)
        AddVbsRoutine(tree, groups[3], *f, Qs(f->Name + "(" + f->Arguments + ")"), 3, 4, 5, 6, state);
    if (!foundation::Navigator_DoNotShowScriptConstructs)
        for (const AnsiString& o : vbs.Outline) Node(tree, groups[4], o, 102, 13, state);
}

} // namespace navigator

// Holds what differs between the JavaScript and VBScript views, so BuildScriptView can serve both.
// The codes in it are also written as plain numbers in the click handlers, and the two places must
// agree.
struct TNavigator_Frame::TScriptView {
    int caretContext;  // the cursor context in which the caret's block is marked
    int view;
    int documentKind;  // a document of this kind is one whole script
    const char* documentCaption;
    const char* blocksCaption;
    int topIcon;
    int topData;
    int language;  // of the page's blocks and linked scripts
    // Must be called before addScanNodes, which fills the groups made here and does not create
    // them.
    void (*addGroups)(QTreeWidget*, QTreeWidgetItem*);
    void (*addScanNodes)(QTreeWidget*, QTreeWidgetItem*, std::string_view, bool caretBlock);
    const char* linkedCaption;
    // The click handlers compare the second-level node with this code, 7 for JavaScript and 15 for
    // VBScript, to know that a file has to be opened first.
    int linkedData;
};

// Builds the tree in two parts: the scripts in the document itself and then the list of linked
// ones. A document that is one whole script is scanned in a single pass, while a page is scanned
// block by block into shared groups.
void TNavigator_Frame::BuildScriptView(const TScriptView& v, QAction* button) {
    // -1 stands for a caret outside this language's scripts.
    ScriptBlockId = Context() == v.caretContext ? ScriptBlockIdAtCaret() : -1;
    BeginBuild(v.view, button);
    if (!CurrentDoc()) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    const AnsiString text = CurrentText();
    const bool scriptDocument = documents::GetActiveDocumentKind() == v.documentKind;
    QTreeWidgetItem* top =
        Node(tree, nullptr, QString::fromUtf8(scriptDocument ? v.documentCaption : v.blocksCaption), v.topIcon, v.topData);
    v.addGroups(tree, top);
    // A whole script counts as one block that holds the caret, so none of its entries is marked as
    // lying elsewhere. For a page, the false below selects client-side blocks; server-side ones
    // belong to BuildAspView.
    if (scriptDocument)
        v.addScanNodes(tree, top, text, true);
    else
        FillFromBlocks(text, CaretOffset(), v.language, false,
                       [&](const AnsiString& block, bool caret) { v.addScanNodes(tree, top, block, caret); });
    // Done after the last block, since a group that is empty after the first may be filled by a
    // later one. The top node stays even if nothing is left below it.
    RemoveEmptyGroups(top);
    Open(top);
    const std::vector<AnsiString> linked = ListLinkedScripts(v.language);
    if (!linked.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8(v.linkedCaption), 9, 0);
        for (const AnsiString& src : linked) {
            QTreeWidgetItem* n = Node(tree, g, src, 9, v.linkedData);
            // Remote scripts get no expand arrow, in keeping with OpenLinkedScript, which refuses
            // to open them.
            if (src.find("://") == npos) n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        Open(g);
    }
    EndBuild(false);
}

void TNavigator_Frame::BuildJavaScriptView() {
    // Language 0 picks JavaScript both for the page's blocks and for the linked scripts. Document
    // kind 3 is the same number ClickJavaScript tests to decide whether the text is script
    // throughout.
    static const TScriptView view{.caretContext = documents::kCursorJavaScript,
                                  .view = kJavaScript,
                                  .documentKind = 3,
                                  .documentCaption = "Dokument JavaScript",
                                  .blocksCaption = "Skrypty JavaScript w bieżącym dokumencie",
                                  .topIcon = 109,
                                  .topData = 6,
                                  .language = 0,
                                  .addGroups = AddJsGroups,
                                  .addScanNodes = AddJsScanNodes,
                                  .linkedCaption = "Dołączone skrypty JavaScript",
                                  .linkedData = 7};
    BuildScriptView(view, BTN_Tree_JS);
}

void TNavigator_Frame::BuildVbScriptView() {
    // The counterpart for VBScript, with language 1 and document kind 4. ClickVbScript tests the
    // same kind and the linked code 15.
    static const TScriptView view{.caretContext = documents::kCursorVbScript,
                                  .view = kVbScript,
                                  .documentKind = 4,
                                  .documentCaption = "Dokument VBScript",
                                  .blocksCaption = "Skrypty VBScript w bieżącym dokumencie",
                                  .topIcon = 110,
                                  .topData = 14,
                                  .language = 1,
                                  .addGroups = AddVbsGroups,
                                  .addScanNodes = AddVbsScanNodes,
                                  .linkedCaption = "Dołączone skrypty VBScript",
                                  .linkedData = 15};
    BuildScriptView(view, BTN_Tree_VBS);
}

// Shows server-side code, JavaScript first and then VBScript. Instead of going block by block, it
// blanks the page around the blocks and scans the rest as one text, so a routine that opens in one
// block and closes in another is still seen whole.
void TNavigator_Frame::BuildAspView() {
    BeginBuild(kAsp, BTN_Tree_ASP);
    if (!CurrentDoc()) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    const AnsiString text = CurrentText();
    QTreeWidgetItem* js = Node(tree, nullptr, QString::fromUtf8("Bloki ASP w dokumencie (JavaScript)"), 109, 1);
    AddJsGroups(tree, js);
    {
        language::TScriptBlockScanner blocks;
        blocks.Language = 0;
        blocks.ServerSide = true;
        blocks.Scan(text);
        // Blanking changes the string in place, so it works on a copy; the VBScript pass needs the
        // original text again.
        AnsiString code = text;
        blocks.BlankOutsideBlocks(code);
        AddJsScanNodes(tree, js, code, true);
    }
    RemoveEmptyGroups(js);
    // Empty groups were removed just before, so no children means no scripts of this kind, and the
    // top node goes as well.
    if (js->childCount()) Open(js); else DropTop(js);
    QTreeWidgetItem* vbs = Node(tree, nullptr, QString::fromUtf8("Bloki ASP w dokumencie (VBScript)"), 110, 2);
    AddVbsGroups(tree, vbs);
    {
        language::TScriptBlockScanner blocks;
        blocks.Language = 1;
        blocks.ServerSide = true;
        blocks.Scan(text);
        AnsiString code = text;
        blocks.BlankOutsideBlocks(code);
        AddVbsScanNodes(tree, vbs, code, true);
    }
    RemoveEmptyGroups(vbs);
    if (vbs->childCount()) Open(vbs); else DropTop(vbs);
    EndBuild(false);
}

// ---- JavaScript and VBScript clicks

void TNavigator_Frame::ClickJavaScript(QTreeWidgetItem* item, bool asp) {
    // Finds the node's source by searching the current text again rather than by a stored
    // position. First the text is reduced to script code, then a range is set for the function
    // concerned, and last the name or statement is looked up inside that range. If a step finds
    // nothing, the caret stays put.
    const qint64 data = DataOf(item);
    if (data == 0) return;
    QTreeWidgetItem* second = SecondLevelOf(item);
    if (!second) return;
    // A linked script's node opens it; one below goes on in that document.
    if (DataOf(second) == 7 && (!OpenLinkedScript(second) || item == second)) return;
    AnsiString c = CaptionOf(item);
    AnsiString f;
    // A local entry lies two levels below its function, with the group in between.
    if ((data == 3 || data == 4) && item->parent() && item->parent()->parent()) f = CaptionOf(item->parent()->parent());
    int n = 0;
    // Statements with equal captions are told apart by order: n is the number of earlier siblings
    // that begin alike, so n = 2 asks for the third match.
    if (data == 4 || data == 5) {
        c = WithoutTrailingDots(c);
        n = EarlierSiblingsStartingWith(item, Qs(c), false);
    }
    // Read after a linked script may have been opened, so it is that script's text. Tabs and
    // carriage returns are replaced one for one by spaces, which lets the patterns ask for plain
    // spaces and keeps the offsets valid for the caret.
    AnsiString w = CurrentText();
    for (char& ch : w)
        if (ch == '\r' || ch == '\t') ch = ' ';
    // On a page or in the ASP view, everything outside the chosen blocks is blanked rather than
    // cut, because the offsets found below go straight to MoveCaret.
    if (!(documents::GetActiveDocumentKind() == 3 && !asp)) {
        language::TScriptBlockScanner blocks;
        blocks.Language = 0;
        blocks.ServerSide = asp;
        blocks.Scan(w);
        blocks.BlankOutsideBlocks(w);
        std::replace(w.begin(), w.end(), '\r', ' ');
    }
    int rangeStart = 0, rangeEnd = static_cast<int>(w.size());
    // Narrows the range to one function, from its keyword to its closing brace, or to the end of
    // the text if the brace is missing. In "function f() { var x; }" the range starts at 0, and a
    // search for x then matches at offset 15.
    auto functionRange = [&](AnsiString name) {
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith("function  *%s *([^){}]*) *{", name)), 0, true);
        if (!m.found()) return false;
        const size_t end = ClosingBrace(w, m.end());
        rangeStart = m.start;
        rangeEnd = end == npos ? static_cast<int>(w.size()) : static_cast<int>(end);
        return true;
    };
    if (data == 2) {
        if (!functionRange(c)) return;
    } else if (data == 3 || data == 4) {
        if (!functionRange(f)) return;
    } else {
        // For entries outside functions, the function bodies are blanked so that a local name
        // can't be hit first. In "function f(){var x;}var x;" the declaration at 13 disappears and
        // the one at 20 is found. A body without a closing brace is blanked to the end of the
        // text, which ends the loop.
        const AnsiString compiled = Compiled(Expand("function  *{id} *([^){}]*) *{"));
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(w, compiled, from, true);
            if (!m.found()) break;
            const size_t end = ClosingBrace(w, m.end());
            std::fill(w.begin() + m.end(), end == npos ? w.end() : w.begin() + end, ' ');
            if (end == npos) break;
            from = static_cast<int>(end);
        }
    }
    int target = -1;
    if (data == 1 || data == 3) {
        // The name must be followed by a character that can't belong to a name, so a search for x
        // skips xy. Polish letters count as part of a name here. A match beyond the range is some
        // other function's variable and is dropped.
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith("var  *%s", c) + "[^a-zA-Z0-9_" + PolishLetters() + "]"), rangeStart, true);
        if (m.found() && m.start < rangeEnd) target = m.start;
    } else if (data == 4 || data == 5) {
        // The statement's caption is searched as written.
        const AnsiString compiled = Compiled(" " + EscapePattern(c));
        // Steps from match to match until number n, counted from 0, is reached; running out
        // earlier leaves m not found. The pattern starts with a space, hence the + 1 that puts the
        // caret on the statement itself.
        int from = rangeStart;
        TPatternMatch m;
        for (int k = 0; k <= n; ++k) {
            m = FindFrom(w, compiled, from, false);
            if (!m.found()) break;
            from = m.end();
        }
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 2) {
        target = rangeStart;
    }
    if (target < 0) return;
    MoveCaret(target);
    UpdateForCaret();
}

// Works like ClickJavaScript but narrows in two stages, class and then routine. Codes 1, 2 and 13
// are global constants, variables and statements; 3 is a routine with 4 to 6 inside it; 7 is a
// class with members 8 and methods 9, and 10 to 12 lie inside a method.
void TNavigator_Frame::ClickVbScript(QTreeWidgetItem* item, bool asp) {
    const qint64 data = DataOf(item);
    if (data == 0) return;
    QTreeWidgetItem* second = SecondLevelOf(item);
    if (!second) return;
    // A linked script's node opens it; one below goes on in that document.
    if (DataOf(second) == 15 && (!OpenLinkedScript(second) || item == second)) return;
    // Stops at null, so asking for more levels than the tree has gives null instead of a crash.
    auto ancestor = [](QTreeWidgetItem* n, int up) {
        for (int i = 0; i < up && n; ++i) n = n->parent();
        return n;
    };
    const AnsiString c = CaptionOf(item);
    // f is the caption two levels up: the class for codes 8 and 9, the routine for the others. k
    // is the class of an entry inside a method, four levels up: past its group, the method and the
    // methods group.
    AnsiString f, k;
    if ((data >= 4 && data <= 6) || (data >= 8 && data <= 12))
        if (QTreeWidgetItem* g = ancestor(item, 2)) f = CaptionOf(g);
    if (data >= 10 && data <= 12)
        if (QTreeWidgetItem* g = ancestor(item, 4)) k = CaptionOf(g);
    int n = 0;
    if (data == 6 || data == 12 || data == 13) n = EarlierSiblingsStartingWith(item, item->text(0), true);
    AnsiString w = CurrentText();
    for (char& ch : w)
        if (ch == '\r' || ch == '\t') ch = ' ';
    if (!(documents::GetActiveDocumentKind() == 4 && !asp)) {
        language::TScriptBlockScanner blocks;
        blocks.Language = 1;
        blocks.ServerSide = asp;
        blocks.Scan(w);
        blocks.BlankOutsideBlocks(w);
        std::replace(w.begin(), w.end(), '\r', ' ');
    }
    int rangeStart = 0, rangeEnd = static_cast<int>(w.size());
    // Blanks whole constructs from the opening word through the closing one, or to the end of the
    // text if it is not closed. Spaces replace the characters one for one, so the remaining code
    // keeps its offsets.
    auto blankAll = [&](const char* open, const char* close) {
        const AnsiString o = Compiled(open), e = Compiled(close);
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(w, o, from, true);
            if (!m.found()) break;
            const TPatternMatch end = FindFrom(w, e, m.end(), false);
            const int stop = end.found() ? end.end() : static_cast<int>(w.size());
            std::fill(w.begin() + m.start, w.begin() + stop, ' ');
            from = stop;
        }
    };
    // The name of the enclosing class, or empty for global entries. A class node itself counts as
    // its own class.
    AnsiString cls = data == 7 ? c : (data == 8 || data == 9) ? f : (data >= 10 && data <= 12) ? k : AnsiString();
    if (!cls.empty()) {
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith(" CLASS  *%s ", cls)), 0, true);
        if (!m.found()) return;
        // Steps over the space that the pattern demands before the keyword.
        rangeStart = m.start + 1;
        const TPatternMatch e = FindFrom(w, Compiled("END  *CLASS"), m.end(), false);
        rangeEnd = e.found() ? e.start : static_cast<int>(w.size());
    } else {
        // Without this, a global name could match a member of the same name in a class that comes
        // earlier in the text.
        blankAll(" CLASS ", "END  *CLASS");
    }
    AnsiString routine = (data == 3 || data == 9) ? c : ((data >= 4 && data <= 6) || (data >= 10 && data <= 12)) ? f : AnsiString();
    if (!routine.empty()) {
        // "Add(a, b)" becomes "Add". A caption without a bracket is kept whole, since find then
        // returns npos.
        routine = routine.substr(0, routine.find('('));
        bool ok = false;
        // The tree doesn't record which of the two kinds a routine is, so Function is tried first
        // and Sub second. The search starts at rangeStart and so skips anything before the class.
        for (const auto& [p, endP] : {std::pair{" FUNCTION  *%s[ (]", "END  *FUNCTION"}, std::pair{" SUB  *%s[ (]", "END  *SUB"}}) {
            const TPatternMatch m = FindFrom(w, Compiled(PatternWith(p, routine)), rangeStart, true);
            if (!m.found()) continue;
            rangeStart = m.start + 1;
            const TPatternMatch e = FindFrom(w, Compiled(endP), m.end(), false);
            // The end may only shrink, so a method's range can't reach past the end of its class.
            if (e.found() && e.start < rangeEnd) rangeEnd = e.start;
            ok = true;
            break;
        }
        if (!ok) return;
    } else {
        // The entry is not inside a routine, so routines are blanked to keep their local names
        // from matching. For a class member this hides the locals of the methods.
        blankAll(" FUNCTION ", "END  *FUNCTION");
        blankAll(" SUB ", "END  *SUB");
    }
    int target = -1;
    if (data == 1 || data == 4 || data == 11 || data == 2 || data == 5 || data == 8 || data == 10) {
        const bool constant = data == 1 || data == 4 || data == 11;
        // The name may follow a space or a comma, and what may come after it is wider for
        // variables, to allow lists and arrays. In "Dim a,b(5)" the search for b matches from the
        // comma at 5, so the target is 6.
        const TPatternMatch m = FindFrom(w, Compiled("[, ]" + EscapePattern(c) + (constant ? "[ =]" : "[ =,(;]")), rangeStart, true);
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 6 || data == 12 || data == 13) {
        const AnsiString compiled = Compiled(" " + EscapePattern(c) + " ");
        int from = rangeStart;
        TPatternMatch m;
        for (int i = 0; i <= n; ++i) {
            m = FindFrom(w, compiled, from, true);
            if (!m.found()) break;
            // Goes back one character so that the space ending this match can begin the next. In "
            // x x " the first match covers 0 to 2, the search resumes at 2, and the second x is
            // found.
            from = m.end() - 1;
        }
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 3 || data == 7 || data == 9) {
        // For a routine, class or method the range already starts at its keyword, so no further
        // search is needed.
        target = rangeStart;
    }
    if (target < 0) return;
    MoveCaret(target);
    UpdateForCaret();
}

} // namespace panels::ui
