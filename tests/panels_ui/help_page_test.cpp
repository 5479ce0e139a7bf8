// The help page's browser: local pages shown without the files they refer to, the history,
// and the empty page.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "common/isolated_env.h"
#include "panels/ui/help_page.h"

namespace {

using panels::ui::THelpPage;

class HelpPage : public vorlan::test::IsolatedTest {};

TEST_F(HelpPage, LocalPageIsShownWithoutReadingOtherFiles) {
    const std::string folder = env.Root().string();
    vorlan::test::WriteFileBytes(folder + "/secret.txt", "TAJNE");
    vorlan::test::WriteFileBytes(folder + "/a.html",
                                 "<html><head><link rel=\"stylesheet\" href=\"secret.txt\"></head><body>"
                                 "<p>Strona A</p><img src=\"secret.txt\"><img src=\"file://" +
                                     folder + "/secret.txt\"><script>document.write('JS')</script></body></html>");
    THelpPage page;
    page.Navigate(QString::fromStdString(folder + "/a.html"));
    EXPECT_TRUE(page.HelpBrowser->toPlainText().contains("Strona A"));
    EXPECT_FALSE(page.HelpBrowser->toPlainText().contains("JS"));
    for (const QUrl& u : {QUrl("secret.txt"), QUrl::fromLocalFile(QString::fromStdString(folder + "/secret.txt"))})
        for (int type : {QTextDocument::ImageResource, QTextDocument::StyleSheetResource, QTextDocument::HtmlResource})
            EXPECT_FALSE(page.HelpBrowser->loadResource(type, u).isValid()) << u.toString().toStdString();
    EXPECT_EQ(page.HelpBrowser->focusPolicy(), Qt::NoFocus);
}

TEST_F(HelpPage, BackAndForwardFollowTheHistory) {
    const std::string folder = env.Root().string();
    vorlan::test::WriteFileBytes(folder + "/a.html", "<p>A</p>");
    vorlan::test::WriteFileBytes(folder + "/b.html", "<p>B</p>");
    THelpPage page;
    page.GoBack();  // nothing before the first page
    page.Navigate(QString::fromStdString(folder + "/a.html"));
    page.Navigate("about:blank");
    EXPECT_TRUE(page.HelpBrowser->toPlainText().isEmpty());
    page.Navigate(QUrl::fromLocalFile(QString::fromStdString(folder + "/b.html")).toString());
    EXPECT_EQ(page.HelpBrowser->toPlainText(), "B");
    page.GoBack();
    page.GoBack();
    EXPECT_EQ(page.HelpBrowser->toPlainText(), "A");
    page.GoBack();
    EXPECT_EQ(page.HelpBrowser->toPlainText(), "A");
    page.GoForward();
    page.GoForward();
    EXPECT_EQ(page.HelpBrowser->toPlainText(), "B");
    page.CreateHelpOnlineMenu();  // without a main window: nothing to copy, no harm
}

} // namespace
