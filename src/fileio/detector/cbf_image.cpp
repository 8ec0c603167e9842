/*
 * Reads a CBF file into the image and experiment records, and writes the image's region to a CBF
 * file. Both directions check the status and the record before asking for a name or touching a
 * file; a bad record fails through status, while the outcome of the file work comes back in
 * retstat. Input reaches the records only through commit_image, after a read with retstat 0.
 * Output remembers its file name in the shared file state, which also carries the failure lines to
 * the window.
 */
#include "fileio/detector/cbf_image.h"

#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/detector/cbf_array.h"
#include "fileio/detector/image_cut_warning.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/stream/image_result.h"
#include "fileio/fileio_state.h"
#include "graphics/system/session/macro_graphics.h"

void FIO_IN_CBF(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_IN_CBF V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_DIMCHECK(data, check);
  // A failed check keeps its own number: a check of 3 fails as FIO_BASE + 3. These early returns
  // leave retstat as it was, so the caller has to look at status first.
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, where);
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 5, where);
  if (!name_given && !talvo::ask_translated_name("\"CBF\" DATA FILE NAME", "Name of file containing \"CBF\" format data",
                                                 file_name, status)) {
    retstat = 1;
    return;
  }

  // The pixels go to the scratch array: a failed read changes nothing.
  const std::string name(talvo::trim_blanks(file_name));
  talvo::image_array<float>* pixels = nullptr;
  try {
    pixels = &talvo::image_scratch(data);
  } catch (const std::bad_alloc&) {
    retstat = 4;
    return;
  }
  int32_t nx = 0;
  int32_t ny = 0;
  // These three start from the records' present values, so one that the reader leaves alone is
  // committed unchanged.
  float x_pixel_size = experiment.x_pixel_size;
  float y_pixel_size = experiment.y_pixel_size;
  float overload = data.overload_value;
  talvo::DIM_RECORD whole;
  // nx and ny become the size of the committed image; whole serves only the warning that the image
  // was cut to the record's dimensions.
  talvo::cbf_read_image(name.c_str(), static_cast<int32_t>(name.size()), data.dim.x, data.dim.y, retstat, nx, ny, whole,
                        pixels->data(), x_pixel_size, y_pixel_size, overload);
  if (retstat != 0) return;

  talvo::image_result found;
  found.size = {nx, ny};
  found.title = file_name.substr(0, talvo::IMAGE_TEXT_LENGTH);
  found.overload = overload;
  found.region_to_image = true;
  found.x_pixel_size = x_pixel_size;
  found.y_pixel_size = y_pixel_size;
  talvo::commit_image(found, data, experiment);
  talvo::warn_when_image_cut(name_given, whole.x, whole.y, data.dim);
}

void FIO_OUT_CBF(bool graphical, int32_t integers, const talvo::IMAGE_RECORD& data,
                 const talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_OUT_CBF V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, where);
  // The region counts from 1: an x_start of 0 gives FIO_BASE + 5, whatever else is wrong, and a
  // bad y_start or arrays that do not hold the record give FIO_BASE + 6.
  if (data.roi.x_start < 1 || data.roi.y_start < 1 || !talvo::record_arrays_hold(data))
    return talvo::status_fail(status, talvo::FIO_BASE + (data.roi.x_start < 1 ? 5 : 6), where);

  std::string& kept = talvo::fileio_state().cbf.output_name;
  // The prompts work on a copy, so a cancelled or failed one leaves the remembered name as it was.
  std::string name = kept;
  if (graphical) {
    bool cancelled = false;
    talvo::macro_graphics().GS_FILESELECTION({"SELECT CBF OUTPUT FILE"}, {"Click on, or enter name of output file"},
                                             talvo::GS_FILE_OUTPUT, cancelled, name, status);
    if (cancelled || status != talvo::STATUS_GOOD) {
      retstat = 1;
      return;
    }
  } else {
    IO_INPSTRING(true, "NAME OF CBF OUTPUT FILE", 1, {"Name of file to contain image data in CBF format"}, 1,
                 {"Unacceptable input"}, 11, name, status);
    if (status != talvo::STATUS_GOOD) {
      retstat = 1;
      return;
    }
  }
  kept = name;
  const std::string path(talvo::trim_blanks(name));
  std::vector<std::string>& failure = talvo::fileio_state().output_failure_lines;
  // The lines are shared state: without the clearing, those of an earlier output could be shown as
  // this one's failure.
  failure.clear();
  FIO_CBF_WRITE(path.c_str(), static_cast<int32_t>(path.size()), integers != 0, data.dim.x, data.dim.y,
                data.roi.x_start, data.roi.y_start, data.roi.x_end, data.roi.y_end, data.data.data(),
                experiment.wavelength, experiment.sample_distance, experiment.x_pixel_size,
                experiment.y_pixel_size, data.image_type, retstat);
  // The writer said on the console which file failed and why; the window
  // shows it too.
  if (graphical && !failure.empty()) talvo::macro_graphics().GS_FWARNING(failure, status);
}
