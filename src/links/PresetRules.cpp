#include "links/PresetRules.h"

namespace links {
namespace {

// Keywords that announce a share's code, and an archive's password. "密码" alone would also
// catch "解压密码", so the drives that say "密码" for their code take it only when 解压 is not
// in front of it.
constexpr std::u32string_view kCode = U"提取码|提取密码|访问码|分享码";
constexpr std::u32string_view kCodeOrPlainPassword = U"提取码|提取密码|访问码|(?<!解压)密码";
constexpr std::u32string_view kPassword = U"解压密码|解压码|压缩包密码";

// "*" is always the wildcard in a rule, so repetition is written "{0,}". Link tails are spelled with precise classes
// instead of "*": posts put links in brackets, Markdown, HTML attributes and right before "，" or "（提取码：…", which
// "*" would swallow.
PresetRule drive(std::u32string_view name, std::u32string_view expression, std::u32string_view domain,
                 std::u32string_view extraction, std::u32string_view note) {
    return {std::u32string(name),
            std::u32string(expression),
            std::u32string(domain),
            std::u32string(extraction),
            std::u32string(kPassword),
            0,
            0,
            0,
            std::u32string(note)};
}

} // namespace

std::vector<PresetRule> presetRules() {
    return {
        drive(U"百度网盘", U"https://pan.baidu.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?", U"https://pan.baidu.com",
              kCode, U"百度网盘 pan.baidu.com/s/…，可省略 https://；链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"阿里云盘", U"https://www\\.(?:aliyundrive|alipan)\\.com/s/[0-9A-Za-z]+", U"", kCode,
              U"阿里云盘 aliyundrive.com、alipan.com 的分享链接，须带 https://。"),
        drive(U"夸克网盘", U"https://pan.quark.cn/s/[0-9A-Za-z]+(?:\\?pwd=[0-9A-Za-z]+)?", U"https://pan.quark.cn",
              kCode, U"夸克网盘 pan.quark.cn/s/…，可省略 https://。"),
        drive(U"天翼云盘", U"https://cloud.189.cn/(?:t/[0-9A-Za-z]+|web/share\\?code=[0-9A-Za-z]+)",
              U"https://cloud.189.cn", kCode, U"天翼云盘 cloud.189.cn/t/… 与 web/share?code=…，“访问码”即提取码。"),
        drive(U"蓝奏云", U"https?://(?:[-0-9A-Za-z]+\\.)?lanzou[a-z]?\\.com/[0-9A-Za-z]+(?:/[0-9A-Za-z]+)?", U"",
              kCodeOrPlainPassword, U"蓝奏云各域名（lanzoui、lanzoux 等）；“密码”即提取码，“解压密码”另计。"),
        drive(U"迅雷云盘", U"https://pan.xunlei.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?",
              U"https://pan.xunlei.com", kCode, U"迅雷云盘 pan.xunlei.com/s/…，链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"123云盘", U"https://www\\.123(?:pan|684|865|912)\\.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?", U"",
              kCode, U"123云盘（123pan.com 及备用域名）的分享链接，须带 https://。"),
        {U"磁力链接", U"magnet:\\?xt=urn:btih:[0-9A-Za-z]{32,40}(?:&[-0-9A-Za-z_.~%=+:/]+){0,}", U"", U"",
         std::u32string(kPassword), 0, 0, 1, U"磁力链接 magnet:?xt=urn:btih:…，含 &dn=、&tr= 参数；备注取前一行。"},
        {U"电驴链接", U"ed2k://\\|file\\|[^|\\r\\n]+\\|\\d+\\|[0-9A-Fa-f]{32}\\|(?:[^|\\s]+\\|){0,}/", U"", U"",
         std::u32string(kPassword), 0, 0, 1, U"电驴链接 ed2k://|file|文件名|大小|哈希|/；备注取前一行。"},
        drive(U"网址链接", U"https?://[-0-9A-Za-z_.~%/?#=&+:@!$]+", U"", kCodeOrPlainPassword,
              U"任意 http、https 网址，遇中文、空白或括号即止；“密码”也作提取码。"),
    };
}

} // namespace links
