// The questions and messages of the document routines. The message-box layer of the user
// interface answers them; logic code never shows a widget. Tests install a scripted hook.
#pragma once

#include <functional>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// Button sets of a question (the designed codes).
inline constexpr int kAskYesNoCancel = 3;
inline constexpr int kAskYesNo = 4;
inline constexpr int kAskYesNoYesAlways = 354321;  // Yes / No / Yes and do not ask again

// Answers.
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrYesAlways = 10;

enum class TMessageKind { Error, Warning, Information };

// (caption, text, button set) -> answer. Texts are ANSI program text.
using QuestionHook = std::function<int(const AnsiString& caption, const AnsiString& text, int buttons)>;
using MessageHook = std::function<void(TMessageKind kind, const AnsiString& caption, const AnsiString& text)>;

void SetQuestionHook(QuestionHook hook);
void SetMessageHook(MessageHook hook);

// Without a hook a question is answered No (Cancel never: nothing is blocked) and a
// message goes to the standard error.
int AskQuestion(const AnsiString& caption, const AnsiString& text, int buttons);
void ShowMessage(TMessageKind kind, const AnsiString& caption, const AnsiString& text);

// A designed UTF-8 text as ANSI program text.
AnsiString Txt(const char* utf8);

} // namespace documents
