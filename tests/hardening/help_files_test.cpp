// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile help libraries: binary or empty input is no library, any text is
// one whatever its line ends, and a file that cannot be read as one (a folder,
// a pipe, a device) is refused at once.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/codepage.h"
#include "platform/pm/help_html.h"
#include "platform/pm/help_library.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

using numora::test::RunInChild;

using numora::pm::LoadHelpLibrary;

struct HelpCase {
    const char* name;
    std::string bytes;
    bool library;
    std::size_t headings;
};

const HelpCase HelpCases[] = {
    {"empty file", "", false, 0},
    {"NUL bytes", std::string("# A\n\0\n# B\n", 10), false, 0},
    {"no line end at all", "# Only a title", true, 1},
    {"a line of 60000 characters", "# Top\n" + std::string(60000, 'x') + "\n## After\n", true, 2},
    {"a heading of 60000 characters", "# " + std::string(60000, 'h'), true, 1},
    {"Ctrl-Z in the middle", "# A\n\x1A\n# B\n", true, 2},
    {"CR-only line ends", "# A\rText\r## B\rUnderlined\r---\r", true, 3},
    {"CR LF line ends", "# A\r\nText\r\n## B\r\n", true, 2},
    {"invalid UTF-8 is taken as code-page text", "# Caf\x82\n\xFF\xFE text\n", true, 1},
    {"only line ends", std::string(10000, '\n'), true, 0},
    {"an unclosed fence hides the rest", "# A\n```\n# B\n", true, 1},
};

class HostileHelpFile : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HostileHelpFile, ReadsAsALibraryOrNone) {
    const HelpCase& c = GetParam();
    ScratchTree tree;
    fs::path file = tree.Write("numora.hlp", c.bytes);
    auto library = LoadHelpLibrary(file.c_str());
    ASSERT_EQ(library.has_value(), c.library);
    if (!library) return;
    EXPECT_TRUE(IsValidUtf8(library->markdown));
    EXPECT_EQ(library->headings.size(), c.headings);
    for (const auto& h : library->headings)
        EXPECT_EQ(h.title.find_first_of("\r\n"), std::string::npos) << h.title;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHelpFile, ::testing::ValuesIn(HelpCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HostileHelpFile, InvalidUtf8HeadingsBecomeCodePageText) {
    SetProcessCodePage(CP850);
    auto library = numora::pm::ParseHelpLibrary("# Caf\x82\n");
    ASSERT_TRUE(library);
    ASSERT_EQ(library->headings.size(), 1u);
    EXPECT_EQ(library->headings[0].title, "Caf\xC3\xA9");
}

TEST(HostileHelpFile, FoldersDevicesAndMissingFilesAreNoLibrary) {
    ScratchTree tree;
    fs::create_directory(tree / "folder.hlp");
    fs::create_symlink("/dev/zero", tree / "zero.hlp");
    fs::create_symlink("loop.hlp", tree / "loop.hlp");
    ASSERT_EQ(mkfifo((tree / "fifo.hlp").c_str(), 0600), 0);
    for (const char* name : {"folder.hlp", "zero.hlp", "loop.hlp", "fifo.hlp", "missing.hlp"}) {
        SCOPED_TRACE(name);
        std::string path = (tree / name).string();
        int outcome = RunInChild([&] { return LoadHelpLibrary(path.c_str()) ? 1 : 0; });
        EXPECT_EQ(outcome, 0) << (outcome == -SIGALRM ? "it hung" : "");
    }
    EXPECT_FALSE(LoadHelpLibrary(nullptr));
}

// A library up to the cap is read; one byte more, or a sparse file of 2 GB
// that costs no disk, is no library, and is refused without being read.
TEST(HostileHelpFile, FilesPastTheCapAreNoLibrary) {
    ScratchTree tree;
    std::string atCap = "# Top\n";
    atCap.resize(numora::pm::MaxHelpLibraryBytes, '\n');
    fs::path file = tree.Write("numora.hlp", atCap);
    EXPECT_TRUE(LoadHelpLibrary(file.c_str()));
    for (off_t size : {off_t(numora::pm::MaxHelpLibraryBytes + 1), off_t(2) << 30}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(truncate(file.c_str(), size), 0);
        int outcome = RunInChild([&] { return LoadHelpLibrary(file.c_str()) ? 1 : 0; });
        EXPECT_EQ(outcome, 0);
    }
}

// Thousands of headings with one title still get one anchor each, in order.
TEST(HostileHelpFile, RepeatedHeadingsGetDistinctAnchors) {
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "# h\n";
    auto library = numora::pm::ParseHelpLibrary(text);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->headings.size(), 12000u);
    EXPECT_EQ(library->headings[0].anchor, "h");
    EXPECT_EQ(library->headings[1].anchor, "h-1");
    EXPECT_EQ(library->headings[11999].anchor, "h-11999");
    // An explicit "h-2" taken first is skipped by the repeats.
    library = numora::pm::ParseHelpLibrary("# h-2\n# h\n# h\n# h\n");
    ASSERT_TRUE(library);
    std::vector<std::string> anchors;
    for (const auto& h : library->headings)
        anchors.push_back(h.anchor);
    EXPECT_EQ(anchors, (std::vector<std::string>{"h-2", "h", "h-1", "h-3"}));
}

// What the help window is handed: HTML whose cost follows the text's size.
TEST(HelpHtml, LongListsAndTablesAreSplitKeepingTheirNumbers) {
    std::string list;
    for (int i = 1; i <= 200; ++i)
        list += std::to_string(i) + ". item\n";
    // The browser numbers every list from 1, so the pieces carry their numbers.
    std::string html = numora::pm::HelpHtml(list);
    for (const char* piece :
         {"<li>1. item", "<li>64. item</li></ul><ul style=\"list-style-type: none\"><li>65. item",
          "<li>200. item</li></ul>"})
        EXPECT_NE(html.find(piece), std::string::npos) << piece;
    // A short list is numbered by the browser.
    EXPECT_EQ(numora::pm::HelpHtml("1. a\n2. b\n"), "<ol start=\"1\"><li>a</li><li>b</li></ol>");

    std::string table = "|a|b|\n|---|---|\n";
    for (int i = 0; i < 100; ++i)
        table += "|1|2|\n";
    html = numora::pm::HelpHtml(table);
    // The second piece repeats the header row.
    std::size_t second = html.find("</table><table");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(html.find("<th>a</th>", second), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// Quotes and lists nest eight deep at most (a guide nests three): deeper ones
// keep their text, shown at the eighth level, so that no library makes the
// browser lay out thousands of levels.
TEST(HelpHtml, QuotesAndListsNestEightDeepAtMost) {
    // The deepest that is kept, and one deeper.
    std::string eight = std::string(8, '>') + " deep\n";
    EXPECT_EQ(Count(numora::pm::HelpHtml(eight), "<blockquote>"), 8u);
    std::string nine = std::string(9, '>') + " deeper\n";
    std::string html = numora::pm::HelpHtml(nine);
    EXPECT_EQ(Count(html, "<blockquote>"), 8u);
    EXPECT_EQ(Count(html, "</blockquote>"), 8u);
    EXPECT_NE(html.find("deeper"), std::string::npos);

    // 64 KiB of each: the depth stays at the cap, every text is there.
    struct Case {
        const char* what;
        std::string markdown;
        std::vector<const char*> opens;
    };
    std::string quotes(64 * 1024, '>');
    quotes += " end\n";
    std::string bullets;
    while (bullets.size() < 64 * 1024)
        bullets += "- ";
    bullets += "end\n";
    std::string mixed;
    while (mixed.size() < 64 * 1024)
        mixed += "> 1. ";
    mixed += "end\n";
    const Case cases[] = {
        {"quotes", quotes, {"<blockquote>"}},
        {"bullets", bullets, {"<ul>"}},
        {"quotes and numbered lists", mixed, {"<blockquote>", "<ol", "<ul"}},
    };
    for (const Case& c : cases) {
        html = numora::pm::HelpHtml(c.markdown);
        std::size_t opened = 0;
        for (const char* open : c.opens)
            opened += Count(html, open);
        EXPECT_EQ(opened, 8u) << c.what;
        EXPECT_NE(html.find("end"), std::string::npos) << c.what;
    }

    // A list past the cap shows its items as paragraphs, with their marks and
    // numbers, and the levels below it close as they opened.
    std::string nested;
    for (int level = 0; level < 9; ++level)
        nested += std::string(2 * level, ' ') + "- a\n";
    nested += std::string(18, ' ') + "1. one\n" + std::string(18, ' ') + "2. two\n";
    html = numora::pm::HelpHtml(nested);
    EXPECT_EQ(Count(html, "<ul>"), 8u);
    EXPECT_EQ(Count(html, "</ul>"), 8u);
    EXPECT_NE(html.find("<p>\xE2\x80\xA2 a"), std::string::npos) << html;
    EXPECT_NE(html.find("<p>1. one<p>2. two"), std::string::npos) << html;
}

TEST(HelpHtml, NothingIsLoadedAndNoMarkupPassesThrough) {
    struct Case {
        const char* markdown;
        const char* html;
    };
    const Case cases[] = {
        {"<b>bold</b> <img src=/dev/zero>",
         "<p>&lt;b&gt;bold&lt;/b&gt; &lt;img src=/dev/zero&gt;</p>"},
        {"![the icon](/dev/zero \"title\")", "<p>the icon</p>"},
        {"[out](javascript:x\"y)", "<p><a href=\"javascript:x&quot;y\">out</a></p>"},
        {"a &amp; b &copy;", "<p>a &amp; b &copy;</p>"},
        {"# Top\n\n`code` *em*", "<h1>Top</h1><p><code>code</code> <em>em</em></p>"},
        {"3. c\n4. d\n", "<ul style=\"list-style-type: none\"><li>3. c</li><li>4. d</li></ul>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numora::pm::HelpHtml(c.markdown), c.html) << c.markdown;
    // Past a few hundred spans in one paragraph the rest is plain text.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "`a` ";
    std::string html = numora::pm::HelpHtml(many);
    std::size_t codes = 0;
    for (std::size_t at = html.find("<code>"); at != std::string::npos;
         at = html.find("<code>", at + 1))
        ++codes;
    EXPECT_EQ(codes, 256u);
}

} // namespace
