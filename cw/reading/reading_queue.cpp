/*
 * Numbers transmissions as they arrive, lets whichever worker is free read them, and keeps
 * finished lines in a map by number until their turn comes. One mutex guards the waiting queue,
 * the results and the counters, and is released during a reading.
 */
#include "cw/reading/reading_queue.h"

#include <algorithm>
#include <utility>

namespace orvanta::cw {

ReadingQueue::ReadingQueue(ReadingOptions options, std::size_t workers)
    : m_options(std::move(options))
{
    if (workers == 0) {
        // hardware_concurrency may return 0 when the count is unknown; without a worker takeAll
        // would wait forever.
        workers = std::max(1U, std::thread::hardware_concurrency());
    }
    for (std::size_t i = 0; i < workers; ++i) {
        m_workers.emplace_back([this] { work(); });
    }
}

ReadingQueue::~ReadingQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers) {
        worker.join();
    }
}

void ReadingQueue::add(Transmission transmission)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.emplace_back(m_added++, std::move(transmission));
    }
    m_wake.notify_one();
}

void ReadingQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping) {
            return;
        }
        auto [number, transmission] = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The transmission now belongs to this worker alone, so others can add, take or read
        // meanwhile.
        lock.unlock();
        std::vector<DecodedLine> lines = ReadTransmission(transmission, m_options);
        lock.lock();
        m_done.emplace(number, std::move(lines));
        m_read.notify_all();
    }
}

// The caller must hold m_mutex. With 0 and 2 done, only 0 is handed back; 2 stays until 1 is
// finished.
std::vector<DecodedLine> ReadingQueue::takeReadyLocked()
{
    std::vector<DecodedLine> lines;
    for (auto next = m_done.find(m_taken); next != m_done.end(); next = m_done.find(m_taken)) {
        for (DecodedLine &line : next->second) {
            lines.push_back(std::move(line));
        }
        m_done.erase(next);
        ++m_taken;
    }
    return lines;
}

std::vector<DecodedLine> ReadingQueue::takeReady()
{
    const std::lock_guard lock(m_mutex);
    return takeReadyLocked();
}

std::vector<DecodedLine> ReadingQueue::takeAll()
{
    std::unique_lock lock(m_mutex);
    // Equal counts mean that no untaken transmission is still waiting or being read; one added
    // during the wait prolongs it.
    m_read.wait(lock, [this] { return m_done.size() == m_added - m_taken; });
    return takeReadyLocked();
}

std::size_t ReadingQueue::pending() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(m_added - m_taken);
}

} // namespace orvanta::cw
