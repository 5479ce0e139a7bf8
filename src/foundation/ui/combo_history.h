// Combo boxes with input histories.
#pragma once

#include <QString>

class QComboBox;

namespace foundation {

// Inserts the text at the top unless it is empty or an item equal to it (letter case
// ignored) exists.
void AddComboHistoryItem(QComboBox* combo, const QString& text);
// Fills the combo box's items from a history kind, and stores them back.
void LoadComboHistory(QComboBox* combo, const char* kind);
void SaveComboHistory(QComboBox* combo, const char* kind);

} // namespace foundation
