#pragma once
// The logbook's tables, version by version. Each step takes a database of the version before
// it to its own; every step stays, so that a logbook of any older version can be brought up to
// date. PRAGMA user_version holds the version.

#include <QStringList>

namespace vx::logbook {

// The statements that take a database from version `to - 1` to version `to` (1 = created).
QStringList SchemaStep(int to);

} // namespace vx::logbook
