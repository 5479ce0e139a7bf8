// The document routines' questions and messages as the program's task dialogs, shown
// through the one modal runner so that tests can answer them; a long search by expression
// shows the busy window.
#pragma once

namespace app {

// What a task-dialog answer (1 yes, 0 no, -1 cancel or the third button) means to the
// document routines (6 yes, 7 no, 2 cancel, 10 yes and do not ask again) under their
// button set.
int DocumentAnswerFor(int documentButtons, int taskAnswer);

// The task-dialog button set that shows a document routine's button set.
int TaskButtonSetFor(int documentButtons);

// The document routines' questions and messages, and the file error reporter (every file
// the program fails to write is told in an error box), installed by the program at start.
void InstallMessageBoxHooks();

} // namespace app
