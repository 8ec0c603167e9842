/*
 * Maps a series of images into reciprocal space, one member at a time. TVO_RMAP_MAPSERIES first
 * gathers the choices (series, dark current, source of the angles); then each member that can be
 * read goes into data, gets its angles, loses the dark current if wanted and is handed to
 * TVO_RMAP_TRANSFORM. The running angles and the dark-current choice live in the shared run state,
 * so a later call begins with what the last one left there.
 */
#include "series/rmap/series_mapping.h"

#include <algorithm>
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/arithmetic.h"
#include "series/fileseries/file_series.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"
#include "series/rmap/angle_forms.h"
#include "series/rmap/image_transform.h"
#include "series/rmap/rmap_run_state.h"

namespace {

constexpr const char* SERIES_MAPPING_POSITION = "Subroutine TVO_RMAP_MAPSERIES V0.22";
// Database names hold no blanks (the defaults file separates name and value
// by them), so the key is spelled with underscores to be kept at all.
constexpr const char* kDarkKey = "RECIPROCAL_SPACE_MAPPING_SUBTRACT_DARK";
constexpr std::size_t kMappingBoxName = 80;

// Reads the named member into data, with the mapping's own box; a file
// that cannot be read, or whose image is not the size of the first file's,
// is that member's failure only. True when data hold the file.
bool member_read(const talvo::INPUT_OPTIONS_BLOCK& options, const std::string& name,
                 const talvo::image_file_size& first_file, talvo::IMAGE_RECORD& data,
                 talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  talvo::MacroGraphics& gs = talvo::macro_graphics();
  gs.GS_FPROMPT({("Inputting: " + name).substr(0, kMappingBoxName)}, status);
  gs.GS_UPDATE(status);
  return talvo::series_member_of_size_read_unshown(options, name, first_file, data, experiment, status);
}

// Subtracts the dark-current image over its region of interest, as far as
// that lies inside the data array.
void subtract_dark(const talvo::IMAGE_RECORD& dark, talvo::IMAGE_RECORD& data, int32_t& status) {
  // Without a defined dark image the data stay as they were read.
  if (!dark.defined) return;
  talvo::REGION_RECORD region = dark.roi;
  region.x_start = std::max(region.x_start, 1);
  region.y_start = std::max(region.y_start, 1);
  // The region must lie within both arrays, since one set of limits addresses both. A dark region
  // of columns 1 to 2048 over data of 1024 columns ends at 1024.
  region.x_end = std::min({region.x_end, data.dim.x, dark.dim.x});
  region.y_end = std::min({region.y_end, data.dim.y, dark.dim.y});
  // Cutting can leave nothing, as when the region starts beyond the last data column; the
  // subtraction is then skipped.
  if (region.x_start > region.x_end || region.y_start > region.y_end) return;
  MA_RSUBTRACT(dark.dim, region, dark.data.data(), data.dim, data.data.data(), status);
}

// The angle steps are per unit of the file number, hence the factor: with 0.1 degree of phi and a
// series step of 2, phi moves by 0.2 degree per member.
void advance(talvo::rmap_angles& angles, const talvo::rmap_angles& delta, int32_t step) {
  angles.chi += delta.chi * step;
  angles.phi += delta.phi * step;
  angles.omega += delta.omega * step;
  angles.two_theta += delta.two_theta * step;
}

}  // namespace

void TVO_RMAP_MAPSERIES(talvo::TVO_RMAP_STATE& map, talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& data,
                        talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& memory,
                        talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, SERIES_MAPPING_POSITION)) return;
  if (!series_entry_checked(data, SERIES_MAPPING_POSITION, status)) return;
  MacroGraphics& gs = macro_graphics();
  rmap_run_state& run = rmap_run();

  // This is only a notice; the mapping goes on and the questions below are still asked.
  if (!(options.goniometer_angles && options.two_theta)) {
    gs.GS_MESSAGE(
        {"NOTE: Goniometer angles and / or two theta angles", "cannot be input from file. If this is incorrect,",
         "change the setting with \"INPUT OPTIONS\" in the", "\"SET-UP\" interface.,"},
        status);
  }

  TVO_FILE_SERIES series;
  // The start value of -1 means not defined: members are mapped only if the definition turns it
  // into 0.
  int32_t defined = -1;
  TVO_DEF_FS(options, true, defined, data, series, experiment, status);

  int code = 0;
  IO_INQ_LKEYVALUE(kDarkKey, run.subtract_dark, code, status);
  gs.GS_INPL({"SUBTRACT DARK CURRENT"}, {"\"YES\": to select a dark current image to subtract"}, run.subtract_dark,
             status);
  // The answer is stored so that the inquiry above can offer it as the default another time.
  IO_SET_LKEYVALUE(kDarkKey, run.subtract_dark, code, status);
  if (status == STATUS_GOOD && run.subtract_dark) {
    // The dark image goes into memory because data is overwritten by each member.
    FIO_GUI_INPUT({"SELECT DARK CURRENT IMAGE"}, FIO_INPUT_SELECTION, options, run.dark_file, memory, memory_experiment,
                  status);
  }

  gs.GS_BACKGROUND(status);
  gs.GS_INPL({"DIFFRACTOMETER ANGLES FROM FILES"},
             {"Enter \"YES\" if the diffractometer angle are to be input",
              "from CBF or CIF files; \"NO\" if they will be interactively", "defined."},
             options.automatic_input_from_cif, status);
  if (status == STATUS_GOOD && !options.automatic_input_from_cif) {
    TVO_RMAP_XTALANGLES(experiment, run.start.chi, run.start.phi, run.start.omega, run.start.two_theta, run.delta.chi,
                        run.delta.phi, run.delta.omega, run.delta.two_theta, status);
  }
  // The map has not been touched up to this point, so leaving here keeps it as it was.
  if (status != STATUS_GOOD || defined != 0) return;
  // The members are read into data, each bringing the mask its file
  // carries: data is given back the mask the definition left on it.
  const series_mask_kept mask(data);
  const series_record_kept_defined kept_defined(data);
  const image_file_size first_file = series_first_file_size();

  series_started(status);
  series_clock clock;
  // The wavelength is in metres and the factor turns it into Angstroms: 1.0e-10 m gives 1 inverse
  // Angstrom. Computed before the loop, this one value serves the whole series.
  const float inverse_wavelength = 1.0f / (1.0e10f * experiment.wavelength);
  const int32_t members = series_member_count(series);
  int64_t counted = 0;
  for (int32_t k = 0; k < members && status == STATUS_GOOD; ++k) {
    // Members that cannot be read are counted too, so the number in the timing report is that of
    // members attempted.
    ++counted;
    const std::string name = series_member_name(series, k, status);
    if (!name.empty() && member_read(options, name, first_file, data, experiment, status)) {
      IO_WRITE("INFO: Processing " + name, status);
      gs.GS_FPROMPT({("Processing: " + name).substr(0, kMappingBoxName)}, status);
      gs.GS_UPDATE(status);
      if (options.automatic_input_from_cif) {
        if (experiment.two_theta_defined && experiment.goniometer_defined) {
          // The file's angles replace the running ones, and the advance below then starts from
          // them. A later file without angles is therefore mapped at the running angles, after the
          // warning.
          run.start = {experiment.chi_start, experiment.phi_start, experiment.omega_start, experiment.two_theta};
        } else {
          gs.GS_FWARNING({"Diffractometer angles not defined in .cif file"}, status);
        }
      }
      // The dark current has to come off before the transform, which adds the intensities to the
      // map.
      if (run.subtract_dark) subtract_dark(memory, data, status);
      TVO_RMAP_TRANSFORM(map, run.start, data, experiment, inverse_wavelength, status);
    }
    // This stands outside the reading test so that a missing file does not shift the angles of the
    // rest: if the third file is absent, the fourth still gets the start angles plus three
    // advances.
    advance(run.start, run.delta, series.step);
  }
  series_timing_report("INFO: Time for processing = ", clock.seconds(), data.size.x, data.size.y, counted, false,
                       status);
}
