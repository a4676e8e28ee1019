/*
 * Computes how much of each group, and of their weighted mix, fits inside a box of design limits,
 * who is left out, and what relaxing one limit would gain. Limits become normal scores per group,
 * and multivariate normal box integrals over those scores give the shares. ComputeRelaxGain reruns
 * the whole computation with one limit moved and subtracts the earlier result, so that result must
 * come from the same limits and groups. AccommodationSummaryText only words figures already
 * computed. Limits are identified throughout by their index in the limits vector and their end.
 */
#include "core/design/box_accommodation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/base/portable_math.h"
#include "core/data/measurement_format.h"
#include "core/data/percentile_table.h"
#include "core/stats/box_probability.h"

namespace quendalrix {

namespace {

// Stands for an absent limit, so that every box has both bounds in every dimension.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A group's box in normal scores, and its integrals.
struct NormalBox {
  // Borrowed from the group, which must outlive the box.
  const std::vector<double>* correlation = nullptr;
  std::vector<double> lower;
  std::vector<double> upper;

  BoxProbabilityResult Inside() const { return BoxProbability(*correlation, lower, upper); }
  // Outside one limit and inside every other: the box without that limit less the whole box. Both are
  // boxes of the design's own shape, which the exact engine integrates fastest (a design of upper limits
  // only stays one of upper limits only).
  double OutsideOnly(const LimitRef& limit, double inside) const {
    std::vector<double> lo = lower;
    std::vector<double> hi = upper;
    (limit.upper ? hi : lo)[limit.dimension] = limit.upper ? kInfinity : -kInfinity;
    // The two integrals carry separate numerical errors, so a tiny true share could come out
    // slightly negative; it is held at 0.
    return std::max(0.0, BoxProbability(*correlation, lo, hi).probability - inside);
  }
  // Outside both limits of a pair, whatever the others: a bivariate figure of the pair's own dimensions.
  double OutsideBoth(const LimitRef& first, const LimitRef& second) const {
    const std::size_t n = lower.size();
    const std::size_t a = first.dimension;
    const std::size_t b = second.dimension;
    // Dropping the other dimensions from a normal distribution leaves the correlations of the
    // remaining ones unchanged, so the pair needs only its own 2 x 2 matrix and no integration
    // over the rest.
    const std::vector<double> pair = {1.0, (*correlation)[a * n + b], (*correlation)[b * n + a], 1.0};
    const auto outside = [this](const LimitRef& limit) {
      // The region beyond a limit: from an upper limit to infinity, or from minus infinity to a
      // lower one.
      return limit.upper ? std::pair{upper[limit.dimension], kInfinity}
                         : std::pair{-kInfinity, lower[limit.dimension]};
    };
    const auto [loA, hiA] = outside(first);
    const auto [loB, hiB] = outside(second);
    return BoxProbability(pair, {loA, loB}, {hiA, hiB}).probability;
  }
};

double NormalScore(const Population& group, const Measurement& dimension, float value) {
  const std::optional<double> percentile = ContinuousPercentileOfValue(group, dimension, value);
  // Without a percentile there is no score to integrate with, so one missing dimension stops the
  // whole computation rather than dropping a limit.
  if (!percentile) throw EngineError(group.name + " " + group.age + " has no data for " + dimension.name);
  return ApproximateNormalQuantile(*percentile / 100.0);
}

std::vector<LimitRef> LimitsOf(const std::vector<DesignLimit>& limits) {
  std::vector<LimitRef> refs;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    // Only limits that are set get an entry, in dimension order with lower before upper; ties
    // among the ranked pairs later keep this order.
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
    // Equal limits are accepted; only a reversed pair is refused.
    if (limit.lower && limit.upper && *limit.lower > *limit.upper) {
      throw EngineError("the lower limit of " + limit.dimension->name + " lies above its upper limit");
    }
  }
  double totalWeight = 0.0;
  for (const AccommodationGroup& g : groups) {
    // The negated comparison also refuses a NaN weight, and positive weights keep the total above
    // zero for the division below.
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
      // Nobody is below the lower and above the upper limit of one dimension, so such pairs are
      // left out. Two dimensions with both limits give four limits and six combinations, of which
      // four remain.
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
    // The cases are disjoint, since a person outside exactly one limit is counted for that limit
    // alone, so their shares add up.
    for (const LimitRef& limit : refs) exactlyOne += box.OutsideOnly(limit, inside.probability);
    entry.leftOut.byOneLimit = 100.0 * exactlyOne;
    // What remains after those inside and those outside one limit. With a single dimension limited
    // at its 5th and 95th percentiles, 90 percent are inside and 5 + 5 outside one limit, which
    // leaves 0.
    entry.leftOut.byTwoOrMore = std::max(0.0, 100.0 - entry.share - entry.leftOut.byOneLimit);
    std::vector<double> shares;
    for (const auto& [first, second] : pairs) shares.push_back(100.0 * box.OutsideBoth(first, second));
    // Weights of 3 and 1 become 0.75 and 0.25.
    const double w = g.weight / totalWeight;
    result.mix.share += w * entry.share;
    // The errors are averaged by weight, not added in quadrature, so groups are not assumed to err
    // independently.
    result.mix.error += w * entry.error;
    result.mix.leftOut.byOneLimit += w * entry.leftOut.byOneLimit;
    result.mix.leftOut.byTwoOrMore += w * entry.leftOut.byTwoOrMore;
    // Sums every pair, not just a group's largest three, because a pair that ranks low in each
    // group can still rank high in the mix.
    for (std::size_t p = 0; p < pairs.size(); ++p) mixPairs[p] += w * shares[p];
    pairShares.push_back(std::move(shares));
    result.groups.push_back(std::move(entry));
  }

  const auto largestThree = [&pairs](const std::vector<double>& shares) {
    std::vector<LeftOut::Pair> ranked;
    for (std::size_t p = 0; p < pairs.size(); ++p)
      ranked.push_back({pairs[p].first, pairs[p].second, shares[p]});
    // A stable sort keeps pairs of equal share in the order they were built, so the result is
    // repeatable.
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

std::optional<double> RelaxedPercentile(double percentile, bool upper) {
  static constexpr double kLadder[] = {1, 2.5, 5, 10, 25, 50, 75, 90, 95, 97.5, 99};
  if (upper) {
    for (double step : kLadder) {
      // Strictly greater, so a percentile on a step moves to the next one: 95 gives 97.5, 96 also
      // gives 97.5, and 99 gives nothing.
      if (step > percentile) return step;
    }
  } else {
    // Walks the ladder downwards to find the nearest step below: 5 gives 2.5, 7 gives 5, and 1
    // gives nothing.
    for (auto it = std::rbegin(kLadder); it != std::rend(kLadder); ++it) {
      if (*it < percentile) return *it;
    }
  }
  return std::nullopt;
}

RelaxGain ComputeRelaxGain(const std::vector<DesignLimit>& limits,
                           const std::vector<AccommodationGroup>& groups, LimitRef limit, float relaxed,
                           const BoxAccommodation& before) {
  if (limit.dimension >= limits.size()) throw EngineError("the relaxed limit is not a limit of the design");
  std::vector<DesignLimit> moved = limits;
  DesignLimit& target = moved[limit.dimension];
  if (limit.upper) {
    if (!target.upper) throw EngineError("the relaxed limit is not a limit of the design");
    // A limit can only move outwards here: a relaxed value inside the present limit leaves the box
    // as it was, and the gain then shows no change.
    target.upper = std::max(*target.upper, relaxed);
  } else {
    if (!target.lower) throw EngineError("the relaxed limit is not a limit of the design");
    target.lower = std::min(*target.lower, relaxed);
  }
  const BoxAccommodation after = ComputeBoxAccommodation(moved, groups);
  // Errors of 0.3 and 0.4 points combine to 0.5. The relaxed percentile stays 0, as only the
  // caller knows it.
  return {limit, after.mix.share - before.mix.share, portable::Hypot(after.mix.error, before.mix.error)};
}

std::string AccommodationSummaryText(const BoxAccommodation& box, const std::vector<DesignLimit>& limits,
                                     const std::vector<std::string>& groupNames,
                                     const std::vector<RelaxGain>& gains) {
  const auto percent = [](double share) { return FixedText(share, 0) + " %"; };
  const auto limitName = [&limits](const LimitRef& limit) {
    return limits[limit.dimension].dimension->name + (limit.upper ? " (Largest User)" : " (Smallest User)");
  };
  std::string text = "The design fits about ";
  for (std::size_t i = 0; i < box.groups.size(); ++i) {
    // Joins names as "A, B and C": "and" comes before the last group, a comma before those
    // between.
    if (i > 0) text += i + 1 == box.groups.size() ? " and " : ", ";
    text += percent(box.groups[i].share) + " of " + (i < groupNames.size() ? groupNames[i] : "a group");
  }
  if (box.groups.size() > 1) text += " (" + percent(box.mix.share) + " of the mix)";
  text += ". " + percent(box.mix.leftOut.byOneLimit) + " are left out by one limit and " +
          percent(box.mix.leftOut.byTwoOrMore) + " by two or more";
  // Pairs are sorted largest first, so the front one is enough; below 0.05 percent it is not worth
  // naming.
  if (!box.mix.leftOut.pairs.empty() && box.mix.leftOut.pairs.front().share >= 0.05) {
    const LeftOut::Pair& pair = box.mix.leftOut.pairs.front();
    text += ", most often by " + limitName(pair.first) + " with " + limitName(pair.second);
  }
  text += ".";
  const RelaxGain* binding = nullptr;
  for (const RelaxGain& gain : gains) {
    // The strict comparison lets the first of equal gains win.
    if (binding == nullptr || gain.gain > binding->gain) binding = &gain;
  }
  // A smaller gain would be printed as 0.0 points, so no limit is then said to bind.
  if (binding != nullptr && binding->gain >= 0.05) {
    const std::string& name = limits[binding->limit.dimension].dimension->name;
    text += " " + name + " binds; relaxing its " + (binding->limit.upper ? "Largest" : "Smallest") +
            " User limit to the " + OrdinalSuffix(GeneralText(binding->relaxedPercentile)) +
            " percentile gains " + FixedText(binding->gain, 1) + " points.";
  }
  return text;
}

}  // namespace quendalrix
