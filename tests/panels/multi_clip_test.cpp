// The multi-clipboard ring: de-duplication, capacity, captions and hint lines.
#include <gtest/gtest.h>

#include "foundation/global_options.h"
#include "panels/multi_clip.h"

namespace {

using foundation::AnsiString;
using panels::TMultiClip;

std::vector<AnsiString> Entries(const TMultiClip& ring) {
    std::vector<AnsiString> out;
    for (int i = 0; i < ring.Count(); ++i) out.push_back(ring.GetClipText(i));
    return out;
}

TEST(MultiClip, DoublesGoAndTheCapacityDropsTheOldest) {
    foundation::ResetGlobalOptionsToDefaults();
    TMultiClip ring;
    EXPECT_FALSE(ring.AddText(""));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ring.AddText("same"));
    EXPECT_EQ(ring.Count(), 1);
    ring.Clear();
    ring.AddText("A");
    ring.AddText("B");
    ring.AddText("A");
    EXPECT_EQ(Entries(ring), (std::vector<AnsiString>{"B", "A"}));
    ring.AddText("a");  // letter case counts
    EXPECT_EQ(ring.Count(), 3);

    ring.Clear();
    for (int i = 1; i <= 21; ++i) ring.AddText("text " + std::to_string(i));
    EXPECT_EQ(ring.Count(), 20);
    EXPECT_EQ(ring.GetClipText(0), "text 2");
    EXPECT_EQ(ring.GetClipText(19), "text 21");
    // A lowered capacity shrinks the ring one step per addition.
    foundation::MultiClipCount = 5;
    ring.AddText("new");
    EXPECT_EQ(ring.Count(), 20);
    foundation::ResetGlobalOptionsToDefaults();

    ring.MoveToNewest(0);
    EXPECT_EQ(ring.GetClipText(19), "text 3");
    EXPECT_TRUE(ring.Delete(19));
    EXPECT_FALSE(ring.Delete(-1));
    EXPECT_EQ(ring.GetClipText(-1), "");
}

TEST(MultiClip, CaptionsAndLines) {
    foundation::ResetGlobalOptionsToDefaults();
    TMultiClip ring;
    ring.AddText(AnsiString(150, 'x'));
    EXPECT_EQ(ring.GetMenuCaption(0, 100), AnsiString(97, 'x') + "...");
    EXPECT_EQ(ring.GetMenuCaption(0, 40), AnsiString(37, 'x') + "...");
    ring.AddText("one\r\ntwo");
    EXPECT_EQ(ring.GetMenuCaption(1, 100), "onetwo");
    AnsiString many;
    for (int i = 1; i <= 25; ++i) many += "line " + std::to_string(i) + "\r\n";
    ring.AddText(many);
    const AnsiString lines = ring.GetClipLines(2, 20);
    EXPECT_EQ(lines.rfind("\r\n..."), lines.size() - 5);
    EXPECT_NE(lines.find("line 20"), AnsiString::npos);
    EXPECT_EQ(lines.find("line 21"), AnsiString::npos);
}

} // namespace
