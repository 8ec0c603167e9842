#include "fileio/detector/packed_image.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "fileio/fileio_state.h"
#include "fileio/stream/stream_size.h"

namespace talvo {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Bits of the stream, least significant bit of each byte first. Bytes past
// the end of the file read as all bits set. The stream is read in large
// blocks and taken into a 64-bit window several bytes at a time; finish()
// puts the stream back just after the last byte a field reached into, as if
// the bytes had been read one at a time.
class BitReader {
 public:
  explicit BitReader(std::FILE* file) : file_(file), start_(std::ftell(file)), block_(block_bytes(start_)) {}

  // The next width bits (0 to 32), first bit read as the lowest.
  uint32_t take(int32_t width) {
    if (valid_ < width) refill();
    const uint64_t mask = (uint64_t{1} << width) - 1;
    const auto bits = static_cast<uint32_t>(window_ & mask);
    window_ >>= width;
    valid_ -= width;
    return bits;
  }
  // True when a field reached past the end of the file.
  bool ended() const { return at_end_ && used_bits() > 8 * file_bytes_; }
  // Bits handed out by take() beyond those the file holds.
  int64_t bits_past_end() const { return used_bits() - 8 * file_bytes_; }

  // Leaves the stream after the bytes taken; at the end of the file it
  // stays at the end.
  void finish() {
    if (!ended() && start_ >= 0) std::fseek(file_, start_ + static_cast<long>((used_bits() + 7) / 8), SEEK_SET);
  }

 private:
  // Bits handed out by take().
  int64_t used_bits() const { return loaded_bits_ - valid_; }

  static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

  // Bytes of the block: what the read stream's file holds after start, at
  // most kBlockBytes; kBlockBytes when that is not known.
  static std::size_t block_bytes(long start) {
    const int64_t size = read_stream_size();
    if (start < 0 || size <= start) return kBlockBytes;
    return static_cast<std::size_t>(std::min<int64_t>(size - start, static_cast<int64_t>(kBlockBytes)));
  }

  // Eight bytes as one number, the first byte lowest.
  static uint64_t load_low_first(const uint8_t* bytes) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, bytes, sizeof word);
    } else {
      for (int i = 0; i < 8; ++i) word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return word;
  }

  // Fills the window to at least 56 bits: whole bytes from one 8-byte load
  // inside the block, else byte by byte across the block's end.
  void refill() {
    if (held_ - at_ >= 8) {
      const uint64_t word = load_low_first(block_.data() + at_);
      const int32_t bytes = (63 - valid_) >> 3;
      window_ |= (word & ((uint64_t{1} << (8 * bytes)) - 1)) << valid_;
      at_ += static_cast<std::size_t>(bytes);
      valid_ += 8 * bytes;
      loaded_bits_ += 8 * bytes;
      return;
    }
    while (valid_ <= 56) {
      window_ |= static_cast<uint64_t>(next_byte()) << valid_;
      valid_ += 8;
      loaded_bits_ += 8;
    }
  }

  uint8_t next_byte() {
    if (at_ == held_) {
      held_ = at_end_ ? 0 : std::fread(block_.data(), 1, block_.size(), file_);
      at_ = 0;
      file_bytes_ += static_cast<int64_t>(held_);
      if (held_ == 0) {
        at_end_ = true;
        return 255;
      }
    }
    return block_[at_++];
  }

  std::FILE* file_;
  long start_;
  std::vector<uint8_t> block_;
  std::size_t at_ = 0;
  std::size_t held_ = 0;
  int64_t file_bytes_ = 0;   // bytes read from the file so far
  int64_t loaded_bits_ = 0;  // bits put into the window, read or past the end
  uint64_t window_ = 0;
  int32_t valid_ = 0;
  bool at_end_ = false;
};

// Bits per value of the block kinds 0 to 7.
constexpr int32_t kFieldWidth[8] = {0, 4, 5, 6, 7, 8, 16, 32};

// A field of width bits (1 to 32) as a two's-complement number.
inline uint32_t signed_field(uint32_t field, int32_t width) {
  const int32_t shift = 32 - width;
  return static_cast<uint32_t>(static_cast<int32_t>(field << shift) >> shift);
}

// The prediction of a pixel from the four decoded before it in row order:
// left, and above right, above and above left at above, as signed 16-bit
// values: their sum plus 2 over 4, cut toward zero. Only its low 16 bits
// count.
inline uint32_t predict(int32_t left, const uint16_t* above) {
  const int32_t sum = left + static_cast<int16_t>(above[1]) + static_cast<int16_t>(above[0]) +
                      static_cast<int16_t>(above[-1]) + 2;
  return static_cast<uint32_t>(sum / 4);
}

// Searches the stream for the identifier line; x and y stay 0 when none is
// found before the end of the stream.
void find_identifier(std::FILE* file, int32_t& x, int32_t& y) {
  constexpr int kLine = 512;
  char line[kLine];
  line[0] = '\n';
  int used = 1;
  x = 0;
  y = 0;
  for (;;) {
    const int c = std::getc(file);
    if (c == EOF) return;
    line[used++] = static_cast<char>(c);
    if (c == '\n') {
      int32_t lx = 0;
      int32_t ly = 0;
      if (match_packed_identifier(line, used, lx, ly) == 2 && lx != 0 && ly != 0) {
        x = lx;
        y = ly;
        return;
      }
      used = 1;
    } else if (used == kLine) {
      used = 1;
    }
  }
}

}  // namespace

int32_t match_packed_identifier(const char* line, int64_t length, int32_t& x, int32_t& y) {
  int64_t pos = 0;
  auto skip_space = [&] {
    while (pos < length && is_space(line[pos])) ++pos;
  };
  // A blank of the pattern matches any run of white space, also an empty one.
  auto literal = [&](std::string_view text) {
    for (char p : text) {
      if (p == ' ') {
        skip_space();
      } else {
        if (pos >= length || line[pos] != p) return false;
        ++pos;
      }
    }
    return true;
  };
  // A number of at most four characters, sign included.
  auto number = [&](int32_t& value) {
    skip_space();
    int64_t start = pos;
    bool negative = false;
    if (pos < length && (line[pos] == '+' || line[pos] == '-')) {
      negative = line[pos] == '-';
      ++pos;
    }
    int32_t v = 0;
    int digits = 0;
    while (pos < length && pos - start < 4 && line[pos] >= '0' && line[pos] <= '9') {
      v = v * 10 + (line[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    value = negative ? -v : v;
    return true;
  };
  skip_space();
  if (!literal("CCP4 packed image, X: ") || !number(x)) return 0;
  if (!literal(", Y: ") || !number(y)) return 1;
  return 2;
}

int32_t unpack_packed_image(int32_t x_dimension, int32_t y_dimension, float* data, packed_outcome& outcome) {
  outcome = packed_outcome{};
  const byte_stream_slot& slot = fileio_state().read_stream;
  if (!slot.open || slot.handle == nullptr) return -1;
  std::FILE* file = slot.handle;

  int32_t nx = 0;
  int32_t ny = 0;
  find_identifier(file, nx, ny);
  outcome.x = nx;
  outcome.y = ny;
  if (nx <= 0 || ny <= 0 || x_dimension < 1 || y_dimension < 1) return 0;
  outcome.identifier_found = true;

  // The rows being decoded lie one after another behind the last pixel of
  // the row two above and the row just above, so that the neighbours of a
  // pixel are always 1, nx - 1, nx and nx + 1 places back, as in the
  // image's row order, also at the rows' ends. When the band is full its
  // last row moves to the front. The band holds 256 KiB of rows, or the
  // rows decoded when they are fewer.
  const int32_t out_rows = std::min(ny, y_dimension);
  const std::size_t row = static_cast<std::size_t>(nx);
  const std::size_t band_rows =
      std::max<std::size_t>(2, std::min((std::size_t{256} << 10) / (2 * row), static_cast<std::size_t>(out_rows)));
  // A value-initialised array: zeroed as one block, not element by element.
  const std::size_t band_end = 1 + row * (band_rows + 1);
  const std::unique_ptr<uint16_t[]> band(new (std::nothrow) uint16_t[band_end]());
  if (band == nullptr) return 2;
  const int32_t out_columns = std::min(nx, x_dimension);
  const int64_t total = static_cast<int64_t>(nx) * out_rows;

  BitReader bits(file);
  // Position in the band of the next pixel; the first row decodes at 1 + row
  // with an empty row in front of it.
  std::size_t q = 1 + row;
  uint16_t* const v = band.get();
  int64_t p = 0;
  int32_t r = 0;
  while (p < total) {
    const uint32_t header = bits.take(6);
    const int32_t width = kFieldWidth[(header >> 3) & 7u];
    const int64_t block = std::min<int64_t>(int64_t{1} << (header & 7u), total - p);
    int64_t count = block;
    while (count > 0) {
      const std::size_t row_end = q + row - (q - 1) % row;
      const auto run = static_cast<std::size_t>(std::min<int64_t>(count, static_cast<int64_t>(row_end - q)));
      // The first pixel has no neighbours; the rest of the first row and the
      // first pixel of the second have only the one before.
      std::size_t k = 0;
      for (; k < run && p + static_cast<int64_t>(k) <= nx; ++k, ++q) {
        const uint32_t d = width == 0 ? 0 : signed_field(bits.take(width), width);
        const bool first = p + static_cast<int64_t>(k) == 0;
        const uint32_t predicted = first ? 0 : static_cast<uint32_t>(static_cast<int16_t>(v[q - 1]));
        v[q] = static_cast<uint16_t>(predicted + d);
      }
      // The pixel to the left stays in a register: each pixel waits on it.
      int32_t left = static_cast<int16_t>(v[q - 1]);
      if (width == 0) {
        for (; k < run; ++k, ++q) {
          const auto value = static_cast<uint16_t>(predict(left, v + q - row));
          v[q] = value;
          left = static_cast<int16_t>(value);
        }
      } else {
        for (; k < run; ++k, ++q) {
          const uint32_t d = signed_field(bits.take(width), width);
          const auto value = static_cast<uint16_t>(predict(left, v + q - row) + d);
          v[q] = value;
          left = static_cast<int16_t>(value);
        }
      }
      p += static_cast<int64_t>(run);
      count -= static_cast<int64_t>(run);
      if (q == row_end) {
        const uint16_t* done = v + q - row;
        float* out = data + static_cast<std::size_t>(r) * static_cast<std::size_t>(x_dimension);
        for (int32_t i = 0; i < out_columns; ++i) out[i] = static_cast<float>(done[i]);
        ++r;
        if (q == band_end) {
          std::memmove(v, v + band_end - row - 1, (row + 1) * sizeof(uint16_t));
          q = 1 + row;
        }
      }
    }
    // Past the end of the file the block's last fields, or its header, were
    // made up: the elements before them are those the stream holds.
    if (bits.ended()) {
      const int64_t past = bits.bits_past_end();
      const int64_t whole_fields = width == 0 ? 0 : std::max<int64_t>(0, block - (past + width - 1) / width);
      outcome.held = past > static_cast<int64_t>(width) * block ? p - block : p - block + whole_fields;
      break;
    }
  }
  bits.finish();
  outcome.stream_ended = bits.ended();
  return 0;
}

}  // namespace talvo

void FIO_UNPACK_PCK(int32_t /*unit*/, int32_t x_dimension, int32_t y_dimension, int32_t /*buffer_size*/,
                    int32_t /*x_size*/, int32_t /*y_size*/, int32_t /*start_byte*/, int32_t& return_code,
                    void* /*buffer*/, float* data) {
  talvo::packed_outcome outcome;
  const int32_t code = talvo::unpack_packed_image(x_dimension, y_dimension, data, outcome);
  if (code >= 0) return_code = code;
}
