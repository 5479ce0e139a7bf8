// The editor control's hint: a small top-level window that never takes the focus and
// shows either plain text or, in memo mode, a read-only editor coloured like the document.
#pragma once

#include <memory>
#include <string>

#include <QFrame>
#include <QPoint>

#include "editor/ui/editor_widget.h"

class QLabel;

namespace editor {

class TSimpleParser;

// A read-only editor used as a hint; every style's background is its own Color.
class THintMemo : public TCustomDCMemo {
public:
    explicit THintMemo(QWidget* parent = nullptr);
};

class TDCMemoHintWindow : public QFrame {
public:
    TDCMemoHintWindow();
    ~TDCMemoHintWindow() override;
    bool MemoMode = false;
    // The parser of the control that owns the hint (colours the memo-mode text).
    TSimpleParser* Parser = nullptr;
    // Shows `text` with its top-left corner at the screen point.
    void ActivateHint(QPoint where, const std::string& text);
    THintMemo* Memo() const { return memo_.get(); }
    QLabel* Label() const { return label_; }

private:
    QLabel* label_ = nullptr;
    std::unique_ptr<THintMemo> memo_;
};

class TPopupHint {
public:
    TPopupHint();
    ~TPopupHint();
    bool AutoHide = true;
    void Show(const std::string& text, QPoint screenPoint, bool autoHide, bool memoMode, TSimpleParser* parser);
    void Hide();
    bool Visible() const;
    TDCMemoHintWindow& Window() { return *window_; }
    // The mouse is over the hint window (then leaving the control does not hide it).
    bool ContainsGlobal(QPoint global) const;

private:
    std::unique_ptr<TDCMemoHintWindow> window_;
};

} // namespace editor
