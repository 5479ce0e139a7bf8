#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "common/isolated_env.h"
#include "foundation/encoding_guess.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/encoding_guess_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

using namespace foundation;
using vorlan::test::DataPath;
using vorlan::test::ReadFileBytes;

namespace {

class SmallFormsTest : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override { platform::SetModalRunner({}); }
};

TEST_F(SmallFormsTest, TheBusyWindowSpeaksTheInterfaceLanguage) {
    // Every text of the window through the translation, under the program's context.
    class TEnglish : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override {
            if (QString::fromLatin1(context) != "Vorlan") return {};
            const QString text = QString::fromUtf8(source);
            if (text == QString::fromUtf8("Proszę czekać...")) return "Please wait...";
            if (text == "&Zatrzymaj") return "&Stop";
            return {};
        }
    };
    TEnglish english;
    QCoreApplication::installTranslator(&english);
    TBusyDlg busy;
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(busy.windowTitle(), "Please wait...");
    EXPECT_EQ(busy.StopButton()->text(), "&Stop");
}

TEST_F(SmallFormsTest, TheFocusGoesBackToTheWidgetThatHadItBeforeTheBusyWindow) {
    QWidget main;
    auto* first = new QLineEdit(&main);
    auto* second = new QLineEdit(&main);
    second->move(0, 40);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    second->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), second);
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "deleted");
        {
            TBusyDlg busy(&main);
            busy.show();
            QApplication::processEvents();
            if (hidden) busy.hide();
        }
        QApplication::setActiveWindow(&main);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), second);
    }
    (void)first;
}

// A busy window over a dialog the user worked in (the find dialog over the main window):
// when it goes, the dialog asks for the keyboard back, as the window manager may give it to
// the main window, and the main window keeps the widget it gives the keyboard to, which
// disabling it took (keys typed there after the dialog closed went nowhere until a click).
TEST_F(SmallFormsTest, EveryWindowTakesTheKeyboardBackWhereItWasWhenTheBusyWindowGoes) {
    QWidget main;
    auto* first = new QLineEdit(&main);
    auto* second = new QLineEdit(&main);
    second->move(0, 40);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    second->setFocus();
    QDialog dialog(&main);
    auto* field = new QLineEdit(&dialog);
    auto* button = new QPushButton("All", &dialog);
    button->move(0, 40);
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "deleted");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        button->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), button);
        {
            TBusyDlg busy(&dialog);
            busy.show();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), &busy);
            if (hidden) busy.hide();
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &dialog);
        EXPECT_EQ(QApplication::focusWidget(), button);
        // The dialog closed, the main window is given the keyboard.
        dialog.hide();
        QApplication::setActiveWindow(&main);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), second);
    }
    (void)first;
    (void)field;
}

TEST_F(SmallFormsTest, StopIsSeenByThePollingWorkAndFreezesTheLines) {
    QWidget main;
    main.show();
    TBusyDlg busy;
    busy.SetLine2("Kopiowanie");
    busy.show();
    EXPECT_FALSE(main.isEnabled());

    int steps = 0;
    for (int i = 0; i < 100 && !busy.Stopped; ++i) {
        busy.SetProgress(i);
        busy.SetLine1(QString("/plik%1.html").arg(i));
        ++steps;
        if (i == 10) QTest::mouseClick(busy.StopButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(busy.ProgressBar()->value(), 10);
    // Updates wait until the request has been read.
    busy.SetProgress(50);
    busy.SetLine2("inna");
    EXPECT_EQ(busy.ProgressBar()->value(), 10);
    EXPECT_EQ(busy.Line2()->text(), "Kopiowanie");
    EXPECT_TRUE(busy.StopRequested());
    EXPECT_FALSE(busy.StopRequested());
    EXPECT_TRUE(busy.Stopped);
    busy.SetProgress(50);
    EXPECT_EQ(busy.ProgressBar()->value(), 50);

    // Escape on any control stops as the button does.
    QTest::keyClick(busy.StopButton(), Qt::Key_Escape);
    EXPECT_TRUE(busy.StopRequested());
    EXPECT_TRUE(busy.isVisible());

    busy.hide();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(SmallFormsTest, HidingReenablesOnlyTheWindowsItDisabled) {
    QWidget enabled, alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    enabled.show();
    alreadyDisabled.show();
    {
        TBusyDlg busy;
        busy.show();
        EXPECT_FALSE(enabled.isEnabled());
        busy.hide();
    }
    EXPECT_TRUE(enabled.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled());
}

TEST_F(SmallFormsTest, AutoProgressSweepsUpAndDown) {
    TBusyDlg busy;
    std::vector<int> values;
    for (int i = 0; i < 45; ++i) {
        busy.AutoProgressTick();
        values.push_back(busy.ProgressBar()->value());
    }
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[19], 100);
    EXPECT_EQ(values[20], 95);
    EXPECT_EQ(values[38], 5);
    EXPECT_EQ(values[39], 0);
    EXPECT_EQ(values[40], 5);  // and up again
}

TEST_F(SmallFormsTest, InputDialogFiltersTypedKeysAndEnterAccepts) {
    struct Case {
        bool numeric, decimal, fileName, wildcard;
        const char* keys;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, false, false, "1.5", "15"},
        {true, true, false, false, "1.5", "1.5"},
        {false, false, true, false, "a:b*c", "abc"},
        {false, false, true, true, "a:b*c", "ab*c"},
    };
    for (const auto& c : cases) {
        TDlg_Rename dlg;
        dlg.NumericInput = c.numeric;
        dlg.DecimalInput = c.decimal;
        dlg.FileNameInput = c.fileName;
        dlg.AllowWildcard = c.wildcard;
        QString typed;
        platform::SetModalRunner([&](QDialog& d) {
            d.show();
            QTest::keyClicks(dlg.Edit_Nazwa, c.keys);
            typed = dlg.Edit_Nazwa->text();
            QTest::keyClick(dlg.Edit_Nazwa, Qt::Key_Backspace);
            QTest::keyClick(dlg.Edit_Nazwa, Qt::Key_Return);  // OK has no focus
            return d.result();
        });
        EXPECT_EQ(dlg.Execute(), QDialog::Accepted) << c.keys;
        EXPECT_EQ(typed, c.expected) << c.keys;
        EXPECT_EQ(dlg.Edit_Nazwa->text(), typed.chopped(1)) << c.keys;
    }
}

TEST_F(SmallFormsTest, InputDialogPickersAndRememberedCheckBox) {
    {
        TDlg_Rename dlg;
        dlg.Edit_Nazwa->setText("stary");
        dlg.OnFileButton = [](TDlg_Rename&, QString& text) {
            text = "/home/a/" + text + ".html";
            return true;
        };
        dlg.OnFolderButton = [](TDlg_Rename&, QString& text) {
            text = "zmienione";
            return false;  // nothing chosen: the edit keeps its text
        };
        platform::SetModalRunner([&](QDialog& d) {
            dlg.BTN_Folder->click();
            dlg.BTN_File->click();
            dlg.CHK_NewDocEdit->setChecked(false);
            d.reject();
            return d.result();
        });
        EXPECT_EQ(dlg.Execute(), QDialog::Rejected);
        EXPECT_EQ(dlg.Edit_Nazwa->text(), "/home/a/stary.html");
    }
    // Unchecked even though the dialog was cancelled.
    TDlg_Rename again;
    bool checked = true;
    platform::SetModalRunner([&](QDialog& d) {
        checked = again.CHK_NewDocEdit->isChecked();
        d.accept();
        return d.result();
    });
    again.Execute();
    EXPECT_FALSE(checked);
}

TEST_F(SmallFormsTest, EncodingGuessProposesAndReturnsTheChoice) {
    struct Case {
        const char* file;
        const char* proposedItem;
    };
    const Case cases[] = {
        {"guess/polish_cp1250.html", "Windows CP-1250"},
        {"guess/polish_iso8859_2.html", "ISO-8859-2"},
        {"guess/polish_utf8.html", "Unicode UTF-8"},
    };
    const QString polish = QString::fromUtf8("Zażółć gęślą jaźń");
    for (const auto& c : cases) {
        const std::string bytes = ReadFileBytes(DataPath(c.file));
        QString proposed, preview;
        platform::SetModalRunner([&](QDialog& d) {
            auto& dlg = static_cast<TFRM_EncodingGuess&>(d);
            proposed = dlg.LST_Encodings->currentText();
            preview = dlg.MEM_Preview->toPlainText();
            dlg.Przycisk_OK->click();
            return d.result();
        });
        const TEncodingCode code = GuessTextEncoding(bytes, "ftp://jan:tajne@host/" + std::string(c.file));
        EXPECT_EQ(proposed, c.proposedItem) << c.file;
        EXPECT_TRUE(preview.contains(polish)) << c.file;
        EXPECT_EQ(code, GuessListCode(GuessListPosition(code)));
        EXPECT_NE(code, kEncUndetermined);
    }
}

TEST_F(SmallFormsTest, EncodingGuessTestListUseCancelAndShortTexts) {
    const std::string bytes = ReadFileBytes(DataPath("guess/polish_iso8859_2.html"));
    QString fileLabel, rawPreview, utfPreview;
    platform::SetModalRunner([&](QDialog& d) {
        auto& dlg = static_cast<TFRM_EncodingGuess&>(d);
        fileLabel = dlg.LBL_FileName->toolTip();
        dlg.LST_EncTest->setCurrentIndex(kGuessListNoDecoding);
        rawPreview = dlg.MEM_Preview->toPlainText();
        dlg.BTN_Use->click();  // "no decoding" selects "not found"
        EXPECT_EQ(dlg.LST_Encodings->currentIndex(), kGuessListNotFound);
        dlg.LST_EncTest->setCurrentIndex(GuessListPosition(4));
        dlg.BTN_Use->click();
        dlg.Przycisk_OK->click();
        return d.result();
    });
    EXPECT_EQ(GuessTextEncoding(bytes, "ftp://jan:tajne@host/a.html"), 4);
    EXPECT_FALSE(fileLabel.contains("tajne"));
    EXPECT_FALSE(fileLabel.contains("jan"));
    EXPECT_EQ(rawPreview, platform::AnsiToQString(bytes));

    platform::SetModalRunner([](QDialog& d) {
        static_cast<TFRM_EncodingGuess&>(d).Przycisk_Anuluj->click();
        return d.result();
    });
    EXPECT_EQ(GuessTextEncoding(bytes, "a.html"), kEncUndetermined);
    bool shown = false;
    platform::SetModalRunner([&](QDialog& d) {
        shown = true;
        return 1;
    });
    EXPECT_EQ(GuessTextEncoding("\xB1\xB6", "a.html"), kEncUndetermined);
    EXPECT_FALSE(shown);
}

} // namespace

#include "foundation/ui/combo_history.h"

namespace {

TEST_F(SmallFormsTest, ComboHistoryAddsNewTextsOnTopAndSurvives) {
    QComboBox combo;
    LoadComboHistory(&combo, "FIND");
    EXPECT_EQ(combo.count(), 0);
    AddComboHistoryItem(&combo, "alfa");
    AddComboHistoryItem(&combo, QString::fromUtf8("żółw"));
    AddComboHistoryItem(&combo, "ALFA");  // differs only in letter case
    AddComboHistoryItem(&combo, "");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QString::fromUtf8("żółw"));
    SaveComboHistory(&combo, "FIND");
    QComboBox again;
    LoadComboHistory(&again, "FIND");
    ASSERT_EQ(again.count(), 2);
    EXPECT_EQ(again.itemText(0), QString::fromUtf8("żółw"));
    EXPECT_EQ(again.itemText(1), "alfa");
}

} // namespace

namespace {

// The first line goes through the program's text (for its wrap points) and comes back with
// every letter, also those an English system's code page lacks.
TEST_F(SmallFormsTest, TheBusyFormsFirstLineKeepsLettersOutsideTheCodePage) {
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    TBusyDlg busy;
    busy.SetLine1(QString::fromUtf8("Sprawdzanie poprawności pisowni..."));
    EXPECT_EQ(busy.Line1()->text(), QString::fromUtf8("Sprawdzanie poprawności pisowni..."));
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
}

} // namespace
