// The program's own files other than images: the native format read into
// records of several sizes, mask files, the defaults file and the geometry
// file.
#include <cstdlib>
#include <string>

#include "bodies.h"
#include "dialogue/database/database.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fileio/native/mask_files.h"
#include "fileio/native/native_format.h"
#include "fuzz_support.h"
#include "main/interface/geometry_file.h"

namespace talvo::fuzz {

namespace {

// A record whose size the first byte chooses, so that the same file meets
// records smaller and larger than the image it describes.
IMAGE_RECORD record_for(uint8_t selector) {
  static constexpr int32_t kSizes[][2] = {{1, 1}, {7, 3}, {16, 16}, {64, 48}, {200, 2}};
  const auto& s = kSizes[selector % std::size(kSizes)];
  IMAGE_RECORD r;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(s[0], s[1], (selector & 8) != 0, r, status);
  r.defined = true;
  r.size = r.dim;
  r.roi = {1, 1, r.dim.x, r.dim.y};
  return r;
}

void check_read(const IMAGE_RECORD& r, int32_t result, int32_t status) {
  if (result == 0 && status == STATUS_GOOD &&
      (r.size.x < 0 || r.size.y < 0 || r.size.x > r.dim.x || r.size.y > r.dim.y))
    std::abort();
}

}  // namespace

int native_format(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string path = scratch_file(data + 1, size - 1, ".tlv");
  fresh_run();
  IMAGE_RECORD record = record_for(data[0]);
  EXPERIMENT_RECORD experiment;
  int32_t result = 0;
  int32_t status = STATUS_GOOD;
  FIO_IN_TALVO(true, path, record, experiment, result, status);
  check_read(record, result, status);
  return 0;
}

int mask_files(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string path = scratch_file(data + 1, size - 1, ".msk");
  fresh_run(path + "\n");
  IMAGE_RECORD record = record_for(data[0]);
  int32_t result = 0;
  int32_t status = STATUS_GOOD;
  FIO_IN_MASK(false, path, record, result, status);
  check_read(record, result, status);
  return 0;
}

int defaults_file(const uint8_t* data, std::size_t size) {
  std::string path = scratch_file(data, size, ".def");
  fresh_run();
  database_reset_for_tests();
  int return_code = 0;
  int32_t status = STATUS_GOOD;
  IO_LOAD_DATABASE(path, return_code, status);
  // Every entry that was stored can be fetched back and read as each type.
  const int count = database_count();
  if (count < 0 || count > DATABASE_MAX_ENTRIES || database_characters() > DATABASE_STORE_LENGTH) std::abort();
  for (int n = 1; n <= count && status == STATUS_GOOD; ++n) {
    std::string name, value;
    int length = 0;
    IO_ACCESS_DATABASE(-n, name, length, value, return_code, status);
    int32_t i = 0;
    float r = 0.0f;
    double d = 0.0;
    bool l = false;
    IO_INQ_IKEYVALUE(name, i, return_code, status);
    IO_INQ_RKEYVALUE(name, r, return_code, status);
    IO_INQ_DKEYVALUE(name, d, return_code, status);
    IO_INQ_LKEYVALUE(name, l, return_code, status);
  }
  return 0;
}

int geometry_file(const uint8_t* data, std::size_t size) {
  std::string path = scratch_file(data, size, ".geo");
  fresh_run(path + "\n");
  IMAGE_RECORD record = record_for(3);
  EXPERIMENT_RECORD experiment;
  int32_t status = STATUS_GOOD;
  TVO_LOADGEOMETRY(record, experiment, status);
  return 0;
}

}  // namespace talvo::fuzz
