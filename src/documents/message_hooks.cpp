// The question and message hooks.
#include "documents/message_hooks.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/ansi_text.h"

namespace documents {

namespace {

// Guards both hooks, so one can be replaced while another thread uses it.
std::mutex gMutex;
QuestionHook gQuestion;
MessageHook gMessage;

} // namespace

void SetQuestionHook(QuestionHook hook)
{
    std::lock_guard lock(gMutex);
    gQuestion = std::move(hook);
}

void SetMessageHook(MessageHook hook)
{
    std::lock_guard lock(gMutex);
    gMessage = std::move(hook);
}

int AskQuestion(const AnsiString& caption, const AnsiString& text, int buttons)
{
    QuestionHook hook;
    {
        std::lock_guard lock(gMutex);
        // Copied under the lock and called after its release: a hook that asks again or sets a
        // hook would otherwise lock the non-recursive mutex twice, and an open question would hold
        // up other threads.
        hook = gQuestion;
    }
    return hook ? hook(caption, text, buttons) : mrNo;
}

void ShowMessage(TMessageKind kind, const AnsiString& caption, const AnsiString& text)
{
    MessageHook hook;
    {
        std::lock_guard lock(gMutex);
        // Copied out for the same reason as in AskQuestion.
        hook = gMessage;
    }
    if (hook)
        hook(kind, caption, text);
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

AnsiString Txt(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

} // namespace documents
