#pragma once
// One candidate cut of the text read since the converter's last commit.

#include "preprocess/ConvertMap.h"
#include "preprocess/ConvertOutput.h"

#include <cstdint>
#include <optional>

namespace preprocess {

class StatesMachine final {
public:
    enum State : std::uint8_t { START, END, FAIL, WAIT_TAIL };

    State state = START;
    ConvertOutput::Chain final = ConvertOutput::kEmpty; ///< this candidate's output since the last commit
    std::int64_t len = 0;                               ///< units output since the last commit
    ConvertMap::NodeId pool = ConvertMap::kRoot;        ///< the phrase waited on (kRoot: none)

    /// Advances by one character; returns the clone split off to try a longer phrase, if any.
    std::optional<StatesMachine> feed(char32_t c, const ConvertMap& map, ConvertOutput& out);
};

} // namespace preprocess
