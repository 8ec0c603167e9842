// Stand-ins for the graphics attribute store, which the start-up settings
// hand the display defaults to. Each stand-in keeps the values it is given
// (or hands back the ones it keeps) in the main program's state and warns
// that the graphics system is not available in this version.
#pragma once

#include <array>
#include <cstdint>

namespace talvo {

// What the stand-ins keep, with the values the graphics system starts with.
struct graphics_interim_store {
  std::array<int32_t, 8> lut_style{};        // word 7 is the colour table number
  int32_t colours_loaded = 0;                // times the colour table was loaded
  std::array<bool, 3> curve_1_style{};       // style flags of curve 1
  bool curve_1_set = false;
  int32_t image_scale_mode = 0;
  float image_scale_minimum = 0.0f;
  float image_scale_maximum = 1.0f;
  std::array<bool, 4> auto_ddr{true, true, true, true};  // x min, y min, x max, y max
  std::array<float, 4> ddr{0.0f, 0.0f, 1.0f, 1.0f};     // x min, y min, x max, y max
  bool log_z_scaling = false;
  bool x_linear = true;
  bool y_linear = true;
};

namespace interim {

void GS_INQLUTSTYLE(std::array<int32_t, 8>& style, int32_t& status);
void GS_SET_LUTSTYLE(const std::array<int32_t, 8>& style, int32_t& status);
void GS_COLOURS(int32_t& status);
void GS_SET_CURVESTYLE(int32_t curve, bool flag_1, bool flag_2, bool flag_3, int32_t& status);
void GS_SET_IMAGESCALE(int32_t mode, float minimum, float maximum, int32_t& status);
void GS_INQ_AUTODDR(bool& x_min, bool& y_min, bool& x_max, bool& y_max, int32_t& status);
void GS_SET_AUTODDR(bool x_min, bool y_min, bool x_max, bool y_max, int32_t& status);
void GS_INQ_DDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_DDR(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void GS_INQ_DATALOGLIN(bool& x_linear, bool& y_linear, int32_t& status);
void GS_SET_DATALOGLIN(bool x_linear, bool y_linear, int32_t& status);
void PG_SET_LOGZSCALING(bool logarithmic, int32_t& status);

}  // namespace interim
}  // namespace talvo
