/*
 * Writes byte blocks to devices on one worker thread, started by the first write, in queue order.
 * write blocks its caller while four blocks wait, and emptied buffers come back through spare for
 * reuse. The first short write records its device, drops the queue and turns later writes into
 * no-ops. drain waits until nothing is queued or being written, then returns that device or null.
 */
#include "backgroundwriter.h"

#include <QIODevice>

namespace db::formats {

namespace {

const std::size_t MaxQueued = 4;
const std::size_t MaxSpares = 4;

} // namespace

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWriter::write(QIODevice &device, QByteArray &&bytes)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_changed.wait(hold, [this] { return m_queue.size() < MaxQueued || m_failed; });
    if (m_failed)
        return;
    m_queue.push_back({&device, std::move(bytes)});
    hold.unlock();
    m_changed.notify_all();
}

QByteArray BackgroundWriter::spare()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_spares.empty())
        return QByteArray();
    QByteArray room = std::move(m_spares.front());
    m_spares.pop_front();
    return room;
}

QIODevice *BackgroundWriter::drain()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return (m_queue.empty() && !m_writing) || m_failed; });
    return m_failed;
}

QIODevice *BackgroundWriter::failed()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_failed;
}

void BackgroundWriter::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return !m_queue.empty() || m_stopping; });
        // Exits only on stop with an empty queue, so blocks queued before destruction are still
        // written.
        if (m_queue.empty())
            return;
        Block block = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        hold.unlock();
        m_changed.notify_all();
        const bool written = block.device->write(block.bytes) == block.bytes.size();
        hold.lock();
        m_writing = false;
        if (m_spares.size() < MaxSpares) {
            block.bytes.resize(0); // keeps the room for the next block
            m_spares.push_back(std::move(block.bytes));
        }
        // Only the first failing device is kept; later blocks were dropped with the queue.
        if (!written && !m_failed) {
            m_failed = block.device;
            m_queue.clear();
        }
        m_changed.notify_all();
    }
}

} // namespace db::formats
