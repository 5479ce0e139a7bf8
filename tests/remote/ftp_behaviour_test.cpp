// Which files are documents with companions on the server: the syntax schemes' files.
#include <algorithm>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "language/parsers.h"
#include "remote/ftp_client.h"

namespace {

class FtpBehaviourTest : public vorlan::test::IsolatedTest {};

bool Has(const std::vector<std::string>& list, const char* ext) {
    return std::find(list.begin(), list.end(), ext) != list.end();
}

TEST_F(FtpBehaviourTest, DocumentsAreTheFilesOfTheSyntaxSchemes) {
    // A store without scheme masks still knows the common web documents.
    EXPECT_TRUE(Has(remote::FtpBehaviour::FromSettings().DocumentExtensions, "html"));

    language::TParsers::InitDefaultExtensions();
    language::Parsers().SetSchemeMasks("CSS", "*.css;*.PCSS;*.css");
    language::Parsers().SetSchemeMasks("Perl", "");
    const std::vector<std::string> extensions = remote::FtpBehaviour::FromSettings().DocumentExtensions;
    for (const char* ext : {"pcss", "css", "php", "sql", "asm"}) EXPECT_TRUE(Has(extensions, ext)) << ext;
    EXPECT_FALSE(Has(extensions, ""));
    EXPECT_EQ(std::count(extensions.begin(), extensions.end(), "css"), 1);
    EXPECT_EQ(language::GetSchemeFileMasks().find(";;"), std::string::npos);
}

} // namespace
