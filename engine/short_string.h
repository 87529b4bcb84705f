// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text of at most 255 code-page bytes with its length, kept zero-terminated
// so that it can be handed to the window system as it is.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

class ShortString {
  public:
    static constexpr std::size_t Capacity = 255;

    constexpr ShortString() = default;
    constexpr ShortString(std::string_view s) { assign(s); }
    constexpr ShortString(const char* s) : ShortString(std::string_view(s)) {}

    // Longer texts are cut at 255 bytes, never overrun.
    constexpr void assign(std::string_view s) {
        length_ = 0;
        append(s);
    }
    constexpr void append(std::string_view s) {
        std::size_t n = std::min(s.size(), Capacity - length_);
        if (std::is_constant_evaluated()) {
            for (std::size_t i = 0; i < n; ++i)
                text_[length_ + i] = s[i];
        } else if (n != 0) {
            std::memcpy(text_ + length_, s.data(), n);
        }
        length_ = static_cast<std::uint8_t>(length_ + n);
        text_[length_] = '\0';
    }
    constexpr void push_back(char c) {
        if (length_ < Capacity) {
            text_[length_++] = c;
            text_[length_] = '\0';
        }
    }
    // Writes the text in place: write gets the storage, with room for Capacity
    // characters, and returns the end of what it wrote.
    template <class Write> void Overwrite(Write write) {
        const char* end = write(text_);
        length_ = static_cast<std::uint8_t>(end - text_);
        text_[length_] = '\0';
    }
    constexpr void clear() {
        length_ = 0;
        text_[0] = '\0';
    }

    constexpr std::string_view view() const { return {text_, length_}; }
    constexpr operator std::string_view() const { return view(); }
    constexpr const char* c_str() const { return text_; }
    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr char operator[](std::size_t i) const { return text_[i]; }

    friend constexpr bool operator==(const ShortString& a, const ShortString& b) {
        return a.view() == b.view();
    }
    friend constexpr bool operator==(const ShortString& a, std::string_view b) {
        return a.view() == b;
    }

  private:
    std::uint8_t length_ = 0;
    char text_[Capacity + 1] = {};
};
