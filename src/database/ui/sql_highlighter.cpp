#include "database/ui/sql_highlighter.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCharFormat>

namespace database::ui {

namespace {

const QSet<QString>& Keywords() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "AUTO_INCREMENT", "BETWEEN", "BY", "CASE", "CHECK", "CHECKSUM",
              "COLUMN", "CREATE", "DATABASE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END", "EXISTS", "EXPLAIN",
              "FLUSH", "FOREIGN", "FROM", "FULLTEXT", "GROUP", "HAVING", "IF", "IGNORE", "IN", "INDEX", "INNER", "INSERT", "INTO",
              "IS", "JOIN", "KEY", "LEFT", "LIKE", "LIMIT", "NOT", "NULL", "OFFSET", "ON", "OPTIMIZE", "OR", "ORDER", "PRIMARY",
              "REGEXP", "RENAME", "REPAIR", "REPLACE", "RIGHT", "SELECT", "SET", "SHOW", "TABLE", "TABLES", "THEN", "TRUNCATE",
              "UNION", "UNIQUE", "UNSIGNED", "UPDATE", "USE", "USING", "VALUES", "WHEN", "WHERE", "ZEROFILL"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

QTextCharFormat SqlHighlighterFormat(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

} // namespace

TSqlHighlighter::TSqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TSqlHighlighter::highlightBlock(const QString& text) {
    // Readable on a light and on a dark window alike.
    const bool dark = QPalette().color(QPalette::Base).lightness() < 128;
    const QTextCharFormat keyword = SqlHighlighterFormat(dark ? QColor(0x7a, 0xb6, 0xff) : QColor(0x00, 0x30, 0xa0), true);
    const QTextCharFormat quoted = SqlHighlighterFormat(dark ? QColor(0xe6, 0xb4, 0x6e) : QColor(0xa0, 0x30, 0x00));
    const QTextCharFormat name = SqlHighlighterFormat(dark ? QColor(0x9c, 0xd6, 0x9c) : QColor(0x00, 0x70, 0x30));
    const QTextCharFormat number = SqlHighlighterFormat(dark ? QColor(0xd0, 0x9c, 0xe0) : QColor(0x80, 0x00, 0x80));
    const QTextCharFormat comment = SqlHighlighterFormat(QColor(0x80, 0x80, 0x80), false, true);
    // The state carries a comment or quote across lines: 1 /*, else the quote character.
    int state = previousBlockState() < 0 ? 0 : previousBlockState();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        if (state == 1) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i);
            i = end < 0 ? n : end + 2;
            if (end >= 0) state = 0;
            setFormat(static_cast<int>(start), static_cast<int>(i - start), comment);
            continue;
        }
        if (state > 1) {
            const QChar q(state);
            while (i < n && text[i] != q) i += text[i] == QLatin1Char('\\') && q != QLatin1Char('`') ? 2 : 1;
            if (i < n) {
                ++i;
                state = 0;
            }
            setFormat(static_cast<int>(start), static_cast<int>(std::min(i, n) - start), q == QLatin1Char('`') ? name : quoted);
            i = std::min(i, n);
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('#') || (c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--"))) {
            setFormat(static_cast<int>(i), static_cast<int>(n - i), comment);
            break;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            state = 1;
            i += 2;
            setFormat(static_cast<int>(start), 2, comment);
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            state = c.unicode();
            ++i;
            setFormat(static_cast<int>(start), 1, c == QLatin1Char('`') ? name : quoted);
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_'))) ++i;
            if (Keywords().contains(text.mid(start, i - start).toUpper()))
                setFormat(static_cast<int>(start), static_cast<int>(i - start), keyword);
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('.'))) ++i;
            setFormat(static_cast<int>(start), static_cast<int>(i - start), number);
            continue;
        }
        ++i;
    }
    setCurrentBlockState(state);
}

void MakeSqlEditor(QPlainTextEdit* editor) {
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    editor->setFont(mono);
    new TSqlHighlighter(editor->document());
}

} // namespace database::ui
