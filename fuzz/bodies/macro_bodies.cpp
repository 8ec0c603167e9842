// The macro language: line translation (assignments and substitution, line
// by line, so that later lines see earlier variables), the expression
// evaluator, and whole macro files with their statements.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bodies.h"
#include "dialogue/status.h"
#include "fuzz_support.h"
#include "macro/evaluate.h"
#include "macro/macro_files.h"
#include "macro/macro_reader.h"
#include "macro/translate.h"

namespace talvo::fuzz {

namespace {

// A macro that sleeps or loops for long is what its author asked for, not a
// fault: such inputs are passed over so that the fuzzer's time limit only
// catches real hangs. Loops are kept to two, each of at most 99 turns.
bool runs_long(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("SLEEP") != std::string::npos) return true;
  int loops = 0;
  for (std::size_t at = upper.find("DO"); at != std::string::npos; at = upper.find("DO", at + 2)) ++loops;
  if (loops > 2) return true;
  int digits = 0;
  for (char c : upper) {
    digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
    if (digits > 2) return true;
  }
  return false;
}

}  // namespace

int macro_translate(const uint8_t* data, std::size_t size) {
  fresh_run();
  std::string_view text = as_text(data, size);
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string line(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    int length = static_cast<int>(line.size());
    int return_code = 0;
    int32_t status = STATUS_GOOD;
    IO_TRANSLATE(length, line, return_code, status);
    if (length < 0 || static_cast<std::size_t>(length) > line.size()) std::abort();
  }
  return 0;
}

int macro_evaluate(const uint8_t* data, std::size_t size) {
  fresh_run();
  std::string_view text = as_text(data, size);
  int error_code = 0;
  char type = ' ';
  int32_t int_value = 0;
  bool log_value = false;
  float real_value = 0.0f;
  int string_length = 0;
  std::string string_value;
  int32_t status = STATUS_GOOD;
  IO_EVALUATE(static_cast<int>(text.size()), text, error_code, type, int_value, log_value, real_value,
              string_length, string_value, status);
  if (error_code == 0 && type == 's' && (string_length < 0 || static_cast<std::size_t>(string_length) > string_value.size()))
    std::abort();
  return 0;
}

int macro_statements(const uint8_t* data, std::size_t size) {
  if (runs_long(as_text(data, size))) return 0;
  std::string path = scratch_file(data, size, ".mac");
  fresh_run();
  int32_t status = STATUS_GOOD;
  IO_OPEN_INMACRO(false, path, status);
  if (status != STATUS_GOOD) return 0;
  // Each line that answers a prompt is handed back; the statements run in
  // between. The macro ends at its last line or at its first error.
  for (int answers = 0; answers < 10000 && status == STATUS_GOOD; ++answers) {
    std::string line;
    IO_READ_MACRO(42, line, status);
  }
  status = STATUS_GOOD;
  IO_CLOSE_INMACRO(status);
  return 0;
}

}  // namespace talvo::fuzz
