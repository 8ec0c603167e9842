// The numbers of a 2000-bin scan written as text the program's way (E and F
// edit descriptors, ties rounded away from zero), beside the floor of the
// shortest round-trip text of the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dialogue/text/number_format.h"

namespace {

// Intensities and angles such as a scan holds.
const std::vector<float>& scan_values() {
  static const std::vector<float> values = [] {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2.0f, 6.0f);
    std::vector<float> v(2000);
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] = i % 2 == 0 ? std::pow(10.0f, spread(random)) : 0.0125f * static_cast<float>(i);
    return v;
  }();
  return values;
}

void BM_FormatScanNumbers(benchmark::State& state) {
  const std::vector<float>& values = scan_values();
  for (auto _ : state) {
    std::size_t length = 0;
    for (float v : values) {
      length += talvo::format_e(v, 14, 6).size();
      length += talvo::format_f(v, 14, 4).size();
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatScanNumbers);

// The floor: the shortest text that reads back as each value, twice.
void BM_ShortestText(benchmark::State& state) {
  const std::vector<float>& values = scan_values();
  char text[64];
  for (auto _ : state) {
    std::size_t length = 0;
    for (float v : values) {
      length += static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text);
      length += static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text);
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ShortestText);

}  // namespace

BENCHMARK_MAIN();
