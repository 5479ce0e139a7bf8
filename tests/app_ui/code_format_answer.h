// The answer a window test gives "Formatuj kod źródłowy": every built-in formatter (or Tidy)
// on the page or on the selection, then OK.
#pragma once

#include <functional>

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tools/ui/code_format_dialog.h"

namespace vorlan::test {

// `checkScope`: the selection's choice must be offered exactly when there is a selection.
inline std::function<int(QDialog&)> CodeFormatAnswer(bool selection, bool tidy, bool checkScope = false) {
    return [selection, tidy, checkScope](QDialog& dialog) {
        auto* form = dynamic_cast<tools::ui::TFRM_CodeFormat*>(&dialog);
        if (!form) return static_cast<int>(QDialog::Rejected);
        form->PGC_FormatSource->setCurrentWidget(form->TAB_Open);
        if (checkScope) EXPECT_EQ(form->RAD_SelectedText->isEnabled(), selection);
        (selection ? form->RAD_SelectedText : form->RAD_Otwarty)->setChecked(true);
        form->PGC_FormatSettings->setCurrentWidget(form->TAB_Profiles);
        form->CHK_Format_HTML->setChecked(true);
        form->CHK_Format_CSS->setChecked(true);
        form->CHK_Format_JavaScript->setChecked(true);
        form->CHK_Format_PHP->setChecked(true);
        if (tidy) form->PGC_FormatSettings->setCurrentWidget(form->TAB_Tidy);
        form->findChild<QPushButton*>("btnPrzycisk_OK")->click();
        return form->result();
    };
}

} // namespace vorlan::test
