// One fuzzing body per family of image and text readers, each a row of one
// table: the readers of the family (rows of the keyboard input menu, or
// direct calls), the record they read into, and the files the input makes.
//
// The input's first byte chooses the reader within the family (low bits)
// and the record: the family's own, or a small one of 7 x 5 pixels (bit 7),
// with or without variances (bit 6). The readers cut an image to the record
// they are given, so a header that asks for a huge image never allocates
// it. The rest of the input is the file; for a format whose data stand in
// a second file beside the first (the binary reader's ".info" description,
// the Fuji ".img", the gas detector's "hm" file, the BSL data file), the
// input holds both, split at the first kSplit, and "@DATA@" in the first
// stands for the name of the second. The file's name answers the reader's
// first question, blank lines (the defaults) the next ones, then standard
// input ends.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bodies.h"
#include "dialogue/status.h"
#include "fileio/commands/format_registry.h"
#include "fuzz_support.h"
#include "reader_calls.h"
#include "reader_families.h"
#include "records/input_options.h"

namespace talvo::fuzz {

namespace {

struct family_reader {
  const char* menu_choice = nullptr;  // a choice of the keyboard input menu
  extra_reader call = nullptr;        // or a direct call
};

struct reader_family {
  std::string_view name;
  std::array<family_reader, 4> readers;
  int32_t width;
  int32_t height;
  const char* suffix;               // of the file the reader is given
  const char* companion = nullptr;  // of the file beside it, if any
};

constexpr std::string_view kSplit = "@@TALVO-SPLIT@@";
constexpr std::string_view kDataName = "@DATA@";
constexpr int32_t kSmall[2] = {7, 5};

constexpr reader_family kFamilies[] = {
    {"tiff_reader", {{{"TIFF"}, {"IMAGEQUANT"}}}, 64, 64, ".tif"},
    {"cbf_reader", {{{nullptr, read_cbf}, {nullptr, read_cif_auxiliary}}}, 64, 64, ".cbf"},
    {"pilatus_reader", {{{nullptr, read_pilatus}}}, 64, 64, ".tif"},
    {"adsc_reader", {{{"ADSC DETECTOR FORMAT"}}}, 64, 64, ".img"},
    {"mar_reader", {{{"MAR RESEARCH FORMAT"}, {"MAR-PCK FORMAT"}}}, 64, 64, ".mar"},
    {"bruker_reader", {{{"BRUKER FORMAT"}}}, 64, 64, ".gfrm"},
    {"fuji_reader", {{{"FUJI BAS-2000"}}}, 64, 64, ".inf", ".img"},
    {"princeton_reader", {{{"PRINCETON CCD FORMAT"}}}, 64, 64, ".spe"},
    {"gas_detector_reader", {{{"GAS 2-D DETECTOR (MIRN)"}}}, 64, 64, ".gas", ".gashm"},
    {"hamamatsu_reader", {{{"HAMAMATSU PHOTONICS"}}}, 64, 64, ".ham"},
    {"dip2000_reader", {{{"DIP-2000 (MAC SCIENCE)"}}}, 64, 64, ".dip"},
    {"vasko_reader", {{{"VASKO"}, {"MIRN DATA FORMAT"}}}, 64, 64, ".mdf"},
    {"bsl_reader", {{{"BSL FORMAT"}}}, 64, 64, ".bsl", ".bsd"},
    {"binary_reader", {{{"BINARY (UNFORMATTED)"}, {nullptr, read_info_header}}}, 64, 64, ".bin", ".bin.info"},
    {"ascii_2d_reader", {{{"2-D ASCII FREE FORMAT"}}}, 64, 64, ".txt"},
    {"text_1d_reader", {{{"1-D ASCII FREE FORMAT"}, {"CURVO FORMAT"}, {nullptr, read_1d_ascii}}}, 256, 1, ".txt"},
    {"jcpds_cif_reader", {{{nullptr, read_jcpds}, {nullptr, read_powder_cif}}}, 256, 1, ".cif"},
    {"compressed_reader", {{{"COMPRESSED DIFFRACTION DATA"}}}, 64, 64, ".cdd"},
};

const reader_family* find_family(std::string_view name) {
  for (const reader_family& f : kFamilies)
    if (f.name == name) return &f;
  return nullptr;
}

// The family of the name, every menu choice of it checked once.
const reader_family& family_named(std::string_view name) {
  const reader_family* f = find_family(name);
  if (f == nullptr) std::abort();
  for (const family_reader& r : f->readers)
    if (r.menu_choice != nullptr && find_in_menu(format_menu::keyboard_input, r.menu_choice) == nullptr) std::abort();
  return *f;
}

std::size_t reader_count(const reader_family& f) {
  return static_cast<std::size_t>(
      std::count_if(f.readers.begin(), f.readers.end(), [](const family_reader& r) { return r.menu_choice || r.call; }));
}

// The input's files under the base name: the one the reader reads first.
std::vector<input_file> family_files(const reader_family& f, std::string_view input, std::string_view base) {
  if (f.companion == nullptr) return {{std::string(base) + f.suffix, std::string(input)}};
  const std::size_t split = std::min(input.find(kSplit), input.size());
  const std::string_view second = split < input.size() ? input.substr(split + kSplit.size()) : std::string_view{};
  const std::string companion = std::string(base) + f.companion;
  std::string first(input.substr(0, split));
  for (std::size_t at = first.find(kDataName); at != std::string::npos; at = first.find(kDataName, at + companion.size()))
    first.replace(at, kDataName.size(), companion);
  return {{std::string(base) + f.suffix, std::move(first)}, {companion, std::string(second)}};
}

// Writes the input's files as scratch files and gives the path of the one
// the reader reads.
std::string write_files(const reader_family& f, std::string_view input) {
  const std::string folder_and_base = scratch_path("");
  const std::size_t slash = folder_and_base.find_last_of('/');
  std::vector<input_file> files = family_files(f, input, folder_and_base.substr(slash + 1));
  for (const input_file& file : files) {
    const std::string suffix = file.name.substr(folder_and_base.size() - slash - 1);
    scratch_file(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size(), suffix);
  }
  return folder_and_base.substr(0, slash + 1) + files.front().name;
}

int read_family(const reader_family& f, const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  const family_reader& reader = f.readers[selector % reader_count(f)];
  const std::string path = write_files(f, as_text(data + 1, size - 1));
  std::string answers = path + "\n";
  answers.append(8, '\n');
  fresh_run(answers);

  const bool small = (selector & 0x80) != 0;
  IMAGE_RECORD& record = patterned_record(small ? kSmall[0] : f.width, small ? kSmall[1] : f.height,
                                          (selector & 0x40) != 0);
  EXPERIMENT_RECORD experiment;
  std::string file_name = path;
  int32_t result = 0;
  int32_t status = STATUS_GOOD;
  if (reader.menu_choice != nullptr) {
    static const INPUT_OPTIONS_BLOCK options;
    input_call call{options, file_name, record, experiment, result, status};
    find_in_menu(format_menu::keyboard_input, reader.menu_choice)->read_keyboard(call);
  } else {
    read_args args{file_name, record, experiment, result, status};
    reader.call(args);
  }
  if (result == 0 && status == STATUS_GOOD) {
    if (!read_fits(record)) std::abort();
  } else if (reader.menu_choice != nullptr && !data_as_patterned(record)) {
    std::abort();  // a failed read changed the data
  }
  return 0;
}

}  // namespace

std::optional<keyboard_input> keyboard_input_of(std::string_view harness, const uint8_t* data, std::size_t size,
                                                std::string_view base) {
  if (size < 1) return std::nullopt;
  const std::string_view rest = as_text(data + 1, size - 1);
  if (harness == "image_readers") {
    const std::optional<std::string> choice = image_readers_menu_choice(data[0]);
    if (!choice) return std::nullopt;
    return keyboard_input{*choice, {{std::string(base) + ".bin", std::string(rest)}}};
  }
  const reader_family* f = find_family(harness);
  if (f == nullptr) return std::nullopt;
  const family_reader& reader = f->readers[data[0] % reader_count(*f)];
  if (reader.menu_choice == nullptr) return std::nullopt;
  return keyboard_input{reader.menu_choice, family_files(*f, rest, base)};
}

std::optional<std::string> cbf_file_of(cbf_file_reader reader, std::string_view harness, const uint8_t* data,
                                       std::size_t size) {
  if (size < 1) return std::nullopt;
  const std::string_view rest = as_text(data + 1, size - 1);
  if (harness == "image_readers")
    return image_readers_reads(reader, data[0]) ? std::optional<std::string>(rest) : std::nullopt;
  const reader_family* f = find_family(harness);
  const extra_reader wanted = reader == cbf_file_reader::image ? read_cbf : read_cif_auxiliary;
  if (f == nullptr || f->readers[data[0] % reader_count(*f)].call != wanted) return std::nullopt;
  return family_files(*f, rest, "kept").front().bytes;
}

#define TALVO_FAMILY_BODY(name) \
  int name(const uint8_t* data, std::size_t size) { \
    static const reader_family& f = family_named(#name); \
    return read_family(f, data, size); \
  }
TALVO_READER_FAMILIES(TALVO_FAMILY_BODY)
#undef TALVO_FAMILY_BODY

}  // namespace talvo::fuzz
