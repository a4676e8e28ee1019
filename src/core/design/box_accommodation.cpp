#include "core/design/box_accommodation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/engine_error.h"
#include "core/data/percentile_table.h"
#include "core/stats/box_probability.h"

namespace quendalrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A group's box in normal scores, and its integrals.
struct NormalBox {
  const std::vector<double>* correlation = nullptr;
  std::vector<double> lower;
  std::vector<double> upper;

  BoxProbabilityResult Inside() const { return BoxProbability(*correlation, lower, upper); }
  // Outside the given limits (each on its own side) and inside the rest, or with the rest free.
  double Outside(const std::vector<LimitRef>& out, bool restInside) const {
    std::vector<double> lo = restInside ? lower : std::vector<double>(lower.size(), -kInfinity);
    std::vector<double> hi = restInside ? upper : std::vector<double>(upper.size(), kInfinity);
    for (const LimitRef& limit : out) {
      if (limit.upper) {
        lo[limit.dimension] = upper[limit.dimension];
        hi[limit.dimension] = kInfinity;
      } else {
        lo[limit.dimension] = -kInfinity;
        hi[limit.dimension] = lower[limit.dimension];
      }
    }
    return BoxProbability(*correlation, lo, hi).probability;
  }
};

double NormalScore(const Population& group, const Measurement& dimension, float value) {
  const std::optional<double> percentile = ContinuousPercentileOfValue(group, dimension, value);
  if (!percentile) throw EngineError(group.name + " " + group.age + " has no data for " + dimension.name);
  return ApproximateNormalQuantile(*percentile / 100.0);
}

std::vector<LimitRef> LimitsOf(const std::vector<DesignLimit>& limits) {
  std::vector<LimitRef> refs;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (limits[i].lower) refs.push_back({i, false});
    if (limits[i].upper) refs.push_back({i, true});
  }
  return refs;
}

}  // namespace

BoxAccommodation ComputeBoxAccommodation(const std::vector<DesignLimit>& limits,
                                         const std::vector<AccommodationGroup>& groups) {
  const std::size_t k = limits.size();
  if (k == 0) throw EngineError("the design has no limits");
  if (k > kMaxBoxDimensions) throw EngineError("the design box takes at most five dimensions");
  if (groups.empty()) throw EngineError("the design box needs a group to check");
  for (const DesignLimit& limit : limits) {
    if (limit.dimension == nullptr) throw EngineError("a limit names no dimension");
    if (limit.lower && limit.upper && *limit.lower > *limit.upper) {
      throw EngineError("the lower limit of " + limit.dimension->name + " lies above its upper limit");
    }
  }
  double totalWeight = 0.0;
  for (const AccommodationGroup& g : groups) {
    if (g.group == nullptr || !(g.weight > 0.0))
      throw EngineError("a group of the mix has no positive share");
    if (g.correlation.size() != k * k)
      throw EngineError("a group's correlation matrix does not fit the limits");
    totalWeight += g.weight;
  }
  const std::vector<LimitRef> refs = LimitsOf(limits);

  BoxAccommodation result;
  std::vector<std::vector<double>> pairShares;  // per group, per pair index
  std::vector<std::pair<LimitRef, LimitRef>> pairs;
  for (std::size_t a = 0; a < refs.size(); ++a) {
    for (std::size_t b = a + 1; b < refs.size(); ++b) {
      if (refs[a].dimension != refs[b].dimension) pairs.emplace_back(refs[a], refs[b]);
    }
  }
  std::vector<double> mixPairs(pairs.size(), 0.0);
  for (const AccommodationGroup& g : groups) {
    NormalBox box;
    box.correlation = &g.correlation;
    for (const DesignLimit& limit : limits) {
      box.lower.push_back(limit.lower ? NormalScore(*g.group, *limit.dimension, *limit.lower) : -kInfinity);
      box.upper.push_back(limit.upper ? NormalScore(*g.group, *limit.dimension, *limit.upper) : kInfinity);
    }
    const BoxProbabilityResult inside = box.Inside();
    GroupAccommodation entry;
    entry.group = g.group;
    entry.share = 100.0 * inside.probability;
    entry.error = 100.0 * inside.error;
    double exactlyOne = 0.0;
    for (const LimitRef& limit : refs) exactlyOne += box.Outside({limit}, true);
    entry.leftOut.byOneLimit = 100.0 * exactlyOne;
    entry.leftOut.byTwoOrMore = std::max(0.0, 100.0 - entry.share - entry.leftOut.byOneLimit);
    std::vector<double> shares;
    for (const auto& [first, second] : pairs) shares.push_back(100.0 * box.Outside({first, second}, false));
    const double w = g.weight / totalWeight;
    result.mix.share += w * entry.share;
    result.mix.error += w * entry.error;
    result.mix.leftOut.byOneLimit += w * entry.leftOut.byOneLimit;
    result.mix.leftOut.byTwoOrMore += w * entry.leftOut.byTwoOrMore;
    for (std::size_t p = 0; p < pairs.size(); ++p) mixPairs[p] += w * shares[p];
    pairShares.push_back(std::move(shares));
    result.groups.push_back(std::move(entry));
  }

  const auto largestThree = [&pairs](const std::vector<double>& shares) {
    std::vector<LeftOut::Pair> ranked;
    for (std::size_t p = 0; p < pairs.size(); ++p)
      ranked.push_back({pairs[p].first, pairs[p].second, shares[p]});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.share > y.share; });
    if (ranked.size() > 3) ranked.resize(3);
    return ranked;
  };
  for (std::size_t i = 0; i < result.groups.size(); ++i)
    result.groups[i].leftOut.pairs = largestThree(pairShares[i]);
  result.mix.leftOut.pairs = largestThree(mixPairs);
  return result;
}

}  // namespace quendalrix
