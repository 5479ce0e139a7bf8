// The checks the main window's commands make first about the active document (an HTML
// document, the source view, a list item at the caret), the remembered caret position,
// and the warning before settings are changed while another copy of the program runs.
// Questions go through the message-box hooks; a No answer stops the command.
#pragma once

#include <cstdint>
#include <functional>

namespace app {

// True with no document open; false for a script file; otherwise true when the
// document's tag-definition set is unnamed or its name holds "HTML" in any letter case.
bool IsHtmlDocument();
// IsHtmlDocument, or the user goes on anyway.
bool ConfirmHtmlOnlyTool();
// True (after telling the user) when the active document is in the visual view: the
// command is refused. False with no document.
bool RefuseInVisualMode();
// In markup, the caret line holds "<li" and none of "<link", "</ul>", "</ol>".
bool IsCaretInListItem();

// The caret of the active document as an offset (the selection start; 0 without a
// document), and back there when one was remembered.
void SaveCaretPosition();
void RestoreCaretPosition();
int64_t RememberedCaretPosition();

// Before settings are changed: with another copy of the program running, asks whether to
// go on (its settings may overwrite these at its exit). True to go on.
bool ConfirmSingleInstance(const std::function<bool()>& otherCopyRunning);

} // namespace app
