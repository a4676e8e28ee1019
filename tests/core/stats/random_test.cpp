/*
 * Checks the random generator's long jumps and its uniform values. A jump of 2^128 draws cannot be
 * verified by drawing, so the tests derive the matrix of a single step from the generator itself,
 * square it repeatedly and apply it to the starting state. The jumped state must equal that
 * product bit for bit. The stream test checks that equal seeds repeat, different seeds differ, and
 * values stay strictly between 0 and 1.
 */
#include "core/stats/random.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

namespace quendalrix {
namespace {

// The generator's state step is linear over GF(2): a 256 x 256 bit matrix, rows as four words.
using Bits = std::array<std::uint64_t, 4>;
using BitMatrix = std::array<Bits, 256>;

// Bits count from the low end of word 0, so k = 70 is bit 6 of word 1.
bool Get(const Bits& bits, int k) { return (bits[k / 64] >> (k % 64)) & 1u; }

BitMatrix Multiply(const BitMatrix& a, const BitMatrix& b) {
  BitMatrix c{};
  for (int i = 0; i < 256; ++i) {
    for (int k = 0; k < 256; ++k) {
      if (!Get(a[i], k)) continue;
      // Addition over GF(2) is XOR, so row i of the product is the XOR of those rows of b that row
      // i of a selects, taken 64 columns at a time.
      for (int w = 0; w < 4; ++w) c[i][w] ^= b[k][w];
    }
  }
  return c;
}

Bits Apply(const BitMatrix& m, const Bits& v) {
  Bits out{};
  for (int i = 0; i < 256; ++i) {
    int parity = 0;
    // The dot product over GF(2) is the parity of the bits set in both the row and the vector.
    for (int w = 0; w < 4; ++w) parity ^= std::popcount(m[i][w] & v[w]) & 1;
    if (parity) out[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  return out;
}

// The step matrix raised to 2^power by repeated squaring.
BitMatrix StepPower(int power) {
  // One step from a state with just bit k set yields column k, and linearity makes the 256 columns
  // describe the step for any state.
  BitMatrix m{};
  for (int k = 0; k < 256; ++k) {
    Xoshiro256::State unit{};
    unit[k / 64] = std::uint64_t{1} << (k % 64);
    Xoshiro256 generator(unit);
    generator.Next();
    const Xoshiro256::State& column = generator.StateWords();
    for (int i = 0; i < 256; ++i) {
      if (Get(column, i)) m[i][k / 64] |= std::uint64_t{1} << (k % 64);
    }
  }
  // Each squaring doubles the number of steps, so 3 rounds would give 8 steps and 128 rounds give
  // 2^128.
  for (int i = 0; i < power; ++i) m = Multiply(m, m);
  return m;
}

TEST(RandomTest, JumpsAdvanceExactlyTwoToThe128And192Draws) {
  const Xoshiro256 start(20261224);
  const std::pair<int, void (Xoshiro256::*)()> jumps[] = {{128, &Xoshiro256::Jump},
                                                          {192, &Xoshiro256::LongJump}};
  for (const auto& [power, jump] : jumps) {
    Xoshiro256 jumped = start;
    (jumped.*jump)();
    EXPECT_EQ(jumped.StateWords(), Apply(StepPower(power), start.StateWords())) << power;
  }
}

TEST(RandomTest, SeedsGiveDistinctStreamsOfOpenUnitValues) {
  Xoshiro256 a(1);
  Xoshiro256 b(1);
  Xoshiro256 c(2);
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.NextUniform();
    EXPECT_EQ(x, b.NextUniform());
    // Counts positions where seeds 1 and 2 give the same value; none of the 1000 may coincide.
    same += x == c.NextUniform();
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_EQ(same, 0);
  // The extremes of the grid stay inside the open interval.
  EXPECT_GT(Xoshiro256::OpenUnit(0), 0.0);
  // The largest word is the risky one, since converting it to double rounds up to 2^64 and a plain
  // division by 2^64 would give exactly 1.
  EXPECT_LT(Xoshiro256::OpenUnit(~std::uint64_t{0}), 1.0);
}

}  // namespace
}  // namespace quendalrix
