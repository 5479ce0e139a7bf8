/*
 * Describes question boxes as data and translates what the dialog reports into the callers'
 * answers. QuestionSetFor gives the icon and captions for a code, and MapTaskAnswer later reads
 * the dialog's answer under the same code. The two are tied by button position, so a change to one
 * needs a matching change to the other. Footer links are sorted separately into help topics, web
 * addresses or nothing. No state is kept between calls.
 */
#include "foundation/question_sets.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace foundation {

// The order of the captions matters: the first button answers kTaskFirstCustom, the second one
// more, and MapTaskAnswer knows them only by that number.
std::optional<TQuestionSet> QuestionSetFor(int code) {
    const std::string yes = "&Tak", no = "&Nie", cancel = "&Anuluj", yesAll = "Tak na &wszystkie";
    switch (code) {
    case kAskYesNoCancel: return TQuestionSet{TTaskIcon::Question, {yes, no, cancel}};
    case kAskYesNo: return TQuestionSet{TTaskIcon::Question, {yes, no}};
    case kAskWarnYesNo: return TQuestionSet{TTaskIcon::Warning, {yes, no}};
    case kAskWarnYesNoCancel: return TQuestionSet{TTaskIcon::Warning, {yes, no, cancel}};
    case kAskExitProgram:
        return TQuestionSet{TTaskIcon::Question,
                            {"Tak, chcę wyjść z programu", "Nie, chcę anulować wyjście"}, true};
    case kAskYesAllNo: return TQuestionSet{TTaskIcon::Question, {yes, yesAll, no}};
    case kAskYesAllNoCancel: return TQuestionSet{TTaskIcon::Question, {yes, yesAll, no}};
    case kAskYesNoYesSession:
        return TQuestionSet{TTaskIcon::Blank, {yes, no, "Tak i nie pytaj w tej sesji"}};
    default: return std::nullopt;
    }
}

int MapTaskAnswer(int code, int answer) {
    switch (answer) {
    // The first custom button is the agreeing one in each set, so 100 joins the plain answers 1
    // and 6.
    case 1:
    case 6:
    case kTaskFirstCustom: return 1;
    case 7: return 0;
    case kTaskClosed:
        // Closing a Yes/No/Cancel question is Cancel, never No: "save changes?" callers
        // would otherwise throw the changes away. The warning set keeps its answer 0.
        return code == kAskYesNoCancel ? -1 : 0;
    // The second button is "yes to all" in two sets, which report it as 2 and 22; in the others it
    // is the refusal.
    case kTaskFirstCustom + 1:
        if (code == kAskYesAllNo) return 2;
        if (code == kAskYesAllNoCancel) return 22;
        return 0;
    case kTaskFirstCustom + 2:
        if (code == kAskYesNo || code == kAskWarnYesNo || code == kAskYesAllNo) return 0;
        return -1;
    default: return answer;
    }
}

// Compares the whole value, so a flag combined with other bits gives Blank.
TTaskIcon IconForMessageFlag(int flag) {
    switch (flag) {
    case kMsgError: return TTaskIcon::Error;
    case kMsgQuestion: return TTaskIcon::Question;
    case kMsgWarning: return TTaskIcon::Warning;
    case kMsgInformation: return TTaskIcon::Information;
    default: return TTaskIcon::Blank;
    }
}

std::string DefaultQuestionTitle() { return "Konieczne potwierdzenie!"; }
std::string DefaultQuestionInstruction() { return "Czy na pewno wykonać tę operację?"; }
std::string ExpandedControlText() { return "Kliknij, aby ukryć..."; }
std::string CollapsedControlText() { return "Więcej informacji..."; }

bool FooterHasHelpLink(std::string_view footer) { return footer.find("HELP:") != std::string_view::npos; }

TLinkTarget ResolveFooterLink(std::string_view target) {
    TLinkTarget result;
    // Tested first, so a link with "HELP:" never ends up as a web address, even when its topic is
    // unreadable.
    if (target.find("HELP:") != std::string_view::npos) {
        const auto colon = target.find(':');
        std::string_view rest = target.substr(colon + 1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        int topic = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), topic);
        // The whole trimmed text must be a number: "HELP: 120 " gives topic 120, while "HELP:12a",
        // an empty topic or one too large for an int leaves the kind None.
        if (ec == std::errc() && end == rest.data() + rest.size() && !rest.empty()) {
            result.kind = TLinkTarget::HelpTopic;
            result.topic = topic;
        }
        return result;
    }
    if (target.find("http") != std::string_view::npos && IsOpenableWebAddress(target)) {
        result.kind = TLinkTarget::WebAddress;
        result.url = std::string(target);
    }
    return result;
}

bool IsOpenableWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        return std::equal(prefix.begin(), prefix.end(), url.begin(), [](char want, char got) {
            // The cast matters because tolower is undefined for negative char values. Only the
            // address is lowered, so the prefixes must be given in lower case.
            return std::tolower(static_cast<unsigned char>(got)) == want;
        });
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters and blanks have no place in an address given to the browser.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

} // namespace foundation
