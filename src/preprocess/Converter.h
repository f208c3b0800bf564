#pragma once
// Runs the candidate cuts of a text over a ConvertMap and commits the one with the fewest units
// (the earliest made among equals) whenever no candidate waits on a phrase.
//
// Candidates in the same state waiting on the same phrase have the same continuations, so only
// the one that would win among them (fewer units; the earlier on a tie) is kept, at its place.
// That leaves at most one candidate per pending phrase length and keeps conversion linear.

#include "preprocess/ConvertMap.h"
#include "preprocess/ConvertOutput.h"
#include "preprocess/StatesMachine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace preprocess {

class Converter final {
public:
    /// Uses the map registered in MAPS under `to_encoding`; throws std::out_of_range when there is none.
    explicit Converter(std::string_view to_encoding);
    explicit Converter(std::shared_ptr<const ConvertMap> map);

    std::u32string convert(std::u32string_view text);

    void start();
    void feed(char32_t c);
    void end();
    const std::u32string& get_result() const { return result_; }

    /// The largest number of candidates held at once since start(); shows that the list stays bounded.
    size_t peakCandidates() const { return peak_; }

private:
    void commit();

    std::shared_ptr<const ConvertMap> map_;
    std::vector<StatesMachine> machines_;
    std::vector<StatesMachine> clones_;
    std::vector<std::uint8_t> drop_;
    ConvertOutput output_;
    std::u32string result_;
    size_t peak_ = 1;
};

} // namespace preprocess
