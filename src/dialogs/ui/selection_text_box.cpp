// The selected text in a dialog's text box and back, its references held as text kept.
#include "dialogs/ui/selection_text_box.h"

#include "editor/model/kept_lines.h"
#include "editor/model/memo_source.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

namespace dialogs::ui {

QString SelectionForTextBox(editor::TCustomMemoSource& model) {
    if (!model.HasSelection()) return {};
    std::vector<size_t> literals;
    const std::string selected = editor::SelectedTextAndLiterals(model, literals);
    // A text box knows one break; the replacement gives each line its own back.
    return platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(selected, literals));
}

foundation::AnsiString TextBoxToAnsi(const QString& text, std::vector<size_t>& literals) {
    return platform::QStringToAnsiKeepingLiterals(platform::LfToCrLf(platform::AnyBreakToLf(text)), literals);
}

} // namespace dialogs::ui
