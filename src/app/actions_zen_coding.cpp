// The zen-coding commands: abbreviation expansion and tag-pair editing by the zen-coding
// script. One handler serves them all; the tag names the script's action.
#include "app/action_areas.h"

namespace app {

// The tags run from 1 to 12 without a gap or a repeat, because the shared handler has nothing else
// numeric to choose by. They are written out in each row and not derived from its position, so
// rows may be moved freely, but renumbering one changes which script action it asks for:
// ACT_RemoveTag must keep 7 wherever it stands.
const std::vector<TActionDef>& ZenCodingActionDefs() {
    // Opposite commands sit on opposite arrow keys: Alt+Up and Alt+Down widen or narrow the
    // matched pair (tags 3 and 4), Alt+Right and Alt+Left go to the next or previous edit point (5
    // and 6). No shortcut here repeats another in this table or one in ViewActionDefs; check both
    // when adding a row.
    static const std::vector<TActionDef> list = {
        {"ACT_ExpandAbbrev", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Rozwiń Skrót"), QT_TRANSLATE_NOOP("TMainFormx", "Rozwiń skrót przed kursorem"), "Ctrl+Alt+E", "", "", 1, false},
        {"ACT_WrapWithAbbrev", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Obejmij rozwiniętym skrótem"), QT_TRANSLATE_NOOP("TMainFormx", "Obejmij zaznaczenie rozwiniętym skrótem"), "Ctrl+Alt+W", "", "", 2, false},
        {"ACT_MatchPairOutward", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Odpowiadające znaczniki w tył"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz parę znaczników obejmującą zaznaczenie"), "Alt+Up", "", "", 3, false},
        {"ACT_MatchPairInward", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Odpowiadające znaczniki w przód"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz parę znaczników wewnątrz zaznaczenia"), "Alt+Down", "", "", 4, false},
        {"ACT_NextEditPoint", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Przejdź do miejsca edycji w przód"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego miejsca edycji"), "Alt+Right", "", "", 5, false},
        {"ACT_PrevEditPoint", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Przejdź do miejsca edycji w tył"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego miejsca edycji"), "Alt+Left", "", "", 6, false},
        {"ACT_RemoveTag", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Usuń znacznik"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń znacznik pod kursorem, zostawiając jego treść"), "Alt+Del", "", "", 7, false},
        {"ACT_MergeLines", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Połącz wiersze"), QT_TRANSLATE_NOOP("TMainFormx", "Połącz zaznaczone wiersze"), "Alt+M", "", "", 8, false},
        {"ACT_SplitJoinTag", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Znacznik skrócony/rozwinięty"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień znacznik na skrócony lub rozwinięty"), "Alt+J", "", "", 9, false},
        {"ACT_ToggleComment", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Obejmij komentarzem"), QT_TRANSLATE_NOOP("TMainFormx", "Obejmij komentarzem lub zdejmij komentarz"), "Alt+K", "", "", 10, false},
        {"ACT_MatchingPair", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Odpowiadające znaczniki "), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do odpowiadającego znacznika"), "Ctrl+Alt+P", "", "", 11, false},
        {"ACT_SelectLine", "zen-coding", QT_TRANSLATE_NOOP("TMainFormx", "zen-coding: Zaznacz wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz bieżący wiersz"), "Alt+L", "", "", 12, false},
    };
    // Callers share this one list, built on the first call. Its captions are still untranslated
    // Polish source texts, so they need a lookup under TMainFormx before they are shown.
    return list;
}

} // namespace app
