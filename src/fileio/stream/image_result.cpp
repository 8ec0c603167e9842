#include "fileio/stream/image_result.h"

#include <algorithm>
#include <cstring>

#include "fileio/fileio_state.h"

namespace talvo {

namespace {

std::size_t elements(const DIM_RECORD& dim) {
  return static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y);
}

// Values at pixel centres, 0.5 to count - 0.5.
void centre_axis(std::vector<float>& axis, int32_t count) {
  for (int32_t i = 1; i <= count; ++i) axis[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
}

}  // namespace

bool record_arrays_hold(const IMAGE_RECORD& data) {
  if (data.dim.x < 1 || data.dim.y < 1) return false;
  const std::size_t n = elements(data.dim);
  return data.data.size() >= n && data.XAXIS.size() >= static_cast<std::size_t>(data.dim.x) &&
         data.YAXIS.size() >= static_cast<std::size_t>(data.dim.y) &&
         (!data.variances_exist || data.variances.size() >= n);
}

std::vector<float>& image_scratch(const IMAGE_RECORD& data) {
  std::vector<float>& scratch = fileio_state().image_scratch;
  if (scratch.size() != data.data.size()) {
    scratch.clear();
    scratch.shrink_to_fit();
    scratch.resize(data.data.size());
  }
  return scratch;
}

void copy_beyond_image(const DIM_RECORD& dim, const DIM_RECORD& size, const std::vector<float>& from,
                       std::vector<float>& to) {
  const std::size_t dim_x = static_cast<std::size_t>(dim.x);
  const int32_t nx = std::max(0, std::min(size.x, dim.x));
  const int32_t ny = std::max(0, std::min(size.y, dim.y));
  const std::size_t rows = static_cast<std::size_t>(ny);
  if (nx < dim.x)
    for (std::size_t y = 0; y < rows; ++y)
      std::memcpy(&to[y * dim_x + static_cast<std::size_t>(nx)], &from[y * dim_x + static_cast<std::size_t>(nx)],
                  (dim_x - static_cast<std::size_t>(nx)) * sizeof(float));
  const std::size_t rest = rows * dim_x;
  if (rest < from.size()) std::memcpy(&to[rest], &from[rest], (from.size() - rest) * sizeof(float));
}

void commit_image(const image_result& result, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment) {
  std::vector<float>& scratch = fileio_state().image_scratch;
  const int32_t nx = result.size.x;
  const int32_t ny = result.size.y;
  // The record's values beyond the image move along with the exchange.
  copy_beyond_image(data.dim, result.size, data.data, scratch);
  data.data.swap(scratch);

  data.size = result.size;
  centre_axis(data.XAXIS, nx);
  centre_axis(data.YAXIS, ny);
  if (result.title) data.title = *result.title;
  data.x_axis_label = "Columns";
  data.y_axis_label = "Rows";
  data.z_axis_label = "Intensity";
  if (result.image_type) data.image_type = *result.image_type;
  if (result.overload) data.overload_value = *result.overload;
  if (result.x_pixel_size) experiment.x_pixel_size = *result.x_pixel_size;
  if (result.y_pixel_size) experiment.y_pixel_size = *result.y_pixel_size;
  if (data.variances_exist && data.variances.size() >= data.data.size()) {
    if (result.region_to_image) data.roi = {1, 1, nx, ny};
    for (int32_t y = 1; y <= ny; ++y)
      std::memcpy(&data.variances[data.index(1, y)], &data.data[data.index(1, y)],
                  static_cast<std::size_t>(nx) * sizeof(float));
  }
}

}  // namespace talvo
