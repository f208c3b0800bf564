#include "settings/SetupForm.h"

#include <gtest/gtest.h>

#include <map>

using namespace settings;

namespace {

/// A reader over a fixed set of stored keys.
SetupReader storedKeys(std::map<std::string, std::string> keys) {
    return [keys = std::move(keys)](std::string_view key, std::string_view fallback) {
        auto it = keys.find(std::string(key));
        return it == keys.end() ? std::string(fallback) : it->second;
    };
}

} // namespace

TEST(LegalizeTipTime, CorrectsTheSpinBoxText) {
    const std::pair<const char*, int> cases[] = {
        {"abc", 8},
        {"", 8},
        {"  ", 8},
        {"3.5", 8},
        {"1e3", 8},
        {"- 3", 8},
        {"0", 1},
        {"-3", 1},
        {"75", 60},
        {"60", 60},
        {"1", 1},
        {" 12 ", 12},
        {"+7", 7},
        {"99999999999999999999", 60},
        {"-99999999999999999999", 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(legalizeTipTime(text), expected) << "'" << text << "'";
}

TEST(InitialForm, FirstOpenOnAnEmptyTableShowsTheDefaults) {
    const SetupForm form = initialForm(8, storedKeys({}));
    EXPECT_EQ(form, SetupForm{});
    EXPECT_TRUE(form.tipEnabled);
    EXPECT_EQ(form.tipTime, 8);
    EXPECT_TRUE(form.autoSave);
    EXPECT_EQ(form.textCode, "UTF-8");
}

TEST(InitialForm, TooltipsOffShowUntickedWithEight) {
    const SetupForm form = initialForm(0, storedKeys({}));
    EXPECT_FALSE(form.tipEnabled);
    EXPECT_EQ(form.tipTime, 8);
    EXPECT_EQ(formTipTime(form), 0);
    EXPECT_EQ(initialForm(23, storedKeys({})).tipTime, 23);
}

TEST(InitialForm, StoredFlagsAreIntegersAndBadOnesFallBack) {
    const SetupForm form =
        initialForm(8, storedKeys({{"AutoStart", " 2 "}, {"Capture", "yes"}, {"EditEnable", "1"}, {"AutoSave", "0"}}));
    EXPECT_TRUE(form.autoStart); // any non-zero integer
    EXPECT_FALSE(form.capture);  // not an integer: default "0"
    EXPECT_TRUE(form.editEnable);
    EXPECT_FALSE(form.autoSave);
    EXPECT_TRUE(initialForm(8, storedKeys({{"AutoSave", "on"}})).autoSave); // default "1"
}

TEST(InitialForm, OnlyTheSixEncodingNamesAsWrittenAreShown) {
    for (const char* code : {"UTF-8", "GB2312", "GB18030", "GBK", "BIG5", "UTF-16"})
        EXPECT_EQ(initialForm(8, storedKeys({{"TextCode", code}})).textCode, code);
    for (const char* code : {"utf-8", "gbk", " GBK", "latin1", ""})
        EXPECT_EQ(initialForm(8, storedKeys({{"TextCode", code}})).textCode, "UTF-8") << code;
}

TEST(FormRows, WritesEveryKeyAsText) {
    SetupForm form;
    form.tipEnabled = false;
    form.tipTime = 30;
    form.autoStart = true;
    form.autoSave = false;
    form.textCode = "GBK";
    const std::vector<SetupRow> expected = {{"TipTime", "0"},    {"AutoStart", "1"}, {"Capture", "0"},
                                            {"EditEnable", "0"}, {"AutoSave", "0"},  {"TextCode", "GBK"}};
    EXPECT_EQ(formRows(form), expected);
    form.tipEnabled = true;
    EXPECT_EQ(formRows(form).front(), (SetupRow{"TipTime", "30"}));
}
