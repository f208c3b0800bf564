#include "links/PresetRules.h"

namespace links {
namespace {

// Keywords that announce a share's code, and an archive's password, in Simplified and Traditional
// characters. "密码" alone would also catch "解压密码", so the drives take it only when no archive
// word stands in front of it; the English forms of real posts ("Extraction code", "Access code",
// "Password", "Pass", "pwd", "Code") likewise leave an unzip password alone.
constexpr std::u32string_view kCode =
    U"提取码|提取碼|提取密码|提取密碼|访问码|訪問碼|分享码|分享碼|(?<!解压|压缩|缩包|解壓|壓縮|縮包)密[码碼]"
    U"|extraction code|access code|(?<!unzip |archive |zip |rar )pass(?:word|code)?|pwd|code";
constexpr std::u32string_view kPassword = U"解压密码|解壓密碼|解压码|解壓碼|压缩包密码|壓縮包密碼|压缩密码|壓縮密碼"
                                          U"|unzip password|archive password|zip password|rar password";
// The keywords of the second release, which had no Traditional forms.
constexpr std::u32string_view kSecondCode =
    U"提取码|提取密码|访问码|分享码|(?<!解压|压缩|缩包)密码|extraction code|access code"
    U"|(?<!unzip |archive |zip |rar )pass(?:word|code)?|pwd|code";
constexpr std::u32string_view kSecondPassword =
    U"解压密码|解压码|压缩包密码|压缩密码|unzip password|archive password|zip password|rar password";

PresetRule drive(std::u32string_view name, std::u32string_view expression, std::u32string_view domain,
                 std::u32string_view extraction, std::u32string_view password, std::u32string_view note) {
    return {{std::u32string(name), std::u32string(expression), std::u32string(domain), std::u32string(extraction),
             std::u32string(password), 0, 0, 0},
            std::u32string(note)};
}

} // namespace

// "*" is always the wildcard in a rule, so repetition is written "{0,}". Link tails are spelled with precise classes
// instead of "*": posts put links in brackets, Markdown, HTML attributes and right before "，", "。", "#", quotes or
// "（提取码：…", which "*" would swallow.
std::vector<PresetRule> presetRules() {
    return {
        drive(U"百度网盘",
              U"https://pan.baidu.com/(?:s/[-0-9A-Za-z_]+|share/init\\?surl=[-0-9A-Za-z_]+)(?:[?&]pwd=[0-9A-Za-z]+)?",
              U"https://pan.baidu.com", kCode, kPassword,
              U"百度网盘 s/… 与 share/init 两种链接，可省略 https://；链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"阿里云盘", U"(?:https?://)?(?:www\\.)?(?:aliyundrive|alipan)\\.com/s/[0-9A-Za-z]+", U"", kCode,
              kPassword, U"阿里云盘 aliyundrive.com、alipan.com 的分享链接，可省略 https://。"),
        drive(U"夸克网盘", U"https://pan.quark.cn/s/[0-9A-Za-z]+(?:[?&]pwd=[0-9A-Za-z]+)?", U"https://pan.quark.cn",
              kCode, kPassword, U"夸克网盘 pan.quark.cn/s/…，可省略 https://。"),
        drive(U"天翼云盘", U"https://cloud.189.cn/(?:t/[0-9A-Za-z]+|web/share\\?code=[0-9A-Za-z]+)",
              U"https://cloud.189.cn", kCode, kPassword,
              U"天翼云盘 cloud.189.cn/t/… 与 web/share?code=…，“访问码”即提取码。"),
        drive(U"蓝奏云",
              U"(?:https?://)?(?:(?<![-0-9A-Za-z.])[-0-9A-Za-z]{1,63}\\.)?lanzou[a-z]?\\.com/[0-9A-Za-z]+(?:/"
              U"[0-9A-Za-z]+)?",
              U"", kCode, kPassword, U"蓝奏云各域名（lanzoui、lanzoux 等）；“密码”即提取码，“解压密码”另计。"),
        drive(U"迅雷云盘", U"https://pan.xunlei.com/s/[-0-9A-Za-z_]+(?:[?&]pwd=[0-9A-Za-z]+)?",
              U"https://pan.xunlei.com", kCode, kPassword,
              U"迅雷云盘 pan.xunlei.com/s/…，链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"123云盘",
              U"(?:https?://)?(?:www\\.)?123(?:pan|684|865|912)\\.(?:com|cn)/s/[-0-9A-Za-z_]+(?:\\.html)?"
              U"(?:[?&]pwd=[0-9A-Za-z]+)?",
              U"", kCode, kPassword, U"123云盘（123pan.com 及备用域名）的分享链接，可省略 https://。"),
        {{U"磁力链接", U"magnet:\\?xt=urn:btih:[0-9A-Za-z]{32,40}(?:&[-0-9A-Za-z_.~%=+:/]+){0,}", U"", U"",
          std::u32string(kPassword), 0, 0, 1},
         U"磁力链接 magnet:?xt=urn:btih:…，含 &dn=、&tr= 参数；备注取前一行。"},
        {{U"电驴链接", U"ed2k://\\|file\\|[^|\\r\\n]+\\|\\d+\\|[0-9A-Fa-f]{32}\\|(?:[^|\\s]+\\|){0,}/", U"", U"",
          std::u32string(kPassword), 0, 0, 1},
         U"电驴链接 ed2k://|file|文件名|大小|哈希|/；备注取前一行。"},
        drive(U"网址链接",
              U"https?://(?:[-0-9A-Za-z_.~%/?#=+:@!$]|&(?![A-Za-z]{2,8};|#[0-9]{2,5};)){0,}[-0-9A-Za-z_~%/=+@$]", U"",
              kCode, kPassword, U"任意 http、https 网址，遇中文、空白、括号或句末标点即止；“密码”也作提取码。"),
    };
}

std::vector<std::vector<PresetRule>> earlierPresetRules() {
    // The second release's presets differ from today's in their keywords alone.
    std::vector<PresetRule> second = presetRules();
    for (PresetRule& preset : second) {
        if (preset.rule.extraction == kCode) preset.rule.extraction = kSecondCode;
        if (preset.rule.password == kPassword) preset.rule.password = kSecondPassword;
    }
    // The first release's presets, exactly as it stored them.
    constexpr std::u32string_view code = U"提取码|提取密码|访问码|分享码";
    constexpr std::u32string_view codeOrPassword = U"提取码|提取密码|访问码|(?<!解压)密码";
    constexpr std::u32string_view password = U"解压密码|解压码|压缩包密码";
    std::vector<PresetRule> first{
        drive(U"百度网盘", U"https://pan.baidu.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?", U"https://pan.baidu.com",
              code, password, U"百度网盘 pan.baidu.com/s/…，可省略 https://；链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"阿里云盘", U"https://www\\.(?:aliyundrive|alipan)\\.com/s/[0-9A-Za-z]+", U"", code, password,
              U"阿里云盘 aliyundrive.com、alipan.com 的分享链接，须带 https://。"),
        drive(U"夸克网盘", U"https://pan.quark.cn/s/[0-9A-Za-z]+(?:\\?pwd=[0-9A-Za-z]+)?", U"https://pan.quark.cn",
              code, password, U"夸克网盘 pan.quark.cn/s/…，可省略 https://。"),
        drive(U"天翼云盘", U"https://cloud.189.cn/(?:t/[0-9A-Za-z]+|web/share\\?code=[0-9A-Za-z]+)",
              U"https://cloud.189.cn", code, password,
              U"天翼云盘 cloud.189.cn/t/… 与 web/share?code=…，“访问码”即提取码。"),
        drive(U"蓝奏云", U"https?://(?:[-0-9A-Za-z]+\\.)?lanzou[a-z]?\\.com/[0-9A-Za-z]+(?:/[0-9A-Za-z]+)?", U"",
              codeOrPassword, password, U"蓝奏云各域名（lanzoui、lanzoux 等）；“密码”即提取码，“解压密码”另计。"),
        drive(U"迅雷云盘", U"https://pan.xunlei.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?",
              U"https://pan.xunlei.com", code, password,
              U"迅雷云盘 pan.xunlei.com/s/…，链接里 ?pwd= 的提取码会自动取出。"),
        drive(U"123云盘", U"https://www\\.123(?:pan|684|865|912)\\.com/s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?", U"",
              code, password, U"123云盘（123pan.com 及备用域名）的分享链接，须带 https://。"),
        {{U"磁力链接", U"magnet:\\?xt=urn:btih:[0-9A-Za-z]{32,40}(?:&[-0-9A-Za-z_.~%=+:/]+){0,}", U"", U"",
          std::u32string(password), 0, 0, 1},
         U"磁力链接 magnet:?xt=urn:btih:…，含 &dn=、&tr= 参数；备注取前一行。"},
        {{U"电驴链接", U"ed2k://\\|file\\|[^|\\r\\n]+\\|\\d+\\|[0-9A-Fa-f]{32}\\|(?:[^|\\s]+\\|){0,}/", U"", U"",
          std::u32string(password), 0, 0, 1},
         U"电驴链接 ed2k://|file|文件名|大小|哈希|/；备注取前一行。"},
        drive(U"网址链接", U"https?://[-0-9A-Za-z_.~%/?#=&+:@!$]+", U"", codeOrPassword, password,
              U"任意 http、https 网址，遇中文、空白或括号即止；“密码”也作提取码。"),
    };
    return {std::move(first), std::move(second)};
}

} // namespace links
