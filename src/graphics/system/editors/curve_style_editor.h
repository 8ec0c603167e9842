// The curve style editor: which of line, markers and error boxes a range of
// curve numbers draws, and the details of each, set for the whole range at
// once with the first curve's settings as defaults.
#pragma once

#include <cstdint>

// Asks in parameter-entry forms when gui is true, else at the console. The
// range of the last call is offered again. After "CANCEL" in a form the
// status is user escape: what earlier forms wrote stays written, the later
// forms change nothing. A value the store refuses stops the remaining
// writes with the setter's code.
void GS_INP_CURVESTYLES(bool gui, int32_t& status);
