// The attribute store of the graphics system: every setting of pages, data
// regions, images, colours, menus, curves and graph parts, kept for the run.
// The rest of the program reads and changes it only through the GS_INQ_,
// GS_SET_ and GS_DEF_ routines; the graphics system's own drawing routines
// read it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

inline constexpr int32_t GS_MAX_CURVES = 40;
inline constexpr int32_t GS_MAX_LABELS = 40;
inline constexpr int32_t GS_MAX_ARROWS = 40;
inline constexpr int32_t GS_MAX_ATEXT_LINES = 256;
inline constexpr std::size_t GS_TEXT_LENGTH = 256;
inline constexpr int32_t GS_NUM_COLOURS = 15;

// A rectangle x_min, y_min, x_max, y_max in page or data coordinates.
struct GS_REGION {
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 1.0f;
  float y_max = 1.0f;

  bool operator==(const GS_REGION&) const = default;
  // Whether the two rectangles come within `gap` of each other: texts on
  // the page whose boxes are near are written one over or against the
  // other.
  bool near(const GS_REGION& other, float gap) const {
    return x_min < other.x_max + gap && x_max > other.x_min - gap && y_min < other.y_max + gap &&
           y_max > other.y_min - gap;
  }
};

// The colour-table style and the placement of the colour scale bar.
struct GS_LUT_STYLE {
  bool bar = true;              // the bar is drawn beside an image
  int32_t orientation = 0;      // 0 horizontal, 1 vertical
  float x_min = 0.1f;           // the bar's page rectangle
  float y_min = 0.2678933f;
  float x_max = 0.6071f;
  float y_max = 0.2928933f;
  int32_t table = 2;            // colour table 1 to 11
  int32_t levels = 0;           // number of colour levels
};

struct GS_RGB {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// A text style of the title and the axis labels.
struct GS_TEXT_STYLE {
  bool draw = true;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
};

// The line and tick style of the horizontal or the vertical axes.
struct GS_AXES_STYLE {
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t colour = 1;
  float large_tick = 0.01f;
  float small_tick = 0.005f;
  int32_t small_ticks = 9;
};

// The first large tick and the interval are kept in double precision, so
// that ticks computed for a narrow range keep their exact values.
struct GS_LARGE_TICKS {
  bool automatic = true;
  double start = 0.0;
  double interval = 1.0;
  int32_t number = 10;
};

// The style of the numbers of an axis.
struct GS_AXIS_ENUM {
  bool draw = true;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  int32_t field_length = 5;
  int32_t fraction_length = 2;
  bool shortening = true;
  bool constant_length = true;
};

struct GS_LINE_STYLE {
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t colour = 1;
};

struct GS_KEY {
  bool draw = false;
  GS_REGION region{0.1f, 0.05f, 0.6071067f, 0.2928933f};
  bool frame = true;
};

struct GS_KEY_STYLE {
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  int32_t frame_line_type = 1;
  float frame_width = 1.0f;
  int32_t frame_colour = 1;
};

struct GS_ATEXT_STYLE {
  bool draw = true;
  float x = 0.1f;
  float y = 0.2928933f;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  float line_spacing = 1.8f;
};

struct GS_ALABEL {
  bool data_coordinates = true;
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
};

struct GS_ALABEL_STYLE {
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  float angle = 0.0f;
};

struct GS_ARROW {
  bool data_coordinates = true;
  float head_x = 0.0f;
  float head_y = 0.0f;
  float tail_x = 0.0f;
  float tail_y = 0.0f;
};

struct GS_ARROW_STYLE {
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t line_colour = 1;
  int32_t head_style = 0;
  float head_length = 1.0f;
  float head_width = 1.0f;
  int32_t fill_colour = 1;
};

// The styles of one curve of a graph.
struct GS_CURVE {
  bool draw_line = true;
  bool draw_markers = false;
  bool draw_errors = true;
  int32_t marker_type = 2;
  int32_t marker_colour = 1;
  float marker_size = 1.0f;
  int32_t marker_line_width = 1;  // a whole number
  bool marker_fill = false;
  int32_t marker_fill_colour = 2;
  int32_t line_type = 1;
  int32_t line_colour = 1;
  float line_width = 1.0f;
  bool line_closed = false;
  int32_t interpolation = 0;
  int32_t error_type = 0;
  int32_t error_line_type = 1;
  int32_t error_colour = 1;
  float error_width = 1.0f;
};

// The three-dimensional view with the sines and cosines of its angles.
struct GS_3D_VIEW {
  std::array<float, 11> values{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10000.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  std::array<float, 8> derived{1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
};

struct GS_3D_STYLE {
  bool lines = false;
  int32_t line_colour = 5;
  float line_width = 1.0f;
  bool fill = true;
  bool fill_extra = true;
  int32_t fill_colour = 1;
};

inline constexpr int32_t GS_MAX_MENU_BOXES = 100;
inline constexpr int32_t GS_MAX_MENU_TITLES = 10;

// The boxes of the menu or box layout drawn last: a click is looked up
// here. Entries beyond the count keep old values and are never consulted.
struct GS_MENU_BOXES {
  GS_REGION region{};      // the region of the layout drawn last (page coordinates)
  int32_t count = 0;       // number of boxes, 0 to 100
  std::array<GS_REGION, GS_MAX_MENU_BOXES> boxes{};
  float depth = 0.0f;        // button depth of the menu drawn last
  float item_height = 0.0f;  // item text height of the menu drawn last
  int32_t num_titles = 0;    // title lines of the menu drawn last, for printing
  std::array<std::string, GS_MAX_MENU_TITLES> titles{};
};

// The areas of the parameter-entry form drawn last (page coordinates): a
// row of a variable is redrawn and a chooser drawn from them.
struct GS_FORM_LAYOUT {
  GS_REGION title{};
  GS_REGION buttons{};
  GS_REGION descriptions{};
  GS_REGION values{};
  GS_REGION change{};
  std::array<GS_REGION, 3> headings{};  // over descriptions, values and change
  GS_REGION prompt{};                   // the strip at the bottom
  float dy = 0.0f;                      // a hundred-and-fiftieth of the form height
  int32_t rows = 1;                     // the number of variables
};

// The choices of the form's choice variables 1 to 12: a count and up to 16
// texts each. The table starts empty.
struct GS_FORM_CHOICES {
  std::array<int32_t, 12> counts{};
  std::array<std::array<std::string, 16>, 12> choices{};
};

// The six buttons of the scroll bar drawn last.
struct GS_SCROLL_BAR_TABLE {
  GS_REGION region{};
  int32_t count = 0;
  std::array<GS_REGION, 10> buttons{};
};

// One list box of the file selection page as drawn last (page
// coordinates): where its rows are, how they are spaced and scrolled, and
// its scroll bars.
struct GS_SELECTION_LIST {
  GS_REGION text{};           // the region the rows are drawn in
  int32_t rows = 0;           // rows shown at once
  float text_height = 0.0f;
  float row_spacing = 0.0f;
  int32_t longest = 0;        // characters of the longest listed name
  int32_t first_row = 1;      // first row shown
  int32_t offset = 1;         // first character shown of each name
  bool v_bar = false;
  GS_REGION v_bar_region{};
  bool h_bar = false;
  GS_REGION h_bar_region{};
};

// The file selection page as drawn last: the selection reads it to tell
// what a click hit.
struct GS_SELECTION_LAYOUT {
  GS_REGION prompt{};
  GS_REGION directory{};
  GS_REGION up_dir{};
  GS_REGION update{};
  GS_REGION directory_list{};
  GS_REGION file_list{};  // the finish button when a directory is chosen
  GS_REGION buttons{};
  GS_REGION labels{};
  GS_REGION typed_name{};
  GS_SELECTION_LIST files{};
  GS_SELECTION_LIST directories{};
  float dx = 0.0f;
  float dy = 0.0f;
  float button_depth = 0.0f;        // of "UP DIR" and "UPDATE"
  float button_text_height = 0.0f;  // of "UP DIR" and "UPDATE"
  int32_t max_chars = 25;           // most characters of a name shown at once
  int32_t min_chars = 20;           // fewest characters the text size assumes
};

// What the file selection keeps from call to call: the directory last used
// for directory choices, input and output, the first file row shown for
// input and output, the file type and filter in force and the labels of the
// command buttons.
struct GS_FILE_SELECTION_STATE {
  std::array<std::string, 3> directories{};  // directory choice, input, output
  std::array<bool, 3> directory_set{};
  int32_t input_first_row = 1;
  int32_t output_first_row = 1;
  std::string file_type;
  int32_t num_types = 0;
  std::string filter;
  std::array<std::string, 6> labels{"(No file selected)", "Menu commands",   "on required file",
                                    "on file selection",  "<ALL PERMITTED>", "<NO FILTERING>"};
};

// What the keyboard style editors keep from one call to the next.
struct GS_EDITOR_MEMORY {
  int32_t general_colour = 1;  // the colour given to GS_INP_ACOLOURS last
  int32_t next_arrow = 1;      // offered by GS_INP_ARROWSTYLES
  int32_t next_label = 1;      // offered by GS_INP_ALABELSTYLES
  int32_t first_curve = 1;     // the range of GS_INP_CURVESTYLES
  int32_t last_curve = 1;
};

struct GS_ATTRIBUTE_STORE {
  // The graphics session.
  int32_t window_format = 0;
  int32_t colour_lower = 108;
  int32_t colour_upper = 210;
  bool form_print = false;
  bool menu_print = false;
  float reference_text_width = 0.0f;

  // Page regions, data regions and images.
  GS_REGION gui_region{0.0f, 0.0f, 0.7071f, 0.15f};
  GS_REGION message_region{0.0f, 0.0f, 0.7071f, 1.0f};
  GS_REGION menu_region{0.0f, 0.0f, 0.7071f, 0.15f};
  GS_REGION gpp{0.08f, 0.3928933f, 0.6271f, 0.92f};
  GS_REGION dgpp{0.08f, 0.3928933f, 0.6271f, 0.92f};
  // The page extent the page regions were last laid out for: a window
  // reshaped since has them laid out again before they are next used.
  float regions_x_extent = 0.7071f;
  float regions_y_extent = 1.0f;
  // The drawing surface's size when the page shape was last looked at: only
  // a surface of another size asks the window system for the page extent.
  int32_t shape_seen_width = -1;
  int32_t shape_seen_height = -1;
  bool dlut_drawn = false;
  GS_REGION dlut{1.0f, 1.0f, -1.0f, -1.0f};
  GS_REGION ddr{};
  std::array<bool, 4> auto_ddr{true, true, true, true};
  GS_REGION dddr{};
  // The value of one unit of the displayed data region's y (see
  // gs_set_dddr_y_unit).
  double dddr_y_unit = 1.0;
  GS_REGION idr{};
  int32_t image_scale_mode = 0;
  float image_scale_minimum = 0.0f;
  float image_scale_maximum = 1.0f;
  int32_t x_pixels = 1024;
  int32_t y_pixels = 512;
  bool image_aspect = true;
  int32_t mask_colour = 3;
  bool pixel_value_labels = true;

  // Colours.
  GS_LUT_STYLE lut_style{};
  std::array<GS_RGB, GS_NUM_COLOURS> colours{};
  std::array<int32_t, GS_NUM_COLOURS> colour_indices{};
  std::array<GS_RGB, 256> image_colour_table{};  // kept between colour-table builds
  bool background_fill = true;
  int32_t background_colour = 2;

  // Menus, message boxes and PostScript.
  std::array<int32_t, 8> menu_style{1, 5, 1, 6, 2, 1, 5, 1};
  std::array<int32_t, 4> menu_layout{0, 1, 40, 20};
  int32_t message_frame_colour = 2;
  int32_t message_background_colour = 5;
  int32_t message_panel_colour = 2;
  int32_t message_font = 1;
  int32_t message_text_colour = 1;
  bool message_auto_size = true;
  float message_text_height = 0.0166667f;
  float message_expansion = 1.0f;
  float message_spacing = 0.0f;
  float message_pitch = 1.8f;
  bool postscript_colour = true;
  bool postscript_file_open = false;

  // The boxes of the interface drawn last, the scroll bar drawn last, the
  // file a message box saved its text to last, and the last answer of the
  // keyboard colour question.
  GS_MENU_BOXES menu_boxes{};
  GS_SCROLL_BAR_TABLE scroll_bar{};
  GS_FORM_LAYOUT form_layout{};
  GS_FORM_CHOICES form_choices{};
  std::string message_file = "help.txt";
  std::string colour_answer = std::string(10, ' ');
  GS_SELECTION_LAYOUT selection_layout{};
  GS_FILE_SELECTION_STATE file_selection{};
  // Coordinate input refines each click by a second click in an enlarged
  // block of pixels; chosen with the input's switch button.
  bool two_click = false;

  // Three-dimensional plots.
  GS_3D_VIEW view_3d{};
  GS_3D_STYLE style_3d{};
  bool surface_low_image = false;
  bool surface_top_image = false;
  std::array<bool, 3> axes_3d{false, false, false};
  // Width and height scale of the stroke-vector characters (world units);
  // zero until a caller sets them.
  float char_x_scale = 0.0f;
  float char_y_scale = 0.0f;

  // Curves.
  std::array<GS_CURVE, GS_MAX_CURVES> curves{};
  bool x_error_bars = true;
  bool y_error_bars = true;

  // Graph styles.
  std::array<float, 5> graph_layout{0.013f, 0.013f, 0.045f, 0.045f, 0.045f};
  GS_TEXT_STYLE title_style{};
  GS_TEXT_STYLE xlabel_style{};
  GS_TEXT_STYLE ylabel_style{};
  int32_t ylabel_orientation = 1;
  // How far left of the graph's page region the numbers of its left y axis
  // reach (page units), and that region: the y label stands clear of them.
  GS_REGION y_numbers_page{};
  float y_numbers_reach = 0.0f;
  // How far below the graph's page region the numbers of its bottom x axis
  // reach, and that region: the x label stands clear of them.
  GS_REGION x_numbers_page{};
  float x_numbers_reach = 0.0f;
  // How far above that region the numbers of its top x axis reach: the
  // title stands over them.
  float x_numbers_above = 0.0f;
  // While a frame's axes are drawn, the boxes its x numbers ink (page
  // units): its y numbers give way to them where two axes meet at a corner.
  bool frame_axes_drawn = false;
  std::vector<GS_REGION> x_number_inks;
  // The value of one unit of a frame's x and y data (see GsFrameUnit).
  double frame_x_unit = 1.0;
  double frame_y_unit = 1.0;
  GS_AXES_STYLE haxes_style{};
  GS_AXES_STYLE vaxes_style{};
  bool x_axis_linear = true;
  bool y_axis_linear = true;
  bool x_data_linear = true;
  bool y_data_linear = true;
  int32_t x_axes_style = 0;
  int32_t y_axes_style = 0;
  std::array<bool, 4> frame_style{false, true, false, true};
  GS_LARGE_TICKS x_ticks{};
  GS_LARGE_TICKS y_ticks{};
  GS_AXIS_ENUM x_enum{};
  GS_AXIS_ENUM y_enum{};
  std::array<bool, 4> grid{false, false, false, false};
  GS_LINE_STYLE hcoarse_grid{4, 1.0f, 1};
  GS_LINE_STYLE vcoarse_grid{4, 1.0f, 1};
  GS_LINE_STYLE hfine_grid{3, 1.0f, 1};
  GS_LINE_STYLE vfine_grid{3, 1.0f, 1};
  GS_KEY key{};
  GS_KEY_STYLE key_style{};
  std::array<std::string, GS_MAX_CURVES> key_labels{};
  int32_t atext_count = 0;
  std::array<std::string, GS_MAX_ATEXT_LINES> atext{};
  GS_ATEXT_STYLE atext_style{};
  int32_t num_labels = 0;
  std::array<GS_ALABEL, GS_MAX_LABELS> labels{};
  std::array<GS_ALABEL_STYLE, GS_MAX_LABELS> label_styles{};
  int32_t num_arrows = 0;
  std::array<GS_ARROW, GS_MAX_ARROWS> arrows{};
  std::array<GS_ARROW_STYLE, GS_MAX_ARROWS> arrow_styles{};

  // The keyboard style editors.
  GS_EDITOR_MEMORY editor_memory{};
};

// The store of this run.
GS_ATTRIBUTE_STORE& gs_store();

// For tests: the store back to its state at the start of a run.
void gs_store_reset_for_tests();

// A text cut to the store's text length.
std::string gs_store_text(std::string_view text);

}  // namespace talvo
