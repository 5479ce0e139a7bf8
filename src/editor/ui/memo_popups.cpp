// Hint timer, hint and completion list of the editor control.
#include "editor/ui/memo_popups.h"

#include <QKeyEvent>

#include "editor/ui/editor_widget.h"
#include "editor/ui/popup_hint.h"
#include "editor/ui/popup_list_box.h"
#include "platform/ansi_text.h"

namespace editor {

TMemoPopups::TMemoPopups(TCustomDCMemo& memo) : memo_(memo) {}

TMemoPopups::~TMemoPopups() = default;

void TMemoPopups::CharTyped(unsigned char c) {
    memo_.hintTimer_.stop();
    if (hint_ && hint_->AutoHide) HideHint();
    if (c >= 32 && memo_.Events.OnHintPopup && !ListVisible()) {
        anchor_ = memo_.Source().GetCaretPoint();
        mouseMode_ = false;
        memo_.hintTimer_.start();
    }
}

void TMemoPopups::RestartMouseHint() {
    if (HintVisible()) return;
    mouseMode_ = true;
    memo_.hintTimer_.start();
}

void TMemoPopups::TimerExpired() {
    memo_.hintTimer_.stop();
    if (hint_ && hint_->AutoHide) HideHint();
    if (!mouseMode_) ShowHintPopup();
}

bool TMemoPopups::DoHintPopup(TPopupType& type) {
    strings_.clear();
    bool allow = false;
    type = ptHint;
    memo_.Events.OnHintPopup(memo_, strings_, allow, type);
    return allow && !strings_.empty();
}

QPoint TMemoPopups::BelowCaret() const {
    TMemoView& view = memo_.view_;
    const TPixelPoint p = view.CaretPixelPos();
    return memo_.viewport()->mapToGlobal(QPoint(p.X, p.Y + view.LineHeight()));
}

void TMemoPopups::ShowHintPopup() {
    if (!memo_.Events.OnHintPopup || memo_.Source().GetCaretPoint() != anchor_) return;
    TPopupType type = ptHint;
    if (!DoHintPopup(type)) return;
    if (type == ptListBox) {
        const TStrings items = strings_;
        ShowCompletionList(items);
        return;
    }
    ShowHint(strings_.front(), BelowCaret(), hint_ ? hint_->AutoHide : true, false);
}

void TMemoPopups::ShowHint(const std::string& text, QPoint screenPoint, bool autoHide, bool memoMode) {
    mouseMode_ = false;
    if (!hint_) hint_ = std::make_unique<TPopupHint>();
    hint_->Show(text, screenPoint, autoHide, memoMode, memo_.SyntaxParser());
}

void TMemoPopups::HideHint() {
    if (hint_ && hint_->Visible()) hint_->Hide();
}

bool TMemoPopups::HintVisible() const { return hint_ && hint_->Visible(); }

void TMemoPopups::ShowCompletionList(const TStrings& strings) {
    anchor_ = memo_.Source().GetCaretPoint();
    CloseCompletionList();
    strings_ = strings;
    list_ = std::make_unique<TPopupListBox>();
    list_->setFont(ToQFont(memo_.props_.TemplateFont));
    list_->SetItems(strings_);
    list_->OnSelect = [this](int index) { PopupListSelect(index); };
    list_->move(BelowCaret());
    list_->resize(std::max(160, list_->sizeHintForColumn(0) + 24), std::min(12, std::max(1, list_->count())) *
                                                                     std::max(1, list_->sizeHintForRow(0)) + 6);
    list_->show();
}

void TMemoPopups::CloseCompletionList() {
    if (!list_) return;
    if (list_->isVisible()) list_->Close(false);
    list_.release()->deleteLater();
}

bool TMemoPopups::ListVisible() const { return list_ && list_->isVisible(); }

bool TMemoPopups::KeyBefore(QKeyEvent& e) {
    if (!ListVisible()) return false;
    const int key = e.key();
    if (key == Qt::Key_Space && e.modifiers() == Qt::NoModifier) {
        list_->Close(true);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        list_->Close(false);
        return false;
    }
    if (e.modifiers() == Qt::NoModifier && list_->HandleKey(key)) return true;
    if (e.text() == ".") list_->Close(true);
    return false;
}

void TMemoPopups::AfterKey(const QString& typed) {
    if (!ListVisible()) return;
    const TPoint caret = memo_.Source().GetCaretPoint();
    if (caret.Y != anchor_.Y || caret.X < anchor_.X) {
        list_->Close(false);
        return;
    }
    if (typed.isEmpty() || typed.at(0).unicode() < 32) return;
    const std::string line = memo_.Source().DisplayRef(caret.Y);
    const int from = std::min<int>(anchor_.X, static_cast<int>(line.size()));
    const int to = std::min<int>(caret.X, static_cast<int>(line.size()));
    const foundation::AnsiString prefix = line.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    int index = -1;
    bool handled = false;
    if (memo_.Events.OnFindStringInPopup) memo_.Events.OnFindStringInPopup(memo_, strings_, prefix, index, handled);
    if (!handled) index = list_->FindPrefix(prefix);
    list_->setCurrentRow(index);
}

void TMemoPopups::PopupListSelect(int index) {
    if (index < 0 || index >= static_cast<int>(strings_.size())) return;
    InsertPopupString(strings_[static_cast<size_t>(index)]);
}

void TMemoPopups::InsertPopupString(foundation::AnsiString text) {
    if (memo_.Events.OnHintInsert) memo_.Events.OnHintInsert(memo_, text);
    TCustomMemoSource& model = memo_.Source();
    TMemoTransaction t(model, ckInsertAtCaret);
    const int typed = model.GetCaretPoint().Y == anchor_.Y ? model.GetCaretColumn() - anchor_.X : 0;
    model.SetCaretPoint(anchor_);
    if (typed > 0) model.DeleteAtCaret(typed);
    if (model.InsertAtCaret(text)) model.SetCaretPos(anchor_.X + static_cast<int>(text.size()), anchor_.Y);
    model.ClearSelection();
}

} // namespace editor
