// Works on the rows of a large image on several processor cores at once
// (turning them into window pixels, reading them from a file). Each row is
// independent of the others, so the rows are dealt out in contiguous blocks,
// a few a thread, taken by whichever thread is free; small images stay on
// the calling thread, where handing out blocks would cost more than it
// saves. The threads are started at the first large job and wait for the
// next one between jobs. Other work split into independent tasks (the
// groups of bins of an integration) is shared on the same threads.
#pragma once

#include <functional>

namespace talvo {

// Calls fill(first_row, end_row) for blocks of rows that together cover
// 0..rows - 1 exactly once, at the same time on up to the machine's number
// of cores when rows x row_length is large, and returns when every block is
// done. fill must only write what belongs to its own rows. A fill that
// itself calls for_row_blocks has those rows done on its own thread.
void for_row_blocks(int rows, int row_length, const std::function<void(int, int)>& fill);

// Calls task(0) .. task(count - 1), each once, on up to `threads` threads at
// once (the calling thread and the same waiting workers), each thread
// taking the next task not yet taken, and returns when every task is done.
// Tasks must not throw. A task that itself calls for_tasks or
// for_row_blocks has that work done on its own thread.
void for_tasks(unsigned count, unsigned threads, const std::function<void(unsigned)>& task);

}  // namespace talvo
