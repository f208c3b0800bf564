// The session store: what a run wrote is what the next run loads, and each capture the poller
// journaled is found exactly once, either in the journal or in the collections; and its writer.
#include "settings/SessionStore.h"
#include "settings/SessionWriter.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using links::LinkRecord;
using session::TextPiece;

namespace {

LinkRecord row(const char32_t* link, const char32_t* code = U"") {
    return {link, code, U"", U"百度网盘"};
}

std::vector<std::u32string> journalTexts(const session::SavedSession& saved) {
    std::vector<std::u32string> texts;
    for (const auto& entry : saved.journal)
        texts.push_back(entry.text);
    return texts;
}

} // namespace

TEST(SessionStore, WhatARunWritesIsWhatTheNextRunLoads) {
    TempFolder folder;
    const auto file = folder / "session.db";
    {
        auto store = session::SessionStore::open(file);
        ASSERT_TRUE(store);
        const std::vector<LinkRecord> first{row(U"https://a/1", U"k1"), row(U"https://a/2")};
        const std::vector<TextPiece> pieces{{"第一段\n", false}, {"第二段", true}};
        ASSERT_TRUE(store->appendCapture(first, {}, std::nullopt, 0));
        ASSERT_TRUE(store->appendCapture({}, pieces, 2, 0));
        const std::vector<LinkRecord> more{row(U"https://a/3")};
        ASSERT_TRUE(store->appendCapture(more, {}, std::nullopt, 0));
        ASSERT_TRUE(store->setScreenModel(1));
    }
    auto store = session::SessionStore::open(file);
    ASSERT_TRUE(store);
    const auto saved = store->load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->links,
              (std::vector<LinkRecord>{row(U"https://a/1", U"k1"), row(U"https://a/2"), row(U"https://a/3")}));
    EXPECT_EQ(saved->text, (std::vector<TextPiece>{{"第一段\n", false}, {"第二段", true}}));
    EXPECT_EQ(saved->textCounter, 2);
    EXPECT_EQ(saved->screenModel, 1);
    EXPECT_TRUE(saved->journal.empty());

    // An edit rewrites its collection; the next capture appends to the rewritten one.
    const std::vector<LinkRecord> edited{row(U"https://a/3"), row(U"https://a/1", U"改")};
    ASSERT_TRUE(store->replaceLinks(edited));
    ASSERT_TRUE(store->replaceText(std::vector<TextPiece>{{"第一段", false}}, 1));
    const std::vector<LinkRecord> next{row(U"https://a/4")};
    ASSERT_TRUE(store->appendCapture(next, {}, std::nullopt, 0));
    const auto reloaded = store->load();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->links,
              (std::vector<LinkRecord>{row(U"https://a/3"), row(U"https://a/1", U"改"), row(U"https://a/4")}));
    EXPECT_EQ(reloaded->text, (std::vector<TextPiece>{{"第一段", false}}));
    EXPECT_EQ(reloaded->textCounter, 1);
}

TEST(SessionStore, AJournaledCaptureIsEitherWaitingOrStoredOnce) {
    TempFolder folder;
    const auto file = folder / "session.db";
    auto store = session::SessionStore::open(file);
    auto journal = session::SessionJournal::open(file);
    ASSERT_TRUE(store && journal);
    const std::int64_t a = journal->append(U"资源 a", 0);
    const std::int64_t b = journal->append(U"正文 b", 1);
    const std::int64_t c = journal->append(U"资源 c", 0);
    ASSERT_TRUE(a && b && c);

    // a is dispatched (its row stored with its entry gone), c dropped; b still waits.
    const std::vector<LinkRecord> rows{row(U"https://a/a")};
    ASSERT_TRUE(store->appendCapture(rows, {}, std::nullopt, a));
    const std::int64_t dropped[] = {c};
    ASSERT_TRUE(store->dropJournal(dropped));

    journal.reset();
    store.reset();
    store = session::SessionStore::open(file);
    ASSERT_TRUE(store);
    const auto saved = store->load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->links, rows);
    ASSERT_EQ(journalTexts(*saved), std::vector<std::u32string>{U"正文 b"});
    EXPECT_EQ(saved->journal.front().id, b);
    EXPECT_EQ(saved->journal.front().mode, 1);
}

TEST(SessionStore, TheLogIsFoldedBackIntoTheFileWhileTheStoreIsOpen) {
    TempFolder folder;
    const auto file = folder / "session.db";
    auto store = session::SessionStore::open(file);
    ASSERT_TRUE(store);
    // Commits go to the write-ahead log; the file itself grows only as the log is folded back.
    const std::vector<TextPiece> capture{{std::string(1 << 20, 'x'), false}};
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(store->appendCapture({}, capture, i + 1, 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(file) < (4u << 20) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(std::filesystem::file_size(file), 4u << 20) << "the log was never folded back";
    const auto saved = store->load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text.size(), 8u);
}

TEST(SessionWriter, WritesInTheOrderHandedOverWithoutHoldingUpTheCallerAndAllBeforeItEnds) {
    TempFolder folder;
    const auto file = folder / "session.db";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> failures = 0;
    {
        auto writer = std::make_unique<session::SessionWriter>(session::SessionStore::open(file),
                                                               [&](const std::string&) { ++failures; });
        // The first write waits for the test: the posts after it return all the same.
        writer->post([released](session::SessionStore& store) {
            released.wait();
            return store.appendCapture(std::vector<LinkRecord>{row(U"https://a/1")}, {}, std::nullopt, 0);
        });
        writer->post([](session::SessionStore& store) {
            return store.replaceLinks(std::vector<LinkRecord>{row(U"https://a/2")});
        });
        writer->post([](session::SessionStore&) { return false; });
        for (int i = 3; i <= 5; ++i)
            writer->post([i](session::SessionStore& store) {
                const std::u32string link = U"https://a/" + std::u32string(1, char32_t(U'0' + i));
                return store.appendCapture(std::vector<LinkRecord>{row(link.c_str())}, {}, i, 0);
            });
        release.set_value();
        writer->drain();
        EXPECT_EQ(failures, 1) << "a failed write is reported once";
        writer->post([](session::SessionStore& store) { return store.setScreenModel(1); });
    } // ended with a write still waiting
    auto store = session::SessionStore::open(file);
    ASSERT_TRUE(store);
    const auto saved = store->load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->links, (std::vector<LinkRecord>{row(U"https://a/2"), row(U"https://a/3"), row(U"https://a/4"),
                                                     row(U"https://a/5")}));
    EXPECT_EQ(saved->textCounter, 5);
    EXPECT_EQ(saved->screenModel, 1) << "the write waiting at the end was made";
}

TEST(SessionStore, AFileThatIsNoDatabaseIsRefusedWithTheReason) {
    TempFolder folder;
    TempFolder::write(folder / "session.db", std::string(4096, 'x'));
    std::string error;
    EXPECT_FALSE(session::SessionStore::open(folder / "session.db", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(session::SessionJournal::open(folder / "session.db"));
    EXPECT_EQ(TempFolder::read(folder / "session.db"), std::string(4096, 'x')) << "the file is left as it was";
}
