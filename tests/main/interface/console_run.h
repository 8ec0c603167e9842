// A run of the program that the test types into as it goes: its standard
// input a pipe the test holds, its console (standard output and error) a
// pipe read to its end by a thread, and a further pipe on descriptor 3
// read the same way. The test waits until the run asks for the next
// command before it types or signals, never a fixed time.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvo::test {

// What comes out of a descriptor, read to its end on a thread of its own.
class DescriptorReader {
 public:
  explicit DescriptorReader(int descriptor) : descriptor_(descriptor) {
    thread_ = std::thread([this] {
      char block[4096];
      for (ssize_t got; (got = ::read(descriptor_, block, sizeof block)) > 0;) {
        const std::lock_guard<std::mutex> hold(lock_);
        text_.append(block, static_cast<std::size_t>(got));
      }
    });
  }
  ~DescriptorReader() {
    if (thread_.joinable()) thread_.join();
    ::close(descriptor_);
  }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  // What came so far.
  std::string so_far() {
    const std::lock_guard<std::mutex> hold(lock_);
    return text_;
  }
  // Everything, once every writer has closed its end.
  std::string whole() {
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  int descriptor_;
  std::mutex lock_;
  std::string text_;
  std::thread thread_;
};

// The keyboard's question for a command, and the typed graphical menus'
// question for a choice.
inline constexpr const char* kCommandQuestion = "Main menu: ENTER COMMAND";
inline constexpr const char* kMenuQuestion = "MENU CHOICE (GRAPHICAL INPUT)";

// Whether the console's last line is the question, not yet answered.
inline bool asks(const std::string& console, const std::string& question) {
  const std::size_t line = console.rfind('\n');
  const std::string last = console.substr(line == std::string::npos ? 0 : line + 1);
  return last.starts_with(question) && last.ends_with(":");
}

class ConsoleRun {
 public:
  // Starts the program in the folder with the arguments (after the
  // program's name), HOME set to home and no display; the signals' default
  // actions restored. The words of launcher, when given, start the program
  // (the program's command follows them), in a process group of its own.
  ConsoleRun(const std::filesystem::path& folder, const std::filesystem::path& home,
             const std::vector<std::string>& arguments, const std::vector<std::string>& launcher = {}) {
    int input[2];
    int console[2];
    int third[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(console, O_CLOEXEC) != 0 || ::pipe2(third, O_CLOEXEC) != 0) return;
    std::vector<std::string> words = launcher;
    for (const char* word : {"/usr/bin/env", "-u", "DISPLAY"}) words.push_back(word);
    words.push_back("HOME=" + home.string());
    words.push_back(TALVO_PROGRAM);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(console[1], 1);
      ::dup2(console[1], 2);
      ::dup2(third[1], 3);
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      if (!launcher.empty()) ::setpgid(0, 0);
      for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal_number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    group_ = !launcher.empty();
    ::close(input[0]);
    ::close(console[1]);
    ::close(third[1]);
    typing_ = input[1];
    console_ = std::make_unique<DescriptorReader>(console[0]);
    third_ = std::make_unique<DescriptorReader>(third[0]);
  }
  ~ConsoleRun() {
    if (pid_ > 0) {
      // A launcher's whole group, which holds the console too.
      ::kill(group_ ? -pid_ : pid_, SIGKILL);
      end();
    }
    if (typing_ >= 0) ::close(typing_);
  }
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  bool started() const { return pid_ > 0 && console_ != nullptr; }

  // Types the lines and waits until the run asks the question again (for
  // the next command); false when it ended first or took more than a
  // minute.
  bool command(const std::string& lines, const std::string& question = kCommandQuestion) {
    return type(lines) && asked_again(question);
  }

  // Types the lines and goes on at once; false when they could not be
  // typed.
  bool type(const std::string& lines) {
    typed_at_ = console_->so_far().size();
    return lines.empty() || ::write(typing_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  }

  // Waits until the run asks the question after what was last typed; false
  // when it ended first or took more than a minute.
  bool asked_again(const std::string& question = kCommandQuestion) {
    const std::size_t before = typed_at_;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      const std::string console = console_->so_far();
      if (console.size() > before && asks(console, question)) return true;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Sends the signal and waits for the run's end; its wait status.
  int end_by(int signal_number) {
    if (pid_ > 0) ::kill(pid_, signal_number);
    return end();
  }

  // Closes the input and waits for the run's end; its wait status.
  int end_of_input() {
    if (typing_ >= 0) ::close(typing_);
    typing_ = -1;
    return end();
  }

  // The process started (the launcher's, when there is one), whose id is
  // that of its process group too when a launcher starts the program.
  pid_t pid() const { return pid_; }

  // The console, and what came through descriptor 3, once the run ended.
  std::string console() { return console_->whole(); }
  std::string third() { return third_->whole(); }

 private:
  int end() {
    int status = -1;
    while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  pid_t pid_ = -1;
  int typing_ = -1;
  std::size_t typed_at_ = 0;
  bool group_ = false;
  std::unique_ptr<DescriptorReader> console_;
  std::unique_ptr<DescriptorReader> third_;
};

}  // namespace talvo::test
