#include "preprocess/Converter.h"

#include "preprocess/ZhConvert.h"

#include <algorithm>
#include <stdexcept>

namespace preprocess {

Converter::Converter(std::string_view to_encoding) : map_(MAPS().get(to_encoding)) {
    if (!map_) throw std::out_of_range("no conversion map registered under " + std::string(to_encoding));
    start();
}

Converter::Converter(std::shared_ptr<const ConvertMap> map) : map_(std::move(map)) {
    if (!map_) throw std::invalid_argument("no conversion map");
    start();
}

std::u32string Converter::convert(std::u32string_view text) {
    start();
    result_.reserve(text.size());
    for (char32_t c : text)
        feed(c);
    end();
    return result_;
}

void Converter::start() {
    machines_.assign(1, StatesMachine{});
    output_.clear();
    result_.clear();
    peak_ = 1;
}

void Converter::feed(char32_t c) {
    // Ordinary text: a fresh candidate reading a character that begins no phrase commits at once.
    if (machines_.size() == 1 && machines_[0].state == StatesMachine::START) {
        const ConvertMap::NodeId node = map_->child(ConvertMap::kRoot, c);
        if (node == ConvertMap::kNone) {
            result_.push_back(c);
            return;
        }
        if (!map_->entry(node).have_child) {
            result_.append(map_->value(node));
            return;
        }
    }

    clones_.clear();
    for (StatesMachine& m : machines_)
        if (auto clone = m.feed(c, *map_, output_)) clones_.push_back(*clone);
    machines_.insert(machines_.end(), clones_.begin(), clones_.end());
    peak_ = std::max(peak_, machines_.size());

    // Drop the failed candidates and, among those in the same state waiting on the same phrase,
    // every one but the winner.
    std::vector<std::uint8_t>& drop = drop_;
    drop.assign(machines_.size(), 0);
    for (size_t i = 0; i < machines_.size(); ++i) {
        if (machines_[i].state == StatesMachine::FAIL) {
            drop[i] = 1;
            continue;
        }
        for (size_t j = 0; j < i; ++j) {
            if (drop[j] || machines_[j].state != machines_[i].state || machines_[j].pool != machines_[i].pool) continue;
            if (machines_[i].len < machines_[j].len)
                drop[j] = 1;
            else
                drop[i] = 1;
            break;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < machines_.size(); ++i)
        if (!drop[i]) machines_[kept++] = machines_[i];
    machines_.resize(kept);

    const bool settled = std::all_of(machines_.begin(), machines_.end(),
                                     [](const StatesMachine& m) { return m.state == StatesMachine::END; });
    if (settled) commit();
}

void Converter::end() {
    std::erase_if(machines_, [](const StatesMachine& m) { return m.state != StatesMachine::END; });
    if (!machines_.empty()) commit();
    machines_.assign(1, StatesMachine{});
}

void Converter::commit() {
    // Fewest units wins; among equals the earliest in the list (stable order).
    const auto best = std::min_element(machines_.begin(), machines_.end(),
                                       [](const StatesMachine& a, const StatesMachine& b) { return a.len < b.len; });
    output_.collect(best->final, result_);
    output_.clear();
    machines_.assign(1, StatesMachine{});
}

} // namespace preprocess
