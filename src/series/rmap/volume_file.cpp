/*
 * Turns the summed map and its normalisation into a binary volume with a text file of its sizes.
 * TVO_RMAP_OUT_VOLUME settles the file name, then write_rmap_volume converts the map section by
 * section through rmap_voxel, so a buffer of one section is enough whatever the depth. Both
 * outputs are prepared as file_replacement objects and handed to commit_pair at the end; a return
 * before that point leaves the volume uncommitted.
 */
#include "series/rmap/volume_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/files/whole_write.h"
#include "dialogue/outputs/paired_outputs.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "series/rmap/rmap_run_state.h"

namespace talvo {

namespace {

constexpr float kScale = 1.0e-5f;

// Offset of a voxel whose indices count from 1. The strides are the full array sizes x and y, not
// the written sizes: with x = 10 and y = 5, voxel (3, 2, 2) is at 2 + 10 + 50 = 62. The casts come
// before the products, which could overflow 32 bits in a large map.
std::size_t element(int32_t x, int32_t y, int32_t i, int32_t j, int32_t k) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(x) * static_cast<std::size_t>(j - 1) +
         static_cast<std::size_t>(x) * static_cast<std::size_t>(y) * static_cast<std::size_t>(k - 1);
}

}  // namespace

float rmap_voxel(int32_t x, int32_t y, int32_t n1, int32_t n2, int32_t i, int32_t j, int32_t k, const float* map,
                 const float* normalisation) {
  const std::size_t at = element(x, y, i, j, k);
  // A map value of 300 with normalisation 2 gives 0.003 / 2 = 0.0015. A normalisation that is not
  // a number fails the comparison and is treated as a hole.
  if (normalisation[at] > 0.0f) return (map[at] * kScale) / normalisation[at];
  // A hole is filled from the diagonal neighbours of the same section that
  // have data, read from the map itself.
  static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  int count = 0;
  float sum = 0.0f;
  for (const auto& step : kSteps) {
    const int32_t ii = i + step[0], jj = j + step[1];
    // The limits are the written sizes, not the array sizes, so voxels outside the written part
    // never fill a hole. At the corner (1, 1) only (2, 2) can contribute.
    if (ii < 1 || ii > n1 || jj < 1 || jj > n2) continue;
    const std::size_t near = element(x, y, ii, jj, k);
    if (normalisation[near] > 0.0f) {
      // Ratios are averaged, not sums: 100 / 1 and 300 / 2 give a mean of 125, and 0.00125 after
      // scaling.
      sum += map[near] / normalisation[near];
      ++count;
    }
  }
  return count >= 1 ? (sum * kScale) / static_cast<float>(count) : 0.0f;
}

void write_rmap_volume(const std::string& path, int32_t x, int32_t y, int32_t n1, int32_t n2, int32_t s,
                       const float* map, const float* normalisation, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_OUT_VOLUME ")) return;
  // A size above x or y would make the offsets run into the next row or section. The depth of the
  // map is not known here, so the caller must supply at least s sections. The refusal leaves the
  // status good.
  if (n1 < 1 || n2 < 1 || s < 1 || n1 > x || n2 > y) {
    say("WARNING: No usable volume defined");
    return;
  }
  const std::size_t section = static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
  std::vector<unsigned char> record;
  try {
    record.resize(section * 4);
  } catch (const std::bad_alloc&) {
    say("ERROR: Failed to allocated array for SLICE");
    status_fail(status, TVO_BASE + 1002, "Subroutine TVO_RMAP_OUT_VOLUME ");
    return;
  }
  // The file is made to hold exactly this volume: bytes of an earlier,
  // larger volume would no longer match the sizes in the info file.
  file_replacement volume(path, 0644);
  const int fd = volume.open_descriptor();
  if (fd < 0) {
    say(unwritable_warning("volume file", path, unwritable_reason(path)));
    status_fail(status, TVO_BASE + 1000, "Subroutine TVO_RMAP_OUT_VOLUME ");
    return;
  }
  bool written = true;
  // The error of the write, close or rename that failed.
  int error = 0;
  for (int32_t k = 1; k <= s && written; ++k) {
    std::size_t n = 0;
    for (int32_t j = 1; j <= n2; ++j) {
      for (int32_t i = 1; i <= n1; ++i, ++n) {
        uint32_t bits = std::bit_cast<uint32_t>(rmap_voxel(x, y, n1, n2, i, j, k, map, normalisation));
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
        std::memcpy(&record[n * 4], &bits, 4);
      }
    }
    // The offset follows from the section number: with n1 = 100 and n2 = 50 a record has 20000
    // bytes, and section 3 starts at 40000.
    written = write_whole_at(fd, record.data(), record.size(), static_cast<off_t>(record.size()) * (k - 1));
    if (!written) error = errno;
  }
  // The close runs even after a failed write, to release the descriptor, but its error is kept
  // only when the writes succeeded, so the first cause is the one reported.
  if (::close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (!written) {
    say(unwritable_warning("volume file", path, write_failure_reason(error)));
    status_fail(status, TVO_BASE + 1010, "Subroutine TVO_RMAP_OUT_VOLUME ");
    return;
  }
  // The sizes beside the volume are written whole too before either file
  // takes its place: the two take their places together, so that a failure
  // leaves both old files and no volume stands beside the sizes of another.
  const std::string info_path = path + ".info";
  file_replacement info_file(info_path);
  const std::string info_text = "! TALVO VOLUME INFO FILE\nNUM_X = " + format_i(n1, 8) + "\nNUM_Y = " + format_i(n2, 8) +
                                "\nNUM_Z = " + format_i(s, 8) + "\n";
  std::FILE* info = info_file.open_stream("w");
  if (info == nullptr) {
    say(unwritable_warning("volume information file", info_path, unwritable_reason(info_path)));
    return;
  }
  errno = 0;
  bool info_written = std::fputs(info_text.c_str(), info) >= 0;
  // fclose stands first so that the stream is closed even after a failed fputs. Its result counts
  // because buffered text may reach the file only at this point.
  info_written = std::fclose(info) == 0 && info_written;
  if (!info_written) {
    say(unwritable_warning("volume information file", info_path, write_failure_reason(errno)));
    return;
  }
  // A volume that cannot take its place fails the status; trouble with the info file gives a
  // message only, here as in the two returns above.
  switch (commit_pair(volume, info_file)) {
    case pair_failure::none:
      break;
    case pair_failure::data:
      say(unwritable_warning("volume file", path, write_failure_reason(errno)));
      status_fail(status, TVO_BASE + 1010, "Subroutine TVO_RMAP_OUT_VOLUME ");
      break;
    case pair_failure::header:
      say(unwritable_warning("volume information file", info_path, write_failure_reason(errno)));
      break;
  }
}

}  // namespace talvo

void TVO_RMAP_OUT_VOLUME(std::string_view file_name, int32_t x, int32_t y, int32_t z, int32_t n1, int32_t n2,
                         int32_t s, const float* map, const float* normalisation, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_OUT_VOLUME ")) return;
  (void)z;
  std::string& name = talvo::rmap_run().volume_file;
  IO_OUTFILE(0, file_name, ".vol", "talvo.vol", name, status);
  bool cancelled = false;
  talvo::macro_graphics().GS_FILESELECTION(
      {"SELECT OUTPUT FILE FOR VOLUME"},
      {"Use the file selection tool to select a directory", "and an output file to contain the volume in binary format"},
      talvo::GS_FILE_OUTPUT, cancelled, name, status);
  if (cancelled || status != talvo::STATUS_GOOD) return;
  talvo::write_rmap_volume(name, x, y, n1, n2, s, map, normalisation, status);
}
