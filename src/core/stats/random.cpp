#include "core/stats/random.h"

namespace quendalrix {

Xoshiro256::Xoshiro256(std::uint64_t seed) {
  for (std::uint64_t& word : s_) {
    std::uint64_t z = (seed += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    word = z ^ (z >> 31);
  }
}

// The jump polynomials of the generator's authors: the state after the jump is the sum, over the set bits
// of the polynomial, of the states passed on the way.
void Xoshiro256::Apply(const State& polynomial) {
  State next{};
  for (const std::uint64_t word : polynomial) {
    for (int bit = 0; bit < 64; ++bit) {
      if (word & (std::uint64_t{1} << bit)) {
        for (int k = 0; k < 4; ++k) next[k] ^= s_[k];
      }
      Next();
    }
  }
  s_ = next;
}

void Xoshiro256::Jump() {
  Apply({0x180ec6d33cfd0abau, 0xd5a61266f0c9392cu, 0xa9582618e03fc9aau, 0x39abdc4529b1661cu});
}

void Xoshiro256::LongJump() {
  Apply({0x76e15d3efefdcbbfu, 0xc5004e441c522fb3u, 0x77710069854ee241u, 0x39109bb02acbe635u});
}

}  // namespace quendalrix
