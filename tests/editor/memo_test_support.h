// Helpers for text model tests: texts written with markers ("@" caret, "[" and "]" the
// ends of a stream selection, lines separated by "\n"), a notifier that records every
// notice, and typing as the editor control types.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor::test {

// Sets the text (trailing blanks kept) and places caret and selection by the markers.
void Load(TCustomMemoSource& model, const std::string& marked);
// The text with the markers put back.
std::string Show(const TCustomMemoSource& model);
// Lines joined with "\n", stored form.
std::string Text(const TCustomMemoSource& model);

// Types each character the way the editor control does (one kind-5 change each).
void Type(TCustomMemoSource& model, const std::string& text);

// One round of typing along the model's first line: one to three insertions of `piece()` and
// deletions of one to six characters, each where the one before ended and now and then
// anywhere; `place` (a stored column) follows. `between` runs after each. Gives what was
// done, for a trace.
std::string TypeAlongFirstLine(TCustomMemoSource& model, std::mt19937& random, int& place,
                               const std::function<std::string()>& piece, const std::function<void()>& between = {});

struct Notice {
    TMemoStates state;
    int first = 0;
    int last = 0;
    int kind = 0;
    int lineCountAtStart = 0;
    bool modified = false;
};

class RecordingNotifier : public TMemoNotifier {
public:
    void SourceChanged(TCustomMemoSource& source, int firstLine, int lastLine) override;
    void SourceFreed(TCustomMemoSource&) override { ++freed; }
    std::vector<Notice> notices;
    int freed = 0;
};

} // namespace editor::test
