// The visual table editor (TTabEdDlg).
#include "dialogs/ui/table_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/form_translation.h"
#include "app/ui/memo_editor_settings.h"
#include "dialogs/inline_tag_style.h"
#include "dialogs/ui/editor_parts.h"
#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/link_dialog.h"
#include "dialogs/ui/preview_browser.h"
#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/table_dialog.h"
#include "dialogs/ui/tag_dialog.h"
#include "dialogs/ui/text_properties_dialog.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/memo_source.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// The result may be null, so callers test it, and then MemoSource, before they read the text.
// Without a document BuildMarkup skips the duplicate ID check and ShowPreview works with an empty
// head and file name.
documents::TFileObject* ActiveDoc() {
    documents::TFileObjects& docs = documents::FileObjects();
    return docs.GetDocument(docs.GetActiveIndex());
}

// The text of a plain-text box with CR LF breaks.
AnsiString CrLfText(const QString& text) { return A(platform::LfToCrLf(text)); }

} // namespace

// Signals are connected once the widgets of a page exist, because a handler such as
// StoreCellFields reads several of them at once. The first fill from Table comes last, when the
// grid, the row list and the cell fields are all in place.
TTabEdDlg::TTabEdDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TTabEdDlg");
    setWindowTitle(Q("Edytor tabel"));
    auto* root = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    root->addWidget(Notebook, 1);

    // Table settings.
    auto* basic = new QWidget(Notebook);
    auto* basicForm = new QFormLayout(basic);
    // The three pointer members go in as null and are used further down as live widgets, so
    // AddStyleRows has to set them. The element name is passed as a function and not as text,
    // which matters for the cells, where it can change while the dialog is open.
    AddStyleRows(this, basicForm, basic, {"EDT_G_Style", "BTN_G_Style", "EDT_G_Class", "BTN_G_Class", "EDT_G_ID"}, EDT_G_Style,
                 EDT_G_Class, EDT_G_ID, [] { return "TABLE"; });
    CHK_InsertBorder = new QCheckBox(Q("Tabela posiada obramowanie"), basic);
    CHK_InsertBorder->setObjectName("CHK_InsertBorder");
    CHK_InsertBorder->setChecked(true);
    basicForm->addRow(CHK_InsertBorder);
    // The doubled ampersand shows as one in the caption; a single one would be taken as the mark
    // of a shortcut key and vanish from the text.
    CHK_Nbsp = new QCheckBox(Q("Puste komórki wypełnij &&nbsp; "), basic);
    CHK_Nbsp->setObjectName("CHK_Nbsp");
    basicForm->addRow(CHK_Nbsp);
    Edit_Opis = new QLineEdit(basic);
    Edit_Opis->setObjectName("Edit_Opis");
    basicForm->addRow(Q("Podpis tabeli:"), Edit_Opis);
    auto* sizeRow = new QHBoxLayout;
    LBL_Cols = new QLabel(Q("Kolumn: 2"), basic);
    LBL_Cols->setObjectName("LBL_Cols");
    LBL_Rows = new QLabel(Q("Wierszy: 2"), basic);
    LBL_Rows->setObjectName("LBL_Rows");
    Przycisk_URL = new QToolButton(basic);
    Przycisk_URL->setObjectName("Przycisk_URL");
    Przycisk_URL->setText(Q("Ustaw wymiary tabeli"));
    sizeRow->addWidget(LBL_Cols);
    sizeRow->addWidget(LBL_Rows);
    sizeRow->addWidget(Przycisk_URL);
    sizeRow->addStretch();
    basicForm->addRow(sizeRow);
    Notebook->addTab(basic, Q("Podstawowe"));
    connect(Przycisk_URL, &QToolButton::clicked, this, [this] { Przycisk_URLClick(); });

    // Rows.
    auto* rows = new QWidget(Notebook);
    auto* rowsBox = new QVBoxLayout(rows);
    LST_Rows = new QTreeWidget(rows);
    LST_Rows->setObjectName("LST_Rows");
    LST_Rows->setHeaderLabels({Q("wiersz"), Q("styl wiersza"), Q("klasa"), Q("ID")});
    LST_Rows->setRootIsDecorated(false);
    rowsBox->addWidget(LST_Rows, 1);
    auto* rowForm = new QFormLayout;
    AddStyleRows(this, rowForm, rows, {"EDT_TR_Style", "TBItem1", "EDT_TR_Class", "TBItem2", "EDT_TR_ID"}, EDT_TR_Style,
                 EDT_TR_Class, EDT_TR_ID, [] { return "TR"; });
    rowsBox->addLayout(rowForm);
    auto* rowButtons = new QHBoxLayout;
    auto* acceptRow = new QPushButton(Q("&Zaakceptuj zmiany do wiersza"), rows);
    acceptRow->setObjectName("BTN_TR_AcceptChanges");
    auto* acceptAll = new QPushButton(Q("Przypisz do wszystkich wierszy"), rows);
    acceptAll->setObjectName("BTN_TR_AcceptChangesAll");
    rowButtons->addWidget(acceptRow);
    rowButtons->addWidget(acceptAll);
    rowButtons->addStretch();
    rowsBox->addLayout(rowButtons);
    Notebook->addTab(rows, Q("Wiersze"));
    // The list is filled in the order of Table.RowItems and is not sorted, so a position in the
    // list is also the index in the model. With no current row, as after the list is cleared, the
    // index is -1 and the edit fields keep their text.
    connect(LST_Rows, &QTreeWidget::currentItemChanged, this, [this] {
        const int r = LST_Rows->indexOfTopLevelItem(LST_Rows->currentItem());
        if (r < 0 || r >= static_cast<int>(Table.RowItems.size())) return;
        EDT_TR_Style->setText(QA(Table.RowItems[static_cast<size_t>(r)].Style));
        EDT_TR_Class->setEditText(QA(Table.RowItems[static_cast<size_t>(r)].Class));
        EDT_TR_ID->setText(QA(Table.RowItems[static_cast<size_t>(r)].Id));
    });
    // Shared by both buttons below. Text typed in the row fields stays out of the model until one
    // of them is pressed, unlike the cell fields, which are stored at every change. The row's
    // Caption is left alone.
    auto writeRow = [this](TTableRowItem& item) {
        item.Style = A(EDT_TR_Style->text());
        item.Class = A(EDT_TR_Class->currentText());
        item.Id = A(EDT_TR_ID->text());
    };
    connect(acceptRow, &QPushButton::clicked, this, [this, writeRow] {
        const int r = LST_Rows->indexOfTopLevelItem(LST_Rows->currentItem());
        if (r < 0 || r >= static_cast<int>(Table.RowItems.size())) return;
        writeRow(Table.RowItems[static_cast<size_t>(r)]);
        ShowRowItems();
    });
    // Writes the three fields to every row, empty ones included, so an empty class field clears
    // the class a row had before.
    connect(acceptAll, &QPushButton::clicked, this, [this, writeRow] {
        for (TTableRowItem& item : Table.RowItems) writeRow(item);
        ShowRowItems();
    });

    // Cells.
    auto* cells = new QWidget(Notebook);
    auto* cellsBox = new QVBoxLayout(cells);
    SGR_Table = new QTableWidget(cells);
    SGR_Table->setObjectName("SGR_Table");
    SGR_Table->horizontalHeader()->setDefaultSectionSize(80);
    SGR_Table->verticalHeader()->setDefaultSectionSize(18);
    // A dragged header would change only the order on screen, and the grid would then show the
    // columns in another order than the model holds them.
    SGR_Table->horizontalHeader()->setSectionsMovable(false);
    SGR_Table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    cellsBox->addWidget(SGR_Table, 1);
    auto* assign = new QHBoxLayout;
    auto* toColumn = new QPushButton(Q("Przypisz do wszystkich w kolumnie"), cells);
    toColumn->setObjectName("BTN_Assign2Col");
    auto* toRow = new QPushButton(Q("Przypisz do wszystkich w wierszu"), cells);
    toRow->setObjectName("BTN_Assign2Row");
    assign->addWidget(toColumn);
    assign->addWidget(toRow);
    assign->addStretch();
    cellsBox->addLayout(assign);
    auto* cellTabs = new QTabWidget(cells);
    auto* cellSettings = new QWidget(cellTabs);
    auto* cellForm = new QFormLayout(cellSettings);
    // The first function reads CHK_Kom_TH, which is created only further down, so it must not be
    // called while the page is still being built. It looks at the box at call time: ticking the
    // header box switches the element from TD to TH with no further wiring. The second function
    // lets AddStyleRows report a change that has to be stored in the cell.
    AddStyleRows(this, cellForm, cellSettings, {"EDT_TD_Style", "TBItem3", "EDT_TD_Class", "TBItem4", "EDT_TD_ID"},
                 EDT_TD_Style, EDT_TD_Class, EDT_TD_ID, [this] { return CHK_Kom_TH->isChecked() ? "TH" : "TD"; },
                 [this] { StoreCellFields(); });
    auto* spans = new QHBoxLayout;
    EDT_Kom_Colspan = new QSpinBox(cellSettings);
    EDT_Kom_Colspan->setObjectName("EDT_Kom_Colspan");
    // A span of 1 is an ordinary cell. The lower limit also lifts the spin box from its initial 0
    // to 1, so an untouched field holds a valid span.
    EDT_Kom_Colspan->setRange(1, 2048);
    EDT_Kom_Rowspan = new QSpinBox(cellSettings);
    EDT_Kom_Rowspan->setObjectName("EDT_Kom_Rowspan");
    EDT_Kom_Rowspan->setRange(1, 2048);
    spans->addWidget(new QLabel(Q("colspan:"), cellSettings));
    spans->addWidget(EDT_Kom_Colspan);
    spans->addWidget(new QLabel(Q("rowspan:"), cellSettings));
    spans->addWidget(EDT_Kom_Rowspan);
    CHK_Kom_TH = new QCheckBox(Q("Komórka jest nagłówkiem"), cellSettings);
    CHK_Kom_TH->setObjectName("CHK_Kom_TH");
    spans->addWidget(CHK_Kom_TH);
    spans->addStretch();
    cellForm->addRow(spans);
    cellTabs->addTab(cellSettings, Q("Ustawienia komórki"));
    auto* cellContent = new QWidget(cellTabs);
    auto* contentBox = new QVBoxLayout(cellContent);
    auto* contentButtons = new QHBoxLayout;
    auto* attributes = new QPushButton(Q("Atrybuty tekstu"), cellContent);
    attributes->setObjectName("Przycisk_Czcionka_Atrybuty");
    auto* image = new QPushButton(Q("Wstawienie grafiki"), cellContent);
    image->setObjectName("Przycisk_Grafika");
    auto* link = new QPushButton(Q("Wstawienie odnośnika"), cellContent);
    link->setObjectName("Przycisk_Odnosnik");
    for (QPushButton* b : {attributes, image, link}) contentButtons->addWidget(b);
    contentButtons->addStretch();
    contentBox->addLayout(contentButtons);
    ContentEditor = new QPlainTextEdit(cellContent);
    ContentEditor->setObjectName("ContentEditor");
    app::ApplyEditorSettingsToMemo(ContentEditor, "");
    contentBox->addWidget(ContentEditor, 1);
    cellTabs->addTab(cellContent, Q("Zawartość komórki"));
    cellsBox->addWidget(cellTabs);
    Notebook->addTab(cells, Q("Komórki"));
    // The signal also carries the previous cell, which is ignored: its fields were stored as they
    // changed, so nothing has to be saved on leaving it.
    connect(SGR_Table, &QTableWidget::currentCellChanged, this, [this](int row, int col) { SGR_TableSelectCell(row, col); });
    connect(SGR_Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Typed in the grid: the cell's content (also when the grid commits after the
        // current cell moved on), and the content editor shows the current one.
        if (Updating || item->row() >= Table.RowCount() || item->column() >= Table.ColCount()) return;
        Table.Cell(item->row(), item->column()).Content = CrLfText(item->text());
        if (item->row() != row_ || item->column() != col_) return;
        // setPlainText raises textChanged, which runs StoreCellFields. Without the flag that would
        // rewrite the whole cell and repaint the grid from inside the grid's own change signal.
        Updating = true;
        ContentEditor->setPlainText(item->text());
        Updating = false;
    });
    // textEdited comes from typing and not from setText, so a text put in by code does not arrive
    // this way; that is what the StoreCellFields callback given to AddStyleRows is for. The
    // signals connected below fire for changes made by code as well, which is why StoreCellFields
    // has to look at Updating.
    for (QLineEdit* e : {EDT_TD_Style, EDT_TD_ID}) connect(e, &QLineEdit::textEdited, this, [this] { StoreCellFields(); });
    connect(EDT_TD_Class, &QComboBox::editTextChanged, this, [this] { StoreCellFields(); });
    for (QSpinBox* s : {EDT_Kom_Colspan, EDT_Kom_Rowspan}) connect(s, &QSpinBox::valueChanged, this, [this] { StoreCellFields(); });
    connect(CHK_Kom_TH, &QCheckBox::toggled, this, [this] { StoreCellFields(); });
    connect(ContentEditor, &QPlainTextEdit::textChanged, this, [this] { StoreCellFields(); });
    // The current cell is the source. Its fields are already in the model through StoreCellFields,
    // so nothing has to be read from the widgets first, and the grid is the only view that needs
    // refreshing.
    connect(toColumn, &QPushButton::clicked, this, [this] {
        Table.AssignToColumn(row_, col_);
        RepaintGrid();
    });
    connect(toRow, &QPushButton::clicked, this, [this] {
        Table.AssignToRow(row_, col_);
        RepaintGrid();
    });
    connect(attributes, &QPushButton::clicked, this, [this] {
        TCzcionkaDlg dialog(this);
        if (platform::RunModal(dialog) != QDialog::Accepted) return;
        AnsiString before, after;
        TextPropertiesInsertTexts(dialog.Result, dialog.Core.Tag, before, after);
        InsertAroundContentSelection(before, after);
    });
    connect(link, &QPushButton::clicked, this, [this] {
        TOdnosnikDlg dialog(this);
        QTextCursor cursor = ContentEditor->textCursor();
        if (cursor.hasSelection()) dialog.Edit_Opis->setText(cursor.selectedText());
        if (platform::RunModal(dialog) != QDialog::Accepted) return;
        // Puts the description in place of the selection, then selects exactly that text so that
        // the tags can be wrapped around it. With "abc" inserted at position 5 the cursor ends at
        // 8; the start is 8 - 3 = 5, the anchor goes there and the position returns to 8. An empty
        // description leaves no selection, and the two tags are then inserted side by side.
        cursor.insertText(dialog.Edit_Opis->text());
        ContentEditor->setTextCursor(cursor);
        const int end = cursor.position();
        cursor.setPosition(end - static_cast<int>(dialog.Edit_Opis->text().size()));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        ContentEditor->setTextCursor(cursor);
        InsertAroundContentSelection(dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag());
    });
    connect(image, &QPushButton::clicked, this, [this] {
        TGrafikaDlg dialog(this);
        if (platform::RunModal(dialog) != QDialog::Accepted) return;
        // The image tag replaces a selection in the editor; a map, if the dialog made one, follows
        // on the next line.
        AnsiString text = dialog.Core.Tag.GetEmptyTag();
        if (!dialog.MapText.empty()) text += "\r\n" + dialog.MapText;
        ContentEditor->textCursor().insertText(QA(text));
    });
    // The content editor's commands.
    // The content editor's command menu; its shortcuts work in the editor.
    auto* PopupMenu1 = new QMenu(ContentEditor);
    PopupMenu1->setObjectName("PopupMenu1");
    // Makes one action for the shortcut and, if asked, for the menu. The WidgetShortcut context
    // limits the keys to the moment when the content editor has the focus, so Ctrl+B does nothing
    // in the grid or the style fields. The action has to be added to the editor itself for this,
    // also when the menu shows it. The connection keeps its own copy of run, so a temporary may be
    // passed.
    auto command = [this, PopupMenu1](const char* text, const char* keys, const std::function<void()>& run, bool inMenu) {
        auto* action = new QAction(Q(text), ContentEditor);
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, run);
        ContentEditor->addAction(action);
        if (inMenu) PopupMenu1->addAction(action);
    };
    auto wrap = [this](const char* open, const char* close) {
        InsertAroundContentSelection(documents::FormatTagText(open, true), documents::FormatTagText(close, true));
    };
    command("&Cofnij", "Ctrl+Z", [this] { ContentEditor->undo(); }, true);
    command("&Ponów", "Ctrl+Shift+Z", [this] { ContentEditor->redo(); }, true);
    PopupMenu1->addSeparator();
    command("&Wytnij", "Ctrl+X", [this] { ContentEditor->cut(); }, true);
    command("&Kopiuj", "Ctrl+C", [this] { ContentEditor->copy(); }, true);
    command("Wkl&ej", "Ctrl+V", [this] { ContentEditor->paste(); }, true);
    PopupMenu1->addSeparator();
    command("Pogru&bienie", "Ctrl+B", [wrap] { wrap("<B>", "</B>"); }, true);
    command("Pochylen&ie", "Ctrl+I", [wrap] { wrap("<I>", "</I>"); }, true);
    command("&Podkreślenie", "Ctrl+U", [wrap] { wrap("<U>", "</U>"); }, true);
    PopupMenu1->addSeparator();
    // These three press the buttons above the editor, so the menu, the shortcut and the button
    // share one handler and cannot drift apart.
    command("&Atrybuty tekstu", "Ctrl+Shift+C", [attributes] { attributes->click(); }, true);
    command("&Odnośnik", "Ctrl+Shift+A", [link] { link->click(); }, true);
    command("&Grafika", "Ctrl+Shift+I", [image] { image->click(); }, true);
    command("&nbsp;", "Alt+Space", [this] { ContentEditor->insertPlainText("&nbsp;"); }, false);
    // The tag is followed by a line break in the text, so the source continues on a new line where
    // the page does.
    command("<BR>", "Ctrl+Return", [this] {
        ContentEditor->insertPlainText(QA(documents::FormatEmptyTagText("<BR>", true)) + "\n");
    }, false);
    // The custom policy replaces Qt's own context menu, so undo, cut, copy and paste are reachable
    // by mouse only through the entries added above.
    ContentEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ContentEditor, &QWidget::customContextMenuRequested, this,
            [this, PopupMenu1](const QPoint& at) { PopupMenu1->exec(ContentEditor->mapToGlobal(at)); });

    // Preview and source.
    auto* preview = new QWidget(Notebook);
    auto* previewBox = new QVBoxLayout(preview);
    auto* resIe = new QToolButton(preview);
    resIe->setObjectName("BTN_ResIe");
    resIe->setText(Q("Rozmiar podglądu"));
    resIe->setPopupMode(QToolButton::InstantPopup);
    previewBox->addWidget(resIe, 0, Qt::AlignLeft);
    auto* tabPreview = new QScrollArea(preview);
    tabPreview->setObjectName("Tab_Preview");
    tabPreview->setWidgetResizable(true);
    auto* host = new QWidget(tabPreview);
    tabPreview->setWidget(host);
    previewBox->addWidget(tabPreview, 1);
    Browser = CreatePreviewBrowser(host);
    // An invalid size stands for no fixed size. setFixedSize sets both the minimum and the maximum
    // of the host, so both have to be released before the scroll area can stretch it again; with
    // only the resizable flag restored, the host would stay at the size chosen earlier.
    resIe->setMenu(FixedSizeMenu(this, "PMNU_IESize", [tabPreview, host](QSize size) {
        tabPreview->setWidgetResizable(!size.isValid());
        if (size.isValid()) host->setFixedSize(size);
        else host->setMinimumSize(0, 0), host->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }));
    Notebook->addTab(preview, Q("Podgląd tabeli"));
    // Without a browser widget the tab stays visible but cannot be opened by the user, which keeps
    // ShowPreview from being run with a null Browser.
    if (!Browser) Notebook->setTabEnabled(Notebook->indexOf(preview), false);
    auto* source = new QWidget(Notebook);
    auto* sourceBox = new QVBoxLayout(source);
    SourceView = new QPlainTextEdit(source);
    SourceView->setObjectName("SourceView");
    SourceView->setReadOnly(true);
    app::ApplyEditorSettingsToMemo(SourceView, "");
    SourceView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The width is measured in the view's current font, so this has to come after the editor
    // settings are applied. With a space 7 pixels wide a tab stop falls every 28 pixels.
    SourceView->setTabStopDistance(4 * SourceView->fontMetrics().horizontalAdvance(' '));
    sourceBox->addWidget(SourceView, 1);
    auto* sourceRow = new QHBoxLayout;
    RAD_HTMLSmall = new QRadioButton(Q("HTML - małe litery"), source);
    RAD_HTMLSmall->setObjectName("RAD_HTMLSmall");
    RAD_HTMLSmall->setChecked(true);
    RAD_XHTML = new QRadioButton(Q("XHTML"), source);
    RAD_XHTML->setObjectName("RAD_XHTML");
    auto* wordWrap = new QCheckBox(Q("Zawijanie wierszy na podglądzie kodu"), source);
    wordWrap->setObjectName("CHK_SourceWordWrap");
    sourceRow->addWidget(RAD_HTMLSmall);
    sourceRow->addWidget(RAD_XHTML);
    sourceRow->addWidget(wordWrap);
    sourceRow->addStretch();
    sourceBox->addLayout(sourceRow);
    Notebook->addTab(source, Q("Podgląd kodu"));
    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // RAD_XHTML and a single connection covers both.
    connect(RAD_XHTML, &QRadioButton::toggled, this, [this] { ShowSource(); });
    connect(wordWrap, &QCheckBox::toggled, this, [this](bool on) {
        SourceView->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    // Preview and source are made when their tab is opened, because edits on the other tabs do not
    // refresh them. Pages are compared by widget, so moving a tab does not break the test.
    connect(Notebook, &QTabWidget::currentChanged, this, [this, preview, source](int index) {
        if (Notebook->widget(index) == preview) ShowPreview();
        if (Notebook->widget(index) == source) ShowSource();
    });

    // Buttons.
    const TEditorButtons buttons = AddMarkupOkButtons(this, root, kMarkupHtmlLower, [this](int mode) {
        if (BuildMarkup(mode)) accept();
    }, 1100);
    Przycisk_OK = buttons.Ok;
    connect(buttons.Cancel, &QPushButton::clicked, this, [this] { Przycisk_AnulujClick(); });

    // The document's classes in the three class lists.
    FillCssClassCombo(EDT_G_Class, "");
    for (QComboBox* combo : {EDT_TR_Class, EDT_TD_Class})
        for (int i = 0; i < EDT_G_Class->count(); ++i) combo->addItem(EDT_G_Class->itemText(i));
    // The first item added to an empty combo box becomes current and puts its text in the edit
    // field, so the fields are emptied again and no class is taken over unasked. For EDT_TD_Class
    // the signal is already connected: both the text and its removal pass through StoreCellFields,
    // so the clearing has to come after the copying.
    for (QComboBox* combo : {EDT_G_Class, EDT_TR_Class, EDT_TD_Class}) combo->setEditText({});
    RepaintGrid();
    ShowRowItems();
    // Needs the rows and columns that RepaintGrid has just set. The change of cell loads the
    // fields of the first cell through SGR_TableSelectCell.
    SGR_Table->setCurrentCell(0, 0);
    resize(760, 560);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Brings the grid to the model's size and contents. Setting an item's text or colours raises
// itemChanged, and Updating keeps that handler from treating the repaint as typing and writing
// back to the model.
void TTabEdDlg::RepaintGrid() {
    Updating = true;
    SGR_Table->setRowCount(Table.RowCount());
    SGR_Table->setColumnCount(Table.ColCount());
    for (int r = 0; r < Table.RowCount(); ++r)
        for (int c = 0; c < Table.ColCount(); ++c) {
            const TTableCellProp& cell = Table.Cell(r, c);
            QTableWidgetItem* item = SGR_Table->item(r, c);
            // Items are kept from one repaint to the next and created only where a cell has none,
            // since this runs at each change of a cell field. The grid owns them after setItem.
            if (!item) SGR_Table->setItem(r, c, item = new QTableWidgetItem);
            item->setText(QA(cell.Content));
            // Header cells are told apart by a blue background. Both backgrounds are fixed light
            // colours, so the text colour is fixed as well; a light text colour from a dark theme
            // would be hard to read on them.
            item->setBackground(cell.IsHeader ? QColor(0xB9, 0xD1, 0xEA) : QColor(0xF4, 0xF4, 0xF4));
            item->setForeground(QColor(Qt::black));
        }
    Updating = false;
}

// Clearing the list also drops the current row. The handler for that finds no index and returns,
// so the row fields keep what was typed and can be applied to the next row chosen.
void TTabEdDlg::ShowRowItems() {
    LST_Rows->clear();
    for (const TTableRowItem& item : Table.RowItems)
        // The caption is numbered text, which the translation of painted items leaves alone.
        new QTreeWidgetItem(LST_Rows, {app::TranslateFormText(QA(item.Caption)), QA(item.Style), QA(item.Class), QA(item.Id)});
}

// Makes a cell current and loads its fields; row_ and col_ then tell StoreCellFields and the
// assign buttons which cell is meant. A position outside the table, such as -1 when the grid has
// no current cell, leaves the former cell in place.
void TTabEdDlg::SGR_TableSelectCell(int row, int col) {
    if (row < 0 || col < 0 || row >= Table.RowCount() || col >= Table.ColCount()) return;
    row_ = row;
    col_ = col;
    const TTableCellProp& cell = Table.Cell(row, col);
    // Guards a half-loaded state. Say the last cell had colspan 3 and this one has 1: setting the
    // row span fires StoreCellFields while the colspan field still shows 3, and without the flag
    // that 3 would be written into this cell.
    Updating = true;
    EDT_Kom_Rowspan->setValue(cell.RowSpan);
    EDT_Kom_Colspan->setValue(cell.ColSpan);
    CHK_Kom_TH->setChecked(cell.IsHeader);
    EDT_TD_Style->setText(QA(cell.Style));
    EDT_TD_Class->setEditText(QA(cell.Class));
    EDT_TD_ID->setText(QA(cell.Id));
    // The model keeps content with CR LF breaks and the text box with plain LF: "a", LF, "b" typed
    // in the editor is stored as "a", CR LF, "b" and turned back at this point.
    ContentEditor->setPlainText(platform::CrLfToLf(QA(cell.Content)));
    Updating = false;
}

// Writes all the cell fields at once whichever of them changed, so they must be showing the cell
// at row_ and col_. The size test covers a table that has shrunk below the last current cell.
void TTabEdDlg::StoreCellFields() {
    if (Updating || row_ >= Table.RowCount() || col_ >= Table.ColCount()) return;
    TTableCellProp& cell = Table.Cell(row_, col_);
    cell.RowSpan = EDT_Kom_Rowspan->value();
    cell.ColSpan = EDT_Kom_Colspan->value();
    cell.IsHeader = CHK_Kom_TH->isChecked();
    cell.Style = A(EDT_TD_Style->text());
    cell.Class = A(EDT_TD_Class->currentText());
    cell.Id = A(EDT_TD_ID->text());
    cell.Content = CrLfText(ContentEditor->toPlainText());
    RepaintGrid();
}

// The model is resized first, since everything after it reads the sizes back from Table, including
// the labels.
void TTabEdDlg::SetDimensions(int cols, int rows) {
    Table.ResizeColumns(cols);
    Table.ResizeRows(rows);
    LBL_Cols->setText(Q("Kolumn: %1").arg(Table.ColCount()));
    LBL_Rows->setText(Q("Wierszy: ") + QString::number(Table.RowCount()));
    RepaintGrid();
    ShowRowItems();
    // Keeps the current cell inside the new table and reloads its fields. With row_ at 4 and three
    // rows left, the row becomes min(4, 2) = 2.
    SGR_TableSelectCell(std::min(row_, Table.RowCount() - 1), std::min(col_, Table.ColCount() - 1));
}

// Uses the quick table dialog purely to choose a size, so its own table button is hidden.
// Cancelling it leaves the table as it was.
void TTabEdDlg::Przycisk_URLClick() {
    TTabGridDlg picker(this);
    if (picker.Przycisk_Tabela) picker.Przycisk_Tabela->hide();
    picker.SelectSize(Table.ColCount(), Table.RowCount());
    if (platform::RunModal(picker) != QDialog::Accepted) return;
    SetDimensions(picker.Columns, picker.Rows);
}

// The settings on the first tab are not stored as they change, so whatever builds markup has to
// call this first, as BuildMarkup, ShowPreview and ShowSource do.
void TTabEdDlg::ReadTableFields() {
    Table.Style = A(EDT_G_Style->text());
    Table.Class = A(EDT_G_Class->currentText());
    Table.Id = A(EDT_G_ID->text());
    Table.Caption = A(Edit_Opis->text());
    Table.Border = CHK_InsertBorder->isChecked();
    Table.Nbsp = CHK_Nbsp->isChecked();
}

bool TTabEdDlg::BuildMarkup(int mode) {
    ReadTableFields();
    // An empty ID, or having no open text document, skips the check. A repeated ID puts the focus
    // in the ID field and ends before MarkupText is touched.
    if (documents::TFileObject* doc = ActiveDoc(); doc && doc->MemoSource && !Table.Id.empty() &&
                                                   IsDuplicateIdInText(doc->MemoSource->LineStore().GetTextStr(), Table.Id, "")) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Powtórzony identyfikator!"),
                               documents::Txt("Identyfikator w polu ID powinien być unikalny w całym dokumencie!"));
        EDT_G_ID->setFocus();
        return false;
    }
    // An edit still open in the grid is taken over.
    if (QWidget* editor = SGR_Table->indexWidget(SGR_Table->currentIndex())) editor->clearFocus();
    MarkupText = BuildTableMarkup(Table, mode);
    return true;
}

void TTabEdDlg::Przycisk_AnulujClick() {
    if (documents::AskQuestion(documents::Txt("Pytanie"), documents::Txt("Czy chcesz anulować wprowadzone zmiany?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    // Set before closing so that a further reject while the dialog goes down does not ask again.
    // The base method is named explicitly, because a plain reject() would come back to the
    // override below.
    closing_ = true;
    QDialog::reject();
}

void TTabEdDlg::reject() {
    // Escape and the close box ask as the Cancel button does.
    if (closing_) return QDialog::reject();
    Przycisk_AnulujClick();
}

// Qt returns the line breaks of a selection as paragraph separators, which would otherwise end up
// in the markup, so they become line feeds. One insertText replaces the selection with all three
// pieces, leaving a single undo step. With nothing selected the two texts are inserted next to
// each other and the cursor ends after the second.
void TTabEdDlg::InsertAroundContentSelection(const AnsiString& before, const AnsiString& after) {
    QTextCursor cursor = ContentEditor->textCursor();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, "\n");
    cursor.insertText(QA(before) + selected + QA(after));
    ContentEditor->setTextCursor(cursor);
}

// Shows the table in its present state without the duplicate ID check, which only BuildMarkup
// makes. The page head is drawn from the active document's text, and the markup is lower-case HTML
// whichever source format is chosen.
void TTabEdDlg::ShowPreview() {
    ReadTableFields();
    documents::TFileObject* doc = ActiveDoc();
    const AnsiString head = doc && doc->MemoSource ? StylePreviewHead(doc->MemoSource->LineStore().GetTextStr()) : AnsiString();
    PreviewFile = WritePreviewPage("~temp.htm", TablePreviewPage(BuildTableMarkup(Table, kMarkupHtmlLower), head),
                                   doc ? doc->FileName : AnsiString());
    // An empty name means that the page could not be written; the browser then keeps what it
    // showed before.
    if (PreviewFile.empty()) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Błąd podczas próby podglądu dokumentu!"));
        return;
    }
    ShowInPreviewBrowser(Browser, QA(PreviewFile));
}

// Rebuilds the source from the model in the chosen format. The markup has CR LF breaks, which are
// reduced to LF for the text box.
void TTabEdDlg::ShowSource() {
    ReadTableFields();
    SourceView->setPlainText(
        platform::CrLfToLf(QA(BuildTableMarkup(Table, RAD_XHTML->isChecked() ? kMarkupXhtml : kMarkupHtmlLower))));
}

} // namespace dialogs::ui
