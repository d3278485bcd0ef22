#pragma once

#include "fieldtype.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {

// A value a query asks for as it runs: one its PARAMETERS declare, or a name it does not know.
struct ParameterRequest {
    QString name;
    FieldType type = FieldType::Text;
    bool declared = false; // false: the type is unknown and the answer is taken as text
};

// Answers one request with the text the user gave; nothing when the user gave none or cancelled, which
// cancels the statement (3059) before it changes anything. May also throw an EngineError of its own.
using ParameterProvider = std::function<std::optional<QString>(const ParameterRequest &)>;

// Installs a provider for the statements this thread plans while the object lives; the one it replaces
// comes back afterwards. Without one a statement that needs a value raises 3061.
class ParameterPrompt
{
public:
    explicit ParameterPrompt(ParameterProvider provider);
    ~ParameterPrompt();
    ParameterPrompt(const ParameterPrompt &) = delete;
    ParameterPrompt &operator=(const ParameterPrompt &) = delete;

    // The provider in force on this thread, or null.
    static const ParameterProvider *current();

private:
    ParameterProvider m_provider;
    const ParameterProvider *m_previous = nullptr;
};

} // namespace db
