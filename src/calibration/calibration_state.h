// The values that calibration and integration keep for the run, in one
// object with one reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/beam_centre/ring_store.h"
#include "calibration/integration/one_d_transforms.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/text/jcpds_input.h"

namespace talvo {

// ---- Integration ----------------------------------------------------------

// A common pixel's entry in the table (see INTEGRATION_LUT): the shares of
// its first two bins, and its place: its first bin's place among the bins
// of its group, counted from two bins before the group's first, times 4,
// plus the number of bins beyond the first that its span reaches (0, 1 or
// 2). The share of a third bin is 1 less the other two. The second share
// is -0.0 for a span within one bin, and 1 less the first for a span over
// two. Ten bytes.
struct [[gnu::packed]] LUT_ENTRY {
  float first_share = 0.0f;
  float second_share = 0.0f;
  uint16_t place = 0;
};

// A run of the table: `count` consecutive common pixels of region row `row`
// (from 0) from column `column` (from 0).
struct LUT_RUN {
  uint32_t row = 0;
  uint32_t column = 0;
  uint32_t count = 0;
};

// The common pixels of one block of rows that reach the bins of one group:
// their runs in pixel order, and their entries and, with the polarisation
// correction, their 1 / polarisation factors, in the same order; two spare
// entries follow the last.
struct LUT_PART {
  std::vector<LUT_RUN> runs;
  std::vector<LUT_ENTRY> entries;
  std::vector<float> polarisation;
};

// A pixel of the table shared one bin at a time: its index in the region,
// its 1 / polarisation factor (1 without the correction), and the ends of
// its radial and azimuth spans in bin units. A pixel within one azimuth bin
// whose shares are worked out bin by bin over at most four radial bins
// keeps those bins (from radial bin `radial_bin`, both counted from 0) and
// their shares, so that they are not worked out again each time the table
// is applied; `kept_bins` is 0 for any other pixel.
struct LUT_GENERAL {
  int64_t pixel = 0;
  float polarisation = 1.0f;
  float radial_low = 0.0f;
  float radial_high = 0.0f;
  float azimuth_low = 0.0f;
  float azimuth_high = 0.0f;
  int32_t kept_bins = 0;
  int32_t radial_bin = 0;
  int32_t azimuth_bin = 0;
  float shares[4] = {};
};

// The look-up table of the table re-binning: for every pixel of the region
// it was built for, how it is shared among the bins; and the inputs it was
// built from, so a call with the same inputs reuses it.
//
// A pixel in one azimuth bin and at most three radial bins inside the grid
// (nearly every pixel) is a common pixel. The bins are split into groups of
// consecutive bins holding about the same number of pixels; a group holds,
// in pixel order, every common pixel that reaches one of its bins, so that
// each group can be shared on a thread of its own while every bin still
// receives its pixels in pixel order. A group's pixels are kept in parts,
// one for each block of rows the table was built in.
struct INTEGRATION_LUT {
  // At most this many bins a group, so that a place fits in 16 bits.
  static constexpr int32_t LUT_GROUP_WIDTH = 8192;
  // Group g holds bins group_bin[g] ... group_bin[g + 1] - 1, and its parts
  // are parts[g * blocks] ... parts[g * blocks + blocks - 1].
  std::vector<int32_t> group_bin;
  std::vector<LUT_PART> parts;
  std::size_t blocks = 0;
  // The pixels shared one bin at a time, in pixel order.
  std::vector<LUT_GENERAL> general;
  bool built = false;

  EXPERIMENT_RECORD experiment;
  int32_t scan_type = 0;
  float maximum_d = 0.0f;
  float start_azimuth = 0.0f;
  float end_azimuth = 0.0f;
  float inner_limit = 0.0f;
  float outer_limit = 0.0f;
  int32_t radial_bins = 0;
  int32_t azimuth_bins = 0;
  bool parallax = false;
  REGION_RECORD roi;

  PARALLAX_TABLE parallax_table{};
};

// The settings of the integration command, kept for the run; four of them
// also live in the database (SCAN_TYPE, MAXIMUM_D,
// SAVE_INTEGRATION_PARAMETERS, CORRECT_PARALLAX).
struct INTEGRATION_PARAMETERS {
  int32_t scan_type = SCAN_2THETA;
  float maximum_d = 20.0f;  // Angstroms
  bool conserve_intensity = false;
  bool use_lut = true;
  bool save_parameters = false;
  bool parallax = false;
  std::string parameters_file;
};

// The settings of the calibrant and tilt refinements, kept for the run and
// shared with the database keys of the same names (CALI_NUMBER_SECTIONS,
// CALI_REJECT_OUTLIERS, CALI_REJECT_LIMIT, CALI_FULL_INFO, CALI_REFINE_BEAM,
// CALI_REFINE_DISTANCE, CALI_REFINE_WAVELENGTH, CALI_REFINE_TILT,
// CALI_EXTRA_ITERATIONS, CORRECT_PARALLAX, CALI_REFINE_POLARISATION).
struct CALIBRANT_SETTINGS {
  bool read = false;  // the keys have been read once this run
  int32_t sections = 90;
  bool reject_outliers = true;
  float reject_limit = 4.0f;
  bool full_info = true;
  bool refine_beam = true;
  bool refine_distance = true;
  bool refine_wavelength = true;
  bool refine_tilt = true;
  bool extra_iterations = false;
  bool parallax = false;
  bool refine_polarisation = false;
};

// The tilt refinement's own switch: asked only at the terminal.
struct TILT_SETTINGS {
  bool refine_distance = false;
};

// The projection scan's settings, kept for the run and mirrored under their
// database keys (SCAN_TYPE, MAXIMUM_D, SCAN_SUMMATION,
// GEOMETRICAL_CORRECTION).
struct PROJECTION_SETTINGS {
  int32_t scan_type = 2;
  float maximum_d = 50.0f;  // Angstroms
  bool summation = false;
  bool geometry = true;
};

// ---- Cake -----------------------------------------------------------------
// The cake transform's settings, kept for the run; the scan type, maximum
// d-spacing and one-degree flag also live in the database (SCAN_TYPE,
// MAXIMUM_D, CAKE_DEFAULT_1_DEGREE).
struct CAKE_TRANSFORM_SETTINGS {
  int32_t scan_type = SCAN_2THETA;
  float maximum_d = 20.0f;  // Angstroms
  bool one_degree = false;
  int32_t azimuth_bins = 1;
  int32_t radial_bins = 1;
  bool conserve_intensity = false;
  bool parallax = false;
  bool first_call = true;
};

// A polar region about the beam centre: azimuths in radians, limits in
// metres in the detector plane.
struct CAKE_REGION {
  float start_azimuth = 0.0f;
  float end_azimuth = 0.0f;
  float inner_limit = 0.0f;
  float outer_limit = 0.0f;
};

// The outline drawn last, so that it can be drawn again.
struct CAKE_OUTLINE {
  bool kept = false;
  CAKE_REGION region;
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  float x_beam = 0.0f;
  float y_beam = 0.0f;
};

// ---- KR19 ------------------------------------------------------------------
// The KR19 interface's azimuths (radians) of the first and last edge of the
// full data region, the Lorentz type of the cake, the display kind, and the
// number of data images of the last input (the default of the next one).
struct KR19_STATE {
  float start_azimuth = 0.0f;
  float end_azimuth = 6.283185f;
  int32_t lorentz_type = 1;
  std::string display_type = "image";
  int32_t input_images = 1;
};

// The KR19 calibrant refinement's settings, read from the keys of the same
// names on the first call of the run.
struct KR19_CALIBRANT_SETTINGS {
  bool keys_read = false;
  int32_t sections = 90;
  bool reject_outliers = true;
  float reject_limit = 4.0f;
  bool full_info = true;
  bool refine_offset = true;
  bool refine_beam = true;
  bool refine_distance = true;
  bool refine_wavelength = true;
  bool refine_tilt = true;
  bool extra_iterations = false;
  bool parallax = false;
  bool set_overrides = false;
  bool refine_polarisation = false;
};

struct calibration_state_block {
  // ---- Beam centre, calibrant and tilt commands ----
  // The last choice of the beam-centre menu, the default of its keyboard
  // form.
  std::string beam_centre_choice = "CIRCLE COORDINATES";
  CALIBRANT_SETTINGS calibrant;
  TILT_SETTINGS tilt;
  // ---- end of beam centre, calibrant and tilt commands ----

  // ---- Ring coordinates and geometry fits ----
  CALIBRATION_RING_COMMON rings;
  // ---- end of ring coordinates and geometry fits ----

  // ---- Integration ----
  INTEGRATION_LUT integration_lut;
  INTEGRATION_PARAMETERS integration_parameters;
  // Threads that build the look-up table (any number gives the same
  // table); 0 takes one per processor.
  int32_t integration_threads = 0;
  PROJECTION_SETTINGS projection;
  ONE_D_TRANSFORM one_d_transform;
  // ---- end of integration ----

  // ---- Cake ----
  CAKE_TRANSFORM_SETTINGS cake_transform;
  CAKE_REGION cake_region;
  bool cake_first_entry = true;
  CAKE_OUTLINE cake_outline;
  // ---- end of cake ----

  // ---- KR19 cake ----
  // The region of the KR19 cake menu over a polar image, the first and
  // last row of its outline rectangle, its first-entry flag, and its
  // transform's kept values (apart from the cake menu's; only the keys are
  // shared).
  CAKE_REGION kr19_cake_region;
  float kr19_outline_start_row = 0.0f;
  float kr19_outline_end_row = 0.0f;
  bool kr19_cake_first_entry = true;
  CAKE_TRANSFORM_SETTINGS kr19_cake_transform;
  // ---- end of KR19 cake ----

  // ---- KR19 interface and calibrant ----
  KR19_STATE kr19;
  KR19_CALIBRANT_SETTINGS kr19_calibrant;
  // ---- end of KR19 interface and calibrant ----

  // ---- Powder diffraction interface ----
  // 1 applies the geometrical correction to scans and cakes, 0 does not.
  int32_t powder_lorentz_type = 1;
  std::string powder_display_type = "masked_image";
  // ---- end of powder diffraction interface ----

  // ---- SAXS/GISAXS interface ----
  // Whether the region of interest carries over to the next input image,
  // and the region kept for it.
  bool saxs_remember_roi = false;
  REGION_RECORD saxs_remembered_roi{};
  int32_t saxs_lorentz_type = 1;
  std::string saxs_display_type;
  // ---- end of SAXS/GISAXS interface ----

  // ---- Pressure calibration interface ----
  std::vector<JCPDS_CARD> pressure_cards = std::vector<JCPDS_CARD>(10);
  std::vector<std::string> pressure_card_names = std::vector<std::string>(10);
  int32_t pressure_card_count = 0;
  double pressure = 1.0;  // GPa
  float pressure_baseline = 0.0f;
  // ---- end of pressure calibration interface ----
};

calibration_state_block& calibration_state();

// Back to the state at the start of a run (the test environment calls it
// before each test).
void calibration_state_reset_for_tests();

}  // namespace talvo
