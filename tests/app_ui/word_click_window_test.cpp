// A plain click into a long word of the page, in the window: the caret lands where the click
// was, nothing is selected, and the word under the pointer is measured with the Ctrl key as
// the click's own event carried it. The keyboard is asked a bounded number of times, not once
// per character of the word (each question is a round trip to the display, which made such
// a click wait for minutes on a word of a megabyte).
#include <QApplication>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

#include "editor/model/linear_offsets.h"
#include "editor_window_fixture.h"

namespace {

class WordClickWindow : public vorlan::test::EditorWindowTest {
protected:
    // The pages open as they are, without the questions about long lines.
    void SetUp() override {
        EditorWindowTest::SetUp();
        documents::FileObjects().CheckLongLines = false;
    }
    void TearDown() override {
        documents::FileObjects().CheckLongLines = true;
        editor::SetCtrlKeyQuery([] { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); });
        EditorWindowTest::TearDown();
    }
};

TEST_F(WordClickWindow, AClickIntoALongWordAsksTheKeyboardAFewTimesNotPerCharacter) {
    struct Case {
        const char* name;
        std::string word;
    };
    const Case cases[] = {{"letters", std::string(20000, 'a')},
                          {"dollars", "$a" + std::string(9000, 'b') + "$c$" + std::string(9000, 'd')},
                          {"references", "&#20013;" + std::string(9000, 'x') + "&#1088;&#1088;" + std::string(9000, 'y')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        editor::TCustomMemoSource& model = Open("|<p>" + c.word + "</p>", std::string(c.name) + ".html");
        editor::SetCtrlKeyQuery([&asked] {
            ++asked;
            return false;
        });
        editor::TDCMemo* memo = window->Editor();
        const editor::TPoint at{40, 0};
        const editor::TPixelPoint p = memo->View().TextPosToPixel(at);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(p.X + 1, p.Y + 3));
        QApplication::processEvents();
        EXPECT_EQ(model.GetCaretPoint(), at);
        EXPECT_FALSE(model.HasSelection());
        EXPECT_LT(asked, 16);
    }
}

} // namespace
