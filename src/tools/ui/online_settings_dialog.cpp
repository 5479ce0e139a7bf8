// The settings of the online validators (TFRM_SyntaxCheckOnlineHTMLSettings,
// TFRM_SyntaxCheckOnlineCSSSettings).
#include "tools/ui/online_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/global_options.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"

namespace tools::ui {

namespace {

// For captions written in this source as UTF-8. Stored settings are program text and go through
// the two converters below instead.
QString QU(const char* utf8) { return QString::fromUtf8(utf8); }
QString OnlineSettingsDialogQ(const AnsiString& text) { return platform::AnsiToQString(text); }
AnsiString OnlineSettingsDialogA(const QString& text) { return platform::QStringToAnsi(text); }

// Sets the object name and hands the same pointer back, so that a widget can be created and named
// within one expression without losing its concrete type.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The buttons of both dialogs: OK, Cancel, defaults and help.
QDialogButtonBox* Buttons(QDialog* dialog, int helpTopic, const std::function<void()>& ok,
                          const std::function<void()>& defaults) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* okButton = Named(box->addButton(QU("&OK"), QDialogButtonBox::AcceptRole), "Przycisk_OK");
    // Enter then means OK, also from the line edits.
    okButton->setDefault(true);
    Named(box->addButton(QU("&Anuluj"), QDialogButtonBox::RejectRole), "Przycisk_Anuluj");
    // A button with the reset role does not close the dialog, so its click is connected separately
    // below.
    QPushButton* def = Named(box->addButton(QU("&Domyślne"), QDialogButtonBox::ResetRole), "BTN_Default");
    def->setToolTip(QU("Przywróć domyślne ustawienia"));
    QPushButton* help = Named(box->addButton(QU("&Pomoc"), QDialogButtonBox::HelpRole), "Przycisk_Pomoc");
    // Both callbacks are captured by value, because the caller passes temporaries that are gone
    // once this function has returned. The settings are written before accept, so they are up to
    // date when the dialog closes.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, ok] {
        ok();
        dialog->accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Restoring the defaults refills the controls and leaves the dialog open. The caller's
    // settings stay as they are until OK, and Cancel still drops the change.
    QObject::connect(def, &QPushButton::clicked, dialog, [defaults] { defaults(); });
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    return box;
}

// The items become rows in the order given. The warning list of the style sheet dialog depends on
// this, as its values are found by row.
QComboBox* List(QWidget* parent, const char* name, const std::vector<const char*>& items) {
    auto* list = Named(new QComboBox(parent), name);
    for (const char* item : items) list->addItem(QU(item));
    return list;
}

// Picks the row whose text equals the stored value. A value not in the list shows the first row,
// and OK then stores that row's text in its place.
void Select(QComboBox* list, const AnsiString& value) {
    const int i = list->findText(OnlineSettingsDialogQ(value));
    list->setCurrentIndex(i >= 0 ? i : 0);
}

void PrepareLook(QDialog* dialog) {
    // Child widgets without a cursor of their own inherit this one from the dialog.
    if (foundation::HandPoint) dialog->setCursor(Qt::PointingHandCursor);
}

} // namespace

// ---- markup ----

TFRM_SyntaxCheckOnlineHTMLSettings::TFRM_SyntaxCheckOnlineHTMLSettings(THtmlOnlineSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    // The controls come first, then the signal, then the load, because LoadFromChecker touches
    // every control made here. The caller's settings are held by reference and written to when OK
    // is pressed.
    setObjectName("FRM_SyntaxCheckOnlineHTMLSettings");
    setWindowTitle(QU("Ustawienia weryfikacji składni znaczników online"));
    PrepareLook(this);
    auto* column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto* mode = new QWidget;
    auto* grid = new QGridLayout(mode);
    // Created without a parent: adding them to the grid makes them children of the page. As
    // siblings there, the two radio buttons exclude each other.
    RAD_SimpleMode = Named(new QRadioButton(QU("Tryb prosty")), "RAD_SimpleMode");
    RAD_ExtendedMode = Named(new QRadioButton(QU("Tryb rozszerzony")), "RAD_ExtendedMode");
    CHK_AlwaysShow = Named(new QCheckBox(QU("Zawsze wyświetlaj to okno przed weryfikacją online")), "CHK_AlwaysShow");
    // The item texts double as the stored values: SaveToChecker writes the current text and Select
    // looks for it again. Translating them would change what is saved.
    LST_ValidatorField_Charset = List(mode, "LST_ValidatorField_Charset", OnlineEncodings());
    CHK_FallBackEncoding = Named(new QCheckBox(QU("wymuś łagodnie")), "CHK_FallBackEncoding");
    LST_ValidatorField_Doctype = List(mode, "LST_ValidatorField_Doctype", OnlineDoctypes());
    CHK_FallBackDocType = Named(new QCheckBox(QU("wymuś łagodnie")), "CHK_FallBackDocType");
    CHK_ShowSource = Named(new QCheckBox(QU("wyświetlaj kod źródłowy")), "CHK_ShowSource");
    CHK_ShowOutline = Named(new QCheckBox(QU("drzewo dokumentów")), "CHK_ShowOutline");
    CHK_Verify404 = Named(new QCheckBox(QU("weryfikuj strony błędów")), "CHK_Verify404");
    CHK_VerboseMode = Named(new QCheckBox(QU("rozbudowany raport")), "CHK_VerboseMode");
    grid->addWidget(RAD_SimpleMode, 0, 0, 1, 3);
    grid->addWidget(RAD_ExtendedMode, 1, 0, 1, 3);
    grid->addWidget(CHK_AlwaysShow, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QU("Ustawienia trybu rozszerzonego")), 3, 0, 1, 3);
    grid->addWidget(Named(new QLabel(QU("Kodowanie znaków w dokumencie:")), "LBL_ValidatorField_Charset"), 4, 0);
    grid->addWidget(LST_ValidatorField_Charset, 4, 1);
    grid->addWidget(CHK_FallBackEncoding, 4, 2);
    grid->addWidget(Named(new QLabel(QU("Typ dokumentu:")), "LBL_ValidatorField_Doctype"), 5, 0);
    grid->addWidget(LST_ValidatorField_Doctype, 5, 1);
    grid->addWidget(CHK_FallBackDocType, 5, 2);
    grid->addWidget(CHK_ShowSource, 6, 0);
    grid->addWidget(CHK_ShowOutline, 6, 1);
    grid->addWidget(CHK_Verify404, 7, 0);
    grid->addWidget(CHK_VerboseMode, 7, 1);
    grid->setRowStretch(8, 1);
    Pages->addTab(mode, QU("Tryb działania"));
    auto* advanced = new QWidget;
    auto* form = new QFormLayout(advanced);
    form->setLabelAlignment(Qt::AlignRight);
    // Object names and captions of the advanced fields. Their order is shared with Edits and with
    // the pointer arrays in LoadFromChecker and SaveToChecker, so a new field needs the same place
    // in all of them and a larger count.
    static const std::pair<const char*, const char*> edits[13] = {
        {"EDT_ValidatorURL", "Adres strony głównej walidatora:"},
        {"EDT_ValidatorFormURL", "Adres obsługi formularza:"},
        {"EDT_ValidatorFieldName_FileName", "Nazwa pola ścieżki do pliku:"},
        {"EDT_ValidatorFieldName_URLLink", "Nazwa pola adresu URL:"},
        {"EDT_ValidatorFieldName_Charset", "Nazwa pola kodowania znaków:"},
        {"EDT_ValidatorFieldName_FallbackCharset", "Nazwa pola fallback kodowania:"},
        {"EDT_ValidatorFieldName_Doctype", "Nazwa pola typu dokumentu:"},
        {"EDT_ValidatorFieldName_FallbackDoctype", "Nazwa pola fallback typu dok.:"},
        {"EDT_ValidatorFieldName_ShowSource", "Nazwa pola wyświetlania źródła:"},
        {"EDT_ValidatorFieldName_ShowOutline", "Nazwa pola drzewa dokumentu:"},
        {"EDT_ValidatorFieldName_ValidateErrorPages", "Nazwa pola analizy stron błędów:"},
        {"EDT_ValidatorFieldName_VerboseOutput", "Nazwa pola rozb. raportu:"},
        {"EDT_ValidatorFieldName_FussyParsing", "Nazwa pola fussy parsing:"}};
    for (int i = 0; i < 13; ++i) {
        Edits[i] = Named(new QLineEdit, edits[i].first);
        // The form layout takes the edit over and makes the caption its buddy label.
        form->addRow(QU(edits[i].second), Edits[i]);
    }
    Pages->addTab(advanced, QU("Zaawansowane ustawienia"));
    column->addWidget(Pages);
    // The defaults are those of a freshly constructed THtmlOnlineSettings. The temporary may go
    // right after the call, since its values have been copied into the controls by then.
    column->addWidget(Buttons(
        this, 1540, [this] { SaveToChecker(settings_); }, [this] { LoadFromChecker(THtmlOnlineSettings()); }));
    // One connection is enough: the buttons exclude each other, so choosing either mode toggles
    // this one.
    connect(RAD_SimpleMode, &QRadioButton::toggled, this, [this] { RAD_SimpleModeClick(); });
    LoadFromChecker(settings_);
}

void TFRM_SyntaxCheckOnlineHTMLSettings::LoadFromChecker(const THtmlOnlineSettings& s) {
    // Mode 1 is extended and any other number counts as simple. Both calls are needed, because Qt
    // refuses to uncheck the checked button of an exclusive pair: going from simple to extended,
    // the first call has no effect and the second makes the switch.
    RAD_SimpleMode->setChecked(s.Mode != 1);
    RAD_ExtendedMode->setChecked(s.Mode == 1);
    CHK_AlwaysShow->setChecked(s.AlwaysShow);
    Select(LST_ValidatorField_Charset, s.Encoding);
    CHK_FallBackEncoding->setChecked(s.EncodingFallBack);
    Select(LST_ValidatorField_Doctype, s.Doctype);
    CHK_FallBackDocType->setChecked(s.DoctypeFallBack);
    CHK_ShowSource->setChecked(s.ShowSource);
    CHK_ShowOutline->setChecked(s.ShowOutline);
    CHK_Verify404->setChecked(s.ValidateErrorPages);
    CHK_VerboseMode->setChecked(s.VerboseOutput);
    // Kept aside for SaveToChecker. Restoring the defaults replaces it too, although nothing on
    // screen shows it.
    fussy_ = s.FussyParsing;
    // Pointers to the fields in the order of the edits table: index 2 is FileNameField, shown in
    // EDT_ValidatorFieldName_FileName. A swap here would put values under the wrong captions
    // without any error.
    const AnsiString* values[13] = {&s.ValidatorURL, &s.ValidatorFormURL, &s.FileNameField, &s.URLLinkField,
                                    &s.CharsetField, &s.CharsetFallbackField, &s.DoctypeField, &s.DoctypeFallbackField,
                                    &s.ShowSourceField, &s.ShowOutlineField, &s.ValidateErrorPagesField,
                                    &s.VerboseOutputField, &s.FussyParsingField};
    for (int i = 0; i < 13; ++i) Edits[i]->setText(OnlineSettingsDialogQ(*values[i]));
    // Called directly because toggled comes only with a change. When the dialog opens with Mode 1,
    // RAD_SimpleMode is unchecked before and after, so no signal arrives.
    RAD_SimpleModeClick();
}

// The reverse of LoadFromChecker. The extended options are saved in simple mode as well: disabled
// controls keep their values, so they are there again when the user switches back.
void TFRM_SyntaxCheckOnlineHTMLSettings::SaveToChecker(THtmlOnlineSettings& s) const {
    // Writes 0 or 1 only, so another number that was loaded as simple becomes 0.
    s.Mode = RAD_ExtendedMode->isChecked() ? 1 : 0;
    s.AlwaysShow = CHK_AlwaysShow->isChecked();
    s.Encoding = OnlineSettingsDialogA(LST_ValidatorField_Charset->currentText());
    s.EncodingFallBack = CHK_FallBackEncoding->isChecked();
    s.Doctype = OnlineSettingsDialogA(LST_ValidatorField_Doctype->currentText());
    s.DoctypeFallBack = CHK_FallBackDocType->isChecked();
    s.ShowSource = CHK_ShowSource->isChecked();
    s.ShowOutline = CHK_ShowOutline->isChecked();
    s.ValidateErrorPages = CHK_Verify404->isChecked();
    s.VerboseOutput = CHK_VerboseMode->isChecked();
    s.FussyParsing = fussy_;  // no control: kept as stored
    // Same order as in LoadFromChecker, this time with pointers that can be written through.
    AnsiString* values[13] = {&s.ValidatorURL, &s.ValidatorFormURL, &s.FileNameField, &s.URLLinkField,
                              &s.CharsetField, &s.CharsetFallbackField, &s.DoctypeField, &s.DoctypeFallbackField,
                              &s.ShowSourceField, &s.ShowOutlineField, &s.ValidateErrorPagesField,
                              &s.VerboseOutputField, &s.FussyParsingField};
    // The text is stored as typed, and an emptied field is saved as an empty string.
    for (int i = 0; i < 13; ++i) *values[i] = OnlineSettingsDialogA(Edits[i]->text());
}

// Greys out the options that belong to the extended mode. CHK_AlwaysShow and the advanced tab stay
// usable in both modes.
void TFRM_SyntaxCheckOnlineHTMLSettings::RAD_SimpleModeClick() {
    const bool extended = RAD_ExtendedMode->isChecked();
    // The element type is spelled out because combo boxes and check boxes have different pointer
    // types, from which no common one would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{LST_ValidatorField_Charset, CHK_FallBackEncoding,
                                                      LST_ValidatorField_Doctype, CHK_FallBackDocType, CHK_ShowSource,
                                                      CHK_ShowOutline, CHK_Verify404, CHK_VerboseMode})
        w->setEnabled(extended);
}

// ---- style sheets ----

TFRM_SyntaxCheckOnlineCSSSettings::TFRM_SyntaxCheckOnlineCSSSettings(TCssOnlineSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    // Built in the same order as the markup dialog: controls, then the signal, then the load.
    setObjectName("FRM_SyntaxCheckOnlineCSSSettings");
    setWindowTitle(QU("Ustawienia weryfikacji składni arkuszy CSS online"));
    PrepareLook(this);
    auto* column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto* mode = new QWidget;
    auto* grid = new QGridLayout(mode);
    RAD_SimpleMode = Named(new QRadioButton(QU("Tryb prosty")), "RAD_SimpleMode");
    RAD_ExtendedMode = Named(new QRadioButton(QU("Tryb rozszerzony")), "RAD_ExtendedMode");
    CHK_AlwaysShow = Named(new QCheckBox(QU("Zawsze wyświetlaj to okno przed weryfikacją online")), "CHK_AlwaysShow");
    // These captions are for reading only. The stored value comes from kWarningValues at the same
    // row, so the two lists must keep the same order and length.
    LST_ValidatorField_Warning =
        List(mode, "LST_ValidatorField_Warning", {"Najważniejsze", "Raport podstawowy", "Wszystkie", "Bez ostrzeżeń"});
    LST_ValidatorField_Profile = List(mode, "LST_ValidatorField_Profile", OnlineCssProfiles());
    LST_ValidatorField_Usermedium = List(mode, "LST_ValidatorField_Usermedium", OnlineCssMedia());
    grid->addWidget(RAD_SimpleMode, 0, 0, 1, 2);
    grid->addWidget(RAD_ExtendedMode, 1, 0, 1, 2);
    grid->addWidget(CHK_AlwaysShow, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QU("Ustawienia trybu rozszerzonego")), 3, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QU("Ostrzeżenia:")), "LBL_ValidatorField_Warning"), 4, 0);
    grid->addWidget(LST_ValidatorField_Warning, 4, 1);
    grid->addWidget(Named(new QLabel(QU("Profil:")), "LBL_ValidatorField_Profile"), 5, 0);
    grid->addWidget(LST_ValidatorField_Profile, 5, 1);
    grid->addWidget(Named(new QLabel(QU("Medium:")), "LBL_ValidatorField_Usermedium"), 6, 0);
    grid->addWidget(LST_ValidatorField_Usermedium, 6, 1);
    grid->setRowStretch(7, 1);
    Pages->addTab(mode, QU("Tryb działania"));
    auto* advanced = new QWidget;
    auto* form = new QFormLayout(advanced);
    form->setLabelAlignment(Qt::AlignRight);
    // The order is shared with Edits and with the pointer arrays of this class. The file's text
    // stands at index 2 and its name at the end, index 7.
    static const std::pair<const char*, const char*> edits[8] = {
        {"EDT_ValidatorURL", "Adres strony głównej walidatora:"},
        {"EDT_ValidatorFormURL", "Adres obsługi formularza:"},
        {"EDT_ValidatorFieldName_FileText", "Nazwa pola zawartości pliku:"},
        {"EDT_ValidatorFieldName_URLLink", "Nazwa pola adresu URL:"},
        {"EDT_ValidatorFieldName_Warning", "Nazwa pola wyboru ostrzeżeń:"},
        {"EDT_ValidatorFieldName_Profile", "Nazwa pola wyboru profilu:"},
        {"EDT_ValidatorFieldName_Usermedium", "Nazwa pola wyboru medium:"},
        {"EDT_ValidatorFieldName_FileName", "Nazwa pola nazwy pliku:"}};
    // The object names let the edits be found by name, while this class itself reaches them by
    // index.
    for (int i = 0; i < 8; ++i) {
        Edits[i] = Named(new QLineEdit, edits[i].first);
        form->addRow(QU(edits[i].second), Edits[i]);
    }
    Pages->addTab(advanced, QU("Zaawansowane ustawienia"));
    column->addWidget(Pages);
    // OK writes through the reference to the caller's settings; the defaults come from a new
    // TCssOnlineSettings and go into the controls alone.
    column->addWidget(Buttons(
        this, 1550, [this] { SaveToChecker(settings_); }, [this] { LoadFromChecker(TCssOnlineSettings()); }));
    connect(RAD_SimpleMode, &QRadioButton::toggled, this, [this] { RAD_SimpleModeClick(); });
    LoadFromChecker(settings_);
}

namespace {
// What is stored for each row of the warning list: row 0 gives "0", and row 3, the one without
// warnings, gives "no".
const char* const kWarningValues[] = {"0", "1", "2", "no"};
}

void TFRM_SyntaxCheckOnlineCSSSettings::LoadFromChecker(const TCssOnlineSettings& s) {
    // As in the markup dialog, a Mode other than 1 shows as simple.
    RAD_SimpleMode->setChecked(s.Mode != 1);
    RAD_ExtendedMode->setChecked(s.Mode == 1);
    CHK_AlwaysShow->setChecked(s.AlwaysShow);
    // Row 1 is the fallback for an unknown value, unlike Select, which falls back to row 0. A
    // stored "2" selects row 2 and "no" row 3, while an empty string stays at row 1.
    int warning = 1;
    for (int i = 0; i < 4; ++i)
        if (s.Warning == kWarningValues[i]) warning = i;
    LST_ValidatorField_Warning->setCurrentIndex(warning);
    Select(LST_ValidatorField_Profile, s.Profile);
    Select(LST_ValidatorField_Usermedium, s.Usermedium);
    // The order must match the edits table, since the loop pairs the two by index alone.
    const AnsiString* values[8] = {&s.ValidatorURL, &s.ValidatorFormURL, &s.FileTextField, &s.URLLinkField,
                                   &s.WarningField, &s.ProfileField, &s.UsermediumField, &s.FileNameField};
    for (int i = 0; i < 8; ++i) Edits[i]->setText(OnlineSettingsDialogQ(*values[i]));
    // Sets the enabled state even when the load did not toggle RAD_SimpleMode.
    RAD_SimpleModeClick();
}

// Copies the controls back, including the lists that simple mode has disabled, so an extended
// setup survives a spell in simple mode.
void TFRM_SyntaxCheckOnlineCSSSettings::SaveToChecker(TCssOnlineSettings& s) const {
    s.Mode = RAD_ExtendedMode->isChecked() ? 1 : 0;
    s.AlwaysShow = CHK_AlwaysShow->isChecked();
    // currentIndex is -1 when no row is selected. Raising it to 0 keeps the array access in range
    // and stores "0".
    s.Warning = kWarningValues[std::max(0, LST_ValidatorField_Warning->currentIndex())];
    // Profile and medium are stored as the visible text, which Select matches on the next load.
    s.Profile = OnlineSettingsDialogA(LST_ValidatorField_Profile->currentText());
    s.Usermedium = OnlineSettingsDialogA(LST_ValidatorField_Usermedium->currentText());
    // Writable counterparts of the pointers in LoadFromChecker, in the same order.
    AnsiString* values[8] = {&s.ValidatorURL, &s.ValidatorFormURL, &s.FileTextField, &s.URLLinkField,
                             &s.WarningField, &s.ProfileField, &s.UsermediumField, &s.FileNameField};
    for (int i = 0; i < 8; ++i) *values[i] = OnlineSettingsDialogA(Edits[i]->text());
}

// Covers the three lists; the mode buttons, CHK_AlwaysShow and the advanced tab stay enabled.
void TFRM_SyntaxCheckOnlineCSSSettings::RAD_SimpleModeClick() {
    const bool extended = RAD_ExtendedMode->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LST_ValidatorField_Warning, LST_ValidatorField_Profile,
                                                      LST_ValidatorField_Usermedium})
        w->setEnabled(extended);
}

} // namespace tools::ui
