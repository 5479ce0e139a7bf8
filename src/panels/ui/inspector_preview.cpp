#include "panels/ui/inspector_preview.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/preview_pages.h"
#include "app/ui/preview_browser.h"
#include "platform/ansi_text.h"

namespace panels::ui {

TInspectorPreview::TInspectorPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("PNL_Preview");
    Row = new QHBoxLayout(this);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(2);
    PNL_PreviewW = new QWidget(this);
    PNL_PreviewW->setObjectName("PNL_PreviewW");
    // Its browser is made on the first preview.
    auto* inner = new QVBoxLayout(PNL_PreviewW);
    inner->setContentsMargins(0, 0, 0, 0);
    Row->addWidget(PNL_PreviewW, 1);
    resize(width(), 82);
    setMinimumHeight(40);
}

bool TInspectorPreview::EnsurePreviewBrowser() {
    if (Browser) return true;
    if (tried_) return false;
    tried_ = true;
    Browser = app::CreatePreviewBrowser(PNL_PreviewW);
    if (!Browser) {
        hide();
        return false;
    }
    // A view made in a window of its own inside PNL_PreviewW stays there.
    if (Browser->parentWidget() == PNL_PreviewW && PNL_PreviewW->layout()->indexOf(Browser) < 0)
        PNL_PreviewW->layout()->addWidget(Browser);
    return true;
}

bool TInspectorPreview::CanShow() const { return Browser && !isHidden() && PNL_PreviewW->isVisibleTo(this); }

AnsiString TInspectorPreview::ShowPage(const AnsiString& name, const std::string& page, const AnsiString& documentFile) {
    if (!Browser) return {};
    std::string key = name + '\0' + documentFile + '\0' + page;
    if (key == shownKey_) return shownPath_;
    const AnsiString path = app::WritePreviewPage(name, page, documentFile);
    if (!path.empty()) app::ShowInPreviewBrowser(Browser, platform::AnsiToQString(path));
    shownKey_ = path.empty() ? std::string() : std::move(key);
    shownPath_ = path;
    return path;
}

} // namespace panels::ui
