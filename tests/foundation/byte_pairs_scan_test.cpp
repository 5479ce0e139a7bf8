// The places of two bytes, and of a byte before a letter, read sixteen at a time, against
// plain searches: texts of every length around the blocks' edges, the bytes anywhere, at
// the ends and nowhere.
#include "foundation/byte_pairs_scan.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(BytePairsScan, PlacesAgreeWithPlainSearches) {
    std::mt19937 random(3131);
    const char alphabet[] = {'<', '>', 'a', 'A', '!', '\xE1', ' ', '\n', '\xBC', '\0'};
    for (int round = 0; round < 2000; ++round) {
        const size_t size = round < 100 ? static_cast<size_t>(round) : random() % 300;
        std::string text(size, 'x');
        // Some texts are mostly plain: the bytes sought come rarely, or only at the ends.
        const unsigned sparse = round % 3 == 0 ? 40 : 2;
        for (char& c : text) c = random() % sparse == 0 ? alphabet[random() % std::size(alphabet)] : 'x';
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << size << " bytes");

        std::vector<size_t> expected, got;
        for (size_t i = 0; i < size; ++i)
            if (text[i] == '<' || text[i] == '>') expected.push_back(i);
        ForEachOfTwoBytes(text, '<', '>', [&](size_t i) {
            got.push_back(i);
            return true;
        });
        EXPECT_EQ(got, expected);
        // Stopped by its answer: no place after the one that stopped it.
        if (expected.size() > 2) {
            got.clear();
            ForEachOfTwoBytes(text, '<', '>', [&](size_t i) {
                got.push_back(i);
                return got.size() < 2;
            });
            EXPECT_EQ(got, std::vector<size_t>(expected.begin(), expected.begin() + 2));
        }
        for (size_t from = 0; from <= size; from += 1 + random() % 20) {
            size_t lt = 7, gt = 7;
            FindFirstOfEach(text, from, '<', '>', lt, gt);
            EXPECT_EQ(lt, text.find('<', from)) << "from " << from;
            EXPECT_EQ(gt, text.find('>', from)) << "from " << from;
            // "<" before "a" or "A" (and not before a byte one bit from them).
            size_t pair = std::string::npos;
            for (size_t i = from; i + 1 < size && pair == std::string::npos; ++i)
                if (text[i] == '<' && (text[i + 1] == 'a' || text[i + 1] == 'A')) pair = i;
            EXPECT_EQ(FindByteBeforeLetter(text, from, '<', 'A'), pair) << "from " << from;
        }
    }
}

} // namespace
} // namespace foundation
