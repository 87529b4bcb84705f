// SPDX-License-Identifier: GPL-3.0-or-later
// The optional font-engine library: present, absent, present without its entry
// point, and a file by its name that is no library. The probe (the window
// program's FontEngine on its own) runs from a folder of its own beside each
// variant.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

struct Variant {
    const char* name;
    const char* library;  // built library copied in, or null
    const char* fileName; // the name it gets beside the probe
    const char* garbage;  // or these bytes under that name
    const char* log;
};

// "loaded" and "unloaded" are logged by the library itself, "ended" by the
// probe after the engine's end: a library that is no library logs nothing.
const Variant Variants[] = {
    {"absent", nullptr, nullptr, nullptr, "ended\n"},
    {"present", NUMORA_FONT_ENGINE, "ft2lib.so", nullptr, "loaded\non\noff\nunloaded\nended\n"},
    {"present as libft2lib.so", NUMORA_FONT_ENGINE, "libft2lib.so", nullptr,
     "loaded\non\noff\nunloaded\nended\n"},
    {"present without its entry point", NUMORA_FONT_ENGINE_NO_ENTRY, "ft2lib.so", nullptr,
     "loaded\nunloaded\nended\n"},
    {"a file that is no library", nullptr, "ft2lib.so", "not an ELF file", "ended\n"},
    {"an empty file", nullptr, "ft2lib.so", "", "ended\n"},
};

TEST(FontEngine, EveryVariantStartsAndStopsCleanly) {
    for (const Variant& v : Variants) {
        SCOPED_TRACE(v.name);
        ScratchTree tree;
        fs::copy_file(NUMORA_FONT_ENGINE_PROBE, tree / "probe");
        if (v.library) fs::copy_file(v.library, tree / v.fileName);
        if (v.garbage) tree.Write(v.fileName, v.garbage);
        const numora::test::Outcome r = numora::test::RunProgram(
            tree / "probe", {},
            std::vector<std::string>{"NUMORA_FONT_ENGINE_LOG=" + (tree / "log").string()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "running\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadBytes(tree / "log"), v.log);
    }
}

} // namespace
