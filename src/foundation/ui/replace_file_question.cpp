// The question asked before a template's file replaces one that is there already.
#include "foundation/ui/replace_file_question.h"

#include <QApplication>
#include <QPushButton>

#include "foundation/paths.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {

// The order must match the captions given to SetButtons below, since a button answers
// kTaskFirstCustom plus its index: the third, index 2, gives aReplaceAll.
enum TAnswer { aReplace = kTaskFirstCustom, aKeep, aReplaceAll, aKeepAll };

QString QU(const char* utf8) { return QString::fromUtf8(utf8); }

// Takes off one slash at most; the size check keeps the root folder "/" from becoming empty.
AnsiString WithoutTrailingSlash(AnsiString folder) {
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

} // namespace

bool TReplaceFileQuestion::operator()(const AnsiString& target) {
    // An engaged all_ may hold false, so the test is for a stored answer and the value is returned
    // apart from it.
    if (all_) return *all_;
    TTaskDialog dlg(owner_ ? owner_ : QApplication::activeWindow());
    dlg.setObjectName("DLG_ReplaceFile");
    dlg.SetIcon(TTaskIcon::Warning);
    dlg.SetTexts(QU("Plik już istnieje"), QU("Plik już istnieje"),
                 QU("Plik \"%1\" znajduje się już w folderze \"%2\".\r\n\r\nCzy zastąpić go plikiem z szablonu?")
                     .arg(platform::AnsiToQStringDecodingRefs(ExtractUrlFileName(target)),
                          platform::AnsiToQStringDecodingRefs(WithoutTrailingSlash(FolderOf(target)))));
    dlg.SetButtons({"&Zastąp", "Za&chowaj", "Zastąp &wszystkie", "Zachowaj wszys&tkie"}, false);
    dlg.SetAllowCancel(true);
    // Nothing is replaced by a key pressed without reading the question.
    if (QPushButton* keep = dlg.Button(1)) {
        keep->setDefault(true);
        keep->setFocus();
    }
    switch (platform::RunModal(dlg)) {
    case aReplace: return true;
    case aReplaceAll: all_ = true; return true;
    case aKeepAll: all_ = false; return false;
    default: return false;  // keep, Escape, closed
    }
}

} // namespace foundation
