#include "preprocess/ConvertMap.h"
#include "preprocess/Converter.h"
#include "preprocess/ZhConvert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace preprocess;

namespace {

std::shared_ptr<const ConvertMap> tiny(const ConvertMap::Mapping& rows) {
    return std::make_shared<ConvertMap>(rows);
}

} // namespace

TEST(ConvertMap, HoldsKeysAndProperPrefixes) {
    const ConvertMap map({{U"ab", U"AB"}, {U"a", U"α"}, {U"abcd", U"WXYZ"}});
    EXPECT_EQ(map.size(), 4u); // a, ab, abc, abcd
    const Node a = map[U"a"];
    EXPECT_TRUE(a.is_tail && a.have_child);
    EXPECT_EQ(a.to_word, U"α");
    const Node abc = map[U"abc"];
    EXPECT_FALSE(abc.is_tail);
    EXPECT_TRUE(abc.have_child);
    EXPECT_EQ(abc.to_word, U"abc");
    const Node abcd = map[U"abcd"];
    EXPECT_TRUE(abcd.is_tail);
    EXPECT_FALSE(abcd.have_child);
    const Node none = map[U"zz"];
    EXPECT_TRUE(none.is_original && none.is_tail && !none.have_child);
    EXPECT_TRUE(none.is_original_long_word());
    EXPECT_FALSE(map[U"z"].is_original_long_word());
    EXPECT_TRUE(map.contains(U"abc"));
    EXPECT_FALSE(map.contains(U"b"));
}

TEST(Converter, FewestUnitsThenEarliestCandidate) {
    struct Case {
        ConvertMap::Mapping rows;
        std::u32string in, out;
    };
    const Case cases[] = {
        // XY Z and X YZ tie on two units; the candidate of XY was made first.
        {{{U"XY", U"xy"}, {U"YZ", U"yz"}}, U"XYZ", U"xyZ"},
        // Fewer units beat an earlier phrase: X YZW (2) over XY Z W (3).
        {{{U"XY", U"xy"}, {U"YZW", U"yzw"}, {U"Z", U"z"}}, U"XYZW", U"Xyzw"},
        {{{U"XY", U"xy"}, {U"YZW", U"yzw"}, {U"Z", U"z"}}, U"XYZ", U"xyz"},
        // A text that ends inside a phrase falls back to shorter units at its end.
        {{{U"abcd", U"ABCD"}, {U"a", U"1"}, {U"b", U"2"}}, U"abc", U"12c"},
        {{{U"abcd", U"ABCD"}, {U"ab", U"XY"}}, U"abcabcd", U"XYcABCD"},
        // A phrase that maps to itself keeps its characters from converting.
        {{{U"a", U"1"}, {U"ab", U"ab"}}, U"aab", U"1ab"},
        {{}, U"", U""},
        {{{U"a", U"1"}}, U"", U""},
        {{{U"a", U"1"}}, U"xyz", U"xyz"},
    };
    for (const Case& c : cases) {
        Converter conv(tiny(c.rows));
        EXPECT_EQ(conv.convert(c.in), c.out) << std::string(c.in.begin(), c.in.end());
    }
}

TEST(Converter, FeedInterfaceMatchesConvert) {
    Converter conv(tiny({{U"XY", U"xy"}, {U"YZ", U"yz"}}));
    conv.start();
    for (char32_t c : std::u32string(U"XYZXY"))
        conv.feed(c);
    conv.end();
    EXPECT_EQ(conv.get_result(), U"xyZxy");
}

TEST(Converter, OverlappingChainStaysBounded) {
    // "ab" and "ba" overlap at every character, so no candidate commits before the end; without
    // merging, the candidates would double with every phrase.
    Converter conv(tiny({{U"ab", U"AB"}, {U"ba", U"BA"}, {U"aba", U"XYZ"}}));
    std::u32string text;
    for (int i = 0; i < 50000; ++i)
        text += U"ab";
    const std::u32string out = conv.convert(text);
    EXPECT_LE(conv.peakCandidates(), 8u);
    ASSERT_EQ(out.size(), text.size());
    // Fewest units: "aba"+"ba"+... is beaten by nothing shorter; the earliest tie starts with "aba".
    EXPECT_EQ(out.substr(0, 3), U"XYZ");
}

TEST(Converter, CharactersOutsideTheBmpCountAsOne) {
    Converter conv(tiny({{U"\U00021484", U"A"}, {U"\U00028C4F\U000217B5", U"BC"}, {U"x", U"\U00028C4F"}}));
    EXPECT_EQ(conv.convert(U"\U00021484\U00028C4F\U000217B5x\U000217B5"), U"ABC\U00028C4F\U000217B5");
}

TEST(ZhConvert, SimplifiedToTraditional) {
    struct Case {
        std::u32string in, out;
    } const cases[] = {
        {U"头发", U"頭髮"},
        {U"一伙人", U"一伙人"},
        {U"伙", U"夥"},
        {U"面条", U"麵條"},
        {U"面", U"面"},
        {U"帮助文件", U"說明檔案"},
        {U"帮助文", U"幫助文"},
        {U"", U""},
        {U"abc 123\n", U"abc 123\n"},
        {U"发", U"發"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertS2T(c.in), c.out);
}

TEST(ZhConvert, TraditionalToSimplified) {
    EXPECT_EQ(convertT2S(U"乾隆"), U"乾隆");
    EXPECT_EQ(convertT2S(U"乾"), U"干");
    EXPECT_EQ(convertT2S(U"頭髮"), U"头发");
    EXPECT_EQ(convertT2S(U"著名"), U"著名");
    EXPECT_EQ(convertT2S(U"著"), U"着");
    EXPECT_EQ(convertT2S(U""), U"");
}

// 著 becomes 着 alone and where it reads zhe or zhuo, and stays in the phrases in which OpenCC's
// phrase data keeps it, and in the words those phrases begin.
TEST(ZhConvert, TraditionalZhuStaysInItsPhrases) {
    struct Case {
        std::u32string hant, hans;
    } const cases[] = {
        {U"著作權", U"著作权"},
        {U"顯著", U"显著"},
        {U"名著", U"名著"},
        {U"著者", U"著者"},
        {U"著稱", U"著称"},
        {U"著錄", U"著录"},
        {U"鉅著", U"巨著"},
        {U"合著者", U"合著者"},
        {U"惡名昭著", U"恶名昭著"},
        {U"試著執行", U"试着执行"},
        {U"隨著系統", U"随着系统"},
        {U"著急", U"着急"},
        {U"他寫了一部著作。", U"他写了一部著作。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertT2S(c.hant), c.hans);
}

// Words where 著 reads zhù that the dictionaries lack: kept in both spellings, in running text too.
TEST(ZhConvert, TraditionalZhuWordsOfOurOwn) {
    struct Case {
        std::u32string hant, hans;
    } const cases[] = {
        {U"原著", U"原著"},
        {U"專著", U"专著"},
        {U"編著", U"编著"},
        {U"譯著", U"译著"},
        {U"論著", U"论著"},
        {U"遺著", U"遗著"},
        {U"新著", U"新著"},
        {U"拙著", U"拙著"},
        {U"土著", U"土著"},
        {U"卓著", U"卓著"},
        {U"撰著", U"撰著"},
        {U"大著", U"大著"},
        {U"彰著", U"彰著"},
        {U"著聞", U"著闻"},
        {U"這部電影改編自同名原著。", U"这部电影改编自同名原著。"},
        {U"他編著的專著由土著居民譯著成書。", U"他编著的专著由土著居民译著成书。"},
        {U"功勳卓著，以孝著聞", U"功勋卓著，以孝著闻"},
        {U"专著和编著", U"专著和编著"}, // already simplified
        {U"拿著原稿", U"拿着原稿"},     // 著 as the aspect particle still converts
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertT2S(c.hant), c.hans);
}

// A phrase longer than four characters wins over the shorter phrases it holds.
TEST(ZhConvert, LongestPhraseWins) {
    struct Case {
        std::u32string hans, hant;
    } const cases[] = {
        {U"毛里塔尼亚", U"毛里塔尼亞"}, // not 毛裏 + 塔尼亞
        {U"调制解调器", U"調制解調器"}, // not 調製 + 解調器
        {U"买了一台调制解调器", U"買了一臺調制解調器"},
        {U"调制", U"調製"}, // the shorter phrase alone keeps its own rendering
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertS2T(c.hans), c.hant);
}

TEST(ZhConvert, WordsAfterAPhraseKeepTheirCut) {
    EXPECT_EQ(convertS2T(U"该桌面条目文件"), U"該桌面條目文件");
    EXPECT_EQ(convertS2T(U"章鱼合并不能在一起"), U"章魚合併不能在一起");
    EXPECT_EQ(convertS2T(U"面条目前很贵"), U"麵條目前很貴");
}

TEST(ZhConvert, CommonPhrases) {
    // Everyday sentences with their expected forms in both directions.
    struct Case {
        std::u32string hans, hant;
    } const cases[] = {
        {U"我们今天去图书馆借书。", U"我們今天去圖書館借書。"},
        {U"这个软件可以自动下载网页上的链接。", U"這個軟件可以自動下載網頁上的鏈接。"},
        {U"请输入提取码和解压密码。", U"請輸入提取碼和解壓密碼。"},
        {U"电脑里的文件已经备份到硬盘。", U"電腦裏的文件已經備份到硬盤。"},
        {U"历史书记载了许多国家的变迁。", U"歷史書記載了許多國家的變遷。"},
        {U"学习汉语需要时间和耐心。", U"學習漢語需要時間和耐心。"},
        {U"开车时请注意安全，不要打电话。", U"開車時請注意安全，不要打電話。"},
        {U"这里的风景非常美丽，适合拍照。", U"這裏的風景非常美麗，適合拍照。"},
        {U"医生说他的头发掉得很厉害。", U"醫生說他的頭髮掉得很厲害。"},
        {U"银行的营业时间是上午九点到下午五点。", U"銀行的營業時間是上午九點到下午五點。"},
        {U"请把门关上，外面风很大。", U"請把門關上，外面風很大。"},
        {U"经济发展带动了城市建设。", U"經濟發展帶動了城市建設。"},
        {U"这本书的作者获得了文学奖。", U"這本書的作者獲得了文學獎。"},
        {U"飞机场离市中心很远。", U"飛機場離市中心很遠。"},
        {U"我们一起吃饭，然后去看电影。", U"我們一起喫飯，然後去看電影。"},
        {U"他买了一台新的洗衣机和冰箱。", U"他買了一臺新的洗衣機和冰箱。"},
        {U"孩子们在公园里放风筝。", U"孩子們在公園裏放風箏。"},
        {U"网络连接失败，请检查设置。", U"網絡連接失敗，請檢查設置。"},
        {U"会议记录已经发送给所有参与者。", U"會議記錄已經發送給所有參與者。"},
        {U"天气预报说明天会下雨。", U"天氣預報說明天會下雨。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertS2T(c.hans), c.hant);
        EXPECT_EQ(convertT2S(c.hant), c.hans);
    }
}

TEST(ZhConvert, RegistryServesNamedMaps) {
    EXPECT_NE(MAPS().get(STR_MAP_HANT), nullptr);
    EXPECT_NE(MAPS().get(STR_MAP_HANS), nullptr);
    EXPECT_EQ(MAPS().get("zh-none"), nullptr);
    EXPECT_THROW(Converter("zh-none"), std::out_of_range);
    registery("test-xy", {{U"XY", U"xy"}, {U"YZ", U"yz"}});
    EXPECT_EQ(Converter("test-xy").convert(U"XYZ"), U"xyZ");
    EXPECT_GT(MAPS().get(STR_MAP_HANT)->size(), 40000u);
}
