// SPDX-License-Identifier: GPL-3.0-or-later
// The rule for saving through symbolic links, and the shared file's update
// that follows it: run as an unprivileged user over a fixture in which root
// owns what stands for another user's files and folders.

#include "platform/os/owned_path.h"
#include "platform/os/shared_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

constexpr std::string_view Settings = "[Abax]\nWinFont=\"10.Helv\"\n";

bool ReadsAsSettings(std::string_view bytes) {
    return bytes.starts_with("[");
}

// Every regular file below root with its bytes, to see that nothing else changed.
std::map<fs::path, std::string> Snapshot(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.symlink_status().type() == fs::file_type::regular)
            files[entry.path()] = ReadBytes(entry.path());
    return files;
}

class OwnedPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "making files of another user needs root";
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        fs::permissions(tree.Root(),
                        fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
        // The user's own folder and files.
        tree.Write("own/profile.ini", Settings);
        tree.Write("own/empty.ini", "");
        tree.Write("own/passwd", "root:x:0:0:root:/root:/bin/bash\n");
        ASSERT_EQ(mkfifo((tree / "own/fifo").c_str(), 0600), 0);
        Link("own/own-link", "profile.ini");
        Link("own/empty-link", "empty.ini");
        Link("own/dangling-link", "not-yet.ini");
        Link("own/not-ours-link", "passwd");
        Link("own/fifo-link", "fifo");
        Link("own/foreign-target-link", "roots-secret.ini");
        Link("own/into-foreign-folder-link", "../foreign/users-file.ini");
        Link("own/chain-link", "foreign-link");
        Link("own/absolute-link", (tree / "own/deeper/profile.ini").string());
        tree.Write("own/deeper/profile.ini", Settings);
        Link("own/loop-a", "loop-b");
        Link("own/loop-b", "loop-a");
        Link("own/my-folder-link", "deeper");
        for (const auto& entry : fs::recursive_directory_iterator(tree / "own"))
            ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0);
        ASSERT_EQ(lchown((tree / "own").c_str(), uid, gid), 0);
        // Root's, standing for another user's: a link and a secret file in the
        // user's folder, a folder with a file of the user's in it, and a link
        // planted there.
        Link("own/foreign-link", "profile.ini");
        tree.Write("own/roots-secret.ini", Settings);
        fs::permissions(tree / "own/roots-secret.ini",
                        fs::perms::owner_read | fs::perms::owner_write);
        tree.Write("foreign/users-file.ini", Settings);
        ASSERT_EQ(chown((tree / "foreign/users-file.ini").c_str(), uid, gid), 0);
        Link("foreign/planted-link", "../own/profile.ini");
        ASSERT_EQ(lchown((tree / "foreign/planted-link").c_str(), uid, gid), 0);
        // Folders reached through links: the system's (root's) are trusted, a
        // third user's are not.
        Link("own/roots-folder-link", "deeper");
        Link("own/third-users-folder-link", "deeper");
        ASSERT_EQ(lchown((tree / "own/third-users-folder-link").c_str(), 4242, 4242), 0);
    }

    void Link(const char* at, const std::string& to) const { fs::create_symlink(to, tree / at); }

    ScratchTree tree;
    uid_t uid = 0;
    gid_t gid = 0;
};

TEST_F(OwnedPathTest, LinksAreFollowedOnlyIntoTheUsersOwnFiles) {
    struct Case {
        const char* path;
        FileRefusal refusal;
        const char* writes; // the file a save replaces; null: none
    };
    const Case cases[] = {
        {"own/profile.ini", FileRefusal::None, "own/profile.ini"}, // no link
        {"own/own-link", FileRefusal::None, "own/profile.ini"},
        {"own/empty-link", FileRefusal::None, "own/empty.ini"},
        {"own/dangling-link", FileRefusal::None, "own/not-yet.ini"},
        {"own/absolute-link", FileRefusal::None, "own/deeper/profile.ini"},
        {"own/not-ours-link", FileRefusal::TargetNotOurs, nullptr},
        {"own/fifo-link", FileRefusal::NotRegular, nullptr},
        {"own/foreign-link", FileRefusal::LinkNotOwned, nullptr},
        {"own/chain-link", FileRefusal::LinkNotOwned, nullptr}, // through root's link
        {"own/foreign-target-link", FileRefusal::TargetNotOwned, nullptr},
        {"own/into-foreign-folder-link", FileRefusal::TargetFolderNotOwned, nullptr},
        {"foreign/planted-link", FileRefusal::LinkFolderNotOwned, nullptr},
        {"own/loop-a", FileRefusal::LinkChainTooLong, nullptr},
        // Files that are no links: the user's own, in a folder of the user's.
        {"own/new.ini", FileRefusal::None, "own/new.ini"},
        {"own/roots-secret.ini", FileRefusal::FileNotOwned, nullptr},
        {"foreign/users-file.ini", FileRefusal::FolderNotOwned, nullptr},
        {"foreign/new.ini", FileRefusal::FolderNotOwned, nullptr},
        {"own/my-folder-link/profile.ini", FileRefusal::None, "own/deeper/profile.ini"},
        {"own/roots-folder-link/profile.ini", FileRefusal::None, "own/deeper/profile.ini"},
        {"own/third-users-folder-link/profile.ini", FileRefusal::FolderLinkNotOwned, nullptr},
    };
    numora::test::RunAsUnprivileged([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const fs::path path = tree / c.path;
            OwnedPath owned = ResolveOwnedPath(path, 1 << 20, ReadsAsSettings);
            EXPECT_EQ(owned.refusal, c.refusal) << FileRefusalText(owned.refusal);
            if (c.writes) {
                EXPECT_EQ(fs::weakly_canonical(owned.path), fs::weakly_canonical(tree / c.writes));
            }
            const bool wasLink = fs::is_symlink(path);

            // A save replaces the target and leaves the link; a refused one
            // touches nothing at all.
            const auto before = Snapshot(tree.Root());
            SharedFile file(path, 1 << 20, ReadsAsSettings, 0600);
            std::string bytes;
            EXPECT_EQ(file.Read(bytes), c.writes != nullptr);
            if (!c.writes) {
                EXPECT_EQ(bytes, "") << "read through a refused link";
            }
            const bool saved = file.Update([](std::string_view) { return "[New]\nk=\"v\"\n"; });
            EXPECT_EQ(saved, c.writes != nullptr);
            auto after = Snapshot(tree.Root());
            if (c.writes) {
                EXPECT_EQ(after[tree / c.writes], "[New]\nk=\"v\"\n");
                EXPECT_EQ(fs::is_symlink(path), wasLink);
                after.erase(tree / c.writes);
                auto expected = before;
                expected.erase(tree / c.writes);
                EXPECT_EQ(after, expected);
                // Put the fixture back for the next case.
                if (before.count(tree / c.writes))
                    tree.Write(fs::relative(tree / c.writes, tree.Root()),
                               before.at(tree / c.writes));
                else
                    fs::remove(tree / c.writes);
            } else {
                EXPECT_EQ(after, before);
                EXPECT_EQ(file.Refusal(), c.refusal);
            }
        }
    });
}

} // namespace
