// The system clipboard behind the platform interface: the program's own text comes back with
// its marks and as a plain reading of the clipboard gives it, until another text replaces it.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include <QClipboard>
#include <QGuiApplication>

#include "editor/ui/qt_clipboard.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

namespace {

using editor::TQtClipboard;

class QtClipboard : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // What the clipboard holds, read the plain way (as for a text another program put there).
    static std::string PlainText() { return platform::QStringToAnsi(QGuiApplication::clipboard()->text()); }
    static std::string PlainMarkedText(std::vector<size_t>& literals) {
        return platform::QStringToAnsiKeepingLiterals(QGuiApplication::clipboard()->text(), literals);
    }
};

TEST_F(QtClipboard, OwnTextComesBackAsAPlainReadingWithItsMarks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<size_t> literals;
        std::string breakKinds;
        QString shown;  // what other programs get
    } cases[] = {
        {"breaks", "a\r\nb\r\n\r\nc", {}, std::string("\x01\x02\x01", 3), QStringLiteral("a\nb\n\nc")},
        {"lone CR stays", "a\rb\r\n", {}, "", QStringLiteral("a\rb\n")},
        {"reference outside the page", "x&#1076;y", {}, "", QString::fromUtf8("x\xD0\xB4y")},
        // Written in hex, it comes back in the program's own decimal form.
        {"hex reference", "x&#x434;y", {}, "", QString::fromUtf8("x\xD0\xB4y")},
        {"literal reference", "x&#1076;y\r\nz", {1}, "", QStringLiteral("x&#1076;y\nz")},
        {"code-page letters", platform::Utf16ToAnsi(u"żółw\r\n", 1250), {}, "", QString::fromUtf8("żółw\n")},
        {"literal references after breaks", "a\r\nb&#1076;\r\n&#1076;c\r&#1076;", {4, 13, 22}, "", QStringLiteral("a\nb&#1076;\n&#1076;c\r&#1076;")},
        // A reference to a letter the page holds is shown as written, marked or not.
        {"reference inside the page", "x&#65;y\r\n&#1076;", {9}, "", QStringLiteral("x&#65;y\n&#1076;")},
        {"references of a pair", "&#55357;&#56832;\r\n", {}, "", QString::fromUtf8("\xF0\x9F\x98\x80\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQtClipboard clipboard;
        clipboard.SetMarkedText(c.text, {c.literals, c.breakKinds});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown);
        EXPECT_TRUE(clipboard.IsOwnText());
        EXPECT_EQ(clipboard.Text(), PlainText());
        std::vector<size_t> literals;
        const std::string plain = PlainMarkedText(literals);
        platform::ClipboardMarks marks;
        EXPECT_EQ(clipboard.MarkedText(marks), plain);
        EXPECT_EQ(marks.literals, literals);
        EXPECT_EQ(marks.breakKinds, c.breakKinds);

        // The plain form of the same text: no marks, the same reading.
        clipboard.SetText(c.text);
        EXPECT_TRUE(clipboard.IsOwnText());
        EXPECT_EQ(clipboard.Text(), PlainText());
        EXPECT_EQ(clipboard.MarkedText(marks), PlainMarkedText(literals));
        EXPECT_EQ(marks.literals, literals);
        EXPECT_TRUE(marks.breakKinds.empty());
    }
}

// Texts of every kind of piece, some of their references marked as text: the program's own
// reading of its text is the plain reading of what other programs get.
TEST_F(QtClipboard, OwnReadingOfRandomTextsIsThePlainReading) {
    std::mt19937 random(5);
    const char* pieces[] = {"&#1076;", "&#x434;", "&#65;", "&#0065;", "&amp;", "&#", "\r\n", "\r", "\n", "a", "\xB9",
                            "&#55357;", "&#56832;"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        std::vector<size_t> literals;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            const char* piece = pieces[random() % std::size(pieces)];
            if (std::string_view(piece).starts_with("&#") && std::string_view(piece).size() > 2 && random() % 2)
                literals.push_back(text.size());
            text += piece;
        }
        SCOPED_TRACE(text);
        TQtClipboard clipboard;
        clipboard.SetMarkedText(text, {literals, {}});
        ASSERT_TRUE(clipboard.IsOwnText());
        std::vector<size_t> plainLiterals;
        const std::string plain = PlainMarkedText(plainLiterals);
        platform::ClipboardMarks marks;
        EXPECT_EQ(clipboard.MarkedText(marks), plain);
        EXPECT_EQ(marks.literals, plainLiterals);
        EXPECT_EQ(clipboard.Text(), PlainText());
    }
}

TEST_F(QtClipboard, AnotherTextReplacesTheOwnOneAndAClearLeavesNothing) {
    TQtClipboard clipboard;
    clipboard.SetMarkedText("mine\r\nline", {{}, std::string("\x02", 1)});
    ASSERT_TRUE(clipboard.IsOwnText());

    // Another program (or another part of this one) puts a text there.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("obcy \xD0\xB4\nx"));
    EXPECT_FALSE(clipboard.IsOwnText());
    EXPECT_EQ(clipboard.Text(), "obcy &#1076;\nx");
    platform::ClipboardMarks marks;
    EXPECT_EQ(clipboard.MarkedText(marks), "obcy &#1076;\nx");
    EXPECT_TRUE(marks.breakKinds.empty());
    EXPECT_TRUE(marks.literals.empty());

    // The same characters as the program's own text count as its own again.
    QGuiApplication::clipboard()->setText(QStringLiteral("mine\nline"));
    EXPECT_TRUE(clipboard.IsOwnText());
    EXPECT_EQ(clipboard.MarkedText(marks), "mine\nline");
    EXPECT_EQ(marks.breakKinds, std::string("\x02", 1));

    clipboard.Clear();
    EXPECT_FALSE(clipboard.IsOwnText());
    EXPECT_FALSE(clipboard.HasText());
    EXPECT_EQ(clipboard.Text(), "");
    EXPECT_EQ(clipboard.MarkedText(marks), "");
}

} // namespace
