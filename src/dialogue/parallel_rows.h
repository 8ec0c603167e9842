// Works on the rows of a large image on several processor cores at once
// (turning them into window pixels, reading them from a file). Each row is
// independent of the others, so the rows are dealt out in contiguous blocks,
// a few a thread, taken by whichever thread is free; small images stay on
// the calling thread, where handing out blocks would cost more than it
// saves. The threads are started at the first large job and wait for the
// next one between jobs.
#pragma once

#include <functional>

namespace talvo {

// Calls fill(first_row, end_row) for blocks of rows that together cover
// 0..rows - 1 exactly once, at the same time on up to the machine's number
// of cores when rows x row_length is large, and returns when every block is
// done. fill must only write what belongs to its own rows. A fill that
// itself calls for_row_blocks has those rows done on its own thread.
void for_row_blocks(int rows, int row_length, const std::function<void(int, int)>& fill);

}  // namespace talvo
