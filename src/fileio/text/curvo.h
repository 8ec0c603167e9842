// CURVO curve files: four header lines (title, abscissa label, value label,
// number of points) and one line per point. Read into a data set of one
// row; written as one row or column of the region, as every row of the
// region into numbered files, or as all results vectors in one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/results_vectors.h"

// return_code 0 read; the open's code; 1 the count line is missing or
// unusable. A failed read leaves the data record as it was.
void FIO_IN_CURVO(bool file_known, std::string& file_name, talvo::IMAGE_RECORD& data,
                  talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);

// One row or column of the region of interest; graphical with name_given
// writes output_file_name without a dialogue. prepared: the lines that
// prepare_curvo_lines made of the record ahead of the call; they are
// written when the curve written is the one they hold.
void FIO_OUT_CURVO(bool graphical, std::string_view input_file_name, bool name_given, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& experiment, std::string& output_file_name, int32_t& return_code,
                   int32_t& status, const std::vector<std::string>* prepared = nullptr);

// Every row of the region into a file of its own, numbered by row.
void FIO_OUT_MULTICURVO(std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, std::string& output_file_name,
                        int32_t& return_code, int32_t& status);

// All results vectors in one multi-column file (graphical dialogue).
void FIO_OUT_VECTORS(std::string_view input_file_name, const talvo::RESULTS_VECTORS_RECORD& vectors,
                     int32_t& status);

namespace talvo {

// One row or column of the region: abscissae, values and (with variances)
// variances.
struct curve {
  std::vector<float> xs;
  std::vector<float> values;
  std::vector<float> variances;
};
curve curve_of(const IMAGE_RECORD& data, bool rows, int32_t index);

// Whether the region alone decides the curve FIO_OUT_CURVO writes (one
// column, or one row), and which.
bool curvo_curve_fixed(const REGION_RECORD& r, bool& rows, int32_t& index);

// The lines FIO_OUT_CURVO writes of a record whose region decides its
// curve; false, and no lines, for any other. Touches nothing shared, so
// any thread may make them.
bool prepare_curvo_lines(const IMAGE_RECORD& data, std::vector<std::string>& lines);

// Writes rows y_start to y_end of the region into the files directory /
// base name, the row in five digits, extension; output_file_name names the
// last file written.
void write_curve_series(std::string_view directory, std::string_view base_name, std::string_view extension,
                        const IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                        int32_t& status);

// Writes the vectors file layout to the named file; false when it could not
// be opened or written.
bool write_vectors_file(const std::string& path, const RESULTS_VECTORS_RECORD& vectors);

}  // namespace talvo
