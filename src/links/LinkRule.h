#pragma once
// A link rule as extraction reads it: the columns of a `screen` row that matter for a capture,
// or the single-rule panel's fields as they stand. The store holds the type, so the presets
// reach the database as the same rules extraction runs.

#include "store/ScreenRule.h"

namespace links {

using LinkRule = publicMethods::ScreenRule;

} // namespace links
