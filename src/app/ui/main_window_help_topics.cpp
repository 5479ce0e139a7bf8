// The Help menu's topics (TMainFormx), the maker's pages and the new-version check with its bar
// (the about box and the tips live apart).
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "app/maker_pages.h"
#include "app/version_check.h"
#include "foundation/dates.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"

namespace app {

namespace {

// The new-version bar PNL_NewVersion: made the first time it is shown, so that a layout
// stored while it was visible does not bring it back at the next start.
class TNewVersionBar : public QObject, public foundation::NewVersionBanner {
public:
    // The window is the QObject parent, so it deletes this object. Construction only reads the
    // last dismissed version and registers the object as the application's banner; no toolbar
    // exists yet.
    explicit TNewVersionBar(QMainWindow* window)
        : QObject(window), window_(window),
          dismissed_(foundation::ReadSettingInteger("Main", "ShowUpdateIfVersionHigher", 0)) {
        foundation::SetNewVersionBanner(this);
    }
    // Takes the registration back, because the banner code would otherwise keep a pointer to a
    // destroyed object.
    ~TNewVersionBar() override { foundation::SetNewVersionBanner(nullptr); }

    // Tests isHidden rather than isVisible: a bar that was shown still counts while its window is
    // minimised or not on screen. Before the first Show there is no bar and the answer is false.
    bool IsVisible() const override { return bar_ && !bar_->isHidden(); }
    int DismissedVersion() const override { return dismissed_; }
    void Show(const foundation::AnsiString& text, std::uint32_t panelColor, std::uint32_t textColor) override {
        if (!bar_) Create();
        // Colours arrive with red in the lowest byte, while the style sheet needs #rrggbb. For
        // 0x0080FF red is 0xFF, green 0x80 and blue 0, which gives "#ff8000".
        auto colour = [](std::uint32_t bgr) {
            return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                          static_cast<int>((bgr >> 16) & 0xFF)).name();
        };
        // The selector names the toolbar itself, so the background does not spread to the buttons
        // inside it. It depends on the object name set in Create.
        bar_->setStyleSheet(QString("QToolBar#PNL_NewVersion { background: %1; }").arg(colour(panelColor)));
        LBL_VersionInfo->setStyleSheet(QString("color: %1; font-weight: bold;").arg(colour(textColor)));
        LBL_VersionInfo->setText(platform::AnsiToQStringDecodingRefs(text));
        bar_->show();
    }
    // The latest version learned by the last check (kept when the bar is closed).
    int latest = 0;

private:
    void Create() {
        bar_ = new QToolBar(window_);
        bar_->setObjectName("PNL_NewVersion");
        bar_->setMovable(false);
        bar_->setFloatable(false);
        // Qt lists toolbars in the main window's context menu through this action. Hiding it keeps
        // the bar out of that menu, so it is closed with its own button.
        bar_->toggleViewAction()->setVisible(false);
        LBL_VersionInfo = new QLabel(bar_);
        LBL_VersionInfo->setObjectName("LBL_VersionInfo");
        auto* download = new QPushButton(Q("Pobierz"), bar_);
        download->setObjectName("BTN_DownloadNewVersion");
        auto* hide = new QPushButton(Q("Zamknij"), bar_);
        hide->setObjectName("BTN_HideNewVersion");
        bar_->addWidget(LBL_VersionInfo);
        bar_->addWidget(download);
        bar_->addWidget(hide);
        // The break goes in before the bar, which puts it on a row of its own below the other top
        // toolbars.
        window_->addToolBarBreak(Qt::TopToolBarArea);
        window_->addToolBar(Qt::TopToolBarArea, bar_);
        connect(download, &QPushButton::clicked, this, [] { foundation::OpenWebAddress(MakerPageUrl("appdownload")); });
        // Shown again only for a still newer version.
        connect(hide, &QPushButton::clicked, this, [this] {
            bar_->hide();
            // The version is remembered in the object and in the settings, so the dismissal holds
            // for this run and after a restart.
            dismissed_ = latest;
            foundation::WriteSettingInteger("Main", "ShowUpdateIfVersionHigher", dismissed_);
        });
    }

    QMainWindow* window_;
    // Null until the first Show, as is the label; both are created together and belong to the
    // window's widget tree.
    QToolBar* bar_ = nullptr;
    QLabel* LBL_VersionInfo = nullptr;
    int dismissed_;
};

// Puts a, then b, in place of the first "%s" still found. "%s / %s" with "2" and "1" becomes "2 /
// 1". With a single placeholder the loop stops before b is used, so b can be left out.
std::string Filled(const char* utf8, const std::string& a, const std::string& b = {}) {
    std::string text = utf8;
    for (const std::string* value : {&a, &b}) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *value);
    }
    return text;
}

} // namespace

void TMainFormx::InstallHelpTopicHandlers() {
    handlers_["MainMenu_Pomoc_Pomoc"] = [] { foundation::OpenWebAddress(MakerPageUrl("docs", 0)); };
    // The help topics (1010 toolbars and menus, 1500 the editor) wait for the help viewer.
    handlers_["ACT_VorlanOnline"] = [] { foundation::OpenWebAddress(MakerPageUrl("page")); };
    handlers_["TBItem4"] = [] { foundation::OpenWebAddress(MakerPageUrl("support")); };
    handlers_["TBItem5"] = [] { foundation::OpenWebAddress(ArticlesPageUrl()); };

    // The bar belongs to the window and so outlives any single run of the handler, which is why
    // capturing the bare pointer works.
    auto* bar = new TNewVersionBar(this);
    handlers_["MMNU_Help_Update"] = [this, bar] {
        // The first call fetches the version source, the second asks it. With no answer the
        // command ends without a message.
        const std::optional<int> latest = GetLatestVersionSource()();
        if (!latest) return;
        const std::string own = foundation::FormatVersionNumber(foundation::kProgramVersionNumber);
        if (*latest > foundation::kProgramVersionNumber) {
            // Must be set before the banner is shown, since the bar's close button stores this
            // value as the dismissed version.
            bar->latest = *latest;
            foundation::ShowNewVersionBanner(*latest);
            const std::string text =
                Filled("Jest już dostępna nowa wersja programu o numerze %s. Posiadasz wersję o numerze %s.",
                       foundation::FormatVersionNumber(*latest), own);
            // Only answer 1 opens the download page; any other leaves just the banner.
            if (foundation::AskTaskDialog("Informacja", "Dostępna jest nowa wersja programu!",
                                          text + "\r\n\r\nCzy chcesz pobrać najnowszą wersję?", foundation::kAskYesNo, {},
                                          {}, this) == 1)
                foundation::OpenWebAddress(MakerPageUrl("appdownload"));
        } else {
            // Reached when the latest version is equal to or lower than the running one, so a
            // newer local build also gets this message.
            foundation::ShowTaskDialog(
                foundation::kMsgInformation, "Informacja", "Sprawdzanie dostępności nowej wersji",
                Filled("Posiadasz zainstalowaną wersję %s. Jest to najnowsza dostępna aktualnie wersja.", own), {}, {},
                this);
        }
    };
}

} // namespace app
