// The record layer of image input: a reader decodes the image into a
// scratch array of the record's dimensions and describes what it found in
// an image result; one commit then puts both into the records. A failed
// read never reaches the commit, so the records stay as they were, and a
// good one costs no copy of the image: the arrays are exchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/experiment_record.h"

namespace talvo {

// Whether the record's arrays hold its dimensions: the data (and the
// variances, when the record keeps them) dim.x by dim.y elements, the axes
// dim.x and dim.y values.
bool record_arrays_hold(const IMAGE_RECORD& data);

// The readers' check of the record on entry: a width below one fails the
// status with FIO_BASE + 1, a height below one with FIO_BASE + 2, arrays
// that do not hold the dimensions with FIO_BASE + 1, each at the position.
// True when the record was refused.
bool image_record_refused(const IMAGE_RECORD& data, int32_t& status, std::string_view position);

// The scratch array for the next image read into the record: dim.x by dim.y
// elements, kept for the run (its values are those of an earlier image).
// Throws std::bad_alloc when it cannot be had.
image_array<float>& image_scratch(const IMAGE_RECORD& data);

// The scratch array as image_scratch gives it, or nullptr after the warning
// "WARNING: Not enough memory to input the file" when it cannot be had.
image_array<float>* image_scratch_or_warn(const IMAGE_RECORD& data);

// Warns, for an image wider or taller than the record's arrays, that only
// the part that fits will be input.
void warn_image_cut(int32_t width, int32_t height, const IMAGE_RECORD& data);

// Copies the elements beyond an image of the given size, from element
// (1, 1), from one array of the dimensions into another.
void copy_beyond_image(const DIM_RECORD& dim, const DIM_RECORD& size, const image_array<float>& from,
                       image_array<float>& to);

// The texts that label the record's columns, rows and values.
struct axis_labels {
  std::string x = "Columns";
  std::string y = "Rows";
  std::string z = "Intensity";
};

// What a reader found besides the pixels.
struct image_result {
  DIM_RECORD size;                      // the image, from element (1, 1) of the scratch array
  std::optional<std::string> title;     // the record's new title, when the format names one
  std::optional<float> overload;        // the format's overload value, when it has one
  std::optional<int32_t> image_type = 1;  // the data kind, when the format sets it
  bool region_to_image = false;         // with variances, the region of interest becomes the image
  bool region_to_image_always = false;  // the region of interest becomes the image, variances or not
  std::optional<float> x_pixel_size;    // pixel sizes the file gave
  std::optional<float> y_pixel_size;
  std::optional<float> wavelength;      // the wavelength and sample distance the file gave
  std::optional<float> sample_distance;
  axis_labels labels;                   // the labels the record takes
  std::vector<float> x_axis;            // a curve's abscissas, size.x of them; empty: pixel centres
  bool keep_y_axis = false;             // the Y axis values stay as they were
  bool zero_beyond_image = false;       // the record's values beyond the image become zero, not kept
  bool image_variances = true;          // with variances, each variance of the image becomes its pixel's value
};

// Commits the image in the scratch array to the records: the arrays are
// exchanged, the record's values beyond the image staying as they were (or
// becoming zero when the result asks); the defined size, the axis values
// (at pixel centres, or the curve's abscissas) and the labels are set, and
// the title, data kind, overload value and experiment values that the
// result gives; with variances each variance of the image becomes its
// pixel's value unless the result keeps them.
void commit_image(const image_result& result, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment);

}  // namespace talvo
