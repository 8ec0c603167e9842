// The "VASKO" format, this program's sub-set of the MIRN data format
// (".mdf"): a text header in braces of "Key = Value;" lines followed by the
// data of one image; a file may hold several such sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Reads the section whose "Image" number is the one required. gui: the file
// name is given and used unchanged, and the first section with an "Image"
// key is taken; otherwise the user is asked for the name and the image
// number. Return code 0 read; the open's code when the given file cannot be
// opened; 5 when the file is refused after the open (the record stays as it
// was). A user escape returns with the escape status.
void FIO_IN_VASKO(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data,
                  const talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);
// Writes the region of interest as 4-byte reals behind a 1024-byte header.
// input_file_name proposes the graphical output name. Return code 0 after a
// complete output (the close's code), 1 when the file cannot be opened.
void FIO_OUT_VASKO(bool gui, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& experiment, std::string& output_file_name,
                   int32_t& return_code, int32_t& status);

