/*
 * Puts a decoded image and its description into the records by exchanging arrays instead of
 * copying the pixels. The record is checked first, then image_scratch sizes an array held in the
 * shared fileio state; once the pixels are in it, commit_image fetches that same array, fills in
 * the part beyond the image and swaps it with the record's data. commit_image makes no checks of
 * its own: the scratch must have been obtained for this record, and the image must fit the
 * dimensions.
 */
#include "fileio/stream/image_result.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"

namespace talvo {

namespace {

// Both sides are widened before they are multiplied, so a large product does not overflow int32_t.
// A negative side would become a huge count, so it must be ruled out first.
std::size_t elements(const DIM_RECORD& dim) {
  return static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y);
}

// Values at pixel centres, 0.5 to count - 0.5.
void centre_result_axis(std::vector<float>& axis, int32_t count) {
  for (int32_t i = 1; i <= count; ++i) axis[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
}

// Zeroes the elements beyond an image of the given size, from element
// (1, 1), in an array of the dimensions.
void zero_beyond_image(const DIM_RECORD& dim, const DIM_RECORD& size, image_array<float>& to) {
  const std::size_t dim_x = static_cast<std::size_t>(dim.x);
  // A negative size counts as no pixels and one beyond the dimensions is cut to them. With
  // dimensions 4 by 3 and an image of 2 by 2, the row loop zeroes elements 2, 3, 6 and 7, and the
  // last fill zeroes 8 to 11.
  const std::size_t nx = static_cast<std::size_t>(std::max(0, std::min(size.x, dim.x)));
  const std::size_t rows = static_cast<std::size_t>(std::max(0, std::min(size.y, dim.y)));
  if (nx < dim_x)
    for (std::size_t y = 0; y < rows; ++y)
      std::fill(to.begin() + static_cast<std::ptrdiff_t>(y * dim_x + nx),
                to.begin() + static_cast<std::ptrdiff_t>((y + 1) * dim_x), 0.0f);
  if (rows * dim_x < to.size()) std::fill(to.begin() + static_cast<std::ptrdiff_t>(rows * dim_x), to.end(), 0.0f);
}

}  // namespace

void warn_image_cut(int32_t width, int32_t height, const IMAGE_RECORD& data) {
  if (width > data.dim.x) {
    say("WARNING: The image width has more pixels than the current program array");
    say("         X-dimension; only part of the image will be input");
  }
  if (height > data.dim.y) {
    say("WARNING: The image height has more pixels than the current program array");
    say("         Y-dimension; only part of the image will be input");
  }
}

bool record_arrays_hold(const IMAGE_RECORD& data) {
  if (data.dim.x < 1 || data.dim.y < 1) return false;
  const std::size_t n = elements(data.dim);
  return data.data.size() >= n && data.XAXIS.size() >= static_cast<std::size_t>(data.dim.x) &&
         data.YAXIS.size() >= static_cast<std::size_t>(data.dim.y) &&
         (!data.variances_exist || data.variances.size() >= n);
}

image_array<float>& image_scratch(const IMAGE_RECORD& data) {
  image_array<float>& scratch = fileio_state().image_scratch;
  // The length follows the whole data array, even where that is longer than dim.x by dim.y, so the
  // later exchange leaves the record's array as long as it was.
  if (scratch.size() != data.data.size()) {
    // The old elements are given up before the new ones are allocated, so that both need not fit
    // in memory together.
    scratch.clear();
    scratch.shrink_to_fit();
    scratch.resize(data.data.size());
  }
  return scratch;
}

bool image_record_refused(const IMAGE_RECORD& data, int32_t& status, std::string_view position) {
  // The sides are tested before record_arrays_hold, which also returns false for them but cannot
  // tell width from height.
  if (data.dim.x < 1) status_fail(status, FIO_BASE + 1, position);
  else if (data.dim.y < 1) status_fail(status, FIO_BASE + 2, position);
  else if (!record_arrays_hold(data)) status_fail(status, FIO_BASE + 1, position);
  else return false;
  return true;
}

image_array<float>* image_scratch_or_warn(const IMAGE_RECORD& data) {
  try {
    return &image_scratch(data);
  } catch (const std::bad_alloc&) {
    say("WARNING: Not enough memory to input the file");
    return nullptr;
  }
}

void copy_beyond_image(const DIM_RECORD& dim, const DIM_RECORD& size, const image_array<float>& from,
                       image_array<float>& to) {
  const std::size_t dim_x = static_cast<std::size_t>(dim.x);
  const int32_t nx = std::max(0, std::min(size.x, dim.x));
  const int32_t ny = std::max(0, std::min(size.y, dim.y));
  const std::size_t rows = static_cast<std::size_t>(ny);
  if (nx < dim.x)
    for (std::size_t y = 0; y < rows; ++y)
      std::memcpy(&to[y * dim_x + static_cast<std::size_t>(nx)], &from[y * dim_x + static_cast<std::size_t>(nx)],
                  (dim_x - static_cast<std::size_t>(nx)) * sizeof(float));
  // The rows below the image and whatever the array holds past its dimensions go in one copy, so
  // the target must be at least as long as the source.
  const std::size_t rest = rows * dim_x;
  if (rest < from.size()) std::memcpy(&to[rest], &from[rest], (from.size() - rest) * sizeof(float));
}

void commit_image(const image_result& result, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment) {
  image_array<float>& scratch = fileio_state().image_scratch;
  const int32_t nx = result.size.x;
  const int32_t ny = result.size.y;
  // The record's values beyond the image move along with the exchange.
  if (result.zero_beyond_image)
    zero_beyond_image(data.dim, result.size, scratch);
  else
    copy_beyond_image(data.dim, result.size, data.data, scratch);
  data.data.swap(scratch);

  data.size = result.size;
  if (result.x_axis.empty())
    centre_result_axis(data.XAXIS, nx);
  else
    std::copy_n(result.x_axis.begin(), std::min<std::size_t>(result.x_axis.size(), static_cast<std::size_t>(nx)),
                data.XAXIS.begin());
  if (!result.keep_y_axis) centre_result_axis(data.YAXIS, ny);
  if (result.title) data.title = *result.title;
  data.x_axis_label = result.labels.x;
  data.y_axis_label = result.labels.y;
  data.z_axis_label = result.labels.z;
  if (result.image_type) data.image_type = *result.image_type;
  if (result.overload) data.overload_value = *result.overload;
  if (result.x_pixel_size) experiment.x_pixel_size = *result.x_pixel_size;
  if (result.y_pixel_size) experiment.y_pixel_size = *result.y_pixel_size;
  if (result.wavelength) experiment.wavelength = *result.wavelength;
  if (result.sample_distance) experiment.sample_distance = *result.sample_distance;
  const bool variances = data.variances_exist && data.variances.size() >= data.data.size();
  if (result.region_to_image_always || (variances && result.region_to_image)) data.roi = {1, 1, nx, ny};
  if (variances && result.image_variances) {
    // Copied row by row because rows start dim.x elements apart; variances to the right of the
    // image and below it keep their values.
    for (int32_t y = 1; y <= ny; ++y)
      std::memcpy(&data.variances[data.index(1, y)], &data.data[data.index(1, y)],
                  static_cast<std::size_t>(nx) * sizeof(float));
  }
}

}  // namespace talvo
