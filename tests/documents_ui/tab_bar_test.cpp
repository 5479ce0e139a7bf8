// The document tab bar and the document order dialog follow the document list: opening,
// closing, dragging a tab (offscreen mouse events), the dialog's moves and sorting; the
// mouse actions on the bar; caption shortening.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/ui/document_order_dialog.h"
#include "documents/ui/document_tab_bar.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace documents::test {
namespace {

namespace fs = std::filesystem;

// Runs a tab bar and a document list side by side and checks that they stay in step. The fixture
// attaches one bar to one list. Tests then change either side, through list calls, synthetic mouse
// events or the order dialog's buttons, and compare the tab captions with the file names in the
// list. Documents are real files written below the isolated root. Events go to the inner tab
// widget that the bar exposes, so mouse positions are in that widget's coordinates.
class TabBarTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        foundation::ResetGlobalOptionsToDefaults();
        // Questions asked through this hook get mrNo at once, so no test waits for a user.
        SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return mrNo; });
        bar = std::make_unique<TTBTab>(list);
        bar->resize(900, 40);
        bar->AttachToList();
        bar->show();
    }
    void TearDown() override
    {
        // The bar goes first, while the list it was attached to still exists. A test that has
        // already reset it loses nothing, since resetting an empty pointer does nothing.
        bar.reset();
        SetQuestionHook({});
    }
    void Open(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            const fs::path path = env.Root() / name;
            // The name doubles as the content, so each file is non-empty and differs from the
            // others.
            vorlan::test::WriteFileBytes(path, name);
            // A failed ASSERT leaves only this helper; the calling test carries on with fewer
            // documents.
            ASSERT_TRUE(list.OpenDocument(platform::NativeToAnsiPath(path.string()), true));
        }
    }
    // The captions of the tabs, and the names of the documents, in order.
    std::vector<std::string> TabTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < bar->TabSet()->count(); ++i)
            texts.push_back(bar->TabSet()->tabText(i).toStdString());
        return texts;
    }
    std::vector<std::string> DocNames() const
    {
        std::vector<std::string> names;
        // The files are opened by full path while the tabs show bare names, so the folder is
        // stripped. An untitled document has no folder and passes through unchanged.
        for (int i = 0; i < list.GetCount(); ++i)
            names.push_back(fs::path(list.GetFileName(i)).filename().string());
        return names;
    }
    // Button is the one that caused the event and held the state after it: a move has no button
    // but Left held, a release has Left as button and nothing held.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* target = bar->TabSet();
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent returns after the handlers have run, so tests can check the result at once and
        // the event may live on the stack.
        QApplication::sendEvent(target, &event);
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const QPoint middle = (from + to) / 2;
        Mouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Read from the current layout at each call; a point kept across a reorder or a close may lie
    // on another tab.
    QPoint TabCentre(int index) const { return bar->TabSet()->tabRect(index).center(); }

    // Declared before the bar so that it is destroyed after it.
    TFileObjects list;
    std::unique_ptr<TTBTab> bar;
};

TEST_F(TabBarTest, TabsFollowOpeningClosingAndTheCurrentDocument)
{
    Open({"a.html", "b.html", "c.html"});
    EXPECT_EQ(TabTexts(), DocNames());
    EXPECT_EQ(bar->Tabs().GetTabIndex(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->TabImage(i), kTabIconLocalSaved);

    // The icon is checked only after the explicit notification, which makes the bar look at the
    // document's state again.
    list.SetText(1, "changed", false);
    list.NotifyListChanged();
    EXPECT_EQ(bar->TabImage(1), kTabIconLocalModified);

    bar->TabSet()->setCurrentIndex(0);  // the user picks a tab
    EXPECT_EQ(list.GetActiveIndex(), 0);
    list.CloseDocument(0, false);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"b.html", "c.html"}));
    // Compared with the list instead of a fixed number, so the test does not settle which document
    // becomes active after a close.
    EXPECT_EQ(bar->Tabs().GetTabIndex(), list.GetActiveIndex());
    list.CloseAllDocuments();
    EXPECT_EQ(bar->Tabs().TabCount(), 0);
    EXPECT_EQ(bar->Tabs().GetTabIndex(), -1);

    // The list outlives the bar and goes on reporting its changes.
    bar.reset();
    EXPECT_TRUE(list.NewDocument());
}

TEST_F(TabBarTest, DraggingATabMovesItsDocument)
{
    Open({"a.html", "b.html", "c.html", "d.html"});
    // The dragged document takes the index of the tab it is dropped on and those between shift
    // left: a.html goes from 0 to 2, b and c become 0 and 1, d stays at 3.
    Drag(TabCentre(0), TabCentre(2));
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"b.html", "c.html", "a.html", "d.html"}));
    EXPECT_EQ(TabTexts(), DocNames());
    EXPECT_EQ(list.GetActiveIndex(), 2);
    EXPECT_EQ(bar->Tabs().GetTabIndex(), 2);

    struct Case {
        const char* what;
        QPoint from, to;
    };
    const QRect last = bar->TabSet()->tabRect(3);
    // The points are computed once, before the loop. They stay valid because each case must leave
    // the order as it was.
    const Case still[] = {
        {"a move under the drag distance", TabCentre(3), TabCentre(3) + QPoint(-12, 0)},
        {"a drop beside the tabs", TabCentre(3), QPoint(last.right() + 60, last.center().y())},
        {"a drop on its own place", TabCentre(1), TabCentre(1) + QPoint(0, 0)},
    };
    for (const Case& c : still) {
        const std::vector<std::string> before = DocNames();
        Drag(c.from, c.to);
        EXPECT_EQ(DocNames(), before) << c.what;
        EXPECT_EQ(TabTexts(), before) << c.what;
    }
}

TEST_F(TabBarTest, MouseButtonsOnTheBar)
{
    // Near the right end of the 900 pixel bar, beyond the few short tabs used here.
    const QPoint empty(880, 10);
    Mouse(QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list.GetCount(), 0) << "with no document open a click does nothing";

    Open({"a.html", "b.html"});
    Mouse(QEvent::MouseButtonPress, QPoint(880, TabCentre(0).y()), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(880, TabCentre(0).y()), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(list.GetCount(), 3) << "a left click beside the tabs opens a new document";
    EXPECT_EQ(list.GetFileName(2), kUntitledName);
    EXPECT_EQ(bar->Tabs().TabCount(), 3);

    Mouse(QEvent::MouseButtonPress, QPoint(880, TabCentre(0).y()), Qt::RightButton, Qt::RightButton);
    // -1 stands for a right click that hit no tab.
    EXPECT_EQ(bar->RmbClickedTabIndex(), -1);
    Mouse(QEvent::MouseButtonPress, TabCentre(1), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(bar->RmbClickedTabIndex(), 1);

    // The press alone closes the tab; no release is sent.
    Mouse(QEvent::MouseButtonPress, TabCentre(0), Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"b.html", "[bez_nazwy]"}));
    EXPECT_EQ(TabTexts().size(), 2u);

    EXPECT_NE(bar->HintForTab(0).indexOf("Rozmiar: "), -1);
    EXPECT_NE(bar->HintForTab(0).indexOf(QString::fromUtf8("Liczba zadań: 0")), -1);
}

TEST_F(TabBarTest, CaptionsAreCutToHalfTheBarAndCloseButtonsFollowTheSetting)
{
    bar->resize(300, 40);
    const QString fits = "short.html";
    EXPECT_EQ(bar->ShortCaption(fits), fits);
    const QString longName(200, QChar('x'));
    const QString cut = bar->ShortCaption(longName);
    EXPECT_TRUE(cut.endsWith("..."));
    // Half of 300 is 150, and 50 of that is kept back, so the text before the dots may take at
    // most 100 pixels.
    EXPECT_LE(bar->TabSet()->fontMetrics().horizontalAdvance(cut.chopped(3)) + 50, 150);
    bar->setMinimumSize(1, 1);  // below what the layout would allow
    bar->resize(20, 40);
    // Half of 20 is 10, less than the 50 kept back, so no character fits.
    EXPECT_EQ(bar->ShortCaption(longName), "...") << "a very narrow bar ends in the dots alone";

    Open({"a.html"});
    EXPECT_TRUE(bar->TabSet()->tabsClosable());
    foundation::WriteSettingBool("Editor", "ShowCloseButtonOnTabs", false);
    // The changed setting is checked after a rebuild of the tabs.
    bar->RebuildTabs();
    EXPECT_FALSE(bar->TabSet()->tabsClosable());
}

TEST_F(TabBarTest, TheOrderDialogMovesAndSortsDocumentsAndTabs)
{
    Open({"c.html", "a.html", "b.html"});
    TDocOrderDlg dialog(list);
    QTreeWidget& rows = *dialog.LST_DocsOrder;
    ASSERT_EQ(rows.topLevelItemCount(), 3);
    rows.setCurrentItem(rows.topLevelItem(0));
    EXPECT_EQ(list.GetActiveIndex(), 0) << "selecting a row makes its document active";
    dialog.BTN_MoveDown->click();
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"a.html", "c.html", "b.html"}));
    EXPECT_EQ(TabTexts(), DocNames());
    EXPECT_EQ(rows.topLevelItem(1)->text(0), "c.html");
    EXPECT_EQ(rows.topLevelItem(1)->text(3), "1");
    // Works only if the selection followed c.html down to row 1. Had it stayed on row 0, both
    // clicks would do nothing and the order would remain a, c, b.
    dialog.BTN_MoveUp->click();
    dialog.BTN_MoveUp->click();  // already first: nothing
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"c.html", "a.html", "b.html"}));

    dialog.BTN_Sort->click();
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"a.html", "b.html", "c.html"}));
    EXPECT_EQ(TabTexts(), DocNames());
    EXPECT_EQ(rows.topLevelItem(0)->text(0), "a.html");
    // Moves and sorting reach the list at each click, so this button has nothing left to apply.
    dialog.Przycisk_Anuluj->click();
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"a.html", "b.html", "c.html"})) << "closing undoes nothing";
}

} // namespace
} // namespace documents::test
