// The keyboard commands that write the current image in the program's
// image output kinds, each answer given in full, so that the same lines
// serve on standard input and in an input macro (which skips blank lines).
#pragma once

#include <string>

namespace talvo::test {

// The commands that make an image of the size with a peak of 1000 at its
// centre.
inline std::string peak_image(int width, int height) {
  return "CREATE DATA\n" + std::to_string(width) + "\n" + std::to_string(height) + "\nGAUSSIAN\n" +
         std::to_string(width / 2) + "\n" + std::to_string(height / 2) + "\n1000\n0\n2\n2\n";
}

struct image_output {
  const char* kind;
  const char* format;       // the choice of the output menu
  const char* before_open;  // the answers asked after the name, before the file is opened
  const char* after_open;   // and those asked once it is open
  // The question asked last before the image is written.
  const char* last_question;
  // Whether a name that cannot be opened is asked for again.
  bool asks_again;
};

inline const image_output kImageOutputs[] = {
    {"native", "TALVO STANDARD FORMAT", "", "", "OUTPUT FILE NAME", false},
    {"MCA", "MCA FORMAT", "", "1\n", "SCALING (DIVISION) CONSTANT", true},
    {"GSAS", "GSAS", "", "YES\n1\n", "NUMBER OF ROW TO OUTPUT", false},
    {"TIFF", "TIFF INTEGERS", "2 BYTE UNSIGNED INTEGERS\n0\n1000\n", "", "UPPER LIMIT OF RANGE", false},
};

// Every image output of the keyboard menu: the answers asked before its
// name, after it and before the file is opened, and once the file is open
// (their defaults); whether a name that cannot be opened is asked for
// again; and the kind of file its messages name.
struct keyboard_output {
  const char* format;
  const char* before;
  const char* after;
  const char* after_open;
  bool asks_again;
  const char* what;
};

inline const keyboard_output kKeyboardOutputs[] = {
    {"BINARY (UNFORMATTED)", "", "\n\n\n\n\n", "", false, "binary file"},
    {"DUMP", "", "\n\n\n\n\n", "", false, "binary file"},
    {"4-BYTE INTEGERS", "", "\n\n\n\n\n", "", false, "binary file"},
    {"BSL FORMAT", "", "", "", true, "BSL header file"},
    {"CURVO", "", "", "\n\n", true, "CURVO file"},
    {"COMPRESSED DIFFRACTION DATA", "", "", "", false, "compressed data file"},
    {"TALVO STANDARD FORMAT", "", "", "", false, "TALVO format file"},
    {"HUFFMAN", "", "\n\n", "", false, "Huffman coded file"},
    {"\"VASKO\" FORMAT", "", "", "", false, "MDF file"},
    {"DENZO MAR FORMAT", "", "\n\n\n\n", "", false, "MAR file"},
    {"PowderCIF", "", "", "\n\n", true, "PowderCIF file"},
    {"TIFF INTEGERS", "", "\n\n\n", "", false, "TIFF file"},
    {"3CAM", "", "", "\n\n", true, "3CAM file"},
    {"MCA FORMAT", "", "", "\n", true, "MCA file"},
    {"GSAS", "", "", "\n\n", false, "GSAS file"},
    {"SPREAD SHEET", "\n", "", "", true, "spread sheet file"},
};

// The keyboard output of the image to the name.
inline std::string write_image(const keyboard_output& o, const std::string& name) {
  return "OUTPUT DATA\n" + std::string(o.format) + "\n" + o.before + name + "\n" + o.after + o.after_open;
}

// The keyboard output of the image to a name that is refused, and then to
// the second name: asked for again, or in an output of its own.
inline std::string refused_image(const keyboard_output& o, const std::string& name, const std::string& second) {
  const std::string refused = "OUTPUT DATA\n" + std::string(o.format) + "\n" + o.before + name + "\n" + o.after;
  return o.asks_again ? refused + second + "\n" + o.after_open : refused + write_image(o, second);
}

// The output of the image to the name.
inline std::string write_image(const image_output& output, const std::string& name) {
  return "OUTPUT DATA\n" + std::string(output.format) + "\n" + name + "\n" + output.before_open + output.after_open;
}

// The output of the image to a name that is refused; where the name is asked
// for again, the image goes to the second one.
inline std::string refused_image(const image_output& output, const std::string& name, const std::string& second) {
  const std::string asked = "OUTPUT DATA\n" + std::string(output.format) + "\n" + name + "\n" + output.before_open;
  return output.asks_again ? asked + second + "\n" + output.after_open : asked;
}

}  // namespace talvo::test
