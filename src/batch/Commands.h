#pragma once
// The three subcommands of quarrion-batch over the core: links, text and convert.

#include "batch/Options.h"

namespace batch {

/// Runs the command; the exit status: 0 done, 1 some input unreadable, 2 bad usage.
int run(const Options& options);

} // namespace batch
