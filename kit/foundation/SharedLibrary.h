#pragma once
// kit::SharedLibrary: a system library opened at run time by its soname, through the loader's
// normal search, for a feature that only some runs use: a program that never reaches the feature
// does not map the library, nor everything it depends on, at its start. Closed with the object.

#include <memory>
#include <string>

namespace kit {

class SharedLibrary {
public:
    // Opens the library; check isOpen() and error().
    explicit SharedLibrary(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return _handle != nullptr; }
    const std::string& error() const { return _error; }

    // The function of that name, or false (and the reason in error()) when the library lacks it.
    template <class Function>
    bool find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* _handle = nullptr;
    std::string _soname;
    std::string _error;
};

// For a table's load(): opens the library into `library`, then lets `findAll` look up the table's
// functions in it; false, with the reason in `error`, when the library or a function is missing.
template <class FindAll>
bool openAndFind(std::unique_ptr<SharedLibrary>& library, const std::string& soname, std::string& error,
                 FindAll findAll) {
    library = std::make_unique<SharedLibrary>(soname);
    if (library->isOpen() && findAll(*library)) return true;
    error = library->error();
    return false;
}

// A table of a library's functions (a class with `bool load(std::string& error)`), loaded the
// first time it is asked for and then kept to the end of the process, since other threads may be
// calling into it; null with the reason when it could not be loaded.
template <class Table>
const Table* loadOnce(std::string& error) {
    static std::string failure;
    static const Table* loaded = [] {
        std::unique_ptr<Table> table(new Table);
        return table->load(failure) ? table.release() : nullptr;
    }();
    if (!loaded) error = failure;
    return loaded;
}

}  // namespace kit
