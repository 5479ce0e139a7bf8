// The text model against a plain reference under random edit scripts: the text after
// every command, and undo and redo walking the history of texts step by step.
#include <gtest/gtest.h>

#include "memo_script.h"

namespace editor {
namespace {

// Every combination of stream and column selections (always in the scripts), kept and
// expanded tabs, grouping, undo-only-changes and an undo limit. bench/memo_soak runs the
// same scripts for as long as one likes.
TEST(MemoSourceDifferential, RandomScriptsAgreeWithTheReference) {
    uint32_t seed = 1;
    for (bool keptTabs : {false, true})
        for (bool grouping : {false, true})
            for (bool onlyChanges : {false, true})
                for (int limit : {0, 5}) {
                    test::ScriptSettings s;
                    s.seed = seed++;
                    s.steps = 2500;
                    s.keptTabs = keptTabs;
                    s.grouping = grouping;
                    s.onlyChanges = onlyChanges;
                    s.undoLimit = limit;
                    const std::string failure = test::RunScript(s);
                    EXPECT_EQ(failure, "");
                }
}

} // namespace
} // namespace editor
