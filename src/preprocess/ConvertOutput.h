#pragma once
// The outputs of the converter's candidates since the last commit, as chains of pieces that share
// their common beginning: cloning a candidate copies one index, not its text, so a long stretch
// without a commit point costs linear time and memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace preprocess {

class ConvertOutput final {
public:
    using Chain = std::int32_t;
    static constexpr Chain kEmpty = -1;

    /// The chain `chain` followed by `text`.
    Chain append(Chain chain, std::u32string_view text) {
        const auto start = static_cast<std::uint32_t>(chars_.size());
        chars_.append(text);
        pieces_.push_back(Piece{chain, start, static_cast<std::uint32_t>(text.size())});
        return static_cast<Chain>(pieces_.size() - 1);
    }
    /// Appends the text of `chain` to `out`.
    void collect(Chain chain, std::u32string& out) const;
    std::u32string text(Chain chain) const {
        std::u32string out;
        collect(chain, out);
        return out;
    }
    void clear() {
        pieces_.clear();
        chars_.clear();
    }

private:
    struct Piece {
        Chain parent;
        std::uint32_t start;
        std::uint32_t length;
    };
    std::vector<Piece> pieces_;
    std::u32string chars_;
    mutable std::vector<Chain> walk_;
};

} // namespace preprocess
