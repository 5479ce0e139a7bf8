// The link dialog's logic: e-mail links built and read back with their values
// percent-encoded, the REL rules of nofollow and of a new window, and the output for a
// table of fields in HTML and XHTML.
#include <gtest/gtest.h>

#include "dialogs/insert_script_menu.h"
#include "dialogs/link_markup.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

// Turns the link dialog's fields into an opening A tag and takes such a tag apart again. In the
// forward direction a menu item first gives the core's tag its letter case and HTML or XML form,
// then BuildLinkTag fills it from the fields. In the other direction LoadLinkTag splits a parsed
// tag between the fields and the core, and the same two steps write it out again. The mailto and
// REL helpers are also tested alone, on plain strings.
class Odnosnik : public DialogsTest {
protected:
    static AnsiString Ok(const TOdnosnikFields& f, bool xhtml, TTagDialogCore* given = nullptr) {
        TTagDialogCore local("A", kOdnosnikExclusion);
        TTagDialogCore& core = given ? *given : local;
        AnsiString pattern;
        // Item 4 gives lower-case XHTML and item 1 upper-case HTML, so one set of fields serves
        // both expected columns.
        ApplyInsertMenuNumber(xhtml ? 4 : 1, core.Tag, pattern, {});
        if (!BuildLinkTag(f, core)) return "(nothing)";
        return core.Tag.GetOpenTag();
    }
};

TEST_F(Odnosnik, OutputForATableOfFields) {
    struct Case {
        const char* name;
        TOdnosnikFields f;
        const char* html;
        const char* xhtml;
    };
    TOdnosnikFields url;
    url.Url = "doc.html#top", url.Name = "n", url.Hint = "Tip", url.Keys = true, url.Key = "K";
    TOdnosnikFields blank;
    // The target is in upper case and REL is still added, so the new-window check ignores case.
    // The value itself is written as given, even in XHTML.
    blank.Url = "http://x.pl/", blank.Target = "_BLANK";
    TOdnosnikFields mail;
    // With Bcc on, the copy address goes out as bcc= and not cc=. In the values the space, "&" and
    // "?" become %20, %26 and %3F, which keeps them apart from the bare "&" between parameters.
    mail.MailPage = true, mail.Mail = "a@b.pl", mail.Copy = "c@d.pl", mail.Bcc = true, mail.Subject = "Hi there & more",
    mail.Body = "Line?";
    TOdnosnikFields subject;
    subject.MailPage = true, subject.Mail = "a@b.pl", subject.Subject = "S";
    const Case cases[] = {
        {"url", url, "<A HREF=\"doc.html#top\" NAME=\"n\" TITLE=\"Tip\" ACCESSKEY=\"K\">",
         "<a href=\"doc.html#top\" name=\"n\" title=\"Tip\" accesskey=\"K\">"},
        {"blank", blank, "<A HREF=\"http://x.pl/\" TARGET=\"_BLANK\" REL=\"noopener noreferrer\">",
         "<a href=\"http://x.pl/\" target=\"_BLANK\" rel=\"noopener noreferrer\">"},
        {"mail", mail, "<A HREF=\"mailto:a@b.pl?bcc=c@d.pl&subject=Hi%20there%20%26%20more&body=Line%3F\">",
         "<a href=\"mailto:a@b.pl?bcc=c@d.pl&subject=Hi%20there%20%26%20more&body=Line%3F\">"},
        {"subject", subject, "<A HREF=\"mailto:a@b.pl?subject=S\">", "<a href=\"mailto:a@b.pl?subject=S\">"},
        {"empty", TOdnosnikFields{}, "(nothing)", "(nothing)"},
    };
    Page("<p>|</p>", "HTML 4.01");
    for (const Case& c : cases) {
        EXPECT_EQ(Ok(c.f, false), c.html) << c.name;
        EXPECT_EQ(Ok(c.f, true), c.xhtml) << c.name;
    }
}

TEST_F(Odnosnik, MailtoValuesComeBackDecoded) {
    TOdnosnikFields f;
    ParseMailto("MAILTO:a@b.pl?subject=Hi%20there%20%26%20more&cc=c@d.pl&body=x%3Fy", f);
    EXPECT_EQ(f.Mail, "a@b.pl");
    EXPECT_EQ(f.Subject, "Hi there & more");
    EXPECT_EQ(f.Copy, "c@d.pl");
    EXPECT_FALSE(f.Bcc);
    EXPECT_EQ(f.Body, "x?y");
    // The same f is used again on purpose: it still holds the earlier subject, so the empty
    // Subject below proves that parsing clears old values.
    ParseMailto("mailto:only@x.pl", f);
    EXPECT_EQ(f.Mail, "only@x.pl");
    EXPECT_TRUE(f.Subject.empty());
    // A subject holding "&" survives a round trip whole.
    TOdnosnikFields g;
    // Written bare, this "&" would end the subject at "a" and turn "b=c" into another parameter.
    g.Mail = "a@b.pl", g.Subject = "a&b=c";
    TOdnosnikFields back;
    ParseMailto(BuildMailto(g), back);
    EXPECT_EQ(back.Subject, "a&b=c");
    EXPECT_EQ(MailtoDecode("100%"), "100%");
    // An escape that is not two hex digits passes through as it stands: "zz" is not hex and "%4"
    // lacks a digit.
    EXPECT_EQ(MailtoDecode("%zz%4"), "%zz%4");
}

TEST_F(Odnosnik, NewWindowAndNofollowKeepRelTidy) {
    EXPECT_EQ(RelForBlankTarget("nofollow"), "nofollow noopener noreferrer");
    EXPECT_EQ(RelForBlankTarget("nofollow noopener noreferrer"), "nofollow noopener noreferrer");
    // The word is matched without regard to case and the other words of REL stay.
    EXPECT_EQ(RelWithNofollow("NoFollow help", false), "help");
    EXPECT_EQ(RelWithNofollow("help", true), "help nofollow");
    EXPECT_EQ(RelWithNofollow("nofollow", false), "");
    Page("<p>|</p>", "HTML 4.01");
    // Re-editing a new-window link and pressing OK again does not repeat the two words.
    const language::TTag tag = language::TTag::CreateFromText("<a href=\"x\" target=\"_blank\" rel=\"nofollow noopener noreferrer\">");
    TOdnosnikFields f;
    TTagDialogCore core("A", kOdnosnikExclusion);
    LoadLinkTag(tag, f, core);
    EXPECT_TRUE(f.Nofollow);
    // Item 2 is lower-case HTML, the form of the source text, so the output can be compared with
    // it directly.
    ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
    ASSERT_TRUE(BuildLinkTag(f, core));
    EXPECT_EQ(core.Tag.GetOpenTag(), "<a href=\"x\" target=\"_blank\" rel=\"nofollow noopener noreferrer\">");
    // Switching nofollow off empties REL, which is then dropped.
    TTagDialogCore plain("A", kOdnosnikExclusion);
    plain.LoadCommon(language::TTag::CreateFromText("<a href=\"x\" rel=\"nofollow\">"));
    SetGridRel(plain, RelWithNofollow(GridRel(plain), false));
    EXPECT_FALSE(plain.OtherAttributes.HasArgument("rel", false));
}

TEST_F(Odnosnik, AMailtoLinkLoadsOnTheMailPage) {
    Page("<p>|</p>", "HTML 4.01");
    TOdnosnikFields f;
    TTagDialogCore core("A", kOdnosnikExclusion);
    LoadLinkTag(language::TTag::CreateFromText("<a href=\"mailto:a@b.pl?subject=Q\" target=\"w\">"), f, core);
    EXPECT_TRUE(f.MailPage);
    // A mailto address fills Mail and leaves Url empty, so the two pages do not both claim the
    // link.
    EXPECT_TRUE(f.Url.empty());
    EXPECT_EQ(f.Mail, "a@b.pl");
    EXPECT_EQ(f.Subject, "Q");
    EXPECT_TRUE(LooksLikeEmail("a@b.pl"));
    EXPECT_FALSE(LooksLikeEmail("@b.pl"));
    EXPECT_FALSE(LooksLikeEmail("a@b.pl?x"));
    EXPECT_FALSE(LooksLikeEmail("a @b.pl"));
}

} // namespace
