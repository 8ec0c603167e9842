// The numbers written beside the large ticks of graph axes: linear axes with
// a common power-of-ten factor when the numbers would be very large or very
// small, logarithmic axes with the decades and a chosen set of multiples,
// the power-of-ten texts, and the number of fraction digits an axis needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fraction digits needed to write start and interval with at most
// fraction_length digits after the point, trailing zeros removed: the larger
// of the two counts.
void GS_CAL_ENUMFIELD(float start, float interval, int32_t fraction_length, int32_t& digits, int32_t& status);

// A power of ten at (x, y) in the given text alignment and character height
// (data units); font, colour and direction are the caller's. Mode 1 writes
// "*10E<exponent>" ("10E<exponent>" without the multiplication sign), mode 2
// the number 10 to the power of the exponent. 140017: a mode other than 1
// or 2 or an exponent outside -99 to 99; 140021: a height not above 0.
void GS_EXPONT(float x, float y, int32_t mode, int32_t horizontal, int32_t vertical, bool multiplication_sign,
               float exponent, float char_height, int32_t& status);

// The numbers of the large ticks start + i * interval, i = 0 to number - 1,
// written at the position across the axis (the y of a horizontal axis, the
// x of a vertical one) on the negative or the positive side, in the
// enumeration style of the axis's direction. When the largest magnitude is
// above 9999.9 or below 0.1 the numbers are divided by its power of ten and
// a "*10E<n>" label goes beside the graph. Numbers that would read alike at
// neighbouring ticks get more fraction digits (see linear_numbers.h). Where
// the numbers of all the ticks cannot stand clear of each other, those of
// every k-th tick are written, at an even step of 1, 2 or 5 times a power
// of ten with the digits that step needs (see number_stride.h). On an axis
// too narrow for single precision to hold its tick values the numbers are
// placed on the page from their double values, and so are numbers whose
// place across the axis (position, a data value) single precision cannot
// hold beside the axis's data range. A negative number gives 140017.
void GS_LINAXENUM(bool x_axis, double start, double interval, int32_t number, double position, bool negative_side,
                  int32_t& status);

// The numbers of a logarithmic axis (limits in decimal logarithms): every
// whole decade, and over three decades or fewer also a set of multiples of
// them chosen so that the numbers do not crowd. 140021: minimum not below
// maximum.
void GS_ALOGAXENUM(bool x_axis, int32_t label_mode, float axis_min, float axis_max, float position,
                   bool negative_side, int32_t& status);

namespace talvo {

// A position a logarithmic axis can number: its value (decimal logarithm)
// and its multiple of the decade, 1 for the decade itself.
struct GS_LOG_POSITION {
  float value = 0.0f;
  int32_t multiple = 1;
};
// The positions of an axis over lo to hi: the whole decades, then, over three
// decades or fewer, every multiple mark within the range, decade by decade.
std::vector<GS_LOG_POSITION> gs_log_positions(float lo, float hi);

// The room of a text in page units as the active workstations draw it now
// (see pg_text_room): its width and the height of its cell.
struct GS_TEXT_ROOM {
  float width = 0.0f;
  float cell = 0.0f;
};
GS_TEXT_ROOM gs_text_room(std::string_view text, float page_height, int32_t& status);

// The text GS_EXPONT writes for a power of ten in that mode.
std::string gs_power_of_ten_text(int32_t mode, bool multiplication_sign, float exponent, int32_t& status);

// How many numbers GS_LINAXENUM would write with those arguments in the
// transformation and regions in force, nothing written.
int32_t gs_linear_numbers_count(bool x_axis, double start, double interval, int32_t number, double position,
                                bool negative_side, int32_t& status);

}  // namespace talvo
