// Format detection: the extension table (blind to case), the content tests
// of shared and numeric extensions, the pairing of header and data files,
// and the format menu for names whose extension says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/commands/file_type.h"
#include "fileio_fixture.h"
#include "gui_script.h"
#include "support/capture.h"

namespace talvo::test::file_type_test {
namespace {

// Calls FIO_FILE_TYPE on names in the test's own folder and checks what comes back through its
// arguments: the format, the name, which detection may swap for that of a partner file, the return
// code and the status. Small files made with bytes supply the first byte and the length where the
// content decides. The gui member scripts the answers to the format menu and records what was
// shown, so an empty menu_items tells that no menu was needed. The status member passes from one
// detect call to the next and has to stay good.
class FileType : public FileioRun {
 protected:
  // The format detection gives for the name; the name it leaves is kept.
  std::string detect(std::string& name, int32_t& code, std::string format = "(as before)") {
    ConsoleCapture quiet;
    FIO_FILE_TYPE(name, code, format, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return format;
  }
  // The name is taken by value, so the result of path() can be passed straight in, and a name
  // changed by detection is dropped. Tests that check the name use the overload above.
  std::string detect(std::string name) {
    // Starts away from 0, so the check below fails if detection leaves the code unset.
    int32_t code = -9;
    const std::string format = detect(name, code);
    EXPECT_EQ(code, 0);
    return format;
  }
  // A file of n bytes, the first one given.
  void bytes(const std::string& name, char first, std::size_t n = 2048) {
    std::vector<unsigned char> b(n, 'x');
    // An empty file has no first element to set; for n = 0 the character is ignored.
    if (n > 0) b[0] = static_cast<unsigned char>(first);
    write_file(name, b);
  }

  GuiScript gui;
  int32_t status = STATUS_GOOD;
};

TEST_F(FileType, ExtensionsDecideWhateverTheirCase) {
  struct Case {
    const char* name;
    const char* format;
  };
  const Case cases[] = {
      {"IMAGE.TIF", "TIFF"},           {"image.Tif", "TIFF"},
      {"x.tar.tif", "TIFF"},           {"ccd.mccd", "TIFF"},
      {"a.tiff", "TIFF"},              {"run.tvo", "TALVO STANDARD FORMAT"},
      {"plate.mar2300", "MAR FORMAT"}, {"plate.MAR1800", "MAR FORMAT"},
      {"plate.image", "MAR FORMAT"},   {"old.pck", "MAR-PCK"},
      {"f._dk", "BRUKER"},             {"f.sfrm", "BRUKER"},
      {"g.gel", "IMAGEQUANT"},         {"d.bin", "BINARY"},
      {"d.cor2", "BINARY"},            {"d.final", "BINARY"},
      {"h.bsl", "BSL/OTOKO"},          {"c.cvo", "CURVO"},
      {"p.cif", "PowderCIF"},          {"f.inf", "FUJI BAS-2000"},
      {"r.osc", "RIGAKU R-AXIS"},      {"p.pmi", "PHOTOMETRICS CCD FORMAT"},
      {"p.spe", "PRINCETON CCD FORMAT"},
      {"f._ff", "BRUKER"},             {"f.gadd", "BRUKER"},
      {"d.cor", "BINARY"},             {"d.corr", "BINARY"},
      {"plate.mar1200", "MAR FORMAT"}, {"plate.mar1600", "MAR FORMAT"},
      {"plate.mar2000", "MAR FORMAT"}, {"plate.mar2560", "MAR FORMAT"},
      {"plate.mar3450", "MAR FORMAT"},
  };
  // None of these files is written, so the name alone decides; x.tar.tif shows that the last
  // extension counts.
  for (const Case& c : cases) EXPECT_EQ(detect(path(c.name)), c.format) << c.name;
  EXPECT_TRUE(gui.menu_items.empty());  // no menu for any of them
}

TEST_F(FileType, ThreeDigitExtensionsAreTestedForABrukerHeader) {
  std::string header = "FORMAT :        100";
  header.resize(80, ' ');
  write_text(path("frame.001"), header + std::string(512, ' '));
  EXPECT_EQ(detect(path("frame.001")), "BRUKER");

  // Another file with a numeric extension, and one of two digits (never
  // tested), go to the menu, where nothing is chosen here.
  bytes(path("other.002"), 'A');
  bytes(path("data.01"), 'F');
  for (const char* name : {"other.002", "data.01"}) {
    gui.menu_items.clear();
    EXPECT_EQ(detect(path(name)), "(as before)") << name;
    // The three commands and 20 formats of the graphical input menu; a format added to that menu
    // changes this count.
    EXPECT_EQ(gui.menu_items.size(), 23u) << name;
  }
}

TEST_F(FileType, GasDetectorHeaderAndDataPairEitherWay) {
  // Also in a folder whose name has a full stop, which is no extension of
  // the files in it.
  std::filesystem::create_directories(path("beam.2024"));
  for (const std::string folder : {"", "beam.2024/"}) {
    bytes(path(folder + "run5"), 'h');
    bytes(path(folder + "run5hm"), 'd');
  }
  bytes(path("lone"), 'h');
  struct Case {
    const char* name;
    const char* format;
    const char* name_after;
  };
  const Case cases[] = {
      {"run5", "GAS 2-D DETECTOR (MIRN)", "run5"},
      {"run5hm", "GAS 2-D DETECTOR (MIRN)", "run5"},
      {"lone", "(as before)", "lone"},  // the menu, left without a choice
      {"beam.2024/run5", "GAS 2-D DETECTOR (MIRN)", "beam.2024/run5"},
      {"beam.2024/run5hm", "GAS 2-D DETECTOR (MIRN)", "beam.2024/run5"},
  };
  // The name is checked as well as the format, since either half of a pair must come back as the
  // name without hm.
  for (const Case& c : cases) {
    std::string name = path(c.name);
    int32_t code = -9;
    EXPECT_EQ(detect(name, code), c.format) << c.name;
    EXPECT_EQ(name, path(c.name_after)) << c.name;
  }
}

TEST_F(FileType, ImgFilesPairWithAFujiHeaderElseTheFirstByteDecides) {
  struct Case {
    const char* header;  // written beside plate.img, or none
    char first;
    std::size_t size;  // of plate.img
    const char* format;
    const char* name_after;
  };
  // A file shorter than the 1024 bytes the content test reads is decided by
  // its first byte all the same.
  const Case cases[] = {
      {"plate.inf", 'x', 2048, "FUJI BAS-2000", "plate.inf"},
      {"plate.INF", 'x', 2048, "FUJI BAS-2000", "plate.INF"},
      {nullptr, '{', 2048, "ADSC", "plate.img"},
      {nullptr, '{', 600, "ADSC", "plate.img"},
      {nullptr, '{', 1, "ADSC", "plate.img"},
      {nullptr, 'x', 2048, "HAMAMATSU PHOTONICS", "plate.img"},
      {nullptr, 'x', 600, "HAMAMATSU PHOTONICS", "plate.img"},
      {nullptr, 'x', 0, "HAMAMATSU PHOTONICS", "plate.img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes");
    // Both spellings go before each case, or a header left from an earlier one would outrank the
    // first byte. Removing a file that is not there is no error.
    std::filesystem::remove(path("plate.inf"));
    std::filesystem::remove(path("plate.INF"));
    bytes(path("plate.img"), c.first, c.size);
    if (c.header != nullptr) bytes(path(c.header), 'h');
    std::string name = path("plate.img");
    int32_t code = -9;
    EXPECT_EQ(detect(name, code), c.format) << c.format;
    EXPECT_EQ(name, path(c.name_after)) << c.format;
  }
}

TEST_F(FileType, AnInfoHeaderGivesItsDataFileOrNothing) {
  bytes(path("image.bin"), 0);
  // The .info file itself is never written: what counts is that the name without .info is an
  // ordinary file.
  std::string name = path("image.bin.info");
  int32_t code = -9;
  EXPECT_EQ(detect(name, code), "BINARY");
  EXPECT_EQ(name, path("image.bin"));

  // Without the data file, or with a directory of its name, nothing is
  // decided and the name stays.
  std::filesystem::create_directory(path("folder"));
  for (const char* header : {"missing.bin.info", "folder.info"}) {
    name = path(header);
    EXPECT_EQ(detect(name, code), "(as before)") << header;
    EXPECT_EQ(name, path(header));
  }
  EXPECT_TRUE(gui.menu_items.empty());
}

TEST_F(FileType, MdfFilesAreVaskoOnlyWithTheirBrace) {
  bytes(path("good.mdf"), '{');
  bytes(path("bad.mdf"), 'x');
  EXPECT_EQ(detect(path("good.mdf")), "VASKO");
  EXPECT_TRUE(gui.warnings.empty());

  // A wrong first byte changes the format and brings a warning, but code and status still report
  // success, as detect checks.
  EXPECT_EQ(detect(path("bad.mdf")), "BINARY");
  ASSERT_EQ(gui.warnings.size(), 1u);
  EXPECT_EQ(gui.warnings[0].size(), 4u);
  EXPECT_EQ(gui.warnings[0][3], "TALVO will try to input the file as a binary file");

  EXPECT_EQ(detect(path("absent.mdf")), "(as before)");
  // Warnings add up over the three calls: none for good.mdf, one for bad.mdf and one for
  // absent.mdf, hence index 1 below.
  ASSERT_EQ(gui.warnings.size(), 2u);
  EXPECT_EQ(gui.warnings[1], std::vector<std::string>{"The file does not exist !"});
}

TEST_F(FileType, CbfWithoutTheSizeKeywordsIsTriedAsPilatus) {
  std::string header = "###CBF: VERSION 1.5\r\n# Detector: PILATUS 100K\r\n";
  header.resize(1500, ' ');
  write_text(path("pilatus.cbf"), header);
  EXPECT_EQ(detect(path("pilatus.cbf")), "PILATUS");
}

TEST_F(FileType, TheMenuHelpsAndThenSetsTheChosenFormat) {
  // Each answer serves one drawing of the menu: ? and HELP show a message and return to it, CURVO
  // ends it, which makes three drawings and two messages.
  gui.choices = {"?", "HELP", "CURVO"};
  bytes(path("scan.xyz"), 'x');
  EXPECT_EQ(detect(path("scan.xyz")), "CURVO");
  ASSERT_EQ(gui.messages.size(), 2u);
  EXPECT_EQ(gui.messages[0].size(), 23u);
  // Index 10 follows CANCEL, ?, HELP and seven formats, as the help has one line for each menu
  // item in menu order.
  EXPECT_EQ(gui.messages[0][10], "TALVO: Self describing readable TALVO standard format");
  EXPECT_EQ(gui.messages[1].size(), 8u);
  EXPECT_EQ(gui.menu_titles.size(), 3u);  // drawn again after each help
  EXPECT_EQ(gui.menu_titles[0], std::vector<std::string>{"SELECT FILE FORMAT:"});
  EXPECT_EQ(gui.backgrounds, 1);
}

TEST_F(FileType, CancelInTheMenuIsReportedAndKeepsTheFormat) {
  gui.choices = {"CANCEL"};
  std::string name = path("x.unknown");
  int32_t code = -9;
  EXPECT_EQ(detect(name, code, "TIFF"), "TIFF");
  // 1 sets a cancel apart from a menu left without a choice, which keeps the format too but gives
  // 0.
  EXPECT_EQ(code, 1);
}

TEST_F(FileType, TheMenuLayoutFollowsThePageShape) {
  struct Case {
    float width, height;
    int fill_order, columns;
  };
  // The change lies between 1.2 and 1.3 times as wide as high: at 1.2 the page is wider than high
  // and still gets four columns.
  const Case cases[] = {{1.3f, 1.0f, 1, 1}, {1.2f, 1.0f, 0, 4}, {0.7071f, 1.0f, 0, 4}};
  for (const Case& c : cases) {
    gui.width = c.width;
    gui.height = c.height;
    gui.layouts.clear();
    gui.choices = {"TIFF"};
    EXPECT_EQ(detect("no_extension_here"), "TIFF");
    ASSERT_EQ(gui.layouts.size(), 1u);
    EXPECT_EQ(gui.layouts[0].fill_order, c.fill_order) << c.width;
    EXPECT_EQ(gui.layouts[0].columns, c.columns) << c.width;
    EXPECT_EQ(gui.layouts[0].title_chars, 20);
    EXPECT_EQ(gui.layouts[0].item_chars, 12);
  }
}

TEST_F(FileType, AFullStopInADirectoryNameIsNoExtension) {
  std::filesystem::create_directory(path("set.tif"));
  gui.choices = {"BINARY"};
  // The full stop belongs to the folder set.tif, so image has no extension and BINARY can come
  // only from the menu's answer.
  EXPECT_EQ(detect(path("set.tif") + "/image"), "BINARY");
  EXPECT_EQ(gui.menu_items.size(), 23u);
}

TEST_F(FileType, ABadStatusOnEntryDecidesNothing) {
  status = 180005;
  std::string name = "a.tif";
  std::string format = "kept";
  int32_t code = -9;
  // Called directly, as detect expects a good status. The name ends in .tif, so a call that
  // ignored the status would set TIFF.
  FIO_FILE_TYPE(name, code, format, status);
  EXPECT_EQ(format, "kept");
  EXPECT_EQ(status, 180005);
}

}  // namespace
}  // namespace talvo::test::file_type_test
