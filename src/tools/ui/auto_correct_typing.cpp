// Auto-correction while typing.
#include "tools/ui/auto_correct_typing.h"

#include <QApplication>
#include <QKeyEvent>

#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "tools/auto_correct.h"
#include "tools/ui/spelling_dialog.h"

namespace tools::ui {

namespace {

// Sits on the application object, so eventFilter sees the key press before the editor does. It
// reads the word before the caret from the active document's model, corrects it there and then
// lets the editor insert the typed character behind the corrected word.
class AutoCorrectFilter : public QObject {
public:
    explicit AutoCorrectFilter(QObject* owner) : QObject(owner) {}

    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !dynamic_cast<editor::TCustomDCMemo*>(target)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is left out of this test on purpose of the result: capitals and many punctuation
        // marks are typed with it and must still reach the word check.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const bool lineEnd = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
        const QString text = key->text();
        if (!lineEnd && (text.size() != 1 || !EndsWord(text[0].unicode()))) return false;
        documents::TFileObjects& docs = documents::FileObjects();
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        if (!doc || !doc->MemoSource || !doc->GetAutoCorrect() || doc->IsVisualMode() || doc->MemoSource->HasSelection())
            return false;
        editor::TCustomMemoSource& model = *doc->MemoSource;
        const int line = model.GetCaretLine();
        if (line < 0 || line >= model.GetLineCount()) return false;
        std::string lineText;
        editor::GetLineText(model, line, lineText);
        // From here on the column counts characters of lineText instead of caret columns, so a
        // caret beyond the last character of the line ends the work.
        const int column = editor::CharCountForColumn(model, lineText, model.GetCaretColumn());
        if (column <= 0 || column > static_cast<int>(lineText.size())) return false;
        const size_t start = WordStartBefore(lineText, static_cast<size_t>(column));
        if (start >= static_cast<size_t>(column)) return false;
        // The word runs from start up to, but not including, column: a start of 0 and a column of
        // 3 take the first three characters.
        AnsiString word = lineText.substr(start, static_cast<size_t>(column) - start);
        if (AutoCorrectWord(word)) ReplaceInLine(model, line, start, static_cast<size_t>(column), word);
        return false;  // the typed character goes in as usual
    }
};

} // namespace

void InstallAutoCorrectTyping(QObject* owner) { qApp->installEventFilter(new AutoCorrectFilter(owner)); }

} // namespace tools::ui
