// An article copied as plain text, shared by the window benchmarks that feed the text box.
#pragma once

#include <QString>

namespace bench {

// Paragraphs of mixed Chinese and Latin text, about `bytes` bytes of UTF-8, different for every
// capture `n`.
inline QString plainArticle(int n, qsizetype bytes) {
    QString text;
    text.reserve(bytes / 2);
    qsizetype utf8 = 0;
    for (int line = 0; utf8 < bytes; ++line) {
        const QString paragraph = QStringLiteral("第%1次捕获第%2段：剪切板里的一段很长的文字，用来测量文本框的速度。"
                                                 "The quick brown fox jumps over the lazy dog 0123456789.\n")
                                      .arg(n)
                                      .arg(line);
        text += paragraph;
        utf8 += paragraph.toUtf8().size();
    }
    return text;
}

} // namespace bench
