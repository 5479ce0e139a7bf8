// The lorem ipsum generator.
#include "tools/lorem_ipsum.h"
#include "foundation/text_replace.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tools {

namespace {

const char* const kVocabulary =
    "lorem ipsum dolor sit amet consectetur adipiscing elit curabitur vel hendrerit libero eleifend blandit nunc ornare "
    "odio ut orci gravida imperdiet nullam purus lacinia a pretium quis congue praesent sagittis laoreet auctor mauris "
    "non velit eros dictum proin accumsan sapien nec massa volutpat venenatis sed eu molestie lacus quisque porttitor "
    "ligula dui mollis tempus at magna vestibulum turpis ac diam tincidunt id condimentum enim sodales in hac habitasse "
    "platea dictumst aenean neque fusce augue leo eget semper mattis tortor scelerisque nulla interdum tellus malesuada "
    "rhoncus porta sem aliquet et nam suspendisse potenti vivamus luctus fringilla erat donec justo vehicula ultricies "
    "varius ante primis faucibus ultrices posuere cubilia curae etiam cursus aliquam quam dapibus nisl feugiat egestas "
    "class aptent taciti sociosqu ad litora torquent per conubia nostra inceptos himenaeos phasellus nibh pulvinar vitae "
    "urna iaculis lobortis nisi viverra arcu morbi pellentesque metus commodo ut facilisis felis tristique ullamcorper "
    "placerat aenean convallis sollicitudin integer rutrum duis est etiam bibendum donec pharetra vulputate maecenas mi "
    "fermentum consequat suscipit aliquam habitant senectus netus fames quisque euismod curabitur lectus elementum tempor "
    "risus cras";

AnsiString Trim(const AnsiString& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == AnsiString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int CountBlanks(const AnsiString& s) { return static_cast<int>(std::count(s.begin(), s.end(), ' ')); }

// The blank with that 0-based index.
size_t NthBlank(const AnsiString& s, int index) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == ' ' && index-- == 0) return i;
    return AnsiString::npos;
}

} // namespace

TLoremIpsum::TLoremIpsum(uint32_t seed) : rng_(seed) {
    std::istringstream words(kVocabulary);
    for (std::string w; words >> w;) Words.push_back(w);
}

int TLoremIpsum::RandomInt(int k) {
    if (k <= 0) return 0;
    return std::uniform_int_distribution<int>(0, k - 1)(rng_);
}

double TLoremIpsum::GaussRandom(double sd, double mean) {
    // Box-Muller; u1 kept away from 0 so the logarithm stays finite.
    const double u1 = (RandomInt(2147483647) + 1.0) / 2147483648.0;
    const double u2 = RandomInt(2147483647) / 2147483647.0;
    return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

AnsiString TLoremIpsum::MakeSentence(bool loremFirst, int c, bool italic, bool bold, bool randomMarks) {
    int n = c == -1 ? static_cast<int>(std::lround(GaussRandom(5.08, 24.46))) : c;
    AnsiString text;
    if (loremFirst) {
        n -= 5;
        if (c == -1) {
            text = "lorem ipsum dolor sit amet ";
        } else {
            const char* first[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet "};
            for (int i = 0; i < 5; ++i)
                if (c > i) text += first[i];
            if (c < 6) n = 0;
        }
    }
    const int count = static_cast<int>(Words.size());
    for (int i = 0; i < count; ++i) {
        const int m = RandomInt(count);
        if (m != i) std::swap(Words[static_cast<size_t>(i)], Words[static_cast<size_t>(m)]);
    }
    for (int i = 0; i < n && i < count; ++i) text += Words[static_cast<size_t>(i)] + " ";
    text = Trim(Punctuate(Trim(text), n, italic, bold, randomMarks));
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
    return text;
}

AnsiString TLoremIpsum::Punctuate(AnsiString text, int n, bool italic, bool bold, bool randomMarks) {
    if (randomMarks) {
        const int r = RandomInt(3);
        text += r == 0 ? "? " : r == 1 ? ". " : "! ";
    } else {
        text += ". ";
    }
    if (n <= 3) return text;
    const double x = std::log(static_cast<double>(n)) / std::log(6.0);
    const long commas = std::lround(GaussRandom(x / 6.0, x));
    for (long k = 0; k < commas; ++k) {
        const int b = CountBlanks(text);
        if (b == 0) continue;
        const int r = RandomInt(b - 1);
        const size_t at = NthBlank(text, r);
        if (at != AnsiString::npos) text[at] = ',';
    }
    auto span = [&](const char* open, const char* close) {
        const int b = CountBlanks(text);
        if (b < 2) return;
        int first = RandomInt(b), second = RandomInt(b);
        while (first == second) {
            first = RandomInt(b);
            second = RandomInt(b);
        }
        const size_t lo = NthBlank(text, std::min(first, second));
        const size_t hi = NthBlank(text, std::max(first, second));
        text[lo] = '$';
        text[hi] = '%';
        foundation::ReplaceAllExact(text, "$", open);
        foundation::ReplaceAllExact(text, "%", close);
    };
    if (bold) span(" <b>", "</b> ");
    if (italic) span(" <i>", "</i> ");
    foundation::ReplaceAllExact(text, ",", ", ");
    return text;
}

AnsiString GenerateLoremIpsum(TLoremIpsum& g, const TLoremOptions& o) {
    bool first = true;
    auto sentence = [&] {
        const AnsiString s = g.MakeSentence(first && o.LoremFirst, -1, o.RandomItalic, o.RandomBold, o.RandomQuestions);
        first = false;
        return s;
    };
    AnsiString out;
    switch (o.Mode) {
    case TLoremMode::Paragraphs:
    case TLoremMode::Lists:
        for (int p = 0; p < o.Count; ++p) {
            AnsiString group;
            for (int s = 0; s < o.SentenceCount; ++s) group += sentence() + " ";
            if (o.Mode == TLoremMode::Lists) out += "<li>" + group + "</li>\r\n\r\n";
            else out += o.Open + group + o.Close + "\r\n\r\n";
        }
        break;
    case TLoremMode::Sentences:
        for (int s = 0; s < o.Count; ++s) out += o.Open + sentence() + " " + o.Close;
        break;
    case TLoremMode::Words:
        out = o.Open + g.MakeSentence(o.LoremFirst, o.Count, o.RandomItalic, o.RandomBold, o.RandomQuestions) + " " + o.Close;
        break;
    }
    return out;
}

AnsiString FormatLines(const AnsiString& text, std::string_view format) {
    AnsiString out;
    size_t from = 0;
    while (true) {
        size_t end = text.find("\r\n", from);
        const AnsiString line = text.substr(from, end == AnsiString::npos ? AnsiString::npos : end - from);
        AnsiString piece(format);
        const size_t at = piece.find("%s");
        if (at != AnsiString::npos) piece.replace(at, 2, line);
        out += piece;
        if (end == AnsiString::npos) break;
        from = end + 2;
    }
    return out;
}

} // namespace tools
