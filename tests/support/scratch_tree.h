// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private temporary folder for one test, removed afterwards, with helpers to
// lay out files in it. The one way the tests make scratch folders.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace fs = std::filesystem;

class ScratchTree {
  public:
    ScratchTree() {
        std::string pattern = (fs::temp_directory_path() / "numora-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
        root_ = pattern;
    }
    ~ScratchTree() {
        std::error_code ignored;
        // Permissions a test took away would stop the removal.
        for (auto it = fs::recursive_directory_iterator(
                 root_, fs::directory_options::skip_permission_denied, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const fs::path& Root() const { return root_; }
    // The folder as the program's lookups take it: ending in "/".
    std::string Dir() const { return root_.string() + "/"; }
    fs::path operator/(const fs::path& relative) const { return root_ / relative; }

    // Writes bytes to the relative path, creating its folders.
    fs::path Write(const fs::path& relative, std::string_view bytes) const {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    fs::path root_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
