// The system clipboard behind the platform clipboard interface.
#include "editor/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {
QClipboard* SystemClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }
} // namespace

std::string TQtClipboard::Text() const {
    QClipboard* cb = SystemClipboard();
    // Characters outside the code page come back as "&#" references.
    return cb ? platform::QStringToAnsi(cb->text()) : std::string();
}

void TQtClipboard::SetText(const std::string& text) {
    QClipboard* cb = SystemClipboard();
    if (!cb) return;
    // Other Linux programs expect LF; reading accepts any line break.
    QString q = platform::AnsiToQStringDecodingRefs(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cb->setText(q);
    lastSet_ = Text();
    hasLast_ = true;
    lastBreakKinds_.clear();
}

void TQtClipboard::SetMarkedText(const std::string& text, const platform::ClipboardMarks& marks) {
    QClipboard* cb = SystemClipboard();
    if (!cb) return;
    QString q = platform::AnsiToQStringKeepingLiterals(text, marks.literals);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Known before the clipboard tells its watchers of the change, so that they read it whole.
    lastSet_ = platform::QStringToAnsi(q);
    hasLast_ = true;
    lastBreakKinds_ = marks.breakKinds;
    cb->setText(q);
}

std::string TQtClipboard::MarkedText(platform::ClipboardMarks& marks) const {
    marks = {};
    QClipboard* cb = SystemClipboard();
    if (!cb) return {};
    if (IsOwnText()) marks.breakKinds = lastBreakKinds_;
    return platform::QStringToAnsiKeepingLiterals(cb->text(), marks.literals);
}

bool TQtClipboard::HasText() const {
    QClipboard* cb = SystemClipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    return data && data->hasText();
}

void TQtClipboard::Clear() {
    if (QClipboard* cb = SystemClipboard()) cb->clear();
    hasLast_ = false;
    lastBreakKinds_.clear();
}

bool TQtClipboard::IsOwnText() const { return hasLast_ && HasText() && Text() == lastSet_; }

} // namespace editor
