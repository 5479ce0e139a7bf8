#include "foundation/ui/combo_history.h"

#include <QComboBox>

#include "foundation/input_histories.h"
#include "platform/ansi_text.h"

namespace foundation {

void AddComboHistoryItem(QComboBox* combo, const QString& text) {
    if (!combo || text.isEmpty()) return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return;
    combo->insertItem(0, text);
}

void LoadComboHistory(QComboBox* combo, const char* kind) {
    const QString text = platform::AnsiToQString(LoadHistoryList(kind));
    combo->clear();
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) combo->addItem(line);
}

void SaveComboHistory(QComboBox* combo, const char* kind) {
    QString text;
    for (int i = 0; i < combo->count(); ++i) text += combo->itemText(i) + "\r\n";
    SaveHistoryList(kind, platform::QStringToAnsi(text));
}

} // namespace foundation
