// The integrity page deletes only orphaned files, into the trash, and reports failures.
#include <filesystem>
#include <fstream>
#include <map>

#include <QDialog>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/ui/modal_runner.h"
#include "projects/ui/integrity_page.h"

using namespace projects;
using namespace projects::ui;
namespace fs = std::filesystem;

namespace {

class IntegrityPageTest : public vorlan::test::IsolatedTest {};

TIntegrityRow MakeRow(TIntegrityRow::Kind kind, const fs::path& path) {
    TIntegrityRow r;
    r.kind = kind;
    r.fullPath = path.string();
    r.relativePath = path.filename().string();
    r.verdict = "v";
    r.count = "n/d";
    return r;
}

} // namespace

TEST_F(IntegrityPageTest, DeletesOnlyOrphanedFilesIntoTheTrashAndReportsFailures) {
    const fs::path site = env.TempDir() / "site";
    fs::create_directories(site);
    for (const char* name : {"used.png", "unused.png", "style.css", "gone.html.add"}) std::ofstream(site / name) << "x";
    std::vector<std::string> shown;
    platform::SetModalRunner([&](QDialog& dialog) {
        shown.push_back(dialog.objectName().toStdString());
        return 100;  // Tak on questions, OK on messages
    });
    TIntegrityPage page;
    page.ShowRows({MakeRow(TIntegrityRow::Used, site / "used.png"), MakeRow(TIntegrityRow::Unused, site / "unused.png"),
                   MakeRow(TIntegrityRow::OrphanStyle, site / "style.css"),
                   MakeRow(TIntegrityRow::OrphanStateFile, site / "gone.html.add"),
                   MakeRow(TIntegrityRow::Unused, site / "missing.png")});
    page.LST_Bottom_ProjectConsistence->selectAll();
    EXPECT_TRUE(page.BTN_ProjectConsistence_Delete->isEnabled());
    const std::vector<AnsiString> failed = page.DeleteFiles(false);
    platform::SetModalRunner({});
    EXPECT_EQ(failed, std::vector<AnsiString>{(site / "missing.png").string()});
    EXPECT_TRUE(fs::exists(site / "used.png"));
    EXPECT_TRUE(fs::exists(site / "style.css"));
    EXPECT_FALSE(fs::exists(site / "unused.png"));
    EXPECT_FALSE(fs::exists(site / "gone.html.add"));
    // Into the trash, not gone for good.
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(fs::exists(fs::path(data) / "Trash/files/unused.png"));
    ASSERT_EQ(page.Rows().size(), 3u);
    EXPECT_EQ(page.Rows()[1].kind, TIntegrityRow::OrphanStyle);
    // The question, then the failure report.
    EXPECT_EQ(shown.size(), 2u);

    // With only style rows left among the orphans, deleting all finds nothing to delete.
    page.ShowRows({MakeRow(TIntegrityRow::OrphanStyle, site / "style.css")});
    shown.clear();
    platform::SetModalRunner([&](QDialog&) { shown.push_back("box"); return 100; });
    EXPECT_TRUE(page.DeleteFiles(true).empty());
    platform::SetModalRunner({});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(fs::exists(site / "style.css"));
}

// The titles column shows each page's title as written, in the encoding the page declares.
TEST_F(IntegrityPageTest, TitlesOfPagesInTheirOwnEncodings) {
    const fs::path site = env.TempDir() / "site";
    const std::string title = "Przyk\xC5\x82" "ady \xE2\x80\x93 strona g\xC5\x82\xC3\xB3wna";  // UTF-8
    const struct {
        const char* name;
        std::string bytes;
    } pages[] = {
        {"utf8.html", "<meta charset=\"utf-8\"><title>" + title + "</title>"},
        {"cp1250.html", "<meta charset=\"windows-1250\"><title>Przyk\xB3" "ady \x96 strona g\xB3\xF3wna</title>"},
        {"utf16.html", std::string("\xFF\xFE<\0t\0i\0t\0l\0e\0>\0\x42\x01\x05\x01<\0/\0t\0i\0t\0l\0e\0>\0", 36)},
    };
    std::vector<TIntegrityRow> rows;
    for (const auto& page : pages) {
        vorlan::test::WriteFileBytes(site / page.name, page.bytes);
        rows.push_back(MakeRow(TIntegrityRow::Used, site / page.name));
    }
    TIntegrityPage integrity;
    integrity.ShowRows(rows);
    integrity.FillTitles();
    std::map<std::string, QString> shown;
    for (int i = 0; i < integrity.LST_Bottom_ProjectConsistence->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = integrity.LST_Bottom_ProjectConsistence->topLevelItem(i);
        shown[item->text(0).toStdString()] = item->text(1);
    }
    EXPECT_EQ(shown["utf8.html"], QString::fromUtf8(title));
    EXPECT_EQ(shown["cp1250.html"], QString::fromUtf8(title));
    EXPECT_EQ(shown["utf16.html"], QString::fromUtf8("\xC5\x82\xC4\x85"));  // "łą"
}
