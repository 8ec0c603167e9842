#include "graphics/system/graphs/axis_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/number_stride.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/page_units.h"
#include "graphics/system/attributes/enumeration_style.h"

using namespace talvo;

namespace {

// Numbers are formed in a text of this many characters.
constexpr int NUMBER_TEXT_LENGTH = 40;
// One sixtieth of a page unit: character height scale factors count in it.
constexpr float SIXTIETH = 0.0166667f;

// The count of characters after the decimal point (0 without a point).
int32_t fraction_digits(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int32_t>(text.size() - point - 1);
}

// The character height of the numbers in data units: across a horizontal
// axis, so through the y scaling of the current transform.
float height_in_data_units(float scale_factor, int32_t& status) {
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  return scale_factor * SIXTIETH / y_scale;
}

// The numbers of a left y axis or a bottom x axis start afresh: none
// reaches out yet.
void start_reach(bool x_axis, bool negative_side, int32_t& status) {
  if (!negative_side) return;
  GS_ATTRIBUTE_STORE& store = gs_store();
  GS_REGION& page = x_axis ? store.x_numbers_page : store.y_numbers_page;
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  (x_axis ? store.x_numbers_reach : store.y_numbers_reach) = 0.0f;
  if (x_axis) store.x_numbers_above = 0.0f;
}

// Across its line a number's digits ink its cell from the baseline, a fifth
// of the cell over the cell's foot, to a quarter under the cell's top.
constexpr float DIGITS_FOOT = 0.2f;
constexpr float DIGITS_TOP = 0.75f;

// The box (page units) a number inks, its room centred on `centre` along
// the axis and anchored `across` it as the axis aligns its numbers: an x
// number hangs from the anchor below the frame and stands on it above; a y
// number, centred on its tick, ends at the anchor left of the frame and
// starts there right of it.
GS_REGION number_ink(bool x_axis, bool negative_side, float centre, float across, const GS_TEXT_ROOM& room) {
  if (x_axis) {
    const float foot = negative_side ? across - room.cell : across - DIGITS_FOOT * room.cell;
    return {centre - 0.5f * room.width, foot + DIGITS_FOOT * room.cell, centre + 0.5f * room.width,
            foot + DIGITS_TOP * room.cell};
  }
  const float foot = centre - 0.5f * room.cell;
  return {negative_side ? across - room.width : across, foot + DIGITS_FOOT * room.cell,
          negative_side ? across : across + room.width, foot + DIGITS_TOP * room.cell};
}

// The room a number takes along its axis (page units): along a horizontal
// axis its width, along a vertical one its cell; half a cell to keep clear
// on either side; and the box its digits ink.
struct NumberBox {
  float low = 0.0f;
  float high = 0.0f;
  float gap = 0.0f;
  GS_TEXT_ROOM room;
  GS_REGION ink;
  bool upright = false;
};

// The box of a number of that room centred on `centre` along its axis and
// anchored `across` it (see number_ink).
NumberBox number_box(bool x_axis, bool negative_side, float centre, float across, const GS_TEXT_ROOM& room) {
  NumberBox box;
  box.room = room;
  const float half = 0.5f * (x_axis ? room.width : room.cell);
  box.low = centre - half;
  box.high = centre + half;
  box.gap = 0.5f * room.cell;
  box.ink = number_ink(x_axis, negative_side, centre, across, room);
  box.upright = !x_axis;
  return box;
}

// Whether two numbers stand clear of each other along the axis, half a
// cell apart: their widths along a horizontal axis, along an upright one
// the heights their digits ink (the blank foot and top of a cell are room
// a neighbour may share).
bool boxes_apart(const NumberBox& a, const NumberBox& b) {
  const float gap = std::max(a.gap, b.gap);
  const float a_low = a.upright ? a.ink.y_min : a.low;
  const float a_high = a.upright ? a.ink.y_max : a.high;
  const float b_low = b.upright ? b.ink.y_min : b.low;
  const float b_high = b.upright ? b.ink.y_max : b.high;
  return a_low >= b_high + gap || a_high <= b_low - gap;
}

// An x number written on the page region: its ink, in a frame's axes, and
// for the top axis how far over the region it reaches.
void note_x_ink(bool negative_side, const GS_REGION& page, const GS_REGION& ink) {
  GS_ATTRIBUTE_STORE& store = gs_store();
  if (!(page == store.x_numbers_page)) return;
  if (store.frame_axes_drawn) store.x_number_inks.push_back(ink);
  if (!negative_side) store.x_numbers_above = std::max(store.x_numbers_above, ink.y_max - page.y_max);
}

// Whether a y number's ink on the page region would come within a tenth of
// its cell of the ink of an x number of the same frame: where two axes meet
// at a corner of the frame the y axis's end number gives way to the x
// axis's.
bool meets_x_numbers(const GS_REGION& page, const GS_REGION& ink, float cell) {
  const GS_ATTRIBUTE_STORE& store = gs_store();
  if (!store.frame_axes_drawn || !(page == store.x_numbers_page)) return false;
  return std::any_of(store.x_number_inks.begin(), store.x_number_inks.end(),
                     [&](const GS_REGION& x) { return ink.near(x, 0.1f * cell); });
}

// A number written at the page position `across` a left y axis (right-
// aligned) or a bottom x axis (its top there), taking that room: how far
// left of or below the page region it reaches.
void note_reach(bool x_axis, bool negative_side, float across, const GS_TEXT_ROOM& room) {
  if (!negative_side) return;
  GS_ATTRIBUTE_STORE& store = gs_store();
  if (x_axis) {
    const float bottom = across - room.cell;
    store.x_numbers_reach = std::max(store.x_numbers_reach, store.x_numbers_page.y_min - bottom);
    return;
  }
  const float left = across - room.width;
  store.y_numbers_reach = std::max(store.y_numbers_reach, store.y_numbers_page.x_min - left);
}

// Whether the single-precision data value `data` along the x (x_axis) or y
// axis of the transformation in force stands at the page position to within
// a twentieth of 1/60 page unit: else a text meant for that page position is
// written in page units.
bool page_position_holds(bool x_axis, float page, float data, int32_t& status) {
  return std::isfinite(data) && std::fabs(PG_WC2PC(x_axis, data, status) - page) <= 0.05f * SIXTIETH;
}

// The number 10 to the power of the exponent. An exponent that is, to
// single precision, the logarithm of a whole multiple of a power of ten (a
// decade of a logarithmic axis, or one of its marks 2 to 9 times a decade)
// gives that multiple exactly: the rounding of the logarithm would
// otherwise show as digits (20000.01 for 2 x 10^4).
double power_of_ten_number(float exponent) {
  const double value = std::pow(10.0, static_cast<double>(exponent));
  const double power = std::pow(10.0, std::floor(static_cast<double>(exponent)));
  const double mantissa = value / power;
  const double whole = std::round(mantissa);
  return std::fabs(mantissa - whole) <= 1.0e-5 * mantissa ? whole * power : value;
}

}  // namespace

GS_TEXT_ROOM talvo::gs_text_room(std::string_view text, float page_height, int32_t& status) {
  GS_TEXT_ROOM room;
  pg_text_room(text, page_height, room.width, room.cell, status);
  return room;
}

std::string talvo::gs_power_of_ten_text(int32_t mode, bool multiplication_sign, float exponent, int32_t& status) {
  bool fitted = false;
  std::string number;
  if (mode == 1) {
    IO_VTOC(exponent, 5, 1, false, true, false, fitted, number, 5, status);
    return std::string(multiplication_sign ? "*10" : "10") + "E" + number;
  }
  const float value = static_cast<float>(power_of_ten_number(exponent));
  // The converter writes a magnitude below 1E-31 in the fixed form, as 0:
  // such a mark is written from its value 1E20 times larger, with its
  // exponent taken back down, so 1E-33 reads "1.E-33" as 1E-30 reads "1.E-30".
  constexpr int32_t kLift = 20;
  const bool tiny = value > 0.0f && value < 1.0e-31f;
  IO_VTOC(tiny ? value * 1.0e20f : value, 8, 2, false, true, true, fitted, number, 10, status);
  const std::size_t e = number.find('E');
  if (tiny && e != std::string::npos)
    number = number.substr(0, e + 1) + std::to_string(std::stoi(number.substr(e + 1)) - kLift);
  return number;
}

void GS_CAL_ENUMFIELD(float start, float interval, int32_t fraction_length, int32_t& digits, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_ENUMFIELD ";
  if (status_bad_on_entry(status, POSITION)) return;
  digits = 0;
  for (const float value : {start, interval}) {
    bool fitted = false;
    std::string text;
    IO_VTOC(value, NUMBER_TEXT_LENGTH, fraction_length, false, true, false, fitted, text, NUMBER_TEXT_LENGTH, status);
    if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
    const int32_t count = fraction_digits(text);
    if (count > digits) digits = count;
  }
}

void GS_EXPONT(float x, float y, int32_t mode, int32_t horizontal, int32_t vertical, bool multiplication_sign,
               float exponent, float char_height, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_EXPONT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if ((mode != 1 && mode != 2) || !(exponent >= -99.0f && exponent <= 99.0f))
    return status_fail(status, GS_BASE + 17, POSITION);
  if (!(char_height > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  PG_TEXTHEIGHT(char_height, status);
  PG_TEXTALIGNMENT(horizontal, vertical, status);
  const std::string text = gs_power_of_ten_text(mode, multiplication_sign, exponent, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  PG_TEXT(x, y, text, status);
}

namespace {

// The numbers of a linear axis as GS_LINAXENUM lays them out: written when
// `write` is true, else only counted. The count of numbers written.
int32_t linear_numbers(bool x_axis, double start, double interval, int32_t number, double position, bool negative_side,
                       bool write, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINAXENUM ";
  const GS_ENUM_STYLE style = gs_frame_enum_style(x_axis, status);
  GS_REGION page{};
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  if (!(style.height > 0.001f)) {
    if (write) console_write("ERROR: GS_LINAXENUM: scale_factor_char= " + format_g(style.height, 14, 7), true);
    return 0;
  }
  if (write) start_reach(x_axis, negative_side, status);
  if (!style.draw) return 0;
  const float char_height = height_in_data_units(style.height, status);

  int32_t horizontal = 2;
  int32_t vertical = negative_side ? 1 : 4;
  if (!x_axis) {
    horizontal = negative_side ? 3 : 1;
    vertical = 6;
  }
  GS_TEXTSTYLE(style.font, style.colour, char_height, style.width, style.spacing, 3, horizontal, vertical, 0.0f, 1.0f,
               status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(POSITION);
    return 0;
  }

  const GS_TICKS ticks{start, interval, number};
  // On an axis too narrow for single precision to hold its tick values the
  // numbers are written on the page from their double values.
  float window[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  PG_INQ_DATAWINDOW(window[0], window[1], window[2], window[3], status);
  // Across the axis, the page position of the numbers from the position's
  // double value; where single precision cannot hold it (a gap of less
  // than a few steps of values near 1E8), they are written in page units.
  const float across = gs_page_position(!x_axis, position, status);
  const bool on_page_units = (x_axis ? gs_axis_needs_page_units(window[0], window[2])
                                     : gs_axis_needs_page_units(window[1], window[3])) ||
                             !page_position_holds(!x_axis, across, static_cast<float>(position), status);

  // Every tick's number is written where each stands clear of the next by
  // half a character; else the numbers of every k-th tick, at an even step
  // (see number_stride.h), each with the digits that step needs. A number
  // that would reach to the page's edge or beyond gives way at an end of
  // the axis where it would crowd its neighbour; a y number that would meet
  // an x number at a corner of the frame is left out at an end, so the
  // stride stays even. Along a horizontal axis a box is the number's width,
  // along a vertical one its cell (the height its digits ink where two
  // numbers are told apart); both in page units, as the active workstations
  // draw them now.
  const float page_height = style.height * SIXTIETH;
  using Box = NumberBox;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_kept_page_extent(x_extent, y_extent, status);
  const float extent = x_axis ? x_extent : y_extent;
  GS_LINEAR_NUMBERS numbers;
  std::vector<Box> boxes;
  GS_STRIDE_LAYOUT layout;
  GS_STRIDE stride;
  layout.lay_out = [&](const GS_STRIDE& s) {
    stride = s;
    boxes.assign(static_cast<std::size_t>(s.count), Box{});
    gs_axis_numbers(style, ticks.at(s.first), s.every * interval, s.count, numbers, status);
    for (int32_t j = 0; j < s.count && status == STATUS_GOOD; ++j) {
      const std::string& text = numbers.texts[static_cast<std::size_t>(j)];
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      const float centre = gs_page_position(x_axis, ticks.at(s.tick(j)), status);
      boxes[static_cast<std::size_t>(j)] =
          number_box(x_axis, negative_side, centre, across, gs_text_room(text, page_height, status));
    }
  };
  layout.fit = [&](int32_t j) {
    const Box& b = boxes[static_cast<std::size_t>(j)];
    if (numbers.texts[static_cast<std::size_t>(j)].find_first_not_of(' ') == std::string::npos)
      return GS_NUMBER_FIT::blank;
    if (!x_axis && meets_x_numbers(page, b.ink, b.room.cell)) return GS_NUMBER_FIT::left_out;
    if (b.low < GS_PAGE_EDGE_ROOM || b.high > extent - GS_PAGE_EDGE_ROOM) return GS_NUMBER_FIT::gives_way;
    return GS_NUMBER_FIT::fits;
  };
  layout.apart = [&](int32_t i, int32_t j) {
    return boxes_apart(boxes[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(j)]);
  };
  std::vector<int32_t> chosen;
  gs_even_numbers(start, interval, number, layout, chosen, status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(POSITION);
    return 0;
  }
  const int32_t count = static_cast<int32_t>(chosen.size());
  if (!write) return count;
  int32_t written = -1;
  for (const int32_t j : chosen) {
    if (status != STATUS_GOOD) break;
    written = j;
    const double value = ticks.at(stride.tick(j));
    const std::string& text = numbers.texts[static_cast<std::size_t>(j)];
    if (on_page_units) {
      const GsPageUnits units(status);
      if (x_axis)
        PG_TEXT(units.x(value), units.y(position), text, status);
      else
        PG_TEXT(units.x(position), units.y(value), text, status);
    } else {
      if (x_axis)
        PG_TEXT(static_cast<float>(value), static_cast<float>(position), text, status);
      else
        PG_TEXT(static_cast<float>(position), static_cast<float>(value), text, status);
    }
    note_reach(x_axis, negative_side, across, boxes[static_cast<std::size_t>(j)].room);
    if (x_axis) note_x_ink(negative_side, page, boxes[static_cast<std::size_t>(j)].ink);
  }
  if (!numbers.factor_label) return count;
  const int32_t exponent = real_to_nearest_int(std::log10(numbers.scale));
  // The power-of-ten label starts 0.01 beyond the axis's far end, and
  // further where the last number would come within half a character of
  // it: in a small window, whose characters take more of the page, the
  // number's cell reaches across to the label. A page without room for
  // both keeps the label inside it.
  float beyond = 0.01f;
  if (written >= 0) {
    const Box& box = boxes[static_cast<std::size_t>(written)];
    const GS_TEXT_ROOM label = gs_text_room(gs_power_of_ten_text(1, true, static_cast<float>(exponent), status),
                                            page_height, status);
    // Across the axis: the number from its anchor, the label about its
    // baseline.
    float number_low = 0.0f;
    float number_high = 0.0f;
    float label_low = 0.0f;
    float label_high = 0.0f;
    if (x_axis) {
      number_low = negative_side ? across - box.room.cell : across - 0.25f * box.room.cell;
      number_high = negative_side ? across : across + 0.75f * box.room.cell;
      label_low = page.y_min - 0.05f - 0.25f * label.cell;
      label_high = page.y_min - 0.05f + 0.75f * label.cell;
    } else {
      number_low = negative_side ? across - box.room.width : across;
      number_high = negative_side ? across : across + box.room.width;
      label_low = page.x_min - 0.05f;
      label_high = page.x_min - 0.05f + label.width;
    }
    const bool facing = label_low < number_high + box.gap && label_high > number_low - box.gap;
    // Never so far that the label would reach the page's edge or the menu
    // strip beside it, where the page has no room for both.
    const GS_REGION edges = gs_menu_strip_edges(page, x_extent, y_extent, status);
    const float room = x_axis ? edges.x_max - GS_PAGE_EDGE_ROOM - label.width - page.x_max
                              : y_extent - GS_PAGE_EDGE_ROOM - label.cell - page.y_max;
    if (facing) beyond = std::max(beyond, std::min(room, box.high + box.gap - (x_axis ? page.x_max : page.y_max)));
  }
  const float page_x = x_axis ? page.x_max + beyond : page.x_min - 0.05f;
  const float page_y = x_axis ? page.y_min - 0.05f : page.y_max + beyond;
  const float x = PG_PC2WC(true, page_x, status);
  const float y = PG_PC2WC(false, page_y, status);
  if (page_position_holds(true, page_x, x, status) && page_position_holds(false, page_y, y, status)) {
    GS_EXPONT(x, y, 1, 1, 4, true, static_cast<float>(exponent), char_height, status);
    return count;
  }
  // Beyond an axis that reaches the largest value the label's place has no
  // data coordinate, and beside a range of few single-precision steps its
  // data coordinate is not where it stands: it is written in page units.
  PG_UNITYTRANSFORM(true, status);
  GS_EXPONT(page_x, page_y, 1, 1, 4, true, static_cast<float>(exponent), page_height, status);
  PG_UNITYTRANSFORM(false, status);
  return count;
}

}  // namespace

int32_t talvo::gs_linear_numbers_count(bool x_axis, double start, double interval, int32_t number, double position,
                                       bool negative_side, int32_t& status) {
  if (status != STATUS_GOOD || number < 0) return 0;
  return linear_numbers(x_axis, start, interval, number, position, negative_side, false, status);
}

void GS_LINAXENUM(bool x_axis, double start, double interval, int32_t number, double position, bool negative_side,
                  int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINAXENUM ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (number < 0) return status_fail(status, GS_BASE + 17, POSITION);
  linear_numbers(x_axis, start, interval, number, position, negative_side, true, status);
}

std::vector<talvo::GS_LOG_POSITION> talvo::gs_log_positions(float lo, float hi) {
  std::vector<GS_LOG_POSITION> positions;
  int32_t first = 0;
  int32_t last = 0;
  gs_log_decades(lo, hi, 0.9999, first, last);
  for (int32_t d = first; d <= last; ++d) positions.push_back({static_cast<float>(d), 1});
  if (last - first > 2) return positions;
  for (int32_t d = first - 1; d <= last + 1; ++d)
    for (int32_t k = 2; k <= 9; ++k) {
      const float value = static_cast<float>(d) + GS_LOG_MULTIPLES[k - 2];
      if (value >= lo && value <= hi) positions.push_back({value, k});
    }
  return positions;
}

void GS_ALOGAXENUM(bool x_axis, int32_t label_mode, float axis_min, float axis_max, float position,
                   bool negative_side, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ALOGAXENUM ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(axis_min < axis_max)) return status_fail(status, GS_BASE + 21, POSITION);
  const GS_ENUM_STYLE style = gs_enum_style(x_axis, status);
  const float char_height = height_in_data_units(style.height, status);
  start_reach(x_axis, negative_side, status);
  if (!style.draw) return;

  int32_t horizontal = 2;
  int32_t vertical = negative_side ? 1 : 4;
  if (!x_axis) {
    horizontal = negative_side ? 3 : 1;
    vertical = 3;
  }
  GS_TEXTSTYLE(style.font, style.colour, char_height, style.width, style.spacing, 3, horizontal, vertical, 0.0f, 1.0f,
               status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  // A number whose box along the axis would come within half a character
  // of the box of one already written is left out, so crowded positions
  // never print numbers over or against each other. A y number that would
  // meet an x number at a corner of the frame is left out too. Boxes as
  // for a linear axis.
  const float page_height = style.height * SIXTIETH;
  GS_REGION page{};
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  const float across = PG_WC2PC(!x_axis, position, status);
  using Box = NumberBox;
  const auto box_of = [&](float exponent) {
    const float centre = PG_WC2PC(x_axis, exponent, status);
    return number_box(x_axis, negative_side, centre, across,
                      gs_text_room(gs_power_of_ten_text(label_mode, false, exponent, status), page_height, status));
  };
  std::vector<Box> written;
  const auto fits = [&](const Box& b) {
    if (!x_axis && meets_x_numbers(page, b.ink, b.room.cell)) return false;
    return std::all_of(written.begin(), written.end(), [&](const Box& w) { return boxes_apart(b, w); });
  };
  auto write = [&](float exponent) {
    const Box b = box_of(exponent);
    if (status != STATUS_GOOD || !fits(b)) return;
    written.push_back(b);
    GS_EXPONT(x_axis ? exponent : position, x_axis ? position : exponent, label_mode, horizontal, vertical, false,
              exponent, char_height, status);
    if (status != STATUS_GOOD) return;
    note_reach(x_axis, negative_side, across, b.room);
    if (x_axis) note_x_ink(negative_side, page, b.ink);
  };

  // The decades at an even step: every k-th, those whose exponents are
  // whole multiples of k, for the smallest k whose numbers all stand apart
  // (a stride kept even where some are crowded out would read 1, 100,
  // 1.E5). The finer marks between decades are written only beside every
  // decade.
  const std::vector<GS_LOG_POSITION> positions = gs_log_positions(axis_min, axis_max);
  std::vector<float> decades;
  for (const GS_LOG_POSITION& p : positions)
    if (p.multiple == 1) decades.push_back(p.value);
  const int32_t most = static_cast<int32_t>(decades.size());
  int32_t stride = 1;
  for (; stride <= most && status == STATUS_GOOD; ++stride) {
    std::vector<Box> boxes;
    for (const float d : decades)
      if (real_to_int(d) % stride == 0) boxes.push_back(box_of(d));
    if (boxes.empty()) continue;
    bool even = true;
    for (std::size_t i = 0; i < boxes.size() && even; ++i) {
      if (!x_axis && meets_x_numbers(page, boxes[i].ink, boxes[i].room.cell)) even = false;
      if (i > 0 && !boxes_apart(boxes[i], boxes[i - 1])) even = false;
    }
    if (even) break;
  }
  stride = std::min(stride, std::max<int32_t>(most, 1));
  for (const float d : decades)
    if (real_to_int(d) % stride == 0 && status == STATUS_GOOD) write(d);
  if (status != STATUS_GOOD || stride > 1) return;

  // Fewer multiples the more positions the axis would have to show.
  const std::size_t count = positions.size();
  const char* chosen = "3";
  if (count <= 5)
    chosen = "23456789";
  else if (count <= 7)
    chosen = "2345678";
  else if (count == 8)
    chosen = "234568";
  else if (count <= 12)
    chosen = "2346";
  else if (count <= 16)
    chosen = "246";
  else if (count <= 18)
    chosen = "24";
  const std::string shown(chosen);

  for (const GS_LOG_POSITION& p : positions)
    if (p.multiple > 1 && status == STATUS_GOOD && shown.find(static_cast<char>('0' + p.multiple)) != std::string::npos)
      write(p.value);
}
