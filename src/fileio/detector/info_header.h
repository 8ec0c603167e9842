// The ".info" header file that describes a raw binary image file: written
// beside binary output, read back as the defaults of binary input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Writes file_name + ".info": the file's name, the region's size and start,
// bytes per value and signedness, byte order, pixel sizes in microns, title,
// labels, the scaling range and the record layout (15 lines when padded).
void FIO_OUT_HEADERFILE(std::string_view file_name, const talvo::IMAGE_RECORD& image,
                        const talvo::EXPERIMENT_RECORD& experiment, float lowest, float highest, int32_t bytes,
                        bool big_endian, bool is_signed, int32_t record_length, int32_t first_record, bool padded,
                        int32_t& status);

namespace talvo {

class file_replacement;

// Writes the header as FIO_OUT_HEADERFILE does, but leaves it waiting
// beside the header's old file: on 0 header holds the whole file, which
// takes its place at header.commit(), with its data. 1: the header could
// not be opened; 2: its lines could not all be written; both named with
// the reason.
int write_info_header(std::string_view file_name, const IMAGE_RECORD& image, const EXPERIMENT_RECORD& experiment,
                      float lowest, float highest, int32_t bytes, bool big_endian, bool is_signed,
                      int32_t record_length, int32_t first_record, bool padded, file_replacement& header);

}  // namespace talvo

// Reads file_name + ".info" when it exists (when it does not and the name
// is a link, the header beside the file the link leads to). Each value (and
// each record field) is changed only when its line was read correctly; the
// first bad line ends the reading with its message. No header problem
// changes the status.
void FIO_IN_HEADERFILE(std::string_view file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                       float& lowest, float& highest, int32_t& bytes_per_pixel, bool& swap, bool& is_signed,
                       int32_t& status);
