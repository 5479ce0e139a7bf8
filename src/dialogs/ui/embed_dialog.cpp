// The embedding dialogs (TSkryptDlg, TEmbedDlg, TBgSoundDlg, TParamDlg, TActiveXDlg, TBodyDlg.
#include "dialogs/ui/embed_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <climits>

#include "dialogs/flash_header.h"
#include "foundation/color_texts.h"
#include "foundation/ui/color_picker.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

TTagDialogPolicy Policy(const char* name, const char* exclusion, const char* form, const char* caption, int help) {
    TTagDialogPolicy p{name, exclusion, form, caption};
    p.HelpTopic = help;
    return p;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* hint = "") {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    if (*hint) b->setToolTip(Q(hint));
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(Q(text), parent);
    c->setObjectName(name);
    return c;
}

QSpinBox* Spin(QWidget* parent, const char* name, int max, int step, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, max);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// A chosen file as the document's link to it, in lower case when the setting asks.
void PickInto(QWidget* owner, QLineEdit* field, const char* title, const std::string& filter) {
    const AnsiString start = foundation::ResolveDocLinkToPath(A(field->text()));
    const AnsiString chosen = foundation::ExecuteOpenDialog(start, filter, title, owner);
    if (chosen.empty()) return;
    AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (foundation::Links_small_caps) link = language::LowerText(link);
    field->setText(QA(link));
    field->setFocus();
}

void ReportBad(const std::vector<AnsiString>& bad) {
    for (const AnsiString& name : bad) {
        AnsiString message = documents::Txt("Niewłaściwy parametr atrybutu %s");
        message.replace(message.find("%s"), 2, name);
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    }
}

} // namespace

// ---- script header

TSkryptDlg::TSkryptDlg(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("SCRIPT", kSkryptExclusion, "SkryptDlg", "Nagłówek skryptu", 1060);
      p.NoScriptForms = p.NoScriptLanguages = true;
      p.StylePanel = false;
      p.DuplicateIdCheck = false;
      return p;
  }(), parent) {
    auto* form = new QFormLayout;
    LST_TYP = Combo(this, "LST_TYP", {"text/javascript", "text/ecmascript", "application/ecmascript", "application/javascript", "text/vbscript"});
    LST_TYP->setCurrentIndex(0);
    form->addRow(Q("Typ:"), LST_TYP);
    Edit_URL = Edit(this, "Edit_URL");
    Przycisk_URL = Button(this, "Przycisk_URL", "...");
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(Edit_URL, 1);
    urlRow->addWidget(Przycisk_URL);
    form->addRow(Q("Lokalizacja:"), urlRow);
    CHK_Defer = Check(this, "CHK_Defer", "Skrypt nie modyfikuje dokumentu");
    CHK_ASYNC = Check(this, "CHK_ASYNC", "Skrypt działa w trybie asynchronicznym");
    form->addRow(CHK_Defer);
    form->addRow(CHK_ASYNC);
    Content->addLayout(form);
    TAB_FormElem = new QGroupBox(Q("Opis skryptu (wstawiany jako komentarz):"), this);
    TAB_FormElem->setObjectName("TAB_FormElem");
    auto* box = new QVBoxLayout(TAB_FormElem);
    MEM_Comments = new QPlainTextEdit(TAB_FormElem);
    MEM_Comments->setObjectName("MEM_Comments");
    box->addWidget(MEM_Comments);
    Content->addWidget(TAB_FormElem);
    FinishLayout();
    connect(Przycisk_URL, &QPushButton::clicked, this, [this] { Przycisk_URLClick(); });
}

void TSkryptDlg::Przycisk_URLClick() {
    PickInto(this, Edit_URL, "Wybierz plik skryptu",
             "Skrypt (*.js;*.json;*.vbs;*.tcl;*.php;*.php3;*.php4;*.php5;*.phtml5)|*.js;*.json;*.vbs;*.tcl;*.php;*.php3;*.php4;*.php5;"
             "*.phtml5|JavaScript (*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6)|*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;"
             "*.es;*.es6|VBScript (*.vbs)|*.vbs|TCL (*.tcl)|*.tcl|PHP (*.php;*.php3;*.php4;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5)|"
             "*.php;*.php3;*.php4;*.php5;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5|Wszystkie pliki|*");
}

std::vector<AnsiString> TSkryptDlg::CommentLines() const {
    std::vector<AnsiString> lines;
    const QString text = MEM_Comments->toPlainText();
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(A(line));
    return lines;
}

void TSkryptDlg::LoadTag(const TTag& tag) {
    TAB_FormElem->setEnabled(false);
    MEM_Comments->setEnabled(false);
    TSkryptFields f;
    LoadScriptTag(tag, f, Core);
    LST_TYP->setCurrentIndex(-1);
    LST_TYP->setEditText(QA(f.Type));
    Edit_URL->setText(QA(f.Src));
    CHK_Defer->setChecked(f.Defer);
    CHK_ASYNC->setChecked(f.Async);
    RefillGrid();
}

bool TSkryptDlg::BuildTag() {
    TSkryptFields f;
    f.Type = A(LST_TYP->currentText());
    f.Src = A(Edit_URL->text());
    f.Defer = CHK_Defer->isChecked();
    f.Async = CHK_ASYNC->isChecked();
    BuildScriptTag(f, Core);
    return true;
}

void TSkryptDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
    LST_TYP->setFocus();
}

// ---- EMBED

TEmbedDlg::TEmbedDlg(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("EMBED", kEmbedExclusion, "EmbedDlg", "Znacznik <embed>", 220);
      // STYLE, CLASS and ID of an EMBED are edited in the grid.
      p.StylePanel = false;
      p.DuplicateIdCheck = false;
      return p;
  }(), parent) {
    auto* form = new QFormLayout;
    Edit_Src = Edit(this, "Edit_Src");
    Przycisk_Src_Open = Button(this, "Przycisk_Src_Open", "...", "Wybierz plik do osadzenia");
    auto* srcRow = new QHBoxLayout;
    srcRow->addWidget(Edit_Src, 1);
    srcRow->addWidget(Przycisk_Src_Open);
    form->addRow(Q("URL Lub ścieżka do pliku:"), srcRow);
    Spin_Width = Spin(this, "Spin_Width", 32767, 5, 0);
    Spin_Height = Spin(this, "Spin_Height", 32767, 5, 0);
    form->addRow(Q("Szerokość"), Spin_Width);
    form->addRow(Q("Wysokość"), Spin_Height);
    LST_Mime = Combo(this, "LST_Mime",
                     {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/svg+xml", "image/tiff", "image/x-icon", "audio/basic",
                      "audio/midi", "audio/mpeg", "audio/x-mpegurl", "audio/x-pn-realaudio", "audio/x-realaudio", "audio/x-wav",
                      "video/mpeg", "video/quicktime", "video/x-msvideo", "video/x-sgi-movie", "text/css", "text/html", "text/plain",
                      "text/rtf", "application/pdf", "application/x-tar", "application/xml", "application/xslt+xml", "application/zip"});
    form->addRow(Q("Typ MIME:"), LST_Mime);
    Content->addLayout(form);
    FinishLayout();
    connect(Przycisk_Src_Open, &QPushButton::clicked, this,
            [this] { PickInto(this, Edit_Src, "Wybierz obiekt do osadzenia", "Wszystkie pliki|*"); });
}

void TEmbedDlg::LoadTag(const TTag& tag) {
    TEmbedFields f;
    std::vector<AnsiString> bad;
    LoadEmbedTag(tag, f, Core, bad);
    Edit_Src->setText(QA(f.Src));
    LST_Mime->setEditText(QA(f.Mime));
    Spin_Width->setValue(f.Width);
    Spin_Height->setValue(f.Height);
    ReportBad(bad);
    ShowCoreFields();
}

bool TEmbedDlg::BuildTag() {
    TEmbedFields f;
    f.Src = A(Edit_Src->text());
    f.Mime = A(LST_Mime->currentText());
    f.Width = Spin_Width->value();
    f.Height = Spin_Height->value();
    if (!BuildEmbedTag(f, Core)) {
        reject();
        return false;
    }
    return true;
}

void TEmbedDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

// ---- background sound

TBgSoundDlg::TBgSoundDlg(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("OBJECT", "", "BgSoundDlg", "Osadzenie dźwięku lub muzyki", 20);
      p.Grid = p.StylePanel = p.DuplicateIdCheck = false;
      return p;
  }(), parent) {
    auto* form = new QFormLayout;
    Edit_Src = Edit(this, "Edit_Src");
    Przycisk_Src = Button(this, "Przycisk_Src", "...", "Kliknij, aby wybrać dźwięk do umieszczenia na stronie");
    auto* row = new QHBoxLayout;
    row->addWidget(Edit_Src, 1);
    row->addWidget(Przycisk_Src);
    form->addRow(Q("Dźwięk lub muzyka:"), row);
    Check_Infinite = Check(this, "Check_Infinite", "Powtarzaj w nieskończoność");
    CHK_EmbedAttach = Check(this, "CHK_EmbedAttach", "dołącz EMBED dla Netscape");
    form->addRow(Check_Infinite);
    form->addRow(CHK_EmbedAttach);
    Content->addLayout(form);
    FinishLayout();
    resize(460, sizeHint().height());
    connect(Przycisk_Src, &QPushButton::clicked, this, [this] {
        PickInto(this, Edit_Src, "Wybierz plik dźwiękowy",
                 "Dźwięki i muzyka (*.mid;*.wav;*.au)|*.mid;*.wav;*.au|Dźwięki (*.wav;*.au)|*.wav;*.au|Muzyka (*.mid)|*.mid|"
                 "Wszystkie pliki|*");
    });
}

bool TBgSoundDlg::BuildTag() {
    if (!BuildSound(A(Edit_Src->text()), Check_Infinite->isChecked(), Core.Tag, Sound)) {
        reject();
        return false;
    }
    // The insert-as menu's form is the object's; its escaping too.
    Sound.Object.EscapeMode = Core.Tag.EscapeMode;
    return true;
}

// ---- PARAM

TParamDlg::TParamDlg(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("PARAM", kParamExclusion, "ParamDlg", "Parametr obiektu", 800);
      p.StylePanel = p.DuplicateIdCheck = false;
      return p;
  }(), parent) {
    auto* form = new QFormLayout;
    Edit_Name = Edit(this, "Edit_Name");
    Edit_Value = Edit(this, "Edit_Value");
    BTN_Open = Button(this, "BTN_Open", "...", "Wybranie pliku jako wartości");
    BTN_Open->setEnabled(false);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(Edit_Value, 1);
    valueRow->addWidget(BTN_Open);
    form->addRow(Q("Parametr:"), Edit_Name);
    form->addRow(Q("Wartość:"), valueRow);
    Content->addLayout(form);
    FinishLayout();
}

void TParamDlg::LoadTag(const TTag& tag) {
    HideInsertScriptItems();
    AnsiString name, value;
    LoadParamTag(tag, name, value, Core);
    Edit_Name->setText(QA(name));
    Edit_Value->setText(QA(value));
    RefillGrid();
}

bool TParamDlg::BuildTag() {
    BuildParamTag(A(Edit_Name->text()), A(Edit_Value->text()), Core);
    return true;
}

// ---- OBJECT

TActiveXDlg::TActiveXDlg(QWidget* parent)
    : TTagDialog(Policy("OBJECT", kActiveXExclusion, "ActiveXDlg", "Wstawianie obiektu", 10), parent) {
    auto* group = new QGroupBox(Q("Ustawienia obiektu"), this);
    auto* groupBox = new QVBoxLayout(group);
    PGC_Options = new QTabWidget(group);
    PGC_Options->setObjectName("PGC_Options");
    groupBox->addWidget(PGC_Options);
    Content->addWidget(group);

    auto* main = new QWidget;
    auto* mainBox = new QVBoxLayout(main);
    auto* radios = new QHBoxLayout;
    const auto radio = [&](QRadioButton*& r, const char* name, const char* text) {
        r = new QRadioButton(Q(text), main);
        r->setObjectName(name);
        radios->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { RAD_ClassIdChange(); });
    };
    radio(RAD_Java, "RAD_Java", "Aplet Java");
    radio(RAD_ClassId, "RAD_ClassId", "ActiveX");
    radio(RAD_ProgId, "RAD_ProgId", "ProgID");
    radio(RAD_Other, "RAD_Other", "Inny");
    mainBox->addLayout(radios);
    // The registered controls: a system of this kind registers none, so the list stays empty.
    LST_ActiveX = new QTreeWidget(main);
    LST_ActiveX->setObjectName("LST_ActiveX");
    LST_ActiveX->setHeaderLabels({Q("Lista zainstalowanych w systemie kontrolek ActiveX")});
    LST_ActiveX->setRootIsDecorated(false);
    mainBox->addWidget(LST_ActiveX);
    auto* classForm = new QFormLayout;
    EDT_ClassId = Edit(main, "EDT_ClassId");
    BTN_Classid = Button(main, "BTN_Classid", "...", "Kliknij, aby wybrać lokalizację danych");
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(EDT_ClassId, 1);
    classRow->addWidget(BTN_Classid);
    classForm->addRow(Q("Ścieżka:"), classRow);
    EDT_CodeType = Combo(main, "EDT_CodeType", {"application/java", "application/java-archive"});
    classForm->addRow(Q("Typ MIME:"), EDT_CodeType);
    mainBox->addLayout(classForm);
    PGC_Options->addTab(main, Q("Główne"));

    Tab_Data = new QWidget;
    Tab_Data->setObjectName("Tab_Data");
    auto* dataForm = new QFormLayout(Tab_Data);
    EDT_Data = Edit(Tab_Data, "EDT_Data");
    BTN_Data = Button(Tab_Data, "BTN_Data", "...");
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(EDT_Data, 1);
    dataRow->addWidget(BTN_Data);
    dataForm->addRow(Q("Ścieżka:"), dataRow);
    EDT_Type = Combo(Tab_Data, "EDT_Type",
                     {"audio/basic", "audio/mpeg", "image/gif", "image/jpeg", "image/png", "image/svg+xml", "text/plain", "text/html",
                      "text/rtf", "video/mpeg", "video/quicktime"});
    dataForm->addRow(Q("Typ MIME:"), EDT_Type);
    PGC_Options->addTab(Tab_Data, Q("Dane"));

    auto* other = new QWidget;
    auto* otherForm = new QFormLayout(other);
    EDT_Standby = Edit(other, "EDT_Standby");
    EDT_Name = Edit(other, "EDT_Name");
    EDT_Archive = Edit(other, "EDT_Archive");
    EDT_Code = Edit(other, "EDT_Code");
    BTN_Code = Button(other, "BTN_Code", "...", "Kliknij, aby wybrać lokalizację archiwum");
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(EDT_Code, 1);
    codeRow->addWidget(BTN_Code);
    otherForm->addRow(Q("Komunikat:"), EDT_Standby);
    otherForm->addRow(Q("Nazwa:"), EDT_Name);
    otherForm->addRow(Q("Archiwa:"), EDT_Archive);
    otherForm->addRow(Q("Bazowy URL:"), codeRow);
    CHK_Declare = Check(other, "CHK_Declare", "Tylko deklaracja");
    otherForm->addRow(CHK_Declare);
    PGC_Options->addTab(other, Q("Inne"));

    auto* look = new QWidget;
    auto* lookForm = new QFormLayout(look);
    Lista_Align = new QComboBox(look);
    Lista_Align->setObjectName("Lista_Align");
    Lista_Align->addItems({Q("do lewej"), Q("wyśrodkuj"), Q("do prawej"), Q("do góry"), Q("do środka"), Q("do dołu")});
    Lista_Align->setCurrentIndex(-1);
    lookForm->addRow(Q("Pozycja:"), Lista_Align);
    Spin_Width = Spin(look, "Spin_Width", 32767, 5, 300);
    Spin_Height = Spin(look, "Spin_Height", 32767, 5, 200);
    SPN_Border = Spin(look, "SPN_Border", 32767, 1, 0);
    Spin_VSpace = Spin(look, "Spin_VSpace", 10000, 5, 0);
    Spin_HSpace = Spin(look, "Spin_HSpace", 10000, 5, 0);
    lookForm->addRow(Q("Szerokość:"), Spin_Width);
    lookForm->addRow(Q("Wysokość:"), Spin_Height);
    lookForm->addRow(Q("Ramka:"), SPN_Border);
    lookForm->addRow(Q("Pionowy:"), Spin_VSpace);
    lookForm->addRow(Q("Poziomy:"), Spin_HSpace);
    PGC_Options->addTab(look, Q("Wygląd"));

    TAB_Parameters = new QWidget;
    TAB_Parameters->setObjectName("TAB_Parameters");
    auto* paramBox = new QVBoxLayout(TAB_Parameters);
    auto* paramTools = new QHBoxLayout;
    BTN_Dodaj = Button(TAB_Parameters, "BTN_Dodaj", "Dodaj", "Dodanie parametru do listy");
    BTN_Wyczysc = Button(TAB_Parameters, "BTN_Wyczysc", "Wyczyść", "Wyczyszczenie listy elementów");
    paramTools->addWidget(BTN_Dodaj);
    paramTools->addWidget(BTN_Wyczysc);
    paramTools->addStretch();
    paramBox->addLayout(paramTools);
    MMO_Params = new QPlainTextEdit(TAB_Parameters);
    MMO_Params->setObjectName("MMO_Params");
    paramBox->addWidget(MMO_Params);
    PGC_Options->addTab(TAB_Parameters, Q("Param."));
    FinishLayout();

    RAD_Java->setChecked(true);
    connect(BTN_Classid, &QPushButton::clicked, this,
            [this] { PickInto(this, EDT_ClassId, "Wybierz plik z kodem", "Aplet Java (*.class)|*.class|Wszystkie pliki|*"); });
    connect(BTN_Data, &QPushButton::clicked, this, [this] { PickInto(this, EDT_Data, "Wybierz dane", "Wszystkie pliki|*"); });
    connect(BTN_Code, &QPushButton::clicked, this, [this] { PickInto(this, EDT_Code, "Wybierz kod obiektu", "Wszystkie pliki|*"); });
    connect(BTN_Dodaj, &QPushButton::clicked, this, [this] {
        TParamDlg param(this);
        if (platform::RunModal(param) == QDialog::Accepted) MMO_Params->appendPlainText(QA(param.Core.Tag.GetEmptyTag()));
    });
    connect(BTN_Wyczysc, &QPushButton::clicked, MMO_Params, &QPlainTextEdit::clear);
}

void TActiveXDlg::RAD_ClassIdChange() {
    const bool list = RAD_ClassId->isChecked() || RAD_ProgId->isChecked();
    LST_ActiveX->setVisible(list);
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_ClassId, BTN_Classid, EDT_CodeType}) w->setVisible(!list);
}

void TActiveXDlg::LoadTag(const TTag& tag) {
    PGC_Options->removeTab(PGC_Options->indexOf(TAB_Parameters));
    HideInsertScriptItems();
    TActiveXFields f;
    std::vector<AnsiString> bad;
    LoadObjectTag(tag, f, Core, bad);
    ElementName = f.ElementName;
    EDT_Code->setText(QA(f.CodeBase));
    EDT_Data->setText(QA(f.Data));
    EDT_Type->setEditText(QA(f.Type));
    if (f.Data.empty() && f.Type.empty()) PGC_Options->removeTab(PGC_Options->indexOf(Tab_Data));
    EDT_Name->setText(QA(f.Name));
    EDT_Standby->setText(QA(f.Standby));
    EDT_Archive->setText(QA(f.Archive));
    EDT_CodeType->setEditText(QA(f.CodeType));
    Spin_Width->setValue(f.Width);
    Spin_Height->setValue(f.Height);
    Spin_HSpace->setValue(f.HSpace);
    Spin_VSpace->setValue(f.VSpace);
    SPN_Border->setValue(f.Border);
    CHK_Declare->setChecked(f.Declare);
    Lista_Align->setCurrentIndex(f.Align);
    switch (f.Class) {
    case TActiveXFields::ActiveX: RAD_ClassId->setChecked(true); break;
    case TActiveXFields::ProgId: RAD_ProgId->setChecked(true); break;
    case TActiveXFields::Other: RAD_Other->setChecked(true); break;
    default: RAD_Java->setChecked(true); break;
    }
    // A class the empty control list cannot show stays in the path field.
    EDT_ClassId->setText(QA(f.Class == TActiveXFields::ProgId ? f.ProgIdValue : f.ClassId));
    if (f.Class == TActiveXFields::ActiveX || f.Class == TActiveXFields::ProgId) RAD_Other->setChecked(true);
    if (f.Class == TActiveXFields::ActiveX) EDT_ClassId->setText(QA(tag.GetArgumentValue("CLASSID", false)));
    if (f.Class == TActiveXFields::ProgId) {
        // Written back as PROGID: kept through the grid.
        Core.OtherAttributes.AddArgument("PROGID", f.ProgIdValue);
        Core.RefreshGrid();
        EDT_ClassId->clear();
    }
    ReportBad(bad);
    ShowCoreFields();
}

bool TActiveXDlg::BuildTag() {
    TActiveXFields f;
    f.Class = RAD_Java->isChecked() ? TActiveXFields::Java : RAD_Other->isChecked() ? TActiveXFields::Other
              : RAD_ClassId->isChecked()                    ? TActiveXFields::ActiveX
                                                            : TActiveXFields::ProgId;
    if (LST_ActiveX->currentItem()) {
        f.ProgIdValue = A(LST_ActiveX->currentItem()->text(1));
        if (f.Class == TActiveXFields::ActiveX) f.ClassId = A(LST_ActiveX->currentItem()->text(2));
    }
    if (f.Class == TActiveXFields::Java || f.Class == TActiveXFields::Other) f.ClassId = A(EDT_ClassId->text());
    if (EDT_CodeType->isVisible() || !EDT_CodeType->currentText().isEmpty()) f.CodeType = A(EDT_CodeType->currentText());
    f.Data = A(EDT_Data->text());
    f.Type = A(EDT_Type->currentText());
    f.CodeBase = A(EDT_Code->text());
    f.Archive = A(EDT_Archive->text());
    f.Name = A(EDT_Name->text());
    f.Standby = A(EDT_Standby->text());
    f.Align = Lista_Align->currentIndex();
    f.Width = Spin_Width->value();
    f.Height = Spin_Height->value();
    f.HSpace = Spin_HSpace->value();
    f.VSpace = Spin_VSpace->value();
    f.Border = SPN_Border->value();
    f.Declare = CHK_Declare->isChecked();
    f.ElementName = ElementName;
    BuildObjectTag(f, Core);
    return true;
}

void TActiveXDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

// ---- BODY

TBodyDlg::TBodyDlg(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("BODY", kBodyExclusion, "BodyDlg", "Ustawienia sekcji <BODY> dokumentu", 30);
      p.NoScriptForms = p.NoScriptLanguages = true;
      p.AskInMenu = false;
      p.GridCollapsed = false;
      return p;
  }(), parent) {
    Core.Tag.EscapeMode = 0;
    FinishLayout();
    resize(520, 560);
}

void TBodyDlg::LoadTag(const TTag& tag) {
    Core.LoadCommon(tag);
    ShowCoreFields();
}

bool TBodyDlg::BuildTag() {
    BuildBodyTag(Core);
    return true;
}

void TBodyDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
    if (EDT_Style) EDT_Style->setFocus();
}

// ---- multimedia

namespace {

enum class TRowKind { TrueFalse, Pick, Text, Color, Number, CheckRow };
struct TRowDef {
    const char* Name;
    TRowKind Kind;
    QStringList Items = {};
    const char* Preset = "";
    bool FreeText = false;  // a pick row that takes text of its own too
    int Low = 0, High = 999999999;  // a number row's range
};

std::vector<TRowDef> RowsOf(TMediaType type) {
    using K = TRowKind;
    switch (type) {
    case TMediaType::Flash:
        return {{"SWLIVECONNECT", K::TrueFalse}, {"PLAY", K::TrueFalse}, {"LOOP", K::TrueFalse},
                {"QUALITY", K::Pick, {"low", "high", "autolow", "autohigh", "best "}}, {"BGCOLOR", K::Color},
                {"SCALE", K::Pick, {"showall", "noborder", "exactfit"}}, {"ALIGN", K::Pick, {"l", "t", "r", "b"}},
                {"SALIGN", K::Pick, {"l", "t", "r", "b", "tl", "tr", "bl", "br"}}, {"BASE", K::Text}, {"MENU", K::TrueFalse}};
    case TMediaType::Shockwave: return {{"PALETTE", K::Pick, {"background", "foreground"}}, {"BGCOLOR", K::Color}};
    case TMediaType::RealMedia:
        return {{"AUTOGOTOURL", K::TrueFalse}, {"AUTOSTART", K::TrueFalse}, {"CENTERED", K::TrueFalse}, {"BACKGROUNDCOLOR", K::Color},
                {"CONTROLS", K::Pick, {"All", "ImageWindow", "ControlPanel", "PlayButton", "PlayOnlyButton", "PauseButton", "StopButton",
                                       "FFCtrl", "RWCtrl", "MuteCtrl", "MuteVolume", "VolumeSlider", "PositionSlider", "TACCtrl",
                                       "InfoVolumePanel", "InfoPanel", "StatusPanel", "PositionField", "StatusField", "StatusBar"}},
                {"LOOP", K::TrueFalse}, {"MAINTAINASPECT", K::TrueFalse}, {"NOLOGO", K::TrueFalse},
                {"CONSOLE", K::Pick, {"_master", "_unique"}, "", true}, {"NOLABELS", K::TrueFalse}, {"NUMLOOP", K::Number}, {"REGION", K::Text}};
    case TMediaType::QuickTime:
        return {{"AUTOHREF", K::TrueFalse}, {"AUTOPLAY", K::TrueFalse}, {"CACHE", K::TrueFalse}, {"BGCOLOR", K::Color},
                {"CONTROLLER", K::TrueFalse}, {"CORRECTION", K::Pick, {"none", "full"}}, {"ENABLEJAVASCRIPT", K::TrueFalse},
                {"HREF", K::Text}, {"DONTFLATTENWHENSAVING", K::CheckRow}, {"ENDTIME", K::Text}, {"FOV", K::Number, {}, "", false, 8, 64},
                {"HIDDEN", K::CheckRow}, {"KIOSKMODE", K::TrueFalse}, {"LOOP", K::Pick, {"true", "false", "PALINDROME"}},
                {"MOVIEID", K::Number}, {"MOVIENAME", K::Text}, {"NODE", K::Number}, {"PAN", K::Number, {}, "", false, 0, 360},
                {"PLAYEVERYFRAME", K::TrueFalse}, {"QTSRC", K::Text, {}, "rtsp://"}, {"QTSRCCHOKESPEED", K::Number},
                {"QTSRCDONTUSEBROWSER", K::CheckRow}, {"SCALE", K::Pick, {"TOFIT", "ASPECT "}, "", true}, {"STARTTIME", K::Text},
                {"TARGET", K::Pick, {"MYSELF", "QUICKTIMEPLAYER"}, "", true}, {"TARGETCACHE", K::TrueFalse}, {"TILT", K::Number, {}, "", false, -42, 42},
                {"TYPE", K::Pick, {"video/quicktime", "audio/basic", "audio/mpeg", "image/gif", "image/jpeg", "image/png", "video/mpeg"}, "", true},
                {"VOLUME", K::Number, {}, "", false, 0, 100}};
    case TMediaType::Video:
        return {{"AUTOPLAY", K::CheckRow}, {"CONTROLS", K::CheckRow}, {"LOOP", K::CheckRow}, {"MUTED", K::CheckRow},
                {"POSTER", K::Text}, {"MEDIAGROUP", K::Text}, {"PRELOAD", K::Pick, {"none", "metadata", "auto"}},
                {"CROSSORIGIN", K::Pick, {"anonymous", "use-credentials"}}};
    case TMediaType::Audio:
        return {{"AUTOPLAY", K::CheckRow}, {"CONTROLS", K::CheckRow}, {"LOOP", K::CheckRow}, {"MUTED", K::CheckRow},
                {"MEDIAGROUP", K::Text}, {"PRELOAD", K::Pick, {"none", "metadata", "auto"}},
                {"CROSSORIGIN", K::Pick, {"anonymous", "use-credentials"}}};
    }
    return {};
}

} // namespace

TFRM_Mutlimedia::TFRM_Mutlimedia(QWidget* parent) : TTagDialog([] {
      TTagDialogPolicy p = Policy("OBJECT", "", "FRM_Mutlimedia", "Osadzanie filmów, muzyki, multimediów", 1270);
      p.Grid = p.StylePanel = p.DuplicateIdCheck = false;
      return p;
  }(), parent) {
    auto* tabs = new QTabWidget(this);
    Content->addWidget(tabs);
    auto* basic = new QWidget;
    basic->setObjectName("TAB_Enum");
    auto* basicBox = new QVBoxLayout(basic);
    auto* typeGroup = new QGroupBox(Q("Rodzaj mediów"), basic);
    auto* typeBox = new QVBoxLayout(typeGroup);
    auto* types = new QButtonGroup(this);
    const auto radio = [&](QRadioButton*& r, const char* name, const char* text, QVBoxLayout* box, QButtonGroup* group) {
        r = new QRadioButton(Q(text), basic);
        r->setObjectName(name);
        box->addWidget(r);
        group->addButton(r);
    };
    radio(RAD_VideoHTML5, "RAD_VideoHTML5", "Film video", typeBox, types);
    radio(RAD_AudioHTML5, "RAD_AudioHTML5", "Dźwięk lub muzyka", typeBox, types);
    radio(RAD_Flash, "RAD_Flash", "Macromedia Flash (tm)", typeBox, types);
    radio(RAD_ShockWave, "RAD_ShockWave", "Shockwave (tm)", typeBox, types);
    radio(RAD_QuickTime, "RAD_QuickTime", "Apple Quicktime (tm)", typeBox, types);
    radio(RAD_Realmedia, "RAD_Realmedia", "Realmedia (tm)", typeBox, types);
    basicBox->addWidget(typeGroup);
    auto* pathRow = new QHBoxLayout;
    EDT_FilePath = Edit(basic, "EDT_FilePath");
    BTN_Classid = Button(basic, "BTN_Classid", "...", "Wybierz plik z mediami");
    pathRow->addWidget(new QLabel(Q("Ścieżka do pliku z mediami:")));
    pathRow->addWidget(EDT_FilePath, 1);
    pathRow->addWidget(BTN_Classid);
    basicBox->addLayout(pathRow);
    auto* wayGroup = new QGroupBox(Q("Sposób osadzenia"), basic);
    auto* wayBox = new QVBoxLayout(wayGroup);
    auto* ways = new QButtonGroup(this);
    radio(RAD_Object, "RAD_Object", "Obiekt (ActiveX)", wayBox, ways);
    radio(RAD_ObjectEmbed, "RAD_ObjectEmbed", "Obiekt (ActiveX) + Embed", wayBox, ways);
    radio(RAD_Embed, "RAD_Embed", "Tylko Embed", wayBox, ways);
    radio(RAD_AudioTag, "RAD_AudioTag", "Znacznik <audio> dla HTML 5", wayBox, ways);
    radio(RAD_VideoTag, "RAD_VideoTag", "Znacznik <video> dla HTML 5", wayBox, ways);
    basicBox->addWidget(wayGroup);
    tabs->addTab(basic, Q("Podstawowe ustawienia"));

    auto* def = new QWidget;
    def->setObjectName("TAB_Def");
    auto* defBox = new QVBoxLayout(def);
    LBL_ObjectType = new QLabel(def);
    LBL_ObjectType->setObjectName("LBL_ObjectType");
    defBox->addWidget(LBL_ObjectType);
    auto* form = new QFormLayout;
    SPN_Width = Spin(def, "SPN_Width", 32000, 5, 320);
    SPN_Height = Spin(def, "SPN_Height", 32000, 5, 240);
    form->addRow(Q("Szerokość:"), SPN_Width);
    form->addRow(Q("Wysokość:"), SPN_Height);
    EDT_Name = Edit(def, "EDT_Name");
    EDT_ID2 = Edit(def, "EDT_ID");
    EDT_CodeBase = Edit(def, "EDT_CodeBase");
    EDT_Pluginspage = Edit(def, "EDT_Pluginspage");
    form->addRow(Q("Nazwa:"), EDT_Name);
    form->addRow(Q("Identyfikator:"), EDT_ID2);
    form->addRow(Q("Codebase:"), EDT_CodeBase);
    form->addRow(Q("Plugin:"), EDT_Pluginspage);
    defBox->addLayout(form);
    PGC_Params = new QStackedWidget(def);
    PGC_Params->setObjectName("PGC_Params");
    static const char* gridNames[] = {"INS_Video5", "INS_Audio5", "INS_Flash", "INS_SHOCK", "INS_Quick", "INS_REAL"};
    for (int t = 0; t < 6; ++t) {
        const std::vector<TRowDef> rows = RowsOf(static_cast<TMediaType>(t));
        auto* grid = new QTableWidget(static_cast<int>(rows.size()), 2, PGC_Params);
        grid->setObjectName(gridNames[t]);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const TRowDef& d = rows[static_cast<size_t>(r)];
            auto* name = new QTableWidgetItem(QString::fromLatin1(d.Name));
            name->setFlags(Qt::ItemIsEnabled);
            grid->setItem(r, 0, name);
            if (d.Kind == TRowKind::TrueFalse || d.Kind == TRowKind::Pick || d.Kind == TRowKind::CheckRow) {
                auto* combo = new QComboBox(grid);
                combo->setEditable(d.Kind == TRowKind::Pick && d.FreeText);
                combo->addItem(QString());
                combo->addItems(d.Kind == TRowKind::TrueFalse ? QStringList{"true", "false"}
                                : d.Kind == TRowKind::CheckRow ? QStringList{"True", "False"}
                                                               : d.Items);
                combo->setProperty("checkRow", d.Kind == TRowKind::CheckRow);
                grid->setCellWidget(r, 1, combo);
            } else if (d.Kind == TRowKind::Color) {
                // Chosen in the colour picker only; a row never set writes nothing.
                auto* button = new QToolButton(grid);
                button->setObjectName(QString("Colour_") + d.Name);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                button->setAutoRaise(true);
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                button->setText(QStringLiteral("…"));
                connect(button, &QToolButton::clicked, this, [this, button] { INS_FlashRow5ButtonClick(button); });
                grid->setCellWidget(r, 1, button);
            } else if (d.Kind == TRowKind::Number) {
                // One below the range stands for no value and shows blank.
                auto* spin = new QSpinBox(grid);
                spin->setObjectName(QString("Number_") + d.Name);
                spin->setRange(d.Low - 1, d.High);
                spin->setSpecialValueText(QStringLiteral(" "));
                spin->setValue(spin->minimum());
                grid->setCellWidget(r, 1, spin);
            } else {
                grid->setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(d.Preset)));
            }
            grid->item(r, 0)->setData(Qt::UserRole, d.Kind == TRowKind::Text && *d.Preset ? QString::fromLatin1(d.Preset) : QString());
        }
        PGC_Params->addWidget(grid);
        Grids.push_back(grid);
    }
    defBox->addWidget(PGC_Params, 1);
    tabs->addTab(def, Q("Parametry dodatkowe"));
    FinishLayout();
    resize(520, 600);

    RAD_VideoHTML5->setChecked(true);
    RAD_VideoTag->setChecked(true);
    RAD_AudioTag->setEnabled(false);
    EDT_CodeBase->setText(QA(MediaCodeBase(TMediaType::Flash)));
    EDT_Pluginspage->setText(QA(MediaPluginsPage(TMediaType::Flash)));
    for (QRadioButton* r : {RAD_VideoHTML5, RAD_AudioHTML5, RAD_Flash, RAD_ShockWave, RAD_QuickTime, RAD_Realmedia})
        connect(r, &QRadioButton::clicked, this, [this] { TypeChanged(); });
    for (QRadioButton* r : {RAD_Object, RAD_ObjectEmbed, RAD_Embed, RAD_AudioTag, RAD_VideoTag})
        connect(r, &QRadioButton::clicked, this, [this] { RAD_ObjectClick(); });
    connect(BTN_Classid, &QPushButton::clicked, this, [this] { BTN_ClassidClick(); });
    RAD_ObjectClick();
    TypeChanged();
}

TMediaType TFRM_Mutlimedia::Type() const {
    if (RAD_AudioHTML5->isChecked()) return TMediaType::Audio;
    if (RAD_Flash->isChecked()) return TMediaType::Flash;
    if (RAD_ShockWave->isChecked()) return TMediaType::Shockwave;
    if (RAD_QuickTime->isChecked()) return TMediaType::QuickTime;
    if (RAD_Realmedia->isChecked()) return TMediaType::RealMedia;
    return TMediaType::Video;
}

TMediaWay TFRM_Mutlimedia::Way() const {
    if (RAD_Object->isChecked()) return TMediaWay::Object;
    if (RAD_ObjectEmbed->isChecked()) return TMediaWay::ObjectEmbed;
    if (RAD_Embed->isChecked()) return TMediaWay::Embed;
    if (RAD_AudioTag->isChecked()) return TMediaWay::AudioTag;
    return TMediaWay::VideoTag;
}

void TFRM_Mutlimedia::TypeChanged() {
    const TMediaType type = Type();
    const bool player = type != TMediaType::Video && type != TMediaType::Audio;
    RAD_VideoTag->setEnabled(type == TMediaType::Video);
    RAD_AudioTag->setEnabled(type == TMediaType::Audio);
    RAD_Object->setEnabled(false);
    RAD_Embed->setEnabled(false);
    RAD_ObjectEmbed->setEnabled(player);
    if (player) RAD_ObjectEmbed->setChecked(true);
    if (type == TMediaType::Video) RAD_VideoTag->setChecked(true);
    if (type == TMediaType::Audio) RAD_AudioTag->setChecked(true);
    SPN_Width->setEnabled(type != TMediaType::Audio);
    SPN_Height->setEnabled(type != TMediaType::Audio);
    QRadioButton* chosen = qobject_cast<QRadioButton*>(
        std::vector<QRadioButton*>{RAD_VideoHTML5, RAD_AudioHTML5, RAD_Flash, RAD_ShockWave, RAD_QuickTime, RAD_Realmedia}
            [static_cast<size_t>(type)]);
    LBL_ObjectType->setText(Q("Typ osadzanego obiektu: %s").replace("%s", chosen->text()));
    EDT_CodeBase->setText(QA(MediaCodeBase(type)));
    EDT_Pluginspage->setText(QA(MediaPluginsPage(type)));
    PGC_Params->setCurrentIndex(static_cast<int>(type));
    RAD_ObjectClick();
}

void TFRM_Mutlimedia::RAD_ObjectClick() {
    const bool real = Type() == TMediaType::RealMedia;
    const TMediaWay way = Way();
    const bool html5 = way == TMediaWay::AudioTag || way == TMediaWay::VideoTag;
    EDT_CodeBase->setEnabled(!html5 && !real && (way == TMediaWay::Object || way == TMediaWay::ObjectEmbed));
    EDT_Pluginspage->setEnabled(!html5 && !real && (way == TMediaWay::ObjectEmbed || way == TMediaWay::Embed));
}

void TFRM_Mutlimedia::BTN_ClassidClick() {
    const char* own = "";
    switch (Type()) {
    case TMediaType::RealMedia: own = "Realmedia (*.rm;*.ra;*.rpm)|*.rm;*.ra;*.rpm|"; break;
    case TMediaType::Shockwave: own = "Prezentacja Shockwave (*.dcr)|*.dcr|"; break;
    case TMediaType::QuickTime: own = "Quicktime (*.mov)|*.mov|"; break;
    case TMediaType::Video: own = "Formaty video dla HTML 5 (*.mp4;*.ogg;*.webm)|*.mp4;*.ogg;*.webm|"; break;
    case TMediaType::Audio: own = "Formaty audio dla HTML 5 (*.mp3;*.ogg;*.wav)|*.mp3;*.ogg;*.wav|"; break;
    case TMediaType::Flash: own = "Flash (*.swf)|*.swf|"; break;
    }
    const AnsiString start = foundation::ResolveDocLinkToPath(A(EDT_FilePath->text()));
    const AnsiString chosen = foundation::ExecuteOpenDialog(
        start, std::string(own) + "Plik multimedialny (*.mp4;*.ogg;*.webm;*.rm;*.ra;*.rpm;*.mov;*.dcr)|*.rm;*.ra;*.rpm;*.mov;*.dcr|Wszystkie pliki|*",
        "Wybierz plik multimediów", this);
    if (chosen.empty()) return;
    AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (foundation::Links_small_caps) link = language::LowerText(link);
    EDT_FilePath->setText(QA(link));
    EDT_FilePath->setFocus();
    if (Type() == TMediaType::Flash) {
        TFlashHeader header;
        if (header.ReadHeader(chosen)) {
            SPN_Width->setValue(header.Width);
            SPN_Height->setValue(header.Height);
        }
    }
}

void TFRM_Mutlimedia::INS_FlashRow5ButtonClick(QToolButton* row) {
    const QVariant current = row->property("colour");
    foundation::TColor colour = current.isValid() ? static_cast<foundation::TColor>(current.toLongLong()) : foundation::kNoColor;
    // Beside the dialog.
    const QPoint at = mapToGlobal(QPoint(width(), 0));
    if (!foundation::PickColor(at.x(), at.y(), 0, colour)) return;
    QString text = QStringLiteral("#000000");
    QPixmap swatch(12, 12);
    swatch.fill(Qt::transparent);
    if (colour != foundation::kNoColor) {
        uint8_t red = 0, green = 0, blue = 0;
        foundation::SplitColorBytes(colour, red, green, blue);
        text = QString::asprintf("#%02X%02X%02X", red, green, blue);
        swatch.fill(QColor(red, green, blue));
        QPainter painter(&swatch);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, 11, 11);
    }
    row->setProperty("colour", static_cast<qlonglong>(colour));
    row->setText(text);
    row->setIcon(QIcon(swatch));
}

bool TFRM_Mutlimedia::BuildTag() {
    TMultimediaFields f;
    f.Type = Type();
    f.Way = Way();
    f.FilePath = A(EDT_FilePath->text());
    f.Name = A(EDT_Name->text());
    f.Id = A(EDT_ID2->text());
    f.CodeBase = A(EDT_CodeBase->text());
    f.PluginsPage = A(EDT_Pluginspage->text());
    f.Width = SPN_Width->value();
    f.Height = SPN_Height->value();
    if (const AnsiString refused = MultimediaCheck(f); !refused.empty()) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"), refused);
        return false;
    }
    QTableWidget* grid = Grids[static_cast<size_t>(f.Type)];
    for (int r = 0; r < grid->rowCount(); ++r) {
        TMediaRow row;
        row.Name = A(grid->item(r, 0)->text());
        if (auto* button = qobject_cast<QToolButton*>(grid->cellWidget(r, 1))) {
            if (button->property("colour").isValid()) row.Value = A(button->text());
        } else if (auto* spin = qobject_cast<QSpinBox*>(grid->cellWidget(r, 1))) {
            if (spin->value() != spin->minimum()) row.Value = std::to_string(spin->value());
        } else if (auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(r, 1))) {
            row.Value = A(combo->currentText());
            row.Check = combo->property("checkRow").toBool();
        } else if (grid->item(r, 1)) {
            row.Value = A(grid->item(r, 1)->text());
            // A preset left untouched (the streaming address) is no value.
            if (QA(row.Value) == grid->item(r, 0)->data(Qt::UserRole).toString()) row.Value.clear();
        }
        // A check row set to "False" writes nothing: the bare attribute would say true.
        if (row.Check && row.Value != "True") continue;
        if (!row.Value.empty()) f.Rows.push_back(row);
    }
    BuildMultimedia(f, Core.Tag, Before, After);
    return true;
}

} // namespace dialogs::ui
