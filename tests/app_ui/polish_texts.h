// The Polish texts a user can read in a window: what the English-interface tests look for.
#pragma once

#include <set>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace vorlan::test {

// True when the text holds a Polish letter or word, or shows a character reference as text,
// and is not one of the few names shown as they are whatever the language.
bool ReadsPolish(const QString& text);

// Every Polish text of the widget and its children (hidden tab pages too): texts, titles,
// tips, placeholders, tab and page names, items of lists, trees, tables and combo boxes,
// headers, actions, and what a screen reader hears of them (accessible names and
// descriptions). Each line says where it was found; the texts alone go to `texts` too.
// A text holding a word no English dictionary knows counts as Polish too. With hiddenOnly
// only the labels not shown now are read.
std::vector<std::string> PolishTexts(QWidget* root, std::set<std::string>* texts = nullptr, bool hiddenOnly = false);

// A form told apart from others of the same class by its name and title.
std::string FormName(QWidget* form);

std::string Joined(const std::vector<std::string>& lines);

} // namespace vorlan::test
