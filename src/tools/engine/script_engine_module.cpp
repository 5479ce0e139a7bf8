// The script library: the only code that links Qt QML. Zen coding opens it the first time
// it runs a script (tools/script_engine.h).
#include <QJSEngine>
#include <QJSValue>

#include "tools/script_engine.h"

namespace {

class TScriptEngines final : public tools::TScriptEngineApi {
public:
    // The engine gets no parent, so deleting it is left to the caller.
    QObject* CreateEngine() override { return new QJSEngine; }
    bool Run(QObject* engine, const QString& install, QObject* host, const QStringList& names, const QString& text,
             tools::TScriptFailure& failure) override {
        // The cast is unchecked: `engine` must be one made by CreateEngine.
        auto* js = static_cast<QJSEngine*>(engine);
        // `install` has to evaluate to a function, called below with the host and the names before
        // the script runs.
        QJSValue installer = js->evaluate(install, QStringLiteral("host"));
        QJSValue hostValue = js->newQObject(host);
        // newQObject gives a parentless object to the garbage collector; this keeps the host in
        // C++ hands, so a collection cannot delete it.
        QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
        installer.call({hostValue, js->toScriptValue(names)});
        QStringList trace;
        const QJSValue result = js->evaluate(text, QStringLiteral("script"), 1, &trace);
        if (!result.isError()) return true;
        failure.name = result.property("name").toString();
        failure.message = result.property("message").toString();
        failure.lineNumber = result.property("lineNumber").toInt();
        failure.trace = trace;
        return false;
    }
};

} // namespace

// C linkage keeps the name unmangled for lookup by symbol; the static object stays the library's,
// not the caller's to delete.
extern "C" Q_DECL_EXPORT tools::TScriptEngineApi* VorlanScriptEngineApi() {
    static TScriptEngines engines;
    return &engines;
}
