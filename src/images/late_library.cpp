#include "images/late_library.h"

#include <dlfcn.h>

namespace images {

TLateLibrary::TLateLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) break;
    }
}

void* TLateLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

} // namespace images
