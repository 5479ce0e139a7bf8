/*
 * Connects the page dialogs to the active document. A menu command checks that the document may be
 * changed, runs a dialog modally and inserts its result when it is accepted. Tag and comment
 * editors instead hand a replacement back to their caller and return false when there is none.
 * InstallPageDialogs registers these, along with the value pickers and the hooks through which the
 * dialogs ask for project and document data, and UninstallPageDialogs empties the hooks again. The
 * shared state is gWindow, the parent of most dialogs, so the commands need the installation to
 * have run.
 */
#include "program/page_dialogs_plugin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "app/document_guards.h"
#include "app/edit_commands.h"
#include "app/insert_file.h"
#include "app/ui/insight_value_pickers.h"
#include "app/preview/preview_plugin.h"
#include "app/ui/main_window.h"
#include "dialogs/date_templates.h"
#include "dialogs/meta_section.h"
#include "dialogs/ui/doctype_dialog.h"
#include "dialogs/ui/frameset_editor.h"
#include "dialogs/ui/keywords_builder_dialog.h"
#include "dialogs/ui/meta_dialog.h"
#include "dialogs/ui/embed_dialog.h"
#include "dialogs/embed_markup.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "dialogs/ui/selection_text_box.h"
#include "dialogs/ui/table_of_contents_dialog.h"
#include "documents/declared_charset.h"
#include "documents/file_objects.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "documents/get_cursor_language.h"
#include "documents/head_section.h"
#include "documents/insertion.h"
#include "editor/model/whole_text.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "documents/tag_reedit.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/dates.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"

namespace app::program {

namespace {

using dialogs::ui::A;
using dialogs::ui::QA;
using foundation::AnsiString;

// Not owned here. It is null before InstallPageDialogs and again after UninstallPageDialogs.
TMainFormx* gWindow = nullptr;

// The result may be null, so the functions below test it before they touch the document.
documents::TFileObject* ActiveDoc() { return documents::ActiveTextDocument(); }

// Handed as a callback to the checks that may need the user's consent. Only Yes counts; any other
// way of closing the question is a refusal.
bool AskYes(const AnsiString& question) {
    return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) == documents::mrYes;
}

// The null test comes first because CanInsertHtmlTag takes a reference. The check may put a
// question to the user, so it is called once per command, before the dialog opens.
bool MayInsertTag() {
    documents::TFileObject* doc = ActiveDoc();
    return doc && app::CanInsertHtmlTag(*doc, AskYes);
}

// The hook is optional: while nobody has filled it in, the focus stays where it is.
void FocusEditor() {
    if (app::InsertFileDialogs().focusEditor) app::InsertFileDialogs().focusEditor();
}

// The lines joined, put in place of the selection.
void InsertLines(const std::vector<AnsiString>& lines, bool finalBreak) {
    // With finalBreak one more line break follows the joined text, so whatever stood after the
    // caret begins on a line of its own.
    AnsiString text = language::JoinLines(lines, "\r\n");
    if (finalBreak) text += "\r\n";
    documents::InsertIntoActiveDoc(text, "");
}

// ---- META

// The META dialog on the page's META block (or at the caret when the setting keeps the
// caret where it is); the block is replaced by the result and selected.
void EditMetaSection(bool fromReedit) {
    // Called with false from the menu and with true when an existing META tag is re-edited. The
    // document is looked up again here because the re-edit path makes no check of its own.
    documents::TFileObject* doc = ActiveDoc();
    if (!doc) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // Re-editing overrides the setting: with the setting on and fromReedit true, inPlace is false
    // and the existing block is still selected and replaced.
    const bool inPlace = foundation::DoNotReposition_On_MetaBody_Insert && !fromReedit;
    // Must come before the dialog, which reads the selection made here when ReadSelection is set.
    // A false result ends the command with no dialog shown.
    if (!inPlace && !documents::SelectMetaBlock(AskYes)) return;
    dialogs::ui::TMetaDlg dialog(gWindow);
    dialog.ReadSelection = !inPlace;
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString text = language::JoinLines(dialog.ResultLines, "\r\n");
    // Taken before the insertion, which moves the caret; afterwards the start of the new block
    // could not be read back from the model.
    const int64_t start = editor::GetSelStart(model);
    documents::InsertIntoActiveDoc(text, "");
    model.ClearSelection();
    editor::SetSelStart(model, start);
    // The length comes from PlainLength, the same measure used for the shift further down, and not
    // from the byte size of the string.
    editor::SetSelLength(model, editor::PlainLength(text));
    // The XML declaration names the chosen charset.
    const AnsiString charset = dialog.ChosenCharset();
    documents::TFileObjects& list = documents::FileObjects();
    // Read after the insertion, so that it already holds the new META block. Text read earlier
    // would undo the insertion when it is written back below.
    const AnsiString whole = list.GetText(list.GetActiveIndex());
    // The search is tied to offset 0, so it asks whether the text starts with the declaration. A
    // page with even a blank before it is left alone, as is one for which no charset was chosen.
    if (!charset.empty() && whole.rfind("<?xml", 0) == 0) {
        AnsiString changed = whole;
        documents::SetXmlDeclarationEncoding(changed, charset);
        // The whole text is written back only when the declaration really changed; choosing the
        // charset it already names causes no second edit.
        if (changed != whole) {
            const int64_t selStart = editor::GetSelStart(model), selLength = editor::GetSelLength(model);
            list.SetText(list.GetActiveIndex(), changed, true);
            // The declaration stands ahead of the block, so the selection shifts by the change in
            // length. Going from "utf-8" to "iso-8859-2" adds 5 characters, and a start of 100
            // becomes 105; a shorter name moves it back. The selected length stays the same.
            editor::SetSelStart(model, selStart + editor::PlainLength(changed) - editor::PlainLength(whole));
            editor::SetSelLength(model, selLength);
        }
    }
}

// ---- DOCTYPE

void NewPageSkeleton() {
    documents::TFileObjects& list = documents::FileObjects();
    dialogs::ui::TDocTypeDlg dialog(gWindow);
    // With no document open there is no text to overwrite. The box is disabled, and the branch
    // below makes a new document whatever its state.
    if (!ActiveDoc()) dialog.CHK_NewDocOnQuickStart->setEnabled(false);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString text = language::JoinLines(dialog.SkeletonLines, "\r\n");
    // An open document with the box clear has its whole text replaced by the skeleton; otherwise a
    // new document receives it.
    if (ActiveDoc() && !dialog.CHK_NewDocOnQuickStart->isChecked()) {
        list.SetText(list.GetActiveIndex(), text, false);
    } else if (list.NewDocumentFromText(text, true)) {
        // Asked again because the active document has changed since the start of the function.
        if (documents::TFileObject* doc = ActiveDoc()) {
            editor::TCustomMemoSource& model = *doc->MemoSource;
            model.ClearSelection();
            editor::SetSelStart(model, editor::GetLinearOffset(model, {0, std::max(0, model.GetLineCount() - 1)}));
        }
    }
    FocusEditor();
}

// The tag argument is not used. The text comes from the editor's selection, so the caller must
// have the DOCTYPE selected before calling.
bool EditDoctype(language::TTag&, AnsiString& replacement) {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc) return false;
    // The visual view has no dialog for this element, so the user is told and the element stays as
    // it is.
    if (doc->IsVisualMode()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Ten element nie posiada okienka edycyjnego!"));
        return false;
    }
    dialogs::ui::TDocTypeDlg dialog(gWindow);
    dialog.ReeditMode = true;
    dialog.UkryjGore();
    dialog.Lista_Atrybuty_DocType->setEditText(QA(editor::GetSelText(*doc->MemoSource)));
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    // Taken as it stands in the edit box, whether picked from the list or typed. The replacement
    // is written only after acceptance.
    replacement = A(dialog.Lista_Atrybuty_DocType->currentText());
    return true;
}

// ---- table of contents, keywords, date

void TableOfContents() {
    // Asked before the dialog opens, so that nobody fills it in for a place where the tag is
    // refused.
    if (!MayInsertTag()) return;
    dialogs::ui::TSpisTDlg dialog(gWindow);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    InsertLines(dialog.ResultLines, true);
    FocusEditor();
}

// Asks only for an open document, without the tag check, since the result is bare keywords and not
// an element.
void KeywordsBuilder() {
    if (!ActiveDoc()) return;
    dialogs::ui::TFRM_KeywordsBuilder dialog(gWindow);
    dialog.InsertMode = 0;
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    documents::InsertIntoActiveDoc(dialog.GetCheckedKeywords(), "");
    FocusEditor();
}

void InsertDate() {
    if (!ActiveDoc()) return;
    dialogs::ui::TFRM_DateTime dialog(gWindow);
    dialog.setWindowTitle(dialogs::ui::Q("Wybierz datę"));
    dialog.LoadDateTime(QDateTime::currentDateTime());
    // In this mode the command takes ResultText, the text the dialog has made. The code insight
    // picker further down uses the same dialog but reads its DateTime value.
    dialog.UseTemplates = true;
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    documents::InsertIntoActiveDoc(dialog.ResultText, "");
    FocusEditor();
}

// ---- comments

void InsertComment() {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || app::RefuseInVisualMode()) return;
    // Paired with RestoreBookmarkLines below. The acceptance test wraps only the insertion instead
    // of returning early, so the restoring also happens after a cancel.
    doc->StoreBookmarkLines();
    dialogs::ui::TKomentarzDlg dialog(gWindow);
    if (platform::RunModal(dialog) == QDialog::Accepted)
        documents::InsertIntoActiveDocKeepingLiterals(dialog.CommentText, dialog.CommentLiterals);
    doc->RestoreBookmarkLines();
    FocusEditor();
}

// The caller receives a single string, with no room for a list of offsets. The literal references
// are therefore marked inside the text itself.
bool EditComment(const AnsiString& comment, AnsiString& replacement) {
    dialogs::ui::TKomentarzDlg dialog(gWindow);
    dialog.Reedycja(comment);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    replacement = documents::MarkLiteralReferences(dialog.CommentText, dialog.CommentLiterals);
    return true;
}

// ---- script snippets

// A statement goes in as it is inside a script; elsewhere in a SCRIPT element chosen in
// the script dialog. The references at the '&' offsets `literals` of it stay text.
void InsertJavaScriptBlock(const AnsiString& statement, const std::vector<size_t>& literals = {}) {
    const auto insert = [&literals](const AnsiString& marked) {
        if (literals.empty()) {
            documents::InsertIntoActiveDoc(marked, "");
            return;
        }
        // The offsets are worked out anew from the marks because a SCRIPT element around the
        // statement moves them. With 30 characters of markup ahead, an '&' at offset 4 of the
        // statement ends up at 34, so the original list would no longer fit.
        std::vector<size_t> kept;
        const AnsiString text = documents::UnmarkLiteralReferences(marked, kept);
        documents::InsertIntoActiveDocKeepingLiterals(text, kept);
    };
    // Marking has to happen before the statement is wrapped. Without literals the statement passes
    // through unchanged, and insert takes its short way.
    const AnsiString marked = literals.empty() ? statement : documents::MarkLiteralReferences(statement, literals);
    const int context = documents::GetCursorLanguage();
    // Both client and server script contexts count as being inside a script, where another SCRIPT
    // element would break the code.
    if (context == documents::kCursorJavaScript || context == documents::kCursorServerJScript) {
        insert(marked);
        return;
    }
    dialogs::ui::TSkryptDlg script(gWindow);
    // The statement is written into the element's body, and browsers ignore the body of a SCRIPT
    // that has a source address, so the address cannot be filled in.
    script.Edit_URL->setEnabled(false);
    script.Przycisk_URL->setEnabled(false);
    if (platform::RunModal(script) != QDialog::Accepted) return;
    insert(dialogs::ScriptStatementBlockText(script.Core.Tag, marked, foundation::Comments_Cdata, foundation::NoComments_Script));
}

void ScriptMessageBox() {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || app::RefuseInVisualMode()) return;
    dialogs::ui::TJSAlarmDlg dialog(gWindow);
    // Only an existing selection is offered as the message; without one the field keeps what the
    // dialog itself put there.
    if (doc->MemoSource->HasSelection()) dialog.Edit_Message->setText(dialogs::ui::SelectionForTextBox(*doc->MemoSource));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    InsertJavaScriptBlock(dialog.ScriptText, dialog.ScriptLiterals);
    FocusEditor();
}

void ScriptNewWindow() {
    if (!ActiveDoc() || app::RefuseInVisualMode()) return;
    dialogs::ui::TJSOknoDlg dialog(gWindow);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // No literal offsets are passed here, so the text goes in without any marking.
    InsertJavaScriptBlock(dialog.ScriptText);
    FocusEditor();
}

void NoScript() {
    if (!MayInsertTag()) return;
    dialogs::ui::TNoScriptDlg dialog(gWindow);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Both tags go through FormatTagText, so they come out in the same style, while the text
    // between them is left as entered. It is all one string and therefore one insertion.
    documents::InsertIntoActiveDoc(documents::FormatTagText("<NOSCRIPT>", false) + dialog.NoScriptText +
                                       documents::FormatTagText("</NOSCRIPT>", false),
                                   "");
    FocusEditor();
}

// ---- tables

void TableSkeleton() {
    if (!MayInsertTag()) return;
    dialogs::ui::TTabSzybkDlg dialog(gWindow);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    InsertLines(dialog.SkeletonTableLines, true);
    FocusEditor();
}

void TextToTable() {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || app::RefuseInVisualMode()) return;
    // Stored before the insertion and restored on both outcomes, as in InsertComment.
    doc->StoreBookmarkLines();
    dialogs::ui::TFRM_TextToTable dialog(gWindow);
    editor::TCustomMemoSource& model = *doc->MemoSource;
    if (model.HasSelection()) {
        // The references the page holds as text go through the table's making marked.
        const AnsiString selected = editor::GetSelText(model);
        const editor::TRect r = model.GetSelectionRect();
        // The references are located by walking the page from the top left corner of the
        // selection. That matches the selected text only when it is one continuous run, as in a
        // stream selection; other kinds go in unmarked.
        dialog.SourceText = model.SelectionType() == editor::stStreamSel
                                ? documents::MarkLiteralReferences(selected, editor::LiteralReferencesIn(model, {r.Left, r.Top}, selected))
                                : selected;
    }
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        // The table's markup has moved the references, so their offsets are read from the marks in
        // the finished text, not carried over from the selection.
        std::vector<size_t> literals;
        const AnsiString table = documents::UnmarkLiteralReferences(dialog.TableText, literals);
        documents::InsertIntoActiveDocKeepingLiterals(table, literals, documents::FormatTagText("<td>", false),
                                                      documents::FormatTagText("</td>", false));
    }
    doc->RestoreBookmarkLines();
    FocusEditor();
}

} // namespace

// The hooks are asked each time a dialog needs data, so they see the projects and the document as
// they are then, not as they were at installation.
void InstallPageDialogs(TMainFormx& window) {
    // The frameset editor's META button: the META dialog over the page's head lines.
    dialogs::ui::FramesMetaHook() = [](AnsiString& metaText, AnsiString& title, QWidget* owner) {
        // Parented to the window that asks, not to gWindow, so that it opens over the frameset
        // editor.
        dialogs::ui::TMetaDlg meta(owner);
        // The lines come from the caller through ExternalMeta. The selection in the active
        // document has nothing to do with them and must not be read.
        meta.ReadSelection = false;
        meta.HideOkDropDown();
        meta.ExternalMode = true;
        meta.ExternalMeta = metaText;
        meta.EDT_Title->setText(platform::AnsiToQStringDecodingRefs(title));
        // Both references are written only after this point, so a cancel leaves the caller's lines
        // and title untouched.
        if (platform::RunModal(meta) != QDialog::Accepted) return false;
        AnsiString lines;
        // The break goes in front of each line but the first: "a" and "b" become "a", a break,
        // "b", with none at the end.
        for (const AnsiString& line : meta.ResultLines) lines += (lines.empty() ? "" : "\r\n") + line;
        metaText = lines;
        title = platform::QStringToAnsi(meta.EDT_Title->text());
        return true;
    };
    gWindow = &window;
    // The META lines live in the head, which the visual view does not show: the source
    // takes the command.
    window.SetCommand("MMNU_Narz_Meta", [&window] {
        // Both checks run before the view is switched, so a refusal leaves the user in the visual
        // view.
        if (!ActiveDoc() || !app::ConfirmHtmlOnlyTool()) return;
        // The edit is passed on as a callback, to run once the source view is there. It captures
        // nothing and looks the document up itself, so it does not rely on this command still
        // running.
        app::LeaveVisualMode(window, [] {
            EditMetaSection(false);
            FocusEditor();
        });
    });
    window.SetCommand("MainMenu_Narzedzia_DocType", NewPageSkeleton);
    window.SetCommand("MMNU_Narzedzia_Inne_SpisTresci", TableOfContents);
    window.SetCommand("ACT_KeywordBuilder", KeywordsBuilder);
    window.SetCommand("MainMenu_Data", InsertDate);
    window.SetCommand("MainMenu_Narzedzia_Komentarz", InsertComment);
    // The selection becomes the comment's text (the dialog takes it).
    window.SetCommand("PMNU_Zaznaczony_Komentarz", InsertComment);
    window.SetCommand("MainMenu_Narzedzia_JS_alert", ScriptMessageBox);
    window.SetCommand("MMNU_Narz_Java_Okno", ScriptNewWindow);
    window.SetCommand("MMNU_Tools_JS_NoScript", NoScript);
    window.SetCommand("MainMenu_Narzedzia_Tabele_Szybka", TableSkeleton);
    window.SetCommand("PPMNU_E_Sel_Table", TextToTable);
    documents::SetTagEditor("META", [](language::TTag&, AnsiString&) {
        // The whole block is edited: the command selects and replaces it itself.
        EditMetaSection(true);
        // The replacement was not filled in, so the result is the same as for a cancelled editor:
        // the caller has nothing to put in.
        return false;
    });
    documents::SetTagEditor("!DOCTYPE", EditDoctype);
    documents::SetCommentEditor(EditComment);
    // Code insight's pickers: the keywords of a META tag's content, a date and time.
    app::SetInsightValuePicker("VALUE-SELECT-KEYWORDSBUILDER", [](const AnsiString&, QWidget* owner) -> std::optional<AnsiString> {
        dialogs::ui::TFRM_KeywordsBuilder dialog(owner);
        // No value at all means cancelled, which differs from an empty string when the dialog is
        // accepted with no keyword checked.
        if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.GetCheckedKeywords();
    });
    app::SetInsightValuePicker("VALUE-SELECT-DATETIME", [](const AnsiString& current, QWidget* owner) -> std::optional<AnsiString> {
        // The attribute's own moment, when it holds one; a value that is no ISO moment is
        // reported and the present moment offered instead.
        QDateTime start = QDateTime::currentDateTime();
        // Decoding throws on a malformed value. The assignment to start comes last, so after a
        // failure it still holds the present moment.
        try {
            const foundation::DateTimeParts p = foundation::DecodeDateTime(foundation::Iso8601ToDateTime(current));
            start = QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
        } catch (const std::exception&) {
            // Only a value with something in it is reported. An empty or blank attribute that
            // cannot be decoded leads straight to the dialog, with no warning.
            if (current.find_first_not_of(" \t\r\n") != AnsiString::npos)
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                           "Edytowane pole nie zawiera daty w poprawnym formacie ISO!", owner);
        }
        dialogs::ui::TFRM_DateTime dialog(owner);
        dialog.LoadDateTime(start);
        if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        const QDateTime& d = dialog.DateTime;
        // Precision ends at whole seconds: the last field is set to 0, so the fraction in the
        // present moment does not reach the attribute.
        const foundation::DateTimeParts parts{d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                              d.time().minute(), d.time().second(), 0};
        return foundation::DateTimeToIso8601(foundation::EncodeDateTime(parts));
    });

    dialogs::ui::SetMetaProjectsHook([] {
        std::vector<dialogs::ui::TMetaProject> list;
        const projects::TProject* active = projects::ActiveProject();
        for (int i = 0; i < projects::ProjectList().GetCount(); ++i) {
            const projects::TProject* p = projects::ProjectList().GetProject(i);
            // The active project is recognised by its pointer, not its name, so two projects of
            // the same name are told apart. With none active the pointer is null and no entry is
            // marked.
            list.push_back({p->Name, p->MetaInfo, p->DefaultDocTitle, p == active});
        }
        return list;
    });
    dialogs::ui::SetDoctypeProjectHook([]() -> std::optional<dialogs::ui::TDoctypeProject> {
        const projects::TProject* p = projects::ActiveProject();
        // No value tells the dialog that no project is active, as distinct from a project whose
        // settings are empty.
        if (!p) return std::nullopt;
        return dialogs::ui::TDoctypeProject{p->DefaultProjectLanguage, p->MetaInfo, p->SmallTags};
    });
    dialogs::ui::SetKeywordProjects({[] {
                                         std::vector<AnsiString> names;
                                         for (int i = 0; i < projects::ProjectList().GetCount(); ++i)
                                             names.push_back(projects::ProjectList().GetProjectName(i));
                                         return names;
                                     },
                                     [] {
                                         const projects::TProject* p = projects::ActiveProject();
                                         // Here an empty name stands for having no active project.
                                         return p ? p->Name : AnsiString();
                                     },
                                     [](const AnsiString& name, const AnsiString& masks, std::vector<AnsiString>& files) {
                                         return projects::ListProjectFiles(projects::ProjectList(), name, masks, {}, files);
                                     }});
    // Two sources for the comment dialog: the headers of the projects in the list, and the header
    // of the active document, filled in place.
    dialogs::ui::SetCommentSources({[] {
                                        std::vector<dialogs::TProjectHeader> list;
                                        for (int i = 0; i < projects::ProjectList().GetCount(); ++i) {
                                            const projects::TProject* p = projects::ProjectList().GetProject(i);
                                            list.push_back({p->Name, p->RootDir, p->Description});
                                        }
                                        return list;
                                    },
                                    [](dialogs::TDocumentHeader& header) {
                                        documents::TFileObject* doc = ActiveDoc();
                                        // The header is not touched when false is returned.
                                        if (!doc) return false;
                                        documents::TFileObjects& list = documents::FileObjects();
                                        // Taken from the document list and not from the file on
                                        // disk, so the title and the size below include changes
                                        // not saved yet.
                                        const AnsiString text = list.GetText(list.GetActiveIndex());
                                        header.FileName = doc->FileName;
                                        header.Title = documents::GetPageTitle(text);
                                        header.Author = foundation::AuthorName;
                                        header.Status = doc->Status;
                                        header.Size = static_cast<long long>(editor::PlainLength(text));
                                        const QDateTime now = QDateTime::currentDateTime();
                                        // This is the moment of the call, not the file's time
                                        // stamp. The date follows the system's short format, while
                                        // the time has a fixed 24-hour form.
                                        header.Modified = A(QLocale::system().toString(now.date(), QLocale::ShortFormat) + " " +
                                                            now.time().toString("HH:mm:ss"));
                                        header.Notes = doc->Comment;
                                        // Tasks are appended to those the header already holds, so
                                        // the caller should pass a fresh one.
                                        for (const auto& item : doc->TodoItems) header.Tasks.push_back({item->Name, item->Description});
                                        return true;
                                    }});
}

// gWindow is cleared last, after the tag and comment editors that use it as the parent of their
// dialogs have been taken out.
void UninstallPageDialogs() {
    dialogs::ui::FramesMetaHook() = {};
    app::SetInsightValuePicker("VALUE-SELECT-KEYWORDSBUILDER", {});
    app::SetInsightValuePicker("VALUE-SELECT-DATETIME", {});
    dialogs::ui::SetCommentSources({});
    dialogs::ui::SetKeywordProjects({});
    dialogs::ui::SetDoctypeProjectHook({});
    dialogs::ui::SetMetaProjectsHook({});
    documents::SetCommentEditor({});
    documents::SetTagEditor("META", {});
    documents::SetTagEditor("!DOCTYPE", {});
    gWindow = nullptr;
}

} // namespace app::program
