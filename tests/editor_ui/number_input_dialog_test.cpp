// The go-to-line number form: what it shows, what OK and Cancel give back.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "editor/ui/number_input_dialog.h"
#include "platform/error.h"
#include "platform/ui/modal_runner.h"

namespace {

// Answers the next modal form: types the text (when given) and accepts or rejects.
struct ScriptedAnswer {
    // The lambda copies its captures, so it still works after the constructor returns; `shown` is
    // copied as a pointer, so its target must outlive the dialog.
    ScriptedAnswer(std::optional<QString> typed, bool accept, QString* shown = nullptr) {
        platform::SetModalRunner([=](QDialog& dialog) {
            auto& form = static_cast<editor::TInputLineForm&>(dialog);
            if (shown) *shown = form.Edit->text();
            if (typed) form.Edit->setText(*typed);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        });
    }
    // An empty runner replaces the script, so it answers no form after its test.
    ~ScriptedAnswer() { platform::SetModalRunner({}); }
};

// The form's text is read before 40 is typed over it, so 12 is the initial value, and the rejected
// 40 must not reach `value`.
TEST(NumberInputDialog, ShowsTheValueAndCancelKeepsIt) {
    QString shown;
    ScriptedAnswer answer(QStringLiteral("40"), false, &shown);
    int value = 12;
    EXPECT_FALSE(editor::ShowNumberInputDialog("Go to", "Line:", 0, nullptr, {}, value));
    EXPECT_EQ(shown, QStringLiteral("12"));
    EXPECT_EQ(value, 12);
}

TEST(NumberInputDialog, OkReadsTheTypedNumber) {
    // The blanks around the number must not stop it from being read.
    ScriptedAnswer answer(QStringLiteral(" 345 "), true);
    int value = 12;
    bool created = false;
    EXPECT_TRUE(editor::ShowNumberInputDialog(
        "Go to", "Line:", 7, nullptr,
        [&](QWidget*, editor::TInputLineForm& form) { created = form.HelpContext == 7; }, value));
    // True only if the callback ran and the form already carried help context 7 by then.
    EXPECT_TRUE(created);
    EXPECT_EQ(value, 345);
}

TEST(NumberInputDialog, OkWithTextThatIsNoNumberRaisesAndKeepsTheValue) {
    ScriptedAnswer answer(QStringLiteral("12a"), true);
    int value = 5;
    // The leading 12 must not be taken either: `value` stays 5.
    EXPECT_THROW(editor::ShowNumberInputDialog("Go to", "Line:", 0, nullptr, {}, value),
                 platform::Error);
    EXPECT_EQ(value, 5);
}

} // namespace
