// The templates panel's preview and use (TMacroCodeFrame): the preview page, the variables and
// blocks of the selected template, and its insertion or a new document from it.
#include "tools/ui/templates_panel.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "app/file_dialog_filters.h"
#include "app/text_utilities.h"
#include "documents/declared_charset.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/text_replace.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/replace_file_question.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "tools/macro_hot_keys.h"
#include "tools/ui/template_variable_rows.h"
#include "tools/ui/templates_panel_shared.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

// Display data for one template type. sourceView points at the global option instead of copying
// it, so the static table in TypeOf follows a setting changed while the program runs.
struct TypeInfo {
    const char* caption;
    const bool* sourceView;
};

// The position in the table is the number GetMacroType returns, so the order must not change:
// BuildPreviewHtml tests for 5 and 9, BTN_InsertMacroClick for 8. A number outside the table is
// clamped to its nearest end, -1 to entry 0 and 12 to entry 9.
const TypeInfo& TypeOf(int type) {
    static const TypeInfo kTypes[] = {
        {"Szablon", &foundation::MacroCode_SrcPrv_MacroCode},
        {"Skrypt JavaScript", &foundation::MacroCode_SrcPrv_JavaScript},
        {"Skrypt JScript", &foundation::MacroCode_SrcPrv_JScript},
        {"Skrypt VBScript", &foundation::MacroCode_SrcPrv_VBScript},
        {"Skrypt PHP", &foundation::MacroCode_SrcPrv_PHP},
        {"Skrypt PERL", &foundation::MacroCode_SrcPrv_Perl},
        {"Kod obrazka", &foundation::MacroCode_SrcPrv_Image},
        {"Kod obiektu", &foundation::MacroCode_SrcPrv_Object},
        {"Szablon nowego dokumentu", &foundation::MacroCode_SrcPrv_Template},
        {"Znak specjalny", &foundation::MacroCode_SrcPrv_SpecChar},
    };
    return kTypes[std::clamp(type, 0, 9)];
}

} // namespace

// ---- preview ----

void TMacroCodeFrame::ShowPreviewArea(bool show) {
    // The user's option wins over the caller: with the preview switched off, both panels stay
    // hidden even for show = true.
    const bool on = show && foundation::MacroCode_ShowPreview;
    PNL_Info->setVisible(on);
    PNL_PreviewW->setVisible(on);
}

AnsiString TMacroCodeFrame::PreviewFilePath() const { return foundation::GetTempDir() + "~vrltmp.htm"; }

// True means that no old preview file is in the way, so a missing file counts as success. A file
// that can't be removed gives false through the error code, without an exception, and
// RefreshPreview then writes no new page.
bool TMacroCodeFrame::DeletePreviewFile() {
    const AnsiString path = PreviewFilePath();
    if (!foundation::FileExistsSafe(path)) return true;
    std::error_code ec;
    return fs::remove(fs::path(platform::AnsiToNativePath(path)), ec);
}

// Describes the template open in MacroCode, so it has to be opened first. The result is UTF-8
// although its type is AnsiString; a caller must decode it as RefreshPreview does, with fromUtf8.
AnsiString TMacroCodeFrame::BuildInfoText() {
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    const uint16_t hotKey = keys.GetHotKey(MacroCode.GetFileName(), MacroCode.GetName());
    // The label text is built with HTML tags, so a name such as "a<b" has to be escaped or it
    // would be read as markup.
    const std::string name = platform::AnsiToQString(MacroCode.GetName()).toHtmlEscaped().toStdString();
    std::string text = "Nazwa:";
    if (hotKey)
        text += " <B>" + name + " (" + platform::AnsiToQString(HotKeyToText(hotKey)).toStdString() + ")</B>";
    else
        text += " <B>" + name + "</B>";
    const int type = MacroCode.GetMacroType();
    // The range is checked here because TypeOf clamps: without the test, an unknown type would be
    // shown under the caption of entry 0 or 9.
    if (type >= 0 && type <= 9) text += std::string("<BR>") + "Typ szablonu:" + " <B>" + TypeOf(type).caption + "</B>";
    return text;  // UTF-8
}

// Joins the parts as they would stand in a document. An empty center is filled with a sample text
// if the option asks for it, so that a pair of tags around nothing still shows its effect.
AnsiString TMacroCodeFrame::BuildPreviewSource() {
    const AnsiString center = MacroCode.GetCenter();
    if (!center.empty()) return MacroCode.GetLeftSide() + center + MacroCode.GetRightSide();
    if (foundation::MacroCodeSampleText)
        return MacroCode.GetLeftSide() + Ansi("Przykładowy tekst") + MacroCode.GetRightSide();
    return MacroCode.GetLeftSide() + MacroCode.GetRightSide();
}

// Builds the page in layers: the note for special characters, the source, an html and body frame
// if there is none, the base address, and last the encoding. The encoding step must stay last, as
// it converts the bytes of everything added before it.
AnsiString TMacroCodeFrame::BuildPreviewHtml() {
    AnsiString text;
    if (MacroCode.GetMacroType() == 9)
        text = Ansi("Znaki specjalne są poprawnie wyświetlane tylko dla odpowiednich stron kodowych") + "<BR>";
    text += BuildPreviewSource();
    // Type 5 is left without a frame, whatever it contains. For the others the search runs on a
    // lower-case copy, so "<HTML>" in the template also counts as a frame of its own.
    if (MacroCode.GetMacroType() != 5 && language::LowerText(text).find("<html>") == AnsiString::npos)
        text = "<html><body>\r\n\r\n" + text + "\r\n\r\n" + "</body></html>";
    // Relative references of the template resolve against its own folder.
    const QString base = QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(foundation::FolderOf(MacroCode.GetFileName())))
                             .toString(QUrl::FullyEncoded);
    text = "<base href=\"" + A(base) + "\">" + text;
    // A template that already declares its content type keeps its declaration and its bytes.
    // Otherwise utf-8 is declared and the text is converted to match; doing one without the other
    // would garble the Polish letters.
    if (text.find("content=\"text/html; ") == AnsiString::npos) {
        documents::SetDeclaredEncoding(text, "utf-8");
        return foundation::EncodeToEncoding(text, foundation::kEncUtf8);
    }
    return text;
}

// Works in two directions. While the refresh timer runs, the variables page is open or rows exist,
// the inspector holds the user's entries and they go into the freshly opened template. Otherwise
// the rows are built from the template. Rows left from another template therefore prevent a
// rebuild and must be cleared before its successor is shown.
void TMacroCodeFrame::FillVariables() {
    if (TIM_RefreshPrev->isActive() || Tab_Makro->currentIndex() == 1 || INS_Variables->rowCount() > 0) {
        for (int row = 0; row < INS_Variables->rowCount(); ++row) {
            // Rows and variables are matched by name, not by position; a row whose name the open
            // template doesn't have is skipped.
            const int index = MacroCode.IndexOfVariable(INS_Variables->RowName(row));
            if (index < 0) continue;
            // Colors are kept in the template as decimal text, so the number from the row is
            // converted first.
            if (INS_Variables->RowKind(row) == vkColor)
                MacroCode.SetVariableValue(index, std::to_string(INS_Variables->RowColor(row)));
            else
                MacroCode.SetVariableValue(index, INS_Variables->RowText(row));
        }
        return;
    }
    INS_Variables->ClearRows();
    for (int i = 0; i < MacroCode.GetVariablesCount(); ++i) {
        const uint8_t kind = MacroCode.GetVariableType(i);
        AnsiString value = MacroCode.GetVariableValue(i, kind == vkColor);
        QStringList items;
        // A list variable carries its choices as lines of its value. "left\r\ncenter\r\nright"
        // gives three items and the starting value "left"; a value without a line break is taken
        // as it is, with no items.
        if (kind == vkList && value.find('\r') != AnsiString::npos) {
            items = Q(value).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            value = items.isEmpty() ? AnsiString() : A(items.front());
        }
        INS_Variables->AddRow(MacroCode.GetVariableName(i), kind, MacroCode.GetVariableHidden(i), value, items);
    }
}

// Follows the same two-way scheme as FillVariables: existing check marks are written into the
// reopened template, and the list is built from the template only when it is empty and the refresh
// timer is idle.
void TMacroCodeFrame::FillBlocks() {
    if (TIM_RefreshPrev->isActive() || LST_Blocks->count() > 0) {
        for (int i = 0; i < LST_Blocks->count(); ++i) {
            const QListWidgetItem* item = LST_Blocks->item(i);
            const int index = MacroCode.IndexOfBlock(A(item->text()));
            if (index >= 0) MacroCode.SetBlockActive(index, item->checkState() == Qt::Checked);
        }
        return;
    }
    // Setting flags, check states and data on an item that is already in the list emits
    // itemChanged; without the blocker, filling the list would look like a series of user clicks.
    const QSignalBlocker block(LST_Blocks);
    LST_Blocks->clear();
    for (int i = 0; i < MacroCode.GetBlocksCount(); ++i) {
        auto* item = new QListWidgetItem(Q(MacroCode.GetBlockName(i)), LST_Blocks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(MacroCode.GetBlockActive(i) ? Qt::Checked : Qt::Unchecked);
        // The whole block text travels with the item, while the tooltip gets just its first 50
        // characters.
        item->setData(kPanelBlockTextRole, QByteArray::fromStdString(MacroCode.GetBlockValue(i)));
        item->setToolTip(Q(MacroCode.GetBlockValue(i).substr(0, 50)));
    }
}

// Brings the right side of the panel in line with the selected item. A folder or no selection
// hides everything, a page template is shown straight from its own file, and any other template is
// opened in MacroCode, given the inspector's values and blocks, and then rendered through the
// temporary preview file.
void TMacroCodeFrame::RefreshPreview() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) {
        TAB_Templates->setVisible(false);
        LBL_TagInfo->clear();
        ShowPreviewArea(false);
        BTN_InsertMacro->setEnabled(false);
        BTN_SetDefTemplate->setEnabled(false);
        return;
    }
    // MacroCode isn't touched in this branch, so it still holds the template opened before. Code
    // that runs later must test the selected item before it relies on MacroCode.
    if (IsPageTemplateItem(item)) {
        TAB_Templates->setVisible(false);
        LBL_TagInfo->clear();
        BTN_InsertMacro->setEnabled(true);
        BTN_SetDefTemplate->setEnabled(true);
        ShowPreviewArea(true);
        // Has to follow ShowPreviewArea(true), which makes this panel visible together with the
        // preview.
        PNL_Info->setVisible(false);
        try {
            TSM->setPlainText(platform::AnsiToQStringDecodingRefs(app::LoadTextDecoded(PathOf(item))));
        } catch (const std::exception&) {
            TSM->clear();
        }
        if (!CHK_ShowSRC->isChecked() && browserAvailable_ &&
            !browser_.show(platform::AnsiToQStringDecodingRefs(PathOf(item))) && OnMSIECreateErrorEvent)
            OnMSIECreateErrorEvent();
        return;
    }
    // Reopening discards values set in memory earlier, which is why the inspector's entries are
    // written back below, before the source is built.
    MacroCode.CloseCurrent();
    MacroCode.OpenCurrent(PathOf(item));
    LBL_TagInfo->setText(QString::fromUtf8(BuildInfoText().c_str()));
    BTN_InsertMacro->setEnabled(true);
    BTN_SetDefTemplate->setEnabled(true);
    ShowPreviewArea(true);
    const bool variables = MacroCode.GetVariablesCount() > 0, blocks = MacroCode.GetBlocksCount() > 0;
    TAB_Templates->setVisible(variables || blocks);
    TAB_Templates->setTabVisible(1, variables);
    TAB_Templates->setTabVisible(2, blocks);
    // Both fills must come before BuildPreviewSource, or the preview would show the template's own
    // values instead of those the user entered.
    if (variables) FillVariables();
    if (blocks) FillBlocks();
    TSM->setPlainText(platform::AnsiToQStringDecodingRefs(BuildPreviewSource()));
    // Without a browser the source is the only view left, so the box is checked and locked.
    if (!browserAvailable_) {
        CHK_ShowSRC->setChecked(true);
        CHK_ShowSRC->setEnabled(false);
        return;
    }
    // The source text is already set at this point; the temporary page is written just for the
    // browser.
    if (CHK_ShowSRC->isChecked()) return;
    const AnsiString page = BuildPreviewHtml();
    // If the old file can't be deleted, nothing is written and the browser isn't called, so it
    // goes on showing what it had.
    if (DeletePreviewFile()) {
        foundation::SaveStringToFile(PreviewFilePath(), page, false);
        if (!browser_.show(platform::AnsiToQStringDecodingRefs(PreviewFilePath())) && OnMSIECreateErrorEvent)
            OnMSIECreateErrorEvent();
    }
}

// Chooses between the source and the browser page. It reads the type from MacroCode, so the
// selected template must already be open there.
void TMacroCodeFrame::ApplySourceViewOption() {
    QTreeWidgetItem* item = SelectedItem();
    if (item && item->data(0, kKindRole).toInt() == 1 && *TypeOf(MacroCode.GetMacroType()).sourceView) {
        // The box is set by the program here, not by the user; its signal is held back so that
        // this doesn't start another change of view.
        const QSignalBlocker block(CHK_ShowSRC);
        CHK_ShowSRC->setChecked(true);
    }
    if (CHK_ShowSRC->isChecked() || !browserAvailable_) {
        previewPages->setCurrentWidget(TSM);
        DeletePreviewFile();
        BTN_ShowBigPreview->setEnabled(false);
    } else {
        previewPages->setCurrentWidget(browser_.widget);
        BTN_ShowBigPreview->setEnabled(true);
        const QSignalBlocker block(CHK_ShowSRC);
        // RefreshPreview leaves out the temporary page while the source is shown, so the page has
        // to be produced now that the browser comes to the front.
        RefreshPreview();
    }
}

// ---- use ----

void TMacroCodeFrame::SetCheckedInsertButton(TInsertChecked mode) {
    // Without the option the call changes nothing: checked_ keeps its value, so the Insert button
    // stays with the mode it had, whichever action was used last.
    if (!foundation::RememberLastUsedInsert) return;
    checked_ = mode;
    for (QAction* a : modes_->actions())
        if (a->data().toInt() == mode) a->setChecked(true);
    foundation::MacroCodeInsertStyle = mode;
}

// A page template is a whole document, so the three insertions are off for it and just the new
// document remains. An unassigned openDocumentCount counts as no open document.
void TMacroCodeFrame::UpdateInsertActions() {
    const bool documents = openDocumentCount && openDocumentCount() > 0;
    const bool page = IsPageTemplateItem(SelectedItem());
    ACT_InsertToDoc->setEnabled(documents && !page);
    ACT_InsertToDoc_NoCenter->setEnabled(documents && !page);
    ACT_InsertLeftHead->setEnabled(documents && !page);
    ACT_CreateNewDoc->setEnabled(true);
    // The check marks the mode in use, not the item just clicked.
    for (QAction* a : modes_->actions()) a->setChecked(foundation::RememberLastUsedInsert && a->data().toInt() == checked_);
}

// Runs in four steps: plain values, file references, file copies, block states. Mode 0 bases
// references on the active document, mode 1 on newDocPath. The only way to get false is to refuse
// the question about an unsaved document, which belongs to mode 0; with mode 1 the result is true
// even if a file is missing or a copy fails.
bool TMacroCodeFrame::ApplyVariables(int mode, const AnsiString& newDocPath) {
    for (int row = 0; row < INS_Variables->rowCount(); ++row) {
        const int index = MacroCode.IndexOfVariable(INS_Variables->RowName(row));
        if (index < 0) continue;
        const uint8_t kind = INS_Variables->RowKind(row);
        if (kind == vkColor)
            MacroCode.SetVariableValue(index, std::to_string(INS_Variables->RowColor(row)));
        else if (kind != vkDocLink && kind != vkImageLink)
            MacroCode.SetVariableValue(index, INS_Variables->RowText(row));
    }
    // Copies are collected first and made after the loop, when each reference has its final value,
    // so refusing the question leaves no files behind.
    std::vector<std::pair<AnsiString, AnsiString>> copies;
    const AnsiString documentFile = activeDocumentFile ? activeDocumentFile() : AnsiString();
    for (int index = 0; index < MacroCode.GetVariablesCount(); ++index) {
        const uint8_t kind = MacroCode.GetVariableType(index);
        if (kind != vkDocLink && kind != vkImageLink) continue;
        const int row = INS_Variables->FindRow(MacroCode.GetVariableName(index));
        // The inspector's row has priority; the template's own value serves when there is no row
        // for the variable.
        const AnsiString entered = row >= 0 ? INS_Variables->RowText(row) : MacroCode.GetVariableValue(index, true);
        MacroCode.SetVariableValue(index, entered);
        // The expansion setting stays in MacroCode, so it is on just for this one reading. Left
        // on, it would also affect the parts read for the insertion.
        MacroCode.SetExpandRelativePaths(true);
        const AnsiString resolved = MacroCode.GetVariableValue(index, false);
        MacroCode.SetExpandRelativePaths(false);
        AnsiString value;
        bool keepCase = false;
        const bool isUrl = resolved.find("://") != AnsiString::npos;
        // The order of the cases matters: this option is tested before the document's file, so
        // with it an unsaved document raises no question.
        if (mode == 0 && foundation::MacroCodeImgRelative) {
            value = isUrl ? resolved : foundation::MakeLinkFromPath(resolved, false);
            keepCase = true;
        } else if (mode == 0 && !foundation::FileExistsSafe(documentFile)) {
            if (foundation::AskQuestionDlg("",
                                           "Dokument nie został jeszcze zapisany! Nie można wstawić ścieżki do grafiki w postaci nazwy pliku! "
                                           "Wstawiona zostanie ścieżka bezwzględna! Czy chcesz kontynuować?",
                                           foundation::kAskYesNo, this) != 1)
                return false;
            value = resolved;
            keepCase = true;
        } else if (mode == 0 || !newDocPath.empty()) {
            // From here on the target document has a known place. With copying switched off,
            // "C:\img\logo.gif" becomes just "logo.gif", and the file itself is not touched.
            const AnsiString baseFolder = foundation::FolderOf(mode == 0 ? documentFile : newDocPath);
            if (!foundation::MacroCodeIMGCopyToDoc) {
                value = foundation::ExtractUrlFileName(foundation::ReplaceCharCopy(resolved, '\\', '/'));
            } else if (isUrl || foundation::FileExistsSafe(resolved)) {
                // Starts from the entered text, not the resolved path, to keep subfolders.
                // "img\logo.gif" becomes "img/logo.gif" and is copied into img below the
                // document's folder; "C:\pics\logo.gif" contains a colon and is cut to "logo.gif".
                // A web address is kept whole and nothing is copied for it.
                value = foundation::ReplaceCharCopy(entered, '\\', '/');
                if (!isUrl) {
                    // Only a path below the document's folder is kept; anything else is
                    // copied beside the document under its file name.
                    if (value.find(':') != AnsiString::npos || value.empty() || value.front() == '/' ||
                        value.find("..") != AnsiString::npos)
                        value = foundation::ExtractUrlFileName(value);
                    copies.emplace_back(resolved, baseFolder + value);
                }
            } else {
                const AnsiString folder = foundation::FolderOf(resolved);
                foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                           "Plik \"" + platform::AnsiToQString(foundation::ExtractUrlFileName(resolved)).toStdString() +
                                               "\", który powinien być skopiowany do folderu z dokumentem, nie istnieje w miejscu "
                                               "wskazywanym przez szablon, czyli folderze \"" +
                                               platform::AnsiToQString(folder).toStdString() + "\"!",
                                           this);
                value = entered;  // the template's own text stays
                keepCase = true;
            }
        } else {
            // Reached in mode 1 without a path: an insertion into the HEAD, or a new document
            // whose place wasn't chosen. With no folder to refer to, the bare file name is used.
            value = foundation::ExtractUrlFileName(foundation::ReplaceCharCopy(resolved, '\\', '/'));
        }
        // The option turns "Logo.GIF" into "logo.gif". Results of MakeLinkFromPath, absolute paths
        // and the text kept for a missing file are exempt through keepCase.
        if (!keepCase && foundation::Links_small_caps) value = language::LowerText(value);
        MacroCode.SetVariableValue(index, value);
    }
    foundation::TReplaceFileQuestion replace(this);
    for (const auto& [source, target] : copies) {
        std::error_code ec;
        // A kept subfolder such as img may not exist yet beside the document and has to be made
        // before the copy.
        fs::create_directories(fs::path(platform::AnsiToNativePath(foundation::FolderOf(target))), ec);
        // The tests run from cheap to costly: a file that is its own target or already has the
        // same contents is passed over silently, and the user is asked only about a target that
        // differs.
        if (source == target || (foundation::FileExistsSafe(target) &&
                                 (foundation::SameFileContents(source, target) || !replace(target))))
            continue;
        try {
            foundation::CopyFileAtomically(source, target);
        } catch (const foundation::Error& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        }
    }
    // The callers reopen the template before this method, which brings back its own block states,
    // so the check marks have to be applied again.
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        const QListWidgetItem* item = LST_Blocks->item(i);
        const int index = MacroCode.IndexOfBlock(A(item->text()));
        if (index >= 0) MacroCode.SetBlockActive(index, item->checkState() == Qt::Checked);
    }
    return true;
}

// Common path of the three insertions. The template is opened afresh, so that values changed by an
// earlier use, such as rewritten references, don't carry over into this one.
void TMacroCodeFrame::RunMode(TInsertChecked mode) {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    if (!openDocumentCount || openDocumentCount() < 1) return;
    MacroCode.CloseCurrent();
    const bool page = IsPageTemplateItem(item);
    // A page template used as a template has empty parts.
    MacroCode.OpenCurrent(page ? AnsiString() : PathOf(item));
    // The HEAD insertion passes mode 1 with no path, so its references end up as bare file names,
    // without a question and without copies.
    if (!ApplyVariables(mode == ichInsertLeftHead ? 1 : 0, {})) return;
    const AnsiString left = MacroCode.GetLeftSideMarked(), center = MacroCode.GetCenterMarked(),
                     right = MacroCode.GetRightSideMarked();
    switch (mode) {
    case ichInsert:
        if (OnInsertMacroCodeEvent) OnInsertMacroCodeEvent(left, center, right);
        break;
    case ichInsertNoCenter:
        if (OnInsertMacroCode_NoCenterEvent) OnInsertMacroCode_NoCenterEvent(left, right);
        break;
    case ichInsertLeftHead:
        if (OnInsertMacroCodeLeftHeadEvent) OnInsertMacroCodeLeftHeadEvent(left, center, right);
        break;
    default:
        break;
    }
    // Reached after the event, so a cancelled insertion doesn't change the remembered mode.
    SetCheckedInsertButton(mode);
}

void TMacroCodeFrame::ACT_InsertToDocExecute() { RunMode(ichInsert); }
void TMacroCodeFrame::ACT_InsertToDoc_NoCenterExecute() { RunMode(ichInsertNoCenter); }
void TMacroCodeFrame::ACT_InsertLeftHeadExecute() { RunMode(ichInsertLeftHead); }

// The place of the document is settled before the template is processed, because references and
// copied files depend on it. An open document isn't needed, unlike in RunMode.
void TMacroCodeFrame::ACT_CreateNewDocExecute() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    AnsiString ext = foundation::HTML_Files_Ext.empty() ? AnsiString("html") : foundation::HTML_Files_Ext;
    AnsiString proposal = foundation::ReplaceCharCopy(A(item->text(0)), ' ', '_');
    // Only a page template loses its ending: "My page.htm" is proposed as "My_page.html" when the
    // extension is html, while a template named "Intro 1.2" keeps its dot and becomes
    // "Intro_1.2.html".
    if (const size_t dot = proposal.rfind('.'); dot != AnsiString::npos && IsPageTemplateItem(item)) proposal.erase(dot);
    proposal = foundation::GetActiveDocFolder() + proposal + "." + ext;
    AnsiString path;
    for (;;) {
        // Each round starts from the proposal again, whatever the last dialog left in the
        // variable.
        AnsiString chosen = proposal;
        if (foundation::ExecuteSaveAsDialog("", platform::AnsiToQStringDecodingRefs(app::BuildFileDialogFilter()).toStdString(), "." + ext,
                                            chosen, this)) {
            path = chosen;
            // Any dot in the file name counts as an extension: "page" becomes "page.html",
            // "page.php" stays.
            if (foundation::ExtractUrlFileName(path).find('.') == AnsiString::npos) path += "." + ext;
            break;
        }
        const int answer = foundation::AskQuestionDlg(
            "",
            "Przed utworzeniem nowego dokumentu na podstawie szablonu, powinieneś wskazać gdzie będzie się on znajdował, "
            "aby wszystkie ścieżki mogły być prawidłowo ustalone!\r\rCzy chcesz móc ponownie wybrać gdzie zapisać dokument?",
            foundation::kAskYesNoCancel, this);
        if (answer == 1) continue;
        // Going on without a place leaves path empty: the event receives it that way, a page
        // template's files are not copied, and references are cut to file names. Any answer other
        // than 1 or 0 gives up the whole action.
        if (answer == 0) break;
        return;
    }
    if (IsPageTemplateItem(item)) {
        AnsiString text;
        try {
            text = app::LoadTextDecoded(PathOf(item));
        } catch (const foundation::Error&) {
            return;
        }
        // The complete page is passed as the center with both sides empty. The event comes before
        // the files are copied, so a failure in the copying is reported but doesn't take the
        // document back.
        if (OnNewDocFromMacroCodeEvent) OnNewDocFromMacroCodeEvent({}, {}, text, path);
        // The page's own files go with it into the new document's folder; a file of the
        // user's that is there already is replaced only when the user says so.
        const AnsiString from = foundation::FolderOf(PathOf(item));
        const AnsiString to = path.empty() ? AnsiString() : foundation::FolderOf(path);
        if (!to.empty() && to != from) {
            foundation::TReplaceFileQuestion replace(this);
            try {
                // std::ref hands over this one question object rather than a copy, so whatever it
                // keeps between questions holds for the whole folder.
                foundation::CopyFolderTree(from, to, PathOf(item), std::ref(replace));
            } catch (const foundation::Error& e) {
                foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
            }
        }
    } else {
        MacroCode.CloseCurrent();
        MacroCode.OpenCurrent(PathOf(item));
        if (!ApplyVariables(1, path)) return;
        if (OnNewDocFromMacroCodeEvent)
            OnNewDocFromMacroCodeEvent(MacroCode.GetLeftSideMarked(), MacroCode.GetCenterMarked(), MacroCode.GetRightSideMarked(), path);
    }
    SetCheckedInsertButton(ichCreateNewDoc);
}

void TMacroCodeFrame::BTN_InsertMacroClick() {
    // MacroCode may still hold the template selected before a page template, so its type counts
    // only if the selected item isn't a page. With the option on, type 8 becomes a new document
    // whatever mode is checked.
    if (foundation::MacroCodeNewDocOnTypeDoc && MacroCode.IsOpen() && MacroCode.GetMacroType() == 8 &&
        !IsPageTemplateItem(SelectedItem())) {
        ACT_CreateNewDocExecute();
        return;
    }
    if (IsPageTemplateItem(SelectedItem())) {
        ACT_CreateNewDocExecute();
        return;
    }
    // RunMode has no event for ichCreateNewDoc and would only remember the mode, so that mode is
    // sent to its own method.
    if (checked_ == ichCreateNewDoc)
        ACT_CreateNewDocExecute();
    else
        RunMode(checked_);
}

} // namespace tools::ui
