#include <limits>
#include <new>
#include <stdexcept>
#include <unistd.h>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/records.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// Empties a record: arrays released, logicals false, numbers 0, texts empty.
void empty_record(IMAGE_RECORD& image) {
  image = IMAGE_RECORD{};
  image.overload_value = 0.0f;
}

// True when arrays of n elements (data, mask and, when asked, variances)
// need more bytes than the machine has: such a request fails at once with
// the allocation status instead of being left to the memory manager, which
// would kill the program when the zero-filled pages are touched.
bool exceeds_memory(uint64_t n, bool variances) {
  const uint64_t per_element = sizeof(float) + 1 + (variances ? sizeof(float) : 0);
  if (n > std::numeric_limits<uint64_t>::max() / per_element) return true;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return false;
  return n * per_element > static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

// Runs make, which allocates an array; false when the memory cannot be had.
template <typename Make>
bool allocate(Make make) {
  try {
    make();
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace

void IO_IMAGE_ALLOCATE(int32_t x_size, int32_t y_size, bool variances, IMAGE_RECORD& image, int32_t& status) {
  empty_record(image);
  if (status_bad_on_entry(status, "Subroutine IO_IMAGE_ALLOCATE V0.3 ")) return;
  if (x_size < 1) {
    console_write("IO_IMAGE_ALLOCATE: x_size = " + format_i(x_size, 14), true);
    return status_fail(status, IO_BASE + 17, "Subroutine IO_IMAGE_ALLOCATE V0.3 ");
  }
  if (y_size < 1) {
    console_write("IO_IMAGE_ALLOCATE: y_size = " + format_i(y_size, 14), true);
    return status_fail(status, IO_BASE + 18, "Subroutine IO_IMAGE_ALLOCATE V0.3 ");
  }
  // Element counts are 64-bit; a product beyond what can be addressed is an
  // allocation failure, never a wrapped size.
  const uint64_t n = static_cast<uint64_t>(x_size) * static_cast<uint64_t>(y_size);
  const bool too_big = exceeds_memory(n, variances);
  // The element arrays are made new, from pages that are zero already, so
  // that none of their pages is touched here.
  bool ok = !too_big && allocate([&] { image.data = zeroed_image_array<float>(n); }) &&
            allocate([&] { image.XAXIS.assign(static_cast<std::size_t>(x_size), 0.0f); }) &&
            allocate([&] { image.YAXIS.assign(static_cast<std::size_t>(y_size), 0.0f); }) &&
            allocate([&] { image.mask = zeroed_image_array<uint8_t>(n); }) &&
            allocate([&] { image.variances = zeroed_image_array<float>(variances ? n : 1); });
  if (!ok) return status_fail(status, TVO_BASE + 1002, "Subroutine IO_IMAGE_ALLOCATEV0.3");
  image.variances_exist = variances;
  image.dim = DIM_RECORD{x_size, y_size};
  image.title = "Image Data";
  image.x_axis_label = "Pixels";
  image.y_axis_label = "Pixels";
  image.z_axis_label = "Intensity";
  image.image_type = 0;
}

void IO_IMAGE_FREE(IMAGE_RECORD& image, int32_t& status) {
  if (status != STATUS_GOOD) return;
  image_array<float>().swap(image.data);
  std::vector<float>().swap(image.XAXIS);
  std::vector<float>().swap(image.YAXIS);
  image_array<uint8_t>().swap(image.mask);
  image_array<float>().swap(image.variances);
  image.defined = false;
  image.mask_defined = false;
  image.variances_exist = false;
  image.dim = DIM_RECORD{};
  image.size = DIM_RECORD{};
  image.roi = REGION_RECORD{};
  image.overload_value = -1.0f;
  image.image_type = 0;
}

void IO_IMAGE_ROIFULL(IMAGE_RECORD& image, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_IMAGE_ROIFULL V0.1 ")) return;
  image.roi = REGION_RECORD{1, 1, image.size.x, image.size.y};
}

namespace {

// The centre of a region on an axis; the region is checked against the axis
// first, so a record without a region never reads outside its axis.
int32_t axis_centre(const std::vector<float>& axis, int32_t start, int32_t end) {
  if (start < 1 || end < 1 || static_cast<std::size_t>(start) > axis.size() ||
      static_cast<std::size_t>(end) > axis.size())
    return 0;
  float c = (axis[static_cast<std::size_t>(start - 1)] + axis[static_cast<std::size_t>(end - 1)]) * 0.5f;
  return real_to_int(c);
}

}  // namespace

int32_t IO_REGION_XCENTRE(const IMAGE_RECORD& image) {
  return axis_centre(image.XAXIS, image.roi.x_start, image.roi.x_end);
}

int32_t IO_REGION_YCENTRE(const IMAGE_RECORD& image) {
  return axis_centre(image.YAXIS, image.roi.y_start, image.roi.y_end);
}
