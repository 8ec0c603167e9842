// The detection hooks of the extensions that do not fix a format by
// themselves: a header file paired with its data file, a content test that
// tells two formats with one extension apart, a numbered frame that may be
// a Bruker frame.
#pragma once

#include "fileio/commands/format_registry.h"

namespace talvo::detection_hooks {

// A name without extension: a gas detector header with its data file (the same name
// with "hm" added), given either name.
bool gas_detector_pair(detection& d);
// A numbered frame of the row's format when its content test says so;
// otherwise detection goes on.
bool numbered_frame(detection& d);
// The row's format when its content test says so; otherwise a Pilatus image.
bool cbf_or_pilatus(detection& d);
// The row's format when the file starts with "{"; otherwise, with a
// warning, the binary input. A file that does not exist decides nothing.
bool vasko_or_binary(detection& d);
// A ".info" header names its data file (the name without ".info"), read
// as the row's format when that file exists.
bool binary_header(detection& d);
// ".img": a Fuji image with its ".inf" header, else the row's format when
// its content test says so, else a Hamamatsu image.
bool fuji_adsc_or_hamamatsu(detection& d);

}  // namespace talvo::detection_hooks
