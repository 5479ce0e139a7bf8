#include "app/preview/web_engine.h"

#include <cstdlib>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>

#include "app/interface_language.h"
#include "platform/locations.h"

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

struct TEngineState {
    TWebEngineApi* api = nullptr;
    bool tried = false;
    std::string error;
};

TEngineState& State() {
    static TEngineState state;
    return state;
}

std::vector<QString> Candidates() {
    const QString name = QString::fromLatin1(kWebEngineLibrary);
    const QString program = QString::fromStdString(platform::ProgramFolder().string());
    std::vector<QString> list{program + "/" + name, program + "/../lib/vorlan/" + name};
#ifdef VORLAN_WEB_ENGINE_BUILD_DIR
    list.push_back(QString::fromUtf8(VORLAN_WEB_ENGINE_BUILD_DIR) + "/" + name);
#endif
    return list;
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

TWebEngineApi* Open(std::string& error) {
    // Chromium refuses to start as root with its sandbox on.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QString path;
    for (const QString& candidate : Candidates())
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    if (path.isEmpty()) {
        error = std::string(kWebEngineLibrary) + ": not found";
        return nullptr;
    }
    EnsureSharedGlContext();
    QLibrary library(path);
    // The engine stays loaded to the end: its threads outlive every view.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    using Entry = TWebEngineApi* (*)();
    auto entry = reinterpret_cast<Entry>(library.resolve(kWebEngineEntry));
    if (!entry) {
        error = library.errorString().toStdString();
        return nullptr;
    }
    return entry();
}

} // namespace

TWebEngineApi& WebEngine() {
    TEngineState& state = State();
    if (!state.tried) {
        state.tried = true;
        state.api = Open(state.error);
    }
    if (state.api) return *state.api;
    static TMissingEngine missing;
    return missing;
}

bool WebEngineLoaded() { return State().api != nullptr; }

std::string WebEngineError() { return State().error; }

} // namespace app
