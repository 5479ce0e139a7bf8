#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "common/isolated_env.h"
#include "foundation/encoding_code.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"

namespace {

class MainSettings : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override { foundation::ResetGlobalOptionsToDefaults(); }
};

TEST_F(MainSettings, AFirstStartGivesEveryOptionItsDefaultAndTheSchemesTheirMasks) {
    int migrations = 0;
    EXPECT_TRUE(app::LoadMainSettings([&] { ++migrations; }));
    EXPECT_EQ(migrations, 1);
    // Options the program cannot work without when nothing is stored yet.
    EXPECT_EQ(foundation::DefaultEncodingOpen, foundation::kEncUtf8);
    EXPECT_TRUE(foundation::WarnIfNoExtensionOnFileOpen);
    EXPECT_FALSE(foundation::HTML_Files_Filter.empty());
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".css"), "CSS");
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".sql"), "MySQL");

    // The next start is not a first one and keeps what the user stored meanwhile.
    foundation::WriteSettingBool("Main", "WarnIfNoExtensionOnFileOpen", false);
    language::Parsers().SetSchemeMasks("CSS", "*.css;*.pcss");
    EXPECT_FALSE(app::LoadMainSettings([&] { ++migrations; }));
    EXPECT_EQ(migrations, 1);
    EXPECT_FALSE(foundation::WarnIfNoExtensionOnFileOpen);
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".pcss"), "CSS");
}

} // namespace
