// The generic dialog of a tag that has no dialog of its own (TOtherTagsDlg): every attribute and
// event of the element in the attribute grid, the unknown ones after them.
#pragma once

#include "dialogs/ui/tag_dialog.h"

namespace dialogs::ui {

class TOtherTagsDlg : public TTagDialog {
public:
    // `exclusion` names attributes not shown (may be empty).
    TOtherTagsDlg(const AnsiString& tagName, const AnsiString& exclusion, QWidget* parent = nullptr);

    // The caller's tag: its attributes go into the grid; on OK they are replaced by the
    // grid's (EditedTag keeps its name, prefix and form).
    void LoadTag(const TTag& tag) override;
    TTag EditedTag;

protected:
    bool BuildTag() override;
};

// Opens the dialog on `tag`; true after OK (the tag changed in place).
bool EditTagAttributes(TTag& tag, const AnsiString& tagName, const AnsiString& exclusion, QWidget* parent);

} // namespace dialogs::ui
