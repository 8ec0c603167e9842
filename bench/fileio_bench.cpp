// File input and output speed: a 2048 x 2048 native file written and read
// back, the same size of image read by the row readers of each element size
// (through a small and a large work buffer), and a plain read of the same
// bytes for comparison. Run by hand; prints one line per measurement.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/stdin_reader.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/native/native_format.h"
#include "fileio/stream/row_readers.h"
#include "main/records/experiment_record.h"

namespace {

constexpr int32_t N = 2048;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, double seconds, double bytes) {
  std::printf("%-44s %8.1f ms %8.0f MB/s\n", what, seconds * 1e3, bytes / seconds / 1e6);
}

// Reads the whole file with plain block reads of 1 MiB.
double plain_read(const std::string& name) {
  std::vector<unsigned char> buffer(1 << 20);
  auto start = std::chrono::steady_clock::now();
  std::FILE* f = std::fopen(name.c_str(), "rb");
  while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
  }
  std::fclose(f);
  return seconds_since(start);
}

void write_raw(const std::string& name, std::size_t bytes) {
  std::vector<unsigned char> data(bytes);
  for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fwrite(data.data(), 1, bytes, f);
  std::fclose(f);
}

template <typename T, typename Reader>
double row_read(const std::string& name, int32_t buffer_elements, std::vector<float>& out, Reader reader) {
  std::vector<T> buffer(static_cast<std::size_t>(buffer_elements));
  auto start = std::chrono::steady_clock::now();
  int32_t rc = 0;
  int32_t unit = 0;
  fio_fileopenc(name.c_str(), talvo::FIO_MODE_READ, rc, unit);
  int32_t status = talvo::STATUS_GOOD;
  reader(unit, buffer_elements, buffer.data(), out.data(), status);
  fio_fileclosec(unit, rc);
  if (status != talvo::STATUS_GOOD) std::printf("row reader failed: %d\n", status);
  return seconds_since(start);
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "talvo_fileio_bench";
  fs::create_directories(dir);
  int32_t status = talvo::STATUS_GOOD;
  IO_STATUS_RESET(status);

  talvo::IMAGE_RECORD data;
  IO_IMAGE_ALLOCATE(N, N, false, data, status);
  for (std::size_t i = 0; i < data.data.size(); ++i) data.data[i] = static_cast<float>(i % 65521) * 0.5f;
  data.defined = true;
  data.size = data.dim;
  data.roi = {1, 1, N, N};
  talvo::EXPERIMENT_RECORD experiment;

  std::string native = (dir / "bench.tvo").string();
  std::istringstream answers(native + "\n");
  talvo::stdin_substitute(&answers);
  auto start = std::chrono::steady_clock::now();
  int32_t rc = 0;
  FIO_OUT_TALVO(false, "", data, experiment, rc, status);
  double t = seconds_since(start);
  std::printf("\n");
  double native_bytes = static_cast<double>(fs::file_size(native));
  report("native write 2048 x 2048", t, native_bytes);

  talvo::IMAGE_RECORD back;
  IO_IMAGE_ALLOCATE(N, N, false, back, status);
  std::string name = native;
  start = std::chrono::steady_clock::now();
  FIO_IN_TALVO(true, name, back, experiment, rc, status);
  t = seconds_since(start);
  report("native read 2048 x 2048", t, native_bytes);
  if (rc != 0 || back.data != data.data) std::printf("native read differs\n");
  report("plain read of the native file", plain_read(native), native_bytes);

  std::vector<float> out(static_cast<std::size_t>(N) * N);
  for (int32_t width : {1, 2, 4, 8}) {
    std::string raw = (dir / ("raw" + std::to_string(width) + ".bin")).string();
    double bytes = static_cast<double>(N) * N * width;
    write_raw(raw, static_cast<std::size_t>(bytes));
    for (int32_t buffer_bytes : {8000, 1 << 20}) {
      int32_t elements = buffer_bytes / width;
      double s = 0.0;
      if (width == 1) {
        s = row_read<int8_t>(raw, elements, out, [](int32_t unit, int32_t n, int8_t* buf, float* dst, int32_t& st) {
          int32_t sx = 0, sy = 0;
          FIO_INP_2DBYTE(unit, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
        });
      } else if (width == 2) {
        s = row_read<int16_t>(raw, elements, out, [](int32_t unit, int32_t n, int16_t* buf, float* dst, int32_t& st) {
          talvo::DIM_RECORD size;
          FIO_INP_2DI2(unit, true, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf,
                       talvo::DIM_RECORD{N, N}, size, dst, st);
        });
      } else if (width == 4) {
        s = row_read<int32_t>(raw, elements, out, [](int32_t unit, int32_t n, int32_t* buf, float* dst, int32_t& st) {
          int32_t sx = 0, sy = 0;
          FIO_INP_2DI4(unit, true, true, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst,
                       st);
        });
        char what[64];
        std::snprintf(what, sizeof(what), "row reader 4-byte integers, %d-byte buffer", buffer_bytes);
        report(what, s, bytes);
        s = row_read<float>(raw, elements, out, [](int32_t unit, int32_t n, float* buf, float* dst, int32_t& st) {
          int32_t sx = 0, sy = 0;
          FIO_INP_2DR4(unit, false, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst, st);
        });
        std::snprintf(what, sizeof(what), "row reader 4-byte reals, %d-byte buffer", buffer_bytes);
        report(what, s, bytes);
        continue;
      } else {
        s = row_read<int64_t>(raw, elements, out, [](int32_t unit, int32_t n, int64_t* buf, float* dst, int32_t& st) {
          int32_t sx = 0, sy = 0;
          FIO_INP_2DI8(unit, false, true, false, false, false, N, N, 1, 1, N, N, 1, 1, 1, n, buf, N, N, sx, sy, dst,
                       st);
        });
      }
      char what[64];
      std::snprintf(what, sizeof(what), "row reader %d-byte integers, %d-byte buffer", width, buffer_bytes);
      report(what, s, bytes);
    }
    char what[64];
    std::snprintf(what, sizeof(what), "plain read of the %d-byte file", width);
    report(what, plain_read(raw), bytes);
  }
  talvo::stdin_substitute(nullptr);
  fs::remove_all(dir);
  return 0;
}
