// The column index of a line answers what the per-call column mapping answers, for every
// column of lines with and without tabs under several tab-stop settings, and the model's
// kept index of a line follows edits and new tab stops.
#include <gtest/gtest.h>

#include <string>

#include "editor/model/column_index.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;

TEST(ColumnIndex, AnswersAsTheMappingOfEachColumnDoes) {
    const char* const lines[] = {"", "plain text", "\t", "\tx", "a\tb\tc", "ab\t\t\tcd\t", "\t\t", "&#1087;\t&#1088;x\ty",
                                 "twelve chars\tand\ta tab"};
    for (const char* stops : {"9,17", "4", "1", "3,7,20"}) {
        TMemoSource model;
        model.SetTabStops(stops);
        for (const std::string text : lines) {
            const TColumnIndex index(model, text);
            const int far = model.DisplayLength(text) + 12;
            for (int count = -2; count <= static_cast<int>(text.size()) + 12; ++count)
                ASSERT_EQ(index.Display(count), model.StoredToDisplayColumn(text, count))
                    << stops << " [" << text << "] stored " << count;
            for (int column = -2; column <= far; ++column)
                ASSERT_EQ(index.Stored(column), model.DisplayToStoredColumn(text, column))
                    << stops << " [" << text << "] display " << column;
        }
    }
}

TEST(ColumnIndex, TheModelsIndexOfALineFollowsItsTextAndTheTabStops) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    Load(model, "ab\tcd\nxy");
    EXPECT_EQ(model.LineColumns(0).Display(4), 9);
    EXPECT_EQ(model.LineColumns(1).Display(2), 2);
    // An edit in front of the tab moves it.
    model.SetCaretPos(0, 0);
    model.InsertAtCaret("\t");
    ASSERT_EQ(model.LineStore().RawRef(0), "\tab\tcd");
    EXPECT_EQ(model.LineColumns(0).Display(5), 17);
    EXPECT_EQ(model.LineColumns(0).Stored(12), 3);
    model.SetTabStops("4");
    EXPECT_EQ(model.LineColumns(0).Display(5), 9);
    EXPECT_EQ(model.LineColumns(0).Stored(6), 3);
    // Outside the text: no tabs.
    EXPECT_EQ(model.LineColumns(7).Display(5), 5);
}

// The model's mappings of a line's columns answer as the mapping of its text does, for a long
// line (read through its index) and a short one, before and after an edit of the long one.
TEST(ColumnIndex, TheModelsLineMappingsAnswerAsTheTextsMapping) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    model.SetTabStops("3,7,20");
    std::string line;
    for (int i = 0; line.size() < 6000; ++i) line += i % 3 ? "ab\t" : "&#1087;\t\tx";
    Load(model, line + "\nshort\tline");
    for (const bool edited : {false, true}) {
        if (edited) {
            model.SetCaretPos(5, 0);
            model.InsertAtCaret("\t");
        }
        for (int l = 0; l < 2; ++l) {
            const std::string& text = model.LineStore().RawRef(l);
            const int far = model.DisplayLength(text) + 9;
            for (int column = -2; column <= far; column += l == 0 ? 7 : 1)
                ASSERT_EQ(model.LineDisplayToStored(l, column), model.DisplayToStoredColumn(text, column))
                    << "line " << l << ", display " << column << (edited ? ", edited" : "");
            for (int count = -2; count <= static_cast<int>(text.size()) + 9; count += l == 0 ? 5 : 1)
                ASSERT_EQ(model.LineStoredToDisplay(l, count), model.StoredToDisplayColumn(text, count))
                    << "line " << l << ", stored " << count << (edited ? ", edited" : "");
        }
    }
}

} // namespace
} // namespace editor
