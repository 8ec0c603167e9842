#include "fileio/detector/cbf_elements.h"
#include "fileio/detector/cbf_library.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace talvo {

namespace {

// The texts of one column of a category, row by row; false when the
// category or column is missing.
bool column_values(cbf_handle h, const char* category, const char* column, std::vector<std::string>& values) {
  values.clear();
  unsigned int rows = 0;
  if (cbf().find_category(h, category) != 0 || cbf().find_column(h, column) != 0 || cbf().count_rows(h, &rows) != 0)
    return false;
  for (unsigned int r = 0; r < rows; ++r) {
    const char* value = nullptr;
    if (cbf().select_row(h, r) != 0 || cbf().get_value(h, &value) != 0 || value == nullptr) return false;
    values.emplace_back(value);
  }
  return true;
}

}  // namespace

bool cbf_element_lookups_safe(cbf_handle h) {
  std::vector<std::string> detectors, element_detectors;
  if (cbf().rewind_datablock(h) != 0) return false;
  const bool have_detectors = column_values(h, "diffrn_detector", "id", detectors);
  const bool have_elements = column_values(h, "diffrn_detector_element", "detector_id", element_detectors);
  cbf().rewind_datablock(h);
  if (!have_detectors || !have_elements || detectors.empty()) return false;
  // Every detector must own at least one element.
  for (const std::string& detector : detectors) {
    bool owned = false;
    for (const std::string& owner : element_detectors) owned = owned || owner == detector;
    if (!owned) return false;
  }
  return true;
}

bool cbf_axis_chains_sound(cbf_handle h) {
  std::vector<std::string> ids, parents;
  if (cbf().rewind_datablock(h) != 0) return false;
  const bool have_ids = column_values(h, "axis", "id", ids);
  const bool have_parents = column_values(h, "axis", "depends_on", parents);
  cbf().rewind_datablock(h);
  if (!have_ids) return false;
  if (!have_parents) return true;  // no axis depends on another
  auto index_of = [&](const std::string& id) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<std::ptrdiff_t>(i);
    return -1;
  };
  for (std::size_t start = 0; start < ids.size(); ++start) {
    std::size_t at = start;
    // A chain longer than the number of axes has met an axis twice.
    for (std::size_t steps = 0;; ++steps) {
      const std::string& parent = parents[at];
      if (parent == "." || parent == "?") break;
      const std::ptrdiff_t next = index_of(parent);
      if (next < 0 || steps >= ids.size()) return false;
      at = static_cast<std::size_t>(next);
    }
  }
  return true;
}

bool cbf_value_usable(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

}  // namespace talvo
