// A file selection that chooses the given name, or is cancelled when the
// name is empty; installed as the graphics binding while it lives. It notes
// the prompt lines and the name it was offered.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "graphics/system/macro_graphics.h"

namespace talvo::test {

class ChosenFile : public MacroGraphics {
 public:
  explicit ChosenFile(std::string name) : name_(std::move(name)) { set_macro_graphics(this); }
  ~ChosenFile() override { set_macro_graphics(nullptr); }
  ChosenFile(const ChosenFile&) = delete;
  ChosenFile& operator=(const ChosenFile&) = delete;
  void GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>& /*help*/,
                        int kind, bool& cancelled, std::string& file_name, int32_t& /*status*/) override {
    prompts = prompt;
    offered = file_name;
    file_kind = kind;
    cancelled = name_.empty();
    if (!cancelled) file_name = name_;
  }
  std::vector<std::string> prompts;
  std::string offered;
  int file_kind = 0;

 private:
  std::string name_;
};

}  // namespace talvo::test
