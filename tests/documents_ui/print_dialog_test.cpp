// The print dialog: its choices by the document list and the selection, the switches kept
// on Cancel, and a printed selection read back from the PDF with pdftotext.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/print_dialog.h"
#include "foundation/global_options.h"

namespace {

using documents::ui::TFRM_PrintDoc;

// The tests share the program-wide document list and the global options. Options are reset before
// a test and the list is emptied after it, so neither the open documents nor the switches of one
// test decide what the next dialog offers.
class PrintDocTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override {
        while (Docs().GetCount() > 0) Docs().RemoveDocument(0);
    }
    static documents::TFileObjects& Docs() { return documents::FileObjects(); }
};

TEST_F(PrintDocTest, ChoicesFollowTheDocumentsAndTheSelection) {
    {
        TFRM_PrintDoc none(Docs(), false);
        EXPECT_FALSE(none.Przycisk_OK->isEnabled());
    }
    ASSERT_TRUE(Docs().NewDocumentFromText("one\r\ntwo", true));
    TFRM_PrintDoc one(Docs(), false);
    EXPECT_TRUE(one.Przycisk_OK->isEnabled());
    EXPECT_FALSE(one.RAD_AllDocuments->isEnabled());
    EXPECT_FALSE(one.RAD_SelectedText->isEnabled());
    EXPECT_TRUE(one.RAD_CurrentDocument->isChecked());
    ASSERT_TRUE(Docs().NewDocumentFromText("three", true));
    // The second argument alone tells the dialog that there is a selection: none was made in the
    // document here. A new dialog is built for each state because the choices are checked as the
    // constructor leaves them.
    TFRM_PrintDoc two(Docs(), true);
    EXPECT_TRUE(two.RAD_AllDocuments->isEnabled());
    EXPECT_TRUE(two.RAD_SelectedText->isChecked());
}

TEST_F(PrintDocTest, ColourSwitchedOffAndCancelledStaysOff) {
    ASSERT_TRUE(Docs().NewDocumentFromText("x", true));
    {
        TFRM_PrintDoc dialog(Docs(), false);
        EXPECT_TRUE(dialog.CHK_InColor->isChecked());
        dialog.CHK_InColor->setChecked(false);
        dialog.Przycisk_Anuluj->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The first dialog is already destroyed, so an unchecked box here can come only from the
    // stored switches.
    TFRM_PrintDoc again(Docs(), false);
    EXPECT_FALSE(again.CHK_InColor->isChecked());
    EXPECT_FALSE(documents::ui::ReadPrintSwitches().InColor);
}

TEST_F(PrintDocTest, TheSelectedRangeIsPrintedToPdf) {
    ASSERT_TRUE(Docs().NewDocumentFromText("alpha line\r\nbravo line\r\ncharlie line\r\ndelta line", true));
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    doc->MemoSource->SetSelection(editor::stStreamSel, 0, 1, 12, 2);  // "bravo line" and "charlie line"
    ASSERT_TRUE(doc->MemoSource->HasSelection());
    const std::string pdf = (env.Root() / "out.pdf").string();
    // Must outlive the dialog, whose Device function returns a reference to it.
    QPdfWriter printer(QString::fromStdString(pdf));
    TFRM_PrintDoc dialog(Docs(), true);
    dialog.Device = [&]() -> QPagedPaintDevice& { return printer; };
    dialog.CHK_LineNumbers->setChecked(true);
    dialog.Przycisk_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.PagesPrinted, 1);

    QProcess pdftotext;
    // The "-" sends the text to standard output. The writer is still alive at this point, so the
    // click on OK must have finished the PDF by itself.
    pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Looked for as parts of the text, since line numbers are printed too and -layout adds
    // spacing.
    EXPECT_TRUE(text.contains("bravo line")) << text.toStdString();
    EXPECT_TRUE(text.contains("charlie line")) << text.toStdString();
    EXPECT_FALSE(text.contains("alpha")) << text.toStdString();
    EXPECT_FALSE(text.contains("delta")) << text.toStdString();
    EXPECT_TRUE(documents::ui::ReadPrintSwitches().LineNumbers);
}

} // namespace
