/*
 * Flattens a model definition into the parallel arrays that the fit works on: for each parameter a
 * value, code, scale, name, error and held flag. The work goes through a small builder that owns
 * the counting while the function decides what to append. Room for a whole feature is asked before
 * its number is taken, so a feature is listed completely or not at all. The model block is filled
 * alongside, and its feature count is written last, from the features really listed.
 */
#include "fitting/twod/parameter_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace {

using talvo::twod_name;

// Prefix, count right-aligned in two characters, suffix.
std::string counted(const char* prefix, int32_t count, const char* suffix) {
  // With prefix "GAU", count 3 and suffix " MAX" the text handed to twod_name is "GAU 3 MAX".
  return twod_name(std::string(prefix) + talvo::format_i(count, 2) + suffix);
}

// Half widths measured at half height become standard deviations.
float sigma_of(float half_width) { return 2.0f * half_width / 2.354f; }

// The typical change of a height; a negative start is taken by its size.
float height_scale(float height, float least) { return std::max(least, 0.5f * std::sqrt(std::fabs(height))); }

// Appends to arrays owned by the caller, held by reference, so they must outlive the builder. The
// order of use is room(), next_feature(), then exactly as many add() calls as were asked for.
class ListBuilder {
 public:
  // The capacity is clamped to the array size, and a negative maximum becomes 0, which leaves no
  // room for a feature.
  ListBuilder(int32_t max_parameters, talvo::TVO_2DFIT_PARAMETER_ARRAYS& p, talvo::TVO_2DFIT_DERIVED_RESULTS& r)
      : max_(std::clamp(max_parameters, 0, talvo::TWOD_MAX_PARAMETERS)), p_(p), r_(r) {
    // Only the counts are reset; old entries stay in the arrays behind them until overwritten.
    p_.count = 0;
    r_.count = 0;
  }

  // True when `count` parameters fit; else writes the warning.
  bool room(int32_t count, int32_t& status) {
    // Comparing with the entries left, not adding to the count, keeps a large request from
    // overflowing. A refusal changes nothing in the list, so a smaller feature later can still be
    // taken.
    if (count <= talvo::TWOD_MAX_FEATURE_PARAMETERS && count <= max_ - p_.count) return true;
    IO_WRITE("WARNING: Parameter array full, not enough room to store feature parameters", status);
    return false;
  }
  int32_t next_feature() { return ++features_; }
  int32_t features() const { return features_; }

  // There is no bounds check here: the space must have been granted by room() beforehand. `number`
  // is the parameter's place within its feature, counted from 1, not its place in the list.
  void add(int32_t number, int32_t type, int32_t feature, const std::string& name, float value, float scale,
           bool constrained = false) {
    const auto k = static_cast<std::size_t>(p_.count++);
    p_.values[k] = value;
    p_.codes[k] = talvo::fit_code(0, number, type, feature);
    p_.constrained[k] = constrained;
    p_.scales[k] = scale;
    p_.names[k] = name;
    p_.errors[k] = 0.0f;
  }
  void result(const std::string& name) {
    // Names beyond the limit are dropped, while the feature's parameters stay in the list.
    if (r_.count < talvo::TWOD_MAX_RESULTS) r_.names[static_cast<std::size_t>(r_.count++)] = name;
  }

 private:
  int32_t max_;
  talvo::TVO_2DFIT_PARAMETER_ARRAYS& p_;
  talvo::TVO_2DFIT_DERIVED_RESULTS& r_;
  // Both the count so far and the last number given out, so the first feature is 1.
  int32_t features_ = 0;
};

}  // namespace

void TVO_2DPARAMETER_LIST(const talvo::TVO_2DMODEL_DEFINITION& d, int32_t max_parameters,
                          talvo::TVO_2DFIT_MODEL_BLOCK& block, talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters,
                          talvo::TVO_2DFIT_DERIVED_RESULTS& results, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_2DPARAMETER_LIST V0.1";
  // This return comes before the builder is made, because its constructor already empties the
  // list.
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  ListBuilder list(max_parameters, parameters, results);

  // The block's surface words change only with the list, so the two agree.
  block.x_order = 0;
  block.y_order = 0;
  // The orders are checked before their product is formed, which keeps the product small and the
  // table index in range. An order outside the table skips the surface without reaching room(),
  // hence without the warning.
  if (d.polynomial && d.x_order >= 0 && d.y_order >= 0 && d.x_order < talvo::TWOD_SURFACE_TABLE &&
      d.y_order < talvo::TWOD_SURFACE_TABLE && list.room((d.x_order + 1) * (d.y_order + 1), status)) {
    const int32_t feature = list.next_feature();
    for (int32_t j = 0; j <= d.y_order; ++j) {
      for (int32_t i = 0; i <= d.x_order; ++i) {
        // The table runs fastest over the y order, the parameter numbers over the x order. With
        // x_order 2 and y_order 1, the term i = 1, j = 1 is parameter 1 + 1 + 1 * 3 = 5. The scale
        // of a coefficient 9 is 4 * 3 = 12, that of 0 is the floor 0.2.
        const float c = d.coefficients[static_cast<std::size_t>(j + talvo::TWOD_SURFACE_TABLE * i)];
        list.add(1 + i + j * (d.x_order + 1), talvo::TWOD_SURFACE, feature,
                 twod_name("PCH" + talvo::format_i(i, 2) + "X" + talvo::format_i(j, 2) + "Y"), c,
                 std::max(0.2f, 4.0f * std::sqrt(std::fabs(c))));
      }
    }
    block.x_order = d.x_order;
    block.y_order = d.y_order;
    block.x_min = d.x_min;
    block.y_min = d.y_min;
    block.x_max = d.x_max;
    block.y_max = d.y_max;
  }

  // These number the names within each kind and move only when a peak is listed, so skipped peaks
  // leave no gaps.
  int32_t gaussians = 0;
  int32_t polars = 0;
  int32_t twins = 0;
  bool centre_made = false;
  for (int32_t k = 0; k < std::min(d.num_peaks, talvo::TWOD_MAX_PEAKS); ++k) {
    const talvo::TwodPeak& pk = d.peaks[static_cast<std::size_t>(k)];
    if (pk.kind == talvo::PEAK_GAUSSIAN) {
      if (!list.room(6, status)) continue;
      const int32_t f = list.next_feature();
      const int32_t n = ++gaussians;
      const int32_t t = talvo::TWOD_GAUSSIAN;
      list.add(1, t, f, counted("GAU", n, " XCe"), pk.x, 1.0f);
      list.add(2, t, f, counted("GAU", n, " YCe"), pk.y, 1.0f);
      // A height of 100 gets the scale 0.5 * 10 = 5; a height of 4 would get 1 and is raised to 2.
      list.add(3, t, f, counted("GAU", n, " MAX"), pk.height, height_scale(pk.height, 2.0f));
      list.add(4, t, f, counted("GAU", n, " 1SD"), sigma_of(pk.half_width1), 1.0f);
      list.add(5, t, f, counted("GAU", n, " 2SD"), sigma_of(pk.half_width2), 1.0f);
      list.add(6, t, f, counted("GAU", n, " ANG"), pk.angle, 0.17477f);
      list.result(counted("GAU", n, " INT"));
      continue;
    }
    if (pk.kind != talvo::PEAK_POLAR && pk.kind != talvo::PEAK_TWIN) continue;
    const bool twin = pk.kind == talvo::PEAK_TWIN;
    // The angular width is the second half-width seen from the symmetry
    // centre; a peak on the centre itself has no such width.
    const float r = std::hypot(pk.x - d.x_symmetry, pk.y - d.y_symmetry);
    // Written as a negation so that a NaN distance is skipped too.
    if (!(r > 0.0f)) continue;
    // The first polar or twin peak listed carries the symmetry centre, and later ones share it.
    // The flag is set only once the centre is in the list, so if that peak finds no room the next
    // one carries it.
    const bool own_centre = !centre_made;
    if (!list.room((twin ? 6 : 5) + (own_centre ? 2 : 0), status)) continue;
    const int32_t f = list.next_feature();
    const int32_t t = twin ? (own_centre ? talvo::TWOD_TWIN : talvo::TWOD_TWIN_SHARED)
                           : (own_centre ? talvo::TWOD_POLAR : talvo::TWOD_POLAR_SHARED);
    const char* prefix = twin ? "TPG" : "PGa";
    const int32_t n = twin ? ++twins : ++polars;
    // Number of the first parameter after the centre: 3 when this feature holds the centre, else
    // 1. A twin's second height is thus parameter 8 or 6.
    int32_t b = 1;
    if (own_centre) {
      list.add(1, t, f, twod_name("X-CEN SYM"), d.x_symmetry, 1.0f);
      list.add(2, t, f, twod_name("Y-CEN SYM"), d.y_symmetry, 1.0f);
      b = 3;
      centre_made = true;
    }
    list.add(b, t, f, counted(prefix, n, " XCe"), pk.x, 1.0f);
    list.add(b + 1, t, f, counted(prefix, n, " YCe"), pk.y, 1.0f);
    list.add(b + 2, t, f, counted(prefix, n, " MAX"), pk.height, height_scale(pk.height, 5.0f));
    list.add(b + 3, t, f, counted(prefix, n, " RAD"), sigma_of(pk.half_width1), 1.0f);
    // Dividing by the distance turns a width into radians: a half width of 5 at r = 50 gives 4.25
    // / 50 = 0.085.
    list.add(b + 4, t, f, counted(prefix, n, " ANG"), sigma_of(pk.half_width2) / r, 0.17477f);
    if (twin) {
      list.add(b + 5, t, f, counted(prefix, n, " MX2 "), pk.twin_height, height_scale(pk.twin_height, 5.0f));
      list.result(counted(prefix, n, " In1"));
      list.result(counted(prefix, n, " In2"));
    } else {
      list.result(counted(prefix, n, " INT"));
    }
  }

  const talvo::TwodRowline& row = d.rowline;
  const int32_t orders = row.highest - row.lowest + 1;
  // The fit draws orders up to 100 in size.
  const bool orders_drawable = orders >= 1 && row.lowest >= -talvo::TWOD_MAX_ROW_ORDER &&
                               row.highest <= talvo::TWOD_MAX_ROW_ORDER;
  // Orders that cannot be drawn are reported with the same warning as a full list.
  if (d.rowline_defined && !orders_drawable) {
    IO_WRITE("WARNING: Parameter array full, not enough room to store feature parameters", status);
  } else if (d.rowline_defined && list.room(talvo::TWOD_ROWLINE_FIXED_PARAMETERS + orders, status)) {
    const int32_t f = list.next_feature();
    const int32_t t = talvo::TWOD_ROWLINE;
    // The order limits fix how many intensities follow, so they are held, with a scale of 0.
    // Orders -10 to 10 give 21 intensities, numbered 13 to 33.
    list.add(1, t, f, counted("ROW", 1, " LOW "), static_cast<float>(row.lowest), 0.0f, true);
    list.add(2, t, f, counted("ROW", 1, " HIG "), static_cast<float>(row.highest), 0.0f, true);
    list.add(3, t, f, twod_name("X-CEN SYM"), d.x_symmetry, 1.0f);
    list.add(4, t, f, twod_name("Y-CEN SYM"), d.y_symmetry, 1.0f);
    list.add(5, t, f, counted("ROW", 1, " XCe"), row.x, 1.0f);
    list.add(6, t, f, counted("ROW", 1, " YCe"), row.y, 1.0f);
    list.add(7, t, f, counted("ROW", 1, " ANG"), row.rotation, 0.017477f);
    list.add(8, t, f, counted("ROW", 1, " PPa"), row.spacing, 0.0017477f);
    list.add(9, t, f, counted("ROW", 1, " PSh"), row.offset, 0.0017477f);
    list.add(10, t, f, counted("ROW", 1, " Rat"), row.ratio, 0.1f);
    list.add(11, t, f, counted("ROW", 1, " SDR"), row.radial_sigma, 1.0f);
    list.add(12, t, f, counted("ROW", 1, " SDA"), row.angular_sigma, 0.0017477f);
    for (int32_t o = row.lowest; o <= row.highest; ++o) {
      const float value = row.intensity(o);
      list.add(13 + o - row.lowest, t, f, twod_name("ROW" + talvo::format_i(1, 2) + "I" + talvo::format_i(o, 3)),
               value, height_scale(value, 5.0f));
    }
  }
  block.num_features = list.features();
}
