/*
 * Reads a calibrant card file, one keyword line at a time, into the record that the pressure
 * calibration uses. FIO_IN_JCPDS asks for the file and remembers its name, then read_jcpds_card
 * splits each line into tokens and lets take_line store what it says. When the file ends without a
 * problem, complete_cell fills in the cell values fixed by the crystal system and computes the
 * volume, and only then is the caller's card replaced. A problem travels back as a warning text,
 * which stops the loop and is shown in a box.
 */
#include "fileio/text/jcpds_input.h"

#include <cmath>
#include <vector>

#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/text/line_tokens.h"
#include "fileio/text/scan_selection.h"

namespace {

constexpr int32_t kJcpdsLineLength = 256;
constexpr int kJcpdsMaxTokens = 20;
constexpr std::size_t kTokenLength = 30;
// The code of fio_filereadlinec that ends the card normally; another code than this or 0 is
// reported as a reading problem.
constexpr int32_t kNoMoreLines = 3;

using talvo::say;

// The warning box of the graphics window (on the console when no window is
// open).
void jcpds_warning_box(std::string_view line) {
  // The box gets a status of its own, so a failure to show it does not reach the caller.
  int32_t status = talvo::STATUS_GOOD;
  GS_FWARNING(1, 1, {std::string(line)}, status);
}

// The code is the place in the table plus one, so the order of the names must follow JCPDS_CUBIC
// to JCPDS_TRICLINIC: "Hexagonal" matches the entry at index 2 and gives 3. The whole name must
// match, in upper or lower case; 0 means unknown.
int32_t symmetry_code(std::string_view name) {
  static constexpr const char* kNames[] = {"CUBIC",        "TETRAGONAL", "HEXAGONAL", "RHOMBOHEDRAL",
                                           "ORTHORHOMBIC", "MONOCLINIC", "TRICLINIC"};
  const std::string upper = talvo::to_upper(name);
  for (int32_t i = 0; i < 7; ++i)
    if (upper == kNames[i]) return i + 1;
  return 0;
}

// What one keyword line gave: nothing to say, or the warning that stops the
// reading.
struct LineResult {
  // Null or a string literal, so it outlives the line and nothing has to free it.
  const char* problem = nullptr;
};

// The first token is compared exactly, colon and case included. A line with an unknown keyword is
// passed over without a problem, while a known keyword without its value fails, because the
// missing token is empty and does not convert.
LineResult take_line(const talvo::line_tokens& t, talvo::JCPDS_CARD& card, bool& k0_read, bool& k0p_read, int32_t& status) {
  const std::string_view key = t[0];
  struct RealItem {
    const char* key;
    float* field;
    const char* problem;
  };
  // Ties each plain number to its field and its warning. If a keyword comes twice, the later value
  // replaces the earlier one.
  const RealItem reals[] = {{"A:", &card.a, "PROBLEM CONVERTING CELL A"},
                            {"B:", &card.b, "PROBLEM CONVERTING CELL B"},
                            {"C:", &card.c, "PROBLEM CONVERTING CELL C"},
                            {"ALPHA:", &card.alpha, "PROBLEM CONVERTING ALPHA"},
                            {"BETA:", &card.beta, "PROBLEM CONVERTING BETA"},
                            {"GAMMA:", &card.gamma, "PROBLEM CONVERTING GAMMA"}};
  for (const RealItem& item : reals)
    if (key == item.key) return {talvo::token_real(t[1], *item.field, status) ? nullptr : item.problem};

  if (key == "SYMMETRY:") {
    // This is the one place that sets defined to true, so a card without a symmetry line stays
    // undefined.
    card.symmetry = symmetry_code(t[1]);
    card.defined = card.symmetry != 0;
    return {card.defined ? nullptr : "UNKNOWN SYMMETRY TYPE"};
  }
  if (key == "VOLUME:") {
    // The number has to convert, but it does not last: complete_cell later puts the volume
    // computed from the cell in its place.
    float volume = 0.0f;
    if (!talvo::token_real(t[1], volume, status)) return {"PROBLEM CONVERTING VOLUME"};
    card.volume = volume;
    return {};
  }
  if (key == "K0:") {
    k0_read = talvo::token_double(t[1], card.k0, status);
    return {k0_read ? nullptr : "PROBLEM CONVERTING KO"};
  }
  if (key == "K0P:") {
    k0p_read = talvo::token_double(t[1], card.k0p, status);
    return {k0p_read ? nullptr : "PROBLEM CONVERTING KOP"};
  }
  // For "DIHKL: 3.13 100 1 1 1" the 3.13 is skipped, 100 is the intensity and 1 1 1 are the
  // indices. The count rises before the conversions, which does no harm on a failure because the
  // whole copy is then dropped. Once JCPDS_MAX_REFLECTIONS are stored, further lines fall through
  // and are ignored.
  if (key == "DIHKL:" && card.num_reflections < talvo::JCPDS_MAX_REFLECTIONS) {
    const std::size_t r = static_cast<std::size_t>(card.num_reflections++);
    // The d-spacing is computed from the cell at each pressure: not kept.
    const bool ok = talvo::token_real(t[2], card.intensity[r], status) && talvo::token_integer(t[3], card.h[r], status) &&
                    talvo::token_integer(t[4], card.k[r], status) && talvo::token_integer(t[5], card.l[r], status);
    return {ok ? nullptr : "PROBLEM CONVERTING DIHKL"};
  }
  return {};
}

// Completes the cell from the crystal system and computes its volume.
void complete_cell(talvo::JCPDS_CARD& card) {
  // Values fixed by the crystal system overwrite what the file gave: a cubic card with a = 4 gets
  // b = c = 4 and three angles of 90, whatever its other lines said.
  switch (card.symmetry) {
    case talvo::JCPDS_CUBIC:
      card.b = card.c = card.a;
      card.alpha = card.beta = card.gamma = 90.0f;
      break;
    case talvo::JCPDS_TETRAGONAL:
      card.b = card.a;
      card.alpha = card.beta = card.gamma = 90.0f;
      break;
    case talvo::JCPDS_HEXAGONAL:
      card.b = card.a;
      card.alpha = card.beta = 90.0f;
      card.gamma = 120.0f;
      break;
    case talvo::JCPDS_RHOMBOHEDRAL:
      card.b = card.c = card.a;
      break;
    case talvo::JCPDS_ORTHORHOMBIC:
      card.alpha = card.beta = card.gamma = 90.0f;
      break;
    case talvo::JCPDS_MONOCLINIC:
      card.alpha = card.gamma = 90.0f;
      break;
    // Symmetry 0 also ends here. The volume is still computed below and the symmetry code is kept,
    // so the caller can tell why the card is undefined.
    default:
      // Triclinic cells are not supported by the calibration.
      card.defined = false;
      break;
  }
  constexpr float to_radians = 3.1415925f / 180.0f;
  const float abc = card.a * card.b * card.c;
  float volume = abc;
  if (card.symmetry == talvo::JCPDS_HEXAGONAL) {
    // The factor is the sine of 120 degrees: a = b = 3 and c = 5 give 45 * 0.8660254, about 38.97.
    volume = abc * 0.8660254f;
  } else if (card.symmetry == talvo::JCPDS_MONOCLINIC) {
    volume = abc * std::sin(card.beta * to_radians);
  } else if (card.symmetry == talvo::JCPDS_RHOMBOHEDRAL || card.symmetry == talvo::JCPDS_TRICLINIC) {
    // The general cell formula. With three angles of 60 degrees the root is 1 - 0.75 + 0.25 = 0.5,
    // so the volume is about 0.707 of the plain product.
    const float ca = std::cos(card.alpha * to_radians);
    const float cb = std::cos(card.beta * to_radians);
    const float cg = std::cos(card.gamma * to_radians);
    // Angles that close no cell give no volume rather than a NaN.
    const float root = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
    volume = abc * std::sqrt(std::max(0.0f, root));
  }
  card.volume = volume;
}

// The card file is chosen in the graphics window's file selection, with the
// remembered name as default; false when the choice was cancelled.
bool choose_card_file(std::string& file_name, int32_t& status) {
  bool cancelled = false;
  talvo::macro_graphics().GS_FILESELECTION({"SELECT JCPDS V4 CARD FILE"}, {"Chose file containing JCPDS crystal data"},
                                           talvo::GS_FILE_INPUT, cancelled, file_name, status);
  return status == talvo::STATUS_GOOD && !cancelled;
}

}  // namespace

namespace talvo {

void read_jcpds_card(std::string_view file_name, std::string& card_name, JCPDS_CARD& card, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine FIO_IN_JCPDS V0.2")) return;
  // Cleared in the caller's card before the file is opened, so each early return below leaves it
  // undefined and without reflections. The copy taken later also starts counting from zero.
  card.defined = false;
  card.num_reflections = 0;

  std::string name(file_name);
  int32_t code = 0;
  int32_t unit = 0;
  FIO_OPENFILE(false, "READ_ASCII", name, code, unit, status);
  if (code != 0) {
    say("WARNING: Problem opening input file");
    return;
  }

  // The card is read into a copy, which replaces it only when the whole
  // file was understood.
  const stream_unit_closer closer(unit);
  JCPDS_CARD read = card;
  // These start false because the copy may hold constants of an earlier card; only constants read
  // from this file may make eos_defined true.
  bool k0_read = false;
  bool k0p_read = false;
  const char* problem = nullptr;
  std::string line;
  while (problem == nullptr) {
    fio_filereadlinec(unit, kJcpdsLineLength, code, line);
    if (code == kNoMoreLines) break;
    if (code != 0) {
      problem = "PROBLEM READING FROM INPUT FILE";
      break;
    }
    // Tokens are cut to 30 characters.
    talvo::line_tokens tokens(line, kJcpdsMaxTokens, status);
    tokens.cut_to(kTokenLength);
    // A blank line has no tokens and is skipped.
    if (tokens.count() > 0) problem = take_line(tokens, read, k0_read, k0p_read, status).problem;
  }
  if (problem != nullptr) {
    jcpds_warning_box(problem);
    return;
  }

  // Runs on the copy before it is stored, since it may still take defined back.
  complete_cell(read);
  read.eos_defined = k0_read && k0p_read;
  card = read;
  std::string base;
  IO_BASENAME(file_name, base, status);
  // A base name of 14 characters keeps its first 10.
  card_name = base.substr(0, std::min(base.size(), JCPDS_NAME_LENGTH));
}

}  // namespace talvo

void FIO_IN_JCPDS(std::string& card_name, talvo::JCPDS_CARD& card, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_IN_JCPDS V0.2")) return;
  // Cleared before the question, so a cancelled choice also leaves an undefined card rather than
  // the previous one.
  card.defined = false;
  card.num_reflections = 0;
  // A reference into the shared state, but the selection works on a copy: the remembered name
  // changes only after an accepted choice, and it does so even if the reading then fails.
  std::string& remembered = talvo::fileio_state().scan_output.jcpds_name;
  std::string file_name = remembered;
  if (!choose_card_file(file_name, status)) return;
  remembered = file_name;
  talvo::read_jcpds_card(file_name, card_name, card, status);
}
