// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(Process, ExecutablePathIsAbsoluteAndReal) {
    std::string path;
    ASSERT_TRUE(QueryExecutablePath(path));
    EXPECT_EQ(fs::path(path).filename(), "numora_os_tests");
    EXPECT_EQ(fs::canonical(path).string(), path);
    EXPECT_EQ(QueryExecutableDir(), path.substr(0, path.rfind('/') + 1));
}

// Run by the next test through a link: writes the path the program sees.
TEST(Process, WritesItsPathWhenAsked) {
    const char* out = std::getenv("NUMORA_TEST_EXE_PATH_OUT");
    if (!out) GTEST_SKIP() << "only run through a link by ExecutablePathResolvesLinks";
    std::string path;
    ASSERT_TRUE(QueryExecutablePath(path));
    std::ofstream(out) << path;
}

TEST(Process, ExecutablePathResolvesLinks) {
    std::string real;
    ASSERT_TRUE(QueryExecutablePath(real));
    fs::path dir = fs::temp_directory_path() / "numora_exe_link_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(real, dir / "numora-link");
    std::string command = "NUMORA_TEST_EXE_PATH_OUT=" + (dir / "out").string() + " " +
                          (dir / "numora-link").string() +
                          " --gtest_filter=Process.WritesItsPathWhenAsked >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string seen;
    std::getline(std::ifstream(dir / "out"), seen);
    EXPECT_EQ(seen, real);
    fs::remove_all(dir);
}

TEST(Process, EnvironmentNamesMatchInAnyCase) {
    setenv("NuMoRa_TeSt_VaR", "de_DE=x", 1);
    PCSZ value = nullptr;
    ASSERT_EQ(DosScanEnv("NUMORA_TEST_VAR", &value), NO_ERROR);
    EXPECT_STREQ(value, "de_DE=x");
    unsetenv("NuMoRa_TeSt_VaR");
    EXPECT_EQ(DosScanEnv("NUMORA_TEST_VAR", &value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(DosScanEnv("NUMORA_TEST", &value), ERROR_ENVVAR_NOT_FOUND); // no prefix match
}

} // namespace
