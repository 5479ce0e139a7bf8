// Modal forms in a real X11 session: a form shown through the runner holds the keyboard, so
// that the user's next keys (Escape) reach it, also when another client (a window manager, a
// test tool) gave the focus to the window it blocks. Keys go through the X server (XTest,
// by xdotool) to whichever window holds the focus, as a user's do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/ui/modal_runner.h"

#include "common/wait_for.h"
#include "test_application.h"

extern char** environ;

namespace {

// Runs xdotool with the arguments and waits for it; its exit status.
int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WindowId(QWidget& window) { return std::to_string(static_cast<unsigned long>(window.winId())); }

class TEscapeCounter : public QObject {
public:
    int escapes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++escapes;
        return false;
    }
};

// The window a form opens over, active, with a line edit holding the focus.
struct TOwner {
    QWidget window;
    QLineEdit* edit = nullptr;

    TOwner() {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        window.resize(500, 400);
        window.move(50, 50);
        window.show();
        window.activateWindow();
        edit->setFocus();
    }
};

// The application of one test and its active owner window.
struct TSession : vorlan::test::TTestApplication {
    TOwner owner;
};

// A small form with a field, as the program's input boxes are; the field leaves Escape to it.
struct TForm {
    QDialog dialog;
    TEscapeCounter counter;
    QLineEdit* field = nullptr;

    explicit TForm(QWidget& owner) : dialog(&owner) {
        auto* layout = new QVBoxLayout(&dialog);
        field = new QLineEdit(&dialog);
        layout->addWidget(field);
        dialog.resize(240, 80);
        dialog.installEventFilter(&counter);
    }
};

// `during` runs once the form stands; then Escape is typed. The result of the form, -1 when
// Escape did not close it (it is closed after a while so that the test ends).
template <class F>
int EscapeIntoModalForm(QDialog& dialog, F during) {
    int result = -1;
    bool byEscape = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(5000, &dialog, [&] {
            byEscape = false;
            dialog.done(QDialog::Accepted);
        });
        QTimer::singleShot(0, [&] {
            if (!vorlan::test::WaitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 3000)) return;
            during();
            vorlan::test::WaitFor([] { return false; }, 300);
            Xdotool({"key", "Escape"});
        });
        result = platform::RunModal(dialog);
    });
    vorlan::test::WaitFor([&] { return result != -1; }, 8000);
    return byEscape ? result : -1;
}

TEST(ModalFocus, EscapeReachesTheFormAfterTheFocusWasGivenToTheWindowItBlocks) {
    TSession session;
    TOwner& owner = session.owner;
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return owner.window.isActiveWindow() && owner.edit->hasFocus(); }, 5000));

    TForm form(owner.window);
    const int result = EscapeIntoModalForm(form.dialog, [&] {
        ASSERT_TRUE(vorlan::test::WaitFor([&] { return form.dialog.isActiveWindow(); }, 3000));
        Xdotool({"windowfocus", "--sync", WindowId(owner.window)});
    });
    EXPECT_EQ(result, QDialog::Rejected) << "Escape stayed with the blocked window";
    EXPECT_EQ(form.counter.escapes, 1);
}

// Keys that reach the program in the same read as the focus given to the blocked window (a
// busy program reads its events late) come before the form has the focus back: they are the
// form's too, not dropped as keys of a blocked window.
TEST(ModalFocus, KeysRightAfterTheFocusWasGivenToTheWindowItBlocksReachTheForm) {
    TSession session;
    TOwner& owner = session.owner;
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return owner.window.isActiveWindow() && owner.edit->hasFocus(); }, 5000));

    TForm form(owner.window);
    const int result = EscapeIntoModalForm(form.dialog, [&] {
        ASSERT_TRUE(vorlan::test::WaitFor([&] { return form.dialog.isActiveWindow(); }, 3000));
        form.field->setFocus();
        // No event is read between them: all wait in the queue, and the form is gone before
        // it could take the keyboard back.
        Xdotool({"windowfocus", "--sync", WindowId(owner.window)});
        Xdotool({"type", "--delay", "0", "abc"});
        Xdotool({"key", "Escape"});
    });
    EXPECT_EQ(result, QDialog::Rejected) << "Escape stayed with the blocked window";
    EXPECT_EQ(form.field->text().toStdString(), "abc");
    // The window that holds the keyboard once the form is gone is the active one again: its
    // shortcuts (Ctrl+S) work, not only its typing.
    EXPECT_TRUE(vorlan::test::WaitFor([&] { return owner.window.isActiveWindow(); }, 3000));
    EXPECT_EQ(owner.edit->text().toStdString(), "");
}

} // namespace
