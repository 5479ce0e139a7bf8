// Saving in the template editor (TFRM_MacroCodeAdd): the checks of OK and the template's file
// and hot key written.
#include "tools/ui/template_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/small_conversions.h"
#include "foundation/text_replace.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "tools/ui/template_editor_shared.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

// ---- OK ----

bool TFRM_MacroCodeAdd::CheckOrphans(QPlainTextEdit* editor, QWidget* page, const char* marker, bool blocks) {
    // Checks one part for one sort of marker and reports true only if every such name is defined.
    // PartText also fills literals with the positions of references that are to stay written out,
    // which are needed again if the text is put back.
    AnsiString orphan;
    std::vector<size_t> literals;
    const AnsiString text = PartText(editor, literals);
    if (!FindOrphanMarker(text, marker, blocks ? BlockNames() : VariableNames(), orphan)) return true;
    // The page with the orphan is brought forward first, so the user sees the part the question is
    // about.
    GRP_MacroCode->setCurrentWidget(page);
    editor->setFocus();
    const std::string name = Utf8(orphan);
    const std::string question =
        blocks ? "Po jednej ze stron szablonu znajduje się osierocony blok (\"" + name +
                     "\"), który nie występuje na liście zdefiniowanych bloków. Czy chcesz go usunąć?"
               : "Po jednej ze stron szablonu znajduje się osierocona zmienna (\"" + name +
                     "\"), która nie występuje na liście zdefiniowanych zmiennych. Czy chcesz ją usunąć?";
    if (foundation::AskQuestionDlg("", question, foundation::kAskYesNo, this) == 1) {
        // The literals are positions in the text, and a removal shifts whatever follows it. They
        // are therefore marked inside the text first and read back afterwards. Removing
        // "%pvar%x%pvar%", 13 characters, from the start moves a literal at 20 to 7.
        AnsiString cleaned = MarkLiterals(text, literals);
        foundation::ReplaceAllText(cleaned, AnsiString(marker) + orphan + marker, "");
        cleaned = TakeLiteralMarks(cleaned, literals);
        SetPartText(editor, cleaned, literals);
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   blocks ? "Blok \"" + name + "\" został usunięty!" : "Zmienna \"" + name + "\" została usunięta!",
                                   this);
    }
    // False even after a removal: this OK is stopped either way. The next one checks again from
    // the start and so finds a further orphan, if there is one.
    return false;
}

// All checks come first and return false with nothing written; the files and hot keys change only
// after the last of them. The member values MacroFileName and MacroName describe the template as
// last saved until the very end.
bool TFRM_MacroCodeAdd::Przycisk_OKClick() {
    const AnsiString name = A(EDT_MacroCodeName->text().trimmed());
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Aby dodać nowy szablon musisz określić jego nazwę", this);
        EDT_MacroCodeName->setFocus();
        return false;
    }
    const bool anyModifier = CHK_Shift->isChecked() || CHK_Ctrl->isChecked() || CHK_Alt->isChecked();
    if (LST_keys->currentIndex() < 0 && anyModifier) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Wybrany skrót jest nieprawidłowy. Zmodyfikuj go przed zaakceptowaniem szablonu!", this);
        CHK_Shift->setFocus();
        return false;
    }
    // One filled part is enough; the template is refused when all three are empty.
    if (EditorText(DM_Left_Side).empty() && EditorText(DM_Center).empty() && EditorText(DM_Right_Side).empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Nie zdefiniowałeś żadnej części szablonu. Musisz przypisać chociaż jedną z części!", this);
        GRP_MacroCode->setCurrentWidget(DCG_Left);
        return false;
    }
    // The modifiers are joined in a fixed order, whatever order they were ticked in: Shift and
    // Ctrl with a key K give "shift+ctrl+K".
    AnsiString shortcutText;
    if (CHK_Shift->isChecked()) shortcutText += "shift+";
    if (CHK_Ctrl->isChecked()) shortcutText += "ctrl+";
    if (CHK_Alt->isChecked()) shortcutText += "alt+";
    // A missing selection was refused above when a modifier is ticked, so what arrives here is
    // index 0, which doesn't count as a key to go with modifiers.
    if (LST_keys->currentIndex() <= 0 && !shortcutText.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Wybrany skrót jest nieprawidłowy!", this);
        LST_keys->setFocus();
        return false;
    }
    if (LST_keys->currentIndex() >= 0) shortcutText += A(LST_keys->currentText());
    const uint16_t shortcut = TextToHotKey(shortcutText);
    AnsiString boundPath, boundName;
    // A shortcut of 0 stands for no hot key and skips the search. A binding that belongs to the
    // file being edited is no conflict, so a template can be saved again with its own shortcut.
    if (shortcut && MacroHotKeys.FindHotKey(shortcut, boundPath, boundName) && !language::SameText(boundPath, MacroFileName)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Wybrany skrót jest już przypisany do szablonu \"" + Utf8(boundName) +
                                       "\"! Zmień wybrany skrót na inny.",
                                   this);
        CHK_Shift->setFocus();
        return false;
    }
    // The first failing check ends the chain, so one OK raises at most one orphan question. The
    // parts go from left to right, variables before blocks.
    if (!CheckOrphans(DM_Left_Side, DCG_Left, "%pvar%", false) || !CheckOrphans(DM_Left_Side, DCG_Left, "%pblock%", true) ||
        !CheckOrphans(DM_Center, DCG_Center, "%pvar%", false) || !CheckOrphans(DM_Center, DCG_Center, "%pblock%", true) ||
        !CheckOrphans(DM_Right_Side, DCG_Right, "%pvar%", false) || !CheckOrphans(DM_Right_Side, DCG_Right, "%pblock%", true))
        return false;
    // The file name is built from the chosen folder and the template's name, so a change of either
    // can lead to a different file than the one that was opened.
    const AnsiString target = SelectedFolder() + foundation::TextToIdentifier(name) + ".mcd";
    // Saving over the template's own file needs no question. For another existing file, any answer
    // but yes (1) stops the save and returns to the name.
    if (foundation::FileExistsSafe(target) && !language::SameText(target, MacroFileName) &&
        foundation::AskQuestionDlg("",
                                   "W wybranej kategorii szablonów znajduje się już plik innego szablonu o takiej nazwie! "
                                   "Czy chcesz nadpisać istniejący szablon?",
                                   foundation::kAskYesNo, this) != 1) {
        EDT_MacroCodeName->setFocus();
        return false;
    }

    TCurrentMacroCode code;
    code.fileName = target;
    code.name = name;
    // PartText returns the text and fills the matching literals list in the same call, so text and
    // positions come from one reading of the editor.
    code.leftSide = PartText(DM_Left_Side, code.leftLiterals);
    code.center = PartText(DM_Center, code.centerLiterals);
    code.rightSide = PartText(DM_Right_Side, code.rightLiterals);
    // Fitted to the text just read, so these lines have to follow the PartText calls.
    code.leftBreaks = BreakKindsFitting(code.leftSide, LeftBreaks);
    code.centerBreaks = BreakKindsFitting(code.center, CenterBreaks);
    code.rightBreaks = BreakKindsFitting(code.rightSide, RightBreaks);
    code.type = static_cast<uint8_t>(std::max(0, LST_Type->currentIndex()));
    for (int row = 0; row < INS_Variables->rowCount(); ++row) {
        TVariable v;
        v.name = INS_Variables->RowName(row);
        v.kind = INS_Variables->RowKind(row);
        v.hidden = INS_Variables->RowHidden(row);
        // A colour is kept by the row as a colour and is turned into text here. A list with items
        // is written one per line, red and blue as "red\r\nblue\r\n"; a list without items falls
        // back to the row's text.
        if (v.kind == vkColor) {
            v.value = MacroColorToText(INS_Variables->RowColor(row));
        } else if (v.kind == vkList && !INS_Variables->RowItems(row).isEmpty()) {
            for (const QString& item : INS_Variables->RowItems(row)) v.value += A(item) + "\r\n";
        } else {
            v.value = INS_Variables->RowText(row);
        }
        code.variables.push_back(v);
    }
    // The count is taken from the finished vector so that the two agree. The same holds for the
    // blocks below.
    code.variablesCount = static_cast<int32_t>(code.variables.size());
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        const QListWidgetItem* item = LST_Blocks->item(i);
        // The list shows the name, the block's text travels in the item's data as raw bytes, and
        // the tick says whether the block is active.
        code.blocks.push_back({A(item->text()), item->data(kBlockTextRole).toByteArray().toStdString(),
                               item->checkState() == Qt::Checked});
    }
    code.blocksCount = static_cast<int32_t>(code.blocks.size());
    // A template this one replaces takes its binding with it.
    if (foundation::FileExistsSafe(target) && target != MacroFileName) {
        // Deleting a binding takes the path and the template's name, and the name is inside the
        // old file. It has to be read before the write below replaces that file.
        TMacroCode overwritten;
        overwritten.OpenCurrent(target);
        MacroHotKeys.DeleteHotKey(target, overwritten.GetName());
    }
    // The new file first; the old one goes only once the new one is whole.
    WriteTemplateReplacing(code, foundation::FileExistsSafe(MacroFileName) ? MacroFileName : AnsiString());
    // Removed under the old path and name, which the last lines overwrite. A template saved
    // without a shortcut therefore loses the one it had.
    if (!MacroFileName.empty()) MacroHotKeys.DeleteHotKey(MacroFileName, MacroName);
    if (!shortcutText.empty()) {
        if (EditMode)
            MacroHotKeys.SetHotKey(target, name, shortcut);
        else
            MacroHotKeys.AddHotKey(target, name, shortcut);
    }
    // Updated last, since the steps above still need the old values. A later OK then treats the
    // target as this template's own file.
    MacroFileName = target;
    MacroName = name;
    return true;
}

} // namespace tools::ui
