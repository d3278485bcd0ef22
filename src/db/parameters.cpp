/*
 * A thread-local pointer chains the prompts: each constructor installs its provider and keeps the
 * one it replaced, which the destructor restores.
 */
#include "parameters.h"

namespace db {

namespace {
thread_local const ParameterProvider *installed = nullptr;
}

ParameterPrompt::ParameterPrompt(ParameterProvider provider) : m_provider(std::move(provider)), m_previous(installed)
{
    installed = m_provider ? &m_provider : nullptr;
}

ParameterPrompt::~ParameterPrompt()
{
    installed = m_previous;
}

const ParameterProvider *ParameterPrompt::current()
{
    return installed;
}

} // namespace db
