// Feeds arbitrary text to both Chinese conversions and to a converter over a tiny table whose
// phrases overlap, checking the invariants every table here keeps: the output has as many
// characters as the input (each value is as long as its key) and the candidates stay bounded.
#include "common/Utf.h"
#include "preprocess/Converter.h"
#include "preprocess/ZhConvert.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u32string text = utf::toU32(std::string_view(reinterpret_cast<const char*>(data), size));
    if (preprocess::convertS2T(text).size() != text.size() || preprocess::convertT2S(text).size() != text.size())
        std::abort();

    static const auto overlapping = std::make_shared<const preprocess::ConvertMap>(preprocess::ConvertMap::Mapping{
        {U"ab", U"AB"}, {U"ba", U"BA"}, {U"abc", U"XYZ"}, {U"c", U"C"}, {U"bca", U"QRS"}, {U"a\u4E2D", U"12"}});
    preprocess::Converter converter(overlapping);
    if (converter.convert(text).size() != text.size() || converter.peakCandidates() > 16) std::abort();
    return 0;
}
