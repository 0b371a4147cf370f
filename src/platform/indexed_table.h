// The program's tables are indexed from 1, as their files and screens count. An index outside
// the table is a programming error; it stops the program at once instead of touching memory
// that belongs to something else.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform {

template <typename T, int Size>
class IndexedTable {
 public:
  T& operator[](int index) { return items_[Checked(index)]; }
  const T& operator[](int index) const { return items_[Checked(index)]; }
  static constexpr int size() { return Size; }
  bool operator==(const IndexedTable&) const = default;

 private:
  static std::size_t Checked(int index) {
    if (index < 1 || index > Size) {
      std::fprintf(stderr, "lapvault: table index %d outside 1..%d\n", index, Size);
      std::abort();
    }
    return static_cast<std::size_t>(index - 1);
  }

  std::array<T, Size> items_{};
};

}  // namespace platform
