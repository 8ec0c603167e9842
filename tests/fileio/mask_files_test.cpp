/*
 * Saves masks with FIO_OUT_MASK and loads them with FIO_IN_MASK, checking the bytes between the
 * two as well as the round trip. A file is a header of 1024 bytes followed by the rows, one bit
 * per element, each row filled up to whole 32-bit words. Names come from the keyboard by way of
 * save and load, or from a ChosenFile standing in for the file selection. Ordinary failures are
 * told by the return code with the status left good, and a failed load must leave the mask
 * unchanged.
 */
#include "fileio/native/mask_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"

namespace talvo::test::mask_files_test {
namespace {

// Both helpers type the name at the keyboard prompt and start the return code at -9, which none of
// the tests expects, so a code that was never set is noticed.
class MaskFiles : public FileioRun {
 protected:
  // A record whose mask has a pattern over its defined extent.
  static IMAGE_RECORD masked(int32_t x, int32_t y) {
    IMAGE_RECORD r = make_record(x, y, false);
    // The last column is always masked, so the highest used bit of every row is known to be set.
    // Elsewhere the rule gives, for example, 1 at (1, 1), since 7 + 3 = 10 is divisible by 5, and
    // 0 at (2, 1).
    for (int32_t j = 1; j <= y; ++j)
      for (int32_t i = 1; i <= x; ++i) r.mask[r.index(i, j)] = ((i * 7 + j * 3) % 5 == 0 || i == x) ? 1 : 0;
    return r;
  }
  // The name may hold several lines, each answering one prompt, which is how a refused name
  // followed by a good one is typed. The console text is copied out only if the caller asks for
  // it.
  int32_t save(const std::string& name, const IMAGE_RECORD& r, std::string* out = nullptr) {
    input(name + "\n");
    std::string file = "talvo.msk";
    int32_t rc = -9;
    ConsoleCapture capture;
    FIO_OUT_MASK(false, file, r, rc, status);
    if (out != nullptr) *out = capture.text();
    return rc;
  }
  int32_t load(const std::string& name, IMAGE_RECORD& r, std::string* out = nullptr) {
    input(name + "\n");
    std::string file = "talvo.msk";
    int32_t rc = -9;
    ConsoleCapture capture;
    FIO_IN_MASK(false, file, r, rc, status);
    if (out != nullptr) *out = capture.text();
    return rc;
  }
};

TEST_F(MaskFiles, MasksOfAnyWidthSaveAndLoad) {
  struct Case {
    int32_t x, y;
  };
  // One word a row, two words with one bit used, and rows wider than any
  // fixed row buffer.
  const Case cases[] = {{1, 1}, {32, 3}, {33, 2}, {100, 50}, {40000, 2}};
  for (const Case& c : cases) {
    IMAGE_RECORD r = masked(c.x, c.y);
    std::string name = path("m.msk");
    std::string out;
    ASSERT_EQ(save(name, r, &out), 0);
    EXPECT_NE(out.find("INFO: Mask saved to\n" + name + "\n"), std::string::npos);
    // Rounds up to whole words: 32 columns need 1 word, 33 need 2, 100 need 4 and 40000 need 1250.
    const int64_t words = (c.x + 31) / 32;
    std::vector<unsigned char> bytes = read_file(name);
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), 1024 + 4 * words * c.y);
    int32_t header[8];
    // Copied out with memcpy because the byte vector cannot be read through an int32_t pointer
    // without breaking the aliasing rules.
    std::memcpy(header, bytes.data(), sizeof(header));
    EXPECT_EQ(header[0], 77);
    EXPECT_EQ(header[3], 75);
    EXPECT_EQ(header[4], c.x);
    EXPECT_EQ(header[5], c.y);
    EXPECT_EQ(header[6], 1);
    // Bit (x - 1) mod 32 of word ceil(x / 32): the last element of row 1.
    uint32_t last;
    std::memcpy(&last, bytes.data() + 1024 + 4 * (words - 1), 4);
    // The top used bit must be set and everything above it zero, while the lower bits may be
    // anything. For 33 columns the word must be exactly 1; for 100 columns bit 3 must be set and
    // bits 4 to 31 clear.
    EXPECT_EQ(last, 1u << ((c.x - 1) % 32) | (last & ((1u << ((c.x - 1) % 32)) - 1u)));

    IMAGE_RECORD back = make_record(c.x, c.y, false);
    // The value 7 never comes from a file, so any element the load missed would show in the
    // comparison.
    std::fill(back.mask.begin(), back.mask.end(), uint8_t{7});
    ASSERT_EQ(load(name, back), 0);
    EXPECT_EQ(back.mask, r.mask) << c.x << " x " << c.y;
    EXPECT_TRUE(back.mask_defined);
  }
}

TEST_F(MaskFiles, TheDefinedExtentIsSavedNotTheArrayOrTheRegion) {
  IMAGE_RECORD r = masked(20, 10);
  // Array, extent and region all have different sizes, so the file length tells which was saved:
  // 12 columns take one word, and 4 rows make 16 bytes after the header.
  r.size = {12, 4};
  r.roi = {2, 2, 5, 3};
  std::string name = path("part.msk");
  ASSERT_EQ(save(name, r), 0);
  EXPECT_EQ(read_file(name).size(), 1024u + 4u * 4u);
  IMAGE_RECORD back = make_record(20, 10, false);
  // The extent has to match the file, or the load would be refused as a mask of another size.
  back.size = {12, 4};
  ASSERT_EQ(load(name, back), 0);
  // Elements outside the 12 x 4 extent must stay 0, although the saved record had masked elements
  // there.
  for (int32_t j = 1; j <= 10; ++j)
    for (int32_t i = 1; i <= 20; ++i)
      EXPECT_EQ(back.mask[back.index(i, j)], (i <= 12 && j <= 4) ? r.mask[r.index(i, j)] : 0);
}

TEST_F(MaskFiles, BadFilesLeaveTheMaskAsItWas) {
  IMAGE_RECORD r = masked(100, 50);
  std::string good = path("good.msk");
  ASSERT_EQ(save(good, r), 0);
  std::vector<unsigned char> file = read_file(good);
  // 1024 + 4 words x 4 bytes x 50 rows = 1824; the cut cases below rely on this layout.
  EXPECT_EQ(file.size(), 1824u);

  // The first byte is still the right letter and only the last byte of the word is wrong, so a
  // test of the first byte alone would let this file pass.
  std::vector<unsigned char> not_mask = file;
  not_mask[0] = 'M';
  not_mask[1] = 0;
  not_mask[2] = 0;
  not_mask[3] = 1;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t x, y;
    int32_t rc;
    std::string message;
  };
  // Losing 5 bytes damages only the last of the 50 rows, so 49 good rows are read before the
  // failure, and even these must not reach the mask. The 100 x 49 record needs as many words a row
  // as the file and differs only in its row count.
  const Case cases[] = {
      {"wrong letters", not_mask, 100, 50, -1, "ERROR: This is not a correct mask file !\n"},
      {"empty file", {}, 100, 50, -1, "ERROR: This is not a correct mask file !\n"},
      {"short header", std::vector<unsigned char>(file.begin(), file.begin() + 500), 100, 50, -1,
       "ERROR: This is not a correct mask file !\n"},
      {"other size", file, 100, 49, -2, "WARNING: The mask is not the same size as the current data\n"},
      {"truncated rows", std::vector<unsigned char>(file.begin(), file.end() - 5), 100, 50, -3,
       "ERROR: Problems inputting line of mask values\n"},
  };
  for (const Case& c : cases) {
    std::string name = path("bad.msk");
    write_file(name, c.bytes);
    IMAGE_RECORD back = make_record(c.x, c.y, false);
    std::fill(back.mask.begin(), back.mask.end(), uint8_t{0});
    // One element is set, so a mask that was cleared would differ from one that was left alone.
    back.mask[3] = 1;
    const image_array<uint8_t> before = back.mask;
    std::string out;
    EXPECT_EQ(load(name, back, &out), c.rc) << c.what;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(back.mask, before) << c.what;
    EXPECT_FALSE(back.mask_defined) << c.what;
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(MaskFiles, RowsLostAtTheCloseAreReported) {
  // This device refuses every write as if the disk were full; a system without it cannot run the
  // test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  // Every row fits in the stream's buffer, so only the close meets the
  // full device: the mask is not said to be saved.
  std::string out;
  // The whole file is 1024 + 8 x 4 = 1056 bytes.
  EXPECT_EQ(save("/dev/full", masked(8, 8), &out), 2);
  EXPECT_NE(out.find("WARNING: The mask file \"/dev/full\" cannot be written: it could not be written whole (the disk "
                     "or the quota is full, or a file size limit was reached)\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("INFO: Mask saved to"), std::string::npos) << out;
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MaskFiles, KeyboardNamesAreAskedAgainUntilTheFileOpens) {
  IMAGE_RECORD r = masked(8, 8);
  std::string good = path("k.msk");
  ASSERT_EQ(save(good, r), 0);
  // Two answers are queued: the first names a file that does not exist, so the second is used only
  // if the question is asked again.
  input(path("nothing.msk") + "\n" + good + "\n");
  std::string file = "talvo.msk";
  int32_t rc = -9;
  IMAGE_RECORD back = make_record(8, 8, false);
  {
    ConsoleCapture out;
    FIO_IN_MASK(false, file, back, rc, status);
    EXPECT_NE(out.text().find("Error in opening file, Please retype name"), std::string::npos);
  }
  EXPECT_EQ(rc, 0);
  // The name that worked is handed back in place of the offered one.
  EXPECT_EQ(file, good);
  // The end of the input is an escape: return code 1, status good.
  input("");
  ConsoleCapture out;
  FIO_IN_MASK(false, file, back, rc, status);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(status, STATUS_GOOD);

  IMAGE_RECORD bad = make_record(8, 8, false);
  // An extent of 9 columns does not fit arrays of 8, and this is refused through the status
  // instead of a return code.
  bad.size = {9, 8};
  FIO_OUT_MASK(false, file, bad, rc, status);
  EXPECT_EQ(status, FIO_BASE + 5);
}

TEST_F(MaskFiles, GraphicalNamesComeFromTheFileSelection) {
  IMAGE_RECORD r = masked(8, 8);
  std::string file = "talvo.msk";
  int32_t rc = -9;
  {
    // The block ends this selection before another takes its place.
    ChosenFile chosen(path("g.msk"));
    FIO_OUT_MASK(true, file, r, rc, status);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(chosen.prompts, std::vector<std::string>{"ENTER NAME OR CLICK ON FILE TO CONTAIN MASK DATA"});
    EXPECT_EQ(chosen.kind, GS_FILE_OUTPUT);
    EXPECT_EQ(chosen.offered, "talvo.msk");
  }
  IMAGE_RECORD back = make_record(8, 8, false);
  {
    ChosenFile chosen(path("g.msk"));
    FIO_IN_MASK(true, file, back, rc, status);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(chosen.kind, GS_FILE_INPUT);
    EXPECT_EQ(chosen.helps.size(), 4u);
  }
  EXPECT_EQ(back.mask, r.mask);
  // A cancelled selection, or a file that does not open, gives return code
  // 1 with the mask and the status as they were.
  for (const std::string& name : {std::string(), path("no folder/x.msk")}) {
    SCOPED_TRACE(name);
    // The load works on a copy, so back stays a fair comparison for both names.
    IMAGE_RECORD kept = back;
    ChosenFile chosen(name);
    ConsoleCapture quiet;
    FIO_IN_MASK(true, file, kept, rc, status);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(kept.mask, back.mask);
  }
}

// The file selection of ChosenFile, with the lines of the warning boxes
// noted instead of shown.
class ChosenFileNotingWarnings : public ChosenFile {
 public:
  using ChosenFile::ChosenFile;
  // Lines of successive boxes are joined into one list, so an extra box would make the comparison
  // fail as well. The status argument is left as it is.
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override {
    warnings.insert(warnings.end(), lines.begin(), lines.end());
  }
  std::vector<std::string> warnings;
};

// A mask file that cannot be written is reported with its name and the
// reason, in the graphical interface as a warning box (and nothing is
// made), at the keyboard before the name is asked again.
TEST_F(MaskFiles, FilesThatCannotBeWrittenAreReportedWithTheReason) {
  namespace fs = std::filesystem;
  // The target is relative, so the link points to itself inside the test folder.
  fs::create_symlink("loop", path("loop"));
  // A chain of 41 links, one more than the system follows.
  for (int i = 0; i < 41; ++i) fs::create_symlink("chain" + std::to_string(i + 1), path("chain" + std::to_string(i)));
  fs::create_directory(path("folder"));
  write_file(path("plain"), {1, 2, 3});
  struct Case {
    std::string name;
    std::string reason;
  };
  // The cases differ in where the path fails: at the file itself, at the folder holding it, or at
  // a part further up. In the last one "plain" is a file, so "plain/x" cannot exist as a folder.
  const Case cases[] = {
      {path("loop"), "it is a chain of links that loops or holds more than 40 links"},
      {path("chain0"), "it is a chain of links that loops or holds more than 40 links"},
      {path("loop/x.msk"), "the links in \"" + path("loop") + "\" loop or hold more than 40 links"},
      {path("none/x.msk"), "the folder \"" + path("none") + "\" does not exist"},
      {path("folder"), "it is a folder"},
      {path("plain/x.msk"), "\"" + path("plain") + "\" is not a folder"},
      {path("plain/x/y.msk"), "a part of \"" + path("plain/x") + "\" is not a folder"},
  };
  // The names are sorted because a directory iterator gives them in no fixed order.
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path(""))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }();
  const IMAGE_RECORD r = masked(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const std::string good = path("good.msk");
    // The refused name is followed by a good one, so the return code 0 belongs to the second
    // attempt.
    EXPECT_EQ(save(c.name + "\n" + good, r, &out), 0);
    EXPECT_NE(out.find("WARNING: The mask file \"" + c.name + "\" cannot be written: " + c.reason +
                       "\nError in opening file, Please retype name\n"),
              std::string::npos)
        << out;
    // Removed so that the listing at the end can show only what the refused names left behind.
    fs::remove(good);

    std::string box_reason = c.reason;
    // In the box the reason is a line of its own and starts with a capital; one that starts with a
    // quotation mark is unchanged. The cast is needed because toupper is undefined for negative
    // char values.
    box_reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(box_reason[0])));
    ChosenFileNotingWarnings chosen(c.name);
    std::string file = "talvo.msk";
    int32_t rc = -9;
    std::string said;
    {
      ConsoleCapture console;
      FIO_OUT_MASK(true, file, r, rc, status);
      said = console.text();
    }
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(chosen.warnings, (std::vector<std::string>{"ERROR IN OPENING FILE", c.name, box_reason}));
    // In the graphical interface the box takes the place of the console message, so nothing is
    // printed.
    EXPECT_EQ(said, "");
  }
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(path(""))) after.push_back(entry.path().filename().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  // The listing covers only the top level, so the folder used as a file name is looked into
  // separately.
  EXPECT_TRUE(fs::is_empty(path("folder")));
}

}  // namespace
}  // namespace talvo::test::mask_files_test
