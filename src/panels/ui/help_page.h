// The help page of the bottom panel: a small browser for documentation and for the answer
// pages of the online validators, with back and forward, opening the page in the desktop's
// browser, and a copy of the main window's online-help menu. Pages are shown without
// scripts and without reading other local files than the page itself.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

class QAction;
class QMenu;
class QNetworkAccessManager;
class QToolBar;

namespace panels::ui {

// Shows the page and nothing else: images, style sheets and frames of local files are not
// read, remote ones are not fetched.
class TBottomBrowser : public QTextBrowser {
public:
    explicit TBottomBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class THelpPage : public QWidget {
public:
    explicit THelpPage(QWidget* parent = nullptr);

    QToolBar* TBT_HelpPrev_TB = nullptr;
    QAction* TBItem4 = nullptr;  // back
    QAction* TBItem3 = nullptr;  // forward
    QAction* TBItem6 = nullptr;  // open in the desktop's browser
    QAction* SEP_DP_OnlineHelp = nullptr;
    QMenu* PMNU_Online_Help = nullptr;
    TBottomBrowser* HelpBrowser = nullptr;

    // A local file (path or file: address) or a web address; "about:blank" empties it.
    void Navigate(const QString& address);
    QString CurrentAddress() const;
    void GoBack();
    void GoForward();
    void OpenExternally();
    // Copies the online-help submenus of the main window's Help menu (once).
    void CreateHelpOnlineMenu();

private:
    void Show(const QString& address, bool record);
    void Loaded();
    QStringList history_;
    int position_ = -1;
    QString current_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QWidget> focusBefore_;
};

THelpPage* HelpPage();
void RegisterHelpPage();

// Shows the address in the bottom panel's browser, on its tab.
void ShowInBottomBrowser(const QString& address);

} // namespace panels::ui
