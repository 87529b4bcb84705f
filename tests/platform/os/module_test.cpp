// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/module.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Loads two small shared libraries by their .dll names, looks up entries through the returned
// handle and frees it last. One library exports NumoraTestEntry and the other does not; the last
// test covers a missing module and null handles.
TEST(Module, LoadsNameSoBesideTheExecutableAndFindsItsEntry) {
    HMODULE module = nullptr;
    ASSERT_EQ(DosLoadModule(nullptr, 0, "numtestentry.dll", &module), NO_ERROR);
    ASSERT_NE(module, nullptr);
    PFN entry = nullptr;
    ASSERT_EQ(DosQueryProcAddr(module, 0, "NumoraTestEntry", &entry), NO_ERROR);
    // The entry adds 41 to its argument, so 1 must give 42.
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(entry)(1), 42);
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
}

TEST(Module, LoadsLibNameSoAndReportsAMissingEntry) {
    HMODULE module = nullptr;
    ASSERT_EQ(DosLoadModule(nullptr, 0, "NUMTESTPLAIN.DLL", &module), ERROR_MOD_NOT_FOUND)
        << "names keep their letter case";
    ASSERT_EQ(DosLoadModule(nullptr, 0, "numtestplain.DLL", &module), NO_ERROR);
    // Starts non-null, so the null check below proves that a failed lookup clears it.
    PFN entry = reinterpret_cast<PFN>(&DosFreeModule);
    EXPECT_EQ(DosQueryProcAddr(module, 0, "NumoraTestEntry", &entry), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(DosQueryProcAddr(module, 0, "SomethingElse", &entry), NO_ERROR);
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
}

TEST(Module, MissingModuleNamesItselfWhenThereIsABuffer) {
    HMODULE module = reinterpret_cast<HMODULE>(&module);
    EXPECT_EQ(DosLoadModule(nullptr, 0, "ft2lib_not_here.dll", &module), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(module, nullptr);
    char failed[8];
    EXPECT_EQ(DosLoadModule(failed, sizeof failed, "ft2lib_not_here.dll", &module),
              ERROR_MOD_NOT_FOUND);
    // Eight bytes hold the first seven characters of the name and the terminator.
    EXPECT_STREQ(failed, "ft2lib_");
    EXPECT_EQ(DosFreeModule(nullptr), ERROR_INVALID_HANDLE);
    PFN entry;
    EXPECT_EQ(DosQueryProcAddr(nullptr, 0, "x", &entry), ERROR_INVALID_HANDLE);
}

} // namespace
