// Times an input macro of 100,000 DO-loop passes, each with a few
// assignments and expressions, read through the dialogue's line reader.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "macro/input_source_binding.h"
#include "macro/macro_files.h"
#include "macro/variables.h"

int main() {
  talvo::install_macro_input_source();
  const char* path = "bench_macro_loop.mac";
  {
    std::ofstream macro(path);
    macro << "%!*\\ BEGINNING OF IO MACRO FILE\n"
          << "total = 0\n"
          << "DO I = 1, 100000\n"
          << "x = I * 2 + 1\n"
          << "y = REAL(x) / 3.0 + SQRT(REAL(I))\n"
          << "total = MOD(total + x, 1000003)\n"
          << "ENDDO\n"
          << "done\n"
          << "%!*\\ END OF IO MACRO FILE\n";
  }
  int32_t status = talvo::STATUS_GOOD;
  IO_STATUS_RESET(status);
  std::istringstream none;
  talvo::stdin_substitute(&none);
  std::string name = path;
  IO_OPEN_INMACRO(false, name, status);
  // The console echo of each answer is not part of the measure.
  std::FILE* saved = std::freopen("/dev/null", "w", stdout);
  auto start = std::chrono::steady_clock::now();
  // Every assignment is an answer that gives no response; read answers until
  // the macro gives its final one.
  long answers = 0;
  while (true) {
    status = talvo::STATUS_GOOD;
    int length = 0;
    std::string text;
    IO_INPUT_LINE(true, 1, {"ANSWER:"}, length, text, status);
    ++answers;
    if (status == talvo::STATUS_GOOD) break;
    if (status != talvo::STATUS_NO_RESPONSE) break;
  }
  auto end = std::chrono::steady_clock::now();
  (void)saved;
  std::FILE* tty = std::fopen("/dev/tty", "w");
  std::FILE* out = tty ? tty : stderr;
  int code = 0;
  char type = ' ';
  int32_t total = 0;
  bool l = false;
  float r = 0.0f;
  int len = 0;
  std::string s;
  status = talvo::STATUS_GOOD;
  IO_INQ_VARIABLE("total", code, type, total, l, r, len, s, status);
  std::fprintf(out, "100000 DO-loop passes (%ld answers): %.3f s; total = %d\n", answers,
               std::chrono::duration<double>(end - start).count(), total);
  std::remove(path);
  return 0;
}
