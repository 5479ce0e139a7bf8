#include "english_words.h"

#include <memory>
#include <set>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "editor/spelling/live_spelling.h"

namespace vorlan::test {

namespace {

// British and American spelling both count: the translation is British English.
editor::THunspellEngine& English(int which) {
    static std::unique_ptr<editor::THunspellEngine> us = editor::THunspellEngine::ForLanguage("en_US");
    static std::unique_ptr<editor::THunspellEngine> gb = editor::THunspellEngine::ForLanguage("en_GB");
    return which == 0 ? *us : *gb;
}

editor::THunspellEngine& Polish() {
    static std::unique_ptr<editor::THunspellEngine> pl = editor::THunspellEngine::ForLanguage("pl_PL");
    return *pl;
}

// Technical words the dictionaries lack, one a line, lower case; "#" starts a comment.
const std::set<QString>& Allowed() {
    static const std::set<QString> words = [] {
        std::set<QString> out;
        QFile file(QStringLiteral("english_words.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the allowed words are read from the test folder";
        for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            line = line.section(u'#', 0, 0).trimmed();
            if (!line.isEmpty()) out.insert(line.toLower());
        }
        return out;
    }();
    return words;
}

bool Accepted(const editor::THunspellEngine& constEngine, const QString& word) {
    auto& engine = const_cast<editor::THunspellEngine&>(constEngine);
    return engine.IsWordAcceptable(word.toStdU16String());
}

bool IsEnglish(const QString& word) {
    static QHash<QString, bool> known;
    const auto it = known.constFind(word);
    if (it != known.cend()) return *it;
    const QString lower = word.toLower();
    const bool english = Allowed().count(lower) || Accepted(English(0), word) || Accepted(English(1), word) ||
                         Accepted(English(0), lower) || Accepted(English(1), lower);
    known.insert(word, english);
    return english;
}

bool IsPolishWord(const QString& word) {
    static const QRegularExpression letter(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    return word.contains(letter) || Accepted(Polish(), word) || Accepted(Polish(), word.toLower());
}

// A token that names a thing rather than saying something: a path, a file, an address, a
// number, a code fragment, a file's permissions.
bool IsName(const QString& token) {
    static const QRegularExpression code(QStringLiteral("[0-9/\\\\@_=#%{}\\[\\]|*$~^+]|://|\\(\\)"));
    if (token.contains(code)) return true;
    // "index.html", "e.g", ".js": a dot before a letter (a sentence's end stands before a blank).
    static const QRegularExpression dotted(QStringLiteral("\\.\\w"));
    if (token.contains(dotted)) return true;
    // The permissions of a file as "ls -l" shows them ("rwxr-xr-x", "-rw-r--r--").
    static const QRegularExpression mode(QStringLiteral("^[-dlcbps]?(?:[-r][-w][-xsS]){2}[-r][-w][-xtT][.+@]?$"));
    return token.contains(mode);
}

// The foreign words of a text, its "&" read as mnemonic marks or as characters.
QStringList ForeignWordsOf(const QString& text, TWordRule rule, bool mnemonics) {
    QString plain = text;
    // Markup of rich labels.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression reference(QStringLiteral("&[A-Za-z]+;|&#[0-9]+;"));
    plain.replace(tag, QStringLiteral(" ")).replace(reference, QStringLiteral(" "));
    // A button's "&&" shows one "&" (drag&&drop), a single one marks the mnemonic; what a
    // screen reader hears has the marks taken out already, so its "&" is a character.
    if (mnemonics) plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    QStringList foreign;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression edges(QStringLiteral("^[\\W_]+|[\\W_]+$"));
    static const QRegularExpression word(QStringLiteral("[\\p{L}']+"));
    for (QString token : plain.split(blanks, Qt::SkipEmptyParts)) {
        if (IsName(token)) continue;
        token.remove(edges);
        if (token.isEmpty()) continue;
        for (auto it = word.globalMatch(token); it.hasNext();) {
            QString w = it.next().captured();
            while (w.startsWith(u'\'')) w.remove(0, 1);
            while (w.endsWith(u'\'')) w.chop(1);
            if (w.size() < 2 || w == w.toUpper()) continue;
            // "CamelCase" names of products and programs (JavaScript, PostScript).
            if (w.mid(1) != w.mid(1).toLower() && w.mid(1) != w.mid(1).toUpper()) continue;
            if (IsEnglish(w)) continue;
            if (rule == TWordRule::Item && !IsPolishWord(w)) continue;
            if (!foreign.contains(w)) foreign << w;
        }
    }
    return foreign;
}

} // namespace

QStringList ForeignWords(const QString& text, TWordRule rule) {
    const QStringList foreign = ForeignWordsOf(text, rule, true);
    // Read as a plain "&" the text may be all English (an accessible name "drag&drop").
    if (text.contains(u'&') && !foreign.isEmpty() && ForeignWordsOf(text, rule, false).isEmpty()) return {};
    return foreign;
}

} // namespace vorlan::test
