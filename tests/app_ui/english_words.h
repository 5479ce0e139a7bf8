// The words of an English interface text that no English dictionary knows: what the
// English-interface tests read besides Polish letters, so that a Polish text written
// without them ("Sprytny TAB", "Kreska-Kropka") is found too.
#pragma once

#include <QString>
#include <QStringList>

namespace vorlan::test {

enum class TWordRule {
    // A designed control text (label, button, check box, title, tip, tab, menu item,
    // header): every word must be English.
    Control,
    // An item of a list, tree, table or combo box, which may show data too (names of
    // tags, files, properties): only a word the Polish dictionary knows and the English
    // ones do not is foreign.
    Item,
};

// The words of the text that are not English under the rule, each once. Words in capitals
// (abbreviations, tag names), tokens holding digits or path, address and code characters,
// and the committed list of technical words (english_words.txt) are left alone.
QStringList ForeignWords(const QString& text, TWordRule rule);

} // namespace vorlan::test
