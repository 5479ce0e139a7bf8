// The zen-coding commands: abbreviation expansion and tag-pair editing by the zen-coding
// script. One handler serves them all; the tag names the script's action.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& ZenCodingActionDefs() {
    static const std::vector<TActionDef> list = {
        {"ACT_ExpandAbbrev", "zen-coding", "zen-coding: Rozwiń Skrót", "Rozwiń skrót przed kursorem", "Ctrl+Alt+E", "", "", 1, false},
        {"ACT_WrapWithAbbrev", "zen-coding", "zen-coding: Obejmij rozwiniętym skrótem", "Obejmij zaznaczenie rozwiniętym skrótem", "Ctrl+Alt+W", "", "", 2, false},
        {"ACT_MatchPairOutward", "zen-coding", "zen-coding: Odpowiadające znaczniki w tył", "Zaznacz parę znaczników obejmującą zaznaczenie", "Alt+Up", "", "", 3, false},
        {"ACT_MatchPairInward", "zen-coding", "zen-coding: Odpowiadające znaczniki w przód", "Zaznacz parę znaczników wewnątrz zaznaczenia", "Alt+Down", "", "", 4, false},
        {"ACT_NextEditPoint", "zen-coding", "zen-coding: Przejdź do miejsca edycji w przód", "Przejdź do następnego miejsca edycji", "Alt+Right", "", "", 5, false},
        {"ACT_PrevEditPoint", "zen-coding", "zen-coding: Przejdź do miejsca edycji w tył", "Przejdź do poprzedniego miejsca edycji", "Alt+Left", "", "", 6, false},
        {"ACT_RemoveTag", "zen-coding", "zen-coding: Usuń znacznik", "Usuń znacznik pod kursorem, zostawiając jego treść", "Alt+Del", "", "", 7, false},
        {"ACT_MergeLines", "zen-coding", "zen-coding: Połącz wiersze", "Połącz zaznaczone wiersze", "Alt+M", "", "", 8, false},
        {"ACT_SplitJoinTag", "zen-coding", "zen-coding: Znacznik skrócony/rozwinięty", "Zamień znacznik na skrócony lub rozwinięty", "Alt+J", "", "", 9, false},
        {"ACT_ToggleComment", "zen-coding", "zen-coding: Obejmij komentarzem", "Obejmij komentarzem lub zdejmij komentarz", "Alt+K", "", "", 10, false},
        {"ACT_MatchingPair", "zen-coding", "zen-coding: Odpowiadające znaczniki ", "Przejdź do odpowiadającego znacznika", "Ctrl+Alt+P", "", "", 11, false},
        {"ACT_SelectLine", "zen-coding", "zen-coding: Zaznacz wiersz", "Zaznacz bieżący wiersz", "Alt+L", "", "", 12, false},
    };
    return list;
}

} // namespace app
