#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class QIODevice;

namespace db::formats {

// Writes blocks of bytes to devices on a thread of its own, so that the caller formats the next rows
// while the system copies the last ones into the file. A few blocks wait at most; write() waits beyond
// that, so memory stays small however large the file. After a failed write the rest is dropped and the
// failed device is reported by failed() and drain().
class BackgroundWriter
{
public:
    BackgroundWriter() = default;
    ~BackgroundWriter(); // waits for the queued blocks
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    void write(QIODevice &device, QByteArray &&bytes);
    // An empty array with the room of a block already written, or a new empty one.
    QByteArray spare();
    // Waits until every queued block is written: afterwards the devices may be used directly.
    QIODevice *drain();
    QIODevice *failed();

private:
    void run();

    struct Block {
        QIODevice *device;
        QByteArray bytes;
    };
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Block> m_queue;
    std::deque<QByteArray> m_spares;
    bool m_writing = false;
    bool m_stopping = false;
    QIODevice *m_failed = nullptr;
    std::thread m_thread; // started with the first block
};

} // namespace db::formats
