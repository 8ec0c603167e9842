// Commands that make macros interactive and paced: QUESTION defines, inside
// a macro, a value that the user is asked for every time the macro runs;
// MESSAGE shows lines in the graphics window; SLEEP pauses.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// "QUESTION": the definition is read from the dialogue (a macro on replay),
// the answer always from the user; the data are used by a coordinate
// question.
void TVO_QUESTION(const talvo::IMAGE_RECORD& data, int32_t& status);
// "MESSAGE".
void TVO_MESSAGE(int32_t& status);
// "SLEEP".
void TVO_SLEEP(int32_t& status);
