// The "Pisownia" menu's choice of the spelling dictionary and of the thesaurus: two submenus
// listing what is installed, filled each time they open.
#pragma once

#include <string>

#include <QString>

class QMenu;

namespace tools::ui {

// The caption of a dictionary or thesaurus of a language ("pl_PL" gives "Polski"), in the
// interface language; the name itself for a language without one.
QString LanguageCaption(const std::string& name);

// Fills `dictionaries` and `thesauri` when they open; a click makes the item's dictionary
// (thesaurus) the one in use and stores the choice.
void InstallDictionaryMenus(QMenu* dictionaries, QMenu* thesauri);

} // namespace tools::ui
