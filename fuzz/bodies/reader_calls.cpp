/*
 * Adapts readers with differing parameter lists to one signature, so that tables can hold them as
 * plain function pointers, and keeps the records that inputs are read into. A body takes a record
 * from patterned_record, runs a reader on it, then asks read_fits after a good read or
 * data_as_patterned after a failed one. That last check relies on a pointer set by the latest
 * patterned_record call, so the two must stay paired.
 */
#include "reader_calls.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "dialogue/status.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/info_header.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/text/jcpds_input.h"
#include "fileio/text/powder_cif.h"
#include "fileio/text/text_1d_input.h"
#include "records/input_options.h"

namespace talvo::fuzz {

void read_cbf(read_args& a) { FIO_IN_CBF(true, a.file_name, a.data, a.experiment, a.result, a.status); }

void read_pilatus(read_args& a) { FIO_IN_PILATUS(true, a.file_name, a.data, a.experiment, a.result, a.status); }

void read_powder_cif(read_args& a) {
  FIO_IN_POWDERCIF(true, a.file_name, a.data, a.experiment, a.result, a.status);
}

// The ".info" file beside the named file. It describes the binary file
// (its size may exceed the record) rather than reading into the record.
void read_info_header(read_args& a) {
  float lowest = 0.0f, highest = 0.0f;
  int32_t bytes = 0;
  bool swap = false, is_signed = false;
  FIO_IN_HEADERFILE(a.file_name, a.data, a.experiment, lowest, highest, bytes, swap, is_signed, a.status);
  // The bodies apply read_fits only to result 0, so 1 keeps the described size from being held
  // against the record.
  a.result = 1;
}

void read_1d_ascii(read_args& a) {
  std::vector<float> values(64);
  int32_t count = 0;
  FIO_IN_1DASCII(a.file_name, 64, a.result, count, values.data(), a.status);
  if (count < 0 || count > 64) std::abort();
  // Replaces the code the reader left in result: the values went into the local array, not the
  // record.
  a.result = 1;
}

void read_jcpds(read_args& a) {
  JCPDS_CARD card;
  std::string card_name;
  read_jcpds_card(a.file_name, card_name, card, a.status);
  a.result = 1;
}

void read_cif_auxiliary(read_args& a) {
  INPUT_OPTIONS_BLOCK options;
  options.automatic_input_from_cif = true;
  FIO_IN_AUXILIARY(options, a.file_name, a.result, a.experiment, a.status);
  a.result = 1;
}

namespace {

struct kept_record {
  IMAGE_RECORD pattern;
  IMAGE_RECORD working;
};

// Null until the first patterned_record call. It points into a map node, which later insertions do
// not move.
const IMAGE_RECORD* last_pattern = nullptr;

}  // namespace

IMAGE_RECORD& patterned_record(int32_t x, int32_t y, bool variances) {
  static std::map<std::tuple<int32_t, int32_t, bool>, kept_record> made;
  const auto key = std::make_tuple(x, y, variances);
  auto found = made.find(key);
  if (found == made.end()) {
    IMAGE_RECORD r;
    int32_t s = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(x, y, variances, r, s);
    // Values run from -7 to 243 and repeat every 251 elements: element 250 is 243, element 251 is
    // -7 again.
    for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i % 251) - 7.0f;
    r.defined = true;
    r.size = r.dim;
    r.roi = {1, 1, r.dim.x, r.dim.y};
    found = made.emplace(key, kept_record{r, r}).first;
  }
  last_pattern = &found->second.pattern;
  // Assignment between arrays of one size copies the bytes into the storage
  // already there.
  found->second.working = found->second.pattern;
  return found->second.working;
}

bool data_as_patterned(const IMAGE_RECORD& r) {
  // Sizes are compared first, so memcmp never runs past a shorter array.
  const image_array<float>& pattern = last_pattern->data;
  return r.data.size() == pattern.size() &&
         std::memcmp(r.data.data(), pattern.data(), pattern.size() * sizeof(float)) == 0;
}

bool read_fits(const IMAGE_RECORD& r) {
  // An empty size passes; for a 7 x 5 record, 7 x 5 fits and 8 x 5 does not.
  return r.size.x >= 0 && r.size.y >= 0 && r.size.x <= r.dim.x && r.size.y <= r.dim.y;
}

}  // namespace talvo::fuzz
