// The table tag dialogs (TTabelaDlg, TTabKomDlg, TCaptionDlg, TTabGridDlg).
#include "dialogs/ui/table_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>

#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/link_dialog.h"
#include "documents/message_hooks.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

TTagDialogPolicy Policy(const char* name, const char* exclusion, const char* form, const char* caption, int help) {
    TTagDialogPolicy p{name, exclusion, form, caption};
    p.HelpTopic = help;
    return p;
}

} // namespace

TTabelaDlg::TTabelaDlg(QWidget* parent)
    : TTagDialog(Policy("TABLE", kTabelaExclusion, "TabelaDlg", "Edytor znacznika <table> tabeli", 1110), parent) {
    CHK_InsertBorder = new QCheckBox(Q("Tabela posiada obramowanie"), this);
    CHK_InsertBorder->setObjectName("CHK_InsertBorder");
    Content->addWidget(CHK_InsertBorder);
    FinishLayout();
}

void TTabelaDlg::HideTagStyleSelection() {
    Przycisk_OK->setMenu(nullptr);
    Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
    Przycisk_OK->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
    Core.Tag.EscapeMode = 0;
}

void TTabelaDlg::LoadTag(const TTag& tag) {
    HideInsertScriptItems();
    LoadTableTag(tag, fields_, Core);
    CHK_InsertBorder->setChecked(fields_.Border);
    ShowCoreFields();
}

bool TTabelaDlg::BuildTag() {
    fields_.Border = CHK_InsertBorder->isChecked();
    BuildTableTag(fields_, Core);
    return true;
}

void TTabelaDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

TTabKomDlg::TTabKomDlg(QWidget* parent)
    : TTagDialog(Policy("TD", kTabKomExclusion, "TabKomDlg", "Edytor znacznika komórki tabeli <td>", 1130), parent) {
    auto* form = new QFormLayout;
    Radio_TD = new QRadioButton(Q("zwykła (<TD>)"), this);
    Radio_TD->setObjectName("Radio_TD");
    Radio_TD->setChecked(true);
    Radio_TH = new QRadioButton(Q("nagłówka (<TH>)"), this);
    Radio_TH->setObjectName("Radio_TH");
    auto* kind = new QHBoxLayout;
    kind->addWidget(Radio_TD);
    kind->addWidget(Radio_TH);
    kind->addStretch();
    form->addRow(Q("Typ komórki:"), kind);
    Label1 = new QLabel(Q("Zawartość komórki:"), this);
    Label1->setObjectName("Label1");
    Edit_Tresc = new QPlainTextEdit(this);
    Edit_Tresc->setObjectName("Edit_Tresc");
    Edit_Tresc->setMaximumHeight(90);
    form->addRow(Label1, Edit_Tresc);
    Przycisk_Zawartosc = new QPushButton(Q("Obrazek..."), this);
    Przycisk_Zawartosc->setObjectName("Przycisk_Zawartosc");
    BTN_InsertURL = new QPushButton(Q("Odsyłacz..."), this);
    BTN_InsertURL->setObjectName("BTN_InsertURL");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Przycisk_Zawartosc);
    buttons->addWidget(BTN_InsertURL);
    buttons->addStretch();
    form->addRow(QString(), buttons);
    Spin_Colspan = new QSpinBox(this);
    Spin_Colspan->setObjectName("Spin_Colspan");
    Spin_Rowspan = new QSpinBox(this);
    Spin_Rowspan->setObjectName("Spin_Rowspan");
    for (QSpinBox* s : {Spin_Colspan, Spin_Rowspan}) s->setRange(1, 31072);
    form->addRow(Q("Colspan:"), Spin_Colspan);
    form->addRow(Q("Rowspan:"), Spin_Rowspan);
    Content->addLayout(form);
    FinishLayout();
    connect(Przycisk_Zawartosc, &QPushButton::clicked, this, [this] { Przycisk_ZawartoscClick(); });
    connect(BTN_InsertURL, &QPushButton::clicked, this, [this] { BTN_InsertURLClick(); });
}

void TTabKomDlg::Przycisk_ZawartoscClick() {
    TGrafikaDlg image(this);
    if (platform::RunModal(image) == QDialog::Accepted) Edit_Tresc->setPlainText(QA(image.Core.Tag.GetEmptyTag()));
}

void TTabKomDlg::BTN_InsertURLClick() {
    TOdnosnikDlg link(this);
    const QString selected = Edit_Tresc->textCursor().selectedText();
    if (!selected.isEmpty()) link.Edit_Opis->setText(selected);
    if (platform::RunModal(link) != QDialog::Accepted) return;
    Edit_Tresc->setPlainText(QA(link.Core.Tag.GetOpenTag()) + link.Edit_Opis->text() + QA(link.Core.Tag.GetCloseTag()));
}

void TTabKomDlg::LoadTag(const TTag& tag) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit_Tresc, Przycisk_Zawartosc, Radio_TD, Radio_TH}) w->setEnabled(false);
    HideInsertScriptItems();
    TTabKomFields f;
    std::vector<AnsiString> bad;
    LoadCellTag(tag, f, Core, bad);
    (f.Header ? Radio_TH : Radio_TD)->setChecked(true);
    Spin_Colspan->setValue(f.Colspan);
    Spin_Rowspan->setValue(f.Rowspan);
    for (const AnsiString& name : bad) {
        AnsiString message = documents::Txt("Niewłaściwy parametr atrybutu %s!");
        message.replace(message.find("%s"), 2, name);
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    }
    ShowCoreFields();
}

bool TTabKomDlg::BuildTag() {
    TTabKomFields f;
    f.Header = Radio_TH->isChecked();
    f.Colspan = Spin_Colspan->value();
    f.Rowspan = Spin_Rowspan->value();
    BuildCellTag(f, Core);
    return true;
}

void TTabKomDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

TCaptionDlg::TCaptionDlg(QWidget* parent)
    : TTagDialog(Policy("CAPTION", kCaptionExclusion, "CaptionDlg", "Opis tabeli", 40), parent) {
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(Q("Opis tabeli:"), this);
    Label1->setObjectName("Label1");
    Edit_Opis = new QLineEdit(this);
    Edit_Opis->setObjectName("Edit_Opis");
    row->addWidget(Label1);
    row->addWidget(Edit_Opis, 1);
    Content->addLayout(row);
    FinishLayout();
}

void TCaptionDlg::LoadTag(const TTag& tag) {
    Edit_Opis->setEnabled(false);
    Label1->setEnabled(false);
    HideInsertScriptItems();
    LoadCaptionTag(tag, Core);
    ShowCoreFields();
}

bool TCaptionDlg::BuildTag() {
    CaptionText = A(Edit_Opis->text());
    if (!BuildCaptionTag(CaptionText, Edit_Opis->isEnabled(), Core)) {
        reject();
        return false;
    }
    return true;
}

void TCaptionDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

namespace {

TTagDialogPolicy GridPolicy() {
    TTagDialogPolicy p{"TABLE", "", "TabGridDlg", "Bardzo szybka tabela"};
    p.Grid = false;
    p.StylePanel = false;
    p.DuplicateIdCheck = false;
    p.HelpTopic = 1120;
    return p;
}

} // namespace

TTabGridDlg::TTabGridDlg(QWidget* parent) : TTagDialog(GridPolicy(), parent) {
    Core.Tag.AddArgument("BORDER", "0");
    auto* top = new QHBoxLayout;
    STR_Tab = new QTableWidget(50, 50, this);
    STR_Tab->setObjectName("STR_Tab");
    STR_Tab->horizontalHeader()->hide();
    STR_Tab->verticalHeader()->hide();
    STR_Tab->horizontalHeader()->setDefaultSectionSize(20);
    STR_Tab->verticalHeader()->setDefaultSectionSize(20);
    STR_Tab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STR_Tab->setSelectionMode(QAbstractItemView::ContiguousSelection);
    STR_Tab->setMinimumSize(260, 200);
    TRK_Sel_Row = new QSlider(Qt::Vertical, this);
    TRK_Sel_Row->setObjectName("TRK_Sel_Row");
    TRK_Sel_Row->setInvertedAppearance(true);
    TRK_Sel_Col = new QSlider(Qt::Horizontal, this);
    TRK_Sel_Col->setObjectName("TRK_Sel_Col");
    for (QSlider* s : {TRK_Sel_Row, TRK_Sel_Col}) s->setRange(0, 10);
    top->addWidget(STR_Tab, 1);
    top->addWidget(TRK_Sel_Row);
    Content->addLayout(top, 1);
    Content->addWidget(TRK_Sel_Col);
    auto* row = new QHBoxLayout;
    LBL_Size = new QLabel(this);
    LBL_Size->setObjectName("LBL_Size");
    Przycisk_Tabela = new QPushButton(Q("Tabela..."), this);
    Przycisk_Tabela->setObjectName("Przycisk_Tabela");
    Przycisk_Tabela->setToolTip(Q("Parametry tabeli"));
    row->addWidget(new QLabel(Q("Wymiary")));
    row->addWidget(LBL_Size);
    row->addStretch();
    row->addWidget(Przycisk_Tabela);
    Content->addLayout(row);
    FinishLayout();
    setMinimumSize(280, 250);
    resize(480, 420);
    SelectSize(1, 1);
    // The selection always runs from the top-left cell to the cell the mouse chose.
    connect(STR_Tab, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = STR_Tab->selectedRanges();
        if (ranges.isEmpty() || syncingTrackBars_) return;
        const QTableWidgetSelectionRange r = ranges.back();
        SelectSize(r.rightColumn() + 1, r.bottomRow() + 1);
    });
    connect(TRK_Sel_Col, &QSlider::valueChanged, this, [this](int p) {
        if (!syncingTrackBars_) SelectSize(std::max(1, p * 5), Rows);
    });
    connect(TRK_Sel_Row, &QSlider::valueChanged, this, [this](int p) {
        if (!syncingTrackBars_) SelectSize(Columns, std::max(1, p * 5));
    });
    connect(Przycisk_Tabela, &QPushButton::clicked, this, [this] { Przycisk_TabelaClick(); });
}

void TTabGridDlg::SelectSize(int columns, int rows) {
    Columns = std::clamp(columns, 1, 50);
    Rows = std::clamp(rows, 1, 50);
    syncingTrackBars_ = true;
    STR_Tab->clearSelection();
    STR_Tab->setRangeSelected(QTableWidgetSelectionRange(0, 0, Rows - 1, Columns - 1), true);
    TRK_Sel_Col->setValue(Columns / 5);
    TRK_Sel_Row->setValue(Rows / 5);
    syncingTrackBars_ = false;
    LBL_Size->setText(QString("%1 x %2").arg(Columns).arg(Rows));
}

void TTabGridDlg::Przycisk_TabelaClick() {
    TTabelaDlg table(this);
    table.HideTagStyleSelection();
    table.LoadTag(Core.Tag);
    if (platform::RunModal(table) != QDialog::Accepted) return;
    Core.Tag.ClearArguments();
    Core.Tag.CopyArgumentsFrom(table.Core.Tag);
}

bool TTabGridDlg::BuildTag() {
    TableText = QuickTableText(Core.Tag, Columns, Rows);
    return true;
}

} // namespace dialogs::ui
