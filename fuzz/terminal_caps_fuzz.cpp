// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a terminfo capability's parameters on any string, and
// terminfo's own expansion of every string the check lets through, with one
// and with two numbers: a string the check passes must expand without reading
// an argument it was not given (a "%s" would read a number as a pointer, which
// AddressSanitizer reports).

#include <string>

#include <term.h>

#include "cli/terminal_caps.h"
#include "fuzz/fuzz_support.h"

namespace {

using numora::fuzz::Require;

// terminfo keeps what it learnt of every string it expanded with the
// current terminal, and without one for good: millions of distinct strings
// would fill the memory (live mode expands a handful). A terminal of our
// own, renewed now and then, lets the cache go.
void RenewTerminal() {
    static int runs = 0;
    if (runs++ % 4096 != 0) return;
    if (cur_term) del_curterm(cur_term);
    int status = 0;
    (void)setupterm("xterm-256color", -1, &status);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    RenewTerminal();
    // The first byte chooses how many numbers the capability takes; the rest
    // is the string, up to its first NUL as terminfo keeps it.
    const int parameters = data[0] % 3;
    std::string text(numora::fuzz::Bytes(data + 1, size - 1));
    text = text.substr(0, text.find('\0'));
    const bool usable = NumericCapability(text, parameters);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (usable && (text[i + 1] == 's' || text[i + 1] == 'l') && (i == 0 || text[i - 1] != '%'))
            Require("a string conversion passed: " + text);
        ++i; // "%%" is a literal percent sign
    }
    if (!usable || parameters == 0) return 0;
    for (int value : {0, 1, 7, 42, 255, -1, 100000}) {
        if (parameters == 1)
            (void)tiparm(text.c_str(), value);
        else
            (void)tiparm(text.c_str(), value, value + 1);
    }
    return 0;
}
