// The fixed button sets of question boxes and the answers their buttons give, the icons
// of message boxes, and where a footer link leads. Pure logic: the widgets in
// foundation/ui show what this describes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

enum class TTaskIcon { Blank, Warning, Question, Error, Information };

// Message-box icon flags callers pass.
inline constexpr int kMsgError = 16;
inline constexpr int kMsgQuestion = 32;
inline constexpr int kMsgWarning = 48;
inline constexpr int kMsgInformation = 64;

// Button-set codes of question boxes.
inline constexpr int kAskYesNoCancel = 3;
inline constexpr int kAskYesNo = 4;
inline constexpr int kAskWarnYesNo = 12345;
inline constexpr int kAskWarnYesNoCancel = 13579;
inline constexpr int kAskExitProgram = 112233;
inline constexpr int kAskYesAllNo = 154321;
inline constexpr int kAskYesAllNoCancel = 254321;
inline constexpr int kAskYesNoYesSession = 354321;

// What the task dialog itself answers: its own OK, closed by Escape or the caption's
// close button, and the first custom button (the next ones count up from it).
inline constexpr int kTaskOk = 1;
inline constexpr int kTaskClosed = 2;
inline constexpr int kTaskFirstCustom = 100;

struct TQuestionSet {
    TTaskIcon icon = TTaskIcon::Blank;
    std::vector<std::string> buttons;  // UTF-8 captions, "&" marks the accelerator
    bool commandLinks = false;
};

// The set of a code; nullopt for a code outside the table (the dialog then shows only
// its own OK button, no icon and no sound).
std::optional<TQuestionSet> QuestionSetFor(int code);

// The caller's answer for what the dialog answered under a button-set code.
int MapTaskAnswer(int code, int dialogAnswer);

TTaskIcon IconForMessageFlag(int flag);

// Title and main instruction of a question asked with an empty caption (UTF-8).
std::string DefaultQuestionTitle();
std::string DefaultQuestionInstruction();

// The captions of the expand control (UTF-8).
std::string ExpandedControlText();
std::string CollapsedControlText();

// A footer with "HELP:" gets the question icon.
bool FooterHasHelpLink(std::string_view footer);

// Where a clicked footer link leads: a help topic (a "HELP:" link whose text after the
// first ":" is a number), a web address, or nothing.
struct TLinkTarget {
    enum Kind { None, HelpTopic, WebAddress } kind = None;
    int topic = 0;
    std::string url;
};
TLinkTarget ResolveFooterLink(std::string_view target);

// Only http:// and https:// addresses are ever handed to the browser.
bool IsOpenableWebAddress(std::string_view url);

} // namespace foundation
