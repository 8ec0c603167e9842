/*
 * Turns two clicked points, or a set of fitted coefficients, into the starting parameters of a new
 * model feature. Each add function first works out the starting values, then checks that the model
 * has room, and only then appends, so a refusal leaves the model and the name counters untouched.
 * Parameters of one feature lie next to each other, in the order in which the evaluation of the
 * model numbers them.
 */
#include "fitting/kanu/model_building.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/parameter_code.h"

namespace talvo {

namespace {

struct Start {
  float value;
  int32_t kind;
  float scale;
  const char* tag;
};

// The number takes two places and wraps at 100, so the first Gaussian position is "GAU 1 POS" and
// a count of 100 prints as 0.
std::string name_of(const char* prefix, int32_t count, const char* tag) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%2d%s", prefix, static_cast<int>(count % 100), tag);
  return buffer;
}

// Must be asked before anything is appended, since append and append_derived write into the fixed
// arrays without a check of their own.
bool room_for(const KanuModel& model, std::size_t parameters, int32_t derived) {
  return model.block.num_features < KANU_MAX_FEATURES &&
         model.parameters.count + static_cast<int32_t>(parameters) <= KANU_MAX_PARAMETERS &&
         model.derived.count + derived <= KANU_MAX_DERIVED;
}

// The place of an entry in starts becomes its parameter number, counted from 1. TVO_1DFEATURE
// reads 1 as the position, 2 as the height and 3 and 4 as widths, so the lists below must keep
// that order.
void append(KanuModel& model, int32_t type, const char* prefix, int32_t count, const std::vector<Start>& starts) {
  const int32_t f = ++model.block.num_features;
  auto& p = model.parameters;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const int32_t i = p.count++;
    p.codes[i] = fit_code(starts[k].kind, static_cast<int32_t>(k) + 1, type, f);
    p.initial[i] = p.current[i] = starts[k].value;
    p.scales[i] = starts[k].scale;
    p.constrained[i] = false;
    p.names[i] = name_of(prefix, count, starts[k].tag);
  }
}

// Only the name is entered here; the value keeps its initial 0.
void append_derived(KanuModel& model, const char* prefix, int32_t count, const char* tag) {
  model.derived.names[model.derived.count++] = name_of(prefix, count, tag);
}

}  // namespace

bool kanu_add_clicked_feature(KanuModel& model, KanuKindCounts& kinds, int32_t type, float p1, float y1, float p2,
                              float y2, float& base) {
  const float w = std::fabs(p1 - p2);
  switch (type) {
    case FIT_GAUSSIAN:
    case FIT_LORENTZIAN:
    case FIT_VOIGTIAN: {
      // The second click lies at half height, so the drop between the clicks is half the peak.
      // Values of 110 and 60 give h = 100 and a base of 10.
      const float h = 2.0f * (y1 - y2);
      // A second click above the first makes h negative, and the absolute value keeps the root
      // defined.
      const float hs = std::sqrt(std::fabs(h));
      std::vector<Start> starts;
      const char* prefix = "GAU";
      int32_t kind_index = 0;
      if (type == FIT_GAUSSIAN) {
        // w is the half-width at half maximum. Doubled and divided by 2.35482 it becomes a
        // standard deviation: w = 4 gives about 3.4.
        starts = {{p1, 2, 1.0f, " POS"}, {h, 0, hs, " MAX"}, {2.0f * w / 2.35482f, 1, 0.5f, "  SD"}};
      } else if (type == FIT_LORENTZIAN) {
        prefix = "LOR";
        kind_index = 1;
        starts = {{p1, 2, 1.0f, " POS"}, {h, 0, hs, " MAX"}, {w, 1, 0.5f, "HWHM"}};
      } else {
        prefix = "VOI";
        kind_index = 2;
        // The clicked half-width is shared equally: each component starts with a half-width of w /
        // 2, which for the Gaussian part is a standard deviation of w / 2.35482.
        starts = {{p1, 2, 1.0f, " POS"},
                  {h, 0, hs, " MAX"},
                  {w / 2.35482f, 1, 0.5f, "  SD"},
                  {0.5f * w, 1, 0.5f, "HWHM"}};
      }
      const int32_t derived = type == FIT_VOIGTIAN ? 2 : 1;
      if (!room_for(model, starts.size(), derived)) return false;
      const int32_t count = ++kinds.counts[static_cast<std::size_t>(kind_index)];
      append(model, type, prefix, count, starts);
      append_derived(model, prefix, count, " INT");
      if (type == FIT_VOIGTIAN) append_derived(model, prefix, count, "FWHM");
      base = y1 - h;
      return true;
    }
    case FIT_EXP_DECAY: {
      const float m = 2.0f * (y1 - y2);
      const std::vector<Start> starts = {
          {p1, 2, 1.0f, " POS"}, {m, 0, std::sqrt(std::fabs(m)), " MAX"}, {w, 1, 1.0f, " H-L"}};
      if (!room_for(model, starts.size(), 0)) return false;
      append(model, type, "EXP", ++kinds.counts[3], starts);
      base = y1 - m;
      return true;
    }
    case FIT_SINUSOIDAL: {
      // The clicks span the full swing over half a period. Values of 30 and 10 at a distance of 8
      // pixels give an amplitude of 10, a period of 16 and a base of 20.
      const float a = 0.5f * (y1 - y2);
      const std::vector<Start> starts = {
          {p1, 2, 1.0f, " POS"}, {a, 0, std::sqrt(std::fabs(a)), " AMP"}, {2.0f * w, 1, 1.0f, " PER"}};
      if (!room_for(model, starts.size(), 0)) return false;
      append(model, type, "TRI", ++kinds.counts[4], starts);
      base = y1 - a;
      return true;
    }
    default:
      return false;
  }
}

bool kanu_add_polynomial(KanuModel& model, const float* coefficients) {
  // The caller sets poly_order in the block before the call.
  const int32_t order = model.block.poly_order;
  if (order < 0 || order > KANU_MAX_POLY_ORDER) return false;
  if (!room_for(model, static_cast<std::size_t>(order + 1), 0)) return false;
  const int32_t f = ++model.block.num_features;
  auto& p = model.parameters;
  for (int32_t k = 0; k <= order; ++k) {
    const int32_t i = p.count++;
    // The first coefficient carries the code that makes kanu_reported_value halve it.
    p.codes[i] = fit_code(k == 0 ? FIT_UNIT_HALF : FIT_UNIT_VALUE, k + 1, FIT_POLYNOMIAL, f);
    p.initial[i] = p.current[i] = coefficients[k];
    // The floor keeps the scale above zero for small coefficients: 200 gives 4, while 2 gives 0.1.
    p.scales[i] = std::max(coefficients[k] / 50.0f, 0.1f);
    p.constrained[i] = false;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "POL   %2d", static_cast<int>(k));
    p.names[i] = buffer;
  }
  return true;
}

}  // namespace talvo
