// Directory listing and navigation: listing into a packed list, selection by
// type and wildcard, ordering, and typed paths applied to a directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/files/directory_listing.h"
#include "dialogue/platform.h"
#include "support/capture.h"
#include "support/scratch_folder.h"

namespace directory_listing_test {
namespace {

namespace fs = std::filesystem;

// Fixture for the listing and path tests. Each test gets its own scratch folder to fill with real
// files, and the routines report into the inherited status, which most tests expect to stay good
// because ordinary failures come back in the return code.
class ListingRun : public talvo::test::FreshRun {
 protected:
  void TearDown() override {
    // WindowsPaths switches the system code. Without this reset the Windows separator rules would
    // carry over into the tests that run after it.
    talvo::reset_system_code_for_tests();
    FreshRun::TearDown();
  }
  // Makes a one-character file. The parent folders are created first because an ofstream does not
  // create them, and the temporary stream closes at the end of its statement, so the file is
  // complete on return.
  void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file.string()) << "x";
  }
  // The shown names of a listing in their order.
  static std::vector<std::string> shown(int n, int num_selected, const std::vector<int32_t>& order,
                                        const std::vector<int32_t>& start, const std::string& buffer) {
    std::vector<std::string> names;
    // The vector order is indexed from 0 but holds entry numbers counted from 1, which is also how
    // packed_name counts. Only the first num_selected elements are read.
    for (int k = 0; k < num_selected; ++k) names.push_back(talvo::packed_name(order[k], n, start, buffer));
    return names;
  }
  talvo::test::ScratchFolder scratch_{"listing_scratch"};
  // Initialised from scratch_, so scratch_ has to stay declared before it: members are initialised
  // in declaration order.
  const fs::path& folder_ = scratch_.root();
};

using Names = std::vector<std::string>;

TEST_F(ListingRun, FilesByTypeAndPatternInNameOrder) {
  for (const char* name : {"b.tif", "a.tif", "B.tif", "a", "a1", "x.TIF", "c.cbf", "img_001.tif", "img_.tif",
                           "notes.txt", ".tif"})
    touch(folder_ / name);
  // A folder with a file-like name. It must stay out of the file listing even when the type "tif"
  // is asked for.
  fs::create_directories(folder_ / "sub.tif");
  // A link to a file does count as a file and is expected under its own name.
  fs::create_symlink(folder_ / "a.tif", folder_ / "link.tif");

  // The size of the buffer is the room the listing may use. The '?' filling lets the last check of
  // this test see whether the part behind the names was overwritten.
  std::string buffer(1000, '?');
  std::vector<int32_t> start, order;
  std::vector<bool> selection;
  int code = -1, n = 0, selected = 0;
  // With no types and a blank pattern nothing is filtered out, so n and selected agree.
  IO_LISTFILES(folder_.string(), 100, 5, 0, {}, "  ", code, n, selection, selected, order, start, buffer, status);
  EXPECT_EQ(code, 0);
  // Eleven touched files and link.tif make 12; the folder sub.tif is not counted.
  EXPECT_EQ(n, 12);
  EXPECT_EQ(selected, 12);
  // The order follows character codes, not the alphabet: '.' comes before 'B', and 'B' before 'a'.
  // A shorter name comes before a longer one that starts with it, and "a.tif" comes before "a1"
  // because '.' sorts below '1'.
  EXPECT_EQ(shown(n, selected, order, start, buffer),
            (Names{".tif", "B.tif", "a", "a.tif", "a1", "b.tif", "c.cbf", "img_.tif", "img_001.tif", "link.tif",
                   "notes.txt", "x.TIF"}));

  // A file passes if it has either type. "x.TIF" drops out because case counts, and ".tif" because
  // nothing stands before its dot.
  IO_LISTFILES(folder_.string(), 100, 5, 2, {"tif", "cbf"}, "", code, n, selection, selected, order, start,
               buffer, status);
  EXPECT_EQ(shown(n, selected, order, start, buffer),
            (Names{"B.tif", "a.tif", "b.tif", "c.cbf", "img_.tif", "img_001.tif", "link.tif"}));

  // Type and pattern must both hold. The star may stand for no characters at all, but here it
  // covers ".tif" in one name and "001.tif" in the other.
  IO_LISTFILES(folder_.string(), 100, 5, 1, {"tif"}, "img_*", code, n, selection, selected, order, start,
               buffer, status);
  EXPECT_EQ(shown(n, selected, order, start, buffer), (Names{"img_.tif", "img_001.tif"}));
  EXPECT_EQ(status, talvo::STATUS_GOOD);

  // The packed list: names end to end, starts one past the previous name.
  EXPECT_EQ(start[0], 1);
  int64_t total = 0;
  for (int i = 1; i <= n; ++i) total += static_cast<int64_t>(talvo::packed_name(i, n, start, buffer).size());
  // The start list has one element more than there are names. The extra one points just past the
  // last name, so the length of name i is the difference of two neighbouring starts, with no
  // special case for the last.
  EXPECT_EQ(start[n], total + 1);
  EXPECT_EQ(buffer.size(), 1000u);
  EXPECT_EQ(buffer.find('?'), std::string::npos);
}

TEST_F(ListingRun, SubDirectoriesAndTheLevelAboveTheRoots) {
  for (const char* name : {"zeta", "alpha", "Beta"}) fs::create_directories(folder_ / name);
  touch(folder_ / "file.txt");
  fs::create_directory_symlink(folder_ / "alpha", folder_ / "link_dir");

  std::string buffer(200, ' ');
  std::vector<int32_t> start, order;
  int code = -1, n = 0;
  // With false as first argument folders are listed, with true files. Trailing blanks on the path
  // are ignored. The four entries are the three folders and the link to a folder; file.txt is left
  // out.
  IO_DIRECTORY(false, folder_.string() + "   ", 50, code, n, start, buffer, status);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(n, 4);
  std::vector<bool> selection(n, true);
  // The names are put in order before the comparison, so the test does not depend on the order in
  // which IO_DIRECTORY delivers them.
  IO_FILESORDER(50, n, start, buffer, n, selection, order, status);
  EXPECT_EQ(shown(n, n, order, start, buffer), (Names{"Beta", "alpha", "link_dir", "zeta"}));

  // A blank path stands for the level above the roots. It holds no files, which is an empty result
  // and not an error; asked for folders, it gives the single root "/".
  IO_DIRECTORY(true, "   ", 50, code, n, start, buffer, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(n, 0);
  IO_DIRECTORY(false, "", 50, code, n, start, buffer, status);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(talvo::packed_name(1, n, start, buffer), "/");
}

TEST_F(ListingRun, ListingLimits) {
  // The three names are equally long, so the numbers below hold whichever two of them are
  // delivered first.
  for (const char* name : {"aaaa", "bbbb", "cccc"}) touch(folder_ / name);
  std::vector<int32_t> start, order;
  int code = -1, n = 0;

  std::string buffer(100, ' ');
  // Room for 2 entries with 3 files present: code 2, and the first two are kept. Their starts are
  // 1 and 5, and the closing start is 1 + 4 + 4 = 9.
  IO_DIRECTORY(true, folder_.string(), 2, code, n, start, buffer, status);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(start[2], 9);

  // Here the characters run out, not the entries. Two names take 8 of the 10 places and a third
  // would need 12, so it is dropped whole instead of being cut, and the code is 3.
  std::string small(10, ' ');
  IO_DIRECTORY(true, folder_.string(), 10, code, n, start, small, status);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(small.size(), 10u);
  EXPECT_EQ(talvo::packed_name(2, n, start, small).size(), 4u);
  // An entry number above n gives an empty name.
  EXPECT_EQ(talvo::packed_name(3, n, start, small), "");

  IO_DIRECTORY(true, (folder_ / "missing").string(), 10, code, n, start, buffer, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(n, 0);
  // A path that exists but is a file has its own code, 4, apart from code 1 for a path that does
  // not exist.
  IO_DIRECTORY(true, (folder_ / "aaaa").string(), 10, code, n, start, buffer, status);
  EXPECT_EQ(code, 4);
  std::vector<bool> selection;
  int selected = 0;
  // IO_LISTFILES hands on the code for a missing folder, and the status stays good.
  IO_LISTFILES((folder_ / "missing").string(), 10, 1, 0, {}, "", code, n, selection, selected, order, start,
               buffer, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(ListingRun, WildcardMatching) {
  // The pattern must cover the whole text, and characters cannot be used twice: "aba" fails
  // against "ab*ba" because the fixed parts alone need four. "a.tif.tif" passes "*.tif" only if
  // the star reaches over the first ".tif", so stopping at the earliest match would be wrong.
  const struct {
    const char* text;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"anything.tif", "*", true},  {"img_001.tif", "img_*", true}, {"img_", "img_*", true},
      {"a.tif", "*.tif", true},     {"a.tif.tif", "*.tif", true},   {"a.tiff", "*.tif", false},
      {"ac", "a*c", true},          {"abbc", "a*c", true},          {"acb", "a*c", false},
      {"x", "x", true},             {"xy", "x", false},             {"A.TIF", "*.tif", false},
      {"abcabc", "a*b*c", true},    {"abab", "*ab*ab", true},       {"aba", "ab*ba", false},
      {"img_1_2.cbf  ", "img_*_*.cbf  ", true}, {"a", "**", true},  {"abc", "*b*", true},
  };
  for (const auto& c : cases) {
    // Starting from the opposite answer makes a call that sets nothing fail the comparison.
    bool matches = !c.matches;
    IO_STRINGMATCH(c.text, c.pattern, matches, status);
    EXPECT_EQ(matches, c.matches) << c.text << " ~ " << c.pattern;
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  bool matches = false;
  // A blank text is refused through the status, although "*" would match it.
  IO_STRINGMATCH("   ", "*", matches, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
}

TEST_F(ListingRun, FileTypes) {
  // The type is what follows the last dot: "a.b.tif" is a "tif", "a.tif.gz" is not. Something must
  // stand before the dot, case counts, and trailing blanks in the wanted type are ignored.
  const struct {
    const char* name;
    const char* type;
    bool matches;
  } cases[] = {{"data.tif", "tif", true}, {"data.tif", "tif  ", true}, {"tif", "tif", false},
               {".tif", "tif", false},    {"data.", "tif", false},     {"data.TIF", "tif", false},
               {"a.b.tif", "tif", true},  {"a.tif.gz", "tif", false}};
  for (const auto& c : cases) {
    bool matches = !c.matches;
    IO_FILETYPE(c.name, c.type, matches, status);
    EXPECT_EQ(matches, c.matches) << c.name << " " << c.type;
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  bool matches = false;
  IO_FILETYPE("a.tif", "  ", matches, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
}

TEST_F(ListingRun, SelectionRoutinesNeedAMaximumOfTwo) {
  // One valid entry, "a", from 1 up to 2. The other arguments are in order, so the maximum given
  // first is what gets refused.
  std::vector<int32_t> start{1, 2}, order;
  std::string buffer = "a";
  std::vector<bool> selection{true};
  int selected = 0;
  IO_FILESORDER(1, 1, start, buffer, 1, selection, order, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
  // Without this reset the next check would pass on the status left by the call before it.
  IO_STATUS_RESET(status);
  IO_FILESMATCH(1, 1, start, buffer, "*", selection, selected, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
  IO_STATUS_RESET(status);
  IO_FILESTYPE(0, 1, start, buffer, "tif", selection, selected, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
}

TEST_F(ListingRun, OrderByFirst132Characters) {
  // Names equal in their first 132 characters keep their list order.
  const std::string common(132, 'n');
  // Entries 2 and 4 are 133 characters long and differ only in the last. Comparing them in full
  // would put entry 4, ending in "1", before entry 2.
  std::string buffer = "B.tif" + common + "2" + "a.tif" + common + "1" + "a" + "a1";
  // The starts follow from the lengths 5, 133, 5, 133, 1 and 2: 1, 6, 139, 144, 277, 278, and 280
  // as the closing start.
  std::vector<int32_t> start{1, 6, 139, 144, 277, 278, 280};
  std::vector<bool> selection(6, true);
  std::vector<int32_t> order;
  IO_FILESORDER(10, 6, start, buffer, 6, selection, order, status);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 5, 3, 6, 2, 4}));
}

// Adds a helper for typed paths. A test keeps one directory string and passes it through several
// calls, so the result of one step is the starting point of the next unless the test sets it
// again.
class ChangeDirectory : public ListingRun {
 protected:
  // Applies a typed path; returns the return code.
  int change(std::string& directory, const std::string& typed, std::string* typed_after = nullptr,
             bool* file_named = nullptr) {
    // IO_CHANGEDIR rewrites the path it is given, leaving the file name if one was named, so it
    // works on a copy and the caller's text stays as typed.
    std::string path = typed;
    int code = -9;
    bool named = false;
    IO_CHANGEDIR(directory, path, code, named, status);
    if (typed_after) *typed_after = path;
    if (file_named) *file_named = named;
    return code;
  }
};

TEST_F(ChangeDirectory, ClimbingAndRelativePaths) {
  const std::string home = folder_.string() + "/home";
  fs::create_directories(home + "/user/sub");
  touch(home + "/user/img.tif");
  touch(home + "/user/sub/deep.tif");

  std::string d = home + "/user";
  EXPECT_EQ(change(d, ".."), 0);
  EXPECT_EQ(d, home);
  // A closing slash is not a level of its own: two steps up from "home/user/" reach the folder
  // above home.
  d = home + "/user/";
  EXPECT_EQ(change(d, "../.."), 0);
  EXPECT_EQ(d, folder_.string());
  d = "/home/user";
  EXPECT_EQ(change(d, "../.."), 0);
  EXPECT_EQ(d, "/");
  d = "/home";
  // "/home" has one level above it, so the second ".." cannot be done. The whole path is refused
  // with code 1 and the directory keeps its value, not the halfway point.
  EXPECT_EQ(change(d, "../.."), 1);
  EXPECT_EQ(d, "/home");
  // Code 2 is for a malformed path: ".." must be followed by a separator or the end.
  EXPECT_EQ(change(d, "..x"), 2);
  EXPECT_EQ(change(d, "..."), 2);
  // Dots inside a name are allowed. This path is well formed and fails with code 1 because "/x..y"
  // is not there.
  EXPECT_EQ(change(d, "../x..y/"), 1);

  std::string typed;
  bool named = true;
  d = home + "/user";
  EXPECT_EQ(change(d, ".", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user");
  EXPECT_EQ(change(d, "./", &typed, &named), 0);
  EXPECT_EQ(typed, "");
  EXPECT_FALSE(named);

  EXPECT_EQ(change(d, "sub/", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user/sub");
  EXPECT_FALSE(named);
  // The folder part is applied and the last part, being a file, is left in the typed path with
  // named set. Starting in "sub", the step up gives "user" and "img.tif" remains.
  EXPECT_EQ(change(d, "../img.tif", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user");
  EXPECT_EQ(typed, "img.tif");
  EXPECT_TRUE(named);
  EXPECT_EQ(change(d, "img.tif", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user");
  EXPECT_EQ(typed, "img.tif");
  EXPECT_TRUE(named);
  EXPECT_EQ(change(d, "sub/deep.tif", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user/sub");
  EXPECT_EQ(typed, "deep.tif");
  EXPECT_EQ(change(d, "../../user/sub/deep.tif", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user/sub");
  EXPECT_EQ(typed, "deep.tif");
  // The last part is a folder even without a closing slash, so it is entered and no file is named.
  EXPECT_EQ(change(d, "../sub", &typed, &named), 0);
  EXPECT_EQ(d, home + "/user/sub");
  EXPECT_FALSE(named);

  // On failure both the directory and the typed path stay as they were.
  EXPECT_EQ(change(d, "missing", &typed, &named), 1);
  EXPECT_EQ(typed, "missing");
  EXPECT_EQ(d, home + "/user/sub");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(ChangeDirectory, AbsolutePathsAndHome) {
  fs::create_directories(folder_ / "abs");
  touch(folder_ / "abs" / "f.cbf");
  // An absolute path replaces this directory, so what it held has no influence on the result.
  // Leading blanks in the typed path are skipped.
  std::string d = "/somewhere";
  std::string typed;
  bool named = false;
  EXPECT_EQ(change(d, "  " + folder_.string() + "/abs/", &typed, &named), 0);
  EXPECT_EQ(d, folder_.string() + "/abs");
  d = "/";
  EXPECT_EQ(change(d, folder_.string() + "/abs/f.cbf", &typed, &named), 0);
  EXPECT_EQ(d, folder_.string() + "/abs");
  EXPECT_EQ(typed, "f.cbf");
  EXPECT_TRUE(named);
  EXPECT_EQ(change(d, "/"), 0);
  EXPECT_EQ(d, "/");
  EXPECT_EQ(change(d, folder_.string() + "/nothing"), 1);
  EXPECT_EQ(d, "/");

  {
    // The home folder is replaced only while this object lives. The directory is "/" beforehand,
    // so the change can only come from "~".
    talvo::test::HomeOverride home((folder_ / "abs").string());
    EXPECT_EQ(change(d, "~"), 0);
    EXPECT_EQ(d, folder_.string() + "/abs");
  }

  // A blank path changes nothing.
  EXPECT_EQ(change(d, "   ", &typed, &named), 0);
  EXPECT_EQ(d, folder_.string() + "/abs");
}

TEST_F(ChangeDirectory, WindowsPaths) {
  // On this system a name with backslashes is one ordinary file name in the
  // current folder, which lets the WINDOWS rules be tried against real files.
  const fs::path here = fs::current_path();
  // The Windows paths look relative to the real file system, so the working folder must be the
  // scratch folder for the lookups to find them.
  fs::current_path(folder_);
  fs::create_directories("C:\\data\\sub");
  fs::create_directories("C:\\x");
  fs::create_directories("C:\\other");
  touch(folder_ / "C:\\data\\img.tif");
  touch(folder_ / "C:\\data\\sub\\img.tif");
  talvo::set_system_code_for_tests(talvo::OS_CODE_WINDOWS);

  std::string typed;
  bool named = false;
  std::string d = "C:\\data\\";
  // No folder called "C:" was made above, so climbing to the drive succeeds without one.
  EXPECT_EQ(change(d, ".."), 0);
  EXPECT_EQ(d, "C:");
  d = "C:\\data\\";
  EXPECT_EQ(change(d, "..\\x"), 0);
  EXPECT_EQ(d, "C:\\x");
  d = "C:\\data\\";
  // Under these rules "/" is not a separator, so the ".." has an invalid follower and the code is
  // 2.
  EXPECT_EQ(change(d, "../x"), 2);
  EXPECT_EQ(change(d, "sub"), 0);
  EXPECT_EQ(d, "C:\\data\\sub");
  d = "C:\\data\\";
  // A single letter is read as a drive, with the colon and backslash filled in.
  EXPECT_EQ(change(d, "d"), 0);
  EXPECT_EQ(d, "d:\\");
  EXPECT_EQ(change(d, "e:"), 0);
  EXPECT_EQ(d, "e:\\");
  EXPECT_EQ(change(d, "f:\\"), 0);
  EXPECT_EQ(d, "f:\\");
  EXPECT_EQ(change(d, "C:\\other"), 0);
  EXPECT_EQ(d, "C:\\other");
  d = "C:\\data\\";
  // Naming a file in the current directory leaves the directory text alone, closing backslash
  // included. Entering "sub" below builds it anew without one.
  EXPECT_EQ(change(d, "img.tif", &typed, &named), 0);
  EXPECT_EQ(d, "C:\\data\\");
  EXPECT_EQ(typed, "img.tif");
  EXPECT_TRUE(named);
  EXPECT_EQ(change(d, "sub\\img.tif", &typed, &named), 0);
  EXPECT_EQ(d, "C:\\data\\sub");
  EXPECT_EQ(typed, "img.tif");
  d = "C:\\data\\";
  EXPECT_EQ(change(d, "..\\..\\.."), 1);
  EXPECT_EQ(d, "C:\\data\\");
  // The working folder belongs to the whole process. Failed EXPECT checks do not end the test, so
  // this line is still reached after them.
  fs::current_path(here);
}

}  // namespace
}  // namespace directory_listing_test
