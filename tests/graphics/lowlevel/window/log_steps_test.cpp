// The logarithmic colour steps from the table over the values' bits must be
// the steps a search of the colour thresholds finds, value for value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "graphics/lowlevel/window/log_steps.h"

namespace talvo::test::log_steps_test {
namespace {

float from_bits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t bits_of(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The colour thresholds of the scale and the step of a value by going
// through them one by one: the largest k below `steps` whose threshold is
// not above the value.
class Stepwise {
 public:
  Stepwise(float minimum, float maximum, int32_t steps) : minimum_(minimum), maximum_(maximum), steps_(steps) {
    const float lmin = std::log10(minimum), lmax = std::log10(maximum);
    for (int32_t k = 0; k <= steps; ++k)
      thresholds.push_back(std::pow(
          10.0f, steps > 0 ? lmin + static_cast<float>(k) * (lmax - lmin) / static_cast<float>(steps) : lmin));
  }
  int32_t step(float value) const {
    if (value >= maximum_) return steps_;
    if (!(value > minimum_)) return 0;
    int32_t k = 0;
    for (int32_t j = 1; j < steps_; ++j)
      if (thresholds[static_cast<std::size_t>(j)] <= value) k = j;
    return k;
  }
  std::vector<float> thresholds;

 private:
  float minimum_, maximum_;
  int32_t steps_;
};

TEST(LogSteps, EveryValueTakesTheStepOfTheThresholdsAtOrBelowIt) {
  struct Case {
    float minimum, maximum;
    int32_t steps;
  } cases[] = {
      {1.0f, 1000.0f, 246},     {0.01f, 65535.0f, 246},  {1.0e-12f, 3.0e38f, 255}, {1.0e-12f, 1.0f, 255},
      {1.0f, 1.0001f, 255},     {100.0f, 100.00002f, 246}, {0.5f, 40.0f, 241},     {1.0f, 10.0f, 0},
      {1.0f, 10.0f, 1},         {3.0f, 3000.0f, 2},      {0.001f, 1.0e6f, 128},
  };
  std::mt19937 gen(7);
  for (const Case& c : cases) {
    LogSteps steps;
    steps.set(c.minimum, c.maximum, c.steps);
    const Stepwise want(c.minimum, c.maximum, c.steps);
    EXPECT_TRUE(steps.tabled()) << c.minimum << " " << c.maximum << " " << c.steps;
    // Each threshold and its neighbours, values spread over the range's
    // bits, and values beyond the ends, of either sign, and not finite.
    std::vector<float> values;
    for (const float t : want.thresholds)
      for (const uint32_t b : {bits_of(t) - 1, bits_of(t), bits_of(t) + 1}) values.push_back(from_bits(b));
    std::uniform_int_distribution<uint32_t> within(bits_of(c.minimum), bits_of(c.maximum));
    for (int i = 0; i < 20000; ++i) values.push_back(from_bits(within(gen)));
    for (const float v : {c.minimum, c.maximum, std::nextafter(c.minimum, 0.0f), std::nextafter(c.maximum, 1e39f),
                          0.0f, -0.0f, -1.0f, -c.maximum, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()})
      values.push_back(v);
    const float not_finite[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const float v : not_finite) values.push_back(v);
    int wrong = 0;
    for (const float v : values)
      if (steps.step(v) != want.step(v) && ++wrong < 5)
        ADD_FAILURE() << c.minimum << " " << c.maximum << " " << c.steps << ": value " << v << " step "
                      << steps.step(v) << " wanted " << want.step(v);
    // A run of them all, from each start against the groups of values
    // looked up at once: the indices 3 + step, not finite ones the mask
    // colour.
    for (std::size_t start = 0; start < 3; ++start) {
      std::vector<uint8_t> out(values.size() - start + 1, 0xEE);
      steps.run(values.data() + start, static_cast<int64_t>(values.size() - start), 3, 1, out.data());
      for (std::size_t i = start; i < values.size(); ++i) {
        const uint8_t index = std::isfinite(values[i]) ? static_cast<uint8_t>(3 + want.step(values[i])) : 1;
        if (out[i - start] != index && ++wrong < 10)
          ADD_FAILURE() << c.minimum << " " << c.maximum << " run from " << start << ": value " << values[i]
                        << " index " << int{out[i - start]} << " wanted " << int{index};
      }
      EXPECT_EQ(out.back(), 0xEE);
    }
  }
}

TEST(LogSteps, EveryBitPatternOfANarrowRangeTakesItsStep) {
  // Thresholds a few bit patterns apart: each pattern between the ends.
  LogSteps steps;
  steps.set(1.0f, 1.001f, 255);
  const Stepwise want(1.0f, 1.001f, 255);
  std::vector<float> values;
  for (uint32_t b = bits_of(1.0f) - 2; b <= bits_of(1.001f) + 2; ++b) values.push_back(from_bits(b));
  std::vector<uint8_t> out(values.size());
  steps.run(values.data(), static_cast<int64_t>(values.size()), 0, 0, out.data());
  int wrong = 0;
  for (std::size_t i = 0; i < values.size(); ++i)
    if ((out[i] != want.step(values[i]) || steps.step(values[i]) != want.step(values[i])) && ++wrong < 5)
      ADD_FAILURE() << "value " << values[i] << " run " << int{out[i]} << " step " << steps.step(values[i])
                    << " wanted " << want.step(values[i]);
}

}  // namespace
}  // namespace talvo::test::log_steps_test
