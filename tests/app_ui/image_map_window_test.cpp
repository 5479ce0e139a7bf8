// The image-map editor opened from the window built with the program's plug-ins: the four
// rulers with their units and the zoom's scale, their hair lines and scrolling, and the
// style and class buttons of the map and of an area.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "dialogs/ui/image_map_editor.h"
#include "dialogs/ui/style_dialogs.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "language/parsers.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;
using dialogs::ui::TFRM_MapEdt;
using dialogs::ui::TMapRuler;

class ImageMapWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        // The style dialog knows the properties of the shipped language data.
        savedData_ = foundation::UserDataFolder;
        foundation::UserDataFolder = platform::ShippedDataFolder().string() + "/";
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* style = dynamic_cast<dialogs::ui::TFRM_InlineTagStyle*>(&dialog)) {
                styleAsked.push_back(style->GetStyleText());
                style->SetStyleText("color: #F00");
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto* classes = dynamic_cast<dialogs::ui::TDLG_SelectClass*>(&dialog)) {
                classTags.push_back(classes->TagName);
                classes->FillClassList();
                classes->CheckClasses("hot");
                return static_cast<int>(QDialog::Accepted);
            }
            // The editor itself runs as the user sees it, for the test to work in it.
            if (dynamic_cast<TFRM_MapEdt*>(&dialog)) return dialog.exec();
            return static_cast<int>(QDialog::Rejected);
        });
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
        const fs::path file = env.Root() / "site" / "page.html";
        vorlan::test::WriteFileBytes(file, "<html><head><style>.hot { color: red }</style></head><body>\r\n</body></html>\r\n");
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
    }
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::UserDataFolder = savedData_;
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    // Opens the editor by its menu command and runs `check` on it while it is shown.
    void WithEditor(const std::function<void(TFRM_MapEdt&)>& check) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* editor = dynamic_cast<TFRM_MapEdt*>(QApplication::activeModalWidget());
            if (editor) {
                check(*editor);
                ran = true;
                editor->reject();
            } else if (QApplication::activeModalWidget()) {
                QApplication::activeModalWidget()->close();
            }
        });
        QAction* a = window->Action("MainMenu_Wyswietl_Mapa");
        ASSERT_NE(a, nullptr);
        a->setEnabled(true);
        a->trigger();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> styleAsked;
    std::vector<std::string> classTags;

private:
    foundation::AnsiString savedData_;
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
};

TEST_F(ImageMapWindow, FourRulersFollowTheUnitsTheZoomTheMouseAndTheScrolling) {
    WithEditor([](TFRM_MapEdt& e) {
        e.DCGRP_Map->setCurrentWidget(e.DCBAR_Pic);
        TMapRuler* rulers[] = {e.RulerTop, e.RulerBottom, e.RulerLeft, e.RulerRight};
        for (TMapRuler* r : rulers) ASSERT_NE(r, nullptr);
        EXPECT_EQ(e.RulerTop->Orientation(), Qt::Horizontal);
        EXPECT_EQ(e.RulerBottom->Orientation(), Qt::Horizontal);
        EXPECT_EQ(e.RulerLeft->Orientation(), Qt::Vertical);
        EXPECT_EQ(e.RulerRight->Orientation(), Qt::Vertical);
        ASSERT_EQ(e.LST_RulUnits->count(), 4);
        EXPECT_EQ(e.LST_RulUnits->itemText(1), QString::fromUtf8("centymetry"));

        const struct {
            int index;
            TMapRuler::TUnit unit;
            const char* corner;
            double pixels;  // one unit at 100 %
        } units[] = {{0, TMapRuler::rulPixels, "px", 1.0},
                     {1, TMapRuler::rulCentimetres, "cm", 96 / 2.54},
                     {2, TMapRuler::rulMillimetres, "mm", 96 / 25.4},
                     {3, TMapRuler::rulInches, "in", 96.0}};
        for (const auto& u : units) {
            e.LST_RulUnits->setCurrentIndex(u.index);
            for (TMapRuler* r : rulers) {
                EXPECT_EQ(r->Units(), u.unit) << u.corner;
                EXPECT_NEAR(r->PixelsPerUnit(), u.pixels, 1e-9) << u.corner;
            }
            for (QLabel* corner : e.RulerCorners) EXPECT_EQ(corner->text(), u.corner);
        }

        // The zoom sets each ruler's scale; a unit grows with it.
        e.PictureWidth = 400;
        e.PictureHeight = 300;
        e.LST_Zoom->setCurrentIndex(2);  // x3
        for (TMapRuler* r : rulers) {
            EXPECT_EQ(r->Scale(), 300);
            EXPECT_NEAR(r->PixelsPerUnit(), 288.0, 1e-9);
        }

        // The hair lines follow the mouse over the surface: x on the top and bottom, y on
        // the sides.
        QMouseEvent move(QEvent::MouseMove, QPointF(123, 45), QPointF(123, 45), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(reinterpret_cast<QWidget*>(e.MAP_PaintBox), &move);
        EXPECT_EQ(e.RulerTop->HairLine(), 123);
        EXPECT_EQ(e.RulerBottom->HairLine(), 123);
        EXPECT_EQ(e.RulerLeft->HairLine(), 45);
        EXPECT_EQ(e.RulerRight->HairLine(), 45);

        // Scrolling the surface moves the rulers with it.
        QApplication::processEvents();
        e.SCR_Paint->horizontalScrollBar()->setValue(200);
        e.SCR_Paint->verticalScrollBar()->setValue(150);
        EXPECT_EQ(e.RulerTop->Offset(), e.SCR_Paint->horizontalScrollBar()->value());
        EXPECT_GT(e.RulerTop->Offset(), 0);
        EXPECT_EQ(e.RulerBottom->Offset(), e.RulerTop->Offset());
        EXPECT_EQ(e.RulerLeft->Offset(), e.SCR_Paint->verticalScrollBar()->value());
        EXPECT_GT(e.RulerRight->Offset(), 0);
    });
}

// The "..." buttons of the map and of an area: the inline style dialog on the field's
// style, the class chooser for MAP or AREA; what they give reaches the map and the area.
TEST_F(ImageMapWindow, StyleAndClassButtonsOfTheMapAndOfAnArea) {
    WithEditor([this](TFRM_MapEdt& e) {
        ASSERT_NE(e.BTN_Style, nullptr);
        ASSERT_NE(e.BTN_Class, nullptr);
        ASSERT_NE(e.BTN_Area_Style, nullptr);
        ASSERT_NE(e.BTN_Area_Class, nullptr);
        EXPECT_EQ(e.BTN_Style->text(), "...");
        e.EDT_Map_Style->setText("margin: 0");
        e.BTN_Style->click();
        ASSERT_EQ(styleAsked.size(), 1u);
        EXPECT_EQ(styleAsked[0], "margin: 0");
        EXPECT_EQ(e.EDT_Map_Style->text(), "color: #F00");
        EXPECT_EQ(e.Areas->Style, "color: #F00");
        e.BTN_Class->click();
        ASSERT_EQ(classTags.size(), 1u);
        EXPECT_EQ(classTags[0], "MAP");
        EXPECT_EQ(e.EDT_Map_Class->currentText(), "hot");
        EXPECT_EQ(e.Areas->Class, "hot");

        // An area drawn, then styled and classed.
        auto area = std::make_unique<dialogs::TMapArea>(dialogs::kShapeRect);
        area->Coords = {"1", "1", "20", "20"};
        area->Selected = true;
        e.Areas->Areas.push_back(std::move(area));
        e.RefreshAreaList(false);
        e.LST_Areas->setCurrentRow(0);
        e.DCGRP_Map->setCurrentWidget(e.DCBAR_AreaSettings);
        e.BTN_Area_Style->click();
        EXPECT_EQ(e.EDT_Area_Style->text(), "color: #F00");
        EXPECT_EQ(e.Areas->Areas[0]->Style, "color: #F00");
        e.BTN_Area_Class->click();
        ASSERT_EQ(classTags.size(), 2u);
        EXPECT_EQ(classTags[1], "AREA");
        EXPECT_EQ(e.Areas->Areas[0]->Class, "hot");
    });
}

} // namespace
