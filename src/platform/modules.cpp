// Opening the program's own libraries.
#include "platform/modules.h"

#include <vector>

#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include "platform/locations.h"
#include "platform/media.h"

namespace platform {

namespace {

// Candidates in order of preference: beside the program, the installed library folder, then the
// build's folder when the build defines one.
std::vector<QString> ProgramModuleCandidates(const char* fileName) {
    const QString name = QString::fromLatin1(fileName);
    const QString program = QString::fromStdString(ProgramFolder().string());
    std::vector<QString> list{program + "/" + name, program + "/../lib/vorlan/" + name};
#ifdef VORLAN_MODULE_BUILD_DIR
    list.push_back(QString::fromUtf8(VORLAN_MODULE_BUILD_DIR) + "/" + name);
#endif
    return list;
}

} // namespace

QFunctionPointer ResolveProgramModule(const char* fileName, const char* entry, std::string& error) {
    QString path;
    for (const QString& candidate : ProgramModuleCandidates(fileName))
        if (QFileInfo::exists(candidate)) {
            // The first file that exists is final: if it fails to load, later candidates are not
            // tried.
            path = candidate;
            break;
        }
    if (path.isEmpty()) {
        error = std::string(fileName) + ": not found";
        return nullptr;
    }
    QLibrary library(path);
    // Threads and objects of these libraries outlive any one caller: never unloaded.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QFunctionPointer resolved = library.resolve(entry);
    // On success error keeps whatever it held, so callers must judge by the returned pointer.
    if (!resolved) error = library.errorString().toStdString();
    return resolved;
}

namespace {

// Built on the first call, which opens nothing yet; the library is opened by Get.
TProgramModule<TMediaApi>& MediaModule() {
    static TProgramModule<TMediaApi> module(kMediaLibrary, kMediaEntry);
    return module;
}

} // namespace

TMediaApi* Media() { return MediaModule().Get(); }
// Does not open the library, so it is false until Media has been called with success.
bool MediaLoaded() { return MediaModule().Loaded(); }
// Empty until a call of Media has failed.
std::string MediaError() { return MediaModule().Error(); }

} // namespace platform
