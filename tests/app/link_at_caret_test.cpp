// The path named by the link at the caret in markup, PHP and CSS, and what it refers to.
#include <gtest/gtest.h>

#include "app/edit_text.h"
#include "app/link_at_caret.h"
#include "language/parsers.h"

namespace {

using app::TLinkTarget;

// The path at the "|" of a text in the context found there.
std::string PathAt(const std::string& marked, const char* fileName = "/site/a.php") {
    const size_t caret = marked.find('|');
    const std::string text = marked.substr(0, caret) + marked.substr(caret + 1);
    return app::LinkPathAtCaret(text, caret, documents::CursorLanguageInText(text, static_cast<int>(caret), fileName));
}

TEST(LinkAtCaret, PathsByContext) {
    language::TParsers::InitDefaultExtensions();  // a ".css" file is known by the scheme masks
    EXPECT_EQ(PathAt("<a title=\"x\" hr|ef=\"page.html#top\">"), "page.html#top");
    EXPECT_EQ(PathAt("<img alt='a' |src=img/a.png>"), "img/a.png");
    EXPECT_EQ(PathAt("<p |class=\"x\">"), "");
    EXPECT_EQ(PathAt("<a href=\"x.htm\">te|xt</a>"), "");
    EXPECT_EQ(PathAt("<?php\ninclude(\"lib/a.php\");\nrequire_once 'lib/b|.php';\n?>"), "lib/b.php");
    EXPECT_EQ(PathAt("<?php include ( 'lib/|a.php' ); ?>"), "lib/a.php");
    EXPECT_EQ(PathAt("<?php echo| 1; ?>"), "");
    EXPECT_EQ(PathAt("<style>\n@import \"one|.css\";\n</style>"), "one.css");
    EXPECT_EQ(PathAt("@import url('t|wo.css');", "/site/s.css"), "two.css");
    EXPECT_STREQ(app::NoLinkMessage(app::kCodePhp), "Pod kursorem nie znajduje się instrukcja include() ani require()!");
}

TEST(LinkAtCaret, Targets) {
    const struct {
        const char* path;
        const char* document;
        TLinkTarget target;
        const char* address;
    } cases[] = {
        {"https://example.com/", "/site/a.html", TLinkTarget::Web, "https://example.com/"},
        {"FTP://host/x", "/site/a.html", TLinkTarget::Ftp, "FTP://host/x"},
        {"gopher://x", "/site/a.html", TLinkTarget::Unsupported, "gopher://x"},
        {"#top", "[bez_nazwy]", TLinkTarget::Untitled, ""},
        {"#top", "/site/a.html", TLinkTarget::CurrentFile, "/site/a.html"},
        {"../b/c.html#x", "/site/a/a.html", TLinkTarget::Local, "/site/b/c.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const app::TLinkResolution r = app::ResolveLinkTarget(c.path, c.document);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.address, c.address);
    }
}

} // namespace
