// The registry of image formats and its views: the four menus show the
// choices, help lines and order that users know, the file selection's help
// lists the extensions, every choice a menu offers leads to a routine (a
// reader, a writer or a plain message) and no two rows claim the same
// extension or format name.
#include "fileio/commands/format_registry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/commands/file_type.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/input_command.h"
#include "fileio/fileio_state.h"
#include "fileio_fixture.h"
#include "records/input_options.h"

namespace talvo::test::format_registry_test {
namespace {

// Compares the registry's menus, help lines and rows with the texts users should see, held in the
// tables below, then runs the keyboard input command to see what certain choices do. For the
// menus, shown turns the registry's names and help lines into a list of choice values that can be
// compared with a table in one step. The registry tests only read the rows and need no files or
// input. The KeyboardInput tests feed answers through standard input to FIO_INPUT; the status and
// the state from fileio_state() carry over between runs, so their loops set these back for each
// case.
struct choice {
  std::string name;
  std::string help;
  bool operator==(const choice&) const = default;
  // Without it a failed comparison would print the raw bytes of a choice instead of its two texts.
  friend std::ostream& operator<<(std::ostream& os, const choice& c) { return os << c.name << " | " << c.help; }
};

// The menus as the program shows them.
const choice kKeyboardInput[] = {
    {"?", "?: List of available formats and commands"},
    {"1-D ASCII FREE FORMAT", "1-D ASCII FREE FORMAT: Flexible input of 1-D text data"},
    {"2-D ASCII FREE FORMAT", "2-D ASCII FREE FORMAT: Flexible input of 2-D text data"},
    {"ADSC DETECTOR FORMAT", "ADSC DETECTOR FORMAT: Keyword-value header and binary data"},
    {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Flexible interactive input of data"},
    {"BRUKER FORMAT", "BRUKER FORMAT: Bruker Area Detector Frame Data format"},
    {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format"},
    {"CURVO FORMAT", "CURVO FORMAT: Simple ASCII X/Y column format data"},
    {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data"},
    {"DIP-2000 (MAC SCIENCE)", "DIP-2000 (MAC SCIENCE): 2500*2500 Integer*2 special format"},
    {"MIRN DATA FORMAT", "MIRN DATA FORMAT: MIRN binary, self describing format"},
    {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary"},
    {"FUJI BAS-2000", "FUJI BAS-2000: Fuji image plate scanners (also BAS-1500)"},
    {"GAS 2-D DETECTOR (MIRN)", "GAS 2-D DETECTOR (MIRN): Raw format used on the beam-lines"},
    {"HAMAMATSU PHOTONICS", "HAMAMATSU PHOTONICS: C4880 CCD detector format"},
    {"HELP", "HELP: Information on the usage of the various formats"},
    {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING"},
    {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)"},
    {"VASKO", "VASKO: Simplified sub-set of \"MDF\""},
    {"MAR RESEARCH FORMAT", "MAR RESEARCH FORMAT: \"image\" format for on-line IP systems"},
    {"MAR-PCK FORMAT", "MAR-PCK FORMAT: Compressed old Mar format"},
    {"NEW MAR CODE", "NEW MAR CODE: Same as \"MAR RESEARCH FORMAT\""},
    {"PDS FORMAT", "PDS FORMAT: \"Powder Diffraction Standard\" format file"},
    {"PHOTOMETRICS CCD FORMAT", "PHOTOMETRICS CCD FORMAT: X-ray Image intensifier system"},
    {"PMC FORMAT", "PMC FORMAT: PhotoMetrics Compressed XRII/CCD data"},
    {"PRINCETON CCD FORMAT", "PRINCETON CCD FORMAT: X-ray Image intensifier system"},
    {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format"},
    {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)"},
    {"UNKNOWN", "UNKNOWN: Try to deduce format (not on compressed image data)"},
    {"USER INTENSITIES", "USER INTENSITIES: Keyboard input of data values"},
    {"WESS FORMAT", "WESS FORMAT: Simple byte format"},
};
// These 23 entries are also counted by the menu tests in file_type_test.cpp, which expect the
// TALVO line at index 10 of the help, so adding or moving an entry here may mean changing those
// numbers too.
const choice kGraphicalInput[] = {
    {"CANCEL", "CANCEL: Exit without inputting data from a file"},
    {"?", "?: List of available formats and commands"},
    {"HELP", "HELP: Help text on menu and available choices"},
    {"2-D ASCII", "2-D ASCII: Free format ASCII text input"},
    {"ADSC", "ADSC: ADSC detector data format e.g. Quantum 4"},
    {"BINARY", "BINARY: Flexible interactive input of unformatted data"},
    {"BRUKER", "BRUKER: Bruker Area Detector Frame Data Format, e.g. SMART CCD"},
    {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO:KOHALA format"},
    {"CBF", "CBF: IUCr Crystallographic Binary File format"},
    {"CURVO", "CURVO: Simple ASCII X/Y column format data"},
    {"TALVO", "TALVO: Self describing readable TALVO standard format"},
    {"FUJI (BAS)", "FUJI (BAS): FUJI BAS-2000, BAS-1500 image plate scanners"},
    {"HAMAMATSU", "HAMAMATSU: (PHOTONICS) C4880 CCD detector format"},
    {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)"},
    {"VASKO", "VASKO: Simplified sub-set of \"MDF\""},
    {"MAR", "MAR: MarResearch \"image\" format for on-line IP systems"},
    {"MAR-PCK", "MAR-PCK: Compressed old MarResearch \"image\" format"},
    {"PHOTOMETRICS", "PHOTOMETRICS: CCD Format (MIRN X-ray Image intensifier system)"},
    {"PowderCIF", "PowderCIF: IUCR Powder CIF 1-D 2-theta scan format"},
    {"PRINCETON", "PRINCETON: CCD Format (MIRN X-ray Image intensifier system)"},
    {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format"},
    {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)"},
    {"PILATUS", "PILATUS: Dectris Pilatus pixel detector image"},
};
// No ? or HELP stands in this menu. HEADER FILES and NO HEADER FILES name no file format, yet
// their rows need a write_keyboard routine like the others.
const choice kKeyboardOutput[] = {
    {"3CAM", "3CAM: 1-D powder diffraction format for input to CERIUS"},
    {"4-BYTE INTEGERS", "4-BYTE INTEGERS: Binary integer*4 output of active data region"},
    {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Simple dump of active data region"},
    {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format"},
    {"CBF", "CBF: Crystallographic Binary Format"},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting"},
    {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data"},
    {"DENZO MAR FORMAT", "DENZO MAR FORMAT: Experimental output format for DENZO"},
    {"DUMP", "DUMP: (Same as \"BINARY (UNFORMATTED)\"; backwards compatibility)"},
    {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary"},
    {"GSAS", "GSAS: GSAS powder diffraction format"},
    {"HEADER FILES", "HEADER FILES: Output ASCII header file with \"BINARY\" file"},
    {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING"},
    {"\"VASKO\" FORMAT", "\"VASKO\" FORMAT: MDF subset format file"},
    {"MCA FORMAT", "MCA FORMAT: ASCII 8 columns per line g10.3 data only"},
    {"NO HEADER FILES", "NO HEADER FILES: No ASCII header files with \"BINARY\" files"},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary"},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ADR in one record"},
    {"TIFF INTEGERS", "TIFF INTEGERS: Simple 1 or 2-byte output (no compression)"},
};
// CBF and TIFF are split by the kind of number stored, so one choice settles both format and pixel
// type. CANCEL, ? and HELP need a write_graphical routine too, as the check over this menu skips
// no row.
const choice kGraphicalOutput[] = {
    {"CANCEL", "CANCEL: Exit without saving data"},
    {"2-D ASCII", "2-D ASCII: Text output of numbers in ROI in ASCII format"},
    {"BINARY", "BINARY: Simple dump of active data region"},
    {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO: KOHALA format"},
    {"?", "?: This help text explaining the choices"},
    {"CBF INTEGERS", "CBF INTEGERS: Crystallographic Binary format (converted INTEGERS)"},
    {"CBF REALS", "CBF REALS: Crystallographic Binary File format (REAL values)"},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting"},
    {"HELP", "HELP: Help text on the output choices"},
    {"DENZO MAR", "DENZO MAR: Experimental output format for DENZO"},
    {"TALVO FORMAT", "TALVO FORMAT: Self describing readable binary"},
    {"GSAS", "GSAS: GSAS powder diffraction format"},
    {"VASKO", "VASKO: Limited sub-set of MDF"},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary"},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ROI in one record"},
    {"TIFF 8 BIT", "TIFF 8 BIT: TIFF integer pixel storage with 1 byte per pixel"},
    {"TIFF 16 BIT", "TIFF 16 BIT: TIFF integer pixel storage with 2 bytes per pixel"},
    {"TIFF FLOATS", "TIFF FLOATS: TIFF storing 4-byte IEEE floating point reals"},
    {"FULLPROF", "FULLPROF: FULLPROF powder diffraction format"},
    {"MULTI-CURVO", "MULTI-CURVO: Series of CURVO format files"},
};

// Whole lines, compared letter for letter with their leading spaces. They do not match extensions
// one to one: .img takes two lines, and some extensions that detection knows, such as .sfrm, have
// none.
const char* const kExtensionLines[] = {
    "  .   : (no extension) MIRN Gas detector format",
    "  .bin: BINARY user specified format",
    "  .bsl: BSL (Daresbury) / OTOKO (Hamburg) format",
    "  .cvo: CURVO ASCII 1-D X/Y graph format",
    "  .cif: Powder CIF 1-d scan data format",
    "  .cor: BINARY user specified format",
    "  .cor2: BINARY user specified format",
    "  .corr: BINARY user specified format",
    "  .mdf: \"VASKO\" or BINARY format",
    "  .tvo: TALVO format",
    "  .final: BINARY user specified format",
    "  .gel: Molecular Dynamics IMAGEQUANT (tiff) format",
    "  .inf: FUJI BAS-2000 (BAS-1500) format",
    "  .info: BINARY user specified format",
    "  .image: MarResearch IP scanner format",
    "  .img: FUJI BAS-2000 (BAS-1500) format OR",
    "       HAMAMATSU CCD format OR ADSC format",
    "  .mar1200: MarResearch IP scanner format",
    "  .mar1600: MarResearch IP scanner format",
    "  .mar2000: MarResearch IP scanner format",
    "  .mar2300: MarResearch IP scanner format",
    "  .mar3450: MarResearch IP scanner format",
    "  .mccd: TIFF format from MAR CCD camera",
    "  .osc: Rigaku R-AXIS IV format",
    "  .pck: Old compressed MarResearch format",
    "  .pmi: PHOTOMETRICS CCD format",
    "  .spe: PRINCETON INSTRUMENTS CCD format",
    "  .tif: Adobe TIFF format",
    "  .tiff: Adobe TIFF format",
};

// Joins the names and help lines of a menu by position; the two lists come from separate calls and
// belong together only by their order.
std::vector<choice> shown(format_menu menu) {
  const std::vector<std::string> names = menu_names(menu);
  const std::vector<std::string> help = menu_help(menu);
  std::vector<choice> l;
  // Stops at the shorter list, so neither is read past its end when the lengths differ; the check
  // below then reports the difference. Three names and two help lines would give two pairs and a
  // failure.
  for (std::size_t i = 0; i < names.size() && i < help.size(); ++i) l.push_back({names[i], help[i]});
  EXPECT_EQ(names.size(), help.size());
  return l;
}

TEST(FormatRegistry, EachMenuShowsItsChoicesInItsOwnOrder) {
  struct Case {
    format_menu menu;
    std::vector<choice> expected;
  };
  const Case cases[] = {
      {format_menu::keyboard_input, {std::begin(kKeyboardInput), std::end(kKeyboardInput)}},
      {format_menu::graphical_input, {std::begin(kGraphicalInput), std::end(kGraphicalInput)}},
      {format_menu::keyboard_output, {std::begin(kKeyboardOutput), std::end(kKeyboardOutput)}},
      {format_menu::graphical_output, {std::begin(kGraphicalOutput), std::end(kGraphicalOutput)}},
  };
  // Comparing whole vectors checks the number and order of the entries as well as their texts. The
  // number printed on failure is the menu's enum value.
  for (const Case& c : cases) EXPECT_EQ(shown(c.menu), c.expected) << static_cast<int>(c.menu);

  // The graphical menu of formats names the format each item stands for;
  // its three commands stand for none.
  const std::vector<std::pair<std::string, std::string>> formats = {
      {"CANCEL", ""}, {"?", ""}, {"HELP", ""},
      {"2-D ASCII", "2-D ASCII"}, {"ADSC", "ADSC"}, {"BINARY", "BINARY"}, {"BRUKER", "BRUKER"},
      {"BSL/OTOKO", "BSL/OTOKO"}, {"CBF", "CBF"}, {"CURVO", "CURVO"}, {"TALVO", "TALVO STANDARD FORMAT"},
      {"FUJI (BAS)", "FUJI BAS-2000"}, {"HAMAMATSU", "HAMAMATSU PHOTONICS"}, {"IMAGEQUANT", "IMAGEQUANT"},
      {"VASKO", "VASKO"}, {"MAR", "MAR FORMAT"}, {"MAR-PCK", "MAR-PCK"}, {"PHOTOMETRICS", "PHOTOMETRICS CCD FORMAT"},
      {"PowderCIF", "PowderCIF"}, {"PRINCETON", "PRINCETON CCD FORMAT"}, {"RIGAKU R-AXIS", "RIGAKU R-AXIS"},
      {"TIFF", "TIFF"}, {"PILATUS", "PILATUS"}};
  // The format name is often not the text of the menu item: FUJI (BAS) stands for FUJI BAS-2000,
  // the same string that the .inf extension gives, and MAR for MAR FORMAT. Choosing from the menu
  // and detecting by extension thus end in one format.
  std::vector<std::pair<std::string, std::string>> items;
  for (const format_menu_item& item : format_menu_items()) items.emplace_back(item.item, item.format_name);
  EXPECT_EQ(items, formats);
}

TEST(FormatRegistry, FileSelectionHelpListsTheExtensionsInItsOrder) {
  const std::vector<std::string>& text = gui_input_help_text();
  // Six lines stand before the extensions and seven after them, so there must be more than 13 for
  // the indexes and the range below to be valid.
  ASSERT_GT(text.size(), 13u);
  EXPECT_EQ(text[5], " ");
  EXPECT_EQ(text[text.size() - 7], " ");
  // With the 29 lines expected the text has 42: index 5 is the blank line before the list, 6 to 34
  // are the list, and 42 - 7 = 35 is the blank line after it.
  const std::vector<std::string> lines(text.begin() + 6, text.end() - 7);
  EXPECT_EQ(lines, std::vector<std::string>(std::begin(kExtensionLines), std::end(kExtensionLines)));
}

// A choice without its routine is a dead end: the menu offers it and
// nothing happens. A format detection gives must have a row, or the
// graphical input calls it unknown; an extension or format name claimed by
// two rows is decided by whichever comes first.
TEST(FormatRegistry, EveryChoiceLeadsSomewhereAndNoTwoRowsClaimTheSameName) {
  // HELP and the choices that only give a warning are not let off: they need a reader too.
  for (const image_format* row : menu_rows(format_menu::keyboard_input)) {
    if (std::string(row->keyboard_input.name) == "?") continue;  // the menu lists its help lines itself
    EXPECT_NE(row->read_keyboard, nullptr) << row->keyboard_input.name;
  }
  for (const image_format* row : menu_rows(format_menu::keyboard_output))
    EXPECT_NE(row->write_keyboard, nullptr) << row->keyboard_output.name;
  for (const image_format* row : menu_rows(format_menu::graphical_output))
    EXPECT_NE(row->write_graphical, nullptr) << row->graphical_output.name;

  // Both sets span all the rows. For a string already present insert returns false in second, so a
  // repeated name fails at the second row that claims it.
  std::set<std::string> formats;
  std::set<std::string> extensions;
  for (const image_format& row : image_formats()) {
    // Null marks a row that stands for no format, such as CANCEL, ? and HELP. It is tested first
    // because a std::string must not be built from a null pointer.
    if (row.format != nullptr) {
      EXPECT_TRUE(formats.insert(row.format).second) << row.format;
    }
    for (const extension_entry& e : row.extensions) {
      // Null places are passed over, not taken as the end of the list, so an extension after a gap
      // is still checked.
      if (e.extension == nullptr) continue;
      EXPECT_TRUE(extensions.insert(e.extension).second) << e.extension;
      // An extension leads to its row's format, so a row with an extension and no format would
      // give detection nothing to return.
      EXPECT_NE(row.format, nullptr) << e.extension;
    }
    // A graphical reader without a format name could never be chosen; a
    // graphical menu item without one is one of the menu's own commands.
    if (row.read_graphical != nullptr) {
      EXPECT_NE(row.format, nullptr);
    }
    if (row.graphical_input.name != nullptr && row.format == nullptr) {
      // A new command in the graphical input menu has to be added to this set, while a new format
      // has to fill in its row's format name.
      EXPECT_TRUE(std::set<std::string>({"CANCEL", "?", "HELP"}).contains(row.graphical_input.name))
          << row.graphical_input.name;
    }
  }
  // The formats that detection hooks decide besides their own row's.
  for (const char* format : {"PILATUS", "BINARY", "FUJI BAS-2000", "HAMAMATSU PHOTONICS"})
    EXPECT_NE(find_format(format), nullptr) << format;
}

// Runs the keyboard input command on scripted answers and returns what it printed. Of the
// arguments, only the record and the status outlast a call; the experiment and the file name are
// made anew each time.
class KeyboardInput : public FileioRun {
 protected:
  std::string run(const std::string& answers, IMAGE_RECORD& data) {
    input(answers);
    EXPERIMENT_RECORD ex;
    std::string file_name = "old.tvo";
    ConsoleCapture out;
    FIO_INPUT(INPUT_OPTIONS_BLOCK{}, file_name, data, ex, status);
    return out.text();
  }
};

// The keyboard choices that read nothing say so plainly and leave the data
// undefined.
TEST_F(KeyboardInput, ChoicesThatReadNothingSaySo) {
  struct Case {
    const char* choice;
    const char* message;
  };
  const Case cases[] = {
      {"HUFFMAN", "WARNING: Format not supported\n"},
      {"PDS FORMAT", "WARNING: Format not supported\n"},
      {"PHOTOMETRICS CCD FORMAT", "WARNING: Format not supported\n"},
      {"PMC FORMAT", "WARNING: Format support removed\n"},
      {"RIGAKU R-AXIS", "WARNING: Format not supported\n"},
      {"UNKNOWN", "WARNING: Format not supported\n"},
      {"USER INTENSITIES", "WARNING: Format not supported\n"},
      {"WESS FORMAT", "WARNING: Format not supported\n"},
  };
  for (const Case& c : cases) {
    // A new record for each case, defined at the start, so the false expected below must come from
    // the input command.
    IMAGE_RECORD r = make_record(7, 5, false);
    const std::string out = run(std::string(c.choice) + "\n", r);
    // Searched for, not compared, because other text may stand around the message; on failure the
    // whole output is printed.
    EXPECT_NE(out.find(c.message), std::string::npos) << c.choice << ": " << out;
    EXPECT_FALSE(r.defined) << c.choice;
    status = STATUS_GOOD;
  }
}

// The menu's first default follows the width of the data in memory.
TEST_F(KeyboardInput, FirstDefaultFollowsTheImageWidth) {
  struct Case {
    int32_t x;
    int32_t y;
    const char* choice;
  };
  // Width is looked at before height: 1200 by 1 still gives NEW MAR CODE. A width with no entry of
  // its own, such as 100, falls back on the height, one row giving the 1-D format and two rows the
  // TALVO one.
  const Case cases[] = {
      {512, 2, "GAS 2-D DETECTOR (MIRN)"}, {1024, 2, "PHOTOMETRICS CCD FORMAT"}, {1152, 2, "IMAGEQUANT"},
      {1200, 2, "NEW MAR CODE"},           {1242, 2, "PRINCETON CCD FORMAT"},    {2000, 2, "NEW MAR CODE"},
      {2048, 2, "FUJI BAS-2000"},          {2304, 2, "IMAGEQUANT"},              {3000, 2, "RIGAKU R-AXIS"},
      {100, 1, "1-D ASCII FREE FORMAT"},   {100, 2, "TALVO STANDARD FORMAT"},    {1200, 1, "NEW MAR CODE"},
  };
  for (const Case& c : cases) {
    // The default is worked out from the image on a first call; without setting this again, a
    // later case could be left with the choice of an earlier one.
    fileio_state().input_first_call = true;
    IMAGE_RECORD r = make_record(c.x, c.y, false);
    // The empty text ends standard input before an answer is given, so what stays in input_choice
    // is the default and not a typed choice. The returned text is not needed here.
    run("", r);
    EXPECT_EQ(fileio_state().input_choice, c.choice) << c.x << " by " << c.y;
    // The run had no answer to read, and whatever status it leaves must not reach the next case.
    status = STATUS_GOOD;
  }
}

}  // namespace
}  // namespace talvo::test::format_registry_test
