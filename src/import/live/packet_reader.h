// Reads the little-endian fields of a packet from the network. Every read is bounded: past the
// end a read gives 0 and marks the reader short, so a decoder checks Short() once after taking
// what it needs instead of checking each field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace live {

class PacketReader {
 public:
  explicit PacketReader(std::span<const std::uint8_t> bytes, std::size_t at = 0)
      : bytes_(bytes), at_(at) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint64_t U64() { return Take(8); }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    const std::uint32_t raw = U32();
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  // A text of count bytes that ends at its first NUL, or at count when it has none.
  std::string FixedText(std::size_t count) {
    if (!Has(count)) return {};
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + at_);
    const std::size_t length = strnlen(begin, count);
    at_ += count;
    return std::string(begin, length);
  }
  // A text of ACC's form: a 16-bit length, then that many bytes.
  std::string LengthText() {
    const std::size_t count = U16();
    if (!Has(count)) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), count);
    at_ += count;
    return text;
  }
  void Skip(std::size_t count) {
    if (Has(count)) at_ += count;
  }

  std::size_t At() const { return at_; }
  std::size_t Left() const { return short_ ? 0 : bytes_.size() - at_; }
  bool Short() const { return short_; }

 private:
  bool Has(std::size_t count) {
    if (short_ || bytes_.size() - at_ < count) {
      short_ = true;
      return false;
    }
    return true;
  }
  std::uint64_t Take(std::size_t count) {
    if (!Has(count)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += count;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool short_ = false;
};

}  // namespace live
