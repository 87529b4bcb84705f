// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Process, ExecutablePathIsAbsoluteAndReal) {
    std::string path;
    ASSERT_TRUE(QueryExecutablePath(path));
    EXPECT_EQ(fs::path(path).filename(), "numora_os_tests");
    // A path equals its own canonical form only if it is absolute, free of links and dot parts,
    // and names an existing file.
    EXPECT_EQ(fs::canonical(path).string(), path);
    // The folder keeps its final slash: "/a/b/numora_os_tests" gives "/a/b/".
    EXPECT_EQ(QueryExecutableDir(), path.substr(0, path.rfind('/') + 1));
}

TEST(Process, ExecutablePathResolvesLinks) {
    const fs::path probe = fs::canonical(NUMORA_EXE_PATH_PROBE);
    ScratchTree scratch;
    fs::create_symlink(probe, scratch / "numora-link");
    // The relative target is looked up in the link's own folder, so this makes a chain of two
    // links to the probe.
    fs::create_symlink("numora-link", scratch / "link-to-link");
    for (const char* name : {"numora-link", "link-to-link"}) {
        const numora::test::Outcome o = numora::test::RunProgram(scratch / name, {});
        EXPECT_EQ(o.status, 0) << name << o.err;
        EXPECT_EQ(o.out, probe.string() + "\n") << name;
    }
}

TEST(Process, EnvironmentNamesMatchInAnyCase) {
    // The value holds a "=" of its own, so the name must end at the first one for "de_DE=x" to
    // come back whole.
    setenv("NuMoRa_TeSt_VaR", "de_DE=x", 1);
    PCSZ value = nullptr;
    ASSERT_EQ(DosScanEnv("NUMORA_TEST_VAR", &value), NO_ERROR);
    EXPECT_STREQ(value, "de_DE=x");
    unsetenv("NuMoRa_TeSt_VaR");
    EXPECT_EQ(DosScanEnv("NUMORA_TEST_VAR", &value), ERROR_ENVVAR_NOT_FOUND);
    // A failed scan must also clear the pointer left by the earlier successful one.
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(DosScanEnv("NUMORA_TEST", &value), ERROR_ENVVAR_NOT_FOUND); // no prefix match
    // A shorter variable is no prefix of the name either, and "=" ends every name.
    setenv("NUMORA_T", "short", 1);
    EXPECT_EQ(DosScanEnv("NUMORA_TEST_VAR", &value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(DosScanEnv("NUMORA_T=short", &value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(DosScanEnv("numora_t", &value), NO_ERROR);
    EXPECT_STREQ(value, "short");
    unsetenv("NUMORA_T");
}

} // namespace
