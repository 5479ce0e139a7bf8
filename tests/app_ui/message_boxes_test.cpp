/*
 * Puts questions and messages through the document routines and checks what reaches a TTaskDialog
 * and what code comes back. No dialog waits for a person: Answer installs a modal runner that
 * copies the dialog's texts and icon into the fixture, acts on the dialog and returns its result.
 * The hooks go in before each test, and Answer has to be called before the question or message it
 * is meant for.
 */
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/message_boxes.h"
#include "documents/message_hooks.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace {

using foundation::TTaskDialog;

enum class Act { Button0, Button1, Button2, Escape, Close };

// The document routines' questions reach the task dialog through the adapter; each way
// of answering comes back in the document routines' codes.
class MessageBoxAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::SetSoundHook([](int) {});
        app::InstallMessageBoxHooks();
    }
    void TearDown() override {
        // Empty functions take the hooks out again. The runner captures this fixture, so it must
        // not stay installed once the test is over.
        platform::SetModalRunner({});
        foundation::SetSoundHook({});
        documents::SetQuestionHook({});
        documents::SetMessageHook({});
    }
    void Answer(Act act) {
        platform::SetModalRunner([this, act](QDialog& d) {
            auto* dlg = dynamic_cast<TTaskDialog*>(&d);
            // A dialog of another type is left untouched and shown stays null, which the tests
            // then catch.
            if (!dlg) return -999;
            shown = dlg;
            captions = dlg->ButtonCaptions();
            instruction = dlg->Instruction();
            content = dlg->Content();
            icon = dlg->Icon();
            // QDialog's result starts at 0, the same as Rejected. The odd value lets an act that
            // fails to finish the dialog be told from a refusal.
            d.setResult(-999);
            switch (act) {
            case Act::Button0: dlg->Button(0)->click(); break;
            case Act::Button1: dlg->Button(1)->click(); break;
            case Act::Button2: dlg->Button(2)->click(); break;
            case Act::Escape: QTest::keyClick(&d, Qt::Key_Escape); break;
            case Act::Close: d.close(); break;
            }
            return d.result();
        });
    }
    // Serves only as a sign that a dialog came: tests compare it with null and read the copies
    // below.
    TTaskDialog* shown = nullptr;
    QStringList captions;
    QString instruction, content;
    foundation::TTaskIcon icon = foundation::TTaskIcon::Blank;
};

TEST_F(MessageBoxAdapter, AnswersMapToTheDocumentCodes) {
    using namespace documents;
    struct Case {
        int set;
        Act act;
        int expected;
    };
    // Escape and closing give mrCancel where the set has a Cancel button, otherwise mrNo, even
    // when a third button means "yes, always".
    const Case cases[] = {
        {kAskYesNoCancel, Act::Button0, mrYes},       {kAskYesNoCancel, Act::Button1, mrNo},
        {kAskYesNoCancel, Act::Button2, mrCancel},    {kAskYesNoCancel, Act::Escape, mrCancel},
        {kAskYesNoCancel, Act::Close, mrCancel},      {kAskYesNo, Act::Button0, mrYes},
        {kAskYesNo, Act::Button1, mrNo},              {kAskYesNo, Act::Escape, mrNo},
        {kAskYesNo, Act::Close, mrNo},                {kAskYesNoYesAlways, Act::Button0, mrYes},
        {kAskYesNoYesAlways, Act::Button1, mrNo},     {kAskYesNoYesAlways, Act::Button2, mrYesAlways},
        {kAskYesNoYesAlways, Act::Escape, mrNo},      {kAskYesNoYesAlways, Act::Close, mrNo},
    };
    for (const Case& c : cases) {
        Answer(c.act);
        // Cleared for each row, or the dialog of the row before would satisfy the check below.
        shown = nullptr;
        EXPECT_EQ(AskQuestion(Txt("Zapisać?"), Txt("Dokument został zmieniony."), c.set), c.expected)
            << "set " << c.set << " act " << static_cast<int>(c.act);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(captions.size(), c.set == kAskYesNo ? 2 : 3) << c.set;
    }
}

TEST_F(MessageBoxAdapter, PolishTextsAndReferencesReachTheDialog) {
    Answer(Act::Button0);
    // The program text is Windows-1250 with a reference for a character outside it.
    documents::AskQuestion(documents::Txt("Zamknąć?"), documents::Txt("Plik żółw.html") + "&#1046;", documents::kAskYesNoCancel);
    EXPECT_EQ(instruction, QString::fromUtf8("Zamknąć?"));
    // Decimal 1046 is U+0416, the letter Ж, so the reference arrives decoded and the Polish
    // letters survive beside it.
    EXPECT_EQ(content, QString::fromUtf8("Plik żółw.htmlЖ"));
    EXPECT_EQ(captions, QStringList({"&Tak", "&Nie", "&Anuluj"}));
    EXPECT_EQ(icon, foundation::TTaskIcon::Question);
}

TEST_F(MessageBoxAdapter, MessagesShowTheirKindsIcon) {
    using documents::TMessageKind;
    const std::pair<TMessageKind, foundation::TTaskIcon> cases[] = {
        {TMessageKind::Error, foundation::TTaskIcon::Error},
        {TMessageKind::Warning, foundation::TTaskIcon::Warning},
        {TMessageKind::Information, foundation::TTaskIcon::Information},
    };
    for (const auto& [kind, expected] : cases) {
        // Escape needs no button index, so the same act serves all three kinds.
        Answer(Act::Escape);
        shown = nullptr;
        documents::ShowMessage(kind, documents::Txt("Błąd!"), documents::Txt("Nie można zapisać pliku."));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(icon, expected);
        EXPECT_EQ(content, QString::fromUtf8("Nie można zapisać pliku."));
    }
}

} // namespace
