// Points taken from the mouse on the image or graph drawn last, with a
// prompt box beside it, a rubber band from the last point, a mark at each
// point and a console line per point; under a running input macro (or with
// no window) the points are typed values. Also one point in page
// coordinates, and the mark itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

// Takes points in world coordinates of the transformation left by the last
// drawing, y as a data value where a graph's y was drawn in units of a
// power of ten of its values (data_unit.h). count in: 1 or more asks for
// exactly that many, below 1 for any number up to max, ended by a click in
// the prompt region; out: the number taken. The prompt box in the page
// region shows the first prompt line; the info lines are accepted and not
// shown. With join the points are drawn as a polyline. Fewer than 1 prompt line gives 140017, a count above max
// 140005; a count typed under a macro above max also gives 140005 and
// takes no point. x and y are made to hold at least max values.
void GS_INP_COORDINATES(const talvo::GS_REGION& region, int32_t prompt_lines, const std::vector<std::string>& prompt,
                        const std::vector<std::string>& info, bool join, int32_t max, int32_t& count,
                        std::vector<float>& x, std::vector<float>& y, int32_t& status);
// GS_INP_COORDINATES with the prompt box in the interface region.
void GS_INP_FCOORDINATES(int32_t prompt_lines, const std::vector<std::string>& prompt,
                         const std::vector<std::string>& info, bool join, int32_t max, int32_t& count,
                         std::vector<float>& x, std::vector<float>& y, int32_t& status);
// One click, returned in page coordinates; fewer than 1 prompt line gives
// 140017.
void GS_INP_PC(const talvo::GS_REGION& region, int32_t prompt_lines, const std::vector<std::string>& prompt,
               const std::vector<std::string>& info, float& x, float& y, int32_t& status);
// Marks a position, as the coordinate inputs give it, with a white, a black
// and a white marker, so that it shows on dark and light cells alike. A
// size not above 0 gives 140021; nothing is drawn while the low-level
// graphics are closed.
void GS_MARK(float x, float y, float size, int32_t& status);

namespace talvo {

// A click a little outside the displayed data region (up to 2 % of its
// width or height) is moved onto its edge.
void gs_snap_to_region(const GS_REGION& dddr, float& x, float& y);

// The recorded form of a coordinate: exponent form, 14 characters.
std::string gs_coordinate_text(float value);

// While recording, the count and then each point's x and y on lines of
// their own, as the typed branch reads them back.
void gs_record_points(int32_t count, const std::vector<float>& x, const std::vector<float>& y, int32_t& status);
// While the log is open, one "GRAPHICAL INPUT:" line per point.
void gs_log_points(int32_t count, const std::vector<float>& x, const std::vector<float>& y, int32_t& status);

// Points here are as the coordinate inputs give them (data_unit.h).
// Anchors the rubber band at a point: type 1 when the points are joined,
// type 2 when they are not and exactly two are asked, else unchanged.
void gs_anchor_rubberband(bool join, int32_t asked, float x, float y, int32_t& status);
// The polyline of the points (with join and 2 or more points) and their
// marks, as a redraw of the page needs them.
void gs_draw_points(bool join, int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                    int32_t& status);
// The red line of a joined polygon between two points.
void gs_draw_edge(float x1, float y1, float x2, float y2, int32_t& status);

// The typed points under an input macro (or with no window): the count,
// then each x and y. A count outside 0 to max is refused with the error
// line and asked again.
void gs_typed_points(int32_t max, int32_t& count, std::vector<float>& x, std::vector<float>& y,
                     int32_t& status);

// True when the points are taken as typed values instead of clicks.
bool gs_coordinates_typed(int32_t& status);

}  // namespace talvo
