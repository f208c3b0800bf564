#include "preprocess/StatesMachine.h"

namespace preprocess {

std::optional<StatesMachine> StatesMachine::feed(char32_t c, const ConvertMap& map, ConvertOutput& out) {
    if (state == WAIT_TAIL) {
        const ConvertMap::NodeId node = map.child(pool, c);
        if (node == ConvertMap::kNone) { // pool + c is no key and begins none: the phrase cannot complete
            state = FAIL;
            return std::nullopt;
        }
        const ConvertMap::Entry& e = map.entry(node);
        if (!e.have_child) { // TAIL: pool + c is a key
            final = out.append(final, map.value(node));
            ++len;
            pool = ConvertMap::kRoot;
            state = END;
            return std::nullopt;
        }
        if (e.is_tail) { // MATCHED_SWITCH: take the key, and let a clone try the longer one
            StatesMachine clone = *this;
            clone.pool = node;
            final = out.append(final, map.value(node));
            ++len;
            pool = ConvertMap::kRoot;
            state = END;
            return clone;
        }
        pool = node; // CONNECTOR
        return std::nullopt;
    }
    if (state == FAIL) return std::nullopt;

    // START or END: the single character.
    const ConvertMap::NodeId node = map.child(ConvertMap::kRoot, c);
    if (node == ConvertMap::kNone || !map.entry(node).have_child) { // TAIL
        final = node == ConvertMap::kNone ? out.append(final, std::u32string_view(&c, 1))
                                          : out.append(final, map.value(node));
        ++len;
        state = END;
        return std::nullopt;
    }
    // MATCHED_SWITCH or CONNECTOR (an END machine restarts here as START): take the character
    // (its value when it is a key, the character itself otherwise) and split off a clone waiting on it.
    StatesMachine clone = *this;
    clone.state = WAIT_TAIL;
    clone.pool = node;
    final =
        map.entry(node).is_tail ? out.append(final, map.value(node)) : out.append(final, std::u32string_view(&c, 1));
    ++len;
    state = END;
    return clone;
}

} // namespace preprocess
