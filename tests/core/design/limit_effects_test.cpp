#include "core/design/limit_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/data/measurement.h"

namespace quendalrix {
namespace {

// Independent dimensions: the share inside several limits is the product of the single shares.
std::optional<SideShareFigure> IndependentShare(const std::vector<MonteCarloDimension>& dimensions,
                                                bool smallest) {
  double share = 1.0;
  for (const MonteCarloDimension& dimension : dimensions) share *= SingleLimitShare(dimension.percentile, smallest) / 100.0;
  return SideShareFigure{share * 100.0, 0.0, false};
}

struct Case {
  const char* title;
  bool smallest;
  std::vector<float> percentiles;
  // Expected in binding order: percentile, excluded alone, gain if removed.
  std::vector<std::array<double, 3>> effects;
};

TEST(LimitEffectsTest, IndependentLimitsGiveMarginalsAndTheOtherLimitsJointShare) {
  const std::vector<Case> cases = {
      {"Largest, three limits", false, {95, 90, 80}, {{80, 20, 85.5 - 68.4}, {90, 10, 76 - 68.4}, {95, 5, 72 - 68.4}}},
      {"Smallest, two limits", true, {5, 10}, {{10, 10, 95 - 85.5}, {5, 5, 90 - 85.5}}},
      {"one limit frees everybody", false, {95}, {{95, 5, 5}}},
  };
  std::vector<std::unique_ptr<Measurement>> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<MonteCarloDimension> side;
    for (float percentile : c.percentiles) {
      names.push_back(std::make_unique<Measurement>());
      // Appended, not "D" + number: GCC 12 at -O2 and above sees a false overlap (-Wrestrict) in that.
      names.back()->name = 'D';
      names.back()->name += std::to_string(names.size());
      side.push_back({percentile, names.back().get()});
    }
    const SideShareFigure inside = *IndependentShare(side, c.smallest);
    const auto effects = LimitEffects(side, c.smallest, inside, [&](const auto& dimensions) {
      return IndependentShare(dimensions, c.smallest);
    });
    ASSERT_TRUE(effects.has_value());
    ASSERT_EQ(effects->size(), c.effects.size());
    for (std::size_t i = 0; i < effects->size(); ++i) {
      EXPECT_FLOAT_EQ((*effects)[i].percentile, c.effects[i][0]);
      EXPECT_NEAR((*effects)[i].excludedAlone, c.effects[i][1], 1e-9);
      EXPECT_NEAR((*effects)[i].gainIfRemoved, c.effects[i][2], 1e-9);
      EXPECT_EQ((*effects)[i].binding, i == 0);
    }
  }
}

TEST(LimitEffectsTest, TwoLimitsNeedNoCalculationAndAStoppedOneGivesNothing) {
  Measurement a, b, c;
  // Moved in, not assigned from the literals: GCC 12 at -O2 and above sees a false overlap (-Wrestrict) there.
  a.name = std::string("A"), b.name = std::string("B"), c.name = std::string("C");
  int calls = 0;
  const SideShare counted = [&](const auto&) -> std::optional<SideShareFigure> {
    ++calls;
    return SideShareFigure{50.0};
  };
  ASSERT_TRUE(LimitEffects({{95, &a}, {95, &b}}, false, {91.0}, counted).has_value());
  EXPECT_EQ(calls, 0);

  const SideShare stopped = [](const auto&) -> std::optional<SideShareFigure> { return std::nullopt; };
  EXPECT_FALSE(LimitEffects({{95, &a}, {95, &b}, {95, &c}}, false, {88.0}, stopped).has_value());
}

TEST(LimitEffectsTest, NoiseNeverShowsALossAndTheLineSaysWhichBinds) {
  Measurement a, b, c;
  a.name = "Stature", b.name = "Sitting height", c.name = "Weight";
  // A noisy estimate below the full side's share.
  const auto effects = LimitEffects({{95, &a}, {97.5, &b}, {90, &c}}, false, {85.0},
                                    [](const auto&) -> std::optional<SideShareFigure> { return SideShareFigure{84.9}; });
  ASSERT_TRUE(effects.has_value());
  for (const LimitEffect& effect : *effects) EXPECT_GE(effect.gainIfRemoved, 0.0);
  LimitEffect shown{"Stature", 95.0f, 5.0, 3.14};
  shown.binding = true;
  EXPECT_EQ(LimitEffectLine(shown), "Stature 95th: 5.0 % excluded alone, +3.1 % if removed (binding)");
  shown.binding = false;
  shown.percentile = 97.5f;
  EXPECT_EQ(LimitEffectLine(shown), "Stature 97.5th: 5.0 % excluded alone, +3.1 % if removed");
  // A sampled gain carries its standard error; limits that bind together say so.
  shown.sampled = true;
  shown.gainError = 0.047;
  shown.binding = shown.tied = true;
  EXPECT_EQ(LimitEffectLine(shown),
            "Stature 97.5th: 5.0 % excluded alone, +3.1 +/- 0.05 % if removed (binding, tied)");
}

// Equal gains, or gains within the noise of a sampled calculation, cannot say which limit binds: all the
// tied ones bind. Before, the first of them alone was marked.
TEST(LimitEffectsTest, TiesAreMarkedAsTies) {
  struct Case {
    const char* title;
    std::vector<float> percentiles;
    SideShareFigure inside;                // the side's share inside all limits
    std::vector<SideShareFigure> withoutEach;  // the share without the first, the second... limit
    std::vector<bool> binding;             // in the order of the dimensions
    std::vector<bool> tied;
  };
  const std::vector<Case> cases = {
      {"exact, two limits at 95", {95, 95}, {88.9, 1e-6}, {}, {true, true}, {true, true}},
      {"exact, apart", {95, 90, 97.5}, {80.0, 1e-6}, {{84.0, 1e-6}, {86.0, 1e-6}, {83.0, 1e-6}},
       {false, true, false}, {false, false, false}},
      {"exact, equal gains of three", {95, 95, 90}, {80.0, 1e-6}, {{86.0, 1e-6}, {86.0, 1e-6}, {83.0, 1e-6}},
       {true, true, false}, {true, true, false}},
      {"Monte Carlo, within noise", {95, 95, 95}, {80.0, 0.1, true}, {{83.0, 0.1, true}, {83.2, 0.1, true}, {82.0, 0.1, true}},
       {true, true, false}, {true, true, false}},
      {"Monte Carlo, beyond noise", {95, 95, 95}, {80.0, 0.02, true}, {{83.0, 0.02, true}, {83.2, 0.02, true}, {82.0, 0.02, true}},
       {false, true, false}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::unique_ptr<Measurement>> names;
    std::vector<MonteCarloDimension> side;
    for (float percentile : c.percentiles) {
      names.push_back(std::make_unique<Measurement>());
      names.back()->name = 'D';
      names.back()->name += std::to_string(names.size());
      side.push_back({percentile, names.back().get()});
    }
    const auto effects = LimitEffects(side, false, c.inside, [&](const std::vector<MonteCarloDimension>& others) {
      // The limit left out is the one not among the others.
      for (std::size_t i = 0; i < side.size(); ++i) {
        bool present = false;
        for (const MonteCarloDimension& other : others) present |= other.measurement == side[i].measurement;
        if (!present) return std::optional<SideShareFigure>(c.withoutEach[i]);
      }
      return std::optional<SideShareFigure>();
    });
    ASSERT_TRUE(effects.has_value());
    for (std::size_t i = 0; i < side.size(); ++i) {
      const auto effect = std::find_if(effects->begin(), effects->end(),
                                       [&](const LimitEffect& e) { return e.name == side[i].measurement->name; });
      ASSERT_NE(effect, effects->end());
      EXPECT_EQ(effect->binding, c.binding[i]) << effect->name;
      EXPECT_EQ(effect->tied, c.tied[i]) << effect->name;
      EXPECT_EQ(effect->sampled, c.inside.sampled);
    }
  }
}

}  // namespace
}  // namespace quendalrix
