// Child processes: run-and-wait, and the one piped child whose input and output
// (standard error merged into it) the program feeds and collects.
//
// A command is an argument list, never a shell line: item 0 names the program
// (searched on PATH when it has no "/"), the rest are its arguments. Items are
// program text and are converted to native names at the boundary.
//
// Every child runs in a process group of its own, so that ending a piped child
// also ends whatever it started (a shell's children, a compiler's workers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "foundation/ansi_string.h"

namespace foundation {

// The exit code a child answers while it still runs.
constexpr int kStillActive = 259;

// Starts the command with stdin on /dev/null and the program's own stdout and
// stderr, and waits for it while the Qt event loop of this thread keeps running.
// Answers the exit code (128 + signal number when a signal ended it), or -1 when
// the process cannot be created.
int RunAndWait(const std::vector<AnsiString>& commandLine);

// Starts the piped child. Raises "Pipe unavailable/in use" while one exists,
// "Error creating STDIN pipe" / "Error creating STDOUT pipe" when the pipes
// cannot be made, and "Error <errno> creating re-directed process" when the
// program cannot be started; after a failure nothing is left open.
void StartPipedProcess(const std::vector<AnsiString>& commandLine);

// Writes the whole text to the child's input and answers the number of bytes
// written; 0 without writing when there is no child, the text is empty or the
// input was closed. Output the child prints meanwhile is kept for
// ReadPipedOutput, so a child that answers while it reads cannot block the write.
// Raises "Error <errno> writing to pipe" when the write fails (the child closed
// its input, for instance); the caller then calls ClosePipedProcess.
int WritePipedInput(std::string_view text);

// Reads what the child has printed so far, up to buffer.size() bytes, into the
// start of the buffer (whose length does not change) and answers the count.
// Never waits: 0 when nothing is waiting, when there is no child or the buffer is
// empty. Raises "Error <errno> reading from pipe" when the read fails.
int ReadPipedOutput(std::string& buffer);

// Closes the write end of the child's input, so that the child sees the end of
// its input. Does nothing when it is closed already or there is no child.
void ClosePipedInput();

// kStillActive while the child runs, then its exit code (128 + signal number
// when a signal ended it); -1 when there is no piped child.
int PipedProcessExitCode();

// The child's process id (also its process-group id); 0 when there is none.
pid_t PipedProcessId();

bool PipedProcessInUse();

// Ends the piped child: a child that still runs is ended together with its whole
// process group (SIGTERM, then SIGKILL after a short grace), then it is reaped
// and every pipe end still open is closed. Does nothing when there is no child.
void ClosePipedProcess();

} // namespace foundation
