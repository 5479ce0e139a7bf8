// The generic dialog of a tag that has no dialog of its own (TOtherTagsDlg).
#include "dialogs/ui/other_tags_dialog.h"

#include "panels/ui/attribute_grid_frame.h"

#include "documents/file_objects.h"
#include "language/lang_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// The policy is built from c_str() pointers, so both strings are static: any pointer the policy
// keeps must still be valid when the base constructor reads it after this function has returned.
TTagDialogPolicy PolicyFor(const AnsiString& tagName, const AnsiString& exclusion) {
    static std::string name, excl;
    name = tagName;
    excl = exclusion;
    TTagDialogPolicy p{name.c_str(), excl.c_str(), "OtherTagsDlg", "Zdarzenia i atrybuty znacznika"};
    p.StylePanel = false;
    p.DuplicateIdCheck = false;
    p.HasInsertMenu = false;
    p.GridCollapsed = false;
    return p;
}

} // namespace

TOtherTagsDlg::TOtherTagsDlg(const AnsiString& tagName, const AnsiString& exclusion, QWidget* parent)
    : TTagDialog(PolicyFor(tagName, exclusion), parent) {
    FinishLayout();
    TagInspFrame->setToolTip(Q("Inspektor dodatkowych atrybutów i zdarzeń"));
    TagInspFrame->setMinimumSize(420, 360);
    // The caption names the tag and the definitions shown.
    documents::TFileObjects& list = documents::FileObjects();
    AnsiString set = list.GetDocument(list.GetActiveIndex()) ? list.GetDocumentLanguage(list.GetActiveIndex()) : AnsiString();
    // A set without "HTML" in its name is shown as "HTML 5". With no active document the set is
    // empty and takes the same path, while a name such as "XHTML" contains the word and stays.
    if (language::UpperText(set).find("HTML") == AnsiString::npos) set = "HTML 5";
    setWindowTitle(windowTitle() + " " + QA(tagName) + " (" + QA(set) + ")");
}

// The whole tag is copied first, so excluded attributes survive in EditedTag although the grid
// never gets them. BuildTag picks them up from there.
void TOtherTagsDlg::LoadTag(const TTag& tag) {
    EditedTag = tag;
    Core.Reediting = true;
    // Clearing first keeps a second load from adding to the attributes of the first.
    Core.OtherAttributes.ClearArguments();
    for (const language::TTagArgument& a : tag.Arguments)
        if (!IsExcluded(Core.Exclusion, a.Name)) Core.OtherAttributes.AddArgumentRecord(a);
    Core.RefreshGrid();
    ShowCoreFields();
}

// Reverses LoadTag. The grid must be written back to OtherAttributes first, or the user's last
// edits would be missing from the result. With "id" excluded, a tag with title, id and class comes
// out as id followed by the grid's attributes.
bool TOtherTagsDlg::BuildTag() {
    Core.GridToOtherAttributes();
    // The excluded attributes are not the dialog's to change: they stay first.
    TTag result = EditedTag;
    result.ClearArguments();
    for (const language::TTagArgument& a : EditedTag.Arguments)
        if (IsExcluded(Core.Exclusion, a.Name)) result.AddArgumentRecord(a);
    result.CopyArgumentsFrom(Core.OtherAttributes);
    EditedTag = result;
    return true;
}

// The caller's tag is assigned only after OK, so a cancelled dialog leaves it untouched.
bool EditTagAttributes(TTag& tag, const AnsiString& tagName, const AnsiString& exclusion, QWidget* parent) {
    TOtherTagsDlg dialog(tagName, exclusion, parent);
    dialog.LoadTag(tag);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    tag = dialog.EditedTag;
    return true;
}

} // namespace dialogs::ui
