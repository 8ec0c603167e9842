// The small records handed between routines (dimensions, regions,
// rectangles), the image record, and their checks and accessors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/element_index.h"
#include "dialogue/runtime/zero_page_allocator.h"

namespace talvo {

// Dimensions of a two-dimensional array; x is the first (column) index and
// varies fastest in memory.
struct DIM_RECORD {
  int32_t x = 0;
  int32_t y = 0;
};

// Offset of element (x, y), both counted from 1, in an array declared with dim.
constexpr std::size_t element(const DIM_RECORD& dim, int64_t x, int64_t y) { return element(dim.x, x, y); }

// A region counted from 1, both ends inclusive.
struct REGION_RECORD {
  int32_t x_start = 0;
  int32_t y_start = 0;
  int32_t x_end = 0;
  int32_t y_end = 0;
};

// A rectangle in page, window or data coordinates.
struct RECTANGLE_RECORD {
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
};

// A data set with its arrays, axes, mask, variances, texts and overload value.
struct IMAGE_RECORD {
  bool defined = false;
  DIM_RECORD dim;
  image_array<float> data;    // dim.x * dim.y, x fastest
  std::vector<float> XAXIS;   // dim.x
  std::vector<float> YAXIS;   // dim.y
  DIM_RECORD size;            // defined extent
  REGION_RECORD roi;          // region of interest
  bool mask_defined = false;
  image_array<uint8_t> mask;  // one byte per element; lowest bit set = masked
  bool variances_exist = false;
  image_array<float> variances;  // dim.x * dim.y, or one element
  std::string title;
  std::string x_axis_label;
  std::string y_axis_label;
  std::string z_axis_label;
  float overload_value = -1.0f;
  int32_t image_type = 0;

  // Element (x, y), both counted from 1.
  std::size_t index(int32_t x, int32_t y) const { return element(dim.x, x, y); }
};

// Texts of the record are at most this long.
inline constexpr std::size_t IMAGE_TEXT_LENGTH = 512;

}  // namespace talvo

void IO_IMAGE_ALLOCATE(int32_t x_size, int32_t y_size, bool variances, talvo::IMAGE_RECORD& image,
                       int32_t& status);
void IO_IMAGE_FREE(talvo::IMAGE_RECORD& image, int32_t& status);
void IO_IMAGE_ROIFULL(talvo::IMAGE_RECORD& image, int32_t& status);
// Centre of the region on the axes; 0 when the region does not lie inside
// the axis arrays.
int32_t IO_REGION_XCENTRE(const talvo::IMAGE_RECORD& image);
int32_t IO_REGION_YCENTRE(const talvo::IMAGE_RECORD& image);

// Checks: a failure sets the bare class number (1, 2, 5, 6, 13, 14, 49, 50)
// and writes one line per offending field to standard output; the caller
// adds its module base and records its own position.
void IO_IMAGE_DIMCHECK(const talvo::IMAGE_RECORD& image, int32_t& status);
void IO_IMAGE_CHECK(const talvo::IMAGE_RECORD& image, int32_t& status);
void IO_IMAGE_CROSSCHECK(const talvo::IMAGE_RECORD& main, const talvo::IMAGE_RECORD& memory, int32_t& status);
void IO_REGION_CHECK(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, int32_t& status);
void IO_SIZE_CHECK(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, int32_t& status);
void IO_RECTANGLE_CHECK(const talvo::RECTANGLE_RECORD& rect, int32_t& status);

int32_t IO_REGION_NX(const talvo::REGION_RECORD& region);
int32_t IO_REGION_NY(const talvo::REGION_RECORD& region);
int64_t IO_REGION_NPIXELS(const talvo::REGION_RECORD& region);
float IO_RECT_WIDTH(const talvo::RECTANGLE_RECORD& rect);
float IO_RECT_HEIGHT(const talvo::RECTANGLE_RECORD& rect);
float IO_RECT_XCENTRE(const talvo::RECTANGLE_RECORD& rect);
bool IO_POINT_IN_RECT(const talvo::RECTANGLE_RECORD& rect, float x, float y);
