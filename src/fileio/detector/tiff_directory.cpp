/*
 * Decodes the integer values of TIFF directory entries, in which the type stands at byte 2, the
 * count at byte 4 and the value field at byte 8. FIO_TIFF_INTENTRY takes a single value and
 * FIO_TIFF_INTS a list; both rest on FIO_BYTES_TO_INT for byte order and sign. A list too long for
 * the value field is fetched from elsewhere in the file into the caller's buffer. Failures go to
 * status, while a list longer than the caller's room is told by retstat.
 */
#include "fileio/detector/tiff_directory.h"

#include <cstring>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"

namespace talvo {

// The 0 for other types doubles as the test for a type that holds no integers, on which the
// callers fail.
int32_t tiff_integer_type_size(int32_t type) {
  switch (type) {
    case TIFF_BYTE:
    case TIFF_SBYTE:
      return 1;
    case TIFF_SHORT:
    case TIFF_SSHORT:
      return 2;
    case TIFF_LONG:
    case TIFF_SLONG:
      return 4;
    default:
      return 0;
  }
}

uint32_t tiff_entry_count(const uint8_t* entry, bool big_endian) {
  return static_cast<uint32_t>(FIO_BYTES_TO_INT(entry + 4, 4, big_endian, true));
}

namespace {

bool signed_type(int32_t type) { return type == TIFF_SBYTE || type == TIFF_SSHORT || type == TIFF_SLONG; }

int32_t entry_type(const uint8_t* entry, bool big_endian) { return FIO_BYTES_TO_INT(entry + 2, 2, big_endian, true); }

// One value of an integer type at the bytes given: unsigned types widened
// without sign, so a LONG above 2^31 stays positive.
int64_t typed_value(const uint8_t* bytes, int32_t type, bool big_endian) {
  int32_t size = tiff_integer_type_size(type);
  int32_t pattern = FIO_BYTES_TO_INT(bytes, size, big_endian, !signed_type(type));
  if (signed_type(type)) return pattern;
  // A LONG of four FF bytes arrives as the pattern -1 and leaves as 4294967295; an SLONG with the
  // same bytes stays -1.
  return static_cast<int64_t>(static_cast<uint32_t>(pattern));
}

}  // namespace
}  // namespace talvo

int32_t FIO_BYTES_TO_INT(const uint8_t* bytes, int32_t num_bytes, bool big_endian, bool is_unsigned) {
  if (num_bytes < 1 || num_bytes > 4) return 0;
  uint32_t value = 0;
  for (int32_t i = 0; i < num_bytes; ++i) {
    // Bytes are taken from the most significant down: 01 02 gives 258 in big-endian order and 513
    // in little-endian order.
    uint32_t b = bytes[big_endian ? i : num_bytes - 1 - i];
    value = (value << 8) | b;
  }
  if (!is_unsigned && num_bytes < 4) {
    const uint32_t sign = 1u << (8 * num_bytes - 1);
    // Fills the bits above the value with ones: the single byte FE has its sign bit set and
    // becomes FFFFFFFE, which is -2. Four bytes fill the word already.
    if (value & sign) value |= ~((sign << 1) - 1u);
  }
  return static_cast<int32_t>(value);
}

void FIO_TREAD_BYTES(int32_t unit, int64_t offset, int32_t buffer_size, int32_t num_bytes, uint8_t* buffer,
                     int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_TREAD_BYTES V0.5";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (buffer_size < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (num_bytes < 0 || num_bytes > buffer_size) return talvo::status_fail(status, talvo::FIO_BASE + 5, position);
  if (num_bytes == 0) return;
  int32_t return_code = 0;
  int32_t bytes_read = 0;
  fio_filereadoffc(unit, offset, buffer_size, num_bytes, 0, return_code, bytes_read, buffer);
  // A read that meets the end of the file delivers fewer bytes: the rest
  // are zero, never what the buffer held before.
  if (return_code != 0 && return_code != 5) return talvo::status_fail(status, talvo::FIO_BASE + 1005, position);
  if (bytes_read < num_bytes) std::memset(buffer + bytes_read, 0, static_cast<std::size_t>(num_bytes - bytes_read));
}

// A result of 0 is also a valid value, so the caller has to tell a failure by status.
int64_t FIO_TIFF_INTENTRY(const uint8_t* entry, bool big_endian, int32_t& status) {
  constexpr std::string_view position = "Function Fio_tiff_intentry V0.6";
  if (talvo::status_bad_on_entry(status, position)) return 0;
  const int32_t type = talvo::entry_type(entry, big_endian);
  const uint32_t count = talvo::tiff_entry_count(entry, big_endian);
  if (count != 1) {
    int32_t s = talvo::STATUS_GOOD;
    IO_WRITE("WARNING: TIFF Integer tag contains " + talvo::format_i(count, 8) + " values", s);
    talvo::status_fail(status, talvo::FIO_BASE + 1005, position);
    return 0;
  }
  if (talvo::tiff_integer_type_size(type) == 0) {
    talvo::status_fail(status, talvo::FIO_BASE + 1005, position);
    return 0;
  }
  // A value shorter than 4 bytes stands at the start of the field in either byte order, so a SHORT
  // is read from bytes 8 and 9.
  return talvo::typed_value(entry + 8, type, big_endian);
}

void FIO_TIFF_INTS(int32_t unit, const uint8_t* entry, bool big_endian, int32_t max_values, int32_t& retstat,
                   int32_t& num_values, int64_t* values, uint8_t* buffer, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_TIFF_INTS V0.4";
  if (talvo::status_bad_on_entry(status, position)) return;
  retstat = 0;
  num_values = 0;
  const int32_t type = talvo::entry_type(entry, big_endian);
  const uint32_t count = talvo::tiff_entry_count(entry, big_endian);
  if (count == 1) {
    int64_t v = FIO_TIFF_INTENTRY(entry, big_endian, status);
    if (status != talvo::STATUS_GOOD) return;
    if (max_values < 1) {
      retstat = 1;
      return;
    }
    values[0] = v;
    num_values = 1;
    return;
  }
  const int32_t size = talvo::tiff_integer_type_size(type);
  if (size == 0) return talvo::status_fail(status, talvo::FIO_BASE + 1005, position);
  if (count == 0) return;
  // A negative max_values is taken as 0, since -1 cast directly would become 4294967295 and let
  // any count pass.
  if (count > static_cast<uint32_t>(max_values < 0 ? 0 : max_values)) {
    retstat = 1;
    return;
  }
  const int64_t total = static_cast<int64_t>(count) * size;
  const uint8_t* source = entry + 8;
  // Two SHORT values take 4 bytes and lie in the entry itself; three take 6 and are fetched.
  if (total > 4) {
    // The values lie elsewhere in the file, at the offset of the value field.
    const int64_t offset = static_cast<uint32_t>(FIO_BYTES_TO_INT(entry + 8, 4, big_endian, true));
    // The count check above keeps total within 4 * max_values, the room that buffer must have.
    FIO_TREAD_BYTES(unit, offset, 4 * max_values, static_cast<int32_t>(total), buffer, status);
    if (status != talvo::STATUS_GOOD) return;
    source = buffer;
  }
  for (uint32_t i = 0; i < count; ++i) values[i] = talvo::typed_value(source + i * size, type, big_endian);
  num_values = static_cast<int32_t>(count);
}
