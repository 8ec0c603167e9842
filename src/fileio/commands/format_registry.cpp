/*
 * Holds the format table as compile-time data and derives the ordered views from it that menus,
 * detection and help texts ask for. The compiler first checks that the places written in the rows
 * number each menu, and the file selection's help, without gap or repeat. At run time the rows of
 * a menu are collected and sorted by place once, on first use, and the lists of names, the lists
 * of help lines and the search by menu name all go through that cached order. Searches by format
 * name skip the views and walk the table itself. What is handed out as a pointer, reference or
 * span refers to the table or to a cached view, so callers never own or free it.
 */
#include "fileio/commands/format_registry.h"

#include <algorithm>

#include "fileio/commands/content_tests.h"
#include "fileio/commands/detection_hooks.h"
#include "fileio/commands/format_writers.h"
#include "fileio/commands/graphical_readers.h"
#include "fileio/commands/keyboard_readers.h"
#include "fileio/text/curvo.h"

namespace talvo {

namespace {

namespace kb = keyboard_input;
namespace gui = graphical_input;
namespace out = output;
namespace hook = detection_hooks;

// Overload values set after a read, replacing the reader's own.
constexpr float kNoOverload = 1.7e38f;
// Replaces the reader's value after a graphical read only: the IMAGEQUANT row sets no
// keyboard_overload, so a keyboard read keeps what its reader set. The half puts the limit between
// two whole numbers, 99999 and 100000, so no whole pixel value can be equal to it.
constexpr float kImageQuantOverload = 99999.5f;
// Lies between 65534 and 65535, so of the values an unsigned 16-bit pixel can hold only 65535 is
// above it. Like the IMAGEQUANT value it is used by the graphical read alone.
constexpr float kPrincetonOverload = 65534.5f;
// Lies 200 below the Princeton value, so 16-bit pixels from 65335 up to 65535 are above it. It
// belongs to the whole TIFF row and so also covers files found by the "mccd" extension. The
// keyboard read of the same row sets kNoOverload instead, so the two inputs leave different
// overload values for one file.
constexpr float kTiffOverload = 65334.5f;

// Shared by the six MAR extensions that have a line in the file selection's help. "mar1800" and
// "mar2560" name no help text: detection still maps them to the row, but the help leaves them out
// and they take no place in its numbering.
constexpr const char* kMarResearchHelp = "MarResearch IP scanner format";
// Used for all six extensions of the BINARY row. Each still has a help line and a place of its
// own, because lines are counted by extension and not by text.
constexpr const char* kBinaryHelp = "BINARY user specified format";
// Serves "tif" and "tiff"; "mccd" is in the same row but carries its own text, since its line
// names the camera.
constexpr const char* kTiffHelp = "Adobe TIFF format";

// A row names only the columns it fills; the others keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Menu commands first, then the formats with the variants and other names
// of each beside it. Every row gives its place in each menu it is in.
constexpr image_format kFormats[] = {
    // Menu commands.
    {.keyboard_input = {"?", "?: List of available formats and commands", 1},
     .graphical_input = {"?", "?: List of available formats and commands", 2},
     .graphical_output = {"?", "?: This help text explaining the choices", 5},
     .write_graphical = out::message_box},
    {.keyboard_input = {"HELP", "HELP: Information on the usage of the various formats", 16},
     .read_keyboard = kb::show_help,
     .graphical_input = {"HELP", "HELP: Help text on menu and available choices", 3},
     .graphical_output = {"HELP", "HELP: Help text on the output choices", 9},
     .write_graphical = out::show_help},
    {.graphical_input = {"CANCEL", "CANCEL: Exit without inputting data from a file", 1},
     .graphical_output = {"CANCEL", "CANCEL: Exit without saving data", 1},
     .write_graphical = out::cancel},
    {.keyboard_input = {"UNKNOWN", "UNKNOWN: Try to deduce format (not on compressed image data)", 29},
     .read_keyboard = kb::not_supported},
    {.keyboard_input = {"USER INTENSITIES", "USER INTENSITIES: Keyboard input of data values", 30},
     .read_keyboard = kb::not_supported},
    {.keyboard_output = {"HEADER FILES", "HEADER FILES: Output ASCII header file with \"BINARY\" file", 12},
     .write_keyboard = out::with_header_files},
    {.keyboard_output = {"NO HEADER FILES", "NO HEADER FILES: No ASCII header files with \"BINARY\" files", 16},
     .write_keyboard = out::without_header_files},

    // Formats.
    {.keyboard_input = {"1-D ASCII FREE FORMAT", "1-D ASCII FREE FORMAT: Flexible input of 1-D text data", 2},
     .read_keyboard = kb::read_free_format},
    {.format = "2-D ASCII",
     .keyboard_input = {"2-D ASCII FREE FORMAT", "2-D ASCII FREE FORMAT: Flexible input of 2-D text data", 3},
     .read_keyboard = kb::read_2d_ascii,
     .keyboard_overload = kNoOverload,
     .graphical_input = {"2-D ASCII", "2-D ASCII: Free format ASCII text input", 4},
     .read_graphical = gui::read_2d_ascii,
     .graphical_overload = kNoOverload,
     .graphical_output = {"2-D ASCII", "2-D ASCII: Text output of numbers in ROI in ASCII format", 2},
     .write_graphical = out::write_2d_ascii},
    {.format = "ADSC",
     .keyboard_input = {"ADSC DETECTOR FORMAT", "ADSC DETECTOR FORMAT: Keyword-value header and binary data", 4},
     .read_keyboard = kb::read_adsc,
     .graphical_input = {"ADSC", "ADSC: ADSC detector data format e.g. Quantum 4", 5},
     .read_graphical = gui::read_adsc,
     .test = FIO_IS_ADSC,
     .extensions = {{{"img", hook::fuji_adsc_or_hamamatsu,
                      "FUJI BAS-2000 (BAS-1500) format OR\n       HAMAMATSU CCD format OR ADSC format", 16}}}},
    {.format = "BINARY",
     .keyboard_input = {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Flexible interactive input of data", 5},
     .read_keyboard = kb::read_binary,
     .graphical_input = {"BINARY", "BINARY: Flexible interactive input of unformatted data", 6},
     .read_graphical = gui::read_binary,
     .extensions = {{{"bin", nullptr, kBinaryHelp, 2},
                     {"cor", nullptr, kBinaryHelp, 6},
                     {"cor2", nullptr, kBinaryHelp, 7},
                     {"corr", nullptr, kBinaryHelp, 8},
                     {"final", nullptr, kBinaryHelp, 11},
                     {"info", hook::binary_header, kBinaryHelp, 14}}},
     .keyboard_output = {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Simple dump of active data region", 3},
     .write_keyboard = out::write_binary_2,
     .graphical_output = {"BINARY", "BINARY: Simple dump of active data region", 3},
     .write_graphical = out::write_binary_2},
    {.keyboard_output = {"DUMP", "DUMP: (Same as \"BINARY (UNFORMATTED)\"; backwards compatibility)", 9},
     .write_keyboard = out::write_binary_2},
    {.keyboard_output = {"4-BYTE INTEGERS", "4-BYTE INTEGERS: Binary integer*4 output of active data region", 2},
     .write_keyboard = out::write_binary_4},
    {.format = "BRUKER",
     .keyboard_input = {"BRUKER FORMAT", "BRUKER FORMAT: Bruker Area Detector Frame Data format", 6},
     .read_keyboard = kb::read_bruker,
     .graphical_input = {"BRUKER", "BRUKER: Bruker Area Detector Frame Data Format, e.g. SMART CCD", 7},
     .read_graphical = gui::read_bruker,
     .test = FIO_IS_BRUKER,
     .extensions = {{{"_dk"}, {"_ff"}, {"gadd"}, {"sfrm"}, {kNumberedFrame.data(), hook::numbered_frame}}}},
    {.format = "BSL/OTOKO",
     .keyboard_input = {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format", 7},
     .read_keyboard = kb::read_bsl,
     .graphical_input = {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO:KOHALA format", 8},
     .read_graphical = gui::read_bsl,
     .extensions = {{{"bsl", nullptr, "BSL (Daresbury) / OTOKO (Hamburg) format", 3}}},
     .keyboard_output = {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format", 4},
     .write_keyboard = out::write_bsl,
     .graphical_output = {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO: KOHALA format", 4},
     .write_graphical = out::write_bsl},
    {.format = "CBF",
     .graphical_input = {"CBF", "CBF: IUCr Crystallographic Binary File format", 9},
     .read_graphical = gui::read_cbf,
     .test = FIO_IS_CBF,
     .extensions = {{{"cbf", hook::cbf_or_pilatus}}},
     .keyboard_output = {"CBF", "CBF: Crystallographic Binary Format", 5},
     .write_keyboard = out::cbf_not_available,
     .graphical_output = {"CBF INTEGERS", "CBF INTEGERS: Crystallographic Binary format (converted INTEGERS)", 6},
     .write_graphical = out::write_cbf_integers},
    {.graphical_output = {"CBF REALS", "CBF REALS: Crystallographic Binary File format (REAL values)", 7},
     .write_graphical = out::write_cbf_reals},
    {.format = "PILATUS",
     .graphical_input = {"PILATUS", "PILATUS: Dectris Pilatus pixel detector image", 23},
     .read_graphical = gui::read_pilatus},
    {.format = "CURVO",
     .keyboard_input = {"CURVO FORMAT", "CURVO FORMAT: Simple ASCII X/Y column format data", 8},
     .read_keyboard = kb::read_curvo,
     .keyboard_overload = kNoOverload,
     .graphical_input = {"CURVO", "CURVO: Simple ASCII X/Y column format data", 10},
     .read_graphical = gui::read_curvo,
     .extensions = {{{"cvo", nullptr, "CURVO ASCII 1-D X/Y graph format", 4}}},
     .keyboard_output = {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting", 6},
     .write_keyboard = out::write_curvo,
     .graphical_output = {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting", 8},
     .write_graphical = out::write_curvo,
     .prepare_graphical = talvo::prepare_curvo_lines},
    {.graphical_output = {"MULTI-CURVO", "MULTI-CURVO: Series of CURVO format files", 20},
     .write_graphical = out::write_multi_curvo},
    {.keyboard_input = {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data", 9},
     .read_keyboard = kb::compressed_data,
     .keyboard_output = {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data",
                         7},
     .write_keyboard = out::compressed_data},
    {.keyboard_input = {"DIP-2000 (MAC SCIENCE)", "DIP-2000 (MAC SCIENCE): 2500*2500 Integer*2 special format", 10},
     .read_keyboard = kb::read_dip2000},
    {.format = "TALVO STANDARD FORMAT",
     .keyboard_input = {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary", 12},
     .read_keyboard = kb::read_native,
     .graphical_input = {"TALVO", "TALVO: Self describing readable TALVO standard format", 11},
     .read_graphical = gui::read_native,
     .extensions = {{{"tvo", nullptr, "TALVO format", 10}}},
     .keyboard_output = {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary", 10},
     .write_keyboard = out::write_native,
     .graphical_output = {"TALVO FORMAT", "TALVO FORMAT: Self describing readable binary", 11},
     .write_graphical = out::write_native},
    {.format = "FUJI BAS-2000",
     .keyboard_input = {"FUJI BAS-2000", "FUJI BAS-2000: Fuji image plate scanners (also BAS-1500)", 13},
     .read_keyboard = kb::read_fuji,
     .default_widths = {2048},
     .graphical_input = {"FUJI (BAS)", "FUJI (BAS): FUJI BAS-2000, BAS-1500 image plate scanners", 12},
     .read_graphical = gui::read_fuji,
     .extensions = {{{"inf", nullptr, "FUJI BAS-2000 (BAS-1500) format", 13}}}},
    {.format = "GAS 2-D DETECTOR (MIRN)",
     .keyboard_input = {"GAS 2-D DETECTOR (MIRN)", "GAS 2-D DETECTOR (MIRN): Raw format used on the beam-lines", 14},
     .read_keyboard = kb::read_gas2d,
     .default_widths = {512},
     .read_graphical = gui::read_gas2d,
     .extensions = {{{"", hook::gas_detector_pair, "(no extension) MIRN Gas detector format", 1}}}},
    {.format = "HAMAMATSU PHOTONICS",
     .keyboard_input = {"HAMAMATSU PHOTONICS", "HAMAMATSU PHOTONICS: C4880 CCD detector format", 15},
     .read_keyboard = kb::read_hamamatsu,
     .graphical_input = {"HAMAMATSU", "HAMAMATSU: (PHOTONICS) C4880 CCD detector format", 13},
     .read_graphical = gui::read_hamamatsu},
    {.keyboard_input = {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING", 17},
     .read_keyboard = kb::not_supported,
     .keyboard_output = {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING", 13},
     .write_keyboard = out::huffman},
    {.format = "IMAGEQUANT",
     .keyboard_input = {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)", 18},
     .read_keyboard = kb::read_imagequant,
     .default_widths = {1152, 2304},
     .graphical_input = {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)", 14},
     .read_graphical = gui::read_imagequant,
     .graphical_overload = kImageQuantOverload,
     .extensions = {{{"gel", nullptr, "Molecular Dynamics IMAGEQUANT (tiff) format", 12}}}},
    {.format = "VASKO",
     .keyboard_input = {"VASKO", "VASKO: Simplified sub-set of \"MDF\"", 19},
     .read_keyboard = kb::read_vasko,
     .graphical_input = {"VASKO", "VASKO: Simplified sub-set of \"MDF\"", 15},
     .read_graphical = gui::read_vasko,
     .test = FIO_IS_VASKO,
     .extensions = {{{"mdf", hook::vasko_or_binary, "\"VASKO\" or BINARY format", 9}}},
     .keyboard_output = {"\"VASKO\" FORMAT", "\"VASKO\" FORMAT: MDF subset format file", 14},
     .write_keyboard = out::write_vasko,
     .graphical_output = {"VASKO", "VASKO: Limited sub-set of MDF", 13},
     .write_graphical = out::write_vasko},
    {.keyboard_input = {"MIRN DATA FORMAT", "MIRN DATA FORMAT: MIRN binary, self describing format", 11},
     .read_keyboard = kb::read_vasko,
     .test = FIO_IS_VASKO},
    {.format = "MAR FORMAT",
     .keyboard_input = {"MAR RESEARCH FORMAT", "MAR RESEARCH FORMAT: \"image\" format for on-line IP systems", 20},
     .read_keyboard = kb::read_mar_research,
     .graphical_input = {"MAR", "MAR: MarResearch \"image\" format for on-line IP systems", 16},
     .read_graphical = gui::read_mar,
     .extensions = {{{"image", nullptr, kMarResearchHelp, 15},
                     {"mar1200", nullptr, kMarResearchHelp, 17},
                     {"mar1600", nullptr, kMarResearchHelp, 18},
                     {"mar1800"},
                     {"mar2000", nullptr, kMarResearchHelp, 19},
                     {"mar2300", nullptr, kMarResearchHelp, 20},
                     {"mar2560"},
                     {"mar3450", nullptr, kMarResearchHelp, 21}}}},
    {.keyboard_input = {"NEW MAR CODE", "NEW MAR CODE: Same as \"MAR RESEARCH FORMAT\"", 22},
     .read_keyboard = kb::read_mar,
     .default_widths = {1200, 2000}},
    {.format = "MAR-PCK",
     .keyboard_input = {"MAR-PCK FORMAT", "MAR-PCK FORMAT: Compressed old Mar format", 21},
     .read_keyboard = kb::read_mar_pck,
     .graphical_input = {"MAR-PCK", "MAR-PCK: Compressed old MarResearch \"image\" format", 17},
     .read_graphical = gui::read_mar_pck,
     .extensions = {{{"pck", nullptr, "Old compressed MarResearch format", 24}}}},
    {.keyboard_output = {"DENZO MAR FORMAT", "DENZO MAR FORMAT: Experimental output format for DENZO", 8},
     .write_keyboard = out::write_denzo,
     .graphical_output = {"DENZO MAR", "DENZO MAR: Experimental output format for DENZO", 10},
     .write_graphical = out::write_denzo},
    {.keyboard_input = {"PDS FORMAT", "PDS FORMAT: \"Powder Diffraction Standard\" format file", 23},
     .read_keyboard = kb::not_supported},
    {.format = "PHOTOMETRICS CCD FORMAT",
     .keyboard_input = {"PHOTOMETRICS CCD FORMAT", "PHOTOMETRICS CCD FORMAT: X-ray Image intensifier system", 24},
     .read_keyboard = kb::not_supported,
     .default_widths = {1024},
     .graphical_input = {"PHOTOMETRICS", "PHOTOMETRICS: CCD Format (MIRN X-ray Image intensifier system)", 18},
     .extensions = {{{"pmi", nullptr, "PHOTOMETRICS CCD format", 25}}}},
    {.keyboard_input = {"PMC FORMAT", "PMC FORMAT: PhotoMetrics Compressed XRII/CCD data", 25},
     .read_keyboard = kb::support_removed},
    {.format = "PowderCIF",
     .graphical_input = {"PowderCIF", "PowderCIF: IUCR Powder CIF 1-D 2-theta scan format", 19},
     .read_graphical = gui::read_powder_cif,
     .extensions = {{{"cif", nullptr, "Powder CIF 1-d scan data format", 5}}},
     .keyboard_output = {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary", 17},
     .write_keyboard = out::write_powder_cif,
     .graphical_output = {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary", 14},
     .write_graphical = out::write_powder_cif},
    {.format = "PRINCETON CCD FORMAT",
     .keyboard_input = {"PRINCETON CCD FORMAT", "PRINCETON CCD FORMAT: X-ray Image intensifier system", 26},
     .read_keyboard = kb::read_princeton,
     .default_widths = {1242},
     .graphical_input = {"PRINCETON", "PRINCETON: CCD Format (MIRN X-ray Image intensifier system)", 20},
     .read_graphical = gui::read_princeton,
     .graphical_overload = kPrincetonOverload,
     .extensions = {{{"spe", nullptr, "PRINCETON INSTRUMENTS CCD format", 26}}}},
    {.format = "RIGAKU R-AXIS",
     .keyboard_input = {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format", 27},
     .read_keyboard = kb::not_supported,
     .default_widths = {3000},
     .graphical_input = {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format", 21},
     .extensions = {{{"osc", nullptr, "Rigaku R-AXIS IV format", 23}}}},
    {.format = "TIFF",
     .keyboard_input = {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)", 28},
     .read_keyboard = kb::read_tiff,
     .keyboard_overload = kNoOverload,
     .graphical_input = {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)", 22},
     .read_graphical = gui::read_tiff,
     .graphical_overload = kTiffOverload,
     .extensions = {{{"tif", nullptr, kTiffHelp, 27},
                     {"tiff", nullptr, kTiffHelp, 28},
                     {"mccd", nullptr, "TIFF format from MAR CCD camera", 22}}},
     .keyboard_output = {"TIFF INTEGERS", "TIFF INTEGERS: Simple 1 or 2-byte output (no compression)", 19},
     .write_keyboard = out::write_tiff_16,
     .graphical_output = {"TIFF 16 BIT", "TIFF 16 BIT: TIFF integer pixel storage with 2 bytes per pixel", 17},
     .write_graphical = out::write_tiff_16},
    {.graphical_output = {"TIFF 8 BIT", "TIFF 8 BIT: TIFF integer pixel storage with 1 byte per pixel", 16},
     .write_graphical = out::write_tiff_8},
    {.graphical_output = {"TIFF FLOATS", "TIFF FLOATS: TIFF storing 4-byte IEEE floating point reals", 18},
     .write_graphical = out::write_tiff_floats},
    {.keyboard_input = {"WESS FORMAT", "WESS FORMAT: Simple byte format", 31}, .read_keyboard = kb::not_supported},
    {.keyboard_output = {"3CAM", "3CAM: 1-D powder diffraction format for input to CERIUS", 1},
     .write_keyboard = out::write_3cam},
    {.keyboard_output = {"MCA FORMAT", "MCA FORMAT: ASCII 8 columns per line g10.3 data only", 15},
     .write_keyboard = out::write_mca},
    {.keyboard_output = {"GSAS", "GSAS: GSAS powder diffraction format", 11},
     .write_keyboard = out::write_gsas,
     .graphical_output = {"GSAS", "GSAS: GSAS powder diffraction format", 12},
     .write_graphical = out::write_gsas},
    {.graphical_output = {"FULLPROF", "FULLPROF: FULLPROF powder diffraction format", 19},
     .write_graphical = out::write_fullprof},
    {.keyboard_output = {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ADR in one record", 18},
     .write_keyboard = out::write_spread,
     .graphical_output = {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ROI in one record", 15},
     .write_graphical = out::write_spread},
};

#pragma GCC diagnostic pop

// The one spot that ties a format_menu value to a member of the row; the checks, the sorting and
// the searches below all go through it. It returns a reference into the row it is given, so that
// row must outlive the result, as the rows of kFormats do. An entry with a null name means that
// the row is not in that menu.
constexpr const menu_entry& choice_in(const image_format& row, format_menu menu) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a menu is added to format_menu.
  switch (menu) {
    case format_menu::keyboard_input: return row.keyboard_input;
    case format_menu::graphical_input: return row.graphical_input;
    case format_menu::keyboard_output: return row.keyboard_output;
    // Leaves the switch for the return below it, which gives the function a return value on every
    // path.
    case format_menu::graphical_output: break;
  }
  return row.graphical_output;
}

// Calls use with the place of each choice of a menu, or of each line of the
// file selection's help.
constexpr auto menu_places(format_menu menu) {
  // Returns a function that walks the places, not a list of them, so the check can go over them
  // repeatedly at compile time without storing anything. The menu is captured by value because the
  // parameter is gone by the time the returned lambda runs.
  return [menu](auto&& use) {
    // Rows outside the menu must be skipped: their entry has the default place 0, which would
    // raise the count without filling any place from 1 upwards, and the check would fail.
    for (const image_format& row : kFormats)
      if (choice_in(row, menu).name != nullptr) use(choice_in(row, menu).order);
  };
}

// The counterpart of menu_places for the help of the file selection. One row can yield several
// places here, as TIFF does with 27, 28 and 22, or none at all.
constexpr auto help_places() {
  // Both conditions count. A null extension marks an unused slot of the array, while "" is a real
  // entry for names without extension and holds place 1. An extension without help text is
  // detected but has no line, so its place 0 must not be reported.
  return [](auto&& use) {
    for (const image_format& row : kFormats)
      for (const extension_entry& e : row.extensions)
        if (e.extension != nullptr && e.help != nullptr) use(e.help_order);
  };
}

// The places are 1 to the number of them, each once.
constexpr bool places_are_a_sequence(auto each_place) {
  // The first pass only counts the calls, which fixes the range 1 to count that the places have to
  // fill. With no places at all the loop below does not run and the result is true.
  int count = 0;
  each_place([&count](int) { ++count; });
  // Finding each of 1 to count exactly once uses up all count calls, so no place outside the range
  // can remain unnoticed. Places 1, 2, 2 give count 3 and fail at 2, found twice; places 1, 2, 4
  // also give count 3 and fail at 3, found not once. A named entry whose order was forgotten
  // counts as 0 and fails in the same way.
  for (int place = 1; place <= count; ++place) {
    int found = 0;
    // Makes a full pass over the table for every place tried. The cost is quadratic, but it is
    // paid only during compilation, as the function is used in static_assert alone.
    each_place([&found, place](int p) { found += p == place ? 1 : 0; });
    if (found != 1) return false;
  }
  return true;
}

// These checks stop the build when a row is added or removed without renumbering. A new keyboard
// input choice at place 12, for instance, needs the present 12 to 31 moved up by one. Each menu is
// numbered on its own, so a change in one leaves the other three as they are.
static_assert(places_are_a_sequence(menu_places(format_menu::keyboard_input)));
static_assert(places_are_a_sequence(menu_places(format_menu::graphical_input)));
static_assert(places_are_a_sequence(menu_places(format_menu::keyboard_output)));
static_assert(places_are_a_sequence(menu_places(format_menu::graphical_output)));
// The help lines are numbered across all rows together, so an extension added with a help text in
// one row can shift places written in many others.
static_assert(places_are_a_sequence(help_places()));

// Builds one menu's view as pointers into kFormats, which stay valid because the table has static
// storage. Table order and menu order differ: in the graphical input menu the table has "?" (2),
// HELP (3) and CANCEL (1), and the sort puts CANCEL first.
std::vector<const image_format*> rows_in_order(format_menu menu) {
  std::vector<const image_format*> rows;
  for (const image_format& row : kFormats)
    if (choice_in(row, menu).name != nullptr) rows.push_back(&row);
  // std::sort does not keep the order of equal elements, but no two rows here compare equal, since
  // the static_asserts above admit each place only once per menu. The result is therefore fully
  // determined.
  std::sort(rows.begin(), rows.end(), [menu](const image_format* a, const image_format* b) {
    return choice_in(*a, menu).order < choice_in(*b, menu).order;
  });
  return rows;
}

}  // namespace

// Gives the rows in table order, menu commands first, not in the order of any menu. Many rows have
// a null format, or null readers and writers, so a caller walking the span has to test a column
// before using it. The table is a compile-time constant and can be read even during static
// initialisation.
std::span<const image_format> image_formats() { return kFormats; }

// Makes choice_in available outside this unit. The entry returned may be an empty one: the PILATUS
// row asked for its keyboard input choice gives a null name, a null help and place 0.
const menu_entry& menu_choice(const image_format& row, format_menu menu) { return choice_in(row, menu); }

// The first call, for whichever menu, builds the views of all four; later calls only index them.
// Initialisation of a local static happens once even when several threads arrive together, and the
// vectors are not changed afterwards, so the returned reference can be kept.
const std::vector<const image_format*>& menu_rows(format_menu menu) {
  // The order of these four must follow the enumerators of format_menu, because the enumerator's
  // value is the index below. A menu added to the enumeration needs its view added here at the
  // same position, or the index would run past the array.
  static const std::vector<const image_format*> views[] = {
      rows_in_order(format_menu::keyboard_input), rows_in_order(format_menu::graphical_input),
      rows_in_order(format_menu::keyboard_output), rows_in_order(format_menu::graphical_output)};
  return views[static_cast<int>(menu)];
}

// Copies the texts into strings that the caller owns. Element i belongs to the same row as element
// i of menu_help and of menu_rows for the same menu, so a chosen position can be taken back to its
// row.
std::vector<std::string> menu_names(format_menu menu) {
  std::vector<std::string> names;
  for (const image_format* row : menu_rows(menu)) names.emplace_back(choice_in(*row, menu).name);
  return names;
}

// Relies on every row that has a name in a menu also having a help text there, as building a
// string from a null pointer is undefined. The compile-time checks cover the places only, so a new
// menu entry has to be written with both texts.
std::vector<std::string> menu_help(format_menu menu) {
  std::vector<std::string> help;
  for (const image_format* row : menu_rows(menu)) help.emplace_back(choice_in(*row, menu).help);
  return help;
}

// Expects the full menu name, not an abbreviation or another case, and searches one menu only.
// "TALVO" is found in the graphical input menu, whereas the keyboard input menu knows the same row
// as "TALVO STANDARD FORMAT". Should two choices of a menu share a name, the one with the lower
// place would be returned.
const image_format* find_in_menu(format_menu menu, std::string_view name) {
  // No null test is needed before the comparison, because menu_rows holds only rows that have a
  // name in this menu.
  for (const image_format* row : menu_rows(menu))
    if (name == choice_in(*row, menu).name) return row;
  return nullptr;
}

// Looks for the row's format column, which can differ from its menu names: "FUJI BAS-2000" finds
// the row that the graphical menu offers as "FUJI (BAS)", but "FUJI (BAS)" finds nothing here. It
// also reaches rows that the graphical input menu does not offer, such as "GAS 2-D DETECTOR
// (MIRN)". A row that is found may still have a null read_graphical, as PHOTOMETRICS and RIGAKU
// have.
const image_format* find_format(std::string_view format) {
  // The null test has to come first, since comparing a string_view with a null pointer would read
  // through it, and the menu commands and several variant rows have no format. An empty name
  // matches no row and gives nullptr.
  for (const image_format& row : kFormats)
    if (row.format != nullptr && format == row.format) return &row;
  return nullptr;
}

// Turns the extensions nested in the rows into one flat list, each kept with its row because an
// extension_entry does not itself tell which format it belongs to. Both pointers refer to the
// static table and stay valid.
const std::vector<extension_help>& extensions_with_help() {
  // The lambda runs on the first call only, so the list is collected and sorted once and can be
  // const from then on.
  static const std::vector<extension_help> lines = [] {
    std::vector<extension_help> l;
    // The conditions must stay the same as in help_places. If they differed, the compile-time
    // check would vouch for another set of lines than the one listed here.
    for (const image_format& row : kFormats)
      for (const extension_entry& e : row.extensions)
        if (e.extension != nullptr && e.help != nullptr) l.push_back({&e, &row});
    // Sorting mixes the rows: the three TIFF extensions end up at 27, 28 and 22, with "mccd" ahead
    // of lines from other formats. The places are distinct by the static_assert on help_places, so
    // the unstable sort has only one possible result.
    std::sort(l.begin(), l.end(),
              [](const extension_help& a, const extension_help& b) { return a.entry->help_order < b.entry->help_order; });
    return l;
  }();
  return lines;
}

}  // namespace talvo
