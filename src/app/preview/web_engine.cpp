#include "app/preview/web_engine.h"

#include <cstdlib>

#include <unistd.h>

#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLContext>

#include "app/interface_language.h"
#include "platform/modules.h"

// Qt's application-wide GL context the engine's views share their textures through (exported
// by Qt GUI; normally made by QGuiApplication when the sharing attribute is set before it).
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace app {

namespace {

// Without the library: views that say why, calls that do nothing.
class TMissingEngine final : public TWebEngineApi {
public:
    QWidget* CreateView(QWidget* parent) override {
        auto* label = new QLabel(parent);
        label->setObjectName("LBL_NoBrowser");
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(TrText("TWebEngine", "Przeglądarka podglądu jest niedostępna.") + "\n" +
                       QString::fromStdString(WebEngineError()));
        return label;
    }
    QUrl Url(const QWidget*) override { return {}; }
    void Load(QWidget*, const QUrl&) override {}
    void SetUrl(QWidget*, const QUrl&) override {}
    void SetHtml(QWidget*, const QString&, const QUrl&) override {}
    void Back(QWidget*) override {}
    void Forward(QWidget*) override {}
    void Stop(QWidget*) override {}
    void Reload(QWidget*) override {}
    void RunJavaScript(QWidget*, const QString&, bool, std::function<void(const QVariant&)>) override {}
    void ToHtml(QWidget*, std::function<void(const QString&)>) override {}
    void Print(QWidget*, QPrinter*) override {}
    void TriggerAction(QWidget*, TWebAction) override {}
    void SetJavaScriptEnabled(QWidget*, bool) override {}
    QMetaObject::Connection OnLoadFinished(QWidget*, QObject*, std::function<void(bool)>) override { return {}; }
    QMetaObject::Connection OnUrlChanged(QWidget*, QObject*, std::function<void(const QUrl&)>) override { return {}; }
    QMetaObject::Connection OnPrintFinished(QWidget*, QObject*, std::function<void(bool)>) override { return {}; }
};

platform::TProgramModule<TWebEngineApi>& EngineModule() {
    static platform::TProgramModule<TWebEngineApi> module(kWebEngineLibrary, kWebEngineEntry);
    return module;
}

// The engine's views share their GL textures with Qt's through the application-wide
// context; it must exist before the engine library's start routine runs (on loading).
// QGuiApplication would make it at start when asked, at the cost of loading the GL driver
// for every start; made here, only a start that shows a page pays.
void EnsureSharedGlContext() {
    if (qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

TWebEngineApi& WebEngine() {
    platform::TProgramModule<TWebEngineApi>& module = EngineModule();
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // Chromium refuses to start as root with its sandbox on.
        if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        EnsureSharedGlContext();
    }
    if (TWebEngineApi* api = module.Get()) return *api;
    static TMissingEngine missing;
    return missing;
}

bool WebEngineLoaded() { return EngineModule().Loaded(); }

std::string WebEngineError() { return EngineModule().Error(); }

} // namespace app
