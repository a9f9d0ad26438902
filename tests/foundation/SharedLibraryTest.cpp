// Libraries opened at run time: only by a bare soname, through the loader's own search.

#include <gtest/gtest.h>

#include <cstring>

#include "kit/foundation/SharedLibrary.h"

using kit::SharedLibrary;

// Opening libc by its soname must succeed, and find writes the resolved symbol into the typed
// pointer it is given, so strlen becomes callable and returns 7 here.
TEST(SharedLibrary, OpensBySonameAndFindsItsFunctions) {
    SharedLibrary c("libc.so.6");
    ASSERT_TRUE(c.isOpen()) << c.error();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(c.find("strlen", length));
    EXPECT_EQ(length("kelvora"), 7u);

    // The pointer starts non-null so the test can see a failed find reset it to null and name the
    // missing symbol in error().
    decltype(&std::strlen) missing = &std::strlen;
    EXPECT_FALSE(c.find("no_such_function_here", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(c.error().find("no_such_function_here"), std::string::npos);
}

TEST(SharedLibrary, APathOrAnUnknownNameIsNotOpened) {
    for (const char* name : {"/lib/x86_64-linux-gnu/libc.so.6", "./libc.so.6", "../libc.so.6", "libkelvora-none.so.1", ""}) {
        SharedLibrary library(name);
        EXPECT_FALSE(library.isOpen()) << name;
        EXPECT_FALSE(library.error().empty()) << name;
        void (*function)() = nullptr;
        EXPECT_FALSE(library.find("strlen", function)) << name;
    }
}
