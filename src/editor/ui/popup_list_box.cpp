// The completion list box.
#include "editor/ui/popup_list_box.h"

#include <algorithm>

#include "platform/ansi_text.h"

namespace editor {

// Runs a completion list that leaves the focus where it is, so its owner passes keys to HandleKey.
// Enter, Escape and a double click all end in Close, which reports a choice through OnSelect and
// then the closing through OnClosed.
TPopupListBox::TPopupListBox() : QListWidget(nullptr) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { Close(true); });
}

void TPopupListBox::SetItems(const std::vector<foundation::AnsiString>& items) {
    clear();
    for (const auto& s : items) addItem(platform::AnsiToQString(s));
    if (count() > 0) setCurrentRow(0);
}

int TPopupListBox::PageRows() const {
    // An empty list has a row hint of -1; the floor of 1 keeps the division valid.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    // One row less than fits, so a page step keeps a row of context: 200 pixels with rows of 20
    // move by 9.
    return std::max(1, viewport()->height() / rowHeight - 1);
}

bool TPopupListBox::HandleKey(int qtKey) {
    const int n = count();
    const int row = currentRow();
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Close(true); return true;
    case Qt::Key_Escape: Close(false); return true;
    // Movement keys are reported as handled even when the list is empty.
    case Qt::Key_Up: if (n > 0) setCurrentRow(std::max(row - 1, 0)); return true;
    case Qt::Key_Down: if (n > 0) setCurrentRow(std::min(row + 1, n - 1)); return true;
    case Qt::Key_PageUp: if (n > 0) setCurrentRow(std::max(row - PageRows(), 0)); return true;
    case Qt::Key_PageDown: if (n > 0) setCurrentRow(std::min(row + PageRows(), n - 1)); return true;
    default: return false;
    }
}

void TPopupListBox::Close(bool accept) {
    // A list already hidden calls no handler, so a Close made from inside OnSelect or OnClosed
    // returns here.
    if (!isVisible()) return;
    const int row = currentRow();
    hide();
    if (accept && row >= 0 && row < count() && OnSelect) OnSelect(row);
    if (OnClosed) OnClosed();
}

int TPopupListBox::FindPrefix(const foundation::AnsiString& prefix) const {
    const QString p = platform::AnsiToQString(prefix);
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().startsWith(p, Qt::CaseInsensitive)) return i;
    return -1;
}

} // namespace editor
