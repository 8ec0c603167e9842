// The program's other files: the binary description (".info"), the user's
// calibrant d-spacings, the UB matrix text file, the command-line options,
// and the result files it only writes (peaks, integration parameters and
// the reciprocal-space volume with its ".info"), these last written from
// records whose values come from the input.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bodies.h"
#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/integration/integration_parameters_file.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fileio/detector/info_header.h"
#include "fitting/peaks/peaks_file.h"
#include "fuzz_support.h"
#include "main/interface/startup_options.h"
#include "reader_calls.h"
#include "records/input_options.h"
#include "series/rmap/ub_input.h"
#include "series/rmap/volume_file.h"
#include "fileio/text/text_1d_input.h"

namespace talvo::fuzz {

namespace {

// Values taken one after another from the input's bytes; zeros once the
// bytes run out.
class byte_source {
 public:
  byte_source(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  T next() {
    T value{};
    const std::size_t n = std::min(sizeof(T), size_ - used_);
    std::memcpy(&value, data_ + used_, n);
    used_ += n;
    return value;
  }
  // A whole number from 0 to limit - 1.
  int32_t below(int32_t limit) { return static_cast<int32_t>(next<uint8_t>() % limit); }
  std::string_view rest() const { return as_text(data_ + used_, size_ - used_); }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace

int info_header_file(const uint8_t* data, std::size_t size) {
  // The description of "scratch.bin" is "scratch.bin.info".
  const std::string info = scratch_file(data, size, ".bin.info");
  fresh_run();
  IMAGE_RECORD& record = patterned_record(64, 64, false);
  EXPERIMENT_RECORD experiment;
  std::string file_name = info.substr(0, info.size() - 5);
  int32_t result = 0;
  int32_t status = STATUS_GOOD;
  read_args args{file_name, record, experiment, result, status};
  read_info_header(args);
  return 0;
}

int calibrant_dspacings(const uint8_t* data, std::size_t size) {
  const std::string path = scratch_file(data, size, ".Ds");
  fresh_run(path + "\n");
  std::vector<float> dspacings(CALIBRANT_TABLE_SLOTS, -1.0f);
  int32_t retstat = 0;
  int32_t count = -1;
  int32_t status = STATUS_GOOD;
  TVO_CALIBRANT_USER(CALIBRANT_TABLE_SLOTS, retstat, count, dspacings.data(), status);
  if (retstat == 0 && status == STATUS_GOOD) {
    if (count < 0 || count > CALIBRANT_TABLE_SLOTS) std::abort();
    for (int32_t i = 0; i < count; ++i)
      if (!(dspacings[static_cast<std::size_t>(i)] > 0.0f)) std::abort();
  }
  return 0;
}

// The nine values of the file into the record's matrix, then its
// inversion, as the UB input's text file method does.
int ub_matrix_file(const uint8_t* data, std::size_t size) {
  std::string path = scratch_file(data, size, ".ub");
  fresh_run();
  EXPERIMENT_RECORD experiment;
  int32_t status = STATUS_GOOD;
  int32_t code = 0;
  int32_t values = 0;
  FIO_IN_1DASCII(path, 9, code, values, experiment.ub_matrix.data(), status);
  if (values < 0 || values > 9) std::abort();
  status = STATUS_GOOD;
  if (code == 0 && values == 9) invert_ub_matrix(experiment, status);
  return 0;
}

// The input's words (split at blanks, tabs, line ends and NULs) are the
// arguments after the program's name; "-nogr" is added last, so the
// options never open a window. The dialogue's options come first, as at
// start-up, then the program's own; their questions meet the end of input.
int command_options(const uint8_t* data, std::size_t size) {
  fresh_run();
  std::vector<std::string> arguments{"talvo"};
  const std::string_view text = as_text(data, size);
  std::size_t at = 0;
  while (at < text.size() && arguments.size() < 40) {
    const std::size_t begin = text.find_first_not_of(std::string_view(" \t\r\n\0", 5), at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(std::string_view(" \t\r\n\0", 5), begin), text.size());
    arguments.emplace_back(text.substr(begin, end - begin));
    at = end;
  }
  arguments.emplace_back("-nogr");
  set_program_arguments(arguments);
  int32_t status = STATUS_GOOD;
  IO_MSET_OPTIONS(status);
  status = STATUS_GOOD;
  int32_t x = 0, y = 0, memory_id = 0;
  bool create_memory = false, variances = false, graphics_on = true, graphical = true, shared = false,
       menus_only = false;
  IMAGE_RECORD current;
  TVO_MSET_OPTIONS("fuzz", x, y, create_memory, variances, graphics_on, graphical, shared, memory_id, menus_only,
                   current, status);
  if (graphics_on) std::abort();  // "-nogr" was given
  set_program_arguments(std::vector<std::string>{"talvo"});
  return 0;
}

// The first byte chooses the file; the next bytes give the record's values
// and sizes, the rest the names written into the file.
int result_files(const uint8_t* data, std::size_t size) {
  byte_source in(data, size);
  fresh_run();
  int32_t status = STATUS_GOOD;
  switch (in.below(3)) {
    case 0: {
      std::vector<TVO_PEAK_RECORD> peaks(static_cast<std::size_t>(in.below(8)));
      for (TVO_PEAK_RECORD& p : peaks) {
        p.status = in.below(3) == 0 ? PEAK_BAD : PEAK_NORMAL;
        p.x = in.next<float>();
        p.y = in.next<float>();
        p.intensity = in.next<float>();
        p.sigma = in.next<float>();
        p.d_spacing = in.next<float>();
      }
      bool opened = false;
      TVO_PEAKS_FILE(scratch_file(nullptr, 0, ".peaks"), static_cast<int32_t>(peaks.size()), peaks.data(), opened,
                     status);
      break;
    }
    case 1: {
      EXPERIMENT_RECORD e;
      e.x_pixel_size = in.next<float>();
      e.y_pixel_size = in.next<float>();
      e.wavelength = in.next<float>();
      e.sample_distance = in.next<float>();
      e.x_beam = in.next<float>();
      e.y_beam = in.next<float>();
      e.tilt_plane_rotation = in.next<float>();
      e.tilt_angle = in.next<float>();
      const REGION_RECORD roi{in.next<int32_t>(), in.next<int32_t>(), in.next<int32_t>(), in.next<int32_t>()};
      const float outer = in.next<float>(), maximum_d = in.next<float>(), maximum_2theta = in.next<float>();
      const int32_t scan_type = in.next<int32_t>(), bins = in.next<int32_t>();
      const bool conserve = in.below(2) == 1, geometrical = in.below(2) == 1;
      TVO_SAVE_INTEGRATION_PARAMETERS(in.rest(), e, roi, outer, scan_type, maximum_d, conserve, geometrical,
                                      maximum_2theta, bins, 0, 0.0f, 0.0f, scratch_file(nullptr, 0, ".int"), status);
      break;
    }
    default: {
      const int32_t x = 1 + in.below(6), y = 1 + in.below(6), z = 1 + in.below(6);
      const int32_t n1 = 1 + in.below(x), n2 = 1 + in.below(y), s = 1 + in.below(z);
      std::vector<float> map(static_cast<std::size_t>(x * y * z)), normalisation(map.size());
      for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = in.next<float>();
        normalisation[i] = in.next<float>();
      }
      write_rmap_volume(scratch_file(nullptr, 0, ".vol"), x, y, n1, n2, s, map.data(), normalisation.data(), status);
      break;
    }
  }
  return 0;
}

}  // namespace talvo::fuzz
