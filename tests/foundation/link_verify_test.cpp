// Tests of the local link check: files, folders, anchors, letter case, site-root links
// and national names on a small site on disk.
#include "foundation/link_verify.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "common/ansi_texts.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

using vorlan::test::Cp1250;

// Stands in for the program's project list with a single project, whose root and failure the tests
// set through the public fields.
class ProjectEnvironment : public LinkEnvironment {
public:
    AnsiString projectRoot;
    bool failLookUp = false;
    // Returns index 0 for a path that begins with the project root and -1 for one outside. An
    // empty root is ruled out first, since every path begins with an empty text.
    int FindProjectOfFile(const AnsiString& path) const override {
        if (failLookUp) throw std::runtime_error("project list unavailable");
        return !projectRoot.empty() && path.rfind(projectRoot, 0) == 0 ? 0 : -1;
    }
    AnsiString ProjectRootDir(int) const override { return projectRoot; }
};

class LinkVerify : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        const auto site = env.Root() / "site";
        // The page has one anchor given by a quoted name and one by an unquoted, upper-case ID, so
        // both forms of markup are searched.
        vorlan::test::WriteFileBytes(site / "index.htm",
                                     "<html><body>\r\n<a name=\"top\">T</a><div ID=bare>x</div></body></html>");
        vorlan::test::WriteFileBytes(site / "page.htm", "<p>no anchors here</p>");
        vorlan::test::WriteFileBytes(site / "script.php", "<?php ?>");
        vorlan::test::WriteFileBytes(site / "img" / "a.gif", "GIF89a");
        vorlan::test::WriteFileBytes(site / u8"zażółć.htm", "<a id=\"kotwica\">");
        vorlan::test::WriteFileBytes(site / u8"файл.htm", "<a name=\"top\">");
        // This folder lies outside the project root, which the site-root links need for their
        // second case.
        vorlan::test::WriteFileBytes(env.Root() / "other" / "doc.htm", "x");
        root = platform::NativeToAnsiPath(env.Root().string());
        index = root + "/site/index.htm";
        environment = std::make_shared<ProjectEnvironment>();
        // The closing slash keeps a sibling folder whose name merely starts with "site" from
        // counting as part of the project.
        environment->projectRoot = root + "/site/";
        SetLinkEnvironment(environment);
        // The warning switch is global too; its old value is kept here so that TearDown can put it
        // back.
        savedWarn = WarnOnIncorrectLinkCase;
        WarnOnIncorrectLinkCase = true;
    }
    void TearDown() override {
        // The environment is registered globally, so it is withdrawn here and no later test asks
        // this project list.
        SetLinkEnvironment(nullptr);
        WarnOnIncorrectLinkCase = savedWarn;
    }

    bool savedWarn = false;
    AnsiString root, index;
    std::shared_ptr<ProjectEnvironment> environment;
};

struct Case {
    AnsiString link;
    const char* document;  // relative to the test root
    bool passed;
    std::u16string_view status;
};

TEST_F(LinkVerify, StatusOfEachKindOfLink) {
    // In the rows below, an extension such as htm gives the wording for a document and others that
    // for a file. Anchors match without regard to letter case, and a query is cut off before the
    // file is looked up. Cyrillic letters have no place in Windows-1250, so they become references
    // like &#1092;, whose own # must not be taken for the start of an anchor.
    const Case cases[] = {
        {"", "/site/index.htm", false, u"BŁĄD: pusty odnośnik"},
        {"#top", "/site/index.htm", true, u"OK:   odnośnik wewnętrzny zweryfikowany"},
        {"#BARE", "/site/index.htm", true, u"OK:   odnośnik wewnętrzny zweryfikowany"},
        {"#nothere", "/site/index.htm", false, u"BŁĄD: odnośnik wewnętrzny nie istnieje!"},
        {"#top", "/site/missing.htm", false, u"BŁĄD: odnośnik wewnętrzny nie istnieje!"},
        {"index.htm#top", "/site/page.htm", true, u"OK:   dokument odnaleziony, etykieta zweryfikowana"},
        {"index.htm?x=1#top", "/site/page.htm", true, u"OK:   dokument odnaleziony, etykieta zweryfikowana"},
        {"page.htm#x", "/site/index.htm", false, u"BŁĄD: dokument odnaleziony, etykieta nie istnieje!"},
        {"missing.htm#x", "/site/index.htm", false, u"BŁĄD: dokument nie istnieje!"},
        {"page.htm", "/site/index.htm", true, u"OK:   dokument odnaleziony"},
        {"script.php?a=1", "/site/index.htm", true, u"OK:   plik odnaleziony"},
        {"img/a.gif", "/site/index.htm", true, u"OK:   plik odnaleziony"},
        {"img/", "/site/index.htm", true, u"OK:   folder odnaleziony"},
        {"img", "/site/index.htm", true, u"OK:   folder odnaleziony"},
        {"missing.htm", "/site/index.htm", false, u"BŁĄD: dokument nie istnieje!"},
        {"missing.gif", "/site/index.htm", false, u"BŁĄD: plik nie istnieje!"},
        {"Index.htm", "/site/page.htm", false, u"UWAGA: niezgodna wielkość liter"},
        {"IMG/a.gif", "/site/page.htm", false, u"BŁĄD: plik nie istnieje!"},  // folder names are not compared
        // National names: a Polish one in the code page, a Cyrillic one as references.
        {Cp1250(u"zażółć.htm"), "/site/index.htm", true, u"OK:   dokument odnaleziony"},
        {Cp1250(u"zażółć.htm#kotwica"), "/site/index.htm", true, u"OK:   dokument odnaleziony, etykieta zweryfikowana"},
        {Cp1250(u"файл.htm"), "/site/index.htm", true, u"OK:   dokument odnaleziony"},
        {Cp1250(u"ФАЙЛ.htm"), "/site/index.htm", false, u"UWAGA: niezgodna wielkość liter"},
        {Cp1250(u"файл.htm#top"), "/site/index.htm", true, u"OK:   dokument odnaleziony, etykieta zweryfikowana"},
        {Cp1250(u"файл.htm#&#1092;"), "/site/index.htm", false, u"BŁĄD: dokument odnaleziony, etykieta nie istnieje!"},
        // Site-root links: the project root inside the project, the document's folder outside.
        {"/img/a.gif", "/site/index.htm", true, u"OK:   plik odnaleziony"},
        {"/img/a.gif", "/other/doc.htm", false, u"BŁĄD: plik nie istnieje!"},
        {"/doc.htm", "/other/doc.htm", true, u"OK:   dokument odnaleziony"},
    };
    for (const auto& c : cases) {
        // A fresh status for each row, so that text left by the row before cannot satisfy the
        // check.
        AnsiString status;
        EXPECT_EQ(VerifyLocalLink(c.link, root + c.document, status), c.passed) << c.link;
        EXPECT_EQ(status, Cp1250(c.status)) << c.link;
    }
}

TEST_F(LinkVerify, LetterCaseWarningCanBeSwitchedOff) {
    // The link fails with the switch on or off; only the message changes, from a letter-case
    // warning to a missing document.
    WarnOnIncorrectLinkCase = false;
    AnsiString status;
    EXPECT_FALSE(VerifyLocalLink("Index.htm", index, status));
    EXPECT_EQ(status, Cp1250(u"BŁĄD: dokument nie istnieje!"));
}

TEST_F(LinkVerify, ErrorDuringCheckIsReportedNotRaised) {
    // The link below starts with a slash because resolving such a link asks for the project, and
    // that call now throws. The check has to turn the exception into a status and return false.
    environment->failLookUp = true;
    AnsiString status;
    EXPECT_FALSE(VerifyLocalLink("/img/a.gif", index, status));
    EXPECT_EQ(status, Cp1250(u"BŁĄD: błąd podczas próby weryfikacji!"));
}

TEST_F(LinkVerify, ExactFileNameCase) {
    // These two names differ only in letter case, so the test needs a file system that keeps them
    // apart.
    vorlan::test::WriteFileBytes(env.Root() / "site" / "Mixed.htm", "x");
    vorlan::test::WriteFileBytes(env.Root() / "site" / "mixed.htm", "x");
    // False means that the name is stored only in another letter case. A name that is not there in
    // any form, or whose folder is missing, gives true, so true does not prove that the file
    // exists. MIXED.htm matches neither stored spelling, while mixed.htm is exact despite
    // Mixed.htm beside it. Polish and Cyrillic letters are compared by case as well.
    const std::pair<AnsiString, bool> cases[] = {
        {"/site/index.htm", true},
        {"/site/Index.htm", false},  // only another letter case is stored
        {"/site/nothing.htm", true},
        {"/site/MIXED.htm", false},
        {"/site/mixed.htm", true},
        {Cp1250(u"/site/ФАЙЛ.htm"), false},
        {Cp1250(u"/site/ZAŻÓŁĆ.htm"), false},
        {"/missing/x.htm", true},
    };
    for (const auto& [path, exact] : cases) EXPECT_EQ(HasExactFileNameCase(root + path), exact) << path;
}

} // namespace
} // namespace foundation
