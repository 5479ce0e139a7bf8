#include "foundation/ui/help_topics.h"

#include <QDesktopServices>
#include <QUrl>

#include "foundation/question_sets.h"

namespace foundation {

namespace {
HelpTopicHook& TopicHook() {
    static HelpTopicHook hook;
    return hook;
}
BrowserHook& Browser() {
    static BrowserHook hook;
    return hook;
}
} // namespace

void SetHelpTopicHook(HelpTopicHook hook) { TopicHook() = std::move(hook); }

void OpenHelpTopic(int topic) {
    if (TopicHook()) TopicHook()(topic);
}

void SetBrowserHook(BrowserHook hook) { Browser() = std::move(hook); }

bool OpenWebAddress(const std::string& url) {
    if (!IsOpenableWebAddress(url)) return false;
    if (Browser())
        Browser()(url);
    else
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    return true;
}

} // namespace foundation
