#pragma once

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Another program holding a database file: a second SQLite connection, in a thread of its own, that takes
// the write lock (BEGIN IMMEDIATE) and lets go after a while or when told, whatever the tested thread is
// doing meanwhile (the engine waits for a lock inside SQLite, with its own thread asleep).
class DatabaseLock
{
public:
    explicit DatabaseLock(QString path) : m_path(std::move(path)) {}
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Returns once the lock is held (false when it could not be taken); lets go after holdMs at most.
    bool take(int holdMs)
    {
        release(); // a hold taken before ends first
        std::unique_lock<std::mutex> guard(m_mutex);
        m_held = m_failed = m_letGo = false;
        m_thread = std::thread([this, holdMs] { hold(holdMs); });
        m_changed.wait(guard, [this] { return m_held || m_failed; });
        return m_held;
    }

    // Lets go now and waits until the lock is gone.
    void release()
    {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_letGo = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    bool heldToTheEnd() const { return m_committed; }

private:
    void hold(int holdMs)
    {
        sqlite3 *connection = nullptr;
        const bool opened = sqlite3_open_v2(m_path.toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE,
                                            nullptr) == SQLITE_OK;
        const bool locked =
            opened && sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        {
            std::unique_lock<std::mutex> guard(m_mutex);
            m_held = locked;
            m_failed = !locked;
            m_changed.notify_all();
            if (locked)
                m_changed.wait_for(guard, std::chrono::milliseconds(holdMs), [this] { return m_letGo; });
        }
        if (locked) m_committed = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(connection);
    }

    QString m_path;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_failed = false, m_letGo = false, m_committed = false;
};
