// Raw binary input.
#include "fileio/detector/binary_input.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/detector/info_header.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

// Size in bytes of the one transfer buffer. Each reader is told its capacity in its own elements:
// 2000 four-byte, 4000 two-byte or 8000 one-byte values.
constexpr int32_t kBufferBytes = 8000;

// One readable pixel type. The name is both the menu text and the key by which the stored type is
// found again; the overload value goes into the image result after a successful read.
struct data_type_entry {
  const char* name;
  float overload;
  const char* help;
};

const std::array<data_type_entry, 4> kTypes = {{
    {"4-BYTE INTEGER", 2147483648.0f, "4-BYTE INTEGER: Signed or unsigned, either byte order"},
    {"BYTE VALUES", 255.5f, "BYTE VALUES: Single signed or unsigned integers"},
    {"INTEGER (2-BYTE)", 65534.5f, "INTEGER (2-BYTE): Signed or unsigned either byte order"},
    {"REAL (4-BYTE IEEE)", 1.7e38f, "REAL (4-BYTE IEEE): Floating point real numbers"},
}};

using talvo::say;

// The data type that a header file's bytes per pixel stands for.
void type_from_bytes(int32_t bytes, std::string& type) {
  // For another count, including the 0 that the callers start with, the type keeps its earlier
  // value.
  if (bytes == 2) type = "INTEGER (2-BYTE)";
  else if (bytes == 4) type = "4-BYTE INTEGER";
}

// Refreshes the remembered settings from the database. Each is replaced only when its own lookup
// succeeds, and the local status is reset before each lookup, so one missing or unreadable key
// neither blocks the others nor reaches the caller.
void read_database(talvo::binary_input_state_block& st) {
  int rc = 0;
  int32_t s = talvo::STATUS_GOOD;
  int length = 0;
  std::string text;
  IO_INQ_KEYVALUE("IN_BIN_DATA_TYPE", length, text, rc, s);
  if (rc == 0 && s == talvo::STATUS_GOOD) st.data_type = std::string(talvo::trim_blanks(text));
  bool flag = false;
  s = talvo::STATUS_GOOD;
  IO_INQ_LKEYVALUE("IN_BIN_SIGNED", flag, rc, s);
  if (rc == 0 && s == talvo::STATUS_GOOD) st.is_signed = flag;
  s = talvo::STATUS_GOOD;
  IO_INQ_LKEYVALUE("IN_BIN_SWAP", flag, rc, s);
  if (rc == 0 && s == talvo::STATUS_GOOD) st.swap = flag;
  int32_t start = 0;
  s = talvo::STATUS_GOOD;
  IO_INQ_IKEYVALUE("IN_BIN_START", start, rc, s);
  if (rc == 0 && s == talvo::STATUS_GOOD) st.start_byte = start;
}

// Writes back the same four keys that read_database reads, so that the settings just used become
// the defaults of the next call. Unlike the reading, this reports through the caller's status.
void store_database(const talvo::binary_input_state_block& st, int32_t& status) {
  int rc = 0;
  IO_SET_LKEYVALUE("IN_BIN_SIGNED", st.is_signed, rc, status);
  IO_SET_LKEYVALUE("IN_BIN_SWAP", st.swap, rc, status);
  IO_SET_IKEYVALUE("IN_BIN_START", st.start_byte, rc, status);
  const auto type = talvo::trim_blanks(st.data_type);
  IO_SET_KEYVALUE("IN_BIN_DATA_TYPE", static_cast<int>(type.size()), type, rc, status);
}

// The keyboard questions; the path of the file to read is returned.
void keyboard_dialogue(std::string_view given_name, std::string& name, std::string& path, int32_t& return_code,
                       talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                       talvo::binary_input_state_block& st, int32_t& status) {
  // No keyboard question asks for the start, so the value just taken from the database is replaced
  // by the first byte; numbering is from 1.
  st.start_byte = 1;
  name = std::string(talvo::trim_blanks(given_name));
  IO_INPSTRING(true, "INPUT FILE NAME", 1, {"Name of input file containing data"}, 1, {"Unacceptable input"}, 111,
               name, status);
  if (status != talvo::STATUS_GOOD) return;
  int rc = 0;
  IO_TRANS_PATH(name, rc, path, status);
  // A path that cannot be translated is reported through return_code while status may still be
  // good; FIO_IN_BINARY tests for this pair and stops.
  if (rc != 0) {
    return_code = rc;
    return;
  }
  float lowest = 0.0f;
  float highest = 0.0f;
  int32_t bytes = 0;
  // Has to come before the questions, so that the size, type, swapping and sign it may supply are
  // offered as their defaults.
  FIO_IN_HEADERFILE(path, data, experiment, lowest, highest, bytes, st.swap, st.is_signed, status);
  type_from_bytes(bytes, st.data_type);

  // The answers go into local copies and reach the record only once both prompts have ended with a
  // good status.
  int32_t x = data.size.x;
  int32_t y = data.size.y;
  IO_INPI(true, 1, 10000000, true, "X NUMBER PIXELS", 1,
          {"Number of data elements horizontally in each line of data"}, 1, {"Enter integer in range"}, x, status);
  IO_INPI(true, 1, 10000000, true, "Y NUMBER PIXELS", 1, {"Number of data elements vertically (number of lines)"},
          1, {"Enter integer in range"}, y, status);
  if (status != talvo::STATUS_GOOD) return;
  data.size.x = x;
  data.size.y = y;
  // Only a warning: the described size is kept as the file's layout, and FIO_IN_BINARY later
  // limits what is stored to the array dimensions.
  if (x > data.dim.x || y > data.dim.y) say("WARNING: Internal dimensions are too small to input all of the data");

  std::vector<std::string> names;
  std::vector<std::string> helps;
  for (const auto& t : kTypes) {
    names.emplace_back(t.name);
    helps.emplace_back(t.help);
  }
  std::string type = st.data_type;
  IO_MENU(true, "DATA TYPE", static_cast<int>(helps.size()), helps, 1, {"Enter type of data from available choices"},
          4, 4, names, type, status);
  if (status != talvo::STATUS_GOOD) return;
  st.data_type = type;
  // Single bytes have no order to swap, and reals have no unsigned form. For both types the
  // questions are skipped and the two flags keep their earlier values; the reader for reals still
  // receives st.swap.
  if (type == "4-BYTE INTEGER" || type == "INTEGER (2-BYTE)") {
    IO_INPL(true, false, true, true, "PERFORM BYTE SWAPPING", 1,
            {"\"YES\" if the byte order needs to be changed"}, 1, {"Enter \"YES\" or \"NO\""}, st.swap, status);
    IO_INPL(true, false, true, true, "SIGNED DATA", 1, {"\"YES\" if the data is signed, \"NO\" for unsigned data"},
            1, {"Enter \"YES\" or \"NO\""}, st.is_signed, status);
  }
}

}  // namespace

// Shows all the settings in one form, with the arguments as starting values. They are overwritten
// only after O.K.; otherwise status becomes the user escape, which FIO_IN_BINARY turns into return
// code -1.
void FIO_GUI_IN_DATA(const talvo::DIM_RECORD& /*dimensions*/, talvo::DIM_RECORD& size, std::string& data_type,
                     bool& is_signed, bool& swap, int32_t& start_byte, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_GUI_IN_DATA V0.3")) return;
  const std::vector<std::string> title = {"TYPE AND SIZE OF FILE DATA", "(need to specify image size)"};
  const std::vector<std::string> info = {
      "This size form allows you to specifythe type and size",
      "of the binary data stored in the file. The",
      "\"X-PIXELS\" button changes the number of pixels",
      "horizontally, and the \"Y-PIXELS\" button the number",
      "of pixels vertically. \"DATA TYPE\" selects the type",
      "of the values stored for the pixels.",
      " ",
      "Click on \"O.K.\" when the description is right.",
  };
  talvo::GS_FORM_ITEMS items(11);
  // Each add call returns the item's index, which is used below to fetch the answer, so items can
  // be reordered without changing the code that reads them back.
  const std::size_t x = items.add_integer("X-PIXELS", "FIRST DIMENSION OF FILE IMAGE",
                                          "Enter number of pixels \"horizontally\" in image", true, 1, 999999,
                                          size.x);
  const std::size_t y = items.add_integer("Y-PIXELS", "SECOND DIMENSION OF FILE IMAGE",
                                          "Enter number of pixels \"vertically\" in image", true, 1, 999999, size.y);
  const std::size_t type = items.add_text(talvo::GS_FORM_DATA_TYPE, "DATA TYPE", "DATA TYPE OF PIXEL VALUES",
                                          "Choice type of data stored for pixel values", data_type);
  items.ranges[type] = true;
  const std::size_t sign = items.add_logical("SIGNED", "SIGNED OR UNSIGNED (INTEGERS)",
                                             "Enter \"YES\" for signed values (integers only)", is_signed);
  const std::size_t swapped = items.add_logical("BYTE SWAP", "SWAP BYTES ON INPUT (INTEGERS)",
                                                "Enter \"YES\" to swap bytes on input (integers only)", swap);
  const std::size_t start = items.add_integer("STARTING BYTE", "BYTE NUMBER FOR START OF BINARY DATA",
                                              "Enter byte number for start of binary data (numbering from 1)", true,
                                              1, 2147483647, start_byte);
  // Starts as cancelled, so the arguments are accepted only if the form itself reports O.K.
  int32_t result = talvo::GS_FORM_CANCELLED;
  GS_FORM(title, info, items, result, status);
  if (status != talvo::STATUS_GOOD) return;
  if (result != talvo::GS_FORM_OK) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  size.x = items.int_values[x];
  size.y = items.int_values[y];
  data_type = std::string(talvo::trim_blanks(items.strings[type]));
  is_signed = items.log_values[sign];
  swap = items.log_values[swapped];
  start_byte = items.int_values[start];
}

// Takes the settings from the database, optionally lets the user change them, reads the pixels
// into a scratch array and commits them only when reading and closing both succeeded. return_code
// is 0 on success, -1 when the user escaped, 5 for too little memory or data, 1 for other
// refusals, or the code of a failed path translation, open or close.
void FIO_IN_BINARY(bool graphical, bool ask_details, std::string_view file_name, int32_t& return_code,
                   talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_BINARY V0.11";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  // A reference to state that outlives the call: changes made by the dialogue remain even when the
  // read fails.
  auto& st = talvo::fileio_state().binary_input;
  if (st.first_call) {
    // Before the first read there is no earlier size to offer, so the full array dimensions are
    // used. Without a dialogue this is also the size that is read.
    data.size = data.dim;
    st.first_call = false;
  }
  read_database(st);
  return_code = 0;

  // The dialogue works on a copy of the record, so that a failed read leaves
  // the data (and the size they are defined over) as they were.
  talvo::IMAGE_RECORD described;
  described.dim = data.dim;
  described.size = data.size;
  described.title = data.title;
  described.x_axis_label = data.x_axis_label;
  described.y_axis_label = data.y_axis_label;
  described.z_axis_label = data.z_axis_label;
  std::string name(talvo::trim_blanks(file_name));
  std::string path = name;
  if (ask_details) {
    if (graphical) {
      float lowest = 0.0f;
      float highest = 0.0f;
      int32_t bytes = 0;
      FIO_IN_HEADERFILE(path, described, experiment, lowest, highest, bytes, st.swap, st.is_signed, status);
      type_from_bytes(bytes, st.data_type);
      FIO_GUI_IN_DATA(described.dim, described.size, st.data_type, st.is_signed, st.swap, st.start_byte, status);
    } else {
      keyboard_dialogue(file_name, name, path, return_code, described, experiment, st, status);
      // Only a failed path translation gets here, with a code set and a good status; the escape
      // and error cases are handled just below.
      if (return_code != 0 && status == talvo::STATUS_GOOD) return;
    }
  }
  // An escape is not an error for the caller: status is made good again and -1 carries the news.
  if (status == talvo::STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return_code = -1;
    return;
  }
  if (status != talvo::STATUS_GOOD) {
    return_code = 1;
    return;
  }
  // Stored before the file is opened, so the user need not enter the description again after a
  // failed open or read.
  store_database(st, status);
  if (graphical) {
    talvo::macro_graphics().GS_FPROMPT({"INPUTTING DATA FROM FILE"}, status);
    talvo::macro_graphics().GS_UPDATE(status);
  }

  const data_type_entry* type = nullptr;
  // The comparison is exact, including case. The type may come from the database as free text, so
  // it can fail to match even though the keyboard menu offers only these names.
  for (const auto& t : kTypes)
    if (talvo::trim_blanks(st.data_type) == t.name) type = &t;
  if (type == nullptr) {
    say("WARNING: Unknown data type");
    return_code = 1;
    return;
  }
  // Tests the size as described, before it is cut to the array, and before any memory is requested
  // or the file opened.
  if (!talvo::image_size_accepted(described.size.x, described.size.y)) {
    return_code = 1;
    return;
  }

  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float>* values = talvo::image_scratch_or_warn(data);
  if (values == nullptr) {
    return_code = 5;
    return;
  }

  int32_t rc = 0;
  int32_t unit = 0;
  FIO_FILEOPEN(path, "READ", rc, unit, status);
  if (rc != 0) {
    say("WARNING: Error in opening file");
    return_code = rc;
    return;
  }
  // Closes the unit on leaving the function; the explicit close further down is there to obtain
  // the close code.
  talvo::stream_unit_closer closer(unit);

  // The readers get both the full size, which is the file's layout, and the limits to keep. With
  // 3000 pixels described and data.dim.x of 2048, width stays 3000 and x_end is 2048.
  const int32_t width = described.size.x;
  const int32_t height = described.size.y;
  const int32_t x_end = std::min(width, data.dim.x);
  const int32_t y_end = std::min(height, data.dim.y);
  talvo::DIM_RECORD got{};
  // Declared as 4-byte integers so that the storage is aligned for each element type the readers
  // use it as.
  std::array<int32_t, kBufferBytes / 4> buffer{};
  const std::string_view type_name = type->name;
  if (type_name == "4-BYTE INTEGER") {
    FIO_INP_2DI4(unit, st.swap, st.is_signed, false, false, false, width, height, 1, 1, x_end, y_end, 1, 1,
                 st.start_byte, kBufferBytes / 4, buffer.data(), data.dim.x, data.dim.y, got.x, got.y,
                 values->data(), status);
  } else if (type_name == "BYTE VALUES") {
    FIO_INP_2DBYTE(unit, st.is_signed, false, false, false, width, height, 1, 1, x_end, y_end, 1, 1, st.start_byte,
                   kBufferBytes, reinterpret_cast<int8_t*>(buffer.data()), data.dim.x, data.dim.y, got.x, got.y,
                   values->data(), status);
  } else if (type_name == "INTEGER (2-BYTE)") {
    FIO_INP_2DI2(unit, st.swap, st.is_signed, false, false, false, width, height, 1, 1, x_end, y_end, 1, 1,
                 st.start_byte, kBufferBytes / 2, reinterpret_cast<int16_t*>(buffer.data()), data.dim, got,
                 values->data(), status);
  } else {
    FIO_INP_2DR4(unit, st.swap, false, false, false, width, height, 1, 1, x_end, y_end, 1, 1, st.start_byte,
                 kBufferBytes / 4, reinterpret_cast<float*>(buffer.data()), data.dim.x, data.dim.y, got.x, got.y,
                 values->data(), status);
  }
  // This status stands for a file that ends too early. It is turned into return code 5 and a good
  // status, and control goes on so that the file is still closed.
  if (status == 11005) {
    IO_STATUS_RESET(status);
    say("WARNING: The file holds less data than described; nothing was input");
    return_code = 5;
  }
  const int32_t close_code = closer.close();
  if (close_code != 0) {
    say("WARNING: Problem closing file: Return status = " + talvo::format_i(close_code, 6));
    // An earlier code, such as 5 for a short file, is kept in preference to the close code.
    if (return_code == 0) return_code = close_code;
    return;
  }
  // Nothing of a failed read is presented as the file's content.
  if (return_code != 0 || status != talvo::STATUS_GOOD) return;

  talvo::image_result found;
  // The size stored is the part that fits the arrays, not the size described for the file.
  found.size = talvo::DIM_RECORD{x_end, y_end};
  // The title names the file actually read (the one typed at the keyboard).
  found.title = name;
  found.overload = type->overload;
  found.region_to_image = true;
  // The record holds nothing beyond the image read.
  found.zero_beyond_image = true;
  // Up to here the pixels were only in the scratch array; this call makes them the record's image,
  // so it must stay behind all the failure returns.
  talvo::commit_image(found, data, experiment);
  data.defined = true;
}
