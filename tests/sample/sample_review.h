#pragma once

#include "sample/sample_workshop.h"

/// Identity corrections and duplicates, in the tables "identity_revisions" and "separate_pairs".
namespace dizur::sample {

/// The file of an audit of these lots as they are now.
Json auditFile(SampleWorkshop& workshop, const QList<Id>& lotIds);

} // namespace dizur::sample
