#pragma once

#include "engine.h"
#include "engineerror.h"

namespace db {

// One level of a workspace's transaction, rolled back unless committed: the changes made in its scope
// are kept whole or not at all.
class WorkspaceTransaction
{
public:
    explicit WorkspaceTransaction(Workspace workspace = Engine::instance().defaultWorkspace())
        : m_workspace(std::move(workspace))
    {
        m_workspace.beginTrans();
    }
    ~WorkspaceTransaction()
    {
        if (m_done)
            return;
        try {
            m_workspace.rollback();
        } catch (const EngineError &) {
            // The failure that brought us here is the one worth reporting.
        }
    }
    WorkspaceTransaction(const WorkspaceTransaction &) = delete;
    WorkspaceTransaction &operator=(const WorkspaceTransaction &) = delete;

    void commit()
    {
        m_done = true;
        m_workspace.commitTrans();
    }

private:
    Workspace m_workspace;
    bool m_done = false;
};

} // namespace db
