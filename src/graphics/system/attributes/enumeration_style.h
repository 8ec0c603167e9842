// The enumeration style of an axis (the numbers beside its large ticks) as
// one value, read from the attribute store.
#pragma once

#include <cstdint>

namespace talvo {

struct GS_ENUM_STYLE {
  bool draw = false;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  int32_t field_length = 5;
  int32_t fraction_length = 2;
  bool shortening = true;
  bool constant_length = true;
  // The value of one data unit along the axis: its numbers are written
  // from the data times the unit.
  double unit = 1.0;
};

// The X-axis style (x_axis true) or the Y-axis style.
GS_ENUM_STYLE gs_enum_style(bool x_axis, int32_t& status);

// The same for the numbers of a graph frame's bottom (x_axis) or left and
// right axes, with the unit of its data on that axis in force (see
// GsFrameUnit).
GS_ENUM_STYLE gs_frame_enum_style(bool x_axis, int32_t& status);

// The unit in force along the axis (x_axis, else y); 1 outside such plots.
// Large ticks set by the user or kept from the last plot are data values:
// a frame in units places them divided by it.
double gs_frame_unit(bool x_axis);

// While it lives the data of graph frames along one axis (x_axis, else y)
// are values divided by `unit`: a plot or colour bar whose values single
// precision cannot draw with the page round them is drawn in units of a
// power of ten of them, and its frame's numbers read the values. The unit
// in force before is put back when it ends.
class GsFrameUnit {
 public:
  GsFrameUnit(bool x_axis, double unit);
  ~GsFrameUnit();
  GsFrameUnit(const GsFrameUnit&) = delete;
  GsFrameUnit& operator=(const GsFrameUnit&) = delete;

 private:
  double& slot_;  // the store's unit of that axis
  double kept_;
};

}  // namespace talvo
