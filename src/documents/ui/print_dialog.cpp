// The print dialog (TFRM_PrintDoc).
#include "documents/ui/print_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"

namespace documents::ui {

namespace {
// Lets the user choose what to print and how, then prints through a temporary editor control that
// borrows the document's text. The five look switches live in the settings: the dialog loads them
// into its check boxes, stores them on leaving, and printing reads them back from there. The
// range, by contrast, is not stored and is passed along as an argument. The device, the printer
// name and the setup action are supplied from outside as callbacks.
constexpr const char* kSection = "Print";
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

// On first use all switches but the line numbers are on.
TPrintSwitches ReadPrintSwitches() {
    TPrintSwitches s;
    s.LineNumbers = foundation::ReadSettingBool(kSection, "LineNumbers", false);
    s.PrintSyntax = foundation::ReadSettingBool(kSection, "PrintSyntax", true);
    s.PrintHeader = foundation::ReadSettingBool(kSection, "PrintHeader", true);
    s.WrapLines = foundation::ReadSettingBool(kSection, "WrapLines", true);
    s.InColor = foundation::ReadSettingBool(kSection, "InColor", true);
    return s;
}

// The value names must match those in ReadPrintSwitches, or a choice would be lost and its default
// come back.
void WritePrintSwitches(const TPrintSwitches& s) {
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingBool(kSection, "LineNumbers", s.LineNumbers);
        foundation::WriteSettingBool(kSection, "PrintSyntax", s.PrintSyntax);
        foundation::WriteSettingBool(kSection, "PrintHeader", s.PrintHeader);
        foundation::WriteSettingBool(kSection, "WrapLines", s.WrapLines);
        foundation::WriteSettingBool(kSection, "InColor", s.InColor);
    });
}

// Turns the stored switches into the editor's option set. The progress option is put in regardless
// of the switches, and the selection option comes from the argument because it applies to a single
// print.
editor::TDCPrintOptions PrintOptionsOf(const TPrintSwitches& s, bool selectionOnly) {
    editor::TDCPrintOptions o{editor::poShowProgress};
    if (s.LineNumbers) o.Include(editor::poLineNumbers);
    if (s.PrintSyntax) o.Include(editor::poPrintSyntax);
    if (s.PrintHeader) o.Include(editor::poPrintHeader);
    if (s.WrapLines) o.Include(editor::poWrapLines);
    if (s.InColor) o.Include(editor::poInColor);
    if (selectionOnly) o.Include(editor::poPrintSel);
    return o;
}

// Prints one document and returns its page count, or 0 when the index gives no document or the
// document has no text. The selection is read from the document's own text object, so the
// temporary control sees what the user marked in the real editor.
int PrintDocumentEx(TFileObjects& list, int index, bool selectionOnly, QPagedPaintDevice& device,
                    const std::string& printerName) {
    TFileObject* doc = list.GetDocument(index);
    if (!doc || !doc->MemoSource) return 0;
    editor::TDCMemo memo;
    // The hidden control needs a client area for its view to read the selection.
    memo.resize(800, 600);
    memo.View().SetClientSize(800, 600);
    memo.SetMemoSource(doc->MemoSource.get());
    memo.Properties().PrintOptions = PrintOptionsOf(ReadPrintSwitches(), selectionOnly);
    // The options are assigned directly to the properties, so the control is told about the change
    // before it prints.
    memo.PropertiesChanged();
    const int pages = memo.PrintTo(device, printerName);
    // The text belongs to the document, so it is detached before the temporary control is
    // destroyed at the end of this function.
    memo.SetMemoSource(nullptr);
    return pages;
}

// Keeps a reference to the list, which must therefore outlive the dialog. hasSelection is taken
// once, at creation.
TFRM_PrintDoc::TFRM_PrintDoc(TFileObjects& list, bool hasSelection, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName("FRM_PrintDoc");
    setWindowTitle(U("Drukuj dokument"));
    auto* layout = new QVBoxLayout(this);
    auto* range = new QGroupBox(U("Zakres wydruku"), this);
    auto* rangeLayout = new QVBoxLayout(range);
    RAD_CurrentDocument = new QRadioButton(U("bieżący dokument"), range);
    RAD_AllDocuments = new QRadioButton(U("wszystkie dokumenty"), range);
    RAD_SelectedText = new QRadioButton(U("zaznaczony tekst"), range);
    for (QRadioButton* r : {RAD_CurrentDocument, RAD_AllDocuments, RAD_SelectedText}) rangeLayout->addWidget(r);
    // The three buttons share a parent, so Qt lets one be checked at a time; checking another
    // below releases this one.
    RAD_CurrentDocument->setChecked(true);
    layout->addWidget(range);
    auto* settings = new QGroupBox(U("Ustawienia wydruku"), this);
    auto* settingsLayout = new QVBoxLayout(settings);
    CHK_LineNumbers = new QCheckBox(U("Drukuj numery linii"), settings);
    CHK_PrintSyntax = new QCheckBox(U("Drukuj składnię"), settings);
    CHK_PrintHeader = new QCheckBox(U("Drukuj nagłówek strony"), settings);
    CHK_WrapLines = new QCheckBox(U("Zawijaj zbyt długie linie"), settings);
    CHK_InColor = new QCheckBox(U("Drukuj w kolorze"), settings);
    for (QCheckBox* c : {CHK_LineNumbers, CHK_PrintSyntax, CHK_PrintHeader, CHK_WrapLines, CHK_InColor})
        settingsLayout->addWidget(c);
    layout->addWidget(settings);
    auto* buttons = new QHBoxLayout;
    Przycisk_OK = new QPushButton(U("OK"), this);
    BTN_PrinterSetup = new QPushButton(U("&Ustawienia drukarki"), this);
    Przycisk_Anuluj = new QPushButton(U("&Anuluj"), this);
    Przycisk_OK->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : {Przycisk_OK, BTN_PrinterSetup, Przycisk_Anuluj}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // Object names equal the member names. The first pair has the cast so that the list gets its
    // element type from it; the other entries are converted to the same type.
    for (auto [name, w] : {std::pair{"RAD_CurrentDocument", static_cast<QWidget*>(RAD_CurrentDocument)},
                           {"RAD_AllDocuments", RAD_AllDocuments}, {"RAD_SelectedText", RAD_SelectedText},
                           {"CHK_LineNumbers", CHK_LineNumbers}, {"CHK_PrintSyntax", CHK_PrintSyntax},
                           {"CHK_PrintHeader", CHK_PrintHeader}, {"CHK_WrapLines", CHK_WrapLines},
                           {"CHK_InColor", CHK_InColor}, {"Przycisk_OK", Przycisk_OK},
                           {"BTN_PrinterSetup", BTN_PrinterSetup}, {"Przycisk_Anuluj", Przycisk_Anuluj}})
        w->setObjectName(name);

    const TPrintSwitches s = ReadPrintSwitches();
    CHK_LineNumbers->setChecked(s.LineNumbers);
    CHK_PrintSyntax->setChecked(s.PrintSyntax);
    CHK_PrintHeader->setChecked(s.PrintHeader);
    CHK_WrapLines->setChecked(s.WrapLines);
    CHK_InColor->setChecked(s.InColor);
    // Without an active document there is nothing to print and OK is disabled. Printing all needs
    // at least two documents, and an existing selection becomes the initial choice.
    if (list.GetDocument(list.GetActiveIndex())) {
        RAD_AllDocuments->setEnabled(list.GetCount() > 1);
        RAD_SelectedText->setEnabled(hasSelection);
        if (hasSelection) RAD_SelectedText->setChecked(true);
    } else {
        Przycisk_OK->setEnabled(false);
    }
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { Przycisk_AnulujClick(); });
    connect(BTN_PrinterSetup, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so it may be set after the dialog is made;
        // without it the button does nothing.
        if (PrinterSetup) PrinterSetup();
    });
}

// The values are matched by position to the fields of TPrintSwitches. All are bool, so a swapped
// pair would compile and store the wrong choices.
void TFRM_PrintDoc::AcceptSettings() {
    WritePrintSwitches({CHK_LineNumbers->isChecked(), CHK_PrintSyntax->isChecked(), CHK_PrintHeader->isChecked(),
                        CHK_WrapLines->isChecked(), CHK_InColor->isChecked()});
}

void TFRM_PrintDoc::Przycisk_OKClick() {
    // Must come before printing, because PrintDocumentEx takes the switches from the settings and
    // not from the check boxes.
    AcceptSettings();
    // With no device supplied, OK just stores the switches and closes the dialog as accepted.
    if (Device) {
        const std::string name = PrinterName ? PrinterName() : std::string("PDF");
        const int current = list_.GetActiveIndex();
        if (RAD_AllDocuments->isChecked()) {
            // Adds up the pages over the whole list, ignoring selections. A document without text
            // adds 0, so 3, 0 and 2 pages make 5.
            for (int i = 0; i < list_.GetCount(); ++i) PagesPrinted += PrintDocumentEx(list_, i, false, Device(), name);
        } else {
            PagesPrinted += PrintDocumentEx(list_, current, RAD_SelectedText->isChecked(), Device(), name);
        }
    }
    accept();
}

void TFRM_PrintDoc::Przycisk_AnulujClick() { reject(); }

// Cancelling the dialog keeps the changed switches too. The override also catches Escape and the
// window's close button, which QDialog routes through reject().
void TFRM_PrintDoc::reject() {
    AcceptSettings();
    QDialog::reject();
}

} // namespace documents::ui
