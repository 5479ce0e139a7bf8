// The editor control's help at the caret: the hint timer (500 ms after typing), the hint
// asked from OnHintPopup, and the completion list whose chosen item replaces the word
// typed since the pause began. The list is a top-level window; the editor keeps the
// focus and forwards the list's keys.
#pragma once

#include <memory>

#include <QPoint>
#include <QString>

#include "editor/view/control_options.h"

class QKeyEvent;

namespace editor {

class TCustomDCMemo;
class TPopupHint;
class TPopupListBox;

class TMemoPopups {
public:
    explicit TMemoPopups(TCustomDCMemo& memo);
    ~TMemoPopups();

    // A character was typed (after its normal handling).
    void CharTyped(unsigned char c);
    // The mouse moved with no mouse mode: the timer restarts in mouse mode.
    void RestartMouseHint();
    void TimerExpired();
    void ShowHintPopup();
    void ShowHint(const std::string& text, QPoint screenPoint, bool autoHide, bool memoMode);
    void HideHint();
    bool HintVisible() const;
    TPopupHint* Hint() const { return hint_.get(); }

    void ShowCompletionList(const TStrings& strings);
    // Closes without accepting and frees the list.
    void CloseCompletionList();
    bool ListVisible() const;
    TPopupListBox* List() const { return list_.get(); }
    // Keys while the list is open: true when the key was used up here. The editor runs
    // AfterKey once it handled a key that was not used up.
    bool KeyBefore(QKeyEvent& e);
    void AfterKey(const QString& typed);
    // Accepting an item: one undoable change replacing the typed prefix.
    void InsertPopupString(foundation::AnsiString text);
    void PopupListSelect(int index);

    TPoint Anchor() const { return anchor_; }
    bool MouseMode() const { return mouseMode_; }
    TStrings& PopupStrings() { return strings_; }

private:
    bool DoHintPopup(TPopupType& type);
    QPoint BelowCaret() const;

    TCustomDCMemo& memo_;
    TPoint anchor_;
    bool mouseMode_ = false;
    TStrings strings_;
    std::unique_ptr<TPopupHint> hint_;
    std::unique_ptr<TPopupListBox> list_;
};

} // namespace editor
