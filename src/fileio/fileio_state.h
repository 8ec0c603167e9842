// What the file input and output subsystem keeps for the whole run, in one
// object with one reset: the two streams of the byte-stream layer, and the
// defaults and choices that the commands, readers and writers offer again on
// their next call.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/runtime/zero_page_allocator.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/mdf_header.h"
#include "fileio/stream/image_size_watch.h"
#include "fileio/text/scan_selection.h"

namespace talvo {

// One direction of the byte-stream layer.
struct byte_stream_slot {
  std::FILE* handle = nullptr;
  bool open = false;
  int32_t unit = 0;       // 0 until the first successful open of the direction
  bool text_mode = false; // opened as text: CR LF reads as one LF
  // A write stream writes a temporary beside its file, renamed over the
  // file at a close after a complete write.
  file_replacement replacement;
  // The system's error of the first write or close of the stream that
  // failed since its open; 0 when none did.
  int error = 0;
};

// The 2-D text reader's and writer's last answers.
struct ascii_2d_state_block {
  int32_t x_elements = 30;
  int32_t y_elements = 30;
  int32_t lines_to_ignore = 0;
  std::string output_name = "talvo.asc";
};

// The description kept for the run (and in the database between runs).
struct binary_input_state_block {
  bool first_call = true;
  std::string data_type = "INTEGER (2-BYTE)";
  bool is_signed = false;
  bool swap = false;
  int32_t start_byte = 1;
};

// The binary writer's choices.
struct binary_output_state_block {
  std::string file_name = "talvo.bin";
  bool big_endian = true;
};

// Kept for the run: the writer's header name and the reader's last choices.
struct bsl_state_block {
  std::string header_name = "A99000.BSL";
  int32_t last_data_set = 0;
  int32_t last_image = 0;
};

// The choices of single-curve output, kept for the run and shared by all
// callers, and the names of the numbered output.
struct curvo_state_block {
  bool output_rows = true;
  int32_t row = 1;
  int32_t column = 1;
  std::string multi_directory;
  std::string multi_base_name = "file_";
  std::string multi_extension = ".cvo";
};

// The corrected-image writer's choices.
struct mar_output_state_block {
  std::string file_name = "talvo.corr";
  bool big_endian = true;
};

// The header being built: its bytes and how many of them are filled.
struct mdf_header_state_block {
  std::array<char, MDF_HEADER_BYTES> block{};
  int32_t fill = 0;
};

// What the scan writers and the card reader keep for the run.
struct scan_output_state_block {
  scan_choice gsas;
  scan_choice fullprof;
  scan_choice powder_cif;
  scan_choice three_cam;
  std::string three_cam_name = "cerius.3cam";
  std::string mca_name = "mca.dat";
  float mca_scale = 1.0f;
  bool spread_confirm = true;
  std::string jcpds_name = "example.jcpds4";
};

// The 1-D text readers' last file name and lines and characters to skip.
struct free_format_state_block {
  std::string file_name = "source.scan";
  int32_t lines_to_ignore = 0;
  int32_t characters_to_ignore = 0;
};

// The image number the keyboard input proposes, kept for the run.
struct vasko_state_block {
  int32_t required_image = 1;
};

// What the CBF writer keeps for the run: its last output name.
struct cbf_state_block {
  std::string output_name = "talvo_data.cbf";
};

// What the TIFF writer keeps for the run: the last output name.
struct tiff_output_state_block {
  std::string file_name = "talvo.tif";
};

// The Princeton reader's frame chosen last.
struct princeton_state_block {
  int32_t last_frame = 0;
};

// The DIP-2000 reader's answers of the last input, the next defaults.
struct dip2000_state_block {
  std::string file_name = "fetestn001.ipf";
  bool swap = false;
};

// The gas 2-D detector reader's answers.
struct gas2d_state_block {
  std::string header_name = "tubu129";
  int32_t image_number = 0;
  bool is_signed = false;
};

// The compression test output's answers, and the code built by its last
// mode-0 run (empty until then), which mode 1 uses again.
struct huffman_state_block {
  std::string file_name = "test.huf";
  int32_t predictor = 1;
  int32_t mode = 0;
  std::vector<int32_t> lengths;
  std::vector<int32_t> codes;
};

// The graphical input's format of the last input (the format of the next
// file of a sequence), and whether an input has completed in the run.
struct gui_input_state_block {
  std::string last_format;
  bool sequence_ready = false;
};

struct fileio_state_block {
  byte_stream_slot read_stream;
  byte_stream_slot write_stream;

  // Native format writer: the last output name.
  std::string native_output_name = "talvo.tvo";

  // The warning box's lines (title, file, reason) of the output now being
  // written, once it has said itself why its file could not be written
  // (output_failure.h), so that the graphical output menu adds no box of
  // its own; empty while none has.
  std::vector<std::string> output_failure_lines;

  // Compressed diffraction data: the last file names written and read.
  std::string cdd_output_name = "talvo.cdd";
  std::string cdd_input_name = "talvo.cdd";

  // The CBF content test: whether its note on files tried as Pilatus data
  // has been written in full in this run.
  bool pilatus_note_shown = false;

  // Keyboard INPUT: the menu default, set on the first call.
  std::string input_choice;
  bool input_first_call = true;
  bool vasko_note_shown = false;

  // Keyboard OUTPUT.
  std::string output_choice = "TALVO STANDARD FORMAT";
  bool header_files = true;
  std::string keyboard_output_name = "talvo.dat";

  // Graphical output.
  bool gui_header_files = true;
  int32_t gui_bytes_per_value = 2;
  std::string gui_output_name;

  // The array into which the next image is read, exchanged with the data
  // record's array when the read succeeds.
  image_array<float> image_scratch;
  // The readers' work buffer for blocks of a file's bytes.
  std::vector<uint8_t> read_block;
  // The elements decoded from the bytes of the read block.
  std::vector<uint8_t> element_block;
  // The mask array the native reader reads into, exchanged like the image
  // scratch array.
  image_array<uint8_t> mask_scratch;
  // The caller's watch of the size of the image being read, if any.
  image_size_watch_block size_watch;

  // The formats' own readers and writers.
  ascii_2d_state_block ascii_2d;
  binary_input_state_block binary_input;
  binary_output_state_block binary_output;
  bsl_state_block bsl;
  cbf_state_block cbf;
  cbf_auxiliary_values cbf_auxiliary;  // the experiment values of the last CIF reading
  curvo_state_block curvo;
  dip2000_state_block dip2000;
  free_format_state_block free_format;
  gas2d_state_block gas2d;
  gui_input_state_block gui_input;
  huffman_state_block huffman;
  mar_output_state_block mar_output;
  mdf_header_state_block mdf_header;
  princeton_state_block princeton;
  scan_output_state_block scan_output;
  tiff_output_state_block tiff_output;
  vasko_state_block vasko;
};

// The one instance for the run.
fileio_state_block& fileio_state();

// For tests: open streams closed and everything back to program start.
void fileio_state_reset_for_tests();

}  // namespace talvo
