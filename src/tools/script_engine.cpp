// Opening the script library.
#include "tools/script_engine.h"

#include "platform/modules.h"

namespace tools {

namespace {

// The module is a static inside the function, so it is built on the first call and shared: Loaded
// and Error report on the module Get opens.
platform::TProgramModule<TScriptEngineApi>& ScriptEngineModule() {
    static platform::TProgramModule<TScriptEngineApi> module(kScriptEngineLibrary, kScriptEngineEntry);
    return module;
}

} // namespace

TScriptEngineApi* ScriptEngine() { return ScriptEngineModule().Get(); }
bool ScriptEngineLoaded() { return ScriptEngineModule().Loaded(); }
std::string ScriptEngineError() { return ScriptEngineModule().Error(); }

} // namespace tools
