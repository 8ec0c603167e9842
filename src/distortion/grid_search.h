// The search for the holes of a calibration-grid image: the correlation
// templates, the refinement of one hole, the three starting clicks, the
// "FIND PEAKS" command that walks the whole grid, and the correction of the
// hole positions for the shadow cast by the thickness of the mask.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "distortion/grid_table.h"

namespace talvo {

// The two correlation templates of a search: a whole-pixel one and one with
// n sub-pixels per pixel, both square and summing to 0.
struct grid_templates {
  int32_t whole_side = 0;
  std::vector<float> whole;
  int32_t sub_side = 0;
  std::vector<float> sub;
  int32_t sub_pixels = 1;
};

// The side of a template of width sigma pixels at m sub-pixels per pixel:
// the larger of 3 and int(6 sigma m) made odd.
int32_t grid_template_side(float sigma, int32_t m);

// Both templates of a search; status 111002 when they cannot be held.
void grid_build_templates(float sigma, int32_t sub_pixels, grid_templates& templates, int32_t& status);

}  // namespace talvo

// Fills a side x side template (element (i, j) at i + (j - 1) * side) with a
// circular Gaussian of width sigma * m elements about its centre, cut off at
// four widths, then scales and offsets it to sum 1 and then 0.
void TVO_CALTEMPLATE(int32_t side, float sigma, int32_t m, std::vector<float>& templ, int32_t& status);

// Refines the hole predicted at (x, y) (pixel coordinates): the best
// whole-pixel match within +-distance pixels, then a sub-pixel climb of at
// most one pixel. found is false when the climb would have gone further.
void TVO_FINDCENTRE(const talvo::IMAGE_RECORD& image, const talvo::grid_templates& templates, int32_t distance,
                    float& x, float& y, bool& found, float& correlation, int32_t& status);

// The climb alone from (x, y), at most max_shift sub-pixels along each axis.
void TVO_CLIMBCENTRE(const talvo::IMAGE_RECORD& image, const talvo::grid_templates& templates, int32_t max_shift,
                     float& x, float& y, bool& found, float& correlation, int32_t& status);

// The three starting clicks (starting hole, its right-hand and its upper
// neighbour), returned in pixel coordinates. The image's region of interest
// is narrowed to the display size for the drawing and restored on return.
void TVO_INITGRIDSEARCH(talvo::IMAGE_RECORD& image, int32_t display_size, float& start_x, float& start_y,
                        float& right_x, float& right_y, float& upper_x, float& upper_y, int32_t& status);

// "FIND PEAKS": clears the table, takes the starting holes, walks the grid,
// orders the table and computes the distortion values. result_code is
// written only by the walk: 0 success, 1 table too small, 2 holes missing
// from the central cross.
void TVO_CALIBRATE2DGRID(talvo::IMAGE_RECORD& image, int32_t display_size, float& grid_spacing,
                         talvo::EXPERIMENT_RECORD& experiment, int32_t& result_code, talvo::GRID_PEAK_TABLE& table,
                         int32_t& status);

// The grid column and row (as reals) of the found hole nearest to the beam
// centre; false when no hole is found.
bool TVO_GRIDBEAMCENTRE(float beam_x, float beam_y, const talvo::GRID_PEAK_TABLE& table, float& column, float& row,
                        int32_t& status);

// Moves every found hole towards the beam centre by t / (2 D) of its grid
// offset from the hole nearest to the centre (t the mask thickness, D the
// sample-to-detector distance, both asked).
void TVO_VIGNETTING(float grid_spacing, const talvo::REGION_RECORD& roi, talvo::GRID_PEAK_TABLE& table,
                    int32_t& status);
