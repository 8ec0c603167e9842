// Start-up to the first prompt and EXIT of the program with 2048 x 2048
// arrays and with 64 x 64 arrays (which leaves what every start costs
// besides its arrays: loading the program and its libraries), and with 64 x
// 64 arrays and a defaults file of 300 entries read at start-up and written
// at the end, beside the floor of starting a program that does nothing
// (/bin/true), all started the same way in the same run. The program is
// the one built beside the benchmark, or the one named by
// TALVO_BENCH_PROGRAM, so that two builds can be timed in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "normal_defaults.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch home folder (for the defaults file) and the typed answers.
struct Scratch {
  Scratch() {
    folder = fs::temp_directory_path() / ("talvo_startup_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    input = folder / "input.txt";
    std::ofstream(input) << "EXIT\nyes\n";
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  fs::path input;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Runs the program with standard input from the answers file and its output
// thrown away; false when it could not be started or did not end with 0.
bool run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, scratch().input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void run_or_fail(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    if (!run(argv)) {
      state.SkipWithError("the program did not end with exit code 0");
      return;
    }
  }
}

void BM_Floor_True(benchmark::State& state) { run_or_fail(state, {"/bin/true"}); }

std::string program() {
  const char* chosen = std::getenv("TALVO_BENCH_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? chosen : TALVO_PROGRAM;
}

void startup_exit(benchmark::State& state, const char* dimensions, const fs::path& home) {
  setenv("HOME", home.c_str(), 1);
  unsetenv("DISPLAY");
  run_or_fail(state, {program(), "-nogr", dimensions});
}

// A home folder whose defaults file holds 300 entries besides those every
// run writes; each run reads and writes them all again.
fs::path home_with_defaults() {
  const fs::path home = scratch().folder / "with_defaults";
  fs::create_directories(home);
  std::ofstream(home / ".talvo.def", std::ios::binary) << normal_defaults_text();
  return home;
}

void BM_Startup_Exit_2048(benchmark::State& state) { startup_exit(state, "-dim2048x2048", scratch().folder); }
void BM_Startup_Exit_64(benchmark::State& state) { startup_exit(state, "-dim64x64", scratch().folder); }
void BM_Startup_Exit_64_Defaults(benchmark::State& state) {
  startup_exit(state, "-dim64x64", home_with_defaults());
}

}  // namespace

// The time that counts is the wall time until the child has ended; the
// benchmark's own CPU time is only the start and the wait.
BENCHMARK(BM_Floor_True)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Startup_Exit_2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Startup_Exit_64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Startup_Exit_64_Defaults)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
