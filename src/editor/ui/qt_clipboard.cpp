// The system clipboard behind the platform clipboard interface.
#include "editor/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

QClipboard* SystemClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

const QString kPlainText = QStringLiteral("text/plain");

// The program's text on the clipboard. Its screen form (UTF-16, the references that are
// not text decoded) is made when first asked for: a copy of a whole page only snapshots
// its bytes, and the conversion is paid by the paste that needs it.
class TOwnMimeData final : public QMimeData {
public:
    explicit TOwnMimeData(std::shared_ptr<const TQtClipboard::TShown> shown) : shown_(std::move(shown)) {}
    QStringList formats() const override { return {kPlainText}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == kPlainText; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        (void)type;
        if (mimeType != kPlainText) return {};
        return shown_->Get();
    }

private:
    std::shared_ptr<const TQtClipboard::TShown> shown_;
};

// Drops each CR before an LF in place, moving the offsets of `literals` with their bytes.
void CrLfToLfKeepingOffsets(std::string& text, std::vector<size_t>& literals) {
    size_t w = 0, next = 0;
    for (size_t r = 0; r < text.size();) {
        const void* cr = std::memchr(text.data() + r, '\r', text.size() - r);
        const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text.data()) : text.size();
        for (; next < literals.size() && literals[next] < end; ++next) literals[next] -= r - w;
        if (w != r) std::memmove(text.data() + w, text.data() + r, end - r);
        w += end - r;
        r = end;
        if (r == text.size()) break;
        if (r + 1 < text.size() && text[r + 1] == '\n') {
            ++r;  // the CR goes; the LF is copied with the next run
            continue;
        }
        text[w++] = '\r';
        ++r;
    }
    for (; next < literals.size(); ++next) literals[next] -= text.size() - w;
    text.resize(w);
}

// The text and its marks read back unchanged from its screen form: each reference that is
// text names a character the code page cannot hold (a reading keeps only those as text), and
// each other reference is written as the conversion back writes it.
bool ReadsBackUnchanged(std::string_view text, const std::vector<size_t>& literals) {
    size_t next = 0;
    for (const size_t at : literals) {
        char32_t value = 0;
        if (at >= text.size() || platform::ParseCharReference(text, at, value) == 0 ||
            platform::AnsiCodePageTable().EncodeChar(value) >= 0)
            return false;
    }
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
        while (next < literals.size() && literals[next] < at) ++next;
        if (next < literals.size() && literals[next] == at) continue;
        char32_t value = 0;
        const size_t length = platform::ParseCharReference(text, at, value);
        if (length == 0) continue;  // not a reference: its bytes are read as they are
        if (value >= 0xD800 && value <= 0xDFFF) return false;  // a pair reads as one character
        const std::string_view written = text.substr(at, length);
        if (platform::QStringToAnsi(platform::AnsiToQStringDecodingRefs(written)) != written) return false;
    }
    return true;
}

} // namespace

std::string TQtClipboard::Text() const {
    QClipboard* cb = SystemClipboard();
    if (!cb) return {};
    if (IsOwnText()) return last_->own->text;
    // Characters outside the code page come back as "&#" references.
    return platform::QStringToAnsi(cb->text());
}

void TQtClipboard::SetText(const std::string& text) {
    if (!SystemClipboard()) return;
    // Other Linux programs expect LF; reading accepts any line break.
    const QString shown = platform::CrLfToLf(platform::AnsiToQStringDecodingRefs(text));
    auto own = std::make_shared<platform::ClipboardText>();
    // Without a reference the text with LF breaks is the text read back, as ANSI -> UTF-16
    // -> ANSI changes no byte.
    if (text.find("&#") == std::string::npos) own->text = platform::CrLfToLf(text);
    else own->text = platform::QStringToAnsiKeepingLiterals(shown, own->marks.literals);
    Put(std::move(own), shown);
}

void TQtClipboard::SetMarkedText(std::string text, const platform::ClipboardMarks& marks) {
    if (!SystemClipboard()) return;
    auto own = std::make_shared<platform::ClipboardText>();
    own->marks = marks;
    own->text = std::move(text);
    CrLfToLfKeepingOffsets(own->text, own->marks.literals);
    if (!ReadsBackUnchanged(own->text, own->marks.literals)) {
        // A reference written in another form comes back in the program's own.
        const QString shown = platform::AnsiToQStringKeepingLiterals(own->text, own->marks.literals);
        own->text = platform::QStringToAnsiKeepingLiterals(shown, own->marks.literals);
        Put(std::move(own), shown);
        return;
    }
    Put(std::move(own), {});
}

void TQtClipboard::Put(std::shared_ptr<const platform::ClipboardText> own, const QString& shown) {
    auto last = std::make_shared<TShown>();
    last->own = std::move(own);
    last->shown = shown;
    last->made = !shown.isNull();
    last_ = last;
    // Known before the clipboard tells its watchers of the change, so that they read it whole.
    auto* data = new TOwnMimeData(last_);
    lastData_ = data;
    SystemClipboard()->setMimeData(data);
}

const QString& TQtClipboard::TShown::Get() const {
    if (!made) {
        shown = platform::AnsiToQStringKeepingLiterals(own->text, own->marks.literals);
        made = true;
    }
    return shown;
}

std::string TQtClipboard::MarkedText(platform::ClipboardMarks& marks) const {
    marks = {};
    QClipboard* cb = SystemClipboard();
    if (!cb) return {};
    if (IsOwnText()) {
        marks = last_->own->marks;
        return last_->own->text;
    }
    return platform::QStringToAnsiKeepingLiterals(cb->text(), marks.literals);
}

std::shared_ptr<const platform::ClipboardText> TQtClipboard::OwnMarkedText() const {
    return IsOwnText() ? last_->own : nullptr;
}

bool TQtClipboard::HasText() const {
    QClipboard* cb = SystemClipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    return data && data->hasText();
}

void TQtClipboard::Clear() {
    if (QClipboard* cb = SystemClipboard()) cb->clear();
    last_.reset();
    lastData_.clear();
}

bool TQtClipboard::IsOwnText() const {
    QClipboard* cb = SystemClipboard();
    if (!last_ || !cb) return false;
    const QMimeData* data = cb->mimeData();
    if (data && data == lastData_) return true;
    // The same characters put there another way (another program, a line edit of this one)
    // are the program's text again.
    return HasText() && cb->text() == last_->Get();
}

} // namespace editor
