// Every form the window's commands open, on an 800x600 screen (the test platform's): each
// fits the screen's work area, and its closing buttons stand in view, not scrolled away; a
// form that scrolls here would fit a 1024-pixel screen without scrolling sideways.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWizard>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/ui/first_run_dialog.h"
#include "english_walk.h"
#include "platform/ui/form_screen_fit.h"
#include "platform/ui/modal_runner.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TFindings;
using vorlan::test::TProgramWindow;
using vorlan::test::TWalk;

// What a window manager's frame may take around a form.
constexpr int kFrameWidth = 16, kFrameHeight = 48;
// The narrowest screen a form fits without scrolling sideways (1024x768).
constexpr int kCommonScreenWidth = 1024;

QString Plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

bool IsClosingButton(const QAbstractButton& button) {
    if (qobject_cast<const QDialogButtonBox*>(button.parentWidget())) return true;
    static const std::set<QString> names = {"OK",     "Anuluj",     "Zamknij", "Zastosuj i zamknij", "Cancel", "Close",
                                            "Gotowe", "Apply and close",     "Finish",  "Zakończ"};
    return names.count(Plain(button.text())) > 0;
}

// Whether the button shows whole: inside the form and inside each widget it stands in (a
// scroll area's viewport hides what is scrolled away).
bool InView(const QAbstractButton& button, const QWidget& form) {
    for (const QWidget* holder = button.parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect rect(button.mapTo(holder, QPoint(0, 0)), button.size());
        if (!holder->rect().contains(rect)) return false;
        if (holder == &form) return true;
    }
    return false;
}

// Reads every form the program showed: its size against the screen, its closing buttons.
class TScreenCheck : public QObject {
public:
    std::map<std::string, std::string> problems;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Read as it goes, when it has stood on the screen laid out.
        if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        auto* form = static_cast<QWidget*>(watched);
        if (!form->isWindow() || !qobject_cast<QDialog*>(form)) return false;
        const QRect area = form->screen()->availableGeometry();
        const QSize room(area.width() - kFrameWidth, area.height() - kFrameHeight);
        std::string name = form->objectName().isEmpty() ? form->metaObject()->className() : form->objectName().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(form)) name += " \"" + box->text().left(60).toStdString() + "\"";
        const QSize size = form->size().expandedTo(form->minimumSize());
        if (size.width() > room.width() || size.height() > room.height())
            problems[name] = std::to_string(size.width()) + "x" + std::to_string(size.height());
        // A form that scrolls on this small screen needs no sideways scroll on a common one.
        for (auto* scroller : form->findChildren<QScrollArea*>("FormScroller"))
            if (scroller->widget() && scroller->window() == form) {
                const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
                const int least = scroller->widget()->minimumSizeHint().width() + bar;
                if (least > kCommonScreenWidth - kFrameWidth)
                    problems[name + " (content)"] = std::to_string(least) + " wide";
            }
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(form) || !IsClosingButton(*button) || button->window() != form) continue;
            if (!InView(*button, *form)) {
                const QPoint at = button->mapTo(form, QPoint(0, 0));
                problems[name + ": " + Plain(button->text()).toStdString()] =
                    "not in view (at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " in " +
                    std::to_string(form->width()) + "x" + std::to_string(form->height()) + ")";
            }
        }
        return false;
    }
};

class SmallScreen : public vorlan::test::IsolatedTest, public TFindings {
protected:
    void SetUp() override {
        Begin();
        qApp->installEventFilter(&check);
    }
    void TearDown() override {
        qApp->removeEventFilter(&check);
        End();
    }

    std::string Report() const {
        std::string text;
        for (const auto& [what, why] : check.problems) text += "\n  " + what + ": " + why;
        return text;
    }

    static size_t Cut() { return app::MainActionList().size() * 3 / 4; }

    TScreenCheck check;
};

// A form larger than the screen scrolls its content and keeps its closing row below it.
TEST_F(SmallScreen, AFormLargerThanTheScreenScrollsWithItsButtonsInView) {
    platform::KeepFormsOnScreen();
    QDialog form;
    form.setObjectName("Wielki");
    auto* layout = new QVBoxLayout(&form);
    auto* body = new QWidget;
    body->setMinimumSize(1200, 900);
    layout->addWidget(body);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(InView(*buttons->button(QDialogButtonBox::Ok), form));
    form.hide();
    // Wider than a common screen on purpose.
    EXPECT_EQ(check.problems.erase("Wielki (content)"), 1u);
    EXPECT_TRUE(check.problems.empty()) << Report();
    // A form that fits is left as it is.
    QDialog small;
    auto* smallLayout = new QVBoxLayout(&small);
    auto* ok = new QPushButton("OK");
    smallLayout->addWidget(new QWidget);
    smallLayout->addWidget(ok);
    small.show();
    QApplication::processEvents();
    small.hide();
    EXPECT_EQ(ok->parentWidget(), &small);
    EXPECT_TRUE(check.problems.empty()) << Report();
}

// The field the form gave the keyboard to keeps it when the form's content is put into the
// scroll area (not the first of the closing row's check boxes, which comes first in the tab
// order then).
TEST_F(SmallScreen, AFormThatScrollsKeepsTheFieldItFocused) {
    platform::KeepFormsOnScreen();
    QDialog form;
    form.setObjectName("Wielki");
    auto* layout = new QVBoxLayout(&form);
    auto* body = new QWidget;
    body->setMinimumSize(900, 900);
    auto* first = new QLineEdit(body);
    auto* chosen = new QLineEdit(body);
    layout->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addWidget(new QCheckBox("Pokaż"));
    row->addWidget(new QPushButton("OK"));
    layout->addLayout(row);
    chosen->setFocus();
    form.show();
    QApplication::processEvents();
    ASSERT_FALSE(form.findChildren<QScrollArea*>("FormScroller").isEmpty());
    EXPECT_EQ(form.focusWidget(), chosen);
    EXPECT_NE(form.focusWidget(), first);
    form.hide();
}

TEST_F(SmallScreen, EveryFormOfTheTablesFirstPartFitsAndKeepsItsButtonsInView) {
    {
        const TProgramWindow window;
        TWalk walk(*this, *window);
        walk.Commands(true, 0, Cut());
    }
    EXPECT_TRUE(check.problems.empty()) << Report();
}

TEST_F(SmallScreen, EveryFormOfTheTablesSecondPartFitsAndKeepsItsButtonsInView) {
    {
        const TProgramWindow window;
        TWalk walk(*this, *window);
        walk.Commands(true, Cut(), SIZE_MAX);
        walk.Panels();
        // The form of a first start, which no command opens.
        app::TFRM_FirstTime first(window.window.get());
        first.terminateProcess = [] {};
        first.show();
        first.hide();
    }
    EXPECT_TRUE(check.problems.empty()) << Report();
}

} // namespace
