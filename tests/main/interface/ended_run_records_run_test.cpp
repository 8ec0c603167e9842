// A log and a recorded macro of a run that a signal ends (SIGHUP, SIGTERM,
// SIGINT, even SIGKILL), end to end: into a file, a named pipe with a
// reader, a pipe on descriptor 3 or the console's stream, each holds every
// complete line written up to the signal. Only the last recorded line,
// which the recorder may still step back over, can be missing from a
// stream.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console_run.h"
#include "program_run.h"
#include "support/pipe_reader.h"

namespace talvo::test::ended_run_records_run_test {
namespace {

// The commands after the log and the recording are open, each with its
// answers.
const std::vector<std::string> kCommands = {"CREATE DATA\n8\n8\n", "STATISTICS\n",  "CADD\n5\n",       "INFORMATION\n",
                                            "CMULTIPLY\n2\n",      "STATISTICS\n",  "INFORMATION\n", "STATISTICS\n"};

const std::vector<std::string> kRecordingHeader = {"%!*\\ BEGINNING OF IO MACRO FILE", "%!*\\",
                                                   "%!*\\ This is a comment line", "%!*\\"};

enum class place { file, named_pipe, descriptor_3, console };

const char* place_name(place where) {
  switch (where) {
    case place::file: return "a file";
    case place::named_pipe: return "a named pipe";
    case place::descriptor_3: return "a pipe on descriptor 3";
    case place::console: return "the console's stream";
  }
  return "";
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

bool main_prompt(const std::string& line) { return line.starts_with("Main menu: ENTER COMMAND"); }

// The lines before the n-th (from 1) question for a command.
std::vector<std::string> before_prompt(const std::vector<std::string>& lines, int n) {
  std::vector<std::string> before;
  for (const std::string& line : lines) {
    if (main_prompt(line) && --n == 0) break;
    before.push_back(line);
  }
  return before;
}

// The lines of the console that are not among the console's own lines
// (a run's console with both written into files), counted with their
// repetitions.
std::map<std::string, int> extra_lines(const std::vector<std::string>& console, const std::vector<std::string>& own) {
  std::map<std::string, int> count;
  for (const std::string& line : console) ++count[line];
  for (const std::string& line : own)
    if (count[line] > 0) --count[line];
  return count;
}

// Whether the extra lines of a console hold every one of the lines.
::testing::AssertionResult holds_lines(std::map<std::string, int> extra, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (extra[line]-- <= 0) return ::testing::AssertionFailure() << "the console lacks the line \"" << line << "\"";
  return ::testing::AssertionSuccess();
}

class EndedRunRecords : public ProgramRun {
 protected:
  // The name the run is given for a place, a named pipe made for it.
  std::string name_for(place where, const std::string& file) {
    switch (where) {
      case place::file: return file;
      case place::named_pipe:
        ::mkfifo((folder_ / (file + ".pipe")).c_str(), 0600);
        return file + ".pipe";
      case place::descriptor_3: return "/dev/fd/3";
      case place::console: return "/dev/stdout";
    }
    return "";
  }
};

TEST_F(EndedRunRecords, EveryCompleteLineUpToTheSignalIsKept) {
  // The run with both into files, to its end, gives the log and the
  // console's own lines.
  std::vector<std::string> reference_log;
  std::vector<std::string> reference_console;
  {
    ConsoleRun run(folder_, home(), {"-nogr", "-com", "-dim8x8"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.command(""));
    ASSERT_TRUE(run.command("START MACRO\nall.mac\n"));
    ASSERT_TRUE(run.command("OPEN LOG\nall.log\n"));
    for (const std::string& command : kCommands) ASSERT_TRUE(run.command(command));
    run.end_of_input();
    reference_console = split_lines(run.console());
    reference_log = split_lines(read_file(folder_ / "all.log"));
    // The log runs past a block of the file system.
    ASSERT_GT(read_file(folder_ / "all.log").size(), 4096u);
    std::vector<std::string> recorded = kRecordingHeader;
    recorded.insert(recorded.end(), {"OPEN LOG", "all.log"});
    for (const std::string& command : kCommands)
      for (const std::string& line : split_lines(command)) recorded.push_back(line);
    ASSERT_TRUE(read_file(folder_ / "all.mac").starts_with(joined(recorded, recorded.size())));
  }

  const struct {
    place log;
    place recording;
  } pairs[] = {{place::file, place::named_pipe},
               {place::named_pipe, place::descriptor_3},
               {place::descriptor_3, place::console},
               {place::console, place::file}};
  for (const auto& pair : pairs) {
    for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGKILL}) {
      for (const std::size_t commands : {std::size_t{1}, kCommands.size()}) {
        SCOPED_TRACE(std::string("log into ") + place_name(pair.log) + ", recording into " +
                     place_name(pair.recording) + ", " + strsignal(signal_number) + " after " +
                     std::to_string(commands) + " commands");
        const std::string log_name = name_for(pair.log, "run.log");
        const std::string macro_name = name_for(pair.recording, "rec.mac");
        std::unique_ptr<PipeReader> log_pipe;
        std::unique_ptr<PipeReader> macro_pipe;
        if (pair.log == place::named_pipe) log_pipe = std::make_unique<PipeReader>(folder_ / log_name);
        if (pair.recording == place::named_pipe)
          macro_pipe = std::make_unique<PipeReader>(folder_ / macro_name);

        ConsoleRun run(folder_, home(), {"-nogr", "-com", "-dim8x8"});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.command(""));
        ASSERT_TRUE(run.command("START MACRO\n" + macro_name + "\n"));
        ASSERT_TRUE(run.command("OPEN LOG\n" + log_name + "\n"));
        std::vector<std::string> recorded = kRecordingHeader;
        recorded.insert(recorded.end(), {"OPEN LOG", log_name});
        for (std::size_t i = 0; i < commands; ++i) {
          ASSERT_TRUE(run.command(kCommands[i]));
          for (const std::string& line : split_lines(kCommands[i])) recorded.push_back(line);
        }
        const int wait_status = run.end_by(signal_number);
        EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number) << wait_status;

        const std::string console = run.console();
        const auto received = [&](place where, const std::string& name, std::unique_ptr<PipeReader>& pipe) {
          switch (where) {
            case place::file: return read_file(folder_ / name);
            case place::named_pipe: return pipe->text();
            case place::descriptor_3: return run.third();
            case place::console: return console;
          }
          return std::string();
        };
        // The log: every line up to the question the run was waiting at,
        // and nothing that the run's own end would not have written.
        const std::vector<std::string> log_lines = before_prompt(reference_log, static_cast<int>(commands) + 1);
        // The recording: every command typed, the last one in a stream
        // perhaps not yet.
        const std::size_t held = pair.recording == place::file ? 0 : 1;
        const std::vector<std::string> recorded_lines(recorded.begin(), recorded.end() - static_cast<long>(held));

        const std::vector<std::string> own_lines =
            before_prompt(reference_console, static_cast<int>(commands) + 3);
        const std::map<std::string, int> extra = extra_lines(split_lines(console), own_lines);
        if (pair.log == place::console) {
          EXPECT_TRUE(holds_lines(extra, log_lines)) << console;
        } else {
          const std::string log = received(pair.log, log_name, log_pipe);
          EXPECT_TRUE(log.starts_with(joined(log_lines, log_lines.size()))) << log;
          EXPECT_TRUE(joined(reference_log, reference_log.size()).starts_with(log)) << log;
        }
        if (pair.recording == place::console) {
          EXPECT_TRUE(holds_lines(extra, recorded_lines)) << console;
        } else {
          const std::string recording = received(pair.recording, macro_name, macro_pipe);
          const std::string whole = joined(recorded, recorded.size());
          EXPECT_TRUE(recording == whole || recording == joined(recorded_lines, recorded_lines.size())) << recording;
        }
        for (const std::string& name : {log_name, macro_name})
          if (!name.starts_with("/dev/")) fs::remove(folder_ / name);
      }
    }
  }
}

// The typed graphical menus: a log and a macro opened in the macros menu
// keep what was chosen up to the signal, the log every line before the
// question the run was waiting at.
TEST_F(EndedRunRecords, TheGraphicalMenusKeepTheirLogAndMacroToo) {
  // One line at a time, each waiting for the question that follows it: the
  // confirmations are asked with the same question as a choice, so a line
  // typed ahead could still be unread when the question is seen and the
  // signal sent.
  constexpr const char* kHelpEnd = "ENTER COMMAND: [O.K.]";
  const std::vector<std::pair<std::string, const char*>> choices = {
      {"MACROS / LOG FILE\n", kMenuQuestion}, {"OPEN LOG FILE\n", kMenuQuestion}, {"YES\n", kMenuQuestion},
      {"CREATE MACRO\n", kMenuQuestion},      {"YES\n", kMenuQuestion},           {"HELP\n", kHelpEnd},
      {"O.K.\n", kMenuQuestion},              {"EXIT\n", kMenuQuestion},          {"HELP\n", kHelpEnd},
      {"O.K.\n", kMenuQuestion}};
  std::vector<std::string> reference_log;
  {
    ConsoleRun run(folder_, home(), {"-gmm", "-com", "-dim8x8"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.command("", kMenuQuestion));
    for (const auto& [line, question] : choices) ASSERT_TRUE(run.command(line, question));
    run.end_of_input();
    reference_log = split_lines(read_file(folder_ / "talvo.log"));
    ASSERT_GT(read_file(folder_ / "talvo.log").size(), 4096u);
  }
  for (const int signal_number : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    ConsoleRun run(folder_, home(), {"-gmm", "-com", "-dim8x8"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.command("", kMenuQuestion));
    for (const auto& [line, question] : choices) ASSERT_TRUE(run.command(line, question));
    const int wait_status = run.end_by(signal_number);
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number) << wait_status;
    // The log begins with the question of the choice after it was opened:
    // the run waits at its sixth.
    std::vector<std::string> log_lines;
    int questions = 0;
    for (const std::string& line : reference_log) {
      if (line.starts_with(kMenuQuestion) && ++questions == 6) break;
      log_lines.push_back(line);
    }
    const std::string log = read_file(folder_ / "talvo.log");
    EXPECT_TRUE(log.starts_with(joined(log_lines, log_lines.size()))) << log;
    EXPECT_TRUE(joined(reference_log, reference_log.size()).starts_with(log)) << log;
    EXPECT_EQ(read_file(folder_ / "talvo.mac"),
              "%!*\\ BEGINNING OF GUI MACRO FILE\n%!*\\\n%!*\\ This is a comment line\n%!*\\\nHELP\nO.K.\nEXIT\nHELP\nO.K.\n");
  }
}

}  // namespace
}  // namespace talvo::test::ended_run_records_run_test
