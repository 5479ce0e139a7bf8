// The completion list: a top-level list that never takes the focus, so the editor keeps
// it and forwards the list's keys. It offers a choice handler called with the chosen
// index, a close with or without accepting and a prefix search of its items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QListWidget>

#include "foundation/ansi_string.h"

namespace editor {

class TPopupListBox : public QListWidget {
public:
    TPopupListBox();
    void SetItems(const std::vector<foundation::AnsiString>& items);
    // Handles Enter, Escape, Page Up, Page Down, Up and Down; false for any other key.
    bool HandleKey(int qtKey);
    // Closes; with accept the current item is chosen first.
    void Close(bool accept);
    // The first item that starts with `prefix`, ignoring letter case; -1 for none.
    int FindPrefix(const foundation::AnsiString& prefix) const;
    // Called with the chosen index.
    std::function<void(int index)> OnSelect;
    std::function<void()> OnClosed;

private:
    int PageRows() const;
};

} // namespace editor
