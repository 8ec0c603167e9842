#include "fileio/detector/cbf_array.h"
#include "fileio/detector/cbf_elements.h"
#include "fileio/detector/short_data_warning.h"
#include "fileio/detector/cbf_library.h"
#include "fileio/detector/cbf_sections.h"
#include "fileio/detector/cbf_text_check.h"
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/outputs/replace_file.h"
#include "fileio/output_failure.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/scaled_integer_output.h"
#include "fileio/stream/image_size_watch.h"
#include "fileio/stream/memory_stream.h"

namespace {

using talvo::cbf;

// The integer written for a real value: rounded by 0.4999 away from zero
// and cut towards zero, so that whole numbers, negative detector flags
// included, are written as they are.
double integer_for_real(float v) {
  return v < 0.0f ? static_cast<double>(v) - 0.4999 : static_cast<double>(v) + 0.4999;
}


// Lines of the CBF routines go straight to standard output.
void say_on_stdout(std::string_view text) { talvo::console_write(text, true); }

// The library handle of one file, freed (with the stream the library was
// given) whichever way the routine ends.
struct Handle {
  cbf_handle h = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h != nullptr) cbf().free_handle(h);
  }
};

// No CBF compression stores an element in fewer bits than this allows:
// elements per byte of the file.
constexpr int64_t kMostElementsPerByte = 256;

// The number of elements that a file of this size can plausibly hold.
bool plausible_count(int64_t elements, int64_t file_bytes, unsigned int compression, std::size_t element_size) {
  if (compression == CBF_NONE) return elements <= file_bytes / static_cast<int64_t>(element_size);
  if (compression == CBF_BYTE_OFFSET) return elements <= file_bytes;
  return elements <= file_bytes * kMostElementsPerByte;
}

// The first row's text in a column of the current category, or "".
std::string first_value(cbf_handle h, const char* column) {
  const char* value = nullptr;
  if (cbf().find_column(h, column) == 0 && cbf().rewind_row(h) == 0 && cbf().get_value(h, &value) == 0 &&
      value != nullptr)
    return value;
  return std::string();
}

// The array identifier of the image: from the frame category, under its
// current name or the older one that the library's own tools write, or,
// in a file without a frame category, the one array of the array data.
std::string image_array_id(cbf_handle h) {
  if (cbf().rewind_datablock(h) != 0) return std::string();
  for (const char* category : {"diffrn_data_frame", "diffrn_frame_data"})
    if (cbf().find_category(h, category) == 0) return first_value(h, "array_id");
  unsigned int rows = 0;
  if (cbf().find_category(h, "array_data") == 0 && cbf().count_rows(h, &rows) == 0 && rows == 1)
    return first_value(h, "array_id");
  return std::string();
}

// The pixel type integer elements are fetched as: the file's own size and
// sign, or signed 32-bit integers for sizes no pixel type holds.
talvo::pixel_type fetched_type(std::size_t element_size, int element_signed) {
  const bool is_signed = element_signed != 0;
  switch (element_size) {
    case 1: return is_signed ? talvo::pixel_type::s8 : talvo::pixel_type::u8;
    case 2: return is_signed ? talvo::pixel_type::s16 : talvo::pixel_type::u16;
    case 4: return is_signed ? talvo::pixel_type::s32 : talvo::pixel_type::u32;
    default: return talvo::pixel_type::s32;
  }
}

// The bytes of one binary section's data.
struct cbf_section_view {
  const uint8_t* data;
  std::size_t size;
};

int fetched_signed(talvo::pixel_type type) {
  return type == talvo::pixel_type::u8 || type == talvo::pixel_type::u16 || type == talvo::pixel_type::u32 ? 0 : 1;
}

// Makes the data column of the image's array row current, in the first
// data block (the library leaves the last one current after reading).
bool select_array_data(cbf_handle h, const std::string& array_id) {
  return cbf().rewind_datablock(h) == 0 && cbf().find_category(h, "array_data") == 0 && cbf().find_column(h, "array_id") == 0 &&
         cbf().rewind_row(h) == 0 && cbf().find_row(h, array_id.c_str()) == 0 && cbf().find_column(h, "data") == 0;
}

enum class decoding { decoded, undecided, short_section, no_memory };

template <typename T>
bool decode_as(const cbf_section_view& section, std::size_t count, uint8_t* out, std::size_t* held) {
  return talvo::cbf_decode_byte_offset(section.data, section.size, count, reinterpret_cast<T*>(out), held);
}

// Decodes the elements of the section as elements of the type; held gets
// the elements of a section that ends before the last.
bool decode_elements(const cbf_section_view& view, talvo::pixel_type type, std::size_t count, uint8_t* out,
                     std::size_t* held) {
  switch (type) {
    case talvo::pixel_type::s8: return decode_as<int8_t>(view, count, out, held);
    case talvo::pixel_type::u8: return decode_as<uint8_t>(view, count, out, held);
    case talvo::pixel_type::s16: return decode_as<int16_t>(view, count, out, held);
    case talvo::pixel_type::u16: return decode_as<uint16_t>(view, count, out, held);
    case talvo::pixel_type::s32: return decode_as<int32_t>(view, count, out, held);
    case talvo::pixel_type::u32: return decode_as<uint32_t>(view, count, out, held);
    default: return false;
  }
}

// Decodes the byte-offset section of the identifier into the element
// buffer as elements of the type and hands them to `convert`, while the
// section's MD5 digest is checked: `digest_good` says whether its bytes
// give the digest its header declares. The check takes about twice as long
// as decoding and converting together, so it runs here, on a thread
// already running, and the decoding on a second thread, which has time to
// start late (both run here when no thread can be made). Undecided, with
// nothing converted, when the file does not hold exactly one such section
// of binary data in little-endian order, or the decoder leaves it to the
// library; a short section, with held its elements, when the section ends
// before the last element.
decoding decode_byte_offset(std::string_view file, const std::vector<talvo::cbf_section>& sections, int binary_id,
                            talvo::pixel_type type, std::size_t count,
                            const std::function<void(const uint8_t*)>& convert, bool& digest_good,
                            std::size_t& held) {
  const talvo::cbf_section* found = talvo::cbf_plain_section(sections, file, binary_id);
  if (found == nullptr) return decoding::undecided;
  uint8_t* out = nullptr;
  try {
    out = talvo::element_block(count * talvo::pixel_bytes(type)).data();
  } catch (const std::bad_alloc&) {
    return decoding::no_memory;
  }
  const cbf_section_view view{reinterpret_cast<const uint8_t*>(file.data()) + found->data_start,
                              static_cast<std::size_t>(found->size)};
  bool decoded = false;
  std::size_t ended_after = count;
  const auto decode = [&] {
    decoded = decode_elements(view, type, count, out, &ended_after);
    if (decoded) convert(out);
  };
  {
    std::jthread decoding_thread;
    try {
      decoding_thread = std::jthread(decode);
    } catch (const std::system_error&) {
      decode();
    }
    digest_good = talvo::cbf_digest_matches(file, *found);
  }
  if (decoded) return decoding::decoded;
  if (ended_after >= count) return decoding::undecided;
  held = ended_after;
  return decoding::short_section;
}

}  // namespace

void FIO_CBF_READ(const char* file_name, int32_t name_length, int32_t xdim, int32_t ydim, int32_t& retstat,
                  int32_t& xnumdat, int32_t& ynumdat, float* data, float& x_pixel_size, float& y_pixel_size,
                  float& overload) {
  talvo::DIM_RECORD whole;
  talvo::cbf_read_image(file_name, name_length, xdim, ydim, retstat, xnumdat, ynumdat, whole, data, x_pixel_size,
                        y_pixel_size, overload);
}

void talvo::cbf_read_image(const char* file_name, int32_t, int32_t xdim, int32_t ydim, int32_t& retstat,
                           int32_t& xnumdat, int32_t& ynumdat, DIM_RECORD& whole, float* data, float& x_pixel_size,
                           float& y_pixel_size, float& overload) {
  if (talvo::cbf_library_or_say() == nullptr) {
    retstat = 1;
    return;
  }
  std::FILE* stream = talvo::refused_as_not_regular(file_name) ? nullptr : std::fopen(file_name, "rb");
  if (stream == nullptr) {
    retstat = 1;
    return;
  }
  std::string_view file;
  std::vector<talvo::cbf_section> sections;
  if (!talvo::cbf_text_acceptable(stream, file, sections)) {
    std::fclose(stream);
    say_on_stdout("ERROR: Problem inputting header information");
    retstat = 3;
    return;
  }
  struct stat info {};
  const int64_t file_bytes = fstat(fileno(stream), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
  // A file that ends inside a binary section whose header is whole has
  // lost the rest of its data, which the library would take for a fault of
  // the text that follows them.
  for (const talvo::cbf_section& section : sections) {
    const int64_t held = static_cast<int64_t>(file.size()) - static_cast<int64_t>(section.data_start);
    if (section.size >= 0 && held < section.size) {
      std::fclose(stream);
      for (const std::string& line : talvo::cut_section_lines(file_name, std::max<int64_t>(held, 0), section.size))
        say_on_stdout(line);
      retstat = 5;
      return;
    }
  }
  Handle handle;
  if (cbf().make_handle(&handle.h) != 0) {
    handle.h = nullptr;
    std::fclose(stream);
    retstat = 3;
    return;
  }
  // The library keeps the stream and closes it with the handle.
  // A file the library could not parse leaves its tables half built, and
  // the library's own look-ups can then fail fatally: nothing more is read.
  // The digest is checked here, or by the library when the array is
  // handed to it (on a copy of the file read with its check).
  if (cbf().read_file(handle.h, stream, MSG_NODIGEST) != 0) {
    say_on_stdout("ERROR: Problem inputting header information");
    retstat = 3;
    return;
  }

  // The image's array identifier; without one there is nothing to look for.
  const std::string array_id = image_array_id(handle.h);

  int dimension_1 = 0;
  int dimension_2 = 0;
  if (!array_id.empty() && cbf().find_category(handle.h, "array_structure_list") == 0 &&
      cbf().find_column(handle.h, "array_id") == 0 && cbf().rewind_row(handle.h) == 0 &&
      cbf().find_row(handle.h, array_id.c_str()) == 0) {
    do {
      int index = 0;
      if (cbf().find_column(handle.h, "index") == 0) cbf().get_integervalue(handle.h, &index);
      if (index == 1 || index == 2) {
        int size = 0;
        if (cbf().find_column(handle.h, "dimension") == 0 && cbf().get_integervalue(handle.h, &size) == 0)
          (index == 1 ? dimension_1 : dimension_2) = size;
      } else {
        retstat = 2;
        return;
      }
    } while (cbf().find_column(handle.h, "array_id") == 0 && cbf().find_nextrow(handle.h, array_id.c_str()) == 0);
  }
  if (dimension_1 < 1 || dimension_2 < 1) {
    retstat = 3;
    return;
  }
  if (!talvo::image_size_accepted(dimension_1, dimension_2)) {
    retstat = 3;
    return;
  }

  // Pixel sizes come in millimetres; axis 1 is index 1, the columns.
  double size_1 = 0.0;
  double size_2 = 0.0;
  const bool elements_safe = talvo::cbf_element_lookups_safe(handle.h);
  const int code_1 = elements_safe ? cbf().get_pixel_size(handle.h, 0, 1, &size_1) : CBF_NOTFOUND;
  const int code_2 = elements_safe ? cbf().get_pixel_size(handle.h, 0, 2, &size_2) : CBF_NOTFOUND;
  if (code_1 != 0) say_on_stdout("cbf_get_pixel_size 1 status = " + talvo::format_i0(code_1));
  if (code_2 != 0) say_on_stdout("cbf_get_pixel_size 2 status = " + talvo::format_i0(code_2));

  // The binary section must hold exactly the elements that the dimensions
  // describe, and no more than the file can hold, before anything is
  // allocated for them.
  unsigned int compression = 0;
  int binary_id = 0;
  std::size_t element_size = 0;
  int element_signed = 0;
  int element_unsigned = 0;
  std::size_t elements = 0;
  int minimum = 0;
  int maximum = 0;
  int real_array = 0;
  if (!select_array_data(handle.h, array_id) ||
      cbf().get_arrayparameters(handle.h, &compression, &binary_id, &element_size, &element_signed,
                              &element_unsigned, &elements, &minimum, &maximum, &real_array) != 0 ||
      element_size < 1) {
    say_on_stdout("ERROR: Problem inputting image data");
    retstat = 5;
    return;
  }
  const int64_t count = static_cast<int64_t>(dimension_1) * static_cast<int64_t>(dimension_2);
  // Compressed data whose own count falls short of the dimensions end
  // before the image does.
  const auto say_short = [&](int64_t held, bool compressed = true) {
    for (const std::string& line : talvo::short_data_lines(file_name, held, count, compressed)) say_on_stdout(line);
  };
  const bool plausible = plausible_count(count, file_bytes, compression, element_size);
  if (plausible && compression != CBF_NONE && static_cast<int64_t>(elements) < count) {
    say_short(static_cast<int64_t>(elements));
    retstat = 3;
    return;
  }
  if (static_cast<int64_t>(elements) != count || !plausible) {
    say_on_stdout("ERROR: Problem inputting header information");
    retstat = 3;
    return;
  }
  // Integer elements are fetched at the size and sign the file gives them:
  // the library converts unsigned elements into signed 32-bit integers
  // wrongly (offset by 2**31, or wrapped), whatever the compression.
  // Elements of 8 bytes, which no pixel type holds, come as signed 32-bit
  // integers; reals come as 4-byte reals.
  const talvo::pixel_type type = real_array != 0 ? talvo::pixel_type::f32 : fetched_type(element_size, element_signed);
  const std::size_t fetched_size = talvo::pixel_bytes(type);
  // Each row the array holds is converted once into its place.
  const int32_t columns = xdim < dimension_1 ? xdim : dimension_1;
  const int32_t rows = ydim < dimension_2 ? ydim : dimension_2;
  const auto convert = [&](const uint8_t* elements) {
    const talvo::pixel_store_fence fence;
    const std::size_t row_bytes = static_cast<std::size_t>(dimension_1) * fetched_size;
    for (int32_t y = 0; y < rows; ++y)
      talvo::convert_pixels(type, false, elements + static_cast<std::size_t>(y) * row_bytes,
                            static_cast<std::size_t>(columns),
                            data + static_cast<std::size_t>(y) * static_cast<std::size_t>(xdim));
  };
  // Byte-offset integers of the one section of their identifier are decoded
  // here, while the section's digest is checked; every other array, and
  // any section the decoder leaves undecided, goes through the library.
  bool decoded = false;
  bool digest_good = true;
  if (real_array == 0 && compression == CBF_BYTE_OFFSET && fetched_size == element_size) {
    std::size_t held = 0;
    switch (decode_byte_offset(file, sections, binary_id, type, static_cast<std::size_t>(count), convert,
                               digest_good, held)) {
      case decoding::decoded: decoded = true; break;
      case decoding::undecided: digest_good = true; break;
      case decoding::short_section:
        say_short(static_cast<int64_t>(held));
        retstat = 5;
        return;
      case decoding::no_memory: retstat = 4; return;
    }
  }
  if (!decoded) {
    // The library's codecs take the bytes their elements need, reading on
    // past the end of the section into whatever follows it, and its
    // byte-offset codec makes up the elements its section lacks: a binary
    // section is given to it through a stream that ends with the section,
    // its byte-offset differences counted first, and its digest checked here.
    const talvo::cbf_section* section = talvo::cbf_binary_section(sections, file, binary_id);
    if (section != nullptr && compression == CBF_BYTE_OFFSET && real_array == 0) {
      const std::size_t held =
          talvo::cbf_byte_offset_elements(reinterpret_cast<const uint8_t*>(file.data()) + section->data_start,
                                          static_cast<std::size_t>(section->size), elements);
      if (held < elements) {
        say_short(static_cast<int64_t>(held));
        retstat = 5;
        return;
      }
    }
    // The library decodes into the readers' element buffer, kept for the
    // run, beside the file's bytes that it reads. Its byte-offset decoder
    // stores every element the compressed data hold, however many were
    // asked for: at most one a byte of the file, so the buffer holds that
    // many (the count read is checked below).
    const int64_t room = compression == CBF_BYTE_OFFSET ? std::max(count, file_bytes) : count;
    uint8_t* library_elements = nullptr;
    try {
      library_elements = talvo::element_block(static_cast<std::size_t>(room) * fetched_size).data();
    } catch (const std::bad_alloc&) {
      retstat = 4;
      return;
    }
    // The library reads the file again, from its bytes held here; it checks
    // the digest of a section that is not binary, which is decoded there.
    talvo::memory_stream again(file);
    Handle checked;
    bool selected = false;
    if (again.stream() != nullptr && cbf().make_handle(&checked.h) != 0) {
      checked.h = nullptr;
    } else if (again.stream() != nullptr) {
      selected = cbf().read_file(checked.h, again.hand_over(), section != nullptr ? MSG_NODIGEST : MSG_DIGEST) == 0 &&
                 select_array_data(checked.h, array_id);
      if (selected && section != nullptr) again.ends_at(section->data_start + static_cast<std::size_t>(section->size));
    }
    // More than any count the library gives: a call that fails before its
    // count leaves it so.
    constexpr std::size_t kNoCount = SIZE_MAX;
    std::size_t got = kNoCount;
    int code = selected ? 0 : 1;
    if (selected && real_array != 0)
      code = cbf().get_realarray(checked.h, &binary_id, library_elements, sizeof(float), elements, &got);
    else if (selected)
      code = cbf().get_integerarray(checked.h, &binary_id, library_elements, fetched_size, fetched_signed(type),
                                    elements, &got);
    // Data that end early: the library's byte-offset codec returns the
    // elements they hold; its other codecs stop with a read error at the
    // section's end, having counted the elements they decoded when they
    // reached any.
    const bool ran_out = code == CBF_FILEREAD || code == CBF_ENDOFDATA;
    const bool compressed = compression != CBF_NONE;
    if (((code == 0 && compressed) || ran_out) && got < elements) {
      say_short(static_cast<int64_t>(got), compressed);
      retstat = 5;
      return;
    }
    if (ran_out) {
      say_short(-1, compressed);
      retstat = 5;
      return;
    }
    if (code != 0 || got != elements) {
      say_on_stdout("ERROR: Problem inputting image data");
      retstat = 5;
      return;
    }
    if (section != nullptr) digest_good = talvo::cbf_digest_matches(file, *section);
    convert(library_elements);
  }
  if (!digest_good) {
    say_on_stdout("ERROR: Problem inputting image data");
    retstat = 5;
    return;
  }
  if (code_1 == 0 && talvo::cbf_value_usable(size_1)) x_pixel_size = static_cast<float>(size_1 * 0.001);
  if (code_2 == 0 && talvo::cbf_value_usable(size_2)) y_pixel_size = static_cast<float>(size_2 * 0.001);
  xnumdat = columns;
  ynumdat = rows;
  whole = {dimension_1, dimension_2};
  double overload_value = 0.0;
  if (elements_safe && cbf().get_overload(handle.h, 0, &overload_value) == 0 &&
      talvo::cbf_value_usable(overload_value))
    overload = static_cast<float>(overload_value);
  retstat = 0;
}

namespace {

// The axis texts and which element sizes are angles, by data kind.
struct AxisKind {
  const char* type_1;
  const char* type_2;
  bool degrees_1;
  bool degrees_2;
};

constexpr AxisKind kKinds[] = {
    {"Unknown", "Unknown", false, false},
    {"Real Space Distance", "Real Space Distance", false, false},
    {"2 Theta Angle", "Azimuth", true, true},
    {"Real Space Distance", "Azimuth", false, true},
    {"hkl indices", "hkl indices", false, false},
    {"Q-Space", "Azimuth", false, true},
    {"D-Spacings", "Azimuth", false, true},
};

// Integers written: within these limits every difference between two
// neighbours fits the 32 bits of the library's byte-offset compression.
constexpr int32_t kLowestInteger = -1073741824;
constexpr int32_t kHighestInteger = 1073741823;

double element_size(float size, bool degrees) {
  return degrees ? static_cast<double>(size) * 180.0 / 3.1415926 : static_cast<double>(size);
}

// A column of a two-row category: the first row's value after rewinding,
// the second row's after moving on.
void two_row_column(cbf_handle h, const char* column, const char* first, const char* second) {
  cbf().new_column(h, column);
  cbf().rewind_row(h);
  cbf().set_value(h, first);
  cbf().next_row(h);
  cbf().set_value(h, second);
}

void two_row_column(cbf_handle h, const char* column, int first, int second) {
  cbf().new_column(h, column);
  cbf().rewind_row(h);
  cbf().set_integervalue(h, first);
  cbf().next_row(h);
  cbf().set_integervalue(h, second);
}

void two_row_column(cbf_handle h, const char* column, double first, double second) {
  cbf().new_column(h, column);
  cbf().rewind_row(h);
  cbf().set_doublevalue(h, "%g", first);
  cbf().next_row(h);
  cbf().set_doublevalue(h, "%g", second);
}

// The header of the one frame written, category by category.
void build_header(cbf_handle h, bool integers, float wavelength, float x_pixel_size, float y_pixel_size, int32_t kind,
                  int32_t nx, int32_t ny) {
  cbf().new_category(h, "diffrn");
  cbf().new_column(h, "id");
  cbf().set_value(h, "DS1");

  cbf().new_category(h, "diffrn_source");
  cbf().new_column(h, "diffrn_id");
  cbf().set_value(h, "DS1");
  cbf().new_column(h, "source");
  cbf().set_value(h, "synchrotron");
  cbf().new_column(h, "type");
  cbf().set_value(h, "?");

  cbf().new_category(h, "diffrn_radiation");
  cbf().new_column(h, "diffrn_id");
  cbf().set_value(h, "DS1");
  cbf().new_column(h, "wavelength_id");
  cbf().set_value(h, "L1");

  cbf().new_category(h, "diffrn_radiation_wavelength");
  cbf().new_column(h, "id");
  cbf().set_value(h, "L1");
  cbf().new_column(h, "wavelength");
  cbf().set_doublevalue(h, "%.4f", static_cast<double>(wavelength) * 1.0e10);
  cbf().new_column(h, "wt");
  cbf().set_value(h, "1.0");

  cbf().new_category(h, "diffrn_measurement");
  cbf().new_column(h, "diffrn_id");
  cbf().set_value(h, "DS1");
  cbf().new_column(h, "method");
  cbf().set_value(h, "oscillation");

  cbf().new_category(h, "diffrn_detector");
  cbf().new_column(h, "id");
  cbf().set_value(h, "Generic");
  cbf().new_column(h, "diffrn_id");
  cbf().set_value(h, "DS1");
  cbf().new_column(h, "type");
  cbf().set_value(h, "?");

  cbf().new_category(h, "diffrn_detector_element");
  cbf().new_column(h, "id");
  cbf().set_integervalue(h, 1);
  cbf().new_column(h, "detector_id");
  cbf().set_value(h, "Generic");

  cbf().new_category(h, "diffrn_data_frame");
  cbf().new_column(h, "id");
  cbf().set_value(h, "frame_1");
  cbf().new_column(h, "detector_element_id");
  cbf().set_integervalue(h, 1);
  cbf().new_column(h, "detector_id");
  cbf().set_value(h, "Generic");
  cbf().new_column(h, "array_id");
  cbf().set_value(h, "image_1");
  cbf().new_column(h, "binary_id");
  cbf().set_integervalue(h, 1);

  const bool known_kind = kind >= 0 && kind <= 6;
  const AxisKind axes = known_kind ? kKinds[kind] : AxisKind{nullptr, nullptr, false, false};

  // Two-row categories: the rows are made with the first column.
  cbf().new_category(h, "array_structure_list");
  cbf().new_column(h, "array_id");
  cbf().set_value(h, "image_1");
  cbf().new_row(h);
  cbf().set_value(h, "image_1");
  two_row_column(h, "index", 1, 2);
  two_row_column(h, "dimension", nx, ny);
  two_row_column(h, "precedence", 1, 2);
  two_row_column(h, "direction", "increasing", "increasing");
  if (known_kind) two_row_column(h, "physical_type", axes.type_1, axes.type_2);

  // How the array's elements are stored, for readers that take it from the
  // header rather than from the binary section.
  cbf().new_category(h, "array_structure");
  cbf().new_column(h, "id");
  cbf().set_value(h, "image_1");
  cbf().new_column(h, "encoding_type");
  cbf().set_value(h, integers ? "signed 32-bit integer" : "signed 32-bit real IEEE");
  cbf().new_column(h, "compression_type");
  cbf().set_value(h, integers ? "byte_offset" : "none");
  cbf().new_column(h, "byte_order");
  cbf().set_value(h, "little_endian");

  cbf().new_category(h, "array_element_size");
  cbf().new_column(h, "array_id");
  cbf().set_value(h, "image_1");
  cbf().new_row(h);
  cbf().set_value(h, "image_1");
  two_row_column(h, "index", 1, 2);
  two_row_column(h, "size", element_size(x_pixel_size, axes.degrees_1), element_size(y_pixel_size, axes.degrees_2));

  cbf().new_category(h, "array_intensities");
  cbf().new_column(h, "array_id");
  cbf().set_value(h, "image_1");
  cbf().new_column(h, "binary_id");
  cbf().set_integervalue(h, 1);
  cbf().new_column(h, "linearity");
  cbf().set_value(h, "linear");
}

}  // namespace

void FIO_CBF_WRITE(const char* file_name, int32_t name_length, bool integers, int32_t xdim, int32_t ydim,
                   int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, const float* data,
                   float wavelength, float distance, float x_pixel_size, float y_pixel_size, int32_t kind,
                   int32_t& retstat) {
  if (talvo::cbf_library_or_say() == nullptr) {
    retstat = 2;
    return;
  }
  Handle handle;
  if (cbf().make_handle(&handle.h) != 0) {
    handle.h = nullptr;
    say_on_stdout("ERROR: Problem making CBF handle");
    retstat = 2;
    return;
  }
  if (x_start < 1 || y_start < 1 || x_end < x_start || y_end < y_start || x_end > xdim || y_end > ydim) {
    retstat = 2;
    return;
  }
  // An empty name names no file: nothing is made of the data for it.
  int32_t unnamed = talvo::STATUS_GOOD;
  if (talvo::refused_without_name(false, "CBF file",
                                  std::string_view(file_name, static_cast<std::size_t>(std::max(name_length, 0))),
                                  unnamed)) {
    retstat = 1;
    return;
  }
  const int32_t nx = x_end - x_start + 1;
  const int32_t ny = y_end - y_start + 1;
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  std::vector<float> reals;
  std::vector<int32_t> whole;
  try {
    (integers ? whole.resize(count) : reals.resize(count));
  } catch (const std::bad_alloc&) {
    retstat = 4;
    return;
  }
  std::size_t k = 0;
  int64_t clamped = 0;
  int64_t not_numbers = 0;
  for (int32_t y = y_start; y <= y_end; ++y) {
    for (int32_t x = x_start; x <= x_end; ++x, ++k) {
      const float v =
          data[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(xdim) + static_cast<std::size_t>(x - 1)];
      if (integers) {
        if (std::isnan(v)) ++not_numbers;
        const int32_t whole_value = talvo::real_to_int(integer_for_real(v));
        whole[k] = std::clamp(whole_value, kLowestInteger, kHighestInteger);
        if (whole[k] != whole_value) ++clamped;
      } else {
        reals[k] = v;
      }
    }
  }
  if (clamped > 0) {
    say_on_stdout("WARNING: " + talvo::format_i0(clamped) + " values lie beyond the integers that can be written");
    say_on_stdout("         (" + talvo::format_i0(kLowestInteger) + " to " + talvo::format_i0(kHighestInteger) +
                  "): each has been written as the nearer limit");
  }
  talvo::report_not_numbers(not_numbers);

  if (cbf().new_datablock(handle.h, "image_1") != 0) {
    say_on_stdout("ERROR: Problem creating new data block");
    retstat = 2;
    return;
  }
  build_header(handle.h, integers, wavelength, x_pixel_size, y_pixel_size, kind, nx, ny);
  cbf().new_category(handle.h, "array_data");
  cbf().new_column(handle.h, "array_id");
  cbf().set_value(handle.h, "image_1");
  cbf().new_column(handle.h, "binary_id");
  cbf().set_integervalue(handle.h, 1);
  cbf().new_column(handle.h, "data");
  // The array's dimensions go into the binary section's MIME header
  // ("X-Binary-Size-Fastest-Dimension", "X-Binary-Size-Second-Dimension"),
  // where many readers look for the image size.
  if (integers)
    cbf().set_integerarray_wdims(handle.h, CBF_BYTE_OFFSET, 1, whole.data(), sizeof(int32_t), 1, count,
                                  "little_endian", static_cast<std::size_t>(nx), static_cast<std::size_t>(ny), 0, 0);
  else
    cbf().set_realarray_wdims(handle.h, CBF_NONE, 1, reals.data(), sizeof(float), count, "little_endian",
                               static_cast<std::size_t>(nx), static_cast<std::size_t>(ny), 0, 0);

  // The file is written under a temporary name and takes the place of an
  // older file of that name only once all of it is on the disk; a device or
  // a pipe takes it whole then, as the library places its bytes in a file.
  talvo::file_replacement replacement(file_name, 0666, talvo::device_writes::from_scratch);
  std::FILE* stream = replacement.open_stream("w+b");
  int32_t s = talvo::STATUS_GOOD;
  if (stream == nullptr) {
    talvo::report_unopened_output(false, "CBF file", file_name, s);
    retstat = 1;
    return;
  }
  // Written readable: the library keeps the stream and closes it when the
  // handle is freed. The error of the step that failed tells why.
  errno = 0;
  if (cbf().write_file(handle.h, stream, 1, CBF, MIME_HEADERS | MSG_DIGEST, 0) != 0 || std::fflush(stream) != 0 ||
      std::ferror(stream) != 0 || !replacement.commit()) {
    talvo::report_failed_output(false, "CBF file", file_name, errno, s);
    retstat = 1;
    return;
  }
  retstat = 0;
}
