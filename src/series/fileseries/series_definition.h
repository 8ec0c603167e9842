// The definition of a numbered file series in the graphics window: the first
// file, read and confirmed; the masking menu; the last file; the increment.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/stream/image_size_watch.h"
#include "records/input_options.h"
#include "series/fileseries/file_series.h"

// return_code: 0 defined, -1 the series could not be deduced from the two
// names, -2 no first file was read. The first file is left in data. The
// step comes in as the default of the "FILE INCREMENT" question; a
// descending series is asked its step's size and keeps the sign.
void TVO_DEF_FS(const talvo::INPUT_OPTIONS_BLOCK& options, bool ask_step, int32_t& return_code,
                talvo::IMAGE_RECORD& data, talvo::TVO_FILE_SERIES& series, talvo::EXPERIMENT_RECORD& experiment,
                int32_t& status);

namespace talvo {
// The size of the image in the first file of the series the last definition
// read, as the file gives it: a larger image than the arrays hold is read
// cut, and the members are compared with the file, not with the cut.
image_file_size series_first_file_size();

// The range in which the size of the step is asked: 1 to |END - START| + 1.
int32_t series_step_limit(const TVO_FILE_SERIES& series);
}  // namespace talvo
