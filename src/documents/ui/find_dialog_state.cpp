// The find, replace and go-to dialog (TIdzDoEDlg): the settings and histories it reads when made and
// keeps when closed, the search templates, and what it leaves behind for the next search.
#include "documents/ui/find_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

#include "documents/message_hooks.h"
#include "documents/ui/find_dialog_shared.h"
#include "foundation/escaping.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/settings_store.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/ui/theme.h"

namespace documents {

namespace {

// Loads the dialog's settings, templates and histories when it is made, and stores them once, on
// closing or on destruction, whichever comes first. A template is one settings value holding the
// encoded search text, with an optional second value, named with "_down" added, for the
// replacement. The template list shows just the first kind, below a fixed entry at index 0 that
// stands for no template. Loading and saving use the same section, value and history names, so a
// name changed on one side must be changed on the other. The last texts and options also go into a
// shared state that outlives the dialog.
constexpr const char* kOwnTemplate = "(własny)";
// Read back as a template's text, this means the template does not exist.
constexpr const char* kMissingTemplate = "#%*%*#*#F*#&**R###TGJI)#*)T#)#)*F";

void Fail(const char* utf8) { ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt(utf8)); }

// Paired by index with kDefaultTemplateNames; both lists must keep the same order and length.
const char* const kDefaultTemplateTexts[4] = {
    "[_a-zA-Z\\d\\-\\.]+@[_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+",
    "(\\+\\d *)?(\\(\\d+\\) *)?\\d+(-\\d*)*",
    "<script([^>]*?)>(.*?)</script>",
    "<style([^>]*?)>(.*?)</style>",
};

} // namespace

const char* const kDefaultTemplateNames[4] = {"Adresy e-mail", "Numery telefonów (format międzynarodowy)",
                                              "Znaczniki skryptowe", "Arkusze stylów"};

// The state is created on the first call, and later calls return the same object, so what one
// dialog leaves here is seen by the next.
TLastSearchState& LastSearchState() {
    static TLastSearchState state;
    return state;
}

TIdzDoEDlg::~TIdzDoEDlg() {
    // Freed with its owner without being closed: the settings and histories are kept too.
    try {
        // Does nothing if closeEvent has already saved. An exception leaving a destructor would
        // end the program, so a failed save is dropped and the lines below still run.
        SaveState();
    } catch (...) {
    }
    // What this dialog leaves behind for the next one and for find-next.
    TLastSearchState& last = LastSearchState();
    // The controls can still be read here, because Qt deletes child widgets in the base
    // destructor, after this body.
    last.LastFindText = Ansi(LST_Find->currentText());
    last.LastReplaceFromText = Ansi(LST_ReplF->currentText());
    last.LastReplaceWithText = Ansi(LST_ReplT->currentText());
    last.LastFindRegExp = CHK_Find_RegExp->isChecked();
    // Searching everywhere is kept as forward.
    last.LastFindForward = CHK_Find_Forward->isChecked() || CHK_Find_All->isChecked();
    last.LastFindCaseSensitive = CHK_Find_Case->isChecked();
    last.LastFindWholeWords = CHK_Find_WholeWordsOnly->isChecked();
}

// Fills the controls from the settings. The order matters in places: the whole-word rule for
// expressions is applied after both boxes are set, and the line-range and page updates come last,
// when the controls hold their final values.
void TIdzDoEDlg::FormCreate() {
    ResetScope();
    const std::string section = kIdzDoEDlgSection;
    // A missing or negative coordinate on either axis makes the window centre itself when shown.
    const int left = foundation::ReadSettingInteger(section, "Left", -1);
    const int top = foundation::ReadSettingInteger(section, "Top", -1);
    if (left >= 0 && top >= 0)
        move(left, top);
    else
        centreOnShow_ = true;
    GoToKind = foundation::ReadSettingInteger(section, "Where_to_go", 0);
    CHK_Find_Case->setChecked(foundation::ReadSettingBool(section, "Find_Case_Sensitive", false));
    CHK_Find_RegExp->setChecked(foundation::ReadSettingBool(section, "Find_Regular_expressions", false));
    CHK_Find_WholeWordsOnly->setChecked(foundation::ReadSettingBool(section, "WholeWordsOnly", false));
    // Each direction choice is set to its stored value; the last one set wins.
    if (foundation::ReadSettingBool(section, "Find_Forward", true)) CHK_Find_Forward->setChecked(true);
    if (foundation::ReadSettingBool(section, "Find_Backward", false)) CHK_Find_Back->setChecked(true);
    if (foundation::ReadSettingBool(section, "Find_All", false)) CHK_Find_All->setChecked(true);
    // All three values can be stored as false, and the search still needs a direction.
    if (!findDirection_->checkedButton()) CHK_Find_Forward->setChecked(true);
    ApplyRegExpRule();
    // The numbers match those written by SaveState: 1 editor, 2 this window, 3 close. Another
    // number leaves the form's own choice.
    switch (foundation::ReadSettingInteger(section, "FindFocusLocation", 2)) {
    case 1: RAD_FindFocusEditor->setChecked(true); break;
    case 2: RAD_FindFocusThisWindow->setChecked(true); break;
    case 3: RAD_FindCloseWindow->setChecked(true); break;
    default: break;
    }
    CHK_Repl_Ask->setChecked(foundation::ReadSettingBool(section, "Replace_Prompt", false));
    const int linePosition = foundation::ReadSettingInteger(section, "LinePosition", 1);
    // The maximum goes first because a spin box cuts a value down to its range: with a maximum of
    // 99, a stored 250 would show as 99.
    SPN_Linia->setMaximum(std::max(linePosition, 1));
    SPN_Linia->setValue(linePosition);

    const bool firstTime = foundation::ReadSettingBool(section, "First_time", true);
    // Cleared right away, so the default templates are offered on one run only. A user who deletes
    // them all does not get them back.
    foundation::WriteSettingBool(section, "First_time", false);

    std::vector<AnsiString> names = foundation::SettingValueNames(kIdzDoEDlgPresets);
    if (firstTime && names.empty()) {
        for (int i = 0; i < 4; ++i)
            foundation::WriteSettingString(kIdzDoEDlgPresets, Txt(kDefaultTemplateNames[i]),
                                           foundation::EncodePresetText(kDefaultTemplateTexts[i]));
        // Read again so that the list below includes the templates just written.
        names = foundation::SettingValueNames(kIdzDoEDlgPresets);
    }
    QStringList shown;
    for (const AnsiString& name : names) {
        // Values with "_down" in the name are the replacement halves and are left out of the list.
        if (name.find("_down") == std::string::npos) shown << FromAnsi(name);
    }
    // Adding a template later finds its place by comparing in this same case-insensitive order.
    shown.sort(Qt::CaseInsensitive);
    // Added before the sorted names so that it gets index 0; the handlers take an index of 0 or
    // less to mean no template.
    LST_SzukajPresets->addItem(Q(kOwnTemplate));
    LST_SzukajPresets->addItems(shown);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);

    foundation::LoadComboHistory(LST_Find, "FIND");
    foundation::LoadComboHistory(LST_ReplF, "REPLACE_A");
    foundation::LoadComboHistory(LST_ReplT, "REPLACE_B");
    // The shared look of forms: the UI font, and the hand over clickable controls.
    foundation::ApplyThemeToComponent(this, false);
    if (foundation::HandPoint) {
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) b->setCursor(Qt::PointingHandCursor);
    }
    UpdateLineRangeControls();
    NotebookChange();
}

// ---- templates

bool TIdzDoEDlg::ReadPreset(const std::string& name, std::string& search, std::string& replacement,
                            bool& hasReplacement) const {
    // The marker is passed as the default value, so getting it back shows the value is missing. It
    // is compared before decoding, since stored texts are encoded.
    const std::string raw = foundation::ReadSettingString(kIdzDoEDlgPresets, name, kMissingTemplate);
    if (raw == kMissingTemplate) return false;
    search = foundation::DecodePresetText(raw);
    const std::string down = foundation::ReadSettingString(kIdzDoEDlgPresets, name + "_down", kMissingTemplate);
    // Tells a template with no replacement apart from one whose replacement is empty; both give an
    // empty string.
    hasReplacement = down != kMissingTemplate;
    replacement = hasReplacement ? foundation::DecodePresetText(down) : std::string();
    return true;
}

// Puts the chosen template into the boxes of the current page. The delete button follows the
// index, so the fixed first entry cannot be deleted.
void TIdzDoEDlg::LST_SzukajPresetsChange() {
    if (ActivePage() == pgGoTo) return;
    const int index = LST_SzukajPresets->currentIndex();
    BTN_SzukajPreset_Del->setEnabled(index > 0);
    if (index <= 0) return;
    std::string search, replacement;
    bool hasReplacement = false;
    if (!ReadPreset(Ansi(LST_SzukajPresets->currentText()), search, replacement, hasReplacement)) {
        Fail("Wskazany szablon wyszukiwania nie istnieje!");
        return;
    }
    // setEditText sends its change signals at once, so the flags must be up before the texts are
    // set and down after.
    applyingTemplate_[0] = applyingTemplate_[1] = true;
    if (ActivePage() == pgFind) {
        LST_Find->setEditText(FromAnsi(search));
    } else {
        LST_ReplF->setEditText(FromAnsi(search));
        // A template without replacement text leaves what the user has typed there.
        if (!replacement.empty()) LST_ReplT->setEditText(FromAnsi(replacement));
    }
    applyingTemplate_[0] = applyingTemplate_[1] = false;
}

void TIdzDoEDlg::BTN_SzukajPreset_AddClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (ActivePage() == pgGoTo) return;
    std::string name;
    if (!hooks_.AskTemplateName || !hooks_.AskTemplateName(name) || name.empty()) return;
    // Refuses names starting with a character up to "(", code 40, which includes the space and
    // keeps names apart from "(własny)". The cast matters for letters above 127: as a signed char,
    // 200 would be -56 and be refused.
    if (static_cast<unsigned char>(name[0]) <= 40) {
        Fail("Podano nieprawidłową nazwę szablonu!");
        return;
    }
    const QString shown = FromAnsi(name);
    for (int i = 0; i < LST_SzukajPresets->count(); ++i) {
        // Compared without regard to case, so "Linki" is refused when "linki" exists. The fixed
        // entry takes part as well.
        if (LST_SzukajPresets->itemText(i).compare(shown, Qt::CaseInsensitive) == 0) {
            Fail("Szablon o takiej nazwie już istnieje!");
            return;
        }
    }
    const bool replace = ActivePage() == pgReplace;
    foundation::WriteSettingString(kIdzDoEDlgPresets, name,
                                   foundation::EncodePresetText(Ansi((replace ? LST_ReplF : LST_Find)->currentText())));
    // On the replace page the second value is written even if the replacement is empty, which
    // ReadPreset then reports as present.
    if (replace)
        foundation::WriteSettingString(kIdzDoEDlgPresets, name + "_down",
                                       foundation::EncodePresetText(Ansi(LST_ReplT->currentText())));
    // Sorted after "(własny)", which stays first.
    int at = 1;
    // With "(własny)", "Ala" and "Ola" listed, "Marek" passes "Ala", stops at "Ola" and goes in at
    // 2.
    while (at < LST_SzukajPresets->count() && LST_SzukajPresets->itemText(at).compare(shown, Qt::CaseInsensitive) < 0)
        ++at;
    LST_SzukajPresets->insertItem(at, shown);
    LST_SzukajPresets->setCurrentIndex(at);
    BTN_SzukajPreset_Del->setEnabled(true);
}

void TIdzDoEDlg::BTN_SzukajPreset_DelClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    const int index = LST_SzukajPresets->currentIndex();
    if (index <= 0) return;
    // The name is taken before the entry is removed, because removal changes the current text.
    const std::string name = Ansi(LST_SzukajPresets->currentText());
    foundation::DeleteSettingValue(kIdzDoEDlgPresets, name);
    foundation::DeleteSettingValue(kIdzDoEDlgPresets, name + "_down");
    LST_SzukajPresets->removeItem(index);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
}

// Runs replace-all once for each stored template, in list order. A later template works on the
// text the earlier ones have already changed, so the order can affect the outcome.
void TIdzDoEDlg::BTN_SzukajPresets_AllReplaceClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (ActivePage() != pgReplace) return;
    for (int i = 0; i < LST_SzukajPresets->count(); ++i) {
        std::string search, replacement;
        bool hasReplacement = false;
        // Skips entries with no stored text, such as the fixed first one.
        if (!ReadPreset(Ansi(LST_SzukajPresets->itemText(i)), search, replacement, hasReplacement)) continue;
        LST_ReplF->setEditText(FromAnsi(search));
        // Set even when empty, unlike on choosing a template, or the replacement of the previous
        // template would be used again.
        LST_ReplT->setEditText(FromAnsi(replacement));
        // click() runs the handler before returning, so one template is finished before the next
        // is put in the boxes.
        BTN_ReplAll->click();
    }
}

void TIdzDoEDlg::BTN_Historia_Usun_FindReplClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (AskQuestion(Txt("Pytanie"), Txt("Czy na pewno chcesz usunąć historię wyszukiwanych elementów?"), kAskYesNo) !=
        mrYes)
        return;
    // clear() empties the edit field along with the list, so the typed texts are kept and put
    // back.
    const QString find = LST_Find->currentText(), from = LST_ReplF->currentText(), with = LST_ReplT->currentText();
    for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) box->clear();
    LST_Find->setEditText(find);
    LST_ReplF->setEditText(from);
    LST_ReplT->setEditText(with);
    // The stored lists are emptied now and not on closing. SaveState later adds the texts still in
    // the boxes, so those can return as history.
    foundation::SaveHistoryList("FIND", "");
    foundation::SaveHistoryList("REPLACE_A", "");
    foundation::SaveHistoryList("REPLACE_B", "");
}

// ---- closing

void TIdzDoEDlg::closeEvent(QCloseEvent* event) {
    SaveState();
    QWidget::closeEvent(event);
}

// Called from both closeEvent and the destructor; closed_ lets the first call through. It is set
// before the work starts, so a save that throws is not tried again.
void TIdzDoEDlg::SaveState() {
    if (!closed_) {
        closed_ = true;
        // The search scope is not among the stored values; it is reset here and again in
        // FormCreate.
        ResetScope();
        const std::string section = kIdzDoEDlgSection;
        // The first checked choice gives the number, and 0 stands for none of the three. The same
        // number goes to the settings and to GoToKind.
        const int kind = RAD_Zakladka->isChecked() ? 1 : RAD_Zakladka_Custom->isChecked() ? 2 : RAD_TodoItem->isChecked() ? 3 : 0;
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingInteger(section, "Left", x());
            foundation::WriteSettingInteger(section, "Top", y());
            foundation::WriteSettingInteger(section, "LinePosition", SPN_Linia->value());
            foundation::WriteSettingInteger(section, "Where_to_go", kind);
            foundation::WriteSettingBool(section, "Find_Case_Sensitive", CHK_Find_Case->isChecked());
            foundation::WriteSettingBool(section, "Find_Regular_expressions", CHK_Find_RegExp->isChecked());
            foundation::WriteSettingBool(section, "WholeWordsOnly", CHK_Find_WholeWordsOnly->isChecked());
            foundation::WriteSettingBool(section, "Find_Forward", CHK_Find_Forward->isChecked());
            foundation::WriteSettingBool(section, "Find_Backward", CHK_Find_Back->isChecked());
            foundation::WriteSettingBool(section, "Find_All", CHK_Find_All->isChecked());
            foundation::WriteSettingInteger(section, "FindFocusLocation",
                                            RAD_FindFocusEditor->isChecked() ? 1 : RAD_FindCloseWindow->isChecked() ? 3 : 2);
            foundation::WriteSettingBool(section, "Replace_Prompt", CHK_Repl_Ask->isChecked());
        });
        GoToKind = kind;
        for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) {
            // Adding to the history changes the list of an editable box, which may alter its text,
            // so the text is read first and set again afterwards.
            const QString text = box->currentText();
            foundation::AddComboHistoryItem(box, text);
            box->setEditText(text);
        }
        foundation::SaveComboHistory(LST_Find, "FIND");
        foundation::SaveComboHistory(LST_ReplF, "REPLACE_A");
        foundation::SaveComboHistory(LST_ReplT, "REPLACE_B");
    }
}

} // namespace documents
