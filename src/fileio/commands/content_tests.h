// Tests of a file's content for the format detection: each opens the file
// on the read stream, reads its start, closes it and answers with a return
// code: 0 the file has the format, 1 it has not, -3 it is shorter than the
// 1024 bytes the test needs, 2 the Bruker test could not read the first 80
// bytes, or the byte-stream layer's code of a failed open. And the splitter
// of Bruker header lines shared with the Bruker reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void FIO_IS_BRUKER(std::string_view file_name, int32_t& return_code, int32_t& status);
void FIO_IS_VASKO(std::string_view file_name, int32_t& return_code, int32_t& status);
void FIO_IS_ADSC(std::string_view file_name, int32_t& return_code, int32_t& status);
// Looks at the header of a file of at least 1024 bytes (its text before the
// first binary section; the data are left to the reader): return code 0
// when the header is text the CBF library can take and names the array's
// dimensions, else 3, and the file is reported as one that will be tried as
// a Pilatus file.
void FIO_IS_CBF(std::string_view file_name, int32_t& return_code, int32_t& status);

namespace talvo {
// The first byte of the file however short it is (0 for an empty file or
// one that cannot be read): the tests of the brace-headed formats need 1024
// bytes, which a small file of such a format does not have.
char first_byte_of(std::string_view file_name, int32_t& status);
}  // namespace talvo

// One header line of 80 bytes: return code -1 for the line that ends the
// header (first byte 26; nothing else set); otherwise the keyword is bytes 1
// to 7 and the values are the words of bytes 9 to 80, at most max_values of
// them (return code 1 when the line held more, 0 otherwise). values is
// resized to hold at least max_values texts.
void FIO_IN_KEYBRUKER(std::string_view line, int32_t max_values, int32_t& return_code, std::string& keyword,
                      int32_t& num_values, std::vector<std::string>& values, int32_t& status);
