// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluate followed by FormatResults on any text up to 300 bytes (the window
// passes at most 254; longer texts must be refused or cut, never overrun).

#include "fuzz/code_pages.h"
#include "fuzz/expression_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 300) return -1;
    std::string_view text = numora::fuzz::Bytes(data, size);
    for (ULONG page : numora::fuzz::FuzzCodePages) {
        const Engine::Locale locale = numora::fuzz::UseCodePage(page);
        numora::fuzz::Require(numora::fuzz::CheckExpression(text, locale));
    }
    return 0;
}
