#include <gtest/gtest.h>

#include "foundation/question_sets.h"

using namespace foundation;

namespace {

struct AnswerCase {
    int code;
    int dialogAnswer;
    int expected;
};

// What each button of each set (and closing the dialog) gives the caller.
const AnswerCase kAnswers[] = {
    {kAskYesNoCancel, 100, 1},      {kAskYesNoCancel, 101, 0},      {kAskYesNoCancel, 102, -1},
    {kAskYesNoCancel, kTaskClosed, -1},
    {kAskYesNo, 100, 1},            {kAskYesNo, 101, 0},            {kAskYesNo, kTaskClosed, 0},
    {kAskWarnYesNo, 100, 1},        {kAskWarnYesNo, 101, 0},        {kAskWarnYesNo, kTaskClosed, 0},
    {kAskWarnYesNoCancel, 100, 1},  {kAskWarnYesNoCancel, 101, 0},  {kAskWarnYesNoCancel, 102, -1},
    {kAskWarnYesNoCancel, kTaskClosed, 0},
    {kAskExitProgram, 100, 1},      {kAskExitProgram, 101, 0},      {kAskExitProgram, kTaskClosed, 0},
    {kAskYesAllNo, 100, 1},         {kAskYesAllNo, 101, 2},         {kAskYesAllNo, 102, 0},
    {kAskYesAllNo, kTaskClosed, 0},
    {kAskYesAllNoCancel, 100, 1},   {kAskYesAllNoCancel, 101, 22},  {kAskYesAllNoCancel, 102, -1},
    {kAskYesAllNoCancel, kTaskClosed, 0},
    {kAskYesNoYesSession, 100, 1},  {kAskYesNoYesSession, 101, 0},  {kAskYesNoYesSession, 102, -1},
    {kAskYesNoYesSession, kTaskClosed, 0},
    // Unknown set: the dialog's own OK, and the system answers yes/no pass through.
    {777, kTaskOk, 1},              {777, 6, 1},                    {777, 7, 0},
    {777, 5, 5},
};

TEST(QuestionSetsTest, EveryButtonOfEverySetGivesItsAnswer) {
    for (const auto& c : kAnswers)
        EXPECT_EQ(MapTaskAnswer(c.code, c.dialogAnswer), c.expected)
            << "code " << c.code << " answer " << c.dialogAnswer;
}

TEST(QuestionSetsTest, SetsHaveTheirButtonsIconsAndLinks) {
    struct Case {
        int code;
        TTaskIcon icon;
        std::vector<std::string> buttons;
        bool links;
    };
    const Case cases[] = {
        {kAskYesNoCancel, TTaskIcon::Question, {"&Tak", "&Nie", "&Anuluj"}, false},
        {kAskYesNo, TTaskIcon::Question, {"&Tak", "&Nie"}, false},
        {kAskWarnYesNo, TTaskIcon::Warning, {"&Tak", "&Nie"}, false},
        {kAskWarnYesNoCancel, TTaskIcon::Warning, {"&Tak", "&Nie", "&Anuluj"}, false},
        {kAskExitProgram, TTaskIcon::Question,
         {"Tak, chcę wyjść z programu", "Nie, chcę anulować wyjście"}, true},
        {kAskYesAllNo, TTaskIcon::Question, {"&Tak", "Tak na &wszystkie", "&Nie"}, false},
        {kAskYesAllNoCancel, TTaskIcon::Question, {"&Tak", "Tak na &wszystkie", "&Nie"}, false},
        {kAskYesNoYesSession, TTaskIcon::Blank, {"&Tak", "&Nie", "Tak i nie pytaj w tej sesji"}, false},
    };
    for (const auto& c : cases) {
        const auto set = QuestionSetFor(c.code);
        ASSERT_TRUE(set) << c.code;
        EXPECT_EQ(set->icon, c.icon) << c.code;
        EXPECT_EQ(set->buttons, c.buttons) << c.code;
        EXPECT_EQ(set->commandLinks, c.links) << c.code;
    }
    EXPECT_FALSE(QuestionSetFor(0));
    EXPECT_FALSE(QuestionSetFor(5));
}

TEST(QuestionSetsTest, MessageFlagsPickIcons) {
    EXPECT_EQ(IconForMessageFlag(kMsgError), TTaskIcon::Error);
    EXPECT_EQ(IconForMessageFlag(kMsgQuestion), TTaskIcon::Question);
    EXPECT_EQ(IconForMessageFlag(kMsgWarning), TTaskIcon::Warning);
    EXPECT_EQ(IconForMessageFlag(kMsgInformation), TTaskIcon::Information);
    EXPECT_EQ(IconForMessageFlag(0), TTaskIcon::Blank);
}

TEST(QuestionSetsTest, FooterLinksLeadToHelpTopicsOrWebAddresses) {
    struct Case {
        const char* target;
        TLinkTarget::Kind kind;
        int topic;
    };
    const Case cases[] = {
        {"HELP:60", TLinkTarget::HelpTopic, 60},
        {"HELP: 12 ", TLinkTarget::HelpTopic, 12},
        {"HELP:abc", TLinkTarget::None, 0},
        {"HELP:", TLinkTarget::None, 0},
        {"https://example.org/a", TLinkTarget::WebAddress, 0},
        {"http://example.org", TLinkTarget::WebAddress, 0},
        {"file:///etc/passwd?http", TLinkTarget::None, 0},
        {"javascript:alert('http')", TLinkTarget::None, 0},
        {"mailto:a@b.pl", TLinkTarget::None, 0},
    };
    for (const auto& c : cases) {
        const TLinkTarget t = ResolveFooterLink(c.target);
        EXPECT_EQ(t.kind, c.kind) << c.target;
        EXPECT_EQ(t.topic, c.topic) << c.target;
    }
}

TEST(QuestionSetsTest, OnlyHttpAndHttpsAddressesAreOpenable) {
    EXPECT_TRUE(IsOpenableWebAddress("http://a.pl"));
    EXPECT_TRUE(IsOpenableWebAddress("HTTPS://a.pl/x?y=1"));
    EXPECT_FALSE(IsOpenableWebAddress("https://"));
    EXPECT_FALSE(IsOpenableWebAddress("ftp://a.pl"));
    EXPECT_FALSE(IsOpenableWebAddress("/usr/bin/xterm"));
    EXPECT_FALSE(IsOpenableWebAddress("http://a.pl/\n--x"));
    EXPECT_FALSE(IsOpenableWebAddress(" http://a.pl"));
}

} // namespace
