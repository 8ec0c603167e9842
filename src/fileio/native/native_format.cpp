#include "fileio/native/native_format.h"

#include <new>
#include <utility>

#include "dialogue/text/codecs.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/output_name_choice.h"
#include "fileio/native/native_item_readers.h"
#include "fileio/native/native_items.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/image_size_watch.h"
#include "fileio/stream/record_file.h"

namespace {

constexpr float kDefaultPixelSize = 1.0e-4f;
constexpr float kDefaultOverload = 65532.5f;
constexpr std::size_t kTextCapacity = talvo::IMAGE_TEXT_LENGTH;

using talvo::say;

// The record's arrays have the sizes its dimensions declare.
bool arrays_match(const talvo::IMAGE_RECORD& d) {
  std::size_t n = static_cast<std::size_t>(d.dim.x) * static_cast<std::size_t>(d.dim.y);
  return talvo::record_arrays_hold(d) && d.mask.size() >= n;
}

// Axis values of the elements from first to last (from 1) at pixel centres.
void centre_axis(std::vector<float>& axis, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) axis[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
}

// Whether the folder that the file would be made in exists.
bool folder_exists(const std::string& path) {
  int32_t s = talvo::STATUS_GOOD;
  std::string folder;
  IO_DIRPATH(path, folder, s);
  if (talvo::trim_blanks(folder).empty()) return true;
  bool exists = false;
  int kind = 0;
  int code = 0;
  IO_FILEEXIST(folder, exists, kind, code, s);
  return exists && kind == 2;
}

void write_items(talvo::RecordFile& file, const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& ex,
                 int32_t& status) {
  int32_t record = 1;
  FIO_FWRITE_STRING(file, "$TFF_START", "TALVO Data File", record, status);
  FIO_FWRITE_STRING(file, "$BIG_ENDIAN", IO_BIG_ENDIAN(status) ? "TRUE " : "FALSE", record, status);
  FIO_FWRITE_STRING(file, "header", "TALVO file", record, status);
  FIO_FWRITE_STRING(file, "title", data.title, record, status);
  FIO_FWRITE_STRING(file, "x_axis_label", data.x_axis_label, record, status);
  FIO_FWRITE_STRING(file, "y_axis_label", data.y_axis_label, record, status);
  FIO_FWRITE_STRING(file, "z_axis_label", data.z_axis_label, record, status);
  FIO_FWRITE_REAL(file, "x_pixel_size", ex.x_pixel_size, record, status);
  FIO_FWRITE_REAL(file, "y_pixel_size", ex.y_pixel_size, record, status);
  if (ex.beam_centre_defined) {
    FIO_FWRITE_REAL(file, "x_beam_centre", ex.x_beam, record, status);
    FIO_FWRITE_REAL(file, "y_beam_centre", ex.y_beam, record, status);
  }
  if (ex.distance_defined) FIO_FWRITE_REAL(file, "detector_distance", ex.sample_distance, record, status);
  if (ex.wavelength_defined) FIO_FWRITE_REAL(file, "wavelength", ex.wavelength, record, status);
  FIO_FWRITE_REAL(file, "overload_value", data.overload_value, record, status);
  FIO_FWRITE_RARRAY(file, "data_array", data.dim, data.roi, data.data.data(), record, status);
  FIO_FWRITE_L1ARRAY(file, "data_mask", data.dim, data.roi, data.mask.data(), record, status);
  FIO_FWRITE_INTEGER(file, "image_type", data.image_type, record, status);
  // The axes as arrays of one row: the region's columns and rows.
  talvo::REGION_RECORD xr{data.roi.x_start, 1, data.roi.x_end, 1};
  FIO_FWRITE_RARRAY(file, "x_axis", talvo::DIM_RECORD{data.dim.x, 1}, xr, data.XAXIS.data(), record, status);
  talvo::REGION_RECORD yr{data.roi.y_start, 1, data.roi.y_end, 1};
  FIO_FWRITE_RARRAY(file, "y_axis", talvo::DIM_RECORD{data.dim.y, 1}, yr, data.YAXIS.data(), record, status);
  if (data.variances_exist)
    FIO_FWRITE_RARRAY(file, "variances_array", data.dim, data.roi, data.variances.data(), record, status);
  FIO_FWRITE_STRING(file, "$TFF_END", "End of image data", record, status);
}

}  // namespace

void FIO_OUT_TALVO(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_TALVO V0.16 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  if (!arrays_match(data) || data.roi.x_start < 1 || data.roi.y_start < 1)
    return talvo::status_fail(status, talvo::FIO_BASE + (data.roi.x_start < 1 ? 5 : 6), position);

  std::string& kept = talvo::fileio_state().native_output_name;
  std::string name = kept;
  if (graphical) {
    // The input's name with the native extension is offered; "NO" opens the
    // file selection.
    IO_OUTFILE(0, input_file_name, ".tvo", "talvo.tvo", name, status);
    if (!talvo::choose_output_name("USE ", "is the default file for output in TALVO format.",
                                   {"SELECT OUTPUT FILE FOR", "TALVO STANDARD FORMAT"},
                                   {"Use the file selection tool to select a directory",
                                    "and an output file to contain the data, storage in",
                                    "TALVO standard format. Normally such a file ends",
                                    "with the extension \".tvo\"."},
                                   name, status)) {
      return_code = 1;
      return;
    }
  } else {
    IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain output data"}, 1,
                 {"Name of file to contain output data"}, 11, name, status);
    if (status != talvo::STATUS_GOOD) {
      return_code = 1;
      return;
    }
  }
  kept = name;

  int code = 0;
  std::string path;
  IO_TRANS_PATH(name, code, path, status);
  if (code != 0) {
    talvo::report_untranslated_output(graphical, "TALVO format file", std::string(talvo::trim_blanks(name)), status);
    // The console has this writer's line from the window too.
    if (graphical) say(talvo::PATH_PROBLEM_LINE);
    return_code = code;
    return;
  }
  talvo::RecordFile file(talvo::NATIVE_RECORD_LENGTH);
  if (!file.open(path, talvo::RecordFile::Mode::Replace)) {
    talvo::report_unopened_output(graphical, "TALVO format file", path, status);
    // This writer's own line follows the file and the reason: a folder
    // that does not exist is a problem with the path.
    say(folder_exists(path) ? std::string_view("WARNING: Error in opening file") : talvo::PATH_PROBLEM_LINE);
    return_code = 1;
    return;
  }
  write_items(file, data, experiment, status);
  if (!file.close()) {
    // A short write (a full disk, a quota) leaves the old file as it was.
    talvo::report_failed_output(graphical, "TALVO format file", path, file.error(), status);
    return_code = 2;
    return;
  }
  return_code = 0;
}

namespace {

// Reads every item into the copies; false (after its message) when the
// file holds no data array or is damaged.
bool read_items(talvo::RecordFile& file, talvo::IMAGE_RECORD& d, talvo::EXPERIMENT_RECORD& ex, int32_t& status) {
  int32_t rc = 0;
  std::string text;
  bool file_big = false;
  FIO_FREAD_STRING(file, "$BIG_ENDIAN", rc, text, 80, status);
  if (rc == 0 || rc == -1) file_big = talvo::trim_blanks(text) == "TRUE";
  const bool swap = file_big != IO_BIG_ENDIAN(status);

  std::string* texts[] = {&d.title, &d.x_axis_label, &d.y_axis_label, &d.z_axis_label};
  const char* text_items[] = {"title", "x_axis_label", "y_axis_label", "z_axis_label"};
  for (int i = 0; i < 4; ++i) {
    FIO_FREAD_STRING(file, text_items[i], rc, text, kTextCapacity, status);
    if (rc == 0 || rc == -1) *texts[i] = text;
  }

  float value = 0.0f;
  FIO_FREAD_REAL(file, "x_pixel_size", rc, value, status);
  ex.x_pixel_size = rc == 0 ? value : kDefaultPixelSize;
  FIO_FREAD_REAL(file, "y_pixel_size", rc, value, status);
  ex.y_pixel_size = rc == 0 ? value : kDefaultPixelSize;
  FIO_FREAD_REAL(file, "x_beam_centre", rc, value, status);
  if (rc == 0) ex.x_beam = value;
  FIO_FREAD_REAL(file, "y_beam_centre", rc, value, status);
  if (rc == 0) {
    ex.y_beam = value;
    ex.beam_centre_defined = true;
  }
  FIO_FREAD_REAL(file, "detector_distance", rc, value, status);
  if (rc == 0) {
    ex.sample_distance = value;
    ex.distance_defined = true;
  }
  FIO_FREAD_REAL(file, "wavelength", rc, value, status);
  if (rc == 0) {
    ex.wavelength = value;
    ex.wavelength_defined = true;
  }
  FIO_FREAD_REAL(file, "overload_value", rc, value, status);
  d.overload_value = rc == 0 ? value : kDefaultOverload;

  int32_t nx = 0;
  int32_t ny = 0;
  // The image's own size, from its item record, before any value is read.
  int32_t file_nx = 0;
  int32_t file_ny = 0;
  if (talvo::native_array_extent(file, "data_array", 'r', file_nx, file_ny) &&
      !talvo::image_size_accepted(file_nx, file_ny))
    return false;
  FIO_FREAD_RARRAY(file, swap, "data_array", d.dim.x, d.dim.y, rc, nx, ny, d.data.data(), status);
  if (rc == 1 || rc == 2) {
    say("WARNING: Data array not found");
    return false;
  }
  if (rc == talvo::ITEM_DAMAGED) {
    say("WARNING: Not all of the data could be input");
    say("WARNING: File damaged or truncated: input abandoned");
    return false;
  }
  if (rc == -1) say("WARNING: Not all of the data could be input");
  d.size = talvo::DIM_RECORD{nx, ny};

  // The other arrays belong to the data array: an item whose own extent
  // differs from the data array's does not describe the data read. One of
  // the same extent is cut to the arrays as the data are, so the part of it
  // read is that of the part of the data read.
  const auto describes_data = [&](std::string_view item, char kind, int32_t item_rc, int32_t ix, int32_t iy) {
    if (item_rc == 0) return ix == file_nx && iy == file_ny;
    int32_t own_x = 0;
    int32_t own_y = 0;
    return item_rc == -1 && talvo::native_array_extent(file, item, kind, own_x, own_y) && own_x == file_nx &&
           own_y == file_ny;
  };
  int32_t mx = 0;
  int32_t my = 0;
  FIO_FREAD_L1ARRAY(file, swap, "data_mask", d.dim.x, d.dim.y, rc, mx, my, d.mask.data(), status);
  if (rc == talvo::ITEM_DAMAGED) {
    say("WARNING: Not all of the data mask could be input");
    say("WARNING: File damaged or truncated: input abandoned");
    return false;
  }
  if (rc == -1) say("WARNING: Not all of the data mask could be input");
  d.mask_defined = describes_data("data_mask", 'l', rc, mx, my);

  int32_t kind = 0;
  FIO_FREAD_INTEGER(file, "image_type", rc, kind, status);
  if (rc == 0) d.image_type = kind;

  struct Axis {
    const char* item;
    std::vector<float>* values;
    int32_t dimension;
    int32_t size;
  };
  for (const Axis& a : {Axis{"x_axis", &d.XAXIS, d.dim.x, nx}, Axis{"y_axis", &d.YAXIS, d.dim.y, ny}}) {
    int32_t an = 0;
    int32_t am = 0;
    FIO_FREAD_RARRAY(file, swap, a.item, a.dimension, 1, rc, an, am, a.values->data(), status);
    if (rc == talvo::ITEM_DAMAGED) {
      say("WARNING: File damaged or truncated: input abandoned");
      return false;
    }
    // Values read (also those of an axis cut to the array) are kept; the
    // columns or rows that the file gives none for sit at pixel centres.
    int32_t have = (rc == 0 || rc == -1) && am >= 1 ? an : 0;
    if (have < a.size) centre_axis(*a.values, have + 1, a.size);
  }

  if (d.variances_exist) {
    int32_t vx = 0;
    int32_t vy = 0;
    FIO_FREAD_RARRAY(file, swap, "variances_array", d.dim.x, d.dim.y, rc, vx, vy, d.variances.data(), status);
    if (rc == talvo::ITEM_DAMAGED) {
      say("WARNING: File damaged or truncated: input abandoned");
      return false;
    }
    if (!describes_data("variances_array", 'r', rc, vx, vy)) d.variances_exist = false;
  }

  // Every file written ends with its end item: a file without it has lost
  // its last records, whatever the items read so far say.
  FIO_FREAD_STRING(file, "$TFF_END", rc, text, 80, status);
  if (rc != 0 && rc != -1) {
    say("WARNING: File damaged or truncated: input abandoned");
    return false;
  }
  return true;
}

}  // namespace

void FIO_IN_TALVO(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                  talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_TALVO V0.14 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;
  // The mask is read too, so it must hold the dimensions as well.
  if (!arrays_match(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  std::string path = file_name;
  if (!name_given) {
    IO_INPSTRING(true, "INPUT FILE NAME", 1, {"Name of input file containing data"}, 1,
                 {"Name of input file containing data"}, 11, file_name, status);
    if (status != talvo::STATUS_GOOD) {
      return_code = 1;
      return;
    }
    int code = 0;
    IO_TRANS_PATH(file_name, code, path, status);
    if (code != 0) {
      return_code = code;
      return;
    }
    file_name = path;
  }
  return_code = 0;

  talvo::RecordFile file(talvo::NATIVE_RECORD_LENGTH);
  if (!file.open(path, talvo::RecordFile::Mode::Existing)) {
    say("WARNING: Error in opening file");
    return_code = 1;
    return;
  }
  // The file gives the whole record: its axes, mask, variances, labels,
  // title and experiment values, each only when present and each with its
  // own rule for what it was. It is read into a copy of the record and the
  // copy replaces the record only after a good read, so this reader keeps
  // its own exchange of the whole record rather than the image commit,
  // which sets the axes and labels itself and knows no mask. The entry check
  // and the scratch arrays are those of every reader: the copy's data array
  // is the image scratch array, its mask a mask scratch array kept for the
  // run that starts as the record's, so that neither the data nor the mask
  // is copied into a new array.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    file.close();
    return_code = 1;
    return;
  }
  talvo::IMAGE_RECORD copy;
  talvo::image_array<uint8_t>& mask_scratch = talvo::fileio_state().mask_scratch;
  try {
    mask_scratch.assign(data.mask.begin(), data.mask.end());
    talvo::image_array<float> values = std::move(data.data);
    talvo::image_array<uint8_t> mask = std::move(data.mask);
    try {
      copy = data;
    } catch (const std::bad_alloc&) {
      data.data = std::move(values);
      data.mask = std::move(mask);
      throw;
    }
    data.data = std::move(values);
    data.mask = std::move(mask);
  } catch (const std::bad_alloc&) {
    file.close();
    say("WARNING: Not enough memory to input the file");
    return_code = 1;
    return;
  }
  copy.data.swap(*scratch);
  copy.mask.swap(mask_scratch);
  talvo::EXPERIMENT_RECORD experiment_copy = experiment;
  bool read = read_items(file, copy, experiment_copy, status);
  file.close();
  if (!read) {
    copy.data.swap(*scratch);
    copy.mask.swap(mask_scratch);
    return_code = 1;
    return;
  }
  // The elements beyond the data read keep the record's values.
  talvo::copy_beyond_image(data.dim, copy.size, data.data, copy.data);
  copy.defined = true;
  scratch->swap(data.data);
  mask_scratch.swap(data.mask);
  data = std::move(copy);
  experiment = experiment_copy;
}
