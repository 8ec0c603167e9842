#include "fileio/detector/cbf_elements.h"
#include "fileio/detector/cbf_library.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdlib>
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

// The row of the axis of the identifier, or -1.
std::ptrdiff_t axis_index(const std::vector<std::string>& ids, const std::string& id) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// The number a whole text gives, as the library reads it (strtod); false
// for any other text, "." and "?" among them.
bool whole_number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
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
  for (std::size_t start = 0; start < ids.size(); ++start) {
    std::size_t at = start;
    // A chain longer than the number of axes has met an axis twice.
    for (std::size_t steps = 0;; ++steps) {
      const std::string& parent = parents[at];
      if (parent == "." || parent == "?") break;
      const std::ptrdiff_t next = axis_index(ids, parent);
      if (next < 0 || steps >= ids.size()) return false;
      at = static_cast<std::size_t>(next);
    }
  }
  return true;
}

bool cbf_detector_axes_have_directions(cbf_handle h) {
  std::vector<std::string> ids, parents, equipment, x, y, z;
  if (cbf().rewind_datablock(h) != 0) return false;
  const bool have_ids = column_values(h, "axis", "id", ids);
  const bool have_parents = column_values(h, "axis", "depends_on", parents);
  const bool have_equipment = column_values(h, "axis", "equipment", equipment);
  const bool have_vectors = column_values(h, "axis", "vector[1]", x) && column_values(h, "axis", "vector[2]", y) &&
                            column_values(h, "axis", "vector[3]", z);
  std::vector<std::string> starts, listed;
  if (column_values(h, "diffrn_detector_axis", "axis_id", listed))
    starts.insert(starts.end(), listed.begin(), listed.end());
  if (column_values(h, "array_structure_list_axis", "axis_id", listed))
    starts.insert(starts.end(), listed.begin(), listed.end());
  cbf().rewind_datablock(h);
  if (!have_ids) return false;
  if (have_equipment)
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (equipment[i] == "detector") starts.push_back(ids[i]);
  auto has_direction = [&](std::size_t i) {
    double v[3] = {};
    if (!have_vectors || !whole_number(x[i], v[0]) || !whole_number(y[i], v[1]) || !whole_number(z[i], v[2]))
      return false;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::isfinite(length) && length > 0.0;
  };
  for (const std::string& start : starts) {
    std::ptrdiff_t at = axis_index(ids, start);
    // The chains are sound: none is longer than the number of axes.
    for (std::size_t steps = 0; at >= 0 && steps <= ids.size(); ++steps) {
      const auto i = static_cast<std::size_t>(at);
      if (!has_direction(i)) return false;
      if (!have_parents || parents[i] == "." || parents[i] == "?") break;
      at = axis_index(ids, parents[i]);
    }
  }
  return true;
}

bool cbf_value_usable(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

}  // namespace talvo
