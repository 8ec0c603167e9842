// The key of a graph: for each curve a short sample in the curve's style
// with its key label, in the key's page rectangle.
#pragma once

#include <cstdint>

// The key of the first number of curves; curves beyond 40 repeat the styles
// and labels of curves 1 to 40, as the curves themselves do. The transform
// of the graph is set back afterwards.
void GS_KEY(int32_t num_curves, int32_t& status);
