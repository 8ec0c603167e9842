/*
 * Decides the format for extensions that need a look at neighbouring files or at the content.
 * FIO_FILE_TYPE calls a hook through its registry row: true ends the detection, false lets it go
 * on to further entries and finally the menu. A hook answers through d.format and, where another
 * file is to be read, d.file_name; true with an empty format leaves the caller's format name as it
 * was.
 */
#include "fileio/commands/detection_hooks.h"

#include "dialogue/files/files.h"
#include "fileio/commands/content_tests.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo::detection_hooks {

namespace {

bool exists_as_file(const std::string& name, int32_t& status) {
  bool exists = false;
  int kind = 0;
  int rc = 0;
  IO_FILEEXIST(name, exists, kind, rc, status);
  return exists && kind == 1;
}

bool exists_at_all(const std::string& name, int32_t& status) {
  bool exists = false;
  int kind = 0;
  int rc = 0;
  IO_FILEEXIST(name, exists, kind, rc, status);
  return exists;
}

// The return code of the row's content test for the file; status tells
// whether the test could run.
int32_t content_code(const detection& d) {
  // Starts as "not this format", which stands if the test returns without setting a code.
  int32_t rc = 1;
  d.row.test(d.name, rc, d.status);
  return rc;
}

}  // namespace

// Either name leads to the header's: "run1hm" needs "run1" to exist, and "run1" needs "run1hm".
// The name given is not itself looked up.
bool gas_detector_pair(detection& d) {
  const std::string& name = d.name;
  std::string paired;
  if (name.size() > 2 && name.ends_with("hm")) {
    const std::string header = name.substr(0, name.size() - 2);
    if (!exists_at_all(header, d.status)) return false;
    paired = header;
  } else if (!name.empty() && exists_at_all(name + "hm", d.status)) {
    paired = name;
  } else {
    return false;
  }
  d.file_name = paired;
  d.format = d.row.format;
  return true;
}

bool numbered_frame(detection& d) {
  const int32_t rc = content_code(d);
  // A bad status returns true so that detection stops there and no menu is opened.
  if (d.status != STATUS_GOOD) return true;
  if (rc != 0) return false;
  d.format = d.row.format;
  return true;
}

bool cbf_or_pilatus(detection& d) {
  const int32_t rc = content_code(d);
  if (d.status != STATUS_GOOD) return true;
  // Any code but 0 gives Pilatus, including -3 for a short file.
  d.format = rc == 0 ? d.row.format : "PILATUS";
  return true;
}

bool vasko_or_binary(detection& d) {
  const int32_t rc = content_code(d);
  if (d.status != STATUS_GOOD) return true;
  if (rc == 0) {
    d.format = d.row.format;
  } else if (rc == 1 || rc == -3) {
    // Opened, but not headed by "{" (or too short to be).
    macro_graphics().GS_FWARNING({"The file has an extension \"mdf\", but is not a",
                                  "properly written \"mdf\" file (the first character is",
                                  "not open curly bracket \"{\").",
                                  "TALVO will try to input the file as a binary file"},
                                 d.status);
    d.format = "BINARY";
  } else {
    // Reached with the code of a failed open. The format stays empty, yet true is returned, so no
    // menu follows.
    macro_graphics().GS_FWARNING({"The file does not exist !"}, d.status);
  }
  return true;
}

bool binary_header(detection& d) {
  // Drops the five characters of ".info": "a.bin.info" gives "a.bin". If that file is missing,
  // detection still ends, with no format.
  const std::string data_file = d.name.substr(0, d.name.size() - 5);
  if (exists_as_file(data_file, d.status)) {
    d.file_name = data_file;
    d.format = d.row.format;
  }
  return true;
}

bool fuji_adsc_or_hamamatsu(detection& d) {
  // Keeps the full stop, so "a.img" is tried as "a.inf" and then "a.INF". A header found this way
  // settles the format before the image is opened.
  const std::string stem = d.name.substr(0, d.name.size() - 3);
  for (const char* header_extension : {"inf", "INF"}) {
    if (exists_as_file(stem + header_extension, d.status)) {
      d.file_name = stem + header_extension;
      d.format = "FUJI BAS-2000";
      return true;
    }
  }
  const int32_t rc = content_code(d);
  if (d.status != STATUS_GOOD) return true;
  // The first byte decides, also for a file shorter than the 1024 bytes
  // the test reads: a small or cut ADSC file is still one.
  const bool brace = rc == 0 || (rc == -3 && first_byte_of(d.name, d.status) == '{');
  d.format = brace ? d.row.format : "HAMAMATSU PHOTONICS";
  return true;
}

}  // namespace talvo::detection_hooks
