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
    if (!cb) return {};
    if (IsOwnText()) return lastSet_;
    // Characters outside the code page come back as "&#" references.
    return platform::QStringToAnsi(cb->text());
}

void TQtClipboard::SetText(const std::string& text) {
    QClipboard* cb = SystemClipboard();
    if (!cb) return;
    // Other Linux programs expect LF; reading accepts any line break.
    const QString q = platform::CrLfToLf(platform::AnsiToQStringDecodingRefs(text));
    Remember(q, text, {});
    cb->setText(q);
}

void TQtClipboard::SetMarkedText(const std::string& text, const platform::ClipboardMarks& marks) {
    QClipboard* cb = SystemClipboard();
    if (!cb) return;
    const QString q = platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(text, marks.literals));
    // Known before the clipboard tells its watchers of the change, so that they read it whole.
    Remember(q, text, marks.breakKinds);
    cb->setText(q);
}

void TQtClipboard::Remember(const QString& text, const std::string& source, const std::string& breakKinds) {
    lastSetText_ = text;
    // Without a reference the source with LF breaks is the text read back, as ANSI -> UTF-16
    // -> ANSI changes no byte: no second conversion of a whole page.
    if (source.find("&#") == std::string::npos) {
        lastSet_ = platform::CrLfToLf(source);
        lastLiterals_.clear();
    } else {
        lastSet_ = platform::QStringToAnsiKeepingLiterals(text, lastLiterals_);
    }
    hasLast_ = true;
    lastBreakKinds_ = breakKinds;
}

std::string TQtClipboard::MarkedText(platform::ClipboardMarks& marks) const {
    marks = {};
    QClipboard* cb = SystemClipboard();
    if (!cb) return {};
    if (IsOwnText()) {
        marks.literals = lastLiterals_;
        marks.breakKinds = lastBreakKinds_;
        return lastSet_;
    }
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
    lastSetText_.clear();
    lastSet_.clear();
    lastLiterals_.clear();
    lastBreakKinds_.clear();
}

bool TQtClipboard::IsOwnText() const {
    QClipboard* cb = SystemClipboard();
    return hasLast_ && cb && HasText() && cb->text() == lastSetText_;
}

} // namespace editor
