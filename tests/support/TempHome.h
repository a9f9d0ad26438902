#pragma once
// A fresh application home for one test, removed afterwards.

#include <string>

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};
