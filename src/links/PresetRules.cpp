#include "links/PresetRules.h"

namespace links {

std::vector<PresetRule> presetRules() { return {}; }

} // namespace links
