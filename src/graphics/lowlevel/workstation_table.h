// The state of the Plain Graphics library: the workstation table, the
// current transformation, the colour table and the output attributes. One
// record for the whole run, set up by PG_OPEN.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace talvo {

// Device types given to PG_OPEN_WK.
inline constexpr int32_t PG_DEVICE_WINDOW_PLACED = 10;
inline constexpr int32_t PG_DEVICE_WINDOW_PORTRAIT = 11;
inline constexpr int32_t PG_DEVICE_WINDOW_LANDSCAPE = 12;
inline constexpr int32_t PG_DEVICE_PS_COLOUR_PORTRAIT = 21;
inline constexpr int32_t PG_DEVICE_PS_COLOUR_LANDSCAPE = 22;
inline constexpr int32_t PG_DEVICE_PS_GREY_PORTRAIT = 23;
inline constexpr int32_t PG_DEVICE_PS_GREY_LANDSCAPE = 24;

// Driver classes.
inline constexpr int32_t PG_CLASS_WINDOW = 10;
inline constexpr int32_t PG_CLASS_POSTSCRIPT = 20;

// Workstation states.
inline constexpr int32_t PG_WS_FREE = 0;
inline constexpr int32_t PG_WS_OPEN = 1;
inline constexpr int32_t PG_WS_ACTIVE = 2;

inline constexpr int PG_MAX_WORKSTATIONS = 10;

// A status of the library: the module base plus the error class.
inline constexpr int32_t PG_BAD_VALUE = 130001;
inline constexpr int32_t PG_EMPTY_COLOUR_TABLE = 130002;
inline constexpr int32_t PG_TOO_MANY_VERTICES = 130009;
inline constexpr int32_t PG_BAD_X_RANGE = 130013;
inline constexpr int32_t PG_BAD_Y_RANGE = 130014;
inline constexpr int32_t PG_BAD_ARGUMENT = 130017;
inline constexpr int32_t PG_BAD_IMAGE = 130018;
inline constexpr int32_t PG_BAD_ATTRIBUTE = 130021;
inline constexpr int32_t PG_ANGLE_REFUSED = 131002;
inline constexpr int32_t PG_BAD_LOG_RANGE = 131004;
inline constexpr int32_t PG_NOTHING_SAVED = 131007;
inline constexpr int32_t PG_WINDOW_NOT_OPENED = 132001;
inline constexpr int32_t PG_NO_FREE_SLOT = 132002;
inline constexpr int32_t PG_DRIVER_FAILED = 139999;

struct PG_WORKSTATION_SLOT {
  int32_t id = 0;
  int32_t connection = 0;
  int32_t device_type = 0;
  int32_t driver_class = 0;
  int32_t state = PG_WS_FREE;
  float x_extent = 0.0f;
  float y_extent = 0.0f;
};

struct PG_COLOUR {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// Four reals of a window, viewport or rectangle: x_min, y_min, x_max, y_max.
struct PG_BOX {
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
};

struct PG_WORKSTATION_TABLE {
  int32_t open = 0;
  int32_t count = 0;
  std::array<PG_WORKSTATION_SLOT, PG_MAX_WORKSTATIONS> slots{};
  int32_t window_count = 0;
  int32_t postscript_count = 0;
  int32_t window_x = 0;
  int32_t window_y = 0;
  int32_t window_width = 500;
  int32_t window_height = 707;
  PG_BOX data_window{0.0f, 0.0f, 0.7071f, 1.0f};
  PG_BOX viewport{0.0f, 0.0f, 0.7071f, 1.0f};
  PG_BOX clip_window{0.0f, 0.0f, 0.7071f, 1.0f};
  // Clipping as PG_CLIP last set it, with the page rectangle it clips to.
  bool clipping = false;
  PG_BOX clipped_to{0.0f, 0.0f, 0.7071f, 1.0f};
  std::array<PG_COLOUR, 256> colours{};
  int32_t device_first = 0;
  int32_t device_last = 255;
  int32_t image_first = 8;
  int32_t image_last = 255;
  int32_t lower_colours = 108;
  int32_t upper_colours = 256;
  int32_t resolution = 600;
  bool log_z = false;
  bool raster_mode = false;
  int32_t raster_scale = 707;
  float raster_x_offset = 0.0f;
  float raster_y_offset = 0.0f;
  float raster_x_scale = 707.0f;
  float raster_y_scale = 707.0f;
  int32_t raster_nx = 0;
  int32_t raster_ny = 0;
  int32_t raster_fill_colour = 0;
  bool raster_origin = false;
  // The memory raster of raster mode: raster_nx by raster_ny colour indices,
  // the column fastest; it holds elements only while raster mode is on.
  std::vector<uint8_t> raster;
  int32_t line_colour = 1;
  int32_t line_type = 1;
  float line_width = 1.0f;
  int32_t marker_type = 2;
  int32_t marker_colour = 2;
  float marker_scale = 1.0f;
  float marker_width = 1.0f;
  int32_t fill_colour = 2;
  int32_t text_font = 1;
  int32_t text_colour = 2;
  float text_height = 0.0f;
  int32_t text_h_align = 0;
  int32_t text_v_align = 0;
  float text_angle = 0.0f;
  // Transformation saved by PG_UNITYTRANSFORM; it survives PG_OPEN.
  bool unity_saved = false;
  PG_BOX saved_data_window{};
  PG_BOX saved_viewport{};
};

// The one table of the run.
PG_WORKSTATION_TABLE& pg_table();

// For tests: the table as at program start.
void pg_table_reset_for_tests();

// Slot number (0-based) of the first of slots 1 to count with this id, or -1.
int pg_find_slot(int32_t id);

// pg_find_slot, with the "unknown" message of the routine when it finds none
// (in a run with a window).
int pg_known_slot(int32_t id, const char* routine);

// The page extent of a window workstation follows the window's client size,
// the longer side 1.0; it stays as it was when the driver knows no size.
void pg_refresh_extent(PG_WORKSTATION_SLOT& slot);

// True when the box is empty or reversed on an axis, after failing the
// status with PG_BAD_X_RANGE or PG_BAD_Y_RANGE at the position.
bool pg_ranges_bad(float x_min, float y_min, float x_max, float y_max, const char* position, int32_t& status);

// Marks the run as one without a graphics window (see PG_STATE::windowless).
void pg_set_windowless(bool windowless);

// Writes a message line of the library; the caller's status is not touched.
void pg_message(std::string_view text);

// The message of a routine that needs the library open.
void pg_not_open_message(const char* routine);

// True when the library is open; otherwise writes the message of the routine
// that needs it open (in a run with a window).
bool pg_library_open(const char* routine);

// The page extent of the window (workstation 1) while the library is open,
// otherwise that of an A4 portrait page (0.7071 by 1.0).
void pg_window_page_extent(float& x_extent, float& y_extent, int32_t& status);
// The same as last found, without asking the window system (no round trip
// to the display server): for layouts worked out on every drawing.
void pg_kept_page_extent(float& x_extent, float& y_extent, int32_t& status);
// The size in pixels of the window's drawing surface as the driver holds it
// (no round trip): false when the library is closed or the driver keeps none.
bool pg_window_surface_size(int32_t& width, int32_t& height);
// Sets the routine that draws the page shown afresh when the window is
// resized while the program waits for a typed line or a pause (nullptr:
// none, the page is drawn again from what drew it); it returns false when
// it drew nothing. Nothing happens without a window driver.
void pg_set_page_painter(bool (*painter)());
// The drawings and clears of the window so far (none known without a
// window driver): unchanged while the page shown stays as it is.
std::optional<std::size_t> pg_page_drawings();

}  // namespace talvo
