/*
 * Checks the one-line summary of a document, which is built from its index in the shared list, and
 * the recognition of zip files by name. The summary test needs an opened page; the name test works
 * on plain strings.
 */
#include <gtest/gtest.h>

#include "app/document_status.h"
#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

class DocumentStatus : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
};

TEST_F(DocumentStatus, SummaryOfTheSavingCharsetToDosAndScheme) {
    EXPECT_EQ(app::GetDocumentStatusText(-1), "");
    const auto file = env.Root() / "s.html";
    vorlan::test::WriteFileBytes(file, "<meta charset=\"utf-8\"><p>x</p>");
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(file.string(), true));
    // Only the part of the scheme name before the dash appears in the summary. The expected text
    // is converted because the program's texts are in the ANSI code page.
    list.GetDocument(0)->SchemeName = "HTML - dark";
    EXPECT_EQ(app::GetDocumentStatusText(0),
              platform::Utf8ToAnsi("Kodowanie: UTF-8; Liczba zadań: 0; Kolorowanie: HTML"));
}

TEST(DocumentStatusNames, ZipFilesByExtension) {
    EXPECT_TRUE(app::IsZipFile("/a/ARCHIWUM.ZIP"));
    EXPECT_TRUE(app::IsZipFile("b.zip"));
    // The extension must match in full, in any letter case, and belong to the last part of the
    // path.
    EXPECT_FALSE(app::IsZipFile("c.zipx"));
    EXPECT_FALSE(app::IsZipFile("zip"));
    EXPECT_FALSE(app::IsZipFile("/x.zip/file"));
}

} // namespace
