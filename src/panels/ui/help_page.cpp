#include "panels/ui/help_page.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/main_window.h"
#include "foundation/ui/help_topics.h"
#include "panels/ui/bottom_panel.h"

namespace panels::ui {

namespace {

QPointer<THelpPage>& Page() {
    static QPointer<THelpPage> page;
    return page;
}

QString QU(const char* utf8) { return QString::fromUtf8(utf8); }

bool IsWebAddress(const QString& address) {
    return address.startsWith("http://", Qt::CaseInsensitive) || address.startsWith("https://", Qt::CaseInsensitive);
}

} // namespace

TBottomBrowser::TBottomBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFocusPolicy(Qt::NoFocus);
}

QVariant TBottomBrowser::loadResource(int, const QUrl&) { return {}; }

THelpPage::THelpPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OBAR_Help");
    Page() = this;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TBT_HelpPrev_TB = new QToolBar(this);
    TBT_HelpPrev_TB->setObjectName("TBT_HelpPrev_TB");
    auto item = [this](const char* name, const char* caption, const char* icon) {
        QAction* a = TBT_HelpPrev_TB->addAction(QIcon::fromTheme(icon), QU(caption));
        a->setObjectName(name);
        a->setToolTip(QU(caption));
        return a;
    };
    TBItem4 = item("TBItem4", "Poprzednia strona", "go-previous");
    TBItem3 = item("TBItem3", "Następna strona", "go-next");
    TBItem6 = item("TBItem6", "Otworzenie bieżącej w zewnętrznym oknie", "web-browser");
    SEP_DP_OnlineHelp = TBT_HelpPrev_TB->addSeparator();
    SEP_DP_OnlineHelp->setObjectName("SEP_DP_OnlineHelp");
    TBT_HelpPrev_TB->addSeparator()->setObjectName("TBSeparatorItem18");
    PMNU_Online_Help = new QMenu(QU("Pomoc online"), this);
    PMNU_Online_Help->setObjectName("PMNU_Online_Help");
    PMNU_Online_Help->menuAction()->setIcon(QIcon::fromTheme("help-browser"));
    TBT_HelpPrev_TB->addAction(PMNU_Online_Help->menuAction());
    if (auto* button = qobject_cast<QToolButton*>(TBT_HelpPrev_TB->widgetForAction(PMNU_Online_Help->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    connect(TBItem4, &QAction::triggered, this, [this] { GoBack(); });
    connect(TBItem3, &QAction::triggered, this, [this] { GoForward(); });
    connect(TBItem6, &QAction::triggered, this, [this] { OpenExternally(); });
    column->addWidget(TBT_HelpPrev_TB);
    HelpBrowser = new TBottomBrowser(this);
    HelpBrowser->setObjectName("PNL_AreaForMSIE");
    column->addWidget(HelpBrowser, 1);
    network_ = new QNetworkAccessManager(this);
    connect(HelpBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.scheme().isEmpty() && link.hasFragment() && link.path().isEmpty()) {
            HelpBrowser->scrollToAnchor(link.fragment());
            return;
        }
        // Links of a page lead to the web; a page cannot send the browser to local files.
        if (IsWebAddress(link.toString())) foundation::OpenWebAddress(link.toString().toStdString());
    });
    CreateHelpOnlineMenu();
}

QString THelpPage::CurrentAddress() const { return current_; }

void THelpPage::Navigate(const QString& address) { Show(address, true); }

void THelpPage::Show(const QString& address, bool record) {
    focusBefore_ = QApplication::focusWidget();
    if (record) {
        while (history_.size() > position_ + 1) history_.removeLast();
        history_.append(address);
        position_ = static_cast<int>(history_.size()) - 1;
    }
    current_ = address;
    if (address.isEmpty() || address == "about:blank") {
        HelpBrowser->clear();
        return;
    }
    if (IsWebAddress(address)) {
        QNetworkRequest request{QUrl(address)};
        request.setTransferTimeout(30000);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = network_->get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
            reply->deleteLater();
            if (current_ != address) return;  // another page was asked for meanwhile
            if (reply->error() != QNetworkReply::NoError)
                HelpBrowser->setPlainText(reply->errorString());
            else {
                HelpBrowser->document()->setBaseUrl(reply->url());
                HelpBrowser->setHtml(QString::fromUtf8(reply->readAll()));
            }
            Loaded();
        });
        return;
    }
    const QUrl url(address);
    const QString path = url.isLocalFile() ? url.toLocalFile() : address;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HelpBrowser->setPlainText(file.errorString());
        return;
    }
    HelpBrowser->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + "/"));
    HelpBrowser->setHtml(QString::fromUtf8(file.readAll()));
    Loaded();
}

// The caret stays in the document: the browser takes no focus (see its policy), and the
// one who had it before the page was shown gets it back.
void THelpPage::Loaded() {
    if (focusBefore_ && !focusBefore_->hasFocus()) focusBefore_->setFocus();
}

void THelpPage::GoBack() {
    if (position_ <= 0) return;
    --position_;
    Show(history_[position_], false);
}

void THelpPage::GoForward() {
    if (position_ + 1 >= history_.size()) return;
    ++position_;
    Show(history_[position_], false);
}

void THelpPage::OpenExternally() {
    if (IsWebAddress(current_)) foundation::OpenWebAddress(current_.toStdString());
}

void THelpPage::CreateHelpOnlineMenu() {
    if (!PMNU_Online_Help->isEmpty()) return;
    app::TMainFormx* window = DownPanelsWindow();
    if (!window) return;
    for (QMenu* help : window->menuBar()->findChildren<QMenu*>("MainMenu_Pomoc"))
        for (QAction* a : help->actions())
            if (a->menu() && a->menu()->objectName().contains("MNU_OnlineHelp_ITEM_")) PMNU_Online_Help->addAction(a);
}

THelpPage* HelpPage() { return Page(); }

void RegisterHelpPage() {
    RegisterDownPanelPage(tabHelp, [](TDownPanels_Frame& frame) -> QWidget* { return new THelpPage(&frame); });
}

void ShowInBottomBrowser(const QString& address) {
    if (!ShowBottomPanelPage(tabHelp)) return;
    if (THelpPage* page = HelpPage()) page->Navigate(address);
}

} // namespace panels::ui
