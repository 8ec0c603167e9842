// The super-user's run with HOME in a folder another user may write (that
// user's home, a group's shared folder without the sticky bit): the other
// user puts a link to a private file of the super-user's in the place of
// every temporary the run makes there, as the run keeps the copy of a
// damaged defaults file, writes images there in several formats (over the
// user's x.tvo) and saves the defaults at its end. The private file keeps its bytes, owner and
// permissions. (What the names in the folder hold afterwards is the other
// user's to choose: that user may put anything there at any time.)
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "program_run.h"
#include "support/file_text.h"
#include "support/temporary_swapper.h"

namespace talvo::test::planted_links_run_test {
namespace {

const std::string kSecret = "the super-user's own\n";

TEST_F(ProgramRun, LinksPutInThePlaceOfTemporariesSteerNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "the run attacked is the super-user's";
  const std::string victim = (folder_ / "victim").string();
  write_file(victim, kSecret);
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } places[] = {{"another user's home", kOtherUser, kOtherUser, 0755},
                {"a shared folder", 0, kOtherGroup, 0775}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    // Each place starts empty: what the other user left in the folder of
    // the place before (a link at an output's own name, say) is not what
    // this place tests.
    fs::remove_all(home());
    fs::create_directories(home());
    // A defaults file damaged part-way through, kept as a copy before it is
    // read; the copy is large enough to take a while.
    std::ofstream(defaults_file(), std::ios::binary)
        << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\nDIM1_DATA\n8\nNAME\n" +
               std::string("v\0v", 3) + "\n" + std::string(std::size_t{4} << 20, 'x') + "\n";
    write_file((home() / "x.tvo").string(), "the user's image\n");
    for (const fs::path& file : {home(), defaults_file(), home() / "x.tvo"})
      ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chown(home().c_str(), place.owner, place.group), 0);
    ASSERT_EQ(::chmod(home().c_str(), place.mode), 0);

    TemporarySwapper other(home().string(), victim);
    ASSERT_TRUE(other.ready());
    // The native writer, and the binary and MAR writers, which gather their
    // records in a scratch file beside the output first.
    const std::string in_home = home().string() + "/";
    const Outcome r = run("-nogr -dim8x8", "CREATE DATA\n8\n8\nGAUSSIAN\n4\n4\n1000\n0\n2\n2\n"
                                           "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + in_home + "x.tvo\n"
                                           "OUTPUT DATA\n4-BYTE INTEGERS\n" + in_home + "x.bin\n\n\n\n\n\n"
                                           "OUTPUT DATA\nDENZO MAR FORMAT\n" + in_home + "x.corr\n\n\n\n\n"
                                           "EXIT\nYES\n");
    EXPECT_EQ(r.exit_code, 0);
    // The copy kept and the image each made a temporary that was swapped
    // (the defaults are not saved over a file whose copy was not kept).
    for (int swap = 0; swap < 2; ++swap) EXPECT_TRUE(other.wait_for_swap()) << swap;

    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(read_file(victim), kSecret);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);
  }
}

}  // namespace
}  // namespace talvo::test::planted_links_run_test
