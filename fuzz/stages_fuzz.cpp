// The preprocessing steps with boxes full of arbitrary text: the input is split at its first
// three line feeds into filter text, find text, replacement and the text to process; a leading
// byte picks the stages, modes, flags and conversion. A bad pattern or template must be reported
// and leave its step's input untouched, never crash or throw.
#include "common/Utf.h"
#include "preprocess/Stages.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t pick = data[0];
    const uint8_t choice = data[1];
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::u32string parts[4];
    for (int i = 0; i < 3; ++i) {
        const size_t eol = rest.find('\n');
        parts[i] = utf::toU32(rest.substr(0, eol));
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    }
    parts[3] = utf::toU32(rest);

    preprocess::StageSettings s;
    s.filterStage = pick % 3;
    s.filterCode = parts[0];
    s.filterMode = (pick >> 2) & 1;
    s.convertStage = (pick >> 3) % 3;
    s.convertChoice = choice % 15;
    s.replaceStage = (pick >> 5) % 3;
    s.findText = parts[1];
    s.replaceText = parts[2];
    s.regular = (pick >> 7) & 1;
    s.caseSensitive = choice >> 7;
    for (int stage = 1; stage <= 2; ++stage) {
        const preprocess::StageOutcome out = preprocess::baseSetupChange(parts[3], stage, s);
        // With only a faulty step on, the text comes back as it went in.
        if (out.faults && s.convertStage != stage && (s.filterStage != stage || s.replaceStage != stage) &&
            out.text != parts[3])
            std::abort();
    }
    return 0;
}
