// A plugged window test run under each interface: the Polish one (windows-1250) and the
// English one (windows-1252), the window made under the interface's code page, as a program
// started there makes it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "plugged_window_fixture.h"

namespace vorlan::test {

struct Interface {
    int language;  // 1 Polish, 2 English
    int ansiPage;
};

class InterfaceWindowTest : public PluggedWindowTest, public testing::WithParamInterface<Interface> {
public:
    InterfaceWindowTest() : ansi(GetParam().ansiPage) { qtClipboard = false; }

protected:
    void SetUp() override {
        PluggedWindowTest::SetUp();
        ASSERT_TRUE(app::SetActiveLanguage(GetParam().language));
    }
    void TearDown() override {
        PluggedWindowTest::TearDown();
        app::SetActiveLanguage(1);
    }
    // A UTF-8 page of one paragraph.
    static std::string Page(const std::string& paragraph) { return "<meta charset=\"utf-8\">\n<p>" + paragraph + "</p>\n"; }
    // Znajdź i zamień (Ctrl+R), Zamień wszystko of a plain text.
    void ReplaceAllPlain(const std::string& find, const std::string& with, bool wholeWords) {
        Key(Qt::Key_R, Qt::ControlModifier);
        auto* d = window->findChild<documents::TIdzDoEDlg*>();
        ASSERT_NE(d, nullptr);
        d->LST_ReplF->setEditText(QString::fromUtf8(find.c_str()));
        d->LST_ReplT->setEditText(QString::fromUtf8(with.c_str()));
        d->CHK_Repl_RegExp->setChecked(false);
        d->CHK_Repl_Case->setChecked(false);
        d->CHK_Repl_WholeWordsOnly->setChecked(wholeWords);
        d->CHK_Repl_Ask->setChecked(false);
        d->CHK_Repl_All->setChecked(true);
        d->RAD_Repl_All->setChecked(true);
        d->BTN_ReplAll->click();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    const ScopedAnsiPage ansi;
};

inline auto BothInterfaces() { return testing::Values(Interface{1, 1250}, Interface{2, 1252}); }

inline std::string InterfaceName(const testing::TestParamInfo<Interface>& info) {
    return info.param.language == 1 ? "Polish" : "English";
}

} // namespace vorlan::test
