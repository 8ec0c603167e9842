/*
 * Resets, reads and changes the drawing attributes of the numbered curves; nothing is drawn here.
 * All values live in the shared attribute store, so a change holds for whatever reads the store
 * afterwards. The attributes fall into groups, each with a DEF routine that resets that group for
 * all curves, an INQ routine that copies one curve's values out and a SET routine that stores new
 * ones. Routines that take a curve number reach the store through curve_entry, and a status that
 * is already bad on entry makes a routine return without effect.
 */
#include "graphics/system/attributes/curve_attributes.h"

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

namespace {

// The store entry of a curve, or nullptr (status 140017) for a number
// outside 1 to 40.
GS_CURVE* curve_entry(int32_t curve, const char* position, int32_t& status) {
  if (curve < 1 || curve > GS_MAX_CURVES) {
    status_fail(status, GS_BASE + 17, position);
    return nullptr;
  }
  // Curves count from 1 and the array from 0, so curve 40 is element 39. The pointer leads into
  // the store itself, so what a SET routine writes through it takes effect at once.
  return &gs_store().curves[curve - 1];
}

}  // namespace

void GS_INQ_MAXCURVES(int32_t& max_curves, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MAXCURVES ")) return;
  max_curves = GS_MAX_CURVES;
}

// Resets only the three choices of what is drawn; the look of markers, lines and error boxes has
// its own DEF routines and is left alone.
void GS_DEF_CURVESTYLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_CURVESTYLES ")) return;
  for (GS_CURVE& c : gs_store().curves) {
    c.draw_line = true;
    c.draw_markers = false;
    c.draw_errors = true;
  }
}

void GS_INQ_CURVESTYLE(int32_t curve, bool& draw_line, bool& draw_markers, bool& draw_errors, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_CURVESTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_CURVE* c = curve_entry(curve, POSITION, status);
  // On a refused number the caller's variables keep their values, so the status must be looked at
  // before they are used.
  if (!c) return;
  draw_line = c->draw_line;
  draw_markers = c->draw_markers;
  draw_errors = c->draw_errors;
}

// Any combination of the three flags is accepted, including all false.
void GS_SET_CURVESTYLE(int32_t curve, bool draw_line, bool draw_markers, bool draw_errors, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_CURVESTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  c->draw_line = draw_line;
  c->draw_markers = draw_markers;
  c->draw_errors = draw_errors;
}

void GS_DEF_CURVEMARKERS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_CURVEMARKERS ")) return;
  for (int32_t n = 1; n <= GS_MAX_CURVES; ++n) {
    GS_CURVE& c = gs_store().curves[n - 1];
    // Spreads the marker types 2 to 13 over the curves so that neighbours differ: curve 1 gets 2,
    // curve 12 gets 13, curve 13 starts again at 2 and curve 40 gets 5. Type 1 is never a default,
    // though GS_SET_CURVEMARKERS accepts it.
    c.marker_type = (n - 1) % 12 + 2;
    c.marker_colour = 1;
    c.marker_size = 1.0f;
  }
}

void GS_INQ_CURVEMARKERS(int32_t curve, int32_t& type, int32_t& colour, float& size, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_CURVEMARKERS ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  type = c->marker_type;
  colour = c->marker_colour;
  size = c->marker_size;
}

void GS_SET_CURVEMARKERS(int32_t curve, int32_t type, int32_t colour, float size, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_CURVEMARKERS ";
  if (status_bad_on_entry(status, POSITION)) return;
  GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  // All checks come before the first assignment, so a refused call leaves the curve's former
  // marker settings complete and not half changed.
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  if (type < 1 || type > 13) return status_fail(status, GS_BASE + 17, POSITION);
  // Written as a negated comparison so that a NaN is refused too; size <= 0 would let it through.
  if (!(size > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  c->marker_type = type;
  c->marker_colour = colour;
  c->marker_size = size;
}

void GS_DEF_CURVESOFTMARKERS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_CURVESOFTMARKERS ")) return;
  for (GS_CURVE& c : gs_store().curves) {
    c.marker_line_width = 1;
    c.marker_fill = false;
    c.marker_fill_colour = 2;
  }
}

void GS_INQ_CURVESOFTMARKERS(int32_t curve, float& line_width, bool& fill, int32_t& fill_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_CURVESOFTMARKERS ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  // The caller gets a float, but the store holds a whole number, so a width set as 2.7 is read
  // back as 2.0.
  line_width = static_cast<float>(c->marker_line_width);
  fill = c->marker_fill;
  fill_colour = c->marker_fill_colour;
}

void GS_SET_CURVESOFTMARKERS(int32_t curve, float line_width, bool fill, int32_t fill_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_CURVESOFTMARKERS ";
  if (status_bad_on_entry(status, POSITION)) return;
  GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  // The fraction is dropped here, not rounded: 1.9 is kept as 1.
  c->marker_line_width = real_to_int(line_width);
  c->marker_fill = fill;
  c->marker_fill_colour = fill_colour;
}

// Puts every curve back to a plain open line of type 1 with colour code 1, width 1 and
// interpolation 0. Whether the line is drawn at all is a separate flag, reset by
// GS_DEF_CURVESTYLES.
void GS_DEF_CURVELINES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_CURVELINES ")) return;
  for (GS_CURVE& c : gs_store().curves) {
    c.line_type = 1;
    c.line_colour = 1;
    c.line_width = 1.0f;
    c.line_closed = false;
    c.interpolation = 0;
  }
}

void GS_INQ_CURVELINES(int32_t curve, int32_t& type, int32_t& colour, float& width, bool& closed,
                       int32_t& interpolation, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_CURVELINES ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  type = c->line_type;
  colour = c->line_colour;
  width = c->line_width;
  closed = c->line_closed;
  interpolation = c->interpolation;
}

void GS_SET_CURVELINES(int32_t curve, int32_t type, int32_t colour, float width, bool closed,
                       int32_t interpolation, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_CURVELINES ";
  if (status_bad_on_entry(status, POSITION)) return;
  GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  // The order of the checks decides which status the caller sees when several values are bad:
  // colour -1 with width 0 gives 140017, while width 0 with interpolation 3 gives 140021. Nothing
  // is stored until all four have passed.
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  if (type < 1 || type > 4) return status_fail(status, GS_BASE + 17, POSITION);
  if (!(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  if (interpolation < 0 || interpolation > 2) return status_fail(status, GS_BASE + 17, POSITION);
  c->line_type = type;
  c->line_colour = colour;
  c->line_width = width;
  c->line_closed = closed;
  c->interpolation = interpolation;
}

void GS_DEF_CURVEERRORS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_CURVEERRORS ")) return;
  for (int32_t n = 1; n <= GS_MAX_CURVES; ++n) {
    GS_CURVE& c = gs_store().curves[n - 1];
    // Cycles through the three error types: curves 1, 2 and 3 get 0, 1 and 2, curve 4 gets 0
    // again, and so does curve 40.
    c.error_type = (n - 1) % 3;
    c.error_line_type = 1;
    c.error_colour = 1;
    c.error_width = 1.0f;
  }
}

void GS_INQ_CURVEERRORS(int32_t curve, int32_t& type, int32_t& line_type, int32_t& colour, float& width,
                        int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_CURVEERRORS ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  type = c->error_type;
  line_type = c->error_line_type;
  colour = c->error_colour;
  width = c->error_width;
}

void GS_SET_CURVEERRORS(int32_t curve, int32_t type, int32_t line_type, int32_t colour, float width,
                        int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_CURVEERRORS ";
  if (status_bad_on_entry(status, POSITION)) return;
  GS_CURVE* c = curve_entry(curve, POSITION, status);
  if (!c) return;
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  // The error type counts from 0, unlike the line type below, which counts from 1.
  if (type < 0 || type > 2) return status_fail(status, GS_BASE + 17, POSITION);
  if (line_type < 1 || line_type > 4) return status_fail(status, GS_BASE + 17, POSITION);
  if (!(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  c->error_type = type;
  c->error_line_type = line_type;
  c->error_colour = colour;
  c->error_width = width;
}

// One pair of flags serves all curves, so there is no curve number to check and only a bad status
// on entry stops the call. The flags are separate from each curve's own draw_errors.
void GS_INQ_ERRORBARS(bool& x_errors, bool& y_errors, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_ERRORBARS ")) return;
  x_errors = gs_store().x_error_bars;
  y_errors = gs_store().y_error_bars;
}

// Both flags are replaced together; to change one, read the pair with GS_INQ_ERRORBARS first and
// pass the other back.
void GS_SET_ERRORBARS(bool x_errors, bool y_errors, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_ERRORBARS ")) return;
  gs_store().x_error_bars = x_errors;
  gs_store().y_error_bars = y_errors;
}
