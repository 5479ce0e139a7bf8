/*
 * Runs modal question boxes, all built on one dialog class, and hands the answers back as ANSI
 * text. NewBox makes a fresh dialog for a call, the asking function then fills and adjusts its
 * widgets, runs Execute and reads the widgets back before the dialog is destroyed on return. Text
 * crosses between AnsiString and QString through ToQ and FromQ. The last accepted custom filter is
 * kept in foundation::QuickCustomFilter and offered again on the next call.
 */
#include "app/ui/input_boxes.h"

#include <memory>

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/text_utilities.h"
#include "foundation/global_options.h"
#include "foundation/ui/input_dialog.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

QString ToQ(const AnsiString& text) {
    return platform::AnsiToQStringDecodingRefs(text);
}

AnsiString FromQ(const QString& text) {
    return platform::QStringToAnsi(text);
}

// Splits on line feeds and drops a carriage return at each end, so both line endings work. Blank
// lines at the end are removed, but blank ones in between stay as items: "a\r\n\r\nb\r\n" gives
// "a", "" and "b".
QStringList Lines(const AnsiString& text) {
    QStringList lines = ToQ(text).split(QChar('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QChar('\r'))) line.chop(1);
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

// One dialog per call; with an owner it stays above other windows.
std::unique_ptr<foundation::TDlg_Rename> NewBox(const AnsiString& caption, const AnsiString& label, QWidget* owner,
                                                int helpContext) {
    auto box = std::make_unique<foundation::TDlg_Rename>(owner);
    // Changing a window flag hides a widget that is already visible, so this belongs here, before
    // Execute.
    if (owner) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->setWindowTitle(ToQ(caption));
    box->Label_Etykieta->setText(ToQ(label));
    box->setProperty("HelpContext", helpContext);
    return box;
}

// The unit combo beside the edit (file extensions, units).
void ShowUnits(foundation::TDlg_Rename& box, const char* labelUtf8, const AnsiString& items) {
    box.Edit_Nazwa->setMinimumWidth(180);
    box.Edit_Nazwa->setFixedWidth(180);
    box.LBL_Unit->setText(QString::fromUtf8(labelUtf8));
    box.LBL_Unit->show();
    box.LST_Unit->setEditable(true);
    // Adding items to an empty combo selects the first one, so callers set their own start text
    // only after this function.
    box.LST_Unit->addItems(Lines(items));
    box.LST_Unit->show();
}

} // namespace

bool AskPassword(const AnsiString& caption, const AnsiString& label, AnsiString& text, int helpContext) {
    auto box = NewBox(caption, label, nullptr, helpContext);
    box->Edit_Nazwa->setEchoMode(QLineEdit::Password);
    box->Edit_Nazwa->setText(ToQ(text));
    if (box->Execute() != QDialog::Accepted) return false;
    text = FromQ(box->Edit_Nazwa->text());
    return true;
}

bool AskText(const AnsiString& caption, const AnsiString& label, AnsiString& text, QWidget* owner, int helpContext) {
    auto box = NewBox(caption, label, owner, helpContext);
    box->Edit_Nazwa->setText(ToQ(text));
    if (box->Execute() != QDialog::Accepted) return false;
    text = FromQ(box->Edit_Nazwa->text());
    return true;
}

// False has two meanings: on cancel number keeps its old value, while an accepted entry that
// yields kNoNumber has already overwritten it.
bool AskNumber(const AnsiString& caption, const AnsiString& label, int& number, QWidget* owner, int helpContext) {
    auto box = NewBox(caption, label, owner, helpContext);
    box->NumericInput = true;
    box->Edit_Nazwa->setText(QString::number(number));
    if (box->Execute() != QDialog::Accepted) return false;
    number = AskedNumber(FromQ(box->Edit_Nazwa->text()));
    return number != kNoNumber;
}

bool AskComboText(const AnsiString& caption, const AnsiString& label, const AnsiString& choices, int /*ignored*/,
                  AnsiString& text) {
    auto box = NewBox(caption, label, nullptr, 0);
    // The combo takes the edit's place.
    box->Edit_Nazwa->hide();
    box->LBL_Unit->hide();
    box->LST_Unit->setEditable(true);
    box->LST_Unit->setMinimumWidth(box->Edit_Nazwa->minimumWidth());
    box->LST_Unit->addItems(Lines(choices));
    // Clears the selection that addItems made. It must come before setEditText, because changing
    // the index also replaces the edit text.
    box->LST_Unit->setCurrentIndex(-1);
    box->LST_Unit->setEditText(ToQ(text));
    box->LST_Unit->show();
    if (box->Execute() != QDialog::Accepted) return false;
    text = FromQ(box->LST_Unit->currentText());
    return true;
}

// Cancelling empties result, unlike the boxes that leave the caller's text alone, and the
// remembered filter stays as it was.
bool AskCustomFileFilter(AnsiString& result) {
    AnsiString choices;
    // The line break after the last choice adds no empty item, since Lines drops blank lines at
    // the end.
    for (const AnsiString& choice : CustomFileFilterChoices()) choices += choice + "\r\n";
    AnsiString text = foundation::QuickCustomFilter;
    if (!AskComboText(platform::Utf8ToAnsi("Rozszerzenie"), platform::Utf8ToAnsi("Wybierz rozszerzenie pliku:"), choices,
                      0, text)) {
        result.clear();
        return false;
    }
    result = text;
    foundation::QuickCustomFilter = text;
    return true;
}

// On entry openForEdit decides whether the check box is shown; on acceptance it returns the box's
// state. Cancelling changes neither it nor fileName.
bool AskFileNameWithExt(const AnsiString& caption, const AnsiString& label, const AnsiString& extensions,
                        bool& openForEdit, int helpContext, AnsiString& fileName) {
    auto box = NewBox(caption, label, nullptr, helpContext);
    AnsiString namePart, extension;
    SplitFileNameForBox(fileName, namePart, extension);
    box->Edit_Nazwa->setText(ToQ(namePart));
    ShowUnits(*box, "Rozsz.:", extensions);
    if (extension.empty())
        box->LST_Unit->setCurrentIndex(-1);
    box->LST_Unit->setEditText(ToQ(extension));
    box->FileNameInput = true;
    box->AllowWildcard = true;
    box->CHK_NewDocEdit->setVisible(openForEdit);
    if (box->Execute() != QDialog::Accepted) return false;
    // The old fileName is passed along with the two edited parts, so it must still be unchanged
    // here.
    fileName = FileNameWithExt(fileName, FromQ(box->Edit_Nazwa->text()), FromQ(box->LST_Unit->currentText()));
    openForEdit = box->CHK_NewDocEdit->isChecked();
    return true;
}

bool AskNumberWithUnit(const AnsiString& caption, const AnsiString& label, const AnsiString& units, int helpContext,
                       AnsiString& value, bool decimal, const AnsiString& startUnit) {
    auto box = NewBox(caption, label, nullptr, helpContext);
    box->Edit_Nazwa->setText(ToQ(value));
    ShowUnits(*box, "Jdn:", units);
    // A start unit need not be in the list, as the combo is editable; without one the first listed
    // unit is preselected.
    if (!startUnit.empty())
        box->LST_Unit->setEditText(ToQ(startUnit));
    else if (box->LST_Unit->count() > 0)
        box->LST_Unit->setCurrentIndex(0);
    box->NumericInput = true;
    box->DecimalInput = decimal;
    if (box->Execute() != QDialog::Accepted) return false;
    const AnsiString number = FromQ(box->Edit_Nazwa->text());
    // An empty number counts as a cancel, even if a unit was chosen, and value is left alone.
    if (number.empty()) return false;
    // Number and unit are joined without a space: "10" and "mm" give "10mm". The incoming value is
    // not split again, so callers pass the bare number and give the unit in startUnit.
    value = number + FromQ(box->LST_Unit->currentText());
    return true;
}

// Has no success flag: result is written either way, and a cancel cannot be told from accepting
// the initial text.
void AskTextOrKeep(const AnsiString& caption, const AnsiString& label, const AnsiString& initial, AnsiString& result,
                   int helpContext) {
    auto box = NewBox(caption, label, nullptr, helpContext);
    box->Edit_Nazwa->setText(ToQ(initial));
    result = box->Execute() == QDialog::Accepted ? FromQ(box->Edit_Nazwa->text()) : initial;
}

} // namespace app
