#include "settings/ReadmeMarkup.h"

#include "common/Utf.h"
#include "settings/SetupForm.h"
#include "text/HtmlDocument.h"

namespace readmeText {
namespace {

constexpr int kMinSize = 4;
constexpr int kMaxSize = 50;

bool isHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

} // namespace

bool isHexColor(std::u32string_view color) {
    if (color.size() != 7 || color.front() != U'#') return false;
    for (char32_t c : color.substr(1))
        if (!isHexDigit(c)) return false;
    return true;
}

Markup readmeRuns(const html::Document& document, const ColorNameCheck& knownColorName) {
    Markup markup;
    int count = 0;
    for (size_t id : document.topLevel()) {
        ++count;
        const html::Node& node = document.node(id);
        if (node.kind == html::NodeKind::Text) {
            markup.runs.push_back(Run{.text = node.text, .node = count});
            continue;
        }
        if (node.kind != html::NodeKind::Element) continue;

        Run run{.text = document.textContent(id), .node = count, .formatted = true};
        std::u32string size = U"12";
        for (const auto& attribute : node.attributes) {
            if (attribute.name == U"name")
                run.family = attribute.value;
            else if (attribute.name == U"size")
                size = attribute.value;
            else if (attribute.name == U"color")
                run.color = attribute.value;
            else if (attribute.name == U"bold")
                run.bold = !attribute.value.empty();
        }
        const auto points = settings::clampWholeNumber(utf::toU8(size), kMinSize, kMaxSize);
        const bool colorOk =
            run.color.starts_with(U'#') ? isHexColor(run.color) : !run.color.empty() && knownColorName(run.color);
        if (points && colorOk) {
            run.size = *points;
        } else {
            run.formatted = false;
            markup.diagnostics.push_back("颜色设置出错：" + utf::toU8(run.color));
        }
        markup.runs.push_back(std::move(run));
    }
    return markup;
}

Markup readmeRuns(std::u32string_view text, const ColorNameCheck& knownColorName) {
    return readmeRuns(html::Document::parse(text), knownColorName);
}

} // namespace readmeText
