// File input speed (Google Benchmark): the input of a 2048 x 2048 image of
// each main format (16-bit and 32-bit TIFF, native, MAR, ADSC, byte-offset
// CBF written by the CBF library and in the detector's own style, both also
// with the content test that decides between them first; the older MAR
// format has rows of 2000 pixels; the mar345 file holds a packed image of
// 2300 x 2300), each beside its floor
// in the same run: reading the same file's bytes into memory. At the end a
// table gives each input's time, its floor and their ratio.
//
// The floor is a plain program's read: open the file, read all its bytes
// with one read call into a buffer of the file's size, close. The buffer is
// allocated once, touched, and reused by every iteration, because the
// reader too decodes into arrays kept for the run (the scratch array and
// the record's array, exchanged at each commit): both sides write into
// memory whose pages are already there. The program's large-block
// allocator is linked in, so both get the memory the program gets. Also the native write, and the row readers of each
// element size through a small and a large work buffer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/commands/content_tests.h"
#include "fileio/detector/adsc_input.h"
#include "fileio/detector/cbf_array.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/mar_input.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/native/native_format.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/row_readers.h"
#include "dialogue/experiment_record.h"
#include "records/input_options.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t N = 2048;
constexpr int32_t kOldMarSide = 2000;

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "talvo_fileio_bench";
  return dir;
}

std::string file(const std::string& name) { return (folder() / name).string(); }

// A pixel pattern that fits 16 bits.
uint16_t pattern(std::size_t i) { return static_cast<uint16_t>((i * 2654435761u) >> 16); }

void put16(std::vector<unsigned char>& b, std::size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

void write_bytes(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A little-endian baseline TIFF of one strip: 16-bit unsigned or 32-bit
// real pixels.
void write_tiff(const std::string& name, int bits) {
  const std::size_t pixel_bytes = static_cast<std::size_t>(bits / 8);
  const std::size_t image_bytes = static_cast<std::size_t>(N) * N * pixel_bytes;
  struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t value;
  };
  const std::vector<Entry> entries = {
      {256, 4, N},  {257, 4, N},   {258, 3, static_cast<uint32_t>(bits)}, {259, 3, 1},
      {262, 3, 1},  {273, 4, 8},   {277, 3, 1},  {278, 4, N},  {279, 4, static_cast<uint32_t>(image_bytes)},
      {339, 3, bits == 32 ? 3u : 1u},
  };
  const std::size_t directory = 8 + image_bytes;
  std::vector<unsigned char> b(directory + 2 + 12 * entries.size() + 4, 0);
  b[0] = 'I';
  b[1] = 'I';
  put16(b, 2, 42);
  put32(b, 4, static_cast<uint32_t>(directory));
  for (std::size_t i = 0; i < static_cast<std::size_t>(N) * N; ++i) {
    if (bits == 16) {
      put16(b, 8 + 2 * i, pattern(i));
    } else {
      const float v = static_cast<float>(pattern(i)) * 0.25f;
      std::memcpy(b.data() + 8 + 4 * i, &v, 4);
    }
  }
  put16(b, directory, static_cast<uint16_t>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::size_t at = directory + 2 + 12 * k;
    put16(b, at, entries[k].tag);
    put16(b, at + 2, entries[k].type);
    put32(b, at + 4, 1);
    if (entries[k].type == 3)
      put16(b, at + 8, static_cast<uint16_t>(entries[k].value));
    else
      put32(b, at + 8, entries[k].value);
  }
  write_bytes(name, b);
}

void write_adsc(const std::string& name) {
  std::string header = "{\nHEADER_BYTES=512;\nDIM=2;\nBYTE_ORDER=little_endian;\nTYPE=unsigned_short;\nSIZE1=2048;\n"
                       "SIZE2=2048;\nPIXEL_SIZE=0.1;\n}\n";
  header.resize(512, ' ');
  std::vector<unsigned char> b(header.begin(), header.end());
  b.resize(512 + 2 * static_cast<std::size_t>(N) * N);
  for (std::size_t i = 0; i < static_cast<std::size_t>(N) * N; ++i) put16(b, 512 + 2 * i, pattern(i));
  write_bytes(name, b);
}

// The older MAR format: a header one row long (row length, rows, no
// overflow pairs), the rows of unsigned 2-byte pixels.
void write_old_mar(const std::string& name) {
  const std::size_t row = 2 * static_cast<std::size_t>(kOldMarSide);
  std::vector<unsigned char> b(row * (kOldMarSide + 1), 0);
  put32(b, 0, kOldMarSide);
  put32(b, 4, kOldMarSide);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kOldMarSide) * kOldMarSide; ++i)
    put16(b, row + 2 * i, static_cast<uint16_t>(pattern(i) & 0x7FFF));
  write_bytes(name, b);
}

talvo::IMAGE_RECORD pattern_record() {
  talvo::IMAGE_RECORD data;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(N, N, false, data, status);
  for (std::size_t i = 0; i < data.data.size(); ++i) data.data[i] = static_cast<float>(pattern(i));
  data.defined = true;
  data.size = data.dim;
  data.roi = {1, 1, N, N};
  data.image_type = 1;
  return data;
}

void write_native(const std::string& name) {
  talvo::IMAGE_RECORD data = pattern_record();
  talvo::EXPERIMENT_RECORD experiment;
  std::istringstream answers(name + "\n");
  talvo::stdin_substitute(&answers);
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_OUT_TALVO(false, "", data, experiment, rc, status);
  talvo::stdin_substitute(nullptr);
}

void write_cbf(const std::string& name) {
  talvo::IMAGE_RECORD data = pattern_record();
  int32_t retstat = 0;
  FIO_CBF_WRITE(name.c_str(), static_cast<int32_t>(name.size()), true, N, N, 1, 1, N, N, data.data.data(), 1.0e-10f,
                0.1f, 1.0e-4f, 1.0e-4f, 1, retstat);
}

// A CBF file in the pixel-array detector's own style: a text header of
// "#" lines, no array structure, and the pattern as byte-offset compressed
// signed 32-bit integers.
void write_pilatus(const std::string& name) {
  std::vector<unsigned char> data;
  int64_t previous = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(N) * N; ++i) {
    const int64_t difference = static_cast<int64_t>(pattern(i)) - previous;
    previous = pattern(i);
    if (difference >= -127 && difference <= 127) {
      data.push_back(static_cast<unsigned char>(static_cast<int8_t>(difference)));
    } else {
      const auto d = static_cast<int16_t>(difference);
      data.push_back(0x80);
      data.push_back(static_cast<unsigned char>(d & 0xff));
      data.push_back(static_cast<unsigned char>((d >> 8) & 0xff));
    }
  }
  const std::string n = std::to_string(N);
  const std::string header =
      "###CBF: VERSION 1.5\r\n\r\ndata_image\r\n\r\n_array_data.header_convention \"PILATUS_1.2\"\r\n"
      "_array_data.header_contents\r\n;\r\n# Detector: PILATUS 6M\r\n# Pixel_size 172e-6 m x 172e-6 m\r\n"
      "# Wavelength 1.0 A\r\n# Detector_distance 0.2 m\r\n;\r\n\r\n_array_data.data\r\n;\r\n"
      "--CIF-BINARY-FORMAT-SECTION--\r\nContent-Type: application/octet-stream;\r\n"
      "     conversions=\"x-CBF_BYTE_OFFSET\"\r\nContent-Transfer-Encoding: BINARY\r\n"
      "X-Binary-Size: " + std::to_string(data.size()) + "\r\nX-Binary-ID: 1\r\n"
      "X-Binary-Element-Type: \"signed 32-bit integer\"\r\nX-Binary-Element-Byte-Order: LITTLE_ENDIAN\r\n"
      "X-Binary-Number-of-Elements: " + std::to_string(static_cast<std::size_t>(N) * N) +
      "\r\nX-Binary-Size-Fastest-Dimension: " + n + "\r\nX-Binary-Size-Second-Dimension: " + n +
      "\r\nX-Binary-Size-Padding: 4095\r\n\r\n\x0c\x1a\x04\xd5";
  std::vector<unsigned char> b(header.begin(), header.end());
  b.insert(b.end(), data.begin(), data.end());
  b.resize(b.size() + 4095, 0);
  const std::string tail = "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n;\r\n\r\n";
  b.insert(b.end(), tail.begin(), tail.end());
  write_bytes(name, b);
}

constexpr int32_t kMar345Side = 2300;

// The pixels of the mar345 image: a slope, rings and a little noise, as
// an image plate's pixels vary, so that the packed stream holds fields of
// several widths.
uint16_t plate_pixel(int32_t x, int32_t y) {
  const uint32_t noise = (static_cast<uint32_t>(y * kMar345Side + x) * 2654435761u) >> 27;
  const int32_t ring = ((x - 1150) * (x - 1150) + (y - 1150) * (y - 1150)) / 4000 % 40 == 0 ? 900 : 0;
  return static_cast<uint16_t>(100 + (x + y) / 16 + ring + static_cast<int32_t>(noise));
}

// Bits least significant first, as the packed image's reader takes them.
struct LowBitsFirst {
  std::vector<unsigned char> bytes;
  uint64_t pending = 0;
  int bits = 0;
  void put(uint32_t value, int width) {
    if (width == 0) return;
    pending |= static_cast<uint64_t>(value & (width == 32 ? 0xFFFFFFFFu : (1u << width) - 1)) << bits;
    bits += width;
    while (bits >= 8) {
      bytes.push_back(static_cast<unsigned char>(pending & 0xFF));
      pending >>= 8;
      bits -= 8;
    }
  }
  void finish() {
    if (bits > 0) bytes.push_back(static_cast<unsigned char>(pending & 0xFF));
  }
};

// The mar345 image: the 4096-byte header (first word 1234, the size, no
// overflow pairs), the identifier line and the packed differences of each
// pixel from its prediction, in blocks of 8 values at the narrowest width
// that holds them.
void write_mar345(const std::string& name) {
  const int32_t n = kMar345Side;
  std::vector<int16_t> v(static_cast<std::size_t>(n) * n);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) v[static_cast<std::size_t>(y) * n + x] = static_cast<int16_t>(plate_pixel(x, y));
  auto predict = [&](std::size_t p) -> int32_t {
    if (p == 0) return 0;
    if (p <= static_cast<std::size_t>(n)) return v[p - 1];
    return (v[p - 1] + v[p - n + 1] + v[p - n] + v[p - n - 1] + 2) / 4;
  };
  constexpr int kWidths[8] = {0, 4, 5, 6, 7, 8, 16, 32};
  LowBitsFirst bits;
  for (std::size_t p = 0; p < v.size(); p += 8) {
    int32_t d[8] = {};
    int code = 0;
    for (std::size_t k = 0; k < 8 && p + k < v.size(); ++k) {
      d[k] = static_cast<int16_t>(static_cast<uint16_t>(v[p + k] - predict(p + k)));
      while (code < 7 && kWidths[code] < 32 &&
             (kWidths[code] == 0 ? d[k] != 0
                                 : (d[k] < -(1 << (kWidths[code] - 1)) || d[k] >= (1 << (kWidths[code] - 1)))))
        ++code;
    }
    bits.put(3, 3);
    bits.put(static_cast<uint32_t>(code), 3);
    for (int k = 0; k < 8; ++k) bits.put(static_cast<uint32_t>(d[k]), kWidths[code]);
  }
  bits.finish();
  std::vector<unsigned char> b(4096, ' ');
  const int32_t words[16] = {1234, n, 0, 0, 0, n * n, 150, 100, 1541800, 250000, 1500, 2500, 0, 0, 0, 0};
  std::memcpy(b.data(), words, sizeof words);
  const std::string end = "END OF HEADER";
  std::memcpy(b.data() + 64, end.data(), end.size());
  char identifier[64];
  std::snprintf(identifier, sizeof identifier, "\nCCP4 packed image, X: %04d, Y: %04d\n", n, n);
  b.insert(b.end(), identifier, identifier + std::strlen(identifier));
  b.insert(b.end(), bits.bytes.begin(), bits.bytes.end());
  write_bytes(name, b);
}

// The file already written under another entry.
void written_already(const std::string&) {}

struct Format {
  const char* name;
  const char* file;
  void (*write)(const std::string&);
  // Inputs the file into the record; the reader's result code.
  int32_t (*input)(const std::string&, talvo::IMAGE_RECORD&, talvo::EXPERIMENT_RECORD&);
  // The data array's side.
  int32_t side = N;
};

int32_t input_tiff(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD&) {
  std::string file_name = name;
  int32_t failed = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IN_IQ(true, false, false, file_name, failed, data, status);
  return failed != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_native(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  std::string file_name = name;
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IN_TALVO(true, file_name, data, experiment, rc, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_mar(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  std::string file_name = name;
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  const talvo::INPUT_OPTIONS_BLOCK options;
  FIO_IN_MAR(options, true, false, file_name, rc, data, experiment, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_adsc(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  std::string file_name = name;
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IN_ADSC(true, file_name, data, experiment, rc, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_cbf(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  std::string file_name = name;
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IN_CBF(true, file_name, data, experiment, rc, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

// The content test (header only), then the reader it chooses.
int32_t detect_and_input(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                         int32_t expected) {
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IS_CBF(name, rc, status);
  if (rc != expected || status != talvo::STATUS_GOOD) return 1;
  std::string file_name = name;
  if (rc == 0)
    FIO_IN_CBF(true, file_name, data, experiment, rc, status);
  else
    FIO_IN_PILATUS(true, file_name, data, experiment, rc, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_cbf_detected(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  return detect_and_input(name, data, experiment, 0);
}

int32_t input_pilatus(const std::string& name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment) {
  std::string file_name = name;
  int32_t rc = 0;
  int32_t status = talvo::STATUS_GOOD;
  FIO_IN_PILATUS(true, file_name, data, experiment, rc, status);
  return rc != 0 || status != talvo::STATUS_GOOD;
}

int32_t input_pilatus_detected(const std::string& name, talvo::IMAGE_RECORD& data,
                               talvo::EXPERIMENT_RECORD& experiment) {
  return detect_and_input(name, data, experiment, 3);
}

const Format kFormats[] = {
    {"TIFF 16-bit", "u16.tif", [](const std::string& n) { write_tiff(n, 16); }, input_tiff},
    {"TIFF 32-bit", "f32.tif", [](const std::string& n) { write_tiff(n, 32); }, input_tiff},
    {"native", "image.tvo", write_native, input_native},
    {"MAR (older format)", "image.mar", write_old_mar, input_mar},
    {"mar345 packed", "image.mar2300", write_mar345, input_mar, kMar345Side},
    {"ADSC", "image.img", write_adsc, input_adsc},
    {"CBF byte offset", "image.cbf", write_cbf, input_cbf},
    {"CBF detected + read", "image.cbf", written_already, input_cbf_detected},
    {"Pilatus-style CBF", "pilatus.cbf", write_pilatus, input_pilatus},
    {"Pilatus det. + read", "pilatus.cbf", written_already, input_pilatus_detected},
};

// Reads the whole file with one read call into the buffer, which holds the
// file's size; the bytes read.
std::size_t read_bytes(const std::string& name, std::vector<unsigned char>& bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t got = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  benchmark::DoNotOptimize(bytes.data());
  return got < 0 ? 0 : static_cast<std::size_t>(got);
}

void BM_Input(benchmark::State& state, const Format* format) {
  talvo::IMAGE_RECORD data;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(format->side, format->side, false, data, status);
  talvo::EXPERIMENT_RECORD experiment;
  const std::string name = file(format->file);
  for (auto _ : state) {
    if (format->input(name, data, experiment) != 0) {
      state.SkipWithError("the input failed");
      break;
    }
    benchmark::DoNotOptimize(data.data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(name)));
}

void BM_Floor(benchmark::State& state, const Format* format) {
  const std::string name = file(format->file);
  // Allocated and touched once, like the reader's arrays.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(fs::file_size(name)), 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = read_bytes(name, buffer);
    if (bytes != buffer.size()) {
      state.SkipWithError("the file could not be read whole");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_NativeWrite(benchmark::State& state) {
  talvo::IMAGE_RECORD data = pattern_record();
  talvo::EXPERIMENT_RECORD experiment;
  const std::string name = file("written.tvo");
  for (auto _ : state) {
    std::istringstream answers(name + "\n");
    talvo::stdin_substitute(&answers);
    int32_t rc = 0;
    int32_t status = talvo::STATUS_GOOD;
    FIO_OUT_TALVO(false, "", data, experiment, rc, status);
    talvo::stdin_substitute(nullptr);
  }
}

// The row readers over a raw file of N x N elements of the given width.
template <typename T>
void BM_RowReader(benchmark::State& state, int32_t width, int32_t buffer_bytes,
                  void (*reader)(int32_t unit, int32_t n, T* buffer, float* out, int32_t& status)) {
  const std::string name = file("raw" + std::to_string(width) + ".bin");
  if (!fs::exists(name)) {
    std::vector<unsigned char> raw(static_cast<std::size_t>(N) * N * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    write_bytes(name, raw);
  }
  const int32_t elements = buffer_bytes / width;
  std::vector<T> buffer(static_cast<std::size_t>(elements));
  std::vector<float> out(static_cast<std::size_t>(N) * N);
  for (auto _ : state) {
    int32_t rc = 0;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), talvo::FIO_MODE_READ, rc, unit);
    int32_t status = talvo::STATUS_GOOD;
    reader(unit, elements, buffer.data(), out.data(), status);
    fio_fileclosec(unit, rc);
    if (status != talvo::STATUS_GOOD) state.SkipWithError("row reader failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * N * N * width);
}

void read_i1(int32_t unit, int32_t n, int8_t* buf, float* dst, int32_t& st) {
  int32_t sx = 0, sy = 0;
  FIO_INP_2DBYTE(unit, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
}
void read_i2(int32_t unit, int32_t n, int16_t* buf, float* dst, int32_t& st) {
  talvo::DIM_RECORD size;
  FIO_INP_2DI2(unit, true, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, talvo::DIM_RECORD{N, N},
               size, dst, st);
}
void read_i4(int32_t unit, int32_t n, int32_t* buf, float* dst, int32_t& st) {
  int32_t sx = 0, sy = 0;
  FIO_INP_2DI4(unit, true, true, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
}
void read_r4(int32_t unit, int32_t n, float* buf, float* dst, int32_t& st) {
  int32_t sx = 0, sy = 0;
  FIO_INP_2DR4(unit, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
}
void read_i8(int32_t unit, int32_t n, int64_t* buf, float* dst, int32_t& st) {
  int32_t sx = 0, sy = 0;
  FIO_INP_2DI8(unit, false, true, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
}

// Console output as usual, and at the end the table of inputs against
// their floors.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::fprintf(stderr, "\n%-22s %12s %12s %8s\n", "input of", "time (ms)", "floor (ms)", "ratio");
    for (const Format& f : kFormats) {
      const auto input = times_.find(std::string("input/") + f.name);
      const auto floor = times_.find(std::string("floor/") + f.name);
      if (input == times_.end() || floor == times_.end()) continue;
      // Times are in the benchmarks' unit, milliseconds.
      std::fprintf(stderr, "%-22s %12.2f %12.2f %8.2f\n", f.name, input->second, floor->second,
                  input->second / floor->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  fs::create_directories(folder());
  int32_t status = talvo::STATUS_GOOD;
  IO_STATUS_RESET(status);
  for (const Format& f : kFormats) {
    f.write(file(f.file));
    benchmark::RegisterBenchmark((std::string("input/") + f.name).c_str(), BM_Input, &f)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("floor/") + f.name).c_str(), BM_Floor, &f)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("native write", BM_NativeWrite)->Unit(benchmark::kMillisecond);
  for (int32_t buffer : {8000, 1 << 20}) {
    const std::string b = std::to_string(buffer);
    benchmark::RegisterBenchmark(("row reader 1-byte/" + b).c_str(), BM_RowReader<int8_t>, 1, buffer, read_i1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("row reader 2-byte/" + b).c_str(), BM_RowReader<int16_t>, 2, buffer, read_i2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("row reader 4-byte/" + b).c_str(), BM_RowReader<int32_t>, 4, buffer, read_i4)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("row reader 4-byte real/" + b).c_str(), BM_RowReader<float>, 4, buffer, read_r4)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("row reader 8-byte/" + b).c_str(), BM_RowReader<int64_t>, 8, buffer, read_i8)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  // The readers' console notes go nowhere; the report goes to standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  RatioReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(folder());
  return 0;
}
