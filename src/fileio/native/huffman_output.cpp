/*
 * Measures how well the region of interest compresses: it rounds the elements to 16-bit integers,
 * has them Huffman coded into a file, and reports the times and the ratio. The answers and the
 * last good code table live in the shared fileio state, which is how mode 1 can reuse a code built
 * by an earlier mode 0 run. The output file is opened only after all questions are answered and
 * the values converted, so an escape leaves no file touched. The return code starts as failure and
 * turns to 0 only at the very end.
 */
#include "fileio/native/huffman_output.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/native/huffman_coder.h"
#include "fileio/output_name_choice.h"
#include "fileio/stream/byte_stream.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

using talvo::say;
using talvo::STATUS_GOOD;

// These limits give 256 symbols, the escape included. Larger jumps between neighbours, such as
// 300, are still coded, but through the longer escape form.
constexpr int32_t kMinDiff = -127;
constexpr int32_t kMaxDiff = 127;

const PromptLines kPredictorHelp = {
    "Enter choice of predictor algorithm:",
    " ",
    "If x is the current pixel, and a, b, c, d are the \"previous\"",
    "pixels as shown:",
    " ",
    "           a x",
    "           c b d",
    " ",
    "         1: predictor = x - a",
    "         2: predictor  = x - Int ( (a + b) / 2 )",
    "         3: predictor  = x - Int ( (a + b + c) / 3)",
    "         4: predictor  = x - Int ( (a + b + c + d) / 4)",
    " ",
    "(All in integer arithmetic)",
};

// The nearest integer, below 0 taken as 0 and above 65534 as 65535.
uint16_t sixteen_bits(float value) {
  // The limits are applied before the narrowing cast, which would otherwise wrap: 70000 would
  // become 4464 instead of 65535.
  const int32_t n = talvo::real_to_nearest_int(value);
  if (n < 0) return 0;
  if (n > 65534) return 65535;
  return static_cast<uint16_t>(n);
}

}  // namespace

void FIO_OUT_HUFFMAN(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                     int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_HUFFMAN V0.3";
  return_code = 1;
  if (talvo::status_bad_on_entry(status, position)) return;
  // The image check reports into its own variable so that its code can be offset by FIO_BASE
  // before it reaches status.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);

  say(" ");
  say("WARNING: THIS IS ONLY FOR TEST PURPOSES");
  say(" ");

  const int32_t nx = IO_REGION_NX(data.roi);
  const int32_t ny = IO_REGION_NY(data.roi);
  std::vector<uint16_t> values;
  try {
    // The room is taken before any question, so a lack of memory is reported before the user has
    // typed anything. Both factors are widened first, since 50000 by 50000 would overflow 32 bits.
    values.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::FIO_BASE + 1002, position);
  }

  talvo::huffman_state_block& kept = talvo::fileio_state().huffman;
  // The prompts edit a copy, so an escape leaves the kept name as it was.
  std::string name = kept.file_name;
  if (graphical) {
    // The input's name with the extension ".huf" is offered; "NO" opens the
    // file selection.
    IO_OUTFILE(0, input_file_name, ".huf", "test.huf", name, status);
    if (!talvo::choose_output_name("USE ", "is the default file for output in TALVO format.",
                                   {"SELECT OUTPUT FILE FOR", "HUFFMAN CODING"},
                                   {"Use the file selection tool to select a directory",
                                    "and an output file to contain the data, storage in",
                                    "compressed form. Normally such a file ends", "with the extension \".huf\"."},
                                   name, status))
      return;
  } else {
    IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain output data"}, 1,
                 {"Name of file to contain output data"}, 11, name, status);
    if (status != STATUS_GOOD) return;
  }
  // The name is kept before it is translated, so it stays the kept one even if the translation or
  // the open then fails.
  kept.file_name = name;
  int code = 0;
  std::string path;
  IO_TRANS_PATH(name, code, path, status);
  if (status != STATUS_GOOD) return;
  if (code != 0) {
    talvo::report_untranslated_output(graphical, "Huffman coded file", std::string(talvo::trim_blanks(name)), status);
    return;
  }

  const PromptLines range_error = {"Enter integer value within given range"};
  const PromptLines mode_help = {"Enter mode of operation: 0 = Calculate probabilities and Huffman code",
                                 "                         1 = Use existing Huffman code (must exist)"};
  if (graphical) {
    talvo::MacroGraphics& g = talvo::macro_graphics();
    // The answers go straight into the kept state, and so serve as the starting values of the next
    // run.
    g.GS_INPI(true, 1, 4, true, "PREDICTOR ALGORITHM TO APPLY", kPredictorHelp, range_error, kept.predictor, status);
    g.GS_INPI(true, 0, 1, true, "MODE OF OPERATION", mode_help, range_error, kept.mode, status);
  } else {
    IO_INPI(true, 1, 4, true, "PREDICTOR ALGORITHM TO APPLY", static_cast<int>(kPredictorHelp.size()),
            kPredictorHelp, 1, range_error, kept.predictor, status);
    IO_INPI(true, 0, 1, true, "MODE OF OPERATION", 2, mode_help, 1, range_error, kept.mode, status);
  }
  if (status != STATUS_GOOD) return;
  // Without this check an empty table would reach the encoder and be refused only after the output
  // file had been opened. The status stays good; the return code still says that nothing was
  // written.
  if (kept.mode == 1 && kept.lengths.empty()) {
    say("WARNING: No Huffman code exists yet: use mode 0 first");
    return;
  }

  const int32_t x0 = data.roi.x_start;
  const int32_t y0 = data.roi.y_start;
  // Packs the region into nx by ny elements without gaps. That is why the encoder is later given
  // nx and ny as the dimensions and the region 1 to nx, 1 to ny, whatever the place of the region
  // in the image.
  for (int32_t j = 0; j < ny; ++j) {
    const float* row = data.data.data() + data.index(x0, y0 + j);
    uint16_t* out = values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(nx);
    for (int32_t i = 0; i < nx; ++i) out[i] = sixteen_bits(row[i]);
  }

  float start_time = 0.0f;
  float start_cpu = 0.0f;
  // The clock starts after the prompts and the conversion, so the times cover opening, coding,
  // writing and closing but not the user's typing.
  IO_TIMES(start_time, start_cpu, status);
  int32_t open_code = 0;
  int32_t unit = 0;
  FIO_FILEOPEN(path, "WRITE", open_code, unit, status);
  // A status already bad carries its own error, so the failed open is reported only when the
  // status is still good.
  if (open_code != 0) {
    if (status == STATUS_GOOD) talvo::report_unopened_output(graphical, "Huffman coded file", path, status);
    return;
  }
  // Mode 0 builds a new code, kept for later mode-1 runs only when it was
  // used to write a file.
  std::vector<int32_t> lengths = kept.lengths;
  std::vector<int32_t> codes = kept.codes;
  int32_t coded = 0;
  {
    // The closer's block ends before the file size is asked for, so the size is that of a closed
    // file. The close is called by hand after good coding because its result is needed: data can
    // still fail to reach the file there.
    talvo::stream_unit_closer closer(unit);
    FIO_HUFFMAN_ENCODE(unit, kept.mode, kept.predictor, kMinDiff, kMaxDiff, nx, ny, 1, 1, nx, ny, values.data(),
                       lengths, codes, coded);
    // A file whose coding failed is not kept.
    const int32_t close_code = coded == 0 ? closer.close() : 0;
    // A refusal by the encoder, such as a missing code, leaves no write error and gets this plain
    // message; a write error is left to the fuller report below.
    if (coded != 0 && fio_write_error() == 0) say("ERROR: Bad output of Huffman coded data");
    if (close_code != 0 || fio_write_error() != 0)
      talvo::report_failed_output(graphical, "Huffman coded file", path, fio_write_error(), status);
  }
  // In mode 1 the tables came from the kept ones unchanged, so there is nothing to store.
  if (coded == 0 && kept.mode == 0) {
    kept.lengths = std::move(lengths);
    kept.codes = std::move(codes);
  }

  float end_time = 0.0f;
  float end_cpu = 0.0f;
  IO_TIMES(end_time, end_cpu, status);
  say("INFO: Time for output = " + talvo::format_f(end_time - start_time, 12, 2) + " seconds");
  say("INFO: CPU Time for output = " + talvo::format_f(end_cpu - start_cpu, 12, 2) + " seconds");
  int64_t size = 0;
  IO_FILESIZE(path, size, status);
  // An encoder that failed leaves an empty file: no ratio then.
  if (coded == 0 && size > 0) {
    // Compares two bytes per element with the whole file, header and code table included: 512 by
    // 512 elements are 524288 bytes, so a file of 262144 bytes gives 2.0000. A small region can
    // come out below 1 because of the table.
    const double ratio = 2.0 * static_cast<double>(nx) * static_cast<double>(ny) / static_cast<double>(size);
    say("INFO: Compression ratio = " + talvo::format_f(ratio, 8, 4));
    return_code = 0;
  }
}
