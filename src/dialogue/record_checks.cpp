/*
 * Validates the dimensions, sizes, regions and rectangles of records before they are used as array
 * bounds, and computes extents from them. Each check first consults status_bad_on_entry and
 * returns if that is true. It then tests x before y and stops at the first failure, writing the
 * offending values and setting a class number. When everything passes, status is left as it was.
 * The accessors at the end take no status and do not validate their record.
 */
#include <cstdio>
#include <limits>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/records.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// Check lines go straight to standard output, not into the log.
void line_i(const std::string& text, int64_t value, int width) { console_write(text + format_i(value, width), true); }

// Returns void so that a check can set its class and leave in one return statement.
void fail(int32_t& status, int32_t klass) { status = klass; }

// Both dimensions at least 1; otherwise the line of the first that is not,
// headed by the label, and status 1 (x) or 2 (y).
bool dims_bad(const std::string& label, const DIM_RECORD& dim, int width, int32_t& status) {
  // With dimensions 0 by 0 only x is reported and status is 1; the y test is not reached.
  if (dim.x < 1) {
    line_i(label + "dim%x = ", dim.x, width);
    fail(status, 1);
    return true;
  }
  if (dim.y < 1) {
    line_i(label + "dim%y = ", dim.y, width);
    fail(status, 2);
    return true;
  }
  return false;
}

}  // namespace

void IO_IMAGE_DIMCHECK(const IMAGE_RECORD& image, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_IMAGE_DIMCHECK V0.1 ")) return;
  dims_bad("IO_IMAGE_DIMCHECK: image%", image.dim, 14, status);
}

void IO_IMAGE_CHECK(const IMAGE_RECORD& image, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_IMAGE_CHECK V0.1 ")) return;
  const std::string prefix("IO_IMAGE_CHECK: image%");
  if (dims_bad(prefix, image.dim, 14, status)) return;
  // The defined extent may equal the declared dimension but not exceed it. Class 5 is shared with
  // the region test below, so the printed field names tell the two apart.
  if (image.size.x > image.dim.x) {
    line_i(prefix + "dim%x = ", image.dim.x, 14);
    line_i(prefix + "size%x = ", image.size.x, 14);
    return fail(status, 5);
  }
  if (image.size.y > image.dim.y) {
    line_i(prefix + "dim%y = ", image.dim.y, 14);
    line_i(prefix + "size%y = ", image.size.y, 14);
    return fail(status, 6);
  }
  // For dim.x = 100, a region 90 to 120 fails the first test and 60 to 40 the second; both give
  // class 5. A region of one column, start equal to end, passes.
  if (image.roi.x_end > image.dim.x || image.roi.x_end < image.roi.x_start) {
    line_i(prefix + "dim%x = ", image.dim.x, 14);
    line_i(prefix + "roi%x_start = ", image.roi.x_start, 14);
    line_i(prefix + "roi%x_end = ", image.roi.x_end, 14);
    return fail(status, 5);
  }
  if (image.roi.y_end > image.dim.y || image.roi.y_start > image.roi.y_end) {
    line_i(prefix + "dim%y = ", image.dim.y, 14);
    line_i(prefix + "roi%y_start = ", image.roi.y_start, 14);
    line_i(prefix + "roi%y_end = ", image.roi.y_end, 14);
    return fail(status, 6);
  }
}

void IO_IMAGE_CROSSCHECK(const IMAGE_RECORD& main, const IMAGE_RECORD& memory, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_IMAGE_CROSSCHECK V0.1 ")) return;
  // The check of main returns nothing, so its outcome is read from status. It must come first: it
  // establishes that the region's end is not below its start, which the comparisons further down
  // build on.
  IO_IMAGE_CHECK(main, status);
  if (status != STATUS_GOOD) return;
  if (dims_bad("memory%", memory.dim, 6, status)) return;
  // The memory array need not be as large as main, it only has to reach the end of main's region.
  // With main 1000 wide and a region 1 to 400, a memory of 400 columns passes and one of 399 gives
  // class 5.
  if (main.roi.x_end > memory.dim.x) {
    line_i("memory%dim%x = ", memory.dim.x, 6);
    line_i("main%roi%x_end = ", main.roi.x_end, 6);
    return fail(status, 5);
  }
  if (main.roi.y_end > memory.dim.y) {
    line_i("memory%dim%y = ", memory.dim.y, 6);
    line_i("main%roi%y_end = ", main.roi.y_end, 6);
    return fail(status, 6);
  }
}

void IO_REGION_CHECK(const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_REGION_CHECK V0.1 ")) return;
  const std::string prefix("IO_REGION_CHECK: ");
  if (dims_bad(prefix, dim, 8, status)) return;
  // The chain requires 1 <= start <= end <= dim. For dim.x = 100, regions 0 to 50, 60 to 40 and 90
  // to 101 each break one link and give class 5.
  if (!(1 <= region.x_start && region.x_start <= region.x_end && region.x_end <= dim.x)) {
    line_i(prefix + "dim%x = ", dim.x, 8);
    line_i(prefix + "roi%x_start = ", region.x_start, 8);
    line_i(prefix + "roi%x_end = ", region.x_end, 8);
    return fail(status, 5);
  }
  if (!(1 <= region.y_start && region.y_start <= region.y_end && region.y_end <= dim.y)) {
    line_i(prefix + "dim%y = ", dim.y, 8);
    line_i(prefix + "roi%y_start = ", region.y_start, 8);
    line_i(prefix + "roi%y_end = ", region.y_end, 8);
    return fail(status, 6);
  }
}

void IO_SIZE_CHECK(const DIM_RECORD& dim, const DIM_RECORD& size, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SIZE_CHECK V0.1 ")) return;
  const std::string prefix("IO_SIZE_CHECK: ");
  if (dims_bad(prefix, dim, 8, status)) return;
  // A size of 0 is refused as well as one beyond the dimension; the classes 49 and 50 keep these
  // failures distinct from the region classes 5 and 6.
  if (size.x < 1 || size.x > dim.x) {
    line_i(prefix + "dim%x = ", dim.x, 8);
    line_i(prefix + "size%x = ", size.x, 8);
    return fail(status, 49);
  }
  if (size.y < 1 || size.y > dim.y) {
    line_i(prefix + "dim%y = ", dim.y, 8);
    line_i(prefix + "size%y = ", size.y, 8);
    return fail(status, 50);
  }
}

// A rectangle must have a positive width and height: x from 2.0 to 2.0 is refused with class 13,
// just as reversed limits are.
void IO_RECTANGLE_CHECK(const RECTANGLE_RECORD& rect, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_RECTANGLE_CHECK V0.1 ")) return;
  // Written so that a NaN never fails the test.
  if (rect.x_min >= rect.x_max) {
    console_write("IO_RECTANGLE_CHECK: x_min, x_max  = " + format_g(rect.x_min, 12, 5) + format_g(rect.x_max, 12, 5),
                  true);
    return fail(status, 13);
  }
  if (rect.y_min >= rect.y_max) {
    console_write("IO_RECTANGLE_CHECK: y_min, y_max  = " + format_g(rect.y_min, 12, 5) + format_g(rect.y_max, 12, 5),
                  true);
    return fail(status, 14);
  }
}

namespace {

// Extent of one side of a region, computed in 64 bits so that any stored
// values give a defined result.
int64_t extent(int32_t start, int32_t end) { return static_cast<int64_t>(end) - start + 1; }

// The widest region, from -2147483648 to 2147483647, has an extent of 4294967296 and is cut to
// 2147483647.
int32_t clamp_to_int(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

// Both ends count, so 3 to 7 gives 5 and a default record, 0 to 0, gives 1. Reversed ends give
// zero or less: 10 to 5 gives -4.
int32_t IO_REGION_NX(const REGION_RECORD& r) { return clamp_to_int(extent(r.x_start, r.x_end)); }
int32_t IO_REGION_NY(const REGION_RECORD& r) { return clamp_to_int(extent(r.y_start, r.y_end)); }
int64_t IO_REGION_NPIXELS(const REGION_RECORD& r) {
  int64_t n = 0;
  // Each extent can reach 2 to the power 32, so the product may not fit even in 64 bits; an
  // overflow returns the largest value instead of wrapping.
  if (__builtin_mul_overflow(extent(r.x_start, r.x_end), extent(r.y_start, r.y_end), &n))
    return std::numeric_limits<int64_t>::max();
  return n;
}
float IO_RECT_WIDTH(const RECTANGLE_RECORD& r) { return r.x_max - r.x_min; }
float IO_RECT_HEIGHT(const RECTANGLE_RECORD& r) { return r.y_max - r.y_min; }
float IO_RECT_XCENTRE(const RECTANGLE_RECORD& r) { return (r.x_min + r.x_max) * 0.5f; }
// All four edges belong to the rectangle. A NaN coordinate makes a comparison false, so such a
// point lies outside.
bool IO_POINT_IN_RECT(const RECTANGLE_RECORD& r, float x, float y) {
  return r.x_min <= x && x <= r.x_max && r.y_min <= y && y <= r.y_max;
}
