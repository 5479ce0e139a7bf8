/*
 * Lays out the form that the tag dialogs share and carries values between its widgets and Core.
 * The constructor makes an empty Content area, the derived constructor fills it, and FinishLayout
 * then adds the optional panels, the buttons and the insert menu below. ShowCoreFields copies Core
 * into the widgets and ReadCoreFields copies them back. The OK button, plain Enter and the insert
 * menu entries all end in Przycisk_OKClick, which reads the fields, checks the ID and closes the
 * dialog only if BuildTag returns true.
 */
#include "dialogs/ui/tag_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "dialogs/insert_script_menu.h"
#include "dialogs/ui/style_dialogs.h"
#include "documents/document_classes.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "documents/insertion.h"
#include "documents/script_functions.h"
#include "language/tag_data.h"
#include "panels/ui/attribute_grid_frame.h"
#include "panels/ui/tag_inspector_frame.h"
#include "platform/ansi_text.h"

namespace dialogs::ui {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString QA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }

namespace {

// May be null when no text document is active, so each caller here tests the result before using
// it.
documents::TFileObject* TagDialogActiveDoc() { return documents::ActiveTextDocument(); }

} // namespace

// Builds only the outer frame: Content is the first item of the root layout and stays empty until
// the derived constructor fills it. The policy is copied into policy_, because FinishLayout, the
// menu and the click handlers read it later.
TTagDialog::TTagDialog(const TTagDialogPolicy& policy, QWidget* parent)
    : QDialog(parent), Core(policy.TagName, policy.Exclusion), policy_(policy) {
    setObjectName(QString("T") + policy.FormName);
    setWindowTitle(Q(policy.Caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    auto* root = new QVBoxLayout(this);
    Content = new QVBoxLayout;
    root->addLayout(Content);
    // The tag's escape mode follows the script string at the caret.
    Core.Tag.EscapeMode = documents::QuoteEscapeMode(documents::GetCursorLanguage());
}

TTagDialog::~TTagDialog() = default;

// Must run once, after the constructor has installed the root QVBoxLayout, since the cast relies
// on that type. A panel the policy switches off is never created and its pointers stay null, which
// is why the load and store methods test them.
void TTagDialog::FinishLayout() {
    auto* root = static_cast<QVBoxLayout*>(layout());
    if (policy_.StylePanel) {
        PNL_Style = new QGroupBox(Q("Styl elementu"), this);
        PNL_Style->setObjectName("PNL_Style");
        auto* form = new QFormLayout(PNL_Style);
        EDT_Style = new QLineEdit(PNL_Style);
        EDT_Style->setObjectName("EDT_Style");
        EDT_Class = new QComboBox(PNL_Style);
        EDT_Class->setObjectName("EDT_Class");
        EDT_Class->setEditable(true);
        // A class typed by hand stays in the edit field only; Enter does not append it to the
        // drop-down list.
        EDT_Class->setInsertPolicy(QComboBox::NoInsert);
        EDT_ID = new QLineEdit(PNL_Style);
        EDT_ID->setObjectName("EDT_ID");
        // The style in the inline style dialog, the class in the class chooser.
        BTN_Style = new QToolButton(PNL_Style);
        BTN_Style->setObjectName("BTN_Style");
        BTN_Style->setText("...");
        BTN_Class = new QToolButton(PNL_Style);
        BTN_Class->setObjectName("BTN_Class");
        BTN_Class->setText("...");
        auto* styleRow = new QHBoxLayout;
        styleRow->addWidget(EDT_Style, 1);
        styleRow->addWidget(BTN_Style);
        auto* classRow = new QHBoxLayout;
        classRow->addWidget(EDT_Class, 1);
        classRow->addWidget(BTN_Class);
        form->addRow(Q("Styl:"), styleRow);
        form->addRow(Q("Klasa:"), classRow);
        connect(BTN_Style, &QToolButton::clicked, this, [this] { EditInlineStyleOfEdit(EDT_Style, this); });
        connect(BTN_Class, &QToolButton::clicked, this, [this] {
            // Read at the click, so a dialog may set or change ClassChooserTag after the form is
            // built. The local string also keeps the buffer behind c_str() alive during the call.
            const AnsiString tag = ClassChooserTag.empty() ? Core.Tag.Name : ClassChooserTag;
            PickClassForCombo(EDT_Class, tag.c_str(), this);
        });
        form->addRow(Q("ID:"), EDT_ID);
        root->addWidget(PNL_Style);
    }
    if (policy_.Grid) {
        PNL_OtherTags = new QGroupBox(Q("Dodatkowe atrybuty i zdarzenia"), this);
        PNL_OtherTags->setObjectName("PNL_OtherTags");
        // With GridCollapsed the group box gets a tick and starts unticked; without it there is no
        // tick and the grid is simply shown.
        PNL_OtherTags->setCheckable(policy_.GridCollapsed);
        PNL_OtherTags->setChecked(!policy_.GridCollapsed);
        auto* box = new QVBoxLayout(PNL_OtherTags);
        InspGrid.ExpandedAttrs = InspGrid.ExpandedEvents = InspGrid.ExpandedOther = true;
        InspGrid.OnCreateFunction = [](const AnsiString& call, bool vbScript) {
            documents::CreateScriptFunction(call, vbScript, false);
        };
        TagInspFrame = new panels::ui::TTagInsp_Frame(InspGrid, PNL_OtherTags);
        TagInspFrame->setObjectName("TagInspFrame");
        // Evaluated on each call, so the function list comes from the document that is current
        // then, not from the one at construction.
        TagInspFrame->EventFunctions = [] { return panels::ui::CurrentDocumentGridSources(true).JsFunctions(); };
        TagInspFrame->PickLink = [this](const AnsiString& current, bool image) {
            return panels::ui::PickLinkForRow(current, image, this);
        };
        TagInspFrame->setMinimumHeight(140);
        // The toggled signal is connected only after setChecked has already run, so the starting
        // visibility has to be set by hand.
        TagInspFrame->setVisible(!policy_.GridCollapsed);
        // Collapsed until opened: the grid shows while the panel is ticked.
        connect(PNL_OtherTags, &QGroupBox::toggled, TagInspFrame, &QWidget::setVisible);
        box->addWidget(TagInspFrame);
        root->addWidget(PNL_OtherTags);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = new QToolButton(this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setText(Q("OK"));
    Przycisk_OK->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Przycisk_Anuluj = new QPushButton(Q("Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Pomoc = new QPushButton(Q("Pomoc"), this);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    buttons->addWidget(Przycisk_Pomoc);
    root->addLayout(buttons);
    // Goes through the checks instead of straight to accept(), because a duplicate ID or a refused
    // BuildTag must keep the dialog open.
    connect(Przycisk_OK, &QToolButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [this] { foundation::OpenHelpTopic(policy_.HelpTopic); });
    // Topic 0 means the dialog has no help page, so the button is greyed out.
    Przycisk_Pomoc->setEnabled(policy_.HelpTopic != 0);
    // Needs Przycisk_OK to exist already, because the finished menu is attached to that button.
    BuildMenu();
    Przycisk_OK->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// InsertMenu is created before the early return, so it is never null afterwards. When the policy
// has no menu, or the document is in visual mode, it stays empty and OK remains a plain button.
void TTagDialog::BuildMenu() {
    InsertMenu = new QMenu(this);
    InsertMenu->setObjectName("InsertMenu");
    documents::TFileObject* doc = TagDialogActiveDoc();
    if (!policy_.HasInsertMenu || (doc && doc->IsVisualMode())) return;
    documents::TFileObjects& list = documents::FileObjects();
    const AnsiString set = doc ? list.GetDocumentLanguage(list.GetActiveIndex()) : AnsiString(foundation::DefaultDocsLanguage);
    const bool xml = documents::IsXmlTagSet(set);
    const bool upper = Core.Tag.CaseMode == TTag::kUpper;
    const int quote = documents::QuoteEscapeMode(documents::GetCursorLanguage());
    const std::vector<AnsiString> user = UserPatternLines(foundation::TagScripts);
    // Maps a submenu's name to its menu. An entry that names a parent must come after that parent
    // in the list, since a name not yet stored gives a null pointer.
    std::map<std::string, QMenu*> submenus;
    for (const TInsertMenuEntry& entry : BuildInsertScriptMenu(policy_.NoScriptForms, policy_.NoScriptLanguages, 0, xml,
                                                               upper, quote, user)) {
        const TInsertMenuItem& item = entry.Item;
        QMenu* parent = *item.Parent ? submenus[item.Parent] : InsertMenu;
        if (!*item.Name || std::string_view(item.Caption0) == "-") {
            QAction* sep = parent->addSeparator();
            sep->setObjectName(item.Name);
            continue;
        }
        // Number 0 marks a submenu and not a command; it is registered by name so that later
        // entries can attach to it.
        if (item.Number == 0) {
            QMenu* sub = parent->addMenu(Q(item.Caption0));
            sub->setObjectName(item.Name);
            sub->menuAction()->setToolTip(Q(item.Hint));
            submenus[item.Name] = sub;
            continue;
        }
        QAction* action = parent->addAction(Q(item.Caption0));
        action->setObjectName(item.Name);
        action->setToolTip(Q(item.Hint));
        QFont font = action->font();
        font.setBold(entry.IsDefault);
        action->setFont(font);
        // Copied by value because item refers into a temporary vector that is gone once the loop
        // ends, long before the action is triggered.
        const int number = item.Number;
        connect(action, &QAction::triggered, this, [this, number] { PMNU_Insert_WhateverClick(number); });
    }
    // The lookup gives null when no user submenu was built, and the user patterns are then left
    // out.
    if (QMenu* userMenu = submenus["PMNU_Insert_Script_User"]) {
        for (size_t i = 0; i < user.size(); ++i) {
            const QString caption = QA(UserPatternCaption(user[i]));
            QAction* action = userMenu->addAction(caption);
            action->setObjectName(QString("PMNU_Insert_Script_User_%1").arg(i));
            action->setToolTip(Q("Wstawia znacznik w postaci %s").replace("%s", caption));
            // User patterns are numbered from 100 by position, so the third one (i = 2) sends 102.
            // The pattern lines are read again at the click, so the number stands for a position
            // in the list and not for a stored text.
            const int number = 100 + static_cast<int>(i);
            connect(action, &QAction::triggered, this, [this, number] { PMNU_Insert_WhateverClick(number); });
        }
    }
    // The split arrow appears only if there is something to open; the main part of the button
    // still confirms directly.
    if (!InsertMenu->actions().isEmpty()) {
        Przycisk_OK->setMenu(InsertMenu);
        Przycisk_OK->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Works by position among the top-level actions, where a separator or a whole submenu counts as
// one. With ten actions, 0 to 6 stay and 7 to 9 are hidden; with seven or fewer nothing changes.
// Reordering the menu therefore changes what remains. Call it only after FinishLayout, because
// InsertMenu is null before.
void TTagDialog::HideInsertScriptItems() {
    const QList<QAction*> items = InsertMenu->actions();
    for (int i = 7; i < items.size(); ++i) items[i]->setVisible(false);
}

void TTagDialog::PMNU_Insert_WhateverClick(int number) {
    if (policy_.AskInMenu) {
        // The script kind at the caret: 1 a JS/VBS/PHP string, 2 ASP.
        const int kind = documents::QuoteEscapeModeForContext(documents::GetCursorLanguage());
        const AnsiString question = InsertMenuQuestion(number, kind);
        // An empty question means nothing needs confirming. Any answer but Yes returns before the
        // choice is applied, leaving the dialog open.
        if (!question.empty() &&
            documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) != documents::mrYes)
            return;
    }
    // Applied before the OK step, so that BuildTag already runs with the chosen form.
    ApplyInsertMenuNumber(number, Core.Tag, Core.WrapPattern, UserPatternLines(foundation::TagScripts));
    Przycisk_OKClick();
}

void TTagDialog::ShowCoreFields() {
    if (EDT_Style) EDT_Style->setText(QA(Core.Style));
    if (EDT_Class) EDT_Class->setEditText(QA(Core.Class));
    if (EDT_ID) EDT_ID->setText(QA(Core.Id));
    RefillGrid();
}

void TTagDialog::RefillGrid() {
    if (!TagInspFrame) return;
    // A new tag with no rows yet gets its grid from Core first. A re-edited tag keeps an empty
    // grid as it is.
    if (Core.Grid.empty() && !Core.Reediting) Core.RefreshGrid();
    // The rows' values as a tag; the grid sorts them into its groups by the definition.
    TTag shown;
    shown.Name = Core.Tag.Name;
    StoreGridRows(Core.Grid, shown);
    language::TTagData2* set = nullptr;
    language::TTagDataTag* definition = nullptr;
    TagDefinitionOf(Core.Tag.Name, set, definition);
    InspGrid.LoadTag(set, definition, Core.Exclusion, shown, panels::ui::CurrentDocumentGridSources(true));
    TagInspFrame->ShowRows();
    // An unknown attribute that carries a value opens the panel, so it is seen.
    if (PNL_OtherTags && PNL_OtherTags->isCheckable())
        for (const TGridRow& row : Core.Grid)
            if (row.Kind == TGridRow::Unknown) PNL_OtherTags->setChecked(true);
}

// Fields whose widgets do not exist leave their Core values untouched.
void TTagDialog::ReadCoreFields() {
    if (EDT_Style) Core.Style = A(EDT_Style->text());
    if (EDT_Class) Core.Class = A(EDT_Class->currentText());
    if (EDT_ID) Core.Id = A(EDT_ID->text());
    if (!TagInspFrame) return;
    // An editor still open gives its text first.
    QTreeView* view = TagInspFrame->INSP_Tag;
    // The value sits in column 1, while the current index may be on another column of the same
    // row, so the sibling is taken before looking for an open editor.
    const QModelIndex current = view->currentIndex().siblingAtColumn(1);
    if (QWidget* editor = current.isValid() ? view->indexWidget(current) : nullptr)
        view->itemDelegate()->setModelData(editor, view->model(), current);
    TTag stored;
    InspGrid.StoreToTag(stored, {});
    // The rows are replaced, not merged. The stored tag carries only names, values and the
    // no-value flag, so every row returns as Unknown, whatever kind it had before.
    Core.Grid.clear();
    for (const language::TTagArgument& a : stored.Arguments)
        Core.Grid.push_back(TGridRow{a.Name, a.Value, TGridRow::Unknown, a.NoValue});
}

void TTagDialog::Przycisk_OKClick() {
    // Comes first because the ID check below uses Core.Id, which must hold what is in the field
    // now.
    ReadCoreFields();
    if (policy_.DuplicateIdCheck && EDT_ID && !Core.Id.empty()) {
        const bool plainMarkup = documents::GetCursorLanguage() == documents::kCursorMarkup;
        // The check is skipped only when the option is on and the caret is outside plain markup.
        // With the option off it runs everywhere, and in plain markup it runs whatever the option
        // says.
        if (!(foundation::DoNotWarnOnDuplicateIDsInScripts && !plainMarkup)) {
            if (documents::TFileObject* doc = TagDialogActiveDoc()) {
                if (IsDuplicateIdInText(doc->MemoSource->LineStore().GetTextStr(), Core.Id, Core.LoadedId)) {
                    Warn("Powtórzony identyfikator!", "Identyfikator w polu ID powinien być unikalny w całym dokumencie!", EDT_ID);
                    return;
                }
            }
        }
    }
    if (!BuildTag()) return;
    accept();
}

void TTagDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in the attribute grid ends the row's editing there, and nothing more.
    if (enter && TagInspFrame && TagInspFrame->isAncestorOf(focusWidget())) {
        // Accepted here so that the key does not reach the OK branch below or the base class,
        // either of which could act on the whole dialog.
        event->accept();
        return;
    }
    // The OK button is a split button, which a dialog does not press on Enter by itself.
    if (enter && event->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit*>(focusWidget()) &&
        !(focusWidget() && focusWidget()->property(kEnterAddsItem).toBool())) {
        Przycisk_OKClick();
        return;
    }
    // Other keys keep the standard dialog behaviour, such as Escape rejecting the dialog.
    QDialog::keyPressEvent(event);
}

void TTagDialog::Warn(const char* caption, const char* text, QWidget* focus) {
    documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt(caption), documents::Txt(text));
    if (focus) focus->setFocus();
}

void TTagDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The document's classes are collected once per dialog.
    if (EDT_Class && !classesFilled_) {
        // Set before the document is looked up, so a first showing without a document is not
        // retried later.
        classesFilled_ = true;
        if (documents::TFileObject* doc = TagDialogActiveDoc()) {
            std::vector<AnsiString> classes;
            documents::CollectDocumentClasses(doc->MemoSource->LineStore().GetTextStr(), doc->FileName, Core.Tag.Name, classes);
            // Adding the first item to an empty combo box selects it and overwrites the edit text.
            // With "note" loaded and "box" first in the list, the field would show "box", so the
            // text is saved here and put back after the loop.
            const QString current = EDT_Class->currentText();
            for (const AnsiString& c : classes) EDT_Class->addItem(QA(c));
            EDT_Class->setEditText(current);
        }
    }
}

} // namespace dialogs::ui
