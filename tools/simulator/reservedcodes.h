#pragma once

#include "misbehaviour.h"

#include <QList>
#include <QString>

#include <optional>

namespace simulator
{

// Area codes that no real number has (they start with 0 or 1), each asking the directory to misbehave,
// so a scripted test can trigger a fault by typing the code. The table is in README.md.
struct ReservedCode {
    QString areaCode;
    Misbehaviour misbehaviour;
    QString what;
};

const QList<ReservedCode> &reservedCodes();
std::optional<Misbehaviour> reservedMisbehaviour(const QString &areaCode);

inline constexpr int reservedSlowDelayMs = 2000;

} // namespace simulator
