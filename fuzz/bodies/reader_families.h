// How a kept input of an image reading body becomes files that the program
// reads through the keyboard input menu: the menu choice of the reader the
// input chose, and the files the body would write, under a given base name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::fuzz {

struct input_file {
  std::string name;   // base name and the format's suffix
  std::string bytes;
};

struct keyboard_input {
  std::string menu_choice;
  std::vector<input_file> files;  // the first is the one the reader is given
};

// The keyboard input menu's choice that image_readers takes for the
// selector byte, if the selector chooses one.
std::optional<std::string> image_readers_menu_choice(uint8_t selector);

// The CBF file readers that the keyboard input menu does not offer: the
// image reader, and the reader of a CIF or CBF file's experiment values.
enum class cbf_file_reader { image, experiment };

// Whether image_readers gives the input to that reader for the selector
// byte.
bool image_readers_reads(cbf_file_reader reader, uint8_t selector);

// For an input of image_readers or of the CBF reader family that the given
// reader reads: the bytes of its file. The program reads an image file
// through the graphical input, which knows it by its ".cbf" suffix, and an
// experiment file through the set-up menu's "EXPERIMENTAL DETAILS".
// Nothing for any other input.
std::optional<std::string> cbf_file_of(cbf_file_reader reader, std::string_view harness, const uint8_t* data,
                                       std::size_t size);

// For the harness image_readers or a reader family: nothing when the input
// chooses a reader that is not a choice of the keyboard input menu (or the
// harness reads no images).
std::optional<keyboard_input> keyboard_input_of(std::string_view harness, const uint8_t* data, std::size_t size,
                                                std::string_view base);

}  // namespace talvo::fuzz
