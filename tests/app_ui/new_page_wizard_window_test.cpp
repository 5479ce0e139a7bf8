// The new page wizard opened from the window built with the program's plug-ins: its width
// button opens the window's preview-width menu, and a width chosen there names the button
// and sizes the wizard's preview.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/preview/preview_pane.h"
#include "app/preview/preview_plugin.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "projects/ui/new_page_wizard.h"

#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class NewPageWizardWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        fs::copy(platform::ShippedDataFolder() / "Templates", env.UserDataDir() / "Templates", fs::copy_options::recursive);
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
    }
};

TEST_F(NewPageWizardWindow, WidthButtonTakesTheWindowsPreviewWidths) {
    vorlan::test::TProgramWindow window;
    bool shown = false;
    vorlan::test::TModalAnswers answers([&](QDialog& d) {
        auto* wizard = dynamic_cast<projects::ui::TFRM_NewPageWizard*>(&d);
        if (!wizard) return int(QDialog::Rejected);
        shown = true;
        wizard->show();
        // Wider than the test's small screen lets it open: the tool bar then holds the button
        // rather than its overflow menu.
        wizard->resize(std::max(wizard->width(), 1100), wizard->height());
        QApplication::processEvents();
        QToolButton* width = wizard->BTN_IE_Width;
        EXPECT_EQ(width->text(), QString::fromUtf8("Szerokość dostosowana"));
        EXPECT_EQ(width->toolTip(), QString::fromUtf8("Szerokość obszaru podglądu"));
        const auto found = wizard->TRE_MacroCode->findItems("HTML5", Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_FALSE(found.isEmpty());
        if (found.isEmpty()) return int(QDialog::Rejected);
        wizard->TRE_MacroCode->setCurrentItem(found.front());
        QApplication::processEvents();
        EXPECT_TRUE(width->isVisibleTo(wizard));

        // The preview has not been shown yet: the same presets from a menu of the window.
        width->click();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu) return int(QDialog::Rejected);
        QAction* phone = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "Galaxy S5") phone = a;
        EXPECT_NE(phone, nullptr);
        if (!phone) return int(QDialog::Rejected);
        phone->trigger();
        menu->close();
        QApplication::processEvents();
        EXPECT_EQ(width->text(), "Galaxy S5");
        EXPECT_EQ(wizard->BrowserPreview->size(), QSize(360, 640));

        // Back to the fitted width: the preview fills its box again.
        width->click();
        for (QAction* a : menu->actions())
            if (a->objectName() == "PopupMenu_IE_Client") a->trigger();
        menu->close();
        QApplication::processEvents();
        EXPECT_EQ(width->text(), QString::fromUtf8("Szerokość dostosowana"));
        EXPECT_TRUE(wizard->SCB_DynBrowser->widgetResizable());
        EXPECT_NE(wizard->BrowserPreview->size(), QSize(360, 640));
        wizard->hide();
        return int(QDialog::Rejected);
    });
    window->Action("ACT_NewPageWizard")->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
