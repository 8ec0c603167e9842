/*
 * Warns through IO_WRITE with a local status, so a failed write never reaches the caller.
 */
#include "dialogue/not_yet.h"

#include <string>

#include "dialogue/messages.h"
#include "dialogue/status.h"

void TVO_NOT_YET(std::string_view what) {
  int32_t status = talvo::STATUS_GOOD;
  IO_WRITE("WARNING: " + std::string(what) + " is not available in this version", status);
}
