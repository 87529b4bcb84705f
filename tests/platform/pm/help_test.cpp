// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"
#include "tests/support/scratch_tree.h"

#include "platform/pm/help_library.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace numora::pm::testing {
namespace {

namespace fs = std::filesystem;

// Runs help instances over library files written to a scratch directory and looks at the result
// through the QTextBrowser inside the help window. A test creates an instance, sends
// HM_HELP_CONTENTS to show it, emits the browser's anchorClicked to follow a link, and reads back
// scroll position and cursor. An instance kept in the member is destroyed by TearDown. A test that
// destroys its own must use a local handle or reset the member.
class Help : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        library = (dir / "numora.hlp").string();
        std::ofstream out(library);
        out << "# Numora Help\n\nSee [the functions](#functions).\n\n";
        // The filler pushes the Functions section far below the first screen, so that following
        // its link has to scroll. The stream closes when SetUp returns, before a test opens the
        // file.
        for (int i = 0; i < 200; ++i)
            out << "Filler line " << i << ".\n\n";
        out << "## Functions\n\nsin, cos and 50 more.\n";
    }
    void TearDown() override {
        // The help instance goes before the base fixture takes down its own state.
        if (instance) WinDestroyHelpInstance(instance);
        ControlTest::TearDown();
    }

    // The structure only points into path, which therefore has to outlive the call. The return
    // code is copied out even when no instance comes back, as the failure tests need it.
    HWND Create(const std::string& path, ULONG* code = nullptr) {
        HELPINIT init{};
        init.cb = HELPINIT_SIZE;
        init.phtHelpTable = PHELPTABLEFROMID(130);
        init.pszHelpWindowTitle = const_cast<PSZ>("Numora Help");
        init.pszHelpLibraryName = const_cast<PSZ>(path.c_str());
        HWND h = WinCreateHelpInstance(LayerEnvironment::hab, &init);
        if (code) *code = init.ulReturnCode;
        return h;
    }

    static QTextBrowser* BrowserOf(HWND h) { return Widget(h)->findChild<QTextBrowser*>(); }

    // Must stay declared before dir: members are initialised in order of declaration, and dir asks
    // scratch for its root.
    ScratchTree scratch;

    const fs::path dir = scratch.Root();
    std::string library;
    HWND instance = nullptr;
};

TEST_F(Help, ContentsOpenAtTheTopAndLinksLeadToTheirSection) {
    // Starts at a value that is not the expected one, so the check below shows that the call wrote
    // it.
    ULONG code = 99;
    instance = Create(library, &code);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(code, HMERR_NO_ERROR);
    EXPECT_TRUE(WinAssociateHelpInstance(instance, frame));
    EXPECT_EQ(WinQueryHelpInstance(frame), instance);
    EXPECT_FALSE(Widget(instance)->isVisible());

    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0)), 0u);
    QWidget* window = Widget(instance);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Numora Help"));
    QTextBrowser* browser = BrowserOf(instance);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Numora Help")));
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    // There must be something to scroll, or the position checks below would say nothing.
    ASSERT_GT(browser->verticalScrollBar()->maximum(), 0);

    // Emitting the signal stands for a click on the link, without having to find the link's place
    // on the screen.
    emit browser->anchorClicked(QUrl(QStringLiteral("#functions")));
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(browser->textCursor().block().text(), QStringLiteral("Functions"));
    // Links out of the library go nowhere.
    const int where = browser->verticalScrollBar()->value();
    // The fragment names a section this library does have, at its top. A browser that looked at
    // the fragment alone would jump there, so an unchanged position shows that the rest of the
    // address counts.
    emit browser->anchorClicked(QUrl(QStringLiteral("https://example.org/#numora-help")));
    EXPECT_EQ(browser->verticalScrollBar()->value(), where);

    // Esc hides; the next contents request opens at the top again.
    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0)), 0u);
    EXPECT_TRUE(window->isVisible());
    // The window was hidden while it stood at Functions, so zero here means that the request
    // itself moved it to the top.
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
}

// A library of the largest accepted size, made of what costs the browser most
// (one numbered list of thousands of items), opens whole: every item is there
// with its number and the link to the last section leads to it. One byte more
// and it is no library.
TEST_F(Help, ALibraryAtTheCapOpensWhole) {
    std::string text = "# Top\n\nSee [the end](#the-end).\n\n";
    const std::string tail = "\n## The end\n";
    int items = 0;
    for (;;) {
        std::string item = std::to_string(items + 1) + ". x\n";
        // The tail is counted in, so the closing section still fits. Items grow with their number:
        // "9. x" and its newline take 5 bytes, "10. x" and its newline 6.
        if (text.size() + item.size() + tail.size() > MaxHelpLibraryBytes) break;
        text += item;
        ++items;
    }
    text += tail;
    // Fills the few bytes left with newlines, which brings the text to exactly the cap without
    // adding an item.
    text.resize(MaxHelpLibraryBytes, '\n');
    { std::ofstream(library, std::ios::binary) << text; }
    // The stream in the block above is closed by now, so the whole text is in the file. Binary
    // mode keeps the byte count exact.
    instance = Create(library);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0)), 0u);
    QTextBrowser* browser = BrowserOf(instance);
    QTextDocument* document = browser->document();
    int listed = 0;
    QString last;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Skips headings and paragraphs, so the count covers list items alone.
        if (!block.textList()) continue;
        ++listed;
        last = block.text();
    }
    // The browser would number each piece of the list from 1: the numbers are text.
    EXPECT_EQ(listed, items);
    EXPECT_EQ(last.toStdString(), std::to_string(items) + ". x");
    emit browser->anchorClicked(QUrl(QStringLiteral("#the-end")));
    EXPECT_EQ(browser->textCursor().block().text(), QStringLiteral("The end"));
    WinDestroyHelpInstance(instance);
    // Keeps TearDown from destroying the same instance a second time.
    instance = nullptr;

    text += "\n";
    { std::ofstream(library, std::ios::binary) << text; }
    ULONG code = 0;
    EXPECT_EQ(Create(library, &code), nullptr);
    EXPECT_EQ(code, HMERR_LOAD_LIBRARY);
}

// The keys of the help window: Ctrl+F finds (Enter and F3 the next, with
// Shift the previous, round the end), Alt+Left and Alt+Right go back and
// forward along the links followed, Ctrl+Home and Ctrl+End to the ends.
TEST_F(Help, FindBackForwardAndTheEnds) {
    instance = Create(library);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0)), 0u);
    QTextBrowser* browser = BrowserOf(instance);
    QScrollBar* bar = browser->verticalScrollBar();
    auto* field = Widget(instance)->findChild<QLineEdit*>();
    ASSERT_TRUE(browser && field);
    EXPECT_FALSE(field->isVisible());
    auto selected = [&] { return browser->textCursor().block().text(); };

    QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->isVisible());
    // Each key finds again from the start of the match: the match grows.
    QTest::keyClicks(field, "Filler line 1");
    EXPECT_EQ(selected(), QStringLiteral("Filler line 1."));
    EXPECT_EQ(browser->textCursor().selectedText(), QStringLiteral("Filler line 1"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(selected(), QStringLiteral("Filler line 10."));
    QTest::keyClick(browser, Qt::Key_F3);
    EXPECT_EQ(selected(), QStringLiteral("Filler line 11."));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringLiteral("Filler line 10."));
    QTest::keyClick(browser, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringLiteral("Filler line 1."));
    // Before the first match, the previous one is the last in the text.
    QTest::keyClick(browser, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringLiteral("Filler line 199."));
    EXPECT_TRUE(field->property("numoraFound").toBool());
    field->clear();
    QTest::keyClicks(field, "no such words");
    EXPECT_FALSE(field->property("numoraFound").toBool());
    EXPECT_EQ(selected(), QStringLiteral("Filler line 199.")) << "a miss moves nothing";
    // Esc in the field closes the find bar, not the help.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(Widget(instance)->isVisible());

    QTest::keyClick(browser, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(browser, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(browser->textCursor().position(), 0);

    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier); // nothing to go back to
    EXPECT_EQ(bar->value(), 0);
    emit browser->anchorClicked(QUrl(QStringLiteral("#functions")));
    const int functions = bar->value();
    ASSERT_GT(functions, 0);
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(browser->textCursor().position(), 0);
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(bar->value(), functions);
    EXPECT_EQ(selected(), QStringLiteral("Functions"));
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier); // nothing ahead
    EXPECT_EQ(bar->value(), functions);
    // A new contents request starts afresh.
    WinSendMsg(instance, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0);
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Help, UnreadableLibrariesGiveNoInstance) {
    const std::string empty = (dir / "empty.hlp").string();
    // Opening the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream{empty};
    for (const std::string& path : {(dir / "missing.hlp").string(), dir.string(), empty}) {
        SCOPED_TRACE(path);
        ULONG code = 0;
        EXPECT_EQ(Create(path, &code), nullptr);
        EXPECT_EQ(code, HMERR_LOAD_LIBRARY);
    }
    // The client is a real window but no help instance, so the call is refused and the frame stays
    // without an association.
    EXPECT_FALSE(WinAssociateHelpInstance(client, frame));
    EXPECT_EQ(WinQueryHelpInstance(frame), nullptr);
}

TEST_F(Help, DestroyingTheInstanceEndsTheAssociation) {
    // A local handle, because the test destroys the instance itself. The second destroy at the end
    // must report failure.
    HWND h = Create(library);
    ASSERT_NE(h, nullptr);
    WinAssociateHelpInstance(h, frame);
    EXPECT_TRUE(WinDestroyHelpInstance(h));
    EXPECT_EQ(WinQueryHelpInstance(frame), nullptr);
    EXPECT_FALSE(WinDestroyHelpInstance(h));
}

} // namespace
} // namespace numora::pm::testing
