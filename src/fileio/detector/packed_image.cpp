#include "fileio/detector/packed_image.h"

#include <algorithm>
#include <cstdio>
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
// blocks; finish() puts the stream back just after the last byte taken, as
// if the bytes had been read one at a time.
class BitReader {
 public:
  explicit BitReader(std::FILE* file) : file_(file), start_(std::ftell(file)), block_(block_bytes(start_)) {}

  // The next width bits (0 to 32), first bit read as the lowest.
  uint32_t take(int32_t width) {
    while (valid_ < width) {
      window_ |= static_cast<uint64_t>(next_byte()) << valid_;
      valid_ += 8;
    }
    const uint64_t mask = (uint64_t{1} << width) - 1;
    const auto bits = static_cast<uint32_t>(window_ & mask);
    window_ >>= width;
    valid_ -= width;
    return bits;
  }
  bool ended() const { return ended_; }

  // Leaves the stream after the bytes taken; at the end of the file it
  // stays at the end.
  void finish() {
    if (!ended_ && start_ >= 0) std::fseek(file_, start_ + taken_, SEEK_SET);
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

  // Bytes of the block: what the read stream's file holds after start, at
  // most kBlockBytes; kBlockBytes when that is not known.
  static std::size_t block_bytes(long start) {
    const int64_t size = read_stream_size();
    if (start < 0 || size <= start) return kBlockBytes;
    return static_cast<std::size_t>(std::min<int64_t>(size - start, static_cast<int64_t>(kBlockBytes)));
  }

  uint8_t next_byte() {
    if (at_ == held_) {
      held_ = ended_ ? 0 : std::fread(block_.data(), 1, block_.size(), file_);
      at_ = 0;
      if (held_ == 0) {
        ended_ = true;
        return 255;
      }
    }
    ++taken_;
    return block_[at_++];
  }

  std::FILE* file_;
  long start_;
  std::vector<uint8_t> block_;
  std::size_t at_ = 0;
  std::size_t held_ = 0;
  long taken_ = 0;
  uint64_t window_ = 0;
  int32_t valid_ = 0;
  bool ended_ = false;
};

// Bits per value of the block kinds 0 to 7.
constexpr int32_t kFieldWidth[8] = {0, 4, 5, 6, 7, 8, 16, 32};

// The field taken as a two's-complement number of its width.
int64_t sign_extend(uint32_t field, int32_t width) {
  if (width == 0) return 0;
  const int64_t value = static_cast<int64_t>(field);
  return (field >> (width - 1)) & 1u ? value - (int64_t{1} << width) : value;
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

  // Two rows of 16-bit values used in turn: the row being decoded and the
  // row above it.
  std::vector<int16_t> rows;
  try {
    rows.assign(2 * static_cast<std::size_t>(nx), 0);
  } catch (const std::bad_alloc&) {
    return 2;
  }
  const int32_t out_rows = std::min(ny, y_dimension);
  const int32_t out_columns = std::min(nx, x_dimension);
  const int64_t total = static_cast<int64_t>(nx) * out_rows;

  BitReader bits(file);
  int16_t* previous = rows.data() + nx;
  int16_t* current = rows.data();
  int16_t saved = 0;  // last pixel of the row two above the current one
  int64_t p = 0;
  int32_t r = 0;
  int32_t c = 0;
  while (p < total) {
    const auto header = bits.take(6);
    const int64_t count = int64_t{1} << (header & 7u);
    const int32_t width = kFieldWidth[(header >> 3) & 7u];
    for (int64_t k = 0; k < count && p < total; ++k) {
      const int64_t d = sign_extend(bits.take(width), width);
      int64_t predicted = 0;
      if (p == 0) {
        predicted = 0;
      } else if (p <= nx) {
        predicted = c == 0 ? previous[nx - 1] : current[c - 1];
      } else {
        const int64_t left = c == 0 ? previous[nx - 1] : current[c - 1];
        const int64_t above_right = c + 1 < nx ? previous[c + 1] : current[c + 1 - nx];
        const int64_t above = previous[c];
        const int64_t above_left = c == 0 ? saved : previous[c - 1];
        predicted = (left + above_right + above + above_left + 2) / 4;
      }
      current[c] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(predicted + d) & 0xFFFFu));
      ++p;
      if (++c == nx) {
        float* out = data + static_cast<std::size_t>(r) * static_cast<std::size_t>(x_dimension);
        for (int32_t i = 0; i < out_columns; ++i) {
          const int16_t v = current[i];
          out[i] = v < 0 ? static_cast<float>(v) + 65536.0f : static_cast<float>(v);
        }
        saved = previous[nx - 1];
        std::swap(previous, current);
        c = 0;
        ++r;
      }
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
