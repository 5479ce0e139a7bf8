/*
 * Drives the modal question boxes and the value editors built on them with no one at the keyboard.
 * A test first installs a script through Answer, then calls an app function; the function builds
 * its dialog, the modal runner hands it to the script, and the script's true or false becomes the
 * dialog's result. Checks inside the script cover what the box offers, and checks after the call
 * cover the return value and the text handed back by reference. The runner is shared state, so a
 * script has to be in place before the call that opens a box.
 */
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "app/text_utilities.h"
#include "app/ui/css_value_editors.h"
#include "app/ui/insight_pickers.h"
#include "app/ui/input_boxes.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/ui/input_dialog.h"
#include "platform/ui/modal_runner.h"

namespace {

using app::AnsiString;
using foundation::TDlg_Rename;

// Each box is answered by a script that sees the dialog as the user would and either
// accepts (true) or cancels (false).
class InputBoxes : public vorlan::test::IsolatedTest {
protected:
    // The script is captured by value because it runs later, inside the app function's call. It
    // stays installed until the next Answer or TearDown. A dialog of another type is rejected
    // without running the script, so its expectations are skipped then and only the checks after
    // the call can notice.
    void Answer(std::function<bool(TDlg_Rename&)> script) {
        platform::SetModalRunner([script](QDialog& dialog) {
            auto* box = dynamic_cast<TDlg_Rename*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            return static_cast<int>(script(*box) ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    // An empty runner takes the last script away, so it cannot answer a box opened by a later
    // test.
    void TearDown() override { platform::SetModalRunner({}); }
};

TEST_F(InputBoxes, TextAndPassword) {
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.windowTitle(), "Tytuł");
        EXPECT_EQ(box.Label_Etykieta->text(), "Nazwa:");
        EXPECT_EQ(box.Edit_Nazwa->text(), "stare");
        box.Edit_Nazwa->setText("");
        return true;
    });
    AnsiString text = "stare";
    // Captions go in as windows-1250 bytes, where 0xB3 is "ł"; the script compares the title with
    // the Unicode text, so the conversion is tested too.
    EXPECT_TRUE(app::AskText("Tytu\xb3", "Nazwa:", text));
    EXPECT_EQ(text, "") << "an empty answer is an answer";

    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.Edit_Nazwa->echoMode(), QLineEdit::Password);
        // Text is typed before the refusal, so the unchanged "x" below proves that Cancel discards
        // an edit already made.
        box.Edit_Nazwa->setText("tajne");
        return false;
    });
    AnsiString password = "x";
    EXPECT_FALSE(app::AskPassword("Has\xb3o", "Podaj:", password));
    EXPECT_EQ(password, "x") << "Cancel leaves the text";
}

TEST_F(InputBoxes, NumberBoxReadsWholeNumbersOnly) {
    const std::pair<const char*, int> typed[] = {{"12", 12}, {"-", app::kNoNumber}, {"-666", app::kNoNumber}};
    for (const auto& [text, expected] : typed) {
        // The init capture copies the pointer, since a structured binding cannot be captured by
        // its plain name before C++20.
        Answer([text = text](TDlg_Rename& box) {
            EXPECT_TRUE(box.NumericInput);
            EXPECT_EQ(box.Edit_Nazwa->text(), "7");
            box.Edit_Nazwa->setText(text);
            return true;
        });
        int number = 7;
        // The table's number also gives the expected return: 12 means true, while "-" and "-666"
        // mean false. On false the old 7 is not kept; number becomes kNoNumber.
        EXPECT_EQ(app::AskNumber("N", "L", number), expected != app::kNoNumber) << text;
        EXPECT_EQ(number, expected) << text;
    }
}

TEST_F(InputBoxes, FileNameWithExtension) {
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.Edit_Nazwa->text(), "index");
        EXPECT_EQ(box.LST_Unit->currentText(), "html");
        EXPECT_TRUE(box.LST_Unit->isVisibleTo(&box));
        EXPECT_EQ(box.LBL_Unit->text(), "Rozsz.:");
        EXPECT_TRUE(box.FileNameInput && box.AllowWildcard);
        EXPECT_FALSE(box.CHK_NewDocEdit->isVisibleTo(&box));
        // The list passed in is "html\r\nphp\r\n": its trailing line break adds no third, blank
        // entry.
        EXPECT_EQ(box.LST_Unit->count(), 2);
        // Each "*" stands for the old part in its own field: "*_old" turns "index" into
        // "index_old", and "*" keeps "html".
        box.Edit_Nazwa->setText("*_old");
        box.LST_Unit->setEditText("*");
        return true;
    });
    bool open = false;
    AnsiString name = "index.html";
    EXPECT_TRUE(app::AskFileNameWithExt("Zmie\xf1 nazw\xea", "Nazwa:", "html\r\nphp\r\n", open, 0, name));
    EXPECT_EQ(name, "index_old.html");

    Answer([](TDlg_Rename& box) {
        EXPECT_TRUE(box.CHK_NewDocEdit->isVisibleTo(&box));
        box.Edit_Nazwa->setText("");
        box.LST_Unit->setEditText("htaccess");
        box.CHK_NewDocEdit->setChecked(false);
        return true;
    });
    // Passing open as true brings up the check box that was hidden above, and its final state
    // comes back through the same variable.
    open = true;
    EXPECT_TRUE(app::AskFileNameWithExt("C", "L", "html", open, 0, name));
    EXPECT_EQ(name, ".htaccess");
    EXPECT_FALSE(open);
}

TEST_F(InputBoxes, NumberWithUnit) {
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.LST_Unit->currentText(), "px") << "the first unit when none is given";
        EXPECT_TRUE(box.DecimalInput);
        box.Edit_Nazwa->setText("1.5");
        // Index 1 of px, em, % is em, which is joined to the number as "1.5em".
        box.LST_Unit->setCurrentIndex(1);
        return true;
    });
    AnsiString value = "";
    EXPECT_TRUE(app::AskNumberWithUnit("C", "L", "px\r\nem\r\n%", 0, value, true));
    EXPECT_EQ(value, "1.5em");

    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.LST_Unit->currentText(), "%");
        box.Edit_Nazwa->setText("");
        return true;
    });
    value = "keep";
    // The unit offered comes from the last argument, as "keep" holds none. The script accepts the
    // box, yet the call returns false.
    EXPECT_FALSE(app::AskNumberWithUnit("C", "L", "px\r\nem\r\n%", 0, value, false, "%"));
    EXPECT_EQ(value, "keep") << "an empty number is no answer, even with a unit";
}

TEST_F(InputBoxes, ComboCustomFilterAndKeep) {
    // This global seeds the box, and an accepted answer is written both to it and to the caller's
    // variable.
    foundation::QuickCustomFilter = "*.php";
    Answer([](TDlg_Rename& box) {
        EXPECT_FALSE(box.Edit_Nazwa->isVisibleTo(&box));
        EXPECT_EQ(box.LST_Unit->currentText(), "*.php");
        EXPECT_EQ(box.LST_Unit->count(), 41);
        box.LST_Unit->setEditText("*.twig");
        return true;
    });
    AnsiString filter;
    EXPECT_TRUE(app::AskCustomFileFilter(filter));
    EXPECT_EQ(filter, "*.twig");
    EXPECT_EQ(foundation::QuickCustomFilter, "*.twig");

    Answer([](TDlg_Rename&) { return false; });
    filter = "x";
    EXPECT_FALSE(app::AskCustomFileFilter(filter));
    // Cancel clears the caller's filter here, unlike AskText, which leaves it; the global keeps
    // the last accepted one.
    EXPECT_EQ(filter, "");
    EXPECT_EQ(foundation::QuickCustomFilter, "*.twig");

    Answer([](TDlg_Rename& box) {
        box.Edit_Nazwa->setText("changed");
        return false;
    });
    AnsiString result = "junk";
    app::AskTextOrKeep("C", "L", "initial", result);
    // The result is the initial text, neither the "junk" it held before nor the cancelled edit.
    EXPECT_EQ(result, "initial");
    // The global outlives the test and TearDown does not touch it, so the filter is removed here.
    foundation::QuickCustomFilter = "";
}

} // namespace

TEST_F(InputBoxes, CssValueEditorsUnpackAskAndPack) {
    // A length property's value offers its number and unit; the answer comes back joined.
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.Edit_Nazwa->text(), "12");
        EXPECT_EQ(box.LST_Unit->currentText(), "px");
        EXPECT_TRUE(box.DecimalInput);
        box.Edit_Nazwa->setText("2");
        box.LST_Unit->setCurrentText("em");
        return true;
    });
    AnsiString value = "12px";
    EXPECT_TRUE(app::EditCssNumberValue("LENGTH", value));
    EXPECT_EQ(value, "2em");
    // An HTML length: whole numbers, units none and "%".
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.Edit_Nazwa->text(), "50");
        EXPECT_EQ(box.LST_Unit->currentText(), "%");
        EXPECT_FALSE(box.DecimalInput);
        EXPECT_EQ(box.LST_Unit->count(), 2);
        box.Edit_Nazwa->setText("80");
        return true;
    });
    value = "50%";
    EXPECT_TRUE(app::EditLengthValue(value));
    EXPECT_EQ(value, "80%");
    Answer([](TDlg_Rename& box) {
        // One unit more than a plain length has, as HTML multi-lengths also allow the relative
        // form "1*".
        EXPECT_EQ(box.LST_Unit->count(), 3);
        return false;
    });
    value = "1*";
    EXPECT_FALSE(app::EditMultiLengthValue(value));
    EXPECT_EQ(value, "1*");
    // A string loses its quotes for the box and gets double ones back, inner ones escaped.
    Answer([](TDlg_Rename& box) {
        EXPECT_EQ(box.Edit_Nazwa->text(), "it's");
        box.Edit_Nazwa->setText("say \"hi\"");
        return true;
    });
    // Without C++ escaping the value is 'it\'s', so both the quotes and the backslash must go
    // before the box shows it's.
    value = "'it\\'s'";
    EXPECT_TRUE(app::EditCssStringValue(value));
    EXPECT_EQ(value, "\"say \\\"hi\\\"\"");
    Answer([](TDlg_Rename& box) {
        box.Edit_Nazwa->setText("");
        return true;
    });
    EXPECT_FALSE(app::EditCssStringValue(value)) << "an empty string is no answer";
    // Font families go to the dialog without quotes and come back joined.
    AnsiString offered;
    app::TInsightPickers pickers;
    // Font families go through this callback, not the modal runner, so no Answer is needed. It
    // edits faces in place, and true accepts the edit.
    pickers.fontFamily = [&](AnsiString& faces, bool generic, char, QWidget*) {
        EXPECT_TRUE(generic);
        offered = faces;
        faces += ", monospace";
        return true;
    };
    app::SetInsightPickers(pickers);
    value = "\"Courier New\", 'Arial'";
    EXPECT_TRUE(app::EditCssFontFamilyValue(value));
    EXPECT_EQ(offered, "Courier New, Arial");
    EXPECT_EQ(value, "Courier New, Arial, monospace");
    // The callback refers to the local offered, so it must be removed before the test ends. With
    // no picker set, the editor reports no answer.
    app::SetInsightPickers({});
    EXPECT_FALSE(app::EditCssFontFamilyValue(value));
}
