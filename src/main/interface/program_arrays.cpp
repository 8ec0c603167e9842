#include "main/interface/program_arrays.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "graphics/system/session/graphics_session.h"
#include "records/main_state.h"

using namespace talvo;

namespace {

// Allocates n elements set to value; false when the memory cannot be had.
template <typename T>
bool allocate(std::vector<T>& v, std::size_t n, const T& value) {
  try {
    v.assign(n, value);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The results vectors back to their empty state: no arrays, counts 0.
void empty_results(RESULTS_VECTORS_RECORD& results) { results = RESULTS_VECTORS_RECORD{}; }

// Fills both axes with pixel centres 0.5, 1.5, ... The mask of a freshly
// allocated record is already clear: writing it again would only touch every
// page of a large array at start-up.
void prepare_record(IMAGE_RECORD& image, int32_t& status) {
  image.mask_defined = false;
  TVO_AXES(image.dim.x, image.dim.x, 0.5f, 1.0f, image.XAXIS, status);
  TVO_AXES(image.dim.y, image.dim.y, 0.5f, 1.0f, image.YAXIS, status);
}

// Values, first-value indices, last-value indices and titles, in that order;
// arrays made before a failure stay with the record.
void allocate_results(RESULTS_VECTORS_RECORD& results, int32_t& status) {
  results.max_values = RESULTS_MAX_VALUES;
  results.num_vectors = RESULTS_NUM_VECTORS;
  results.num_in_use = 0;
  const auto nv = static_cast<std::size_t>(results.num_vectors);
  const bool ok = allocate(results.values, static_cast<std::size_t>(results.max_values) * nv, 0.0f) &&
                  allocate(results.first_index, nv, results.max_values + 1) &&
                  allocate(results.last_index, nv, int32_t{0}) && allocate(results.titles, nv, std::string());
  if (!ok) status_fail(status, MA_BASE + 1002, "Subroutine TVO_ARRAYS V0.7 ");
}

}  // namespace

void TVO_ARRAYS(int32_t x_dimension, int32_t y_dimension, bool create_memory, bool variances, bool shared_memory,
                int32_t memory_id, IMAGE_RECORD& current, IMAGE_RECORD& memory, RESULTS_VECTORS_RECORD& results,
                int32_t& status) {
  empty_results(results);
  memory = IMAGE_RECORD{};
  current = IMAGE_RECORD{};
  if (status_bad_on_entry(status, "Subroutine TVO_ARRAYS V0.7 ")) return;
  if (x_dimension < 1) return status_fail(status, TVO_BASE + 1, "Subroutine TVO_ARRAYS V0.7 ");
  if (y_dimension < 1) return status_fail(status, TVO_BASE + 2, "Subroutine TVO_ARRAYS V0.7 ");

  if (shared_memory) {
    IO_WRITE("NOTE: Memory ID = " + format_i(memory_id, 10), status);
    IO_SHARED_MEMORY();
  }

  IO_IMAGE_ALLOCATE(x_dimension, y_dimension, variances, current, status);
  if (status == STATUS_GOOD) current.title = "Main Data Array";
  if (create_memory) {
    IO_IMAGE_ALLOCATE(x_dimension, y_dimension, variances, memory, status);
    if (status == STATUS_GOOD) memory.title = "Second Data Array";
  }

  prepare_record(current, status);
  if (create_memory) prepare_record(memory, status);
  if (status == STATUS_GOOD) gs_prepare_image_copies(x_dimension, y_dimension);

  // The results vectors are made whatever became of the data records.
  int32_t results_status = STATUS_GOOD;
  allocate_results(results, results_status);
  if (results_status != STATUS_GOOD && status == STATUS_GOOD) status = results_status;
}

void TVO_FREEARRAYS(bool shared_memory, int32_t memory_id, IMAGE_RECORD& current, IMAGE_RECORD& memory,
                    RESULTS_VECTORS_RECORD& results, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FREEARRAYS V0.4 ")) return;
  if (shared_memory) IO_SHARED_MEMORY();
  IO_IMAGE_FREE(current, status);
  IO_IMAGE_FREE(memory, status);
  std::vector<float>().swap(results.values);
  std::vector<int32_t>().swap(results.first_index);
  std::vector<int32_t>().swap(results.last_index);
  std::vector<std::string>().swap(results.titles);
}
