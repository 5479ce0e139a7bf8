// The searches read each character of the program's text as the character it is, judged
// against QRegularExpression (with Unicode properties) on the decoded text, under windows-1250
// and windows-1252: every byte of the page and a set of stand-ins against the classes of the
// expressions, and every letter of the page against every other byte in the plain search and
// the expressions without letter case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRegularExpression>
#include <QString>

#include "common/code_page_bytes.h"
#include "documents/search_engine.h"
#include "platform/code_pages.h"

namespace {

using namespace documents;

// One character of the program's text: a byte of the page, or the stand-in of a character
// outside it.
struct TCharacter {
    std::string text;
    char32_t character;
};

std::vector<TCharacter> Characters() {
    const platform::CodePage& page = platform::AnsiCodePageTable();
    std::vector<TCharacter> out;
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == '&' || b == 0x7F || !page.IsMapped(static_cast<unsigned char>(b))) continue;
        out.push_back({std::string(1, static_cast<char>(b)), page.DecodeByte(static_cast<unsigned char>(b))});
    }
    // Characters outside both pages: spaces, punctuation, symbols, letters, numbers.
    for (const char32_t c : {0x3000u, 0x2028u, 0x2192u, 0x2040u, 0x017Cu, 0x017Bu, 0x0416u, 0x0436u, 0x4E2Du, 0x2153u,
                             0x00B9u, 0x00BDu, 0x00AAu, 0x0085u, 0x2009u, 0x061Fu, 0x00F1u, 0x00D1u, 0x0159u, 0x0158u})
        if (page.EncodeChar(c) < 0) out.push_back({"&#" + std::to_string(static_cast<unsigned>(c)) + ";", c});
    return out;
}

QString Decoded(const TCharacter& c) { return QString::fromUcs4(&c.character, 1); }

// Whether the program's expression takes exactly this one character.
bool ProgramTakes(const std::string& expression, const std::string& text, bool ignoreCase) {
    TRegExprEngine engine;
    EXPECT_TRUE(engine.CompileProgramText("^(?:" + expression + ")$", ignoreCase, false)) << expression;
    const TStandIns everyReference;
    return engine.Exec(text, 1, false, &everyReference) && engine.MatchPos() == 1 &&
           engine.MatchLen() == static_cast<int>(text.size());
}

bool QtTakes(const QString& expression, const QString& text, bool ignoreCase) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase) options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression re("^(?:" + expression + ")$", options);
    EXPECT_TRUE(re.isValid()) << expression.toStdString();
    return re.match(text).hasMatch();
}

class PageCharacterClasses : public ::testing::TestWithParam<int> {
protected:
    const vorlan::test::ScopedAnsiPage ansi{GetParam()};
};

TEST_P(PageCharacterClasses, ExpressionClassesTakeTheCharacterEachByteIs) {
    const char* const classes[] = {
        "\\s", "\\S", "\\w", "\\W", "\\h", "\\H", "\\v", "\\V", "[\\s]", "[^\\s]", "[\\w]", "[\\h]", "[\\v]",
        "[[:punct:]]", "[^[:punct:]]", "[[:space:]]", "[[:alpha:]]", "[[:^alpha:]]", "[[:alnum:]]", "[[:upper:]]",
        "[[:lower:]]", "[[:graph:]]", "[[:print:]]", "[[:blank:]]", "[[:cntrl:]]", "[[:word:]]", "\\b.",
    };
    for (const TCharacter& c : Characters()) {
        for (const char* cls : classes) {
            SCOPED_TRACE(std::string(cls) + " U+" + QString::number(c.character, 16).toStdString());
            EXPECT_EQ(ProgramTakes(cls, c.text, false), QtTakes(QString::fromLatin1(cls), Decoded(c), false));
        }
    }
}

// A letter finds its other case (and nothing else) in the expressions and in the plain search,
// as QRegularExpression without letter case does.
TEST_P(PageCharacterClasses, LetterCaseFoldsEveryLetterOfThePage) {
    const std::vector<TCharacter> all = Characters();
    for (const TCharacter& letter : all) {
        if (!Decoded(letter).front().isLetter()) continue;
        const QString escaped = QRegularExpression::escape(Decoded(letter));
        TRegExprEngine engine, inClass;
        ASSERT_TRUE(engine.CompileProgramText("^(?:" + PlainTextExpression(letter.text) + ")$", true, false));
        ASSERT_TRUE(inClass.CompileProgramText("^[" + letter.text + "]$", true, false));
        for (const TCharacter& other : all) {
            SCOPED_TRACE("U+" + QString::number(letter.character, 16).toStdString() + " U+" +
                         QString::number(other.character, 16).toStdString());
            const bool expected = QtTakes(escaped, Decoded(other), true);
            const TStandIns everyReference;
            const bool byExpression = engine.Exec(other.text, 1, false, &everyReference) && engine.MatchPos() == 1 &&
                                      engine.MatchLen() == static_cast<int>(other.text.size());
            EXPECT_EQ(byExpression, expected);
            const bool byClass = inClass.Exec(other.text, 1, false, &everyReference) && inClass.MatchPos() == 1 &&
                                 inClass.MatchLen() == static_cast<int>(other.text.size());
            EXPECT_EQ(byClass, expected);
            // The plain search (Znajdź, Zamień) of the letter in the text of the other.
            TFindOptions options;
            options.CaseSensitive = false;
            std::vector<TMatchSpan> matches;
            TRegExprEngine unused;
            FindEveryMatch(other.text, letter.text, options, unused, matches, everyReference);
            EXPECT_EQ(matches.size() == 1 && matches.front().Length == static_cast<int>(other.text.size()), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCharacterClasses, ::testing::Values(1250, 1252),
                         [](const ::testing::TestParamInfo<int>& info) { return "windows" + std::to_string(info.param); });

} // namespace
