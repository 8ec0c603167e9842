/*
 * Asks for a file name in a loop that ends with a usable path or a bad status. Both functions
 * translate the typed name and replace file_name by the path on success; the second also opens the
 * file and leaves the stream open for its caller, who must close the unit.
 */
#include "fileio/commands/data_file_prompts.h"

#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"

namespace talvo {

namespace {

void retype_name() {
  // A local status keeps the outcome of writing the message away from the caller's.
  int32_t s = STATUS_GOOD;
  IO_WRITE("Error in opening file, Please retype name", s);
}

}  // namespace

bool ask_translated_name(std::string_view prompt, std::string_view help, std::string& file_name, int32_t& status) {
  for (;;) {
    // Working on a copy means a rejected name is forgotten and the original default is offered
    // again.
    std::string name = file_name;
    IO_INPSTRING(true, prompt, 1, {std::string(help)}, 1, {"Unacceptable input"}, 111, name, status);
    if (status != STATUS_GOOD) return false;
    int code = 0;
    std::string path;
    IO_TRANS_PATH(name, code, path, status);
    if (code == 0) {
      file_name = path;
      return true;
    }
    retype_name();
  }
}

asked_open ask_and_open_for_reading(std::string_view prompt, std::string_view help, std::string& file_name,
                                    int32_t& unit, int32_t& status, std::string_view retype_message) {
  for (;;) {
    // Here the answer goes straight into file_name, so a rejected name becomes the next default.
    IO_INPSTRING(true, prompt, 1, {std::string(help)}, 1, {"Unacceptable input"}, 11, file_name, status);
    if (status != STATUS_GOOD) return asked_open::escaped;
    std::string path;
    int code = 0;
    IO_TRANS_PATH(file_name, code, path, status);
    if (status != STATUS_GOOD) return asked_open::failed;
    if (code == 0) {
      int32_t rc = 0;
      FIO_FILEOPEN(path, "READ", rc, unit, status);
      if (status != STATUS_GOOD) return asked_open::failed;
      if (rc == 0) {
        file_name = path;
        return asked_open::opened;
      }
    }
    int32_t s = STATUS_GOOD;
    IO_WRITE(retype_message, s);
  }
}

}  // namespace talvo
