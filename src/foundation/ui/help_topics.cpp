// Help topics (the documentation redirect page of a context number), web addresses
// handed to the browser, and the online help submenus of the Help menu.
#include "foundation/ui/help_topics.h"
#include "foundation/ui_language.h"

#include <chrono>
#include <random>

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/error.h"

namespace foundation {

namespace {

// The maker's documentation redirect (host and bundle identifier are this program's).
constexpr const char* kHelpRedirect = "https://help.vorlan-editor.net/rd.php";
constexpr const char* kBundleId = "net.vorlan-editor.v6";

HelpTopicHook& TopicHook() {
    static HelpTopicHook hook;
    return hook;
}
BrowserHook& Browser() {
    static BrowserHook hook;
    return hook;
}

QString U(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A menu item that opens its address (kept as its hint, as the menu shows it).
QAction* LinkItem(QMenu* menu, const std::string& name, const std::string& url) {
    QAction* item = menu->addAction(U(name));
    item->setStatusTip(U(url.empty() ? name : url));
    item->setToolTip(item->statusTip());
    if (!url.empty()) QObject::connect(item, &QAction::triggered, menu, [url] { OpenWebAddress(url); });
    return item;
}

std::string WithAddress(const char* utf8, const std::string& url) {
    std::string text = utf8;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, url);
    return text;
}

// The warnings of a target handed to the desktop's opener, "%s" standing for the target.
struct TOpenerTexts {
    const char* noOpener;   // xdg-open is missing
    const char* noProgram;  // xdg-open found no program for the target
    const char* notStarted; // xdg-open could not be started
};

const TOpenerTexts& TextsOf(TDesktopTarget kind) {
    static const TOpenerTexts page = {
        "Nie można otworzyć adresu %s: brak programu xdg-open (pakiet xdg-utils), który przekazuje "
        "adresy przeglądarce internetowej.",
        "Nie można otworzyć adresu %s: program xdg-open nie znalazł przeglądarki internetowej. "
        "Zainstaluj przeglądarkę i ustaw ją jako domyślną.",
        "Nie można otworzyć adresu %s: nie udało się uruchomić programu xdg-open."};
    static const TOpenerTexts mail = {
        "Nie można wysłać wiadomości e-mail: brak programu xdg-open (pakiet xdg-utils), który przekazuje "
        "adresy programowi pocztowemu.",
        "Nie można wysłać wiadomości e-mail: program xdg-open nie znalazł programu pocztowego. "
        "Zainstaluj program pocztowy i ustaw go jako domyślny.",
        "Nie można wysłać wiadomości e-mail: nie udało się uruchomić programu xdg-open."};
    return kind == TDesktopTarget::Mail ? mail : page;
}

// Without a program that hands the target on nothing would show: the user is told which
// one is missing instead.
void ReportNoProgram(const char* utf8, const std::string& target) {
    ShowMessageDlg(kMsgWarning, "Uwaga!", WithAddress(utf8, target));
}

} // namespace

// The desktop's opener (xdg-open) is watched until it ends, as it learns only then whether
// a program took the target; it is never ended by the program, since a program it started
// may live on after it.
bool OpenWithDesktop(const std::string& target, TDesktopTarget kind) {
    const TOpenerTexts& texts = TextsOf(kind);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)))) return true;
        ReportNoProgram(texts.noOpener, target);
        return false;
    }
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromStdString(target)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, target, &texts](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) return;
        ReportNoProgram(texts.noProgram, target);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, target, &texts](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        ReportNoProgram(texts.notStarted, target);
    });
    process->start();
    return true;
}

namespace {

std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? std::string() : it->get<std::string>();
}

} // namespace

void SetHelpTopicHook(HelpTopicHook hook) { TopicHook() = std::move(hook); }

void OpenHelpTopic(int topic) {
    if (TopicHook())
        TopicHook()(topic);
    else
        OpenWebAddress(HelpTopicAddress(topic, UiLanguageCode()));
}

void SetBrowserHook(BrowserHook hook) { Browser() = std::move(hook); }

bool OpenWebAddress(const std::string& url) {
    if (!IsOpenableWebAddress(url)) return false;
    if (!Browser()) return OpenWithDesktop(url, TDesktopTarget::WebPage);
    Browser()(url);
    return true;
}

std::string HelpTopicAddress(int topic, std::string_view languageCode) {
    return std::string(kHelpRedirect) + "?p=docs&bid=" + kBundleId + "&os=win&lang=" + std::string(languageCode) +
           "&idx=" + std::to_string(topic);
}

std::string RandomCapitals(int count) {
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('A' + letter(random));
    return text;
}

void BuildOnlineHelpMenu(QMenu* helpMenu, const std::string& indexJson, const std::function<void()>& afterBuild) {
    if (!helpMenu) return;
    try {
        const nlohmann::json index = nlohmann::json::parse(indexJson);
        const nlohmann::json& categories = index.at(UiLanguageCode());
        // Insert after the separator, each category after the one before.
        QAction* before = nullptr;
        const QList<QAction*> items = helpMenu->actions();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->objectName() == "SEP_OnlineHelpBuilder") before = i + 1 < items.size() ? items[i + 1] : nullptr;
        }
        for (const nlohmann::json& category : categories) {
            const std::string caption = Text(category, "catname");
            auto* holder = new QMenu(U(caption), helpMenu);
            holder->menuAction()->setStatusTip(U(caption));
            holder->setObjectName(QString("MNU_OnlineHelp_ITEM_%1%2")
                                      .arg(U(RandomCapitals(3)))
                                      .arg(QDateTime::currentSecsSinceEpoch()));
            for (const nlohmann::json& entry : category.at("contains")) {
                const std::string name = Text(entry, "name"), url = Text(entry, "url");
                const auto pages = entry.find("pages");
                if (pages == entry.end() || !pages->is_array() || pages->empty()) {
                    LinkItem(holder, name, url);
                    continue;
                }
                auto* sub = holder->addMenu(U(name));
                sub->menuAction()->setStatusTip(U(url.empty() ? name : url));
                // A Qt submenu opens rather than runs: its own page comes first inside it.
                if (!url.empty()) {
                    LinkItem(sub, name, url);
                    sub->addSeparator();
                }
                for (const nlohmann::json& page : *pages) LinkItem(sub, Text(page, "name"), Text(page, "url"));
            }
            helpMenu->insertMenu(before, holder);
        }
    } catch (const nlohmann::json::exception& e) {
        throw platform::Error(e.what());
    }
    if (afterBuild) afterBuild();
}

} // namespace foundation
