// The gap buffer and the line store beneath the text model, checked against plain
// vectors under random edits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/model/line_store.h"
#include "editor/model/split_vector.h"

namespace editor {
namespace {

// The fixed seed makes a failing step repeat exactly. Six operations in ten insert and three
// delete, so the vector keeps growing while its gap is dragged about by both.
TEST(TextModelSplitVector, RandomEditsMatchAPlainVector) {
    std::mt19937 rng(7);
    SplitVector<std::string> v;
    std::vector<std::string> reference;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = rng() % 10;
        // An empty reference forces an insert, because the delete branch takes a remainder by its
        // size, which must not be zero.
        if (op < 6 || reference.empty()) {
            // Runs of inserts at one place and jumps elsewhere, as typing does.
            const int pos = static_cast<int>(rng() % (reference.size() + 1));
            std::string value = std::to_string(step) + std::string(rng() % 40, 'x');  // some on the heap
            v.Insert(pos, value);
            reference.insert(reference.begin() + pos, value);
        } else if (op < 9) {
            const int pos = static_cast<int>(rng() % reference.size());
            // Between one and four elements go, never more than stand from pos on: with 10
            // elements and pos 8 the limit is min(4, 2) = 2, so n is 1 or 2.
            const int n = 1 + static_cast<int>(rng() % std::min<size_t>(4, reference.size() - pos));
            v.Delete(pos, n);
            reference.erase(reference.begin() + pos, reference.begin() + pos + n);
        } else if (rng() % 2 == 0) {
            v.Append("end");
            reference.push_back("end");
        } else {
            // Room made ahead of an edit changes nothing that is read.
            v.MoveGapTo(static_cast<int>(rng() % (reference.size() + 1)));
        }
        ASSERT_EQ(v.Size(), static_cast<int>(reference.size()));
        // Comparing every element at every step would be quadratic, so it is done for the first
        // 300 steps and then at each multiple of 97; the size is checked at every step.
        if (step % 97 == 0 || step < 300) {
            for (size_t i = 0; i < reference.size(); ++i) ASSERT_EQ(v[static_cast<int>(i)], reference[i]) << "step " << step;
        }
    }
    // Release hands the elements over as one plain vector, the gap closed, and leaves the source
    // empty.
    EXPECT_EQ(v.Release(), reference);
    EXPECT_TRUE(v.Empty());
}

// Elements taken out whole and put back: most of the vector (its storage goes with them),
// a few, all of them, wherever the gap stood; put back where they came from (the storage
// taken back) or into a vector changed meanwhile. Every element comes back once, in order.
TEST(TextModelSplitVector, TakenElementsComeBackInOrderWhereverTheGapStood) {
    // The gap is moved to index gap, then count elements are taken from position on. In the first
    // case 37 of 40 go from index 1, which leaves the old elements 0, 38 and 39.
    struct Case {
        const char* name;
        int size, gap, position, count;
        bool changedBetween;
    };
    const Case cases[] = {
        {"most, gap at the end", 40, 40, 1, 37, false},
        {"most, gap inside the range near its start", 40, 5, 2, 30, false},
        {"most, gap inside the range near its end", 40, 30, 2, 30, false},
        {"most, gap before the range", 40, 0, 3, 34, false},
        {"all of them", 40, 17, 0, 40, false},
        {"a few in the middle", 40, 40, 10, 6, false},
        {"a few, gap inside", 40, 12, 10, 6, false},
        {"the first ones", 40, 20, 0, 3, false},
        {"most, a line added meanwhile", 40, 40, 1, 37, true},
        {"a few, a line added meanwhile", 40, 3, 10, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitVector<std::string> v;
        std::vector<std::string> reference;
        for (int i = 0; i < c.size; ++i) {
            reference.push_back("element " + std::to_string(i) + std::string(static_cast<size_t>(i % 3) * 20, 'x'));
            v.Append(reference.back());
        }
        v.MoveGapTo(c.gap);
        auto taken = v.Take(c.position, c.count);
        std::vector<std::string> left = reference;
        left.erase(left.begin() + c.position, left.begin() + c.position + c.count);
        ASSERT_EQ(v.Size(), static_cast<int>(left.size()));
        for (int i = 0; i < v.Size(); ++i) ASSERT_EQ(v[i], left[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(taken.Count, c.count);
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(taken.Data()[i], reference[static_cast<size_t>(c.position + i)]) << i;
        std::vector<std::string> back = reference;
        // The addition goes to the end, behind the place of the taken range, so c.position still
        // names the right index for putting it back.
        if (c.changedBetween) {
            v.Append("added");
            back.push_back("added");
        }
        // The returned pointer addresses the first element put back. The loop over first + i
        // proves that the gap is not left among them, so a caller may walk them as an array.
        std::string* first = v.PutBack(c.position, std::move(taken));
        ASSERT_EQ(v.Size(), static_cast<int>(back.size()));
        for (int i = 0; i < v.Size(); ++i) ASSERT_EQ(v[i], back[static_cast<size_t>(i)]) << i;
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(first + i, &v[c.position + i]) << "not side by side at " << i;
        EXPECT_EQ(taken.Count, 0);
        // Edits after it meet a vector in order.
        v.Insert(c.position, "typed");
        back.insert(back.begin() + c.position, "typed");
        // Removing the first element makes an edit away from the insert. When c.position is 0 it
        // is the "typed" just inserted that goes.
        v.Delete(0, 1);
        back.erase(back.begin());
        EXPECT_EQ(v.Release(), back);
    }
}

// Each step makes one change, then compares the store's sums with ones added up afresh from the
// reference, so a sum kept from before the change would show.
TEST(TextModelLineStore, LineStartSumsFollowEveryKindOfChange) {
    std::mt19937 rng(11);
    TDCStringListEx store;
    std::vector<std::string> reference;
    store.Assign({"<html>", "", "  <body>"});
    reference = {"<html>", "", "  <body>"};
    for (int step = 0; step < 3000; ++step) {
        const int n = static_cast<int>(reference.size());
        switch (rng() % 4) {
        case 0: {
            // The remainder by n + 1 lets a line also be inserted behind the last one, and into an
            // empty store.
            const int at = static_cast<int>(rng() % (n + 1));
            std::string text(rng() % 30, 'a');
            store.Insert(at, text);
            reference.insert(reference.begin() + at, text);
            break;
        }
        case 1:
            if (n > 0) {
                const int at = static_cast<int>(rng() % n);
                store.Delete(at);
                reference.erase(reference.begin() + at);
            }
            break;
        case 2:
            if (n > 0) {
                const int at = static_cast<int>(rng() % n);
                // The text grows through the returned reference, after MutableText itself has
                // returned, and the next sums must still count the three added characters.
                store.MutableText(at) += "xyz";
                reference[static_cast<size_t>(at)] += "xyz";
            }
            break;
        case 3:
            if (n > 0) {
                const int at = static_cast<int>(rng() % n);
                store.Put(at, "p");
                reference[static_cast<size_t>(at)] = "p";
            }
            break;
        }
        // Ask at a random line: the sums must come out right wherever the last change was.
        const int count = static_cast<int>(reference.size());
        // The line may equal the count: the sum before it is then the length of all lines
        // together.
        const int line = static_cast<int>(rng() % (count + 1));
        int64_t expected = 0;
        for (int i = 0; i < line; ++i) expected += static_cast<int64_t>(reference[static_cast<size_t>(i)].size());
        ASSERT_EQ(store.LengthBefore(line), expected) << "step " << step;
        if (count > 0) {
            const int64_t at = expected + line + static_cast<int64_t>(rng() % 3);
            int want = 0;
            for (int i = 0; i < count; ++i)
                if (store.LengthBefore(i) + i <= at) want = i;
            ASSERT_EQ(store.LineOfPosition(at, 1), want) << "step " << step;
        }
    }
}

// Room kept far from the last edit (as the editor does when the caret rests) leaves the
// lines, their records and their sums as they were, and edits there and elsewhere after it.
TEST(TextModelLineStore, RoomKeptAheadOfAnEditChangesNothingRead) {
    TDCStringListEx store;
    std::vector<std::string> reference;
    for (int i = 0; i < 10000; ++i) reference.push_back("line " + std::to_string(i));
    store.Assign(reference);
    // A value in the record of one line far from the first edits shows whether records move
    // together with their texts.
    store.GetItem(7000)->FoldLevel = 3;
    // Each round inserts one line and deletes one, so the count is 10000 again at the start of the
    // next and index 10000 stays valid as the end.
    for (const int at : {5000, 9999, 10000, 0, 5000, 2500}) {
        // In steps, as the editor makes room a step per caret blink.
        int steps = 0;
        while (!store.KeepRoomAt(at, 3000)) ASSERT_LT(++steps, 5) << at;
        const int64_t before = store.LengthBefore(at);
        store.Insert(at, "new");
        reference.insert(reference.begin() + at, "new");
        ASSERT_EQ(store.LengthBefore(at + 1), before + 3) << at;
        // This edit falls away from the place where room was made, except for 0, where it removes
        // the line just inserted.
        store.Delete(at / 2);
        reference.erase(reference.begin() + at / 2);
    }
    ASSERT_EQ(store.Count(), static_cast<int>(reference.size()));
    int64_t sum = 0;
    for (int i = 0; i < store.Count(); ++i) {
        ASSERT_EQ(store.RawRef(i), reference[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(store.LengthBefore(i), sum) << i;
        sum += static_cast<int64_t>(reference[static_cast<size_t>(i)].size());
        // The line is looked up by its text because the edits before it have shifted it; it ends
        // at index 6998.
        if (reference[static_cast<size_t>(i)] == "line 7000") EXPECT_EQ(store.GetItem(i)->FoldLevel, 3);
    }
}

TEST(TextModelLineStore, ReadsOutsideTheRangeAreNeutralAndWritesClearParsed) {
    TDCStringListEx store;
    // The hook changes only what Get returns. RawGet passes it by, and so does Get once raw
    // reading is on.
    store.SetTextHook([](std::string& s) { s = "<" + s + ">"; });
    store.Add("a");
    EXPECT_EQ(store.Get(0), "<a>");
    EXPECT_EQ(store.RawGet(0), "a");
    store.SetRawRead(true);
    EXPECT_EQ(store.Get(0), "a");
    EXPECT_EQ(store.Get(5), "");
    EXPECT_EQ(store.GetItem(-1), nullptr);
    store.GetItem(0)->SetFlag(lfParsed, true);
    // A new text makes the parsed state of the line stale, so Put has to clear the flag set just
    // before.
    store.Put(0, "b");
    EXPECT_FALSE(store.GetItem(0)->HasFlag(lfParsed));
    store.Put(3, "ignored");
    EXPECT_EQ(store.Count(), 1);

    // The value 2 is the answer both for a line whose fold state was never set and for an index
    // outside the store.
    EXPECT_EQ(store.GetFoldState(0), 2);
    store.SetFoldState(0, 0);
    EXPECT_EQ(store.GetFoldState(0), 0);
    store.SetFoldState(0, 1);
    EXPECT_EQ(store.GetFoldState(0), 1);
    EXPECT_FALSE(store.GetItem(0)->HasFlag(lfCollapsed));
    EXPECT_EQ(store.GetFoldState(9), 2);
}

// The extra record exists only while it holds something: taking the annotation moves it to the
// receiver and frees the record of the giver.
TEST(TextModelLineStore, RareLineValuesCostNothingUntilSet) {
    TStringItem item;
    EXPECT_EQ(item.Extra, nullptr);
    item.SetAnnotation("note");
    TStringItem other;
    other.TakeAnnotation(item);
    EXPECT_EQ(other.Annotation(), "note");
    EXPECT_EQ(item.Annotation(), "");
    EXPECT_EQ(item.Extra, nullptr) << "an emptied extra record is dropped";
}

} // namespace
} // namespace editor
