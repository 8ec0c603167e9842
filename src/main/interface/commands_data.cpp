// The keyboard commands that work on the data records themselves.
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/radial_functions.h"
#include "main/interface/command_actions.h"
#include "main/interface/program_arrays.h"
#include "records/main_state.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/fitting/random_numbers.h"

namespace talvo::command {

namespace {

// Runs arithmetic, copies and resets in place on two global image records, the current data and
// the memory. The element-wise commands work on the current region of interest, while recall takes
// the memory's whole defined size. They first pass through one check that the arrays really cover
// the region, and return with a reported status if not. Variance arrays are optional companions of
// the data, so several commands update them only when both the flag and the array size allow it.
// The dimensions command replaces the arrays and leaves both records undefined until new data
// arrive.
constexpr std::string_view kPosition = "Subroutine TVO_KEYBOARD_COMMAND V1.0 ";

// The pointer is looked up at each call, so a reference kept from an earlier call would not follow
// a later change of the pointers.
IMAGE_RECORD& current() { return *record_pointers().current_data; }
IMAGE_RECORD& memory() { return *record_pointers().memory_data; }

// Negative dimensions count as 0, since a cast of -1 to size_t would give a huge number.
// Multiplying as size_t also keeps 100000 x 100000 from overflowing 32 bits.
std::size_t elements(const IMAGE_RECORD& r) {
  return static_cast<std::size_t>(r.dim.x > 0 ? r.dim.x : 0) * static_cast<std::size_t>(r.dim.y > 0 ? r.dim.y : 0);
}

// True when the record's arrays hold the region (and the variances, when
// asked for); otherwise the status is set from the region check.
bool holds(const IMAGE_RECORD& r, const REGION_RECORD& region, bool with_variances, int32_t& status) {
  // An earlier failure is passed on as it is, without being reported a second time.
  if (status != STATUS_GOOD) return false;
  IO_REGION_CHECK(r.dim, region, status);
  // The region check sees only the dimensions, so the array length is tested separately:
  // dimensions of 512 x 512 need at least 262144 values. Codes 1 and 6 are the precondition
  // numbers for missing data and missing variances.
  if (status == STATUS_GOOD && r.data.size() < elements(r)) status = 1;
  if (status == STATUS_GOOD && with_variances && r.variances.size() < elements(r)) status = 6;
  if (status == STATUS_GOOD) return true;
  // The small check code becomes a full program status here, so callers only have to return.
  status_fail(status, TVO_BASE + IO_STATUS_ERRNUM(status), kPosition);
  return false;
}

// The flag alone is not enough: the array must also span the full dimensions before its pointer
// may be handed to a region routine.
bool has_flagged_variances(const IMAGE_RECORD& r) { return r.variances_exist && r.variances.size() >= elements(r); }

}  // namespace

void add(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  const IMAGE_RECORD& m = memory();
  const REGION_RECORD roi = c.roi;
  // Variances are summed only if both records carry them; otherwise the current ones stay as they
  // are.
  const bool variances = c.variances_exist && has_flagged_variances(m);
  if (!holds(c, roi, c.variances_exist, status) || !holds(m, roi, variances, status)) return;
  // A mask shorter than the data array counts as no mask, which also keeps the lookup below within
  // bounds.
  const bool masked = c.mask.size() >= elements(c);
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y) {
    for (int32_t x = roi.x_start; x <= roi.x_end; ++x) {
      const std::size_t ic = c.index(x, y);
      // Only the lowest mask bit excludes an element: a mask value of 3 skips it, a value of 2
      // does not. A skipped element keeps both its value and its variance.
      if (masked && (c.mask[ic] & 1u) != 0) continue;
      // The two records may have different dimensions, so the same x, y needs its own index in
      // each.
      const std::size_t im = m.index(x, y);
      c.data[ic] += m.data[im];
      if (variances) c.variances[ic] += m.variances[im];
    }
  }
}

void subtract(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  const IMAGE_RECORD& m = memory();
  if (!holds(c, c.roi, false, status) || !holds(m, c.roi, false, status)) return;
  MA_RSUBTRACT(m.dim, c.roi, m.data.data(), c.dim, c.data.data(), status);
  // Variances add even though the data are subtracted: for independent errors of 3 and 4, the
  // variances 9 and 16 give 25, an error of 5.
  if (has_flagged_variances(c) && has_flagged_variances(m))
    MA_RADD(m.dim, c.roi, m.variances.data(), c.dim, c.variances.data(), status);
}

void multiply(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  const IMAGE_RECORD& m = memory();
  if (!holds(c, c.roi, false, status) || !holds(m, c.roi, false, status)) return;
  // This must come before the data are multiplied, because the variance of a product depends on
  // both original factors and the next call overwrites one of them.
  if (has_flagged_variances(c) && m.variances.size() >= elements(m))
    MA_RVARMULT(m.dim, c.roi, m.data.data(), m.variances.data(), c.dim, c.data.data(), c.variances.data(), status);
  MA_RMULTIPLY(m.dim, c.roi, m.data.data(), c.dim, c.data.data(), status);
}

void clear_data(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  if (!holds(c, c.roi, false, status)) return;
  // Only the region is zeroed; elements outside it and the defined flag are left alone.
  MA_RVALUE(c.dim, c.roi, 0.0f, c.data.data(), status);
  if (has_flagged_variances(c)) MA_RVALUE(c.dim, c.roi, 0.0f, c.variances.data(), status);
}

void store(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  IMAGE_RECORD& c = *p.current_data;
  IMAGE_RECORD& m = *p.memory_data;
  MA_IMAGE_COPYAUX(true, c.mask_defined, c.variances_exist, c, m, status);
  *p.memory_experiment = *p.current_experiment;
  if (!holds(c, c.roi, false, status) || !holds(m, c.roi, false, status)) return;
  // The copy takes its output region as a separate variable, which then becomes the memory's
  // region of interest.
  REGION_RECORD out_region = c.roi;
  MA_RCOPY(c.dim, c.roi, c.data.data(), m.dim, out_region, m.data.data(), status);
  m.roi = out_region;
  if (has_flagged_variances(c) && m.variances.size() >= elements(m))
    MA_RCOPY(c.dim, c.roi, c.variances.data(), m.dim, out_region, m.variances.data(), status);
}

void recall(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  IMAGE_RECORD& c = *p.current_data;
  IMAGE_RECORD& m = *p.memory_data;
  // The check precedes every change, so a failed recall leaves the current data and experiment
  // untouched.
  IO_IMAGE_CROSSCHECK(m, c, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + IO_STATUS_ERRNUM(status), kPosition);
    return;
  }
  MA_IMAGE_COPYAUX(true, m.mask_defined, m.variances_exist, m, c, status);
  // Bounds are inclusive and start at 1, so a defined size of 512 x 400 gives the region 1, 1 to
  // 512, 400.
  const REGION_RECORD whole{1, 1, m.size.x, m.size.y};
  if (!holds(m, whole, false, status) || !holds(c, whole, false, status)) return;
  REGION_RECORD out_region = whole;
  MA_RCOPY(m.dim, whole, m.data.data(), c.dim, out_region, c.data.data(), status);
  c.roi = out_region;
  if (has_flagged_variances(m) && c.variances.size() >= elements(c))
    MA_RCOPY(m.dim, whole, m.variances.data(), c.dim, out_region, c.variances.data(), status);
  *p.current_experiment = *p.memory_experiment;
  // Recall can thus supply current data where none were defined before.
  c.defined = true;
}

void dimensions(command_context& context, int32_t& status) {
  // All four answers are asked before anything is freed, so an escape keeps
  // the arrays as they were.
  program_state& run = main_state();
  RECORD_POINTERS& p = record_pointers();
  // The present sizes and variance setting seed the answers, which are held in locals until all
  // the questions are done.
  int32_t x = p.current_data->dim.x;
  int32_t y = p.current_data->dim.y;
  bool create_memory = run.create_memory;
  bool variances = p.current_data->variances_exist;
  const std::vector<std::string> bounds = {"Must be within specified bounds"};
  IO_INPI(true, 1, 100000, true, "ARRAY X DIMENSION", 1, {"Enter X dimension for internal data arrays"}, 1, bounds,
          x, status);
  IO_INPI(true, 1, 100000, true, "ARRAY Y DIMENSION", 1, {"Enter Y dimension for internal data arrays"}, 1, bounds,
          y, status);
  const std::vector<std::string> yes_no = {"Must enter YES or NO"};
  IO_INPL(false, false, false, true, "CREATE MEMORY", 1, {"YES is required for many operations, NO saves memory"}, 1,
          yes_no, create_memory, status);
  IO_INPL(false, false, false, true, "CREATE VARIANCE ARRAYS", 1,
          {"YES if error analysis is required, NO saves memory"}, 1, yes_no, variances, status);
  // The four questions share one status, so this single test catches a failure in any of them.
  if (status != STATUS_GOOD) return;
  // The old arrays are released before the new ones are requested, so both sets need not fit in
  // memory together.
  TVO_FREEARRAYS(context.shared_memory, context.memory_id, *p.current_data, *p.memory_data, context.results, status);
  TVO_ARRAYS(x, y, create_memory, variances, context.shared_memory, context.memory_id, *p.current_data,
             *p.memory_data, context.results, status);
  run.create_memory = create_memory;
  run.settings.x_dimension = x;
  run.settings.y_dimension = y;
  run.settings.variances = variances;
  // The new arrays hold no image yet, so commands with precondition 1 or 2 must wait for new data.
  p.current_data->defined = false;
  p.memory_data->defined = false;
}

void exchange(command_context&, int32_t& status) { TVO_SWAP_POINTERS(status); }

void full_region(command_context&, int32_t& status) { IO_IMAGE_ROIFULL(current(), status); }

void poissonian_noise(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  if (!holds(c, c.roi, false, status)) return;
  MA_2DPOISSON(c.dim, c.roi, -1.0f, c.data.data(), status);
  // With error propagation the variances of Poisson counts are the counts.
  if (has_flagged_variances(c)) {
    // The noisy counts are copied, not the original ones: an element of 100 that is drawn as 94
    // gets variance 94.
    REGION_RECORD out_region = c.roi;
    MA_RCOPY(c.dim, c.roi, c.data.data(), c.dim, out_region, c.variances.data(), status);
  }
}

void v2c(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  // Asking for the variances here makes a short array end in code 6 before anything is read from
  // it.
  if (!holds(c, c.roi, true, status)) return;
  REGION_RECORD out_region = c.roi;
  // The data values in the region are lost, while the variances themselves stay unchanged.
  MA_RCOPY(c.dim, c.roi, c.variances.data(), c.dim, out_region, c.data.data(), status);
}

void weighted_average(command_context&, int32_t& status) {
  IMAGE_RECORD& c = current();
  const IMAGE_RECORD& m = memory();
  // Both records must bring variances, since the average takes its weights from them; the result
  // replaces the current data.
  if (!holds(c, c.roi, true, status) || !holds(m, c.roi, true, status)) return;
  MA_WAVERAGE(m.dim, c.roi, m.data.data(), m.variances.data(), c.dim, c.data.data(), c.variances.data(), status);
}

void extend(command_context&, int32_t& status) {
  // Without data nothing is done and nothing is said.
  if (current().defined) TVO_EXTEND(false, current(), status);
}

// Only the message is written; no record is touched.
void filter(command_context&, int32_t& status) { IO_WRITE("WARNING: Not yet implemented", status); }

void fit(command_context&, int32_t& status) {
  IO_WRITE("WARNING: This sub-menu is present unavailable, but", status);
  IO_WRITE("         the \"2-D FITTING\" interface contains", status);
  IO_WRITE("         equivalent functionality", status);
  IO_WRITE("         (Contact the author is you have problems)", status);
}

void interpolation_1d(command_context&, int32_t& status) {
  IO_WRITE("WARNING: This option has been added as a quick fix. In the future it", status);
  IO_WRITE("         will be thought out more properly and the user questions and", status);
  IO_WRITE("         the action will change.", status);
  // The interpolation follows the messages directly, without asking for confirmation in between.
  TVO_1DINTERPOLATE(*record_pointers().current_data, status);
}

}  // namespace talvo::command
