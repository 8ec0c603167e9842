// Upper bounds on wall time that hold on a busy machine.
#pragma once

#include <chrono>

namespace talvo::test {

// The shortest wall time of up to `tries` runs of body, stopping at the
// first run under `enough`. A loaded machine may stall any one run, but
// hardly every one, while a fault that makes body slow makes every run slow.
template <typename Body>
std::chrono::duration<double> shortest_run(Body&& body, std::chrono::duration<double> enough, int tries = 5) {
  auto shortest = std::chrono::duration<double>::max();
  for (int i = 0; i < tries && shortest >= enough; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took < shortest) shortest = took;
  }
  return shortest;
}

}  // namespace talvo::test
