#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/welcome_layout.h"

namespace {

using app::TWelcomeLayout;
using app::TWindowModes;

TEST(WelcomeLayout, PictureOfTheWindowState) {
    struct Case {
        TWindowModes modes;
        std::optional<TWelcomeLayout> expected;
    };
    const Case cases[] = {
        {{true, false, false, false}, TWelcomeLayout::Full},
        {{true, true, true, true}, TWelcomeLayout::Full},
        {{false, true, true, true}, TWelcomeLayout::All},
        {{false, true, true, false}, TWelcomeLayout::Both},
        {{false, true, false, false}, TWelcomeLayout::Left},
        {{false, false, true, false}, TWelcomeLayout::Right},
        {{false, false, false, false}, TWelcomeLayout::None},
        {{false, false, false, true}, std::nullopt},  // only the bottom panel: no picture
        {{false, true, false, true}, std::nullopt},
        {{false, false, true, true}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::LayoutOfModes(c.modes), c.expected);
}

// A window of four toggles that records what was run.
struct FakeWindow {
    std::map<std::string, bool> on;
    std::vector<std::string> run;
    void Apply(TWelcomeLayout layout) {
        app::ApplyWelcomeLayout(
            layout, [this](const std::string& n) { return on[n]; },
            [this](const std::string& n) {
                run.push_back(n);
                on[n] = !on[n];
            });
    }
};

TEST(WelcomeLayout, OnlyTogglesThatDifferRunInOrder) {
    FakeWindow w;
    w.on = {{app::kFullScreenAction, true}, {app::kLocalFilesAction, true}, {app::kRemoteFilesAction, false},
            {app::kBottomPanelAction, true}};
    w.Apply(TWelcomeLayout::Right);
    // Full screen is left first, then the panels follow the table.
    EXPECT_EQ(w.run, (std::vector<std::string>{app::kFullScreenAction, app::kLocalFilesAction, app::kRemoteFilesAction,
                                               app::kBottomPanelAction}));

    w.run.clear();
    w.Apply(TWelcomeLayout::Right);
    EXPECT_TRUE(w.run.empty());

    w.Apply(TWelcomeLayout::Full);  // full screen leaves the panels as they are
    EXPECT_EQ(w.run, (std::vector<std::string>{app::kFullScreenAction}));
    EXPECT_FALSE(w.on[app::kLocalFilesAction]);
    EXPECT_TRUE(w.on[app::kRemoteFilesAction]);

    w.run.clear();
    w.Apply(TWelcomeLayout::All);
    EXPECT_EQ(w.run, (std::vector<std::string>{app::kFullScreenAction, app::kLocalFilesAction, app::kBottomPanelAction}));
}

} // namespace
