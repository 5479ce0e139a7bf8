// A shared library opened the first time its functions are needed instead of at the
// program's start: the video decoder and the metafile player pull in some seventy
// libraries between them, which every start would otherwise load and relocate.
#pragma once

#include <initializer_list>
#include <string>

namespace images {

class TLateLibrary {
public:
    // The first of the names (sonames) that loads is kept for the life of the program.
    explicit TLateLibrary(std::initializer_list<const char*> names);
    bool IsOpen() const { return handle_ != nullptr; }
    // The function of that name; false (and `function` left alone) when it is missing.
    template <class F>
    bool Resolve(F& function, const char* name) const {
        void* symbol = Symbol(name);
        if (!symbol) return false;
        function = reinterpret_cast<F>(symbol);
        return true;
    }

private:
    void* Symbol(const char* name) const;
    void* handle_ = nullptr;
};

} // namespace images
