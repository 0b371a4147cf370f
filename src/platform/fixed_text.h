// Length-counted 8-bit texts of a fixed maximum, as the driver files and the screens keep them.
// Characters are code page 437 bytes. Assigning a longer text keeps its first characters; a
// text is never trimmed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

template <std::size_t N>
class FixedText {
  static_assert(N > 0 && N < 256, "the length is counted in one byte");

 public:
  FixedText() = default;
  FixedText(std::string_view s) { assign(s); }  // NOLINT: texts convert like the old strings

  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  void assign(std::string_view s) {
    length_ = static_cast<std::uint8_t>(s.size() < N ? s.size() : N);
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = s[i];
  }

  // Appends as much of s as still fits.
  void append(std::string_view s) {
    for (char c : s) {
      if (length_ == N) return;
      chars_[length_++] = c;
    }
  }

  void push_back(char c) { append(std::string_view(&c, 1)); }
  void pop_back() {
    if (length_ > 0) --length_;
  }
  void clear() { length_ = 0; }

  static constexpr std::size_t capacity() { return N; }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  bool full() const { return length_ == N; }
  char operator[](std::size_t i) const { return chars_[i]; }
  std::string_view view() const { return std::string_view(chars_, length_); }
  operator std::string_view() const { return view(); }  // NOLINT

  // The first n characters (all of them when the text is shorter).
  std::string_view first(std::size_t n) const { return view().substr(0, n); }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t length_ = 0;
  char chars_[N] = {};
};

}  // namespace platform
