#include "kit/foundation/SharedLibrary.h"

#include <dlfcn.h>

namespace kit {

SharedLibrary::SharedLibrary(const std::string& soname) : _soname(soname) {
    // A bare soname: the loader searches only the system's library folders for it. (An empty
    // name would open the program itself.)
    if (soname.empty() || soname.find('/') != std::string::npos) {
        _error = "not a library name: " + soname;
        return;
    }
    _handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* reason = dlerror();
        _error = "cannot load " + soname + (reason ? std::string(": ") + reason : std::string());
    }
}

SharedLibrary::~SharedLibrary() {
    if (_handle) dlclose(_handle);
}

void* SharedLibrary::symbol(const char* name) {
    if (!_handle) return nullptr;
    void* found = dlsym(_handle, name);
    if (!found) _error = _soname + " has no " + name;
    return found;
}

}  // namespace kit
