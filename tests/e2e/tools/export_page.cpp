// Writes the HTML export of the records in a tab-separated file (link, code, remark, type per
// line; "\n" in a field stands for a line feed), as the HTML button does.
// Usage: quarrion_export_page TEMPLATE OUTPUT ENCODING RECORDS.tsv
#include "common/Utf.h"
#include "links/LinkExportFiles.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::u32string field(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return utf::toU32(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT ENCODING RECORDS.tsv\n", argv[0]);
        return 2;
    }
    std::vector<links::LinkRecord> records;
    std::ifstream in(argv[4]);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> parts(1);
        for (char c : line) {
            if (c == '\t')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        parts.resize(4);
        records.push_back({field(parts[0]), field(parts[1]), field(parts[2]), field(parts[3])});
    }
    const auto result = links::exportHtmlFile(argv[1], argv[2], records, argv[3]);
    if (!result) {
        std::fprintf(stderr, "export failed: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
