// The Edit menu's commands.
#include "app/ui/main_formx.h"
#include "app/ui/main_formx_shared.h"

#include "editor/ui/multi_edi.h"

namespace app {

void TMainFormx::InstallEditHandlers() {
    handlers_["MMNU_Undo"] = [this] { MultiEditor->Undo(); };
    handlers_["MMNU_REDO"] = [this] { MultiEditor->Redo(); };
    handlers_["MMNU_Wytnij"] = [this] { MultiEditor->CutToClipboard(); };
    handlers_["MMNU_Kopiuj"] = [this] { MultiEditor->CopyToClipboard(); };
    handlers_["MMNU_Wklej"] = [this] { MultiEditor->PasteFromClipboard(); };
    handlers_["MMNU_SelectAll"] = [this] { MultiEditor->SelectAll(); };
}

} // namespace app
