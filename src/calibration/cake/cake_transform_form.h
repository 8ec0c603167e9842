// The dialogue of the two cake transforms (about a beam centre, and of a
// KR19 polar image): the geometry form, the transform form with its kept
// values and keys, and the axes, title and labels of the cake image made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_state.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// How one transform's dialogue differs from the other's.
struct cake_dialogue_style {
  // The geometry form in its variant for data of an azimuthal detector.
  bool azimuth_pixels = false;
  // The first proposal of radial bins counts X pixels only (else the
  // smaller pixel size).
  bool x_pixel_only = false;
  // Further bounds of the numbers of radial and azimuth bins beside the
  // memory record's arrays (0: none).
  int32_t most_radial_bins = 0;
  int32_t most_azimuth_bins = 0;
};

// Reads the keys SCAN_TYPE, MAXIMUM_D and CAKE_DEFAULT_1_DEGREE into the
// kept values, proposes the numbers of bins, shows the geometry form and
// the transform form (again while the outer limit is not above the inner
// one) and stores the keys. The region (radians, metres) and the Lorentz
// type come back as the form left them; start and end are the azimuths
// for the transform (-pi <= start <= pi, 0 < end - start <= 2 pi). The
// bins offered are bounded by the memory record's arrays. False when a
// form was cancelled (not_done -1, status good) or the status went bad;
// otherwise not_done is the result of the last store into the database.
bool cake_transform_dialogue(const cake_dialogue_style& style, CAKE_TRANSFORM_SETTINGS& kept,
                             EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, int32_t& lorentz_type,
                             CAKE_REGION& region, float& start, float& end, int32_t& not_done, int32_t& status);

// What both transforms do before they re-bin: the dialogue above on the
// region given as four values, which come back as the form left them
// whatever it answers; when it goes on, the working prompt and a work
// array of radial bins times azimuth bins, zeroed (no room: status
// TVO_BASE + 1002 at the position). True when the transform is to be
// calculated.
bool cake_transform_prepare(const cake_dialogue_style& style, CAKE_TRANSFORM_SETTINGS& kept,
                            EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, int32_t& lorentz_type,
                            float& start_azimuth, float& end_azimuth, float& inner_limit, float& outer_limit,
                            float& start, float& end, std::vector<float>& work, int32_t& not_done,
                            std::string_view position, int32_t& status);

// The cake's axis values (azimuths in degrees from start along Y; radial
// distance in mm from the inner limit, 2-theta in degrees, q or d from the
// lower edge along X), title (the image's with the scan's suffix), labels
// and data kind (1 radial, 2 2-theta, 5 q, 6 d-spacing).
void cake_fill_axes(int32_t scan_type, int32_t radial_bins, int32_t azimuth_bins, float start, float inner,
                    float lower_edge, float width, float azimuth_width, const std::string& image_title,
                    IMAGE_RECORD& cake);

}  // namespace talvo
