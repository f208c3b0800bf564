#pragma once
// A row of the link table. Its 序号 is not stored: it is the row's position plus one.

#include <string>

namespace links {

struct LinkRecord {
    std::u32string link;   // 链接
    std::u32string code;   // 提取码
    std::u32string remark; // 备注: "解压密码：" + the password when one was found, then the remark
    std::u32string type;   // 类型: the name of the rule that found the link

    bool operator==(const LinkRecord&) const = default;
};

} // namespace links
