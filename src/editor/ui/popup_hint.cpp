// The hint window and the hint editor.
#include "editor/ui/popup_hint.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "editor/syntax/syntax_parser.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

// Shows a hint in one of two top-level windows: a framed label for plain text, or a read-only
// editor for text coloured by a parser. TPopupHint::Show stores the mode and the parser in the
// hint window before it calls ActivateHint, which reads them to pick a form and hides the other
// one. Visible and ContainsGlobal follow the same stored mode. The editor is created for the first
// memo-mode hint and then kept.
std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

THintMemo::THintMemo(QWidget* parent) : TCustomDCMemo(parent) {
    Properties().ScrollBars = ssBoth;
    Properties().HideScrollBars = true;
    Properties().Color = ToTColor(QToolTip::palette().color(QPalette::ToolTipBase));
    Source().SetReadOnly(true);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // Showing without activation, together with the refused focus, leaves the keyboard with the
    // control the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    PropertiesChanged();
}

TDCMemoHintWindow::TDCMemoHintWindow() : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    layout->addWidget(label_);
}

TDCMemoHintWindow::~TDCMemoHintWindow() = default;

void TDCMemoHintWindow::ActivateHint(QPoint where, const std::string& text) {
    if (!MemoMode) {
        if (memo_) memo_->hide();
        label_->setText(platform::AnsiToQString(text));
        adjustSize();
        move(where);
        show();
        return;
    }
    // The memo is a separate window without a parent, not a child of this frame, so the frame
    // stays hidden in memo mode.
    hide();
    if (!memo_) memo_ = std::make_unique<THintMemo>();
    memo_->SetSyntaxParser(Parser);
    // Lines without text are left out.
    std::string kept;
    size_t longest = 0;
    int count = 0;
    size_t pos = 0;
    // The test is <= so that empty text still makes one pass. For "a\n" the second pass starts at
    // 2, the size, finds an empty line and drops it; pos then becomes 3 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // A CR left here would count in the width and be doubled by the CRLF that joins the lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Trimmed(line).empty()) {
            if (count++ > 0) kept += "\r\n";
            // The line is added untrimmed, so its indentation survives; Trimmed only decides
            // whether it is blank.
            kept += line;
            longest = std::max(longest, line.size());
        }
        pos = end + 1;
    }
    memo_->Source().SetReadOnly(false);
    memo_->Source().Lines().SetTextStr(kept);
    memo_->Source().SetReadOnly(true);
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    // One spare column is added: 20 characters of 8 pixels give 168. On a screen 1920 wide the
    // limit is 960.
    const int width = std::min(memo_->CharWidth() * (static_cast<int>(longest) + 1), screen.width() / 2);
    const int height = std::min(count * memo_->LineHeight() + 4, screen.height() / 2);
    int left = where.x(), top = where.y();
    // A hint 52 high asked for at 1060 on a screen 1080 high moves up to 1028. As the height is at
    // most half the screen, this shift cannot make top negative.
    if (top + height > screen.height()) top = screen.height() - height;
    if (left + width > screen.width()) left = screen.width() - width;
    left = std::max(left, 0);
    memo_->setGeometry(left, top, width, height);
    memo_->View().SetClientSize(memo_->viewport()->width(), memo_->viewport()->height());
    memo_->show();
}

TPopupHint::TPopupHint() : window_(std::make_unique<TDCMemoHintWindow>()) {}

TPopupHint::~TPopupHint() = default;

void TPopupHint::Show(const std::string& text, QPoint screenPoint, bool autoHide, bool memoMode, TSimpleParser* parser) {
    window_->MemoMode = memoMode;
    window_->Parser = parser;
    AutoHide = autoHide;
    window_->ActivateHint(screenPoint, text);
}

// Both windows are hidden whatever the mode, since MemoMode may have changed after the hint was
// shown.
void TPopupHint::Hide() {
    if (window_->Memo()) window_->Memo()->hide();
    window_->hide();
}

bool TPopupHint::Visible() const {
    if (window_->MemoMode && window_->Memo()) return window_->Memo()->isVisible();
    return window_->isVisible();
}

bool TPopupHint::ContainsGlobal(QPoint global) const {
    if (!Visible()) return false;
    const QWidget* w = window_->MemoMode && window_->Memo() ? static_cast<const QWidget*>(window_->Memo())
                                                              : static_cast<const QWidget*>(window_.get());
    // For a top-level window frameGeometry is in screen coordinates, so the global point needs no
    // mapping.
    return w->frameGeometry().contains(global);
}

} // namespace editor
