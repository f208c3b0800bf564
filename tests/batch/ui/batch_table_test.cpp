// The same post through quarrion-batch and through the program's link table, with the same rules
// of the same system.db, gives the same rows.

#include "app/MainWindow.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"

#include "../../app/ui/SharedClipboard.h"
#include "../../common/ui/FixedDialogs.h"
#include "../../common/ui/ProgramImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A forum post as users save it: links of several drives with codes before and after them,
// archive passwords, a magnet and an ed2k link, one link given twice and one without its scheme.
const QString kPost = QStringLiteral("【资源分享】2024 合集 第一部\n"
                                     "百度网盘：https://pan.baidu.com/s/1AbC-dEf_9 提取码：x7k2\n"
                                     "解压密码：www.example.org\n"
                                     "\n"
                                     "   夸克备用 提取码: q9w8 链接：https://pan.quark.cn/s/0a1b2c3d4e\n"
                                     "蓝奏云 https://wwi.lanzoui.com/iAbC123 密码:5d6f\n"
                                     "磁力：\n"
                                     "magnet:?xt=urn:btih:0123456789ABCDEF0123456789ABCDEF01234567&dn=film.mkv\n"
                                     "ed2k://|file|film.part1.rar|1048576|0123456789ABCDEF0123456789ABCDEF|/\n"
                                     "再发一次：https://pan.baidu.com/s/1AbC-dEf_9\n"
                                     "没有协议的：pan.baidu.com/s/1NoScheme?pwd=ab12 解压码：zip1\n"
                                     "阿里：https://www.alipan.com/s/Xy7z8W9v 提取码 1a2b\n");

struct Row {
    QString index, link, code, remark, type;
};

QString unescapeTsv(const QString& field) {
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

class BatchTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile post(folder.filePath("post.txt"));
        ASSERT_TRUE(post.open(QIODevice::WriteOnly));
        post.write(kPost.toUtf8());
        post.close();
        testing_ui::addProgramImages(folder.path());
        store = std::make_shared<testing_clipboard::Store>();
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->show(); // makes system.db with the preset rules
    }
    void TearDown() override { window.reset(); }

    std::vector<Row> tableRows() {
        std::vector<Row> rows;
        size_t n = 0;
        for (const links::LinkRecord& r : window->linkTablePanel()->records()) {
            auto q = [](const std::u32string& s) {
                return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
            };
            rows.push_back({QString::number(++n), q(r.link), q(r.code), q(r.remark), q(r.type)});
        }
        return rows;
    }

    std::vector<Row> batchRows(const QStringList& rules) {
        QStringList args = {"links", "--db", folder.filePath("system.db"), "--no-header"};
        for (const QString& r : rules)
            args << "--rule" << r;
        args << folder.filePath("post.txt");
        QProcess process;
        process.start(QString::fromUtf8(QUARRION_PROGRAM_DIR) + "/quarrion-batch", args);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        std::vector<Row> rows;
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            EXPECT_EQ(f.size(), 6) << line.toStdString();
            if (f.size() < 6) continue;
            rows.push_back({f[0], unescapeTsv(f[1]), unescapeTsv(f[2]), unescapeTsv(f[3]), unescapeTsv(f[4])});
            EXPECT_EQ(f[5], folder.filePath("post.txt"));
        }
        return rows;
    }

    static void expectSame(const std::vector<Row>& table, const std::vector<Row>& batch) {
        ASSERT_EQ(batch.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(batch[i].index, table[i].index) << i;
            EXPECT_EQ(batch[i].link, table[i].link) << i;
            EXPECT_EQ(batch[i].code, table[i].code) << i;
            EXPECT_EQ(batch[i].remark, table[i].remark) << i;
            EXPECT_EQ(batch[i].type, table[i].type) << i;
        }
    }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    FixedDialogs dialogs{Dialogs::Answer::Yes};
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(BatchTableTest, CompositeRulesGiveTheTablesRows) {
    QStringList names;
    for (QCheckBox* box : window->rulePanel()->listChkVariable()) {
        box->click();
        names << box->text().trimmed();
    }
    ASSERT_GE(names.size(), 5);
    window->findChild<QTabWidget*>("ctrl_multiScreen")->setCurrentIndex(1);
    window->handleMethod(kPost);

    const std::vector<Row> table = tableRows();
    ASSERT_GE(table.size(), 8u); // the post holds links of most presets; their order is the table's
    expectSame(table, batchRows(names));
}

TEST_F(BatchTableTest, OneRuleGivesTheTablesRows) {
    auto* list = window->findChild<QComboBox*>("ctrl_comScreen");
    for (const QString& name : {QStringLiteral("百度网盘"), QStringLiteral("磁力链接")}) {
        window->linkTablePanel()->clearAll();
        list->setCurrentIndex(list->findText(name));
        window->rulePanel()->onChangeScreen();
        window->handleMethod(kPost);
        const std::vector<Row> table = tableRows();
        ASSERT_FALSE(table.empty()) << name.toStdString();
        expectSame(table, batchRows({name}));
    }
}
