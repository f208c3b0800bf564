// Drives a libFuzzer-style target without libFuzzer: every file of the seed folder given as the
// first argument, then a bounded, reproducible stream of random and mutated inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::string> seeds;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());

    const char* env = std::getenv("QUARRION_FUZZ_RUNS");
    const int runs = env ? std::atoi(env) : 3000;
    std::mt19937 rng(12345);
    // Bytes that matter to the targets: ASCII punctuation, CJK lead bytes, markup and pattern syntax.
    const std::string alphabet = "<>/&;#=\"' \n\r\t:：*?()[]{}|\\^$.+-abcxyz019@%\xe4\xb8\xad\xe6\x96\x87\xef\xbc\x9a";
    for (int i = 0; i < runs; ++i) {
        std::string input;
        if (!seeds.empty() && i % 2 == 0) {
            input = seeds[rng() % seeds.size()];
            const int edits = 1 + static_cast<int>(rng() % 8);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                const size_t at = rng() % input.size();
                switch (rng() % 3) {
                case 0: input[at] = alphabet[rng() % alphabet.size()]; break;
                case 1: input.erase(at, 1 + rng() % 4); break;
                default: input.insert(at, 1, static_cast<char>(rng() % 256)); break;
                }
            }
        } else {
            const size_t len = rng() % 256;
            for (size_t k = 0; k < len; ++k)
                input.push_back(rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256));
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds and %d generated inputs ran\n", seeds.size(), runs);
    return 0;
}
