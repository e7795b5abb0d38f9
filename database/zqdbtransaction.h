#pragma once

#include <functional>

class zqdatabase;

// Scoped transaction on a connection, made on the stack inside a job. The outermost scope runs
// BEGIN IMMEDIATE and COMMIT; a scope opened inside another is a savepoint of it. Leaving the scope
// commits unless rollback() ran, so saves that must be all or nothing call rollback() on failure.
class zqdbtransaction
{
public:
    explicit zqdbtransaction(zqdatabase *db);
    ~zqdbtransaction();
    zqdbtransaction(const zqdbtransaction &) = delete;
    zqdbtransaction &operator=(const zqdbtransaction &) = delete;

    // Runs work in one transaction on the connection (null: false): committed when work gives true, rolled
    // back otherwise, so a multi-row save is all or nothing. True only after the commit.
    static bool inOne(zqdatabase *db, const std::function<bool()> &work);

    bool isBegun() const { return m_begun; }
    // False when the commit failed; the changes are then rolled back.
    bool commit();
    void rollback();

private:
    zqdatabase *m_db;
    bool m_begun = false;
    bool m_finished = false;
    int m_level = 0;
};
