/*
 * Keeps the fixed table of clean-up kinds with their file masks, finds an entry by its tag, picks
 * the question to ask beforehand, and turns a project's kind flags into the command line of a
 * requested application command. Nothing here deletes files or starts programs; the functions
 * return data for the caller to act on.
 */
#include "projects/project_cleanup.h"

#include "projects/project_store.h"

namespace projects {

const std::vector<TCleanupKind>& CleanupKinds() {
    // Built on the first call and kept until the program ends, so the pointers FindCleanupKind
    // returns into it stay valid. The masks of one entry are separated by semicolons.
    static const std::vector<TCleanupKind> kinds = {
        {1, "Usuń pliki informacji o dokumencie (*.add)", "*.add"},
        {2, "Usuń kopie zapasowe dokumentów (bak.*)", "*.bak;bak.*"},
        {3, "Usuń pliki tymczasowe (*.tmp;~vortemp.*)", "~temp.htm;~vrltmp.*;*.tmp"},
        {4, "Usuń wszystkie (*.add; bak.*; *.tmp; ~vortemp.*)", "*.add;*.bak;bak.*;~temp.htm;~vrltmp.*;*.tmp;thumbs.db"},
    };
    return kinds;
}

const TCleanupKind* FindCleanupKind(int tag) {
    for (const TCleanupKind& kind : CleanupKinds())
        if (kind.tag == tag) return &kind;
    return nullptr;
}

const char* CleanupQuestion(const TCleanupKind& kind) {
    if (kind.tag == 1)
        return "Czy na pewno chesz usunąć wszystkie pliki informacji o dokumencie z projektu \"%s\"?\r\n\r\nSpowoduje "
               "to m.in. usunięcie informacji o wszystkich zakładkach i zadaniach do wykonania w tym projekcie!";
    return "Czy na pewno chesz usunąć wszystkie pliki \"%s\" z projektu \"%s\"?";
}

std::vector<AnsiString> ProjectAppCommand(const TProject& project, TAppCommand command) {
    switch (command) {
    case TAppCommand::Run:
        // A project marked as more than one kind runs as the first of Cordova, React Native, Electron.
        if (project.isCordovaApp) return {"cordova", "run", "android"};
        if (project.isReactNativeApp) return {"npx", "react-native", "run-android"};
        if (project.isElectronApp) return {"npm", "start"};
        return {};
    case TAppCommand::Build: return project.isCordovaApp ? std::vector<AnsiString>{"cordova", "build", "android"} : std::vector<AnsiString>{};
    case TAppCommand::Platforms: return project.isCordovaApp ? std::vector<AnsiString>{"cordova", "platforms"} : std::vector<AnsiString>{};
    case TAppCommand::Plugins: return project.isCordovaApp ? std::vector<AnsiString>{"cordova", "plugins"} : std::vector<AnsiString>{};
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

} // namespace projects
