// A graphics binding for tests: the file selection chooses the given name
// (an empty name cancels it), and the yes/no question answers as told. It
// notes what was asked and the name it was offered.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "graphics/system/session/macro_graphics.h"

namespace talvo::test {

class ChosenFile : public MacroGraphics {
 public:
  explicit ChosenFile(std::string name, bool yes = false) : name_(std::move(name)), yes_(yes) {
    set_macro_graphics(this);
  }
  ~ChosenFile() override { set_macro_graphics(nullptr); }
  ChosenFile(const ChosenFile&) = delete;
  ChosenFile& operator=(const ChosenFile&) = delete;

  void GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>& help, int kind,
                        bool& cancelled, std::string& file_name, int32_t&) override {
    prompts = prompt;
    helps = help;
    this->kind = kind;
    offered = file_name;
    cancelled = name_.empty();
    if (!cancelled) file_name = name_;
  }
  void GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>&, bool& value,
               int32_t&) override {
    question = prompt;
    value = yes_;
  }

  std::vector<std::string> prompts;
  std::vector<std::string> helps;
  int kind = 0;
  std::string offered;
  std::vector<std::string> question;

 private:
  std::string name_;
  bool yes_;
};

}  // namespace talvo::test
