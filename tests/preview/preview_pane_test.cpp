// The preview pane on a real browser engine, offscreen: edits reload it after the delay,
// the manual refresh reloads it with the automatic one off, device profiles size it.
#include <filesystem>
#include <functional>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QScrollArea>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

#include "wait_for.h"

#include "app/data_module.h"
#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;

using preview_test::WaitFor;

QString RunScript(QWidget* view, const QString& script) {
    QString result;
    bool done = false;
    app::WebEngine().RunJavaScript(view, script, false, [&](const QVariant& v) {
        result = v.toString();
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

class PreviewPane : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        // The pane shows copies of the edited text (the previews that save are tested apart).
        foundation::PreviewTemp = true;
        vorlan::test::WriteFileBytes(site / "page.html", "<html><head></head><body><p id=t>pierwszy</p></body></html>");
        vorlan::test::WriteFileBytes(site / "pic.css", "p { color: rgb(1, 2, 3) }");
        ASSERT_TRUE(docs().OpenDocument((site / "page.html").string(), true));
        index = docs().IndexOfFile((site / "page.html").string());
        pane = std::make_unique<app::TPreviewPane>(nullptr, nullptr);
        pane->resize(900, 700);
        app::WebEngine().OnLoadFinished(pane->Browser(), pane.get(), [this](bool ok) {
            if (ok && app::WebEngine().Url(pane->Browser()).toString() != "about:blank") ++loads;
        });
        pane->show();
        pane->RefreshDynamicPreview(false);
        ASSERT_TRUE(WaitFor([this] { return loads == 1; }));
    }
    void TearDown() override {
        pane.reset();
        for (int i = docs().GetCount() - 1; i >= 0; --i) docs().CloseDocument(i, true);
    }
    static documents::TFileObjects& docs() { return documents::FileObjects(); }
    QString Paragraph() { return RunScript(pane->Browser(), "document.getElementById('t').textContent"); }
    void Edit(const char* text) {
        // Internal text is ANSI; the copy is written in the encoding the page declares.
        docs().SetText(index,
                       platform::Utf8ToAnsi(std::string("<html><head><meta charset=\"utf-8\"><link rel=stylesheet href=pic.css>"
                                                        "</head><body><p id=t>") +
                                            text + "</p></body></html>"),
                       false);
    }

    fs::path site = env.Root() / "site";
    int index = -1;
    int loads = 0;
    std::unique_ptr<app::TPreviewPane> pane;
};

// The view's own menu names its items in the interface language (Polish here), the ones
// Qt's translation leaves in English too.
TEST_F(PreviewPane, TheViewsMenuSpeaksTheInterfaceLanguage) {
    QStringList texts;
    for (const QAction* action : pane->Browser()->findChildren<QAction*>()) texts << action->text();
    for (const char* polish : {"Zapisz stronę", "Pokaż źródło strony"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(polish))) << polish << " not in: " << texts.join(", ").toStdString();
}

TEST_F(PreviewPane, AnEditReloadsThePaneAfterTheDelayWithoutSavingTheDocument) {
    EXPECT_EQ(Paragraph(), "pierwszy");
    foundation::Dyn_preview_delay = 300;
    app::TDataMod data;
    data.Hooks().previewVisible = [this] { return pane->isVisible(); };
    data.Hooks().refreshDynamicPreview = [this] { pane->RefreshDynamicPreview(false); };
    Edit("drugi ąę");
    data.RestartPreviewTimer();
    EXPECT_EQ(loads, 1);  // not before the delay
    ASSERT_TRUE(WaitFor([this] { return loads == 2; }));
    EXPECT_EQ(Paragraph(), QString::fromUtf8("drugi ąę"));
    // The page's relative links work from the copy.
    EXPECT_EQ(RunScript(pane->Browser(), "getComputedStyle(document.getElementById('t')).color"), "rgb(1, 2, 3)");
    EXPECT_EQ(vorlan::test::ReadFileBytes(site / "page.html"), "<html><head></head><body><p id=t>pierwszy</p></body></html>");
    EXPECT_TRUE(docs().IsModified(index));
    // The address box names the document, not its copy.
    EXPECT_EQ(pane->AddressBox()->text().toStdString(), (site / "page.html").string());
}

TEST_F(PreviewPane, TheManualRefreshReloadsWithTheAutomaticOneOff) {
    // Five seconds or more switch the refresh while typing off.
    foundation::Dyn_preview_delay = 5000;
    app::TDataMod data;
    data.Hooks().previewVisible = [this] { return pane->isVisible(); };
    data.Hooks().refreshDynamicPreview = [this] { pane->RefreshDynamicPreview(false); };
    Edit("trzeci");
    data.RestartPreviewTimer();
    data.Timer_PreviewTimer();  // the timer's own run does nothing
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Paragraph(), "pierwszy");
    pane->RefreshDynamicPreview(false);  // Ctrl+Y
    ASSERT_TRUE(WaitFor([this] { return loads == 2; }));
    EXPECT_EQ(Paragraph(), "trzeci");
    // Again with nothing changed: the same page reloads.
    pane->RefreshDynamicPreview(false);
    EXPECT_TRUE(WaitFor([this] { return loads == 3; }));
}

TEST_F(PreviewPane, DeviceProfilesSizeTheBrowser) {
    pane->ApplyPreviewWidth("Galaxy S5");
    WaitFor([this] { return loads >= 2; });
    EXPECT_EQ(pane->Browser()->size(), QSize(360, 640));
    // The button names the preset, the label adds the screen size: no word twice.
    EXPECT_EQ(pane->WidthButton()->text().toStdString(), "Galaxy S5");
    EXPECT_EQ(pane->WidthLabel()->text().toStdString(), "  (360x640 px)  ");
    EXPECT_EQ(RunScript(pane->Browser(), "String(window.innerWidth)"), "360");

    pane->ApplyPreviewWidth("1024 px");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->Browser()->width(), 1024);
    EXPECT_EQ(pane->WidthButton()->text().toStdString(), "1024 px");
    EXPECT_EQ(pane->WidthLabel()->text().toStdString(), "");

    // Without rulers the browser takes the whole device size.
    pane->SetRulerUnit(-1);
    pane->ApplyPreviewWidth("iPhone 4");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->BrowserPanel()->size(), QSize(320, 480));

    pane->ApplyPreviewWidth("dostosowana");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->WidthButton()->text().toStdString(), "dostosowana");
    EXPECT_EQ(pane->WidthLabel()->text().toStdString(), "");
    auto* scroll = pane->findChild<QScrollArea*>("SCB_DynBrowser");
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->widgetResizable());
}

TEST_F(PreviewPane, TheAddressBoxNavigates) {
    vorlan::test::WriteFileBytes(site / "other.html", "<html><body><p id=t>inna</p></body></html>");
    pane->AddressBox()->setText(QString::fromStdString((site / "other.html").string()));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pane->AddressBox(), &enter);
    ASSERT_TRUE(WaitFor([this] { return loads == 2; }));
    EXPECT_EQ(Paragraph(), "inna");
}

TEST_F(PreviewPane, TheRulersHairLinesFollowTheMouseOverThePage) {
    pane->SetRulerUnit(1);  // centimetres
    QCoreApplication::processEvents();
    // The engine draws the page in a child widget of the view.
    QWidget* page = nullptr;
    for (QWidget* child : pane->Browser()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) page = child;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->mapTo(pane->Browser(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(pane->HorizontalRuler()->HairLine(), -1);
    for (const QPoint at : {QPoint(50, 30), QPoint(7, 120), QPoint(300, 2)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(page->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(page, &move);
        // The rulers start where the page starts.
        EXPECT_EQ(pane->HorizontalRuler()->HairLine(), at.x());
        EXPECT_EQ(pane->VerticalRuler()->HairLine(), at.y());
    }
}

} // namespace
