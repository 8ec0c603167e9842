/*
 * Runs the form in which the user sets the file, record layout, byte order and scaling range of a
 * scaled-integer output. Each pass of the loop measures the region's data, proposes a range,
 * builds the items from a working copy of the choices, shows the form and reads the answers back
 * into that copy. A range in the wrong order brings a warning and another pass. The caller's
 * choices are replaced in one assignment at the end, so a cancelled form or a bad status leaves
 * them as they were.
 */
#include "fileio/detector/scaled_output_form.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/macro_graphics.h"
#include "fileio/stream/scaled_integer_output.h"
#include "maths/arrays/finite_extremes.h"

namespace talvo {

namespace {

// The form's information text, paragraph by paragraph; the paragraphs on
// padding and on the first record are left out when the form has no record
// options.
const std::vector<std::string> kIntroduction = {
    "This form allows you to control a number of parameters",
    "which define how the data are written to the output",
    "file. Click on a button to change its value; the",
    "values shown are used when you click on \"O.K.\".",
    " ",
    "\"FILE NAME\" selects the file to contain the data. The",
    "file selection tool lets you choose a directory and",
    "enter or click on the name of the file.",
    " ",
    "\"RECORD LEN.\" sets the number of bytes in each fixed",
    "length \"record\" of the file. By default a record holds",
    "the values of one row of the region of interest. Some",
    "programs expect records of a set length, which may be",
    "longer or shorter than a row of data. Longer records",
    "leave blank or partly filled records, which may be",
    "wanted so that each line of data starts a new record.",
    " ",
};
// These paragraphs belong to the PAD and 1ST RECORD items, which scaled_output_form adds under the
// same record_options flag, so text and items have to change together.
const std::vector<std::string> kRecordOptions = {
    "\"PAD\" controls what happens when a row of data does",
    "not fill a record. With \"YES\" each row starts a new",
    "record and the rest of the record holds the lowest",
    "output value; with \"NO\" the rows run on from one",
    "record to the next without gaps. A row longer than a",
    "padded record is cut to the values that fit. Padding",
    "only matters when the records are longer than a row",
    "of data.",
    " ",
    "\"1ST RECORD\" sets the number of the first record to",
    "contain image data. Some formats keep a header in the",
    "first records of a file: starting the data at a later",
    "record leaves room for such a header. The records",
    "before the first record are not written, so a header",
    "already in an existing file is kept. The records are",
    "numbered from 1, which is the start of the file.",
    "(The record length sets the size of every record.)",
    " ",
};
// The default range described here is the one propose_range works out; a change to either needs
// the other.
const std::vector<std::string> kByteOrderAndScaling = {
    "\"BIG ENDIAN\" sets the byte order of the integers.",
    "\"YES\" writes the most significant byte first, as",
    "used by HP, SUN, Silicon Graphics and most other",
    "Un*x workstations. \"NO\" writes the least significant",
    "byte first, as used by PCs and DEC-VAX computers.",
    " ",
    "The data values are scaled into the 65536 integer",
    "values that a 2-byte unsigned integer can hold.",
    "\"LOWER RANGE\" sets the data value which is output as",
    "0, and \"UPPER RANGE\" the data value which is output",
    "as 65535. Values in between are scaled linearly;",
    "values below the lower limit are output as 0, and",
    "values above the upper limit as 65535. By default the",
    "range covers the data, and is at least 0 to 65535.",
    "The lower limit must be below the upper limit.",
    " ",
    "Click on \"O.K.\" to output the data with the values",
    "shown, or on \"CANCEL\" to leave without writing",
    "anything. \"INFO\" gives general help on using forms,",
    "and \"?\" describes each button briefly.",
};

// The first two blocks end with a blank line, so the paragraphs stay apart whether or not the
// middle block is put in.
std::vector<std::string> information(bool record_options) {
  std::vector<std::string> lines = kIntroduction;
  if (record_options) lines.insert(lines.end(), kRecordOptions.begin(), kRecordOptions.end());
  lines.insert(lines.end(), kByteOrderAndScaling.begin(), kByteOrderAndScaling.end());
  return lines;
}

// The proposed scaling range: the data's finite extremes, at least 0 to
// 65535, held to the range of a scaling limit.
void propose_range(const IMAGE_RECORD& data, scaled_output_choices& choices, int32_t& status) {
  if (status != STATUS_GOOD) return;
  const finite_extent data_range = finite_extremes(data.dim, data.roi, data.data.data());
  say("INFO: Data minimum value = " + format_g(data_range.minimum, 14, 7));
  say("INFO: Data maximum value = " + format_g(data_range.maximum, 14, 7));
  // The range 0 to 65535 is widened by the data, not narrowed: data from -12.5 to 4000 propose
  // -12.5 to 65535, and data from 100 to 90000 propose 0 to 90000, before scaling_limit is applied
  // to each end.
  choices.lowest = scaling_limit(std::min(0.0f, data_range.minimum));
  choices.highest = scaling_limit(std::max(65535.0f, data_range.maximum));
}

}  // namespace

bool scaled_output_form(const IMAGE_RECORD& data, bool record_options, int32_t element_bytes,
                        scaled_output_choices& choices, int32_t& status) {
  const std::vector<std::string> title = {"BINARY OUTPUT CONTROL", "VARIABLES FORM"};
  const std::vector<std::string> info = information(record_options);
  // The form works on this copy, so a file name or record length typed before a refused range is
  // shown again on the next pass.
  scaled_output_choices edited = choices;
  for (;;) {
    // Run again on each pass, which replaces a refused range and also writes the data minimum and
    // maximum to the console once more.
    propose_range(data, edited, status);
    if (status != STATUS_GOOD) return false;
    // The two extra places are for PAD and 1ST RECORD.
    GS_FORM_ITEMS items(record_options ? 12 : 10);
    // Each add call gives back an index, and the answer is later read at that index from the array
    // of the item's kind: strings, int_values, log_values or real_values.
    const std::size_t name = items.add_text(GS_FORM_OUTPUT_FILE, "FILE NAME", "SELECT FILE TO CONTAIN DATA",
                                            "Enter name of file to contain data ", edited.file_name);
    items.ranges[name] = true;
    // A record holds at least one value.
    const std::size_t length = items.add_integer("RECORD LEN.", "LENGTH OF OUTPUT RECORDS (BYTES)",
                                                 "Enter number of bytes to output in a \"record\"", true,
                                                 element_bytes, 12000, edited.record_length);
    // Without record options these two stay 0 and are not read; the same condition guards their
    // use after the form.
    std::size_t pad = 0;
    std::size_t first = 0;
    if (record_options) {
      pad = items.add_logical("PAD", "PAD RECORDS (IF NECESSARY)",
                              "Enter \"YES\" if under-filled records are to be padded", edited.pad);
      items.ranges[pad] = true;
      first = items.add_integer("1ST RECORD", "NUMBER OF FIRST RECORD FOR DATA",
                                "Enter number of first record to the binary image data", true, 1, 100000,
                                edited.first_record);
    }
    const std::size_t big = items.add_logical("BIG ENDIAN", "OUTPUT \"BIG ENDIAN DATA (HP/SGI/SUN)",
                                              "Enter \"YES\" for \"BIG ENDIAN\" (HP/SGI/SUN) integers, \"NO\" for",
                                              edited.big_endian);
    items.ranges[big] = true;
    // Both limits are offered without bounds of their own, so the comparison after the form is
    // what decides whether the pair can be used.
    const std::size_t lower = items.add_real("LOWER RANGE", "LOWER LIMIT OF SCALING RANGE",
                                             "Enter lower intensity limit ofrange to be output", false, 0.0f, 0.0f,
                                             edited.lowest);
    const std::size_t upper = items.add_real("UPPER RANGE", "UPPER LIMIT OF SCALING RANGE",
                                             "Enter upper intensity limit of range to be output", false, 0.0f, 0.0f,
                                             edited.highest);
    if (!form_accepted(title, info, items, status)) return false;
    edited.file_name = items.strings[name];
    edited.record_length = items.int_values[length];
    // When the options are not offered, pad and first_record keep the values that the caller
    // passed in.
    if (record_options) {
      edited.pad = items.log_values[pad];
      edited.first_record = items.int_values[first];
    }
    edited.big_endian = items.log_values[big];
    edited.lowest = items.real_values[lower];
    edited.highest = items.real_values[upper];
    // The test is strict: 100 to 100 is refused because a range of no width cannot be scaled
    // linearly, and a NaN limit fails the comparison too.
    if (edited.lowest < edited.highest) break;
    macro_graphics().GS_FWARNING({"THE SCALING RANGE IS INVALID"}, status);
    if (status != STATUS_GOOD) return false;
  }
  choices = edited;
  return true;
}

}  // namespace talvo
