// OfferInterruptedSaves: the start's question about files whose write in place was cut off.
#include "documents/interrupted_saves.h"

#include <exception>

#include "documents/message_hooks.h"
#include "foundation/kept_old_bytes.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace documents {

// Handles the interrupted saves one after another. A restore that fails is reported and the loop
// goes on, so one bad file does not keep the others from being offered.
void OfferInterruptedSaves()
{
    for (const foundation::TInterruptedSave& save : foundation::FindInterruptedSaves()) {
        // Both paths are converted from the system's form to the program's ANSI text, because they
        // are put into the messages.
        const AnsiString page = platform::NativeToAnsiPath(save.page.string());
        const AnsiString copy = platform::NativeToAnsiPath(save.copy.string());
        const int answer = AskQuestion(
            Txt("Uwaga!"),
            language::FormatText(
                Txt("Zapis pliku \"%s\" został przerwany i plik może zawierać w części nową, a w części starą treść. "
                    "Poprzednia zawartość pliku została zachowana.\r\n\r\nCzy przywrócić poprzednią zawartość "
                    "pliku?\r\n(TAK – przywróć; NIE – pozostaw plik bez zmian i pokaż, gdzie jest zachowana kopia)"),
                {page}),
            kAskYesNo);
        if (answer == mrYes) {
            try {
                foundation::RestoreInterruptedSave(save);
                // After a successful restore there is no copy left to report, so the steps for a
                // kept copy are skipped.
                continue;
            } catch (const std::exception&) {
                ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                            language::FormatText(Txt("Nie udało się przywrócić poprzedniej zawartości pliku \"%s\". "
                                                     "Jest ona zachowana w pliku:\r\n\r\n%s"),
                                                 {page, copy}));
                continue;  // offered again at the next start
            }
        }
        // Any answer other than Yes comes here. The copy is marked as kept before the message
        // tells the user where it is.
        foundation::KeepInterruptedSaveCopy(save);
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    language::FormatText(Txt("Poprzednia zawartość pliku \"%s\" pozostaje zachowana w pliku:\r\n\r\n%s"
                                             "\r\n\r\nKopia zostanie usunięta, gdy plik zostanie zmieniony."),
                                         {page, copy}));
    }
}

} // namespace documents
