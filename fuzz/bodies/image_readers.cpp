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
#include "fuzz_support.h"
#include "reader_calls.h"
#include "reader_families.h"
#include "records/input_options.h"

namespace talvo::fuzz {

namespace {

// Readers that are not rows of the keyboard input menu.
constexpr extra_reader kExtraReaders[] = {read_cbf,      read_pilatus, read_powder_cif,   read_info_header,
                                          read_1d_ascii, read_jcpds,   read_cif_auxiliary};

std::vector<const image_format*> menu_readers() {
  std::vector<const image_format*> rows;
  for (const image_format* row : menu_rows(format_menu::keyboard_input))
    if (row->read_keyboard != nullptr) rows.push_back(row);
  return rows;
}

}  // namespace

std::optional<std::string> image_readers_menu_choice(uint8_t selector) {
  static const std::vector<const image_format*> rows = menu_readers();
  const std::size_t choice = selector % (rows.size() + std::size(kExtraReaders));
  if (choice >= rows.size()) return std::nullopt;
  return std::string(rows[choice]->keyboard_input.name);
}

bool image_readers_reads(cbf_file_reader reader, uint8_t selector) {
  static const std::vector<const image_format*> rows = menu_readers();
  const std::size_t choice = selector % (rows.size() + std::size(kExtraReaders));
  return choice >= rows.size() &&
         kExtraReaders[choice - rows.size()] == (reader == cbf_file_reader::image ? read_cbf : read_cif_auxiliary);
}

int image_readers(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<const image_format*> rows = menu_readers();
  const std::size_t choices = rows.size() + std::size(kExtraReaders);
  const std::size_t choice = data[0] % choices;
  std::string path = scratch_file(data + 1, size - 1);
  // Readers that ask for their file get its name; every later question
  // meets the end of input.
  fresh_run(path + "\n");

  IMAGE_RECORD& record = patterned_record(96, 80, true);
  EXPERIMENT_RECORD experiment;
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
    if (!read_fits(record)) std::abort();
  } else if (choice < rows.size() && !data_as_patterned(record)) {
    std::abort();  // a failed read changed the data
  }
  return 0;
}

}  // namespace talvo::fuzz
