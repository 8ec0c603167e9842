// The binary sections of a CBF file held in memory: where each one's data
// lie and what its MIME header says of them, the check of their MD5
// digest, and a byte-offset decoder over the whole section. The readers
// use these to decode the common case (one byte-offset compressed integer
// section) themselves, and leave every other case to the CBF library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/detector/cbf_header_check.h"

namespace talvo {

// The binary sections in file order, as the reader of the file's text
// finds them (cbf_read_text).
std::vector<cbf_section> cbf_binary_sections(std::string_view file);

// The one section of the identifier in the file's first data block (the
// block whose array is the image), when its data are binary (not base 64 or
// quoted-printable) and lie whole in the file; nullptr otherwise, also when
// two sections of that block share the identifier.
const cbf_section* cbf_binary_section(const std::vector<cbf_section>& sections, std::string_view file, int64_t id);

// The same, when its data are also little-endian.
const cbf_section* cbf_plain_section(const std::vector<cbf_section>& sections, std::string_view file, int64_t id);

// The text before the first binary section (the whole file without one).
std::string_view cbf_header_text(std::string_view file);

// Whether the header names the array's dimensions in its structure list
// (the data name "_array_structure_list.dimension", without case, outside
// text fields, quoted values and comments): the keywords that give the
// image's size.
bool cbf_header_names_array_size(std::string_view header);

// Whether the section's bytes give the MD5 digest its header declares (true
// when it declares none).
bool cbf_digest_matches(std::string_view file, const cbf_section& section);

// Decodes the byte-offset compressed section into count elements of type T,
// starting from 0. False (with out's contents unspecified) unless the data
// hold exactly count elements, every difference fits 32 bits and every
// value fits T: the CBF library is then left to decide. When the data end
// before the last element, held (if given) gets the elements they hold.
// The elements whose byte-offset differences lie whole in the data, up to
// count: differences of 1, 2, 4 and 8 bytes, read as the CBF library reads
// them whatever byte order the section declares.
std::size_t cbf_byte_offset_elements(const uint8_t* data, std::size_t size, std::size_t count);

template <typename T>
bool cbf_decode_byte_offset(const uint8_t* data, std::size_t size, std::size_t count, T* out,
                            std::size_t* held = nullptr);

}  // namespace talvo
