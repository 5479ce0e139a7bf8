// Auto-correction while typing: when a character that ends a word is typed into an editor
// of a document whose auto-correction is on, the word before the caret is corrected first.
#pragma once

class QObject;

namespace tools::ui {

// Watches the program's key presses for as long as `owner` lives.
void InstallAutoCorrectTyping(QObject* owner);

} // namespace tools::ui
