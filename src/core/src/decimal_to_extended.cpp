#include "decimal_to_extended.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orbisk::detail {
namespace {

// The extended format: 64-bit significand, values below 2^16384, normal
// values from 2^-16382, denormals down to 2^-16445.
constexpr std::int64_t kTopExponent = 16383;  // the largest value lies in [2^16383, 2^16384)
constexpr std::int64_t kLeastQuantum = -16445;

// 10^4933 exceeds the largest extended value (about 1.19e4932), and 10^-4952
// is less than half the least denormal (2^-16446, about 9.1e-4952).
constexpr std::int64_t kOverflowDecade = 4933;
constexpr std::int64_t kZeroDecade = -4953;

// An extended value or a midpoint between two of them, written out in
// decimal, has at most 11,516 significant digits (m * 2^q with m < 2^65 and
// q >= -16446). So when a text has more significant digits than that, every
// digit after this many only tells whether the rest is zero; the digits kept
// and a 1 after them round the same way as the whole text.
constexpr std::size_t kKeptDigits = 11600;

// A non-negative integer of any size, in 32-bit limbs, least significant first.
class BigInt {
 public:
  explicit BigInt(std::uint32_t value) {
    if (value != 0) limbs_.push_back(value);
  }

  [[nodiscard]] bool IsZero() const noexcept { return limbs_.empty(); }

  [[nodiscard]] std::int64_t BitLength() const noexcept {
    if (limbs_.empty()) return 0;
    std::int64_t top = 0;
    for (std::uint32_t v = limbs_.back(); v != 0; v >>= 1) ++top;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 32 + top;
  }

  // *this = *this * factor + addend.
  void MulAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      const std::uint64_t v = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const auto part = static_cast<unsigned>(bits % 32);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  void ShiftRightOne() noexcept {
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
      const std::uint32_t high = k + 1 < limbs_.size() ? limbs_[k + 1] << 31 : 0;
      limbs_[k] = (limbs_[k] >> 1) | high;
    }
    Trim();
  }

  [[nodiscard]] friend int Compare(const BigInt& a, const BigInt& b) noexcept {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t k = a.limbs_.size(); k-- > 0;) {
      if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other, which must not be larger.
  void Subtract(const BigInt& other) noexcept {
    std::uint64_t borrow = 0;
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
      const std::uint64_t take = (k < other.limbs_.size() ? other.limbs_[k] : 0) + borrow;
      borrow = limbs_[k] < take ? 1 : 0;
      limbs_[k] = static_cast<std::uint32_t>((std::uint64_t{limbs_[k]} + (borrow << 32)) - take);
    }
    Trim();
  }

 private:
  void Trim() noexcept {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// 5^min(power, 13), which fits 32 bits.
std::uint32_t FiveTo(std::int64_t power) noexcept {
  std::uint32_t v = 1;
  for (std::int64_t k = 0; k < power && k < 13; ++k) v *= 5;
  return v;
}

BigInt PowerOfFive(std::int64_t power) {
  BigInt x(1);
  for (; power > 0; power -= 13) x.MulAdd(FiveTo(power), 0);
  return x;
}

// The integer and fraction digits read as one run.
class DigitRun {
 public:
  DigitRun(std::string_view first, std::string_view second) : first_(first), second_(second) {}
  [[nodiscard]] std::size_t size() const noexcept { return first_.size() + second_.size(); }
  [[nodiscard]] char operator[](std::size_t k) const noexcept {
    return k < first_.size() ? first_[k] : second_[k - first_.size()];
  }

 private:
  std::string_view first_;
  std::string_view second_;
};

}  // namespace

ExtendedParts DecimalToExtended(bool negative, std::string_view integerDigits,
                                std::string_view fractionDigits, std::int64_t exponent) {
  ExtendedParts result;
  result.negative = negative;

  const DigitRun run(integerDigits, fractionDigits);
  std::size_t first = 0;
  while (first < run.size() && run[first] == '0') ++first;
  if (first == run.size()) return result;  // a zero
  std::size_t last = run.size() - 1;
  while (run[last] == '0') --last;

  // The value is D * 10^scale, D being the digits from `first` to `last`;
  // the leading digit stands for 10^decade.
  const auto count = static_cast<std::int64_t>(last - first + 1);
  std::int64_t scale = exponent - static_cast<std::int64_t>(fractionDigits.size()) +
                       static_cast<std::int64_t>(run.size() - 1 - last);
  const std::int64_t decade = scale + count - 1;
  if (decade >= kOverflowDecade) {
    result.infinite = true;
    return result;
  }
  if (decade <= kZeroDecade) return result;

  BigInt numerator(0);
  const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(count), kKeptDigits);
  std::uint32_t chunk = 0;
  std::uint32_t chunkScale = 1;
  for (std::size_t k = first; k < first + used; ++k) {
    chunk = chunk * 10 + static_cast<std::uint32_t>(run[k] - '0');
    chunkScale *= 10;
    if (chunkScale == 1'000'000'000) {
      numerator.MulAdd(chunkScale, chunk);
      chunk = 0;
      chunkScale = 1;
    }
  }
  numerator.MulAdd(chunkScale, chunk);
  if (used < static_cast<std::size_t>(count)) {  // the last digit, beyond those kept, is not 0
    numerator.MulAdd(10, 1);
    scale = decade - static_cast<std::int64_t>(used);
  }

  // value = numerator / denominator * 2^binaryScale.
  BigInt denominator(1);
  if (scale >= 0) {
    for (std::int64_t left = scale; left > 0; left -= 13) numerator.MulAdd(FiveTo(left), 0);
  } else {
    denominator = PowerOfFive(-scale);
  }
  const std::int64_t binaryScale = scale;

  // The value lies in [2^top, 2^(top+1)).
  std::int64_t ratio = numerator.BitLength() - denominator.BitLength();
  {
    BigInt shifted = denominator;
    BigInt compared = numerator;
    if (ratio >= 0) {
      shifted.ShiftLeft(ratio);
    } else {
      compared.ShiftLeft(-ratio);
    }
    if (Compare(compared, shifted) < 0) --ratio;
  }
  const std::int64_t top = ratio + binaryScale;
  if (top > kTopExponent) {
    result.infinite = true;
    return result;
  }

  // Units of the last place kept: 64 significant bits, or fewer for denormals.
  const std::int64_t quantum = std::max(top - 63, kLeastQuantum);
  // q = floor(value * 2^(1 - quantum)): the kept bits and one rounding bit.
  const std::int64_t shift = binaryScale - quantum + 1;
  if (shift >= 0) {
    numerator.ShiftLeft(shift);
  } else {
    denominator.ShiftLeft(-shift);
  }
  // q < 2^65: long division, one bit at a time from 2^64 down.
  denominator.ShiftLeft(64);
  std::uint64_t kept = 0;
  bool roundBit = false;
  for (int bit = 64; bit >= 0; --bit) {
    const bool set = Compare(numerator, denominator) >= 0;
    if (set) numerator.Subtract(denominator);
    if (bit > 0) {
      kept = (kept << 1) | (set ? 1 : 0);
    } else {
      roundBit = set;
    }
    denominator.ShiftRightOne();
  }
  const bool sticky = !numerator.IsZero();
  std::int64_t resultExponent = quantum;
  if (roundBit && (sticky || (kept & 1) != 0)) {
    if (++kept == 0) {  // all 64 bits were ones: the next power of two
      kept = std::uint64_t{1} << 63;
      ++resultExponent;
    }
  }
  if (resultExponent + 63 > kTopExponent && kept >> 63 != 0) {
    result.infinite = true;
    return result;
  }
  result.significand = kept;
  result.exponent = static_cast<std::int32_t>(resultExponent);
  return result;
}

}  // namespace orbisk::detail
