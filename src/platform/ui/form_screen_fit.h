// Forms that fit the screen: a form larger than its screen's work area scrolls its content and
// keeps its closing buttons in view.
#pragma once

class QWidget;

namespace platform {

// Makes the form no larger than the work area of its screen (less room for a title bar). When
// its content cannot be made that small, the content goes into a scroll area and the row of
// closing buttons at its bottom (a button box, or a row of buttons) stays below it, in view.
// Done once per form; nothing changes for a form that fits.
void FitFormToScreen(QWidget& form);

// Fits every dialog of the program as it is first shown, modal or not.
void KeepFormsOnScreen();

} // namespace platform
