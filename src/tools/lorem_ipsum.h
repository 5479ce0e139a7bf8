// The lorem ipsum generator: Latin filler sentences, paragraphs and list items with random
// end marks, commas and bold or italic spans. Seedable, so a run can be repeated.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

class TLoremIpsum {
public:
    explicit TLoremIpsum(uint32_t seed = std::random_device{}());

    std::vector<AnsiString> Words;  // the vocabulary, shuffled before every sentence

    // wordCount -1: a random length (mean 24.46, deviation 5.08).
    AnsiString MakeSentence(bool loremFirst, int wordCount, bool italic, bool bold, bool randomMarks);
    AnsiString Punctuate(AnsiString text, int n, bool italic, bool bold, bool randomMarks);

    int RandomInt(int k);  // uniform in [0, k); 0 when k is 0
    double GaussRandom(double sd, double mean);

private:
    std::mt19937 rng_;
};

enum class TLoremMode { Paragraphs, Sentences, Words, Lists };

struct TLoremOptions {
    int Count = 3;
    TLoremMode Mode = TLoremMode::Paragraphs;
    int SentenceCount = 3;
    AnsiString Open = "<p>", Close = "</p>";
    bool RandomBold = false;
    bool RandomItalic = false;
    bool RandomQuestions = true;
    bool LoremFirst = true;
};

AnsiString GenerateLoremIpsum(TLoremIpsum& generator, const TLoremOptions& options);

// Every line (empty ones too) put through the format, "%s" standing for the line, joined.
AnsiString FormatLines(const AnsiString& text, std::string_view format);

} // namespace tools
