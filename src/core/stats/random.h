#pragma once

#include <array>
#include <cstdint>

namespace quendalrix {

// xoshiro256** (Blackman and Vigna): a 64-bit generator of period 2^256 - 1, with exact jumps of 2^128
// and 2^192 draws that give streams no run can make overlap.
class Xoshiro256 {
 public:
  using State = std::array<std::uint64_t, 4>;

  // The state is filled by splitmix64 from the seed, as its authors advise.
  explicit Xoshiro256(std::uint64_t seed);
  explicit Xoshiro256(const State& state) : s_(state) {}

  std::uint64_t Next() {
    const std::uint64_t result = Rotate(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotate(s_[3], 45);
    return result;
  }

  double NextUniform() { return OpenUnit(Next()); }
  // A double strictly between 0 and 1 from the top 52 bits, centred in their step (with 53 bits the
  // largest would round to 1).
  static double OpenUnit(std::uint64_t bits) { return (static_cast<double>(bits >> 12) + 0.5) * 0x1.0p-52; }

  // Advances the state by 2^128 draws.
  void Jump();
  // Advances the state by 2^192 draws.
  void LongJump();

  const State& StateWords() const { return s_; }
  bool operator==(const Xoshiro256&) const = default;

 private:
  static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  void Apply(const State& polynomial);

  State s_{};
};

}  // namespace quendalrix
