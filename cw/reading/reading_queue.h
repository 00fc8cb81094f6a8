#pragma once

// Reads transmissions on worker threads and hands their lines back in the
// order the transmissions came, so that the thread that feeds the front end
// (a sound card's, or the one reading a file) never waits for a reading.
//
// A transmission takes a good fraction of a second to read; the front end
// runs far faster than real time. With a worker per core the readings of a
// recording overlap each other and the front end.

#include "cw/reading/line_decoder.h"
#include "cw/transmission.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvanta::cw {

class ReadingQueue
{
  public:
    // workers: threads that read; 0 takes one per core.
    explicit ReadingQueue(ReadingOptions options, std::size_t workers = 0);
    // Waits for the readings under way; what was not yet taken is lost.
    ~ReadingQueue();
    ReadingQueue(const ReadingQueue &) = delete;
    ReadingQueue &operator=(const ReadingQueue &) = delete;

    void add(Transmission transmission);
    // The lines of the transmissions read so far, in the order of the
    // transmissions: a transmission still being read holds back those after it.
    [[nodiscard]] std::vector<DecodedLine> takeReady();
    // Waits until every transmission added is read; their lines, in order.
    [[nodiscard]] std::vector<DecodedLine> takeAll();
    // Transmissions added and not yet taken.
    [[nodiscard]] std::size_t pending() const;

  private:
    void work();
    std::vector<DecodedLine> takeReadyLocked();

    ReadingOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // work to do, or stopping
    std::condition_variable m_read; // a reading finished
    std::deque<std::pair<std::uint64_t, Transmission>> m_waiting;
    std::map<std::uint64_t, std::vector<DecodedLine>> m_done;
    std::uint64_t m_added = 0;
    std::uint64_t m_taken = 0; // the next transmission whose lines are handed back
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace orvanta::cw
