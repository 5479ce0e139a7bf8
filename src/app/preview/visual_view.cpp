/*
 * Lets a page be edited in place in a web browser widget and turns the result back into source
 * text. Load swaps the server blocks for protected markup and hands the page to the browser; when
 * it has loaded, PrepareVisualDocument puts in the helper object vorlan and switches editing on.
 * After that each command is a short script calling a helper, and its answer comes later through a
 * callback. ReadSource writes the edited tree out as markup and puts the server blocks back from
 * the page_ that Load kept. The changed flag and the element being edited live in the page, not
 * here.
 */
#include "app/preview/visual_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "foundation/settings_store.h"
#include "documents/design_view_options.h"
#include "documents/tag_reedit.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// A designed Polish text; the form translation shows it in the interface language as the
// form is shown, and again on every change of language.
QString VisualViewQ(const char* utf8) { return QString::fromUtf8(utf8); }

// The text as the inside of a single-quoted script string.
QString JsQuoted(QString text) {
    // The backslash has to be doubled first; done later, it would also double the backslashes
    // added for quotes and line ends. For example, it's becomes it\'s, and a line feed becomes a
    // backslash and the letter n, since a real line end would break the script string.
    return text.replace("\\", "\\\\").replace("'", "\\'").replace("\n", "\\n").replace("\r", "\\r");
}

// The helpers the view's commands call, put into every loaded page.
const char* const kDesignScript = R"JS(
(function () {
  if (window.vorlan) return;
  var v = window.vorlan = { modified: false };
  document.addEventListener('input', function () { v.modified = true; }, true);
  function up(node, tag) {
    for (var n = node; n && n.nodeName !== 'BODY' && n.nodeName !== 'HTML'; n = n.parentNode)
      if (n.nodeName === tag) return n;
    return null;
  }
  function startNode() {
    var s = document.getSelection();
    if (!s || !s.rangeCount) return null;
    var r = s.getRangeAt(0), n = r.startContainer;
    // A selected image is the one element between the range's ends, not its parent.
    if (n && n.nodeType === 1 && r.endContainer === n && r.endOffset === r.startOffset + 1 &&
        n.childNodes[r.startOffset] && n.childNodes[r.startOffset].nodeType === 1)
      return n.childNodes[r.startOffset];
    return n && n.nodeType === 3 ? n.parentNode : n;
  }
  // A span of one is left unwritten.
  function span(el, attr, n) { if (n > 1) el.setAttribute(attr, n); else el.removeAttribute(attr); }
  function copyCell(from, to) {
    ['noWrap', 'align', 'vAlign', 'bgColor', 'width', 'height'].forEach(function (p) { if (from[p]) to[p] = from[p]; });
    ['bordercolor', 'bordercolorlight', 'bordercolordark', 'background'].forEach(function (a) {
      var value = from.getAttribute(a); if (value) to.setAttribute(a, value);
    });
  }
  v.table = function (op) {
    var el = startNode(), td = up(el, 'TD'), tr = up(el, 'TR'), table = up(el, 'TABLE'), i, n;
    switch (op) {
    case 'InsertRow':
      if (!tr || !table) return false;
      var row = table.insertRow(tr.rowIndex);
      for (i = 0; i < tr.cells.length; ++i) { var c = row.insertCell(-1); copyCell(tr.cells[i], c); span(c, 'colspan', tr.cells[i].colSpan); }
      break;
    case 'InsertColumn':
      if (!td || !tr || !table) return false;
      var at = td.cellIndex;
      for (i = 0; i < table.rows.length; ++i) {
        var r = table.rows[i]; if (at > r.cells.length) break;
        var cell = r.insertCell(at), right = r.cells[at + 1];
        if (right) { copyCell(right, cell); span(cell, 'rowspan', right.rowSpan); }
      }
      break;
    case 'InsertCell':
      if (!td || !tr) return false;
      copyCell(td, tr.insertCell(td.cellIndex + 1));
      break;
    case 'DeleteRow':
      if (!tr || !table) return false;
      table.deleteRow(tr.rowIndex);
      break;
    case 'DeleteColumn':
      if (!td || !table) return false;
      var col = td.cellIndex;
      for (i = 0; i < table.rows.length; ++i) { if (col >= table.rows[i].cells.length) break; table.rows[i].deleteCell(col); }
      break;
    case 'DeleteCell':
      if (!td || !tr) return false;
      tr.deleteCell(td.cellIndex);
      break;
    case 'SplitCell':
      if (!td || !tr) return false;
      n = td.colSpan; span(td, 'colspan', 1);
      for (i = 1; i < n; ++i) copyCell(td, tr.insertCell(td.cellIndex + 1));
      break;
    case 'MergeCells':
      var s = document.getSelection(); if (!s || !s.rangeCount) return false;
      var range = s.getRangeAt(0);
      var first = up(range.startContainer.nodeType === 3 ? range.startContainer.parentNode : range.startContainer, 'TD');
      var last = up(range.endContainer.nodeType === 3 ? range.endContainer.parentNode : range.endContainer, 'TD');
      if (!first || !last || !up(first, 'TR')) return false;
      var scope = range.commonAncestorContainer.nodeType === 1 ? range.commonAncestorContainer : range.commonAncestorContainer.parentNode;
      var all = Array.prototype.slice.call(document.getElementsByTagName('*'));
      var from = all.indexOf(first), to = all.indexOf(last);
      var cells = Array.prototype.filter.call(scope.getElementsByTagName('TD'), function (c) {
        var k = all.indexOf(c); return k >= from && k <= to;
      });
      if (cells.length < 2) return false;
      var html = cells.map(function (c) { return c.innerHTML; }).join('');
      span(first, 'colspan', cells.length); first.innerHTML = html;
      var row2 = first.parentNode;
      for (i = 1; i < cells.length; ++i) { if (first.cellIndex + 1 >= row2.cells.length) break; row2.deleteCell(first.cellIndex + 1); }
      s.collapse(first, 0);
      break;
    default: return false;
    }
    v.modified = true;
    return true;
  };
  // The program's markup in place of the selection: before, the selection's own markup when
  // there is an after-text, and after; the caret follows it. Written into the tree directly:
  // the browser's insertHTML turns the blanks beside the insertion into no-break spaces.
  v.insertAround = function (before, after) {
    var s = document.getSelection();
    if (!s || !s.rangeCount) return false;
    var r = s.getRangeAt(0), inner = '';
    if (after) {
      var box = document.createElement('div');
      box.appendChild(r.cloneContents());
      inner = box.innerHTML;
    }
    var t = document.createElement('template');
    t.innerHTML = before + inner + after;
    var last = t.content.lastChild;
    r.deleteContents();
    r.insertNode(t.content);
    if (last) {
      r.setStartAfter(last);
      r.collapse(true);
      s.removeAllRanges();
      s.addRange(r);
    }
    v.modified = true;
    return true;
  };
  // The start tag of the table around the selection ('TABLE') or of the selected cell
  // ('CELL'), kept as the element the next applyTag writes onto; '' when there is none.
  v.startTag = function (kind) {
    var s = document.getSelection(), el = null;
    if (kind === 'TABLE') {
      var from = s && s.rangeCount ? s.getRangeAt(0).commonAncestorContainer : null;
      if (from && from.nodeType === 3) from = from.parentNode;
      el = up(from, 'TABLE');
    } else if (kind === 'BODY') {
      el = document.body;
    } else if (kind === 'SELECTED') {
      el = startNode();
      if (el && (el.nodeName === 'BODY' || el.nodeName === 'HTML')) el = null;
    } else {
      el = up(startNode(), 'TD') || up(startNode(), 'TH');
    }
    v.target = el;
    if (!el) return '';
    var text = '<' + el.nodeName.toLowerCase();
    for (var i = 0; i < el.attributes.length; ++i) {
      var a = el.attributes[i];
      text += ' ' + a.name + '="' + a.value.replace(/&/g, '&amp;').replace(/"/g, '&quot;') + '"';
    }
    return text + '>';
  };
  // The OPTION children of the kept element when it is a SELECT: [inner text, VALUE] pairs.
  v.options = function () {
    var el = v.target, out = [];
    if (!el || el.nodeName !== 'SELECT') return JSON.stringify(out);
    var list = el.getElementsByTagName('option');
    for (var i = 0; i < list.length; ++i) out.push([list[i].textContent, list[i].getAttribute('value') || '']);
    return JSON.stringify(out);
  };
  // Writes the attributes of a start tag onto the kept element; a cell may change between
  // TD and TH, keeping its content.
  v.applyTag = function (tagText) {
    var el = v.target; v.target = null;
    if (!el || !el.parentNode) return false;
    var m = /^<\s*([a-zA-Z0-9]+)/.exec(tagText);
    if (!m) return false;
    var name = m[1].toUpperCase();
    var model;
    if (name === 'BODY') {
      // A template drops a BODY start tag: a page of its own keeps its attributes.
      model = new DOMParser().parseFromString('<html>' + tagText + '</html>', 'text/html').body;
    } else {
      var t = document.createElement('template');
      t.innerHTML = name === 'TD' || name === 'TH' ? '<table><tr>' + tagText + '</' + name + '></tr></table>'
                                                  : tagText + '</' + name.toLowerCase() + '>';
      model = t.content.querySelector(name.toLowerCase());
    }
    if (!model) return false;
    if (name !== el.nodeName && (name === 'TD' || name === 'TH') && (el.nodeName === 'TD' || el.nodeName === 'TH')) {
      var cell = document.createElement(name);
      while (el.firstChild) cell.appendChild(el.firstChild);
      el.parentNode.replaceChild(cell, el);
      el = cell;
    } else if (name !== el.nodeName) {
      return false;
    }
    while (el.attributes.length) el.removeAttribute(el.attributes[0].name);
    for (var i = 0; i < model.attributes.length; ++i) el.setAttribute(model.attributes[i].name, model.attributes[i].value);
    v.modified = true;
    return true;
  };
  // Whether the selection lies in an APPLET or OBJECT element (where a PARAM belongs).
  v.inObject = function () {
    var el = startNode();
    return !!(up(el, 'APPLET') || up(el, 'OBJECT'));
  };
  v.cellState = function () {
    var el = startNode(), td = up(el, 'TD') || up(el, 'TH'), s = document.getSelection(), merge = false;
    if (s && s.rangeCount) {
      var r = s.getRangeAt(0);
      var a = up(r.startContainer.nodeType === 3 ? r.startContainer.parentNode : r.startContainer, 'TD');
      var b = up(r.endContainer.nodeType === 3 ? r.endContainer.parentNode : r.endContainer, 'TD');
      var all = Array.prototype.slice.call(document.getElementsByTagName('*'));
      merge = !!(a && b && all.indexOf(b) > all.indexOf(a));
    }
    return { cell: !!td, split: !!td && (td.colSpan > 1 || td.rowSpan >= 2), merge: merge };
  };
  v.style = function (glyphs, borders) {
    var old = document.getElementById('vorlan-design-style'); if (old) old.remove();
    var css = '';
    if (glyphs) css += 'div,p,span,form{outline:1px dotted rgba(128,128,128,.6)} a[name]::before,a[id]:not([href])::before{content:"\u2693"} br::after{content:"\u21b5"}';
    if (borders) css += 'table:not([border]),table[border="0"],table:not([border]) td,table[border="0"] td,table:not([border]) th,table[border="0"] th{outline:1px dashed #999}';
    if (!css) return;
    var st = document.createElement('style'); st.id = 'vorlan-design-style'; st.setAttribute('data-vorlan-design', ''); st.textContent = css;
    (document.head || document.documentElement).appendChild(st);
  };
  v.source = function (clear) {
    var out = '', changed = v.modified;
    if (clear) v.modified = false;
    for (var n = document.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 10) {
        out += '<!DOCTYPE ' + n.name + (n.publicId ? ' PUBLIC "' + n.publicId + '"' : '') +
               (n.systemId ? (n.publicId ? ' "' : ' SYSTEM "') + n.systemId + '"' : '') + '>\n';
      } else if (n.nodeType === 8) {
        out += '<!--' + n.data + '-->\n';
      } else if (n.nodeType === 1) {
        var c = n.cloneNode(true);
        Array.prototype.forEach.call(c.querySelectorAll('[data-vorlan-design]'), function (e) { e.remove(); });
        out += c.outerHTML;
      }
    }
    return [out, changed];
  };
})();
)JS";

} // namespace

TVisualView::TVisualView(QWidget* parent) : QWidget(parent) {
    setObjectName("EDS_EditDesigner");
    browser_ = CreateWebBrowser(this);
    browser_->setObjectName("DHTMLEdit");
    browser_->setFocusPolicy(Qt::StrongFocus);
    // The page's own scripts stay off: what they would change in the page must not reach
    // the source. The view's helpers run in a world of their own, which still works.
    WebEngine().SetJavaScriptEnabled(browser_, false);
    // Both are read once for this view. They take effect when PrepareVisualDocument passes them to
    // the page's style helper.
    glyphs_ = foundation::ReadSettingBool("Editor", "Wysiwyg_ShowGlyphs", true);
    zeroBorders_ = foundation::ReadSettingBool("Editor", "Wysiwyg_ShowBorders", true);

    PopUp_WysiwygTables = new QMenu(VisualViewQ("Tabele - tryb graficzny"), this);
    PopUp_WysiwygTables->setObjectName("PopUp_WysiwygTables");
    // The third argument must match a case label in the page's table helper exactly; an unknown
    // word makes the helper return false and change nothing. The object name is separate, and
    // UpdateTablesMenu looks items up by it.
    const auto item = [this](const char* name, const char* caption, const char* operation) {
        QAction* a = PopUp_WysiwygTables->addAction(VisualViewQ(caption));
        a->setObjectName(name);
        const QString op = operation;
        connect(a, &QAction::triggered, this, [this, op] { TableCommand(op); });
    };
    // These two do not change the table's structure but open a dialog on a start tag. The third
    // value is the kind that the startTag helper expects, TABLE or CELL.
    for (const auto& [name, caption, kind] : {std::tuple{"PopUp_WysiwygTables_Table", "Właściwości tabeli", "TABLE"},
                                              std::tuple{"PopUp_WysiwygTables_Td", "Właściwości komórki", "CELL"}}) {
        QAction* a = PopUp_WysiwygTables->addAction(VisualViewQ(caption));
        a->setObjectName(name);
        // A structured binding cannot be captured by a lambda in C++17, so the value is first
        // copied into a plain variable.
        const QString which = kind;
        connect(a, &QAction::triggered, this, [this, which] { EditTableTag(which); });
    }
    PopUp_WysiwygTables->addSeparator();
    item("PopUp_WysiwygTables_InsertRow", "Nowy wiersz", "InsertRow");
    item("PopUp_WysiwygTables_InsertCol", "Nowa kolumna", "InsertColumn");
    item("PopUp_WysiwygTables_InsertCell", "Nowa komórka", "InsertCell");
    PopUp_WysiwygTables->addSeparator();
    item("PopUp_WysiwygTables_MergeCells", "Połącz komórki", "MergeCells");
    item("PopUp_WysiwygTables_SplitCells", "Podziel komórkę", "SplitCell");
    PopUp_WysiwygTables->addSeparator();
    item("PopUp_WysiwygTables_DeleteRow", "Usuń wiersz", "DeleteRow");
    item("PopUp_WysiwygTables_DeleteCol", "Usuń kolumnę", "DeleteColumn");
    item("PopUp_WysiwygTables_DeleteCell", "Usuń komórkę", "DeleteCell");

    // The browser's own menu gives way to the editing menu with the table commands.
    browser_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QPoint global = browser_->mapToGlobal(at);
        // The outer menu lives only as long as exec runs. The table menu is a child of this view
        // and merely linked into it, as addMenu does not take ownership, so it is still there for
        // the next right click.
        QMenu menu(this);
        for (const auto& [action, caption] : {std::pair{TWebAction::Cut, "Wytnij"}, std::pair{TWebAction::Copy, "Kopiuj"},
                                              std::pair{TWebAction::Paste, "Wklej"}}) {
            QAction* a = menu.addAction(VisualViewQ(caption));
            const TWebAction web = action;
            connect(a, &QAction::triggered, this, [this, web] { WebEngine().TriggerAction(browser_, web); });
        }
        menu.addSeparator();
        menu.addMenu(PopUp_WysiwygTables);
        // The page answers later, while exec is already running its own event loop, so the items
        // may change state in the open menu.
        UpdateTablesMenu();
        menu.exec(global);
    });
    // Each load brings a new document without the helpers, so this runs for every load and not
    // just the first. It is connected in the constructor so that it comes before the handler Load
    // adds, which relies on the page being prepared.
    WebEngine().OnLoadFinished(browser_, this, [this](bool) { PrepareVisualDocument(); });
}

// Returns before the page is there; loaded runs once the page has been prepared. page_ has to stay
// unchanged while the page is edited, because ReadSource needs it to put the server blocks back.
void TVisualView::Load(const AnsiString& text, const AnsiString& fileName, std::function<void()> loaded) {
    ready_ = false;
    page_ = ProtectServerBlocks(text);
    // The handler has to disconnect itself, but its connection is known only after connect has
    // returned. The shared pointer gives both sides one place for it, filled by the assignment
    // below.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = WebEngine().OnLoadFinished(browser_, this, [this, connection, loaded](bool) {
        // Makes the handler run once. Left connected, it would call this loaded callback again
        // after every later load.
        disconnect(*connection);
        // PrepareVisualDocument ran first (connected earlier); its script is queued before this one.
        RunScript("1", [loaded](const QVariant&) {
            if (loaded) loaded();
        });
    });
    // The file's own address serves as the base for relative links: in C:/site/index.htm,
    // images/a.png is looked for as C:/site/images/a.png.
    WebEngine().SetHtml(browser_, platform::AnsiToQStringDecodingRefs(page_.html), QUrl::fromLocalFile(platform::AnsiToQString(fileName)));
}

// The helper script has to go first, since the second script and every later command use the
// vorlan object it creates. Running it twice on one page does no harm: it returns when the object
// exists, which also keeps the changed flag.
void TVisualView::PrepareVisualDocument() {
    RunScript(QString::fromUtf8(kDesignScript));
    // Design mode makes the whole document editable. The two flags come from the fields, so a
    // choice made before the page was loaded is applied here.
    RunScript(QString("document.designMode = 'on'; vorlan.style(%1, %2);").arg(glyphs_ ? "true" : "false", zeroBorders_ ? "true" : "false"));
    ready_ = true;
}

// Scripts of this view all pass through here. The call does not wait: the result is known only
// inside done, so steps that depend on it belong there and not after the call.
void TVisualView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    WebEngine().RunJavaScript(browser_, script, true, std::move(done));
}

void TVisualView::ExecCommand(const QString& command, const QString& value) {
    // The value is escaped but the command is not, so the command must be a plain name without
    // quotes. Passing both to one arg call keeps a %2 inside the value from being taken for a
    // place marker. The page counts as changed whether or not the browser carried the command out.
    RunScript(QString("document.execCommand('%1', false, '%2'); vorlan.modified = true;").arg(command, JsQuoted(value)));
}

void TVisualView::InsertAround(const AnsiString& before, const AnsiString& after, std::function<void(bool)> done) {
    // With <b> before and </b> after, a selected word becomes <b>word</b>. With an empty
    // after-text the selection is replaced by the before-text alone. Both texts go into one arg
    // call, so percent signs in them are left as they are.
    const QString call = QString("vorlan.insertAround('%1', '%2')")
                             .arg(JsQuoted(platform::AnsiToQStringDecodingRefs(before)), JsQuoted(platform::AnsiToQStringDecodingRefs(after)));
    RunScript(call, [done](const QVariant& v) {
        if (done) done(v.toBool());
    });
}

// done gets false when the selection does not suit the command, and the page is then unchanged. A
// new row or column goes in front of the current one, a new cell behind it. Splitting a cell that
// spans 3 columns drops its colspan and adds 2 cells after it. Merging 3 cells of a row puts their
// contents into the first, gives it a colspan of 3 and deletes the next 2.
void TVisualView::TableCommand(const QString& operation, std::function<void(bool)> done) {
    RunScript(QString("vorlan.table('%1')").arg(operation), [done](const QVariant& v) {
        if (done) done(v.toBool());
    });
}

// Works in two trips to the page. The startTag helper returns the start tag as text and remembers
// its element; after the dialog, applyTag writes onto that remembered element, so the selection
// may change in between.
void TVisualView::EditTableTag(const QString& kind, std::function<void(bool)> done) {
    RunScript(QString("vorlan.startTag('%1')").arg(kind), [this, done](const QVariant& v) {
        const AnsiString tag = platform::QStringToAnsi(v.toString());
        AnsiString replacement;
        // An empty text means that the selection is not in such an element, and then no dialog is
        // opened. It ends the same way as a dialog that gives no replacement: done receives false.
        if (tag.empty() || !documents::EditTagText(tag, replacement)) {
            // Lets go of the remembered element, so that a later applyTag cannot write onto it by
            // mistake.
            RunScript("vorlan.target = null");
            if (done) done(false);
            return;
        }
        ApplyEditedTag(replacement, done);
    });
}

// The dialog works on the program's text; the page takes it back decoded.
void TVisualView::ApplyEditedTag(const AnsiString& replacement, std::function<void(bool)> done) {
    const QString quoted = JsQuoted(platform::AnsiToQStringDecodingRefs(replacement));
    // The helper removes all of the element's attributes and sets those of the new tag, so an
    // attribute left out of the replacement is lost: <td align="left"> edited to <td width="50">
    // keeps only the width. A different tag name is refused, except between TD and TH, where the
    // content moves into a new cell.
    RunScript(QString("vorlan.applyTag('%1')").arg(quoted), [done](const QVariant& applied) {
        if (done) done(applied.toBool());
    });
}

// An empty onlyTag accepts every element; otherwise it must be given in capitals, as the name is
// compared that way. When nothing suitable is selected, otherwise runs first and done follows with
// false, so a caller passing both gets both calls.
void TVisualView::EditSelectedElement(const QString& onlyTag, std::function<void()> otherwise, std::function<void(bool)> done) {
    RunScript("vorlan.startTag('SELECTED')", [this, onlyTag, otherwise, done](const QVariant& v) {
        const QString tag = v.toString();
        // Takes the name out of the start tag: <img src="a.gif"> loses its first character, is cut
        // at the first blank and gives IMG. A tag without attributes, such as <hr>, has no blank,
        // so its closing bracket is removed separately.
        const QString name = tag.mid(1).section(' ', 0, 0).remove('>').toUpper();
        if (tag.isEmpty() || (!onlyTag.isEmpty() && name != onlyTag)) {
            RunScript("vorlan.target = null");
            if (otherwise) otherwise();
            if (done) done(false);
            return;
        }
        // Shared by both ways below. It holds copies of the tag and of done because, for a
        // selection list, it is called from a later callback, when this one has already returned.
        // A null pointer stands for an element without options.
        auto edit = [this, tag, done](const std::vector<documents::TDomOption>* options) {
            AnsiString replacement;
            const AnsiString text = platform::QStringToAnsi(tag);
            if (!(options ? documents::EditDesignViewTagText(text, *options, replacement)
                          : documents::EditTagText(text, replacement))) {
                RunScript("vorlan.target = null");
                if (done) done(false);
                return;
            }
            ApplyEditedTag(replacement, done);
        };
        // Everything but a selection list can go to the dialog at once. A list needs one more trip
        // to the page, and the options helper reads them from the element that startTag
        // remembered.
        if (name != "SELECT") {
            edit(nullptr);
            return;
        }
        // A selection list brings its options to the dialog.
        RunScript("vorlan.options()", [edit](const QVariant& list) {
            std::vector<documents::TDomOption> options;
            // The answer is a JSON text of pairs: [["One","1"],["Two",""]] gives two options, the
            // second without a value. A text that cannot be parsed gives an empty array, and the
            // dialog then opens with no options.
            for (const QJsonValue& pair : QJsonDocument::fromJson(list.toString().toUtf8()).array()) {
                const QJsonArray fields = pair.toArray();
                options.push_back({platform::QStringToAnsi(fields.at(0).toString()), platform::QStringToAnsi(fields.at(1).toString())});
            }
            // The list is a local variable, so its address is good only during this call. edit
            // finishes with it before it returns and must not keep it.
            edit(&options);
        });
    });
}

// The page's helper looks from the selection upwards through the parent elements. With no
// selection the answer is false.
void TVisualView::SelectionInObject(std::function<void(bool)> done) {
    RunScript("vorlan.inObject()", [done](const QVariant& v) {
        if (done) done(v.toBool());
    });
}

void TVisualView::UpdateTablesMenu(std::function<void()> done) {
    // Shown at once with every item, then narrowed when the page has answered.
    RunScript("JSON.stringify(vorlan.cellState())", [this, done](const QVariant& v) {
        const QString state = v.toString();
        // The state is searched as text, which works because JSON.stringify writes no blanks
        // around the colon. Renaming a field in the cellState helper would leave its menu item
        // disabled without any error.
        const bool cell = state.contains("\"cell\":true");
        // Only these three items depend on the state. The others stay enabled, since the table
        // helper checks the selection itself and refuses what does not fit. Splitting needs a cell
        // that spans more than one row or column; merging needs a selection that ends in a later
        // cell than it starts in.
        for (QAction* a : PopUp_WysiwygTables->actions()) {
            if (a->objectName() == "PopUp_WysiwygTables_Td") a->setEnabled(cell);
            if (a->objectName() == "PopUp_WysiwygTables_SplitCells") a->setEnabled(cell && state.contains("\"split\":true"));
            if (a->objectName() == "PopUp_WysiwygTables_MergeCells") a->setEnabled(state.contains("\"merge\":true"));
        }
        if (done) done();
    });
}

// The helper works on copies of the page's elements and leaves out the view's own style element,
// so the editing display is untouched and does not get into the source. Unlike elsewhere in this
// class, done is called without a check and must not be empty.
void TVisualView::ReadSource(std::function<void(const AnsiString&, bool)> done, bool clearModified) {
    // The callback gets its own copy, so a Load that comes before the answer cannot mix the new
    // page's server blocks into the old page's text.
    const TProtectedPage page = page_;
    // The helper notes the changed flag before clearing it, so done is still told about the
    // changes that this very call resets.
    RunScript(QString("vorlan.source(%1)").arg(clearModified ? "true" : "false"), [done, page](const QVariant& v) {
        const QVariantList pair = v.toList();
        // The helper answers with the text and the changed flag. If anything else comes back, as
        // after a failed script, done still runs, with an empty text and false.
        if (pair.size() != 2) return done({}, false);
        // The text is first converted to the program's encoding, and only then are the server
        // blocks put back into it.
        done(RestoreServerBlocks(platform::QStringToAnsi(pair[0].toString()), page), pair[1].toBool());
    });
}

// The style helper removes its former style element and writes a new one, so both flags have to be
// sent each time; sending one alone would lose the other. The field keeps the choice for pages
// loaded later.
void TVisualView::ShowGlyphs(bool on) {
    glyphs_ = on;
    RunScript(QString("vorlan.style(%1, %2)").arg(glyphs_ ? "true" : "false", zeroBorders_ ? "true" : "false"));
}

void TVisualView::ShowZeroBorders(bool on) {
    zeroBorders_ = on;
    // Sends both flags again with the glyph choice unchanged, so the new border choice reaches the
    // page by the same route.
    ShowGlyphs(glyphs_);
}

} // namespace app
