/*
 * Copies between a row of the results table and a data record, in both directions. The table is
 * treated as a two-dimensional array with one vector per row, so the general region copy MA_RMOVE
 * does the work either way. Argument errors go through refuse, and labels, titles and index ranges
 * are filled in after the copies have succeeded.
 */
#include "records/vector_conversions.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/arrays/copy_move.h"

using namespace talvo;

namespace {

// An argument error: the console line with the value, and status 10017.
void refuse(std::string_view what, int32_t value, std::string_view position, int32_t& status) {
  console_write(std::string(what) + format_i(value, 14), true);
  status_fail(status, IO_BASE + 17, position);
}

}  // namespace

void IO_IMAGE_VECTOR(int32_t vec_num, const RESULTS_VECTORS_RECORD& vectors, int32_t max_axis,
                     std::span<const float> x_values, const std::string& x_label, const std::string& y_label,
                     const std::string& z_label, IMAGE_RECORD& image, int32_t& status) {
  constexpr std::string_view position = "Subroutine IO_IMAGE_VECTOR V0.1";
  // Emptied before the status test, so that a call entered with a bad status also leaves no old
  // data behind.
  image = IMAGE_RECORD{};
  if (status_bad_on_entry(status, position)) return;
  if (max_axis < 1) return refuse("IO_IMAGE_VECTOR: max_axis = ", max_axis, position, status);
  if (vec_num < 1 || vec_num > vectors.num_vectors)
    return refuse("IO_IMAGE_VECTOR: vec_num = ", vec_num, position, status);
  // The last index doubles as the number of columns, because the copy starts at value 1 whatever
  // first_index holds.
  const int32_t n = vectors.last_index[static_cast<std::size_t>(vec_num - 1)];
  // The values and X values read must exist.
  if (n > vectors.max_values || n > max_axis || static_cast<std::size_t>(std::max(n, 0)) > x_values.size())
    return refuse("IO_IMAGE_VECTOR: last = ", n, position, status);
  IO_IMAGE_ALLOCATE(n, 1, false, image, status);
  if (status != STATUS_GOOD) return;

  // The whole table as an array: with 3000 values per vector, vector 3 is row 3 and starts at
  // offset 6000.
  const DIM_RECORD column{vectors.max_values, vectors.num_vectors};
  const REGION_RECORD values{1, vec_num, n, vec_num};
  image.roi = {1, 1, 1, 1};
  MA_RMOVE(column, values, vectors.values.data(), image.dim, image.roi, image.data.data(), status);
  std::copy_n(x_values.begin(), n, image.XAXIS.begin());
  if (status != STATUS_GOOD) return;
  // Set after the copy's status has been tested, so a failed copy does not leave the record marked
  // as defined.
  image.defined = true;
  image.mask_defined = false;
  image.size = {n, 1};
  image.title = vectors.titles[static_cast<std::size_t>(vec_num - 1)];
  image.x_axis_label = x_label;
  image.y_axis_label = y_label;
  image.z_axis_label = z_label;
  image.image_type = 0;
}

void IO_IMAGE2VECTOR(const IMAGE_RECORD& image, int32_t vec_num, int32_t max_axis, std::span<float> x_values,
                     RESULTS_VECTORS_RECORD& vectors, std::string& x_label, std::string& y_label,
                     std::string& z_label, int32_t& status) {
  constexpr std::string_view position = "Subroutine IO_IMAGE2VECTOR V0.1";
  if (status_bad_on_entry(status, position)) return;
  if (max_axis < 1) return refuse("IO_IMAGE2VECTOR: max_axis = ", max_axis, position, status);
  if (vec_num < 1) return refuse("IO_IMAGE2VECTOR: vec_num = ", vec_num, position, status);

  const DIM_RECORD table{vectors.max_values, vectors.num_vectors};
  // Gives the start corner alone, value 1 of vector vec_num; the size of the copy comes from the
  // region of interest.
  REGION_RECORD target{1, vec_num, 0, 0};
  MA_RMOVE(image.dim, image.roi, image.data.data(), table, target, vectors.values.data(), status);
  if (status != STATUS_GOOD) return;
  // The X values of the region's columns go to the same positions as its
  // values, from 1; the region must lie in row 1 of the axis.
  const int32_t width = IO_REGION_NX(image.roi);
  const REGION_RECORD axis{image.roi.x_start, image.roi.y_start, image.roi.x_end, image.roi.y_end};
  REGION_RECORD x_target{1, 1, 0, 0};
  // The destination row is as long as the smaller of the two limits: max_axis 3000 with a span of
  // 2000 gives room for 2000.
  const int32_t room = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(max_axis), x_values.size()));
  MA_RMOVE(DIM_RECORD{image.dim.x, 1}, axis, image.XAXIS.data(), DIM_RECORD{room, 1}, x_target, x_values.data(),
           status);
  if (status != STATUS_GOOD) return;
  // The indices and title change once both copies have worked. A region over columns 11 to 20 has
  // width 10, so the vector then runs from 1 to 10, not from 11.
  vectors.first_index[static_cast<std::size_t>(vec_num - 1)] = 1;
  vectors.last_index[static_cast<std::size_t>(vec_num - 1)] = width;
  vectors.titles[static_cast<std::size_t>(vec_num - 1)] = image.title;
  x_label = image.x_axis_label;
  y_label = image.y_axis_label;
  z_label = image.z_axis_label;
}
