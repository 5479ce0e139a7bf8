// The script engine of zen coding, opened on first use: the program does not link Qt QML (a
// whole JavaScript engine), a small library beside the program does.
#pragma once

#include <string>

#include <QString>
#include <QStringList>

class QObject;

namespace tools {

// How a run failed, as the engine reports it.
struct TScriptFailure {
    QString name;      // the error's kind ("SyntaxError", ...)
    QString message;
    int lineNumber = 0;  // counted from 1, 0 when unknown
    // The engine's stack, innermost first: "function:line:column:file".
    QStringList trace;
};

// What the script library offers; every call on an engine takes one made by CreateEngine.
class TScriptEngineApi {
public:
    // An engine (deleted by its owner); its globals live as long as it does.
    virtual QObject* CreateEngine() = 0;
    // Runs `install` (a function of the host object and the list of names) with `host` and
    // `names`, then the script `text` under the file name "script"; false with `failure`
    // filled when the script raised an error.
    virtual bool Run(QObject* engine, const QString& install, QObject* host, const QStringList& names,
                     const QString& text, TScriptFailure& failure) = 0;

protected:
    ~TScriptEngineApi() = default;
};

inline constexpr const char* kScriptEngineEntry = "VorlanScriptEngineApi";
inline constexpr const char* kScriptEngineLibrary = "libvorlan_script_engine.so";

// The script library, opened by the first call; nullptr when it cannot be opened
// (ScriptEngineError says why).
TScriptEngineApi* ScriptEngine();
bool ScriptEngineLoaded();
std::string ScriptEngineError();

} // namespace tools
