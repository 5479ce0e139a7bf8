// What the template editor's files share (TFRM_MacroCodeAdd and its dialogs): the list items'
// data roles, the text conversions, the code editors and the document link picker.
#pragma once

#include <string>

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

#include "app/ui/memo_editor_settings.h"
#include "foundation/ansi_string.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "tools/ui/template_variable_rows.h"
#include "tools/ui/templates_panel_shared.h"

namespace tools::ui {

constexpr int kBlockTextRole = Qt::UserRole + 1;

inline std::string Utf8(const AnsiString& s) { return Q(s).toStdString(); }

inline AnsiString EditorText(const QPlainTextEdit* e) { return A(platform::LfToCrLf(e->toPlainText())); }
inline void SetEditorText(QPlainTextEdit* e, const AnsiString& text) {
    e->setPlainText(platform::CrLfToLf(Q(text)));
}
// A template part: the references at `literals` are shown written out, the others as the
// characters they name; read back, a reference written out is text.
inline AnsiString PartText(const QPlainTextEdit* e, std::vector<size_t>& literals) {
    return platform::QStringToAnsiKeepingLiterals(platform::LfToCrLf(e->toPlainText()), literals);
}
inline void SetPartText(QPlainTextEdit* e, const AnsiString& text, const std::vector<size_t>& literals) {
    e->setPlainText(platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(text, literals)));
}

inline QPlainTextEdit* NewCodeEditor(QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    app::ApplyEditorSettingsToMemo(e, "VorMacroCodes");
    e->setTabChangesFocus(false);
    // F3 and Ctrl with E, F, R or L are the editor's own search commands elsewhere: not here.
    struct Swallow : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* ev) override {
            if (ev->type() == QEvent::ShortcutOverride || ev->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(ev);
                const bool ctrl = k->modifiers() & Qt::ControlModifier;
                if (k->key() == Qt::Key_F3 ||
                    (ctrl && (k->key() == Qt::Key_E || k->key() == Qt::Key_F || k->key() == Qt::Key_R || k->key() == Qt::Key_L))) {
                    ev->accept();
                    return true;
                }
            }
            return QObject::eventFilter(o, ev);
        }
    };
    e->installEventFilter(new Swallow(e));
    // The editors' own menu: undo, cut, copy, paste and select all, each when it can act.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QPlainTextEdit::customContextMenuRequested, e, [e](const QPoint& pos) {
        QMenu menu(e);
        const bool selected = e->textCursor().hasSelection();
        menu.addAction(U("Cofnij"), e, &QPlainTextEdit::undo)->setEnabled(e->document()->isUndoAvailable());
        menu.addAction(U("Wytnij"), e, &QPlainTextEdit::cut)->setEnabled(selected);
        menu.addAction(U("Kopiuj"), e, &QPlainTextEdit::copy)->setEnabled(selected);
        menu.addAction(U("Wklej"), e, &QPlainTextEdit::paste)->setEnabled(e->canPaste());
        menu.addAction(U("Zaznacz wszystko"), e, &QPlainTextEdit::selectAll);
        menu.exec(e->viewport()->mapToGlobal(pos));
    });
    return e;
}

inline void InsertAtCaret(QPlainTextEdit* editor, const AnsiString& text) { editor->insertPlainText(Q(text)); }

inline AnsiString PickDocument(QWidget* owner, const AnsiString& text) {
    const AnsiString chosen =
        foundation::ExecuteOpenDialog(foundation::ResolveDocLinkToPath(text), TemplateDocumentFilter(), "Wybierz plik", owner);
    return chosen.empty() ? AnsiString() : foundation::MakeLinkFromPath(chosen, false);
}

} // namespace tools::ui
