#pragma once

#include "core/task.h"

#include <QString>

namespace dizur {

class BomModel;
class Surface;

/// Asks for a name and a project, and saves.
Task<> saveBom(Surface& page, BomModel& model);
Task<> openSavedBom(Surface& page, BomModel& model);
/// Begins a new list, once the user agrees to lose one that was pasted or imported and not saved.
Task<> newBom(Surface& page, BomModel& model);
/// Reads a list from a file that the user picks, lets them map a table's columns, and checks it.
Task<> importBomFile(Surface& page, BomModel& model);

} // namespace dizur
