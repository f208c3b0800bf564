#include "app/PolledQueue.h"

#include <QElapsedTimer>

void PolledQueue::push(QString text, quint64 generation, std::int64_t journalId) {
    std::lock_guard lock(mutex_);
    items_.push_back({std::move(text), generation, journalId});
    if (posted_) return;
    posted_ = true;
    if (post_) post_();
}

std::size_t PolledQueue::waiting() {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void PolledQueue::hand(const Item& item, const Dispatch& dispatch, const Drop& drop) const {
    if (isRunning(item.generation))
        dispatch(item);
    else
        drop(item.journalId);
}

bool PolledQueue::drain(std::chrono::nanoseconds slice, const Dispatch& dispatch, const Drop& drop) {
    QElapsedTimer timer;
    timer.start();
    do {
        Item next;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) break;
            next = std::move(items_.front());
            items_.pop_front();
        }
        // Outside the lock: the pollers go on handing over while a text is dispatched.
        hand(next, dispatch, drop);
    } while (std::chrono::nanoseconds(timer.nsecsElapsed()) < slice);
    std::lock_guard lock(mutex_);
    posted_ = !items_.empty();
    return posted_;
}

void PolledQueue::drainAll(const Dispatch& dispatch, const Drop& drop) {
    std::deque<Item> waiting;
    {
        std::lock_guard lock(mutex_);
        waiting.swap(items_);
    }
    for (const Item& item : waiting)
        hand(item, dispatch, drop);
}
