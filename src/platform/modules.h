// The program's own libraries opened on first use: code that links big parts of Qt (the
// browser engine, PDF, media, the script engine) lives in small libraries beside the
// program, so that a start which never needs them neither maps nor relocates them.
#pragma once

#include <string>

#include <QtGlobal>

namespace platform {

// Opens the program's library `fileName` (beside the program, in its ../lib/vorlan folder or
// in the build's lib folder) and resolves its `entry`; nullptr with `error` set when either
// fails. The library stays loaded to the end of the process.
QFunctionPointer ResolveProgramModule(const char* fileName, const char* entry, std::string& error);

// A library whose `entry` answers the table `Api`, opened by the first Get and kept.
template <class Api>
class TProgramModule {
public:
    constexpr TProgramModule(const char* fileName, const char* entry) : fileName_(fileName), entry_(entry) {}
    // The table, or nullptr when the library cannot be opened (Error says why).
    Api* Get() {
        if (!tried_) {
            tried_ = true;
            using Entry = Api* (*)();
            if (auto entry = reinterpret_cast<Entry>(ResolveProgramModule(fileName_, entry_, error_))) api_ = entry();
        }
        return api_;
    }
    bool Loaded() const { return api_ != nullptr; }
    const std::string& Error() const { return error_; }

private:
    const char* fileName_;
    const char* entry_;
    Api* api_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

} // namespace platform
