/*
 * Keeps the program's arguments and applies the dialogue's own options from them. The arguments
 * must be set before anything here is asked for them, since the queries and the option reader work
 * on that stored list. The option reader goes over it twice, first defining variables and then
 * choosing the input source. Variables and macros are handed on through the hooks of the input
 * source; where a hook is not installed, the option has no effect.
 */
#include "dialogue/dialogue_options.h"

#include <algorithm>
#include <string_view>

#include "dialogue/dialogue_state.h"
#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/tokens.h"

namespace talvo {

namespace {

// Arguments beyond this number are never looked at by the option reader.
constexpr int kOptionArguments = 30;
constexpr std::size_t kArgumentLength = 1024;
constexpr std::size_t kNameLength = 80;
constexpr std::size_t kValueLength = 256;

// One variable option: the name between the prefix and the first "=" (which
// must stand at min_equals or later, 1-based), the value after it up to the
// last non-blank character.
bool split_option(const std::string& argument, std::size_t prefix_length, std::size_t min_equals,
                  std::string& name, std::string& value) {
  // The search starts after the prefix and takes the first "=", so a value may itself contain one.
  // For "-SYMA=B=C" with prefix length 4 and min_equals 6, the sign is character 6, giving the
  // name "A" and the value "B=C". "-SYM=5" has it at character 5 and is refused for want of a
  // name.
  const std::size_t equals = argument.find('=', prefix_length);
  if (equals == std::string::npos || equals + 1 < min_equals) return false;
  name = argument.substr(prefix_length, equals - prefix_length).substr(0, kNameLength);
  value = std::string(trim_blanks(std::string_view(argument).substr(equals + 1))).substr(0, kValueLength);
  return true;
}

void define_variable(const std::string& name, char type, int32_t int_value, bool log_value, float real_value,
                     const std::string& text, int32_t& status) {
  // The hook's return code is dropped; only the status reaches the caller.
  int code = 0;
  if (io_input_source().set_variable)
    io_input_source().set_variable(name, type, int_value, log_value, real_value, static_cast<int>(text.size()),
                                   text, code, status);
}

}  // namespace

void set_program_arguments(int argc, const char* const* argv) {
  dialogue_state().arguments.clear();
  // Stops at the first null pointer even when argc promises more; a null argv leaves the list
  // empty.
  for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i) dialogue_state().arguments.emplace_back(argv[i]);
}

void set_program_arguments(const std::vector<std::string>& arguments) { dialogue_state().arguments = arguments; }

}  // namespace talvo

using namespace talvo;

void IO_ARGCOUNT(int& count) { count = static_cast<int>(dialogue_state().arguments.size()); }

void IO_ARGTEXT(int number, int& return_code, std::string& text) {
  if (number < 1 || number > static_cast<int>(dialogue_state().arguments.size())) {
    return_code = 1;
    return;
  }
  text = dialogue_state().arguments[static_cast<std::size_t>(number - 1)];
  return_code = 0;
}

void IO_GETARGS(int maximum, int& count, std::vector<std::string>& texts, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_GETARGS V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (maximum < 1) {
    status_fail(status, IO_BASE + 1, kPosition);
    return;
  }
  count = static_cast<int>(dialogue_state().arguments.size());
  const std::size_t filled = std::min<std::size_t>(dialogue_state().arguments.size(), static_cast<std::size_t>(maximum));
  // The list grows when needed but never shrinks, so texts beyond the filled ones keep their old
  // content. With 5 arguments and a maximum of 3, count is 5 and three texts are written.
  if (texts.size() < filled) texts.resize(filled);
  for (std::size_t i = 0; i < filled; ++i) texts[i] = dialogue_state().arguments[i];
}

void IO_MSET_OPTIONS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_MSET_OPTIONS V0.1 ")) return;
  // Arguments 2 to 30, each read into 1,024 characters.
  std::vector<std::string> arguments;
  for (std::size_t i = 1; i < dialogue_state().arguments.size() && i < static_cast<std::size_t>(kOptionArguments); ++i)
    arguments.push_back(dialogue_state().arguments[i].substr(0, kArgumentLength));

  // First pass: internal variables, so that a macro started below can use
  // them whatever the order of the options.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Upper case serves the comparison only; names and values are cut from the argument as typed.
    // Seven characters cover the longest prefix, "-SYMBOL".
    const std::string upper = to_upper(std::string_view(argument).substr(0, 7));
    std::string name, value;
    // Must be tested before "-SYM", which matches too: "-SYMBOLA=1" would otherwise define "BOLA"
    // instead of "A".
    if (upper.compare(0, 7, "-SYMBOL") == 0) {
      if (split_option(argument, 7, 8, name, value)) define_variable(name, 'u', 0, false, 0.0f, value, status);
      continue;
    }
    if (upper.compare(0, 4, "-SYM") == 0) {
      if (split_option(argument, 4, 6, name, value)) define_variable(name, 'u', 0, false, 0.0f, value, status);
      continue;
    }
    const std::string prefix = upper.substr(0, 5);
    if (prefix != "-BVAR" && prefix != "-CVAR" && prefix != "-FVAR" && prefix != "-IVAR" && prefix != "-LVAR" &&
        prefix != "-RVAR" && prefix != "-SVAR")
      continue;
    if (!split_option(argument, 5, 7, name, value)) continue;
    // The letter after the dash gives the type, and three letters are second spellings: b for l, c
    // for s, f for r.
    char type = to_lower(std::string_view(argument).substr(1, 1))[0];
    if (type == 'b') type = 'l';
    if (type == 'c') type = 's';
    if (type == 'f') type = 'r';

    bool success = true;
    int32_t int_value = 0;
    bool log_value = false;
    float real_value = 0.0f;
    if (type == 'i') {
      IO_TOKTI(value, success, int_value, status);
    } else if (type == 'r') {
      IO_TOKTR(value, success, real_value, status);
    } else if (type == 'l') {
      IO_TOKTL(value, success, log_value, status);
    } else if (!value.empty() && value[0] == '\'') {
      // A quoted text may have been split by the shell into several
      // arguments: join them until the quotes pair up.
      while (IO_COUNTCHAR('\'', static_cast<int>(value.size()), value) % 2 == 1 && i + 1 < arguments.size()) {
        // Moving the outer index on keeps the joined pieces from being read as variable options
        // themselves. "-SVARN='a" followed by "b'" has one quote at first, then two once joined to
        // "'a b'", which ends the loop.
        ++i;
        value = (value + " " + arguments[i]).substr(0, kValueLength);
      }
      if (value.size() >= 2 && value.back() == '\'') {
        int length = static_cast<int>(value.size());
        IO_QUOTEDSTRING(length, value, status);
        // The clamp keeps the resize from lengthening the text or turning a negative length into a
        // huge one.
        value.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(value.size()))));
      }
    }
    if (success) {
      define_variable(name, type, int_value, log_value, real_value, value, status);
    } else {
      // Written with a status of its own, so the warning leaves the caller's status alone. The
      // variable stays undefined and the next option is read.
      int32_t out = STATUS_GOOD;
      IO_WRITE("WARNING: Could not convertvariable value to correct type", out);
    }
  }

  // Second pass: the input source, by the first four characters exactly.
  for (const std::string& argument : arguments) {
    const std::string_view head = std::string_view(argument).substr(0, 4);
    if (head == "-mac" || head == "+mac" || head == "-MAC" || head == "+MAC") {
      // The file name follows the four characters directly: "-macrun.mac" asks for "run.mac".
      std::string file_name(trim_blanks(std::string_view(argument).substr(4)));
      if (file_name.empty()) {
        file_name = "talvo.mac";
        int32_t out = STATUS_GOOD;
        IO_WRITE("INFO: No macro file name specified; trying 'talvo.mac'", out);
      }
      // An input source already chosen, for instance by an earlier "-com", or a bad status turns
      // this option down. The loop still goes on, so a later "-com" is applied.
      if (io_state().INPUT_MACRO || status != STATUS_GOOD) continue;
      if (io_input_source().open_inmacro) io_input_source().open_inmacro(false, file_name, status);
      // The warning does not clear the status, which goes back to the caller as the hook left it.
      if (status != STATUS_GOOD && IO_STATUS_ERRNUM(status) == 1000) {
        int32_t out = STATUS_GOOD;
        IO_WRITE("WARNING: Macro file as specified on command file could not be opened", out);
      }
    } else if (head == "-com" || head == "+com" || head == "-COM" || head == "+COM") {
      io_state().PLAIN_READ = true;
      io_state().INPUT_MACRO = true;
    }
  }
}
