#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/isolated_env.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "image_test_support.h"
#include "images/office_import.h"
#include "platform/ansi_text.h"

using namespace images;
using namespace images::test;
namespace fs = std::filesystem;

namespace {

// A CP1250 RTF with a heading, Polish letters and one PNG picture.
void WriteReport(const fs::path& file, const fs::path& picture)
{
    std::ifstream in(picture, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    std::string hex;
    for (unsigned char c : png) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    std::ofstream(file, std::ios::binary)
        << "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n"
           "{\\pard \\b Raport kwartalny\\b0\\par}\n"
           "{\\pard Za\\'bf\\'f3\\'b3\\'e6 g\\'eal\\'b9 ja\\'9f\\'f1 & <tags>.\\par}\n"
           "{\\pard {\\pict\\pngblip\\picw16\\pich12\\picwgoal240\\pichgoal180 "
        << hex << "}\\par}\n}\n";
}

// The visible text of an HTML page.
QString TextOf(const std::string& html)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
    return document.toPlainText().simplified();
}

struct OfficeImport : ::testing::Test {
    vorlan::test::ScopedIsolation env;
    fs::path in = env.Root() / "dokumenty", out = env.Root() / "strony";
    void SetUp() override
    {
        ASSERT_EQ(Capture("command -v soffice").empty(), false) << "LibreOffice (libreoffice-writer-nogui) is missing";
        fs::create_directories(in);
        RunCommand(Magick("convert") + " -size 16x12 xc:red " + (env.Root() / "red.png").string());
        WriteReport(in / "report.rtf", env.Root() / "red.png");
    }
    static foundation::AnsiString A(const fs::path& p) { return platform::Utf8ToAnsi(p.string()); }
};

} // namespace

TEST_F(OfficeImport, RtfAndDocxGivePagesWithFooterAndPictures)
{
    // The .docx is LibreOffice's own export of the same document.
    RunCommand("cd '" + in.string() + "' && soffice -env:UserInstallation=file://" +
               platform::AnsiToNativePath(OfficeProfileFolder()) + " --headless --convert-to docx --outdir '" + in.string() + "' report.rtf && mv report.docx notes.docx");
    TImportSettings s;
    s.Kind = ikRtf;
    s.RtfDestFolder = A(out);
    std::vector<foundation::AnsiString> written;
    TImportUi ui;
    std::vector<std::string> errors;
    ui.ShowError = [&](const foundation::AnsiString&, const foundation::AnsiString& t) { errors.push_back(t); };
    ASSERT_TRUE(ImportRichFiles({A(in / "report.rtf"), A(in / "notes.docx")}, s, ui, written)) << errors.size();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(platform::AnsiToNativePath(written[0]), (out / "0_report/report.html").string());
    EXPECT_EQ(platform::AnsiToNativePath(written[1]), (out / "1_notes/notes.html").string());

    // unrtf, a second reader of RTF, finds the same text.
    const fs::path unrtfDir = env.Root() / "unrtf";
    fs::create_directories(unrtfDir);
    const std::string reference = Capture("cd '" + unrtfDir.string() + "' && unrtf --html '" + (in / "report.rtf").string() + "' 2>/dev/null");
    const QString referenceText = TextOf(reference);
    ASSERT_TRUE(referenceText.contains(QString::fromUtf8("Zażółć gęlą jaźń & <tags>."))) << referenceText.toStdString();

    for (const char* folder : {"0_report", "1_notes"}) {
        SCOPED_TRACE(folder);
        const fs::path dir = out / folder;
        const std::string page = foundation::ReadWholeFile((dir / (std::string(folder).substr(2) + ".html")).string());
        const QString text = TextOf(page);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Raport kwartalny")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("Zażółć gęlą jaźń & <tags>."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("Dokument przekształcony na HTML")));
        EXPECT_NE(page.find("rd.php?p=page&amp;bid="), std::string::npos);
        EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
        // The picture is in graphic/ and the page shows it from there.
        std::vector<fs::path> pictures;
        for (const auto& e : fs::directory_iterator(dir / "graphic")) pictures.push_back(e.path());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_NE(page.find("src=\"graphic/" + pictures[0].filename().string() + "\""), std::string::npos);
        EXPECT_EQ(Capture(Magick("identify") + " -format '%wx%h' '" + pictures[0].string() + "'"), "16x12");
        // Separate-file CSS: the page links its sheet, which is beside it.
        const std::string css = std::string(folder).substr(2) + ".css";
        EXPECT_NE(page.find("href=\"" + css + "\""), std::string::npos);
        EXPECT_TRUE(fs::exists(dir / css));
        EXPECT_EQ(page.find("<style"), std::string::npos);
    }
}

TEST_F(OfficeImport, StyleModesAndAnOwnSheetNeverReplacedUnasked)
{
    std::ofstream(env.Root() / "site.css") << "body { color: navy }";
    fs::create_directories(out);
    std::ofstream(out / "site.css") << "p { color: red }";  // another sheet of that name, the user's
    struct Case {
        int mode;
        bool styleBlock, ownLink;
    } cases[] = {{0, false, false}, {1, true, false}, {3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TImportSettings s;
        s.Kind = ikRtf;
        s.RtfDestFolder = A(out);
        s.RtfSubFolders = false;
        s.RtfStylesMode = c.mode;
        s.RtfCssOwnFile = A(env.Root() / "site.css");
        int asked = 0;
        TImportUi ui;
        ui.AskYesNo = [&](const foundation::AnsiString&) {
            ++asked;
            return 0;
        };
        foundation::AnsiString target;
        const bool ok = ImportRichFile(A(in / "report.rtf"), 0, s, ui, target);
        if (c.mode == 3) {
            // The user kept their own site.css: the document is not imported over it.
            EXPECT_FALSE(ok);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(foundation::ReadWholeFile((out / "site.css").string()), "p { color: red }");
            continue;
        }
        ASSERT_TRUE(ok);
        const std::string page = foundation::ReadWholeFile(target);
        EXPECT_EQ(page.find("<style") != std::string::npos, c.styleBlock);
        EXPECT_EQ(page.find("style=\"") != std::string::npos, c.mode != 0);
    }
}

// Headless LibreOffice takes a profile without its last version for a first start after an
// upgrade and runs its graphics self-tests before every conversion; the program's profile
// is marked current, whether new or left by an earlier run, and keeps what it held. The
// fixture sets XDG_CONFIG_HOME, as some desktops do: the profile must not follow it.
TEST_F(OfficeImport, TheProfileIsMarkedCurrentSoNoConversionRunsTheSelfTests)
{
    for (const bool earlierProfile : {false, true}) {
        SCOPED_TRACE(earlierProfile);
        const fs::path profile = platform::AnsiToNativePath(OfficeProfileFolder());
        const fs::path user = profile / "user";
        fs::remove_all(profile);
        if (earlierProfile) {
            fs::create_directories(user);
            std::ofstream(user / "registrymodifications.xcu")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
                   "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" oor:op=\"fuse\">"
                   "<value>false</value></prop></item>\n</oor:items>\n";
        }
        for (int run = 0; run < 2; ++run) {
            const fs::path target = out / std::to_string(run);
            fs::create_directories(target);
            const std::string html = platform::AnsiToNativePath(ConvertWithOffice(A(in / "report.rtf"), A(target)));
            EXPECT_NE(foundation::ReadWholeFile(A(html)).find("Raport kwartalny"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(user / "GraphicsRenderTests.log"));
        const std::string xcu = foundation::ReadWholeFile(A(user / "registrymodifications.xcu"));
        EXPECT_NE(xcu.find("\"ooSetupLastVersion\""), std::string::npos);
        // The user's own LibreOffice settings were neither read nor made.
        EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_CONFIG_HOME")) / "libreoffice"));
        if (earlierProfile) EXPECT_NE(xcu.find("\"FirstRun\""), std::string::npos);
        fs::remove_all(out);
    }
}
