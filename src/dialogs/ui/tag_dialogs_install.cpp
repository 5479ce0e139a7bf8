/*
 * Opens the dialogs that insert or re-edit HTML tags and writes their result into the active text
 * document. InstallTagDialogs binds menu commands of the main window to the functions here and
 * registers one editor for each tag name, with the empty name for the remaining tags. An insert
 * command finds the document, asks whether a tag may go in, runs a modal dialog and passes the
 * built text on, usually with the dialog's wrap pattern. Commands routed through ReEditOrInsert
 * first offer the element selected in the visual view for re-editing. All of them take their
 * parent window from gOwner, so installation must come before any command runs.
 */
#include "dialogs/ui/tag_dialogs_install.h"
#include "documents/design_view_options.h"

#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "app/edit_commands.h"
#include "app/insert_file.h"
#include "app/ui/main_window.h"
#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/insert_file_dialogs.h"
#include "dialogs/ui/form_dialog.h"
#include "dialogs/ui/list_dialog.h"
#include "dialogs/ui/selection_text_box.h"
#include "documents/insertion.h"
#include "editor/model/whole_text.h"
#include "platform/ansi_literals.h"
#include "dialogs/ui/image_map_editor.h"
#include "dialogs/ui/link_dialog.h"
#include "dialogs/ui/embed_dialog.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "dialogs/ui/table_dialog.h"
#include "app/document_guards.h"
#include <QPlainTextEdit>
#include "dialogs/ui/other_tags_dialog.h"
#include "documents/file_objects.h"
#include "documents/head_section.h"
#include "documents/insertion.h"
#include "documents/general_routines.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"
#include "documents/message_hooks.h"
#include "documents/tag_reedit.h"
#include "editor/model/edit_step.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Both pointers name the same window: gOwner serves as the parent of dialogs, gWindow is asked for
// the state of menu actions. They do not own it, and are valid only between InstallTagDialogs and
// UninstallTagDialogs.
QWidget* gOwner = nullptr;
app::TMainFormx* gWindow = nullptr;

documents::TFileObject* TagDialogsInstallActiveDoc() { return documents::ActiveTextDocument(); }

// The check itself belongs to CanInsertHtmlTag; this supplies the way to put its question to the
// user. Any answer other than Yes counts as a refusal. Callers test the document pointer first,
// because the reference is formed from it.
bool MayInsertTag(documents::TFileObject& doc) {
    return app::CanInsertHtmlTag(doc, [](const AnsiString& question) {
        return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) == documents::mrYes;
    });
}

void InsertImage() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TGrafikaDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Map markup goes on a line of its own after the picture. With no map the second part stays
    // empty, so no stray line break is written.
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetEmptyTag(), dialog.MapText.empty() ? AnsiString() : "\r\n" + dialog.MapText,
                                     dialog.Core.WrapPattern);
}

void InsertLink() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    TOdnosnikDlg dialog(gOwner);
    // The box is filled only when text is selected, since that text is going to be replaced by
    // what the box holds on acceptance.
    if (model.HasSelection()) dialog.Edit_Opis->setText(SelectionForTextBox(model));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The description takes the selection's place and is selected again, then wrapped.
    std::vector<size_t> literals;
    // The literals list travels with the text to the replacement below, so both must come from the
    // same conversion; changing the string in between would put the positions out of step.
    const AnsiString description = TextBoxToAnsi(dialog.Edit_Opis->text(), literals);
    // An emptied box still replaces an existing selection. Only when there is neither a selection
    // nor a description is the step skipped, and the tags are then inserted around nothing.
    if (model.HasSelection() || !description.empty()) documents::ReplaceSelectionKeepingLiterals(model, description, literals);
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern);
}

void InsertList() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TListaDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    AnsiString before, after;
    // The dialog's items are worked into the two texts here, so the wrap pattern is applied to the
    // finished list and not to each item.
    ListInsertTexts(dialog.Core, dialog.ItemLines, before, after);
    documents::InsertWithWrapPattern(before, after, dialog.Core.WrapPattern);
}

// The selected lines made the items of a list in the list dialog.
void InsertListFromSelection(bool ordered) {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // Paired with RestoreBookmarkLines at the end. Nothing between the two returns early, so the
    // bookmarks are restored after a cancelled dialog too; a new return in between would have to
    // restore them as well.
    doc->StoreBookmarkLines();
    TListaDlg dialog(gOwner);
    // One item a line, its references held as text written out, to go back as text.
    std::vector<size_t> literals;
    // With nothing selected the text is empty, the loop below does not run and the dialog opens
    // without items from the document.
    const AnsiString selected = model.HasSelection() ? editor::SelectedTextAndLiterals(model, literals) : AnsiString();
    size_t from = 0;
    // Splits the selection at line breaks. For "ab\r\ncd" the first item is 0 to 2, the next
    // search starts at 4, the second item ends at 6 and the start becomes 7, which ends the loop.
    // An empty line in the middle gives an empty item, but a break at the very end gives none.
    while (from < selected.size()) {
        size_t end = selected.find_first_of("\r\n", from);
        if (end == AnsiString::npos) end = selected.size();
        // Literal positions count from the start of the selection, while an item needs them from
        // its own start: position 5 in a line that begins at 4 becomes 1. Positions outside the
        // line are left out.
        std::vector<size_t> own;
        for (const size_t at : literals)
            if (at >= from && at < end) own.push_back(at - from);
        dialog.Lista_Elementy->addItem(platform::AnsiToQStringKeepingLiterals(selected.substr(from, end - from), own));
        // A CR LF pair is skipped as one break, a lone CR or LF as one character. At the end of
        // the text the comparison sees an empty string, so the step of 1 just carries the position
        // past the end.
        from = end + (selected.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // The items contain references that must come back as plain text. The dialog marks them in its
    // output, and UnmarkLiteralReferences below turns the marks into positions again.
    dialog.MarkLiterals = true;
    dialog.Lista_Typ->setCurrentIndex(ordered ? 0 : 1);
    // A combo box emits no change signal when it is given the index it already has, so the handler
    // is called directly to bring the dialog into line with the type set above.
    dialog.Lista_TypChange();
    dialog.PGC_Notebook->setTabEnabled(dialog.PGC_Notebook->indexOf(dialog.TAB_Def), false);
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        AnsiString before, after;
        ListInsertTexts(dialog.Core, dialog.ItemLines, before, after);
        std::vector<size_t> kept;
        // The two parts are joined before the marks are removed, so that the kept positions refer
        // to the whole text that is inserted. Unmarking each part alone would make the second
        // part's positions start again from zero.
        documents::InsertIntoActiveDocKeepingLiterals(documents::UnmarkLiteralReferences(before + after, kept), kept);
        // The remembered pair becomes the item tags, not the list tags, and changes only when the
        // dialog was accepted.
        documents::SetRememberedPair(documents::FormatTagText("<LI>", true), documents::FormatTagText("</LI>", true));
    }
    doc->RestoreBookmarkLines();
    // The callback may be unset, hence the test. It runs after a cancelled dialog as well.
    if (app::InsertFileDialogs().focusEditor) app::InsertFileDialogs().focusEditor();
}

void InsertLine() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TLiniaDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // A line has no content, so the whole tag is the first part and the second is empty.
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetEmptyTag(), "", dialog.Core.WrapPattern);
}

void InsertTable() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TTabelaDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern);
}

void InsertQuickTable() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TTabGridDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // TableText already holds the finished table, so it goes in as the first part with nothing to
    // close it.
    documents::InsertWithWrapPattern(dialog.TableText, "", dialog.Core.WrapPattern);
}

void InsertCaption() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    // The tests run from left to right and stop at the first refusal: the document must exist
    // before it is passed on, and the visual mode test is reached only when the tag is allowed.
    if (!doc || !MayInsertTag(*doc) || app::RefuseInVisualMode()) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    TCaptionDlg dialog(gOwner);
    if (model.HasSelection()) dialog.Edit_Opis->setText(SelectionForTextBox(model));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The caption takes the selection's place and is selected again, then wrapped.
    std::vector<size_t> literals;
    const AnsiString caption = TextBoxToAnsi(dialog.Edit_Opis->text(), literals);
    // As with a link, the replacement is what InsertWithWrapPattern then puts its tags around, so
    // it has to come first.
    if (model.HasSelection() || !caption.empty()) documents::ReplaceSelectionKeepingLiterals(model, caption, literals);
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern);
}

void InsertCell() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc) || app::RefuseInVisualMode()) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    TTabKomDlg dialog(gOwner);
    // The cell's content is a plain text edit, so a selection of several lines can be shown and
    // edited, unlike in the single-line box of the caption.
    if (model.HasSelection()) dialog.Edit_Tresc->setPlainText(SelectionForTextBox(model));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    std::vector<size_t> literals;
    const AnsiString content = TextBoxToAnsi(dialog.Edit_Tresc->toPlainText(), literals);
    if (model.HasSelection() || !content.empty()) documents::ReplaceSelectionKeepingLiterals(model, content, literals);
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern);
}

// A form control goes into a FORM: outside one, the user may have one made around it.
void InsertFormControl(const AnsiString& before, const AnsiString& after, const AnsiString& pattern, uint8_t escapeMode) {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc) return;
    // The visual view skips the search for a surrounding form, which works on source lines, and
    // inserts the control directly.
    if (doc->IsVisualMode()) {
        documents::InsertWithWrapPattern(before, after, pattern);
        return;
    }
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // FormPlacementAt judges the caret's line against the text of the whole document, so every
    // line is copied in order and the index in the list equals the line number.
    std::vector<AnsiString> lines;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        std::string line;
        editor::GetLineText(model, i, line);
        lines.push_back(line);
    }
    const TFormPlacement placement = FormPlacementAt(lines, model.GetCaretPoint().Y);
    if (placement == TFormPlacement::Inside) {
        documents::InsertWithWrapPattern(before, after, pattern);
        return;
    }
    if (documents::AskQuestion(documents::Txt("Informacja"),
                               documents::Txt("Każdy element formularza powinien być wstawiony pomiędzy znacznikami <FORM>.\r\n\r\n"
                                              "Czy chcesz zdefiniować znacznik <FORM>?"),
                               documents::kAskYesNo) != documents::mrYes) {
        // The user declined a form. With no form in the document the control goes in without its
        // wrap pattern; in the remaining placement the pattern is still applied.
        if (placement == TFormPlacement::NoForm) documents::InsertIntoActiveDoc(before, after);
        else documents::InsertWithWrapPattern(before, after, pattern);
        return;
    }
    TFormularzDlg form(gOwner);
    // Here the dialog defines only the form around a control that is already built, so its own
    // page for form elements is hidden. Cancelling it drops the control too.
    form.TAB_FormElem->hide();
    form.HideScriptMenu();
    if (platform::RunModal(form) != QDialog::Accepted) return;
    // The form and the control end up in one inserted text, so the form takes over the control's
    // escape mode. This has to happen before its open and close tags are built below.
    form.Core.Tag.EscapeMode = escapeMode;
    // The form's tags stand on their own lines around the control: open tag, line break, control,
    // line break, close tag.
    const AnsiString whole = form.Core.Tag.GetOpenTag() + "\r\n" + before + after + "\r\n" + form.Core.Tag.GetCloseTag();
    // With a pattern the complete block is passed as the first part, so the pattern applies to the
    // form and control together.
    if (!pattern.empty()) {
        documents::InsertWithWrapPattern(whole, "", pattern);
        return;
    }
    // The position is read before the insertion because inserting moves the caret, and the new
    // caret position is counted from here.
    const int64_t start = editor::GetSelStart(model);
    documents::InsertIntoActiveDoc(whole, "");
    // The caret right after the control's first part.
    model.ClearSelection();
    // For a text area the caret lands between its default text and the end tag, as only that tag
    // is in the second part. For a selection list, whose second part is empty, it lands right
    // after the list. The text measured must match the beginning of the inserted block.
    editor::SetSelStart(model, start + editor::PlainLength(form.Core.Tag.GetOpenTag() + "\r\n" + before));
}

void InsertForm() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TFormularzDlg dialog(gOwner);
    // The action may not exist, so the pointer is tested before its state. The click handler is
    // called by hand because setChecked does not emit the button's clicked signal.
    if (QAction* wrap = gWindow->Action("MMNU_NoWordWrap"); wrap && wrap->isChecked()) {
        dialog.BTN_Wordwrap->setChecked(true);
        dialog.BTN_WordwrapClick();
    }
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    AnsiString content = A(dialog.memo->toPlainText());
    // The edit box separates lines with LF and the document text uses CR LF. For "a\nb" the break
    // is found at 1, the CR goes in there and pushes the LF to 2, and the search goes on at 3. A
    // step of 1 would find the same LF again and never end.
    for (size_t at = 0; (at = content.find('\n', at)) != AnsiString::npos; at += 2) content.insert(at, "\r");
    AnsiString before, after;
    bool joined = false;
    // When joined comes back true, the first text alone is inserted and the wrap pattern is not
    // used; otherwise both parts go around the selection with the pattern.
    FormInsertTexts(dialog.Core, content, before, after, joined);
    if (joined) documents::InsertIntoActiveDoc(before, "");
    else documents::InsertWithWrapPattern(before, after, dialog.Core.WrapPattern);
}

void InsertSelect() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TFSelectDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The options are already part of the text, so the list is handed over whole as the first
    // part. The escape mode goes along for a form that may be made around it.
    InsertFormControl(SelectInsertText(dialog.Core, dialog.OptionLines), "", dialog.Core.WrapPattern, dialog.Core.Tag.EscapeMode);
}

void InsertTextArea() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TFTextDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The default text belongs to the first part, so it ends up between the tags and the caret can
    // be placed right behind it when a new form is made.
    InsertFormControl(dialog.Core.Tag.GetOpenTag() + dialog.DefaultText, dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern,
                      dialog.Core.Tag.EscapeMode);
}

void InsertScript() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc) || app::RefuseInVisualMode()) return;
    TSkryptDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The script block is inserted in one piece without a wrap pattern. Two global options for
    // comments and CDATA take part in building it.
    documents::InsertIntoActiveDoc(
        ScriptBlockText(dialog.Core.Tag, dialog.CommentLines(), foundation::Comments_Cdata, foundation::NoComments_Script), "");
}

void InsertEmbed() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TEmbedDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetEmptyTag(), "", dialog.Core.WrapPattern);
}

void InsertSound() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc) || app::RefuseInVisualMode()) return;
    TBgSoundDlg dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    AnsiString before, after;
    // The check box decides which form the texts take, so it is read after the dialog is accepted
    // and while it still exists.
    SoundInsertTexts(dialog.Sound, dialog.CHK_EmbedAttach->isChecked(), before, after);
    documents::InsertWithWrapPattern(before, after, dialog.Core.WrapPattern);
}

void InsertObject(bool activeX) {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TActiveXDlg dialog(gOwner);
    // The flag only preselects the class id choice; the user can still change it, and the rest of
    // the path is the same for both kinds.
    if (activeX) dialog.RAD_ClassId->setChecked(true);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    AnsiString params = A(dialog.MMO_Params->toPlainText());
    // The same change from LF to CR LF as for the content of a form.
    for (size_t at = 0; (at = params.find('\n', at)) != AnsiString::npos; at += 2) params.insert(at, "\r");
    // The parameters are placed inside the element, on the lines after its start tag, so they
    // belong to the first part.
    documents::InsertWithWrapPattern(dialog.Core.Tag.GetOpenTag() + "\r\n" + params, dialog.Core.Tag.GetCloseTag(),
                                     dialog.Core.WrapPattern);
}

void InsertParam() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    // Captures nothing and finds its parent through gOwner, so it can be copied into the callback
    // below without depending on this function's locals.
    const auto open = [] {
        TParamDlg dialog(gOwner);
        if (platform::RunModal(dialog) != QDialog::Accepted) return;
        documents::InsertWithWrapPattern(dialog.Core.Tag.GetEmptyTag(), "", dialog.Core.WrapPattern);
    };
    // In the visual view a parameter belongs only inside an APPLET or OBJECT element.
    const bool asked = documents::CheckDesignViewObject([open](bool inside) {
        if (inside) {
            open();
            return;
        }
        documents::ShowMessage(documents::TMessageKind::Warning,
                               platform::QStringToAnsi(QCoreApplication::translate("TParamDlg", "Błąd!")),
                               platform::QStringToAnsi(QCoreApplication::translate(
                                   "TParamDlg", "Dla tego elementu nie można określać parametrów!")));
    });
    // A true result means the callback takes over and decides whether the dialog opens. Only on
    // false is the dialog opened here, so that it does not appear twice.
    if (!asked) open();
}

void InsertMultimedia() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TFRM_Mutlimedia dialog(gOwner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    documents::InsertWithWrapPattern(dialog.Before, dialog.After, dialog.Core.WrapPattern);
}

// Handed on as a callback to the functions that may need consent to change the page, such as those
// that edit BODY or link into the head.
bool AskYes(const AnsiString& question) {
    return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) == documents::mrYes;
}

// The page's BODY start tag (made when missing) edited in its dialog; in the visual view
// the view's BODY element.
void EditBody() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !app::ConfirmHtmlOnlyTool()) return;
    // The visual view is tried first, with an empty function in place of a new element. If it
    // takes the command, the source must not be edited as well.
    if (documents::EditDesignViewTag("BODY", {})) return;
    // The start tag must be selected before EditTagAtCursor runs, as that works at the cursor. A
    // false result ends the command with no dialog.
    if (documents::SelectBodyStartTag(AskYes)) documents::EditTagAtCursor();
}

// In the visual view a selected element of the tag opens in its own dialog; any other
// element, and the source, get the command's new element.
void ReEditOrInsert(const char* tag, const std::function<void()>& insert) {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    // The insert function is also handed to the visual view, so after a true result it must not be
    // called here again. Without a document the call below still happens, and the insert functions
    // passed in check for one themselves.
    if (doc && doc->IsVisualMode() && documents::EditDesignViewTag(tag, insert)) return;
    insert();
}

// A style sheet or icon of the user's choice linked in the page's head.
void LinkIntoHead(bool styleSheet) {
    if (!app::IsHtmlDocument()) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Informacja"),
                               documents::Txt(styleSheet ? "Funkcji dołączania arkusza stylów do dokumentu można używać jedynie w "
                                                           "przypadku dokumentu HTML!"
                                                         : "Funkcji dołączania ikonki do dokumentu można używać jedynie w przypadku "
                                                           "dokumentu HTML!"));
        return;
    }
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc) return;
    // The document's file name is passed to the file dialog. An empty result means nothing was
    // chosen, and the page is then left as it was.
    const AnsiString chosen = foundation::ExecuteOpenDialog(
        doc->FileName,
        styleSheet ? "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*" : "Ikona (*.ico)|*.ico|Wszystkie pliki|*",
        styleSheet ? "Wybierz arkusz stylów" : "Wybierz ikonkę", gOwner);
    if (chosen.empty()) return;
    const AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (styleSheet) documents::InsertStylesheetLink(link, AskYes);
    else documents::InsertShortcutIcon(link, AskYes);
}

void InsertMap() {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc || !MayInsertTag(*doc)) return;
    TFRM_MapEdt editor(gOwner);
    if (platform::RunModal(editor) != QDialog::Accepted) return;
    // The markup goes either to the clipboard or into the document, never both.
    if (editor.CHK_Map_ToClip->isChecked()) platform::CurrentClipboard().SetText(editor.MarkupText);
    else documents::InsertIntoActiveDoc(editor.MarkupText, "");
}

// A map is re-edited whole: the selected start tag is extended to the end tag.
bool EditMap(language::TTag&, AnsiString& replacement) {
    documents::TFileObject* doc = TagDialogsInstallActiveDoc();
    if (!doc) return false;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    AnsiString plain;
    // Selection offsets count a line break as one character, so carriage returns are dropped
    // before the offset is used as an index. In "a\r\nb" the letter b is at 3, in the plain text
    // at 2.
    for (const char c : model.LineStore().GetTextStr())
        if (c != '\r') plain += c;
    const int64_t start = editor::GetSelStart(model);
    AnsiString cut;
    TFRM_MapEdt editor(gOwner);
    // The offset is checked against the plain text before the cut, as substr throws when the start
    // lies beyond the end.
    if (start >= 0 && static_cast<size_t>(start) < plain.size() && CutMapText(std::string_view(plain).substr(static_cast<size_t>(start)), cut)) {
        // The line break and indent before the end tag stay: the map is written without them.
        size_t length = cut.size();
        while (length > 0 && std::string_view(" \t\n").find(cut[length - 1]) != std::string_view::npos) --length;
        // The selection is what the new markup will replace. If the cut ends in a line break and
        // two spaces, the selection is three characters shorter, while the editor is still given
        // the full cut.
        editor::SetSelStart(model, start);
        editor::SetSelLength(model, static_cast<int64_t>(length));
        editor.ReeditMode = true;
        editor.ReeditText = cut;
    } else {
        // No end tag near: a new map goes in at the start tag, without a picture tag.
        model.ClearSelection();
        editor::SetSelStart(model, start);
        editor.FromImageDialog = true;
    }
    // False tells the caller that there is no replacement; the text is set only after acceptance,
    // as in the other editors here.
    if (platform::RunModal(editor) != QDialog::Accepted) return false;
    replacement = editor.MarkupText;
    return true;
}

void EditTag() {
    documents::EditTagAtCursor();
}

// Makes an editor for any dialog that has LoadTag and a Core.Tag. Each run creates a new dialog,
// so nothing carries over from the last tag. With empty set the replacement is the complete empty
// tag; otherwise it is the start tag alone, so the element's content and end tag are not part of
// it.
template <class Dialog>
documents::TTagEditor EditorOf(bool empty) {
    return [empty](language::TTag& tag, AnsiString& replacement) {
        Dialog dialog(gOwner);
        dialog.LoadTag(tag);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        replacement = empty ? dialog.Core.Tag.GetEmptyTag() : dialog.Core.Tag.GetOpenTag();
        return true;
    };
}

} // namespace

void InstallTagDialogs(app::TMainFormx& window) {
    // Set before any command is bound, because the functions below read these globals when they
    // run and do not capture the window.
    gOwner = &window;
    gWindow = &window;
    window.SetCommand("MainMenu_Narzedzia_Grafika", [] { ReEditOrInsert("IMG", InsertImage); });
    window.SetCommand("MainMenu_Narzedzia_Odnosnik", [] { ReEditOrInsert("A", InsertLink); });
    window.SetCommand("MMNU_Edycja_Znacznik", EditTag);
    window.SetCommand("MainMenu_Wyswietl_Mapa", [] { ReEditOrInsert("MAP", InsertMap); });
    window.SetCommand("MainMenu_Narzedzia_Lista", InsertList);
    window.SetCommand("MainMenu_Narzedzia_JS_skrypt", InsertScript);
    window.SetCommand("MainMenu_Wyswietl_Embed", [] { ReEditOrInsert("EMBED", InsertEmbed); });
    window.SetCommand("MainMenu_Wyswietl_BgSound", InsertSound);
    // InsertObject takes a flag, so it is wrapped to fit the parameterless insert function. Of its
    // three commands only this one tries to re-edit a selected element first; the other two open a
    // new one directly.
    window.SetCommand("MainMenu_Narzedzia_Inne_Java", [] { ReEditOrInsert("APPLET", [] { InsertObject(false); }); });
    window.SetCommand("MainMenu_Narzedzia_Inne_Activex", [] { InsertObject(true); });
    window.SetCommand("MMNU_Narzedzia_Inne_Object", [] { InsertObject(false); });
    window.SetCommand("MMNU_Narz_Java_Parametr", InsertParam);
    window.SetCommand("MMNU_Tools_Multimedia", InsertMultimedia);
    window.SetCommand("MMNU_Narz_Body", EditBody);
    window.SetCommand("MMNU_HTML_CSSIns", [] { LinkIntoHead(true); });
    window.SetCommand("MMNU_HTML_IconIns", [] { LinkIntoHead(false); });
    window.SetCommand("MainMenu_Narzedzia_Formularze_Form", [] { ReEditOrInsert("FORM", InsertForm); });
    window.SetCommand("MainMenu_Narzedzia_Formularze_FSelect", [] { ReEditOrInsert("SELECT", InsertSelect); });
    window.SetCommand("MainMenu_Narzedzia_Formularze_Ftext", [] { ReEditOrInsert("TEXTAREA", InsertTextArea); });
    window.SetCommand("MainMenu_Narzedzia_Tabele_Tabela", [] { ReEditOrInsert("TABLE", InsertTable); });
    window.SetCommand("MainMenu_Narzedzia_Tabele_BSzybka", InsertQuickTable);
    window.SetCommand("MainMenu_Narzedzia_Tabele_Caption", InsertCaption);
    window.SetCommand("MainMenu_Narzedzia_Tabele_Komorka", InsertCell);
    window.SetCommand("MainMenu_Narzedzia_Linia", [] { ReEditOrInsert("HR", InsertLine); });
    window.SetCommand("PopUpEdytor_Zaznaczony_Numerowana", [] { InsertListFromSelection(true); });
    window.SetCommand("PopUpEdytor_Zaznaczony_NieNumerowana", [] { InsertListFromSelection(false); });
    // The keys are tag names in upper case. Some dialogs serve two names, such as the list dialog
    // for OL and UL and the cell dialog for TD and TH.
    std::map<AnsiString, documents::TTagEditor> editors;
    // Not made by EditorOf, because the dialog can also produce a map, which must follow the
    // picture in the replacement. The image map field is switched off while an existing picture is
    // edited.
    editors["IMG"] = [](language::TTag& tag, AnsiString& replacement) {
        TGrafikaDlg dialog(gOwner);
        dialog.Label12->setEnabled(false);
        dialog.Edit_Usemap->setEnabled(false);
        dialog.LoadTag(tag);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        replacement = dialog.Core.Tag.GetEmptyTag();
        if (!dialog.MapText.empty()) replacement += "\r\n" + dialog.MapText;
        return true;
    };
    editors["A"] = EditorOf<TOdnosnikDlg>(false);
    editors["MAP"] = EditMap;
    editors["OL"] = EditorOf<TListaDlg>(false);
    editors["UL"] = EditorOf<TListaDlg>(false);
    // True is passed for HR, EMBED and PARAM, which are written as empty tags. False there would
    // give only a start tag.
    editors["HR"] = EditorOf<TLiniaDlg>(true);
    editors["TABLE"] = EditorOf<TTabelaDlg>(false);
    editors["TD"] = EditorOf<TTabKomDlg>(false);
    editors["TH"] = EditorOf<TTabKomDlg>(false);
    editors["CAPTION"] = EditorOf<TCaptionDlg>(false);
    editors["FORM"] = EditorOf<TFormularzDlg>(false);
    editors["TEXTAREA"] = EditorOf<TFTextDlg>(false);
    editors["SELECT"] = [](language::TTag& tag, AnsiString& replacement) {
        TFSelectDlg dialog(gOwner);
        dialog.LoadTag(tag);
        // From the visual view the element's options come along.
        if (const std::vector<documents::TDomOption>* options = documents::DesignViewOptions())
            dialog.LoadOptionsFromDom(*options);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        replacement = dialog.Core.Tag.GetOpenTag();
        return true;
    };
    editors["SCRIPT"] = EditorOf<TSkryptDlg>(false);
    editors["EMBED"] = EditorOf<TEmbedDlg>(true);
    editors["OBJECT"] = EditorOf<TActiveXDlg>(false);
    editors["APPLET"] = EditorOf<TActiveXDlg>(false);
    editors["PARAM"] = EditorOf<TParamDlg>(true);
    editors["BODY"] = EditorOf<TBodyDlg>(false);
    // Every other tag in the generic dialog of its attributes and events.
    editors[""] = [](language::TTag& tag, AnsiString& replacement) {
        // The dialog changes the given tag in place, so the replacement is built from that tag and
        // not from a dialog's own copy.
        if (!EditTagAttributes(tag, tag.Name, "", gOwner)) return false;
        replacement = tag.GetOpenTag();
        return true;
    };
    // The map is moved and must not be used after this line.
    documents::SetTagEditors(std::move(editors));
    InstallInsertFileDialogs(&window);
}

void UninstallTagDialogs() {
    // The file dialogs and tag editors are taken down first and the globals cleared last, since
    // the editors use gOwner as their parent.
    UninstallInsertFileDialogs();
    documents::SetTagEditors({});
    gOwner = nullptr;
    gWindow = nullptr;
}

} // namespace dialogs::ui
