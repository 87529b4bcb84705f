// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/function_list.h"

#include <cctype>

#include "cli/terminal_text.h"
#include "engine/functions.h"

namespace {

// The longest name (8 letters) and a blank, so that the counts line up.
constexpr std::size_t NameColumn = 9;

} // namespace

std::string FunctionListText(const FunctionTextSet& texts) {
    std::string out;
    for (int i = 0; i < Engine::FunctionCount; ++i) {
        const Engine::FunctionRow& row = Engine::FunctionTable[i];
        for (char c : row.name)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.append(NameColumn - row.name.size(), ' ');
        out += static_cast<char>('0' + row.argCount);
        out += "  ";
        out += VisibleText(texts[static_cast<std::size_t>(i)]);
        out += '\n';
    }
    return out;
}
