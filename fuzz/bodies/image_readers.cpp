// Every image reader, chosen by the input's first byte; the rest of the
// input is the file. A read that fails must leave the data and the
// experiment as they were.
#include <cstdlib>
#include <string>
#include <vector>

#include "bodies.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fileio/commands/format_registry.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/info_header.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/text/jcpds_input.h"
#include "fileio/text/powder_cif.h"
#include "fileio/text/text_1d_input.h"
#include "fuzz_support.h"
#include "records/input_options.h"

namespace talvo::fuzz {

namespace {

struct read_args {
  std::string& file_name;
  IMAGE_RECORD& data;
  EXPERIMENT_RECORD& experiment;
  int32_t& result;
  int32_t& status;
};

using extra_reader = void (*)(read_args& a);

// Readers that are not rows of the keyboard input menu.
constexpr extra_reader kExtraReaders[] = {
    [](read_args& a) { FIO_IN_CBF(true, a.file_name, a.data, a.experiment, a.result, a.status); },
    [](read_args& a) { FIO_IN_PILATUS(true, a.file_name, a.data, a.experiment, a.result, a.status); },
    [](read_args& a) { FIO_IN_POWDERCIF(true, a.file_name, a.data, a.experiment, a.result, a.status); },
    [](read_args& a) {
      float lowest = 0.0f, highest = 0.0f;
      int32_t bytes = 0;
      bool swap = false, is_signed = false;
      FIO_IN_HEADERFILE(a.file_name, a.data, a.experiment, lowest, highest, bytes, swap, is_signed, a.status);
      a.result = a.status == STATUS_GOOD ? 0 : 1;
    },
    [](read_args& a) {
      std::vector<float> values(64);
      int32_t count = 0;
      FIO_IN_1DASCII(a.file_name, 64, a.result, count, values.data(), a.status);
      if (count < 0 || count > 64) std::abort();
      a.result = 1;  // the values go to a caller's array, not the record
    },
    [](read_args& a) {
      JCPDS_CARD card;
      std::string card_name;
      read_jcpds_card(a.file_name, card_name, card, a.status);
      a.result = 1;
    },
    [](read_args& a) {
      INPUT_OPTIONS_BLOCK options;
      options.automatic_input_from_cif = true;
      FIO_IN_AUXILIARY(options, a.file_name, a.result, a.experiment, a.status);
      a.result = 1;
    },
};

std::vector<const image_format*> menu_readers() {
  std::vector<const image_format*> rows;
  for (const image_format* row : menu_rows(format_menu::keyboard_input))
    if (row->read_keyboard != nullptr) rows.push_back(row);
  return rows;
}

IMAGE_RECORD fresh_record() {
  IMAGE_RECORD r;
  int32_t s = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(96, 80, true, r, s);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i % 251) - 7.0f;
  r.defined = true;
  r.size = r.dim;
  r.roi = {1, 1, r.dim.x, r.dim.y};
  return r;
}

}  // namespace

int image_readers(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<const image_format*> rows = menu_readers();
  const std::size_t choices = rows.size() + std::size(kExtraReaders);
  const std::size_t choice = data[0] % choices;
  std::string path = scratch_file(data + 1, size - 1);
  // Readers that ask for their file get its name; every later question
  // meets the end of input.
  fresh_run(path + "\n");

  IMAGE_RECORD record = fresh_record();
  EXPERIMENT_RECORD experiment;
  const std::vector<float> before = record.data;
  std::string file_name = path;
  int32_t result = 0;
  int32_t status = STATUS_GOOD;
  if (choice < rows.size()) {
    INPUT_OPTIONS_BLOCK options;
    input_call call{options, file_name, record, experiment, result, status};
    rows[choice]->read_keyboard(call);
  } else {
    read_args args{file_name, record, experiment, result, status};
    kExtraReaders[choice - rows.size()](args);
  }
  if (result == 0 && status == STATUS_GOOD) {
    // What a reader reports as read fits the record it was given.
    if (record.size.x < 0 || record.size.y < 0 || record.size.x > record.dim.x || record.size.y > record.dim.y)
      std::abort();
  } else if (choice < rows.size() && record.data != before) {
    std::abort();  // a failed read changed the data
  }
  return 0;
}

}  // namespace talvo::fuzz
