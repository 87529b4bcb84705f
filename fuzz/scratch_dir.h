// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private folder for targets whose reader takes a path: each input is written
// to a file there. On tmpfs when there is one, so that the disk is not worn.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace numora::fuzz {

class ScratchDir {
  public:
    ScratchDir() {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        if (const char* tmp = std::getenv("NUMORA_FUZZ_TMP")) base = tmp;
        std::string pattern = base + "/numora-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("numora fuzz: mkdtemp");
            std::abort();
        }
        path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }

    // Writes bytes to name in the folder and answers its full path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string file = path_ + name;
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0) {
            std::perror("numora fuzz: writing the input");
            std::abort();
        }
        return file;
    }

  private:
    std::string path_;
};

} // namespace numora::fuzz
