#pragma once

#include "sample/sample_workshop.h"

/// The sample workshop's stock, in the tables "locations", "lots", "lot_images", "datasheets" and "transactions".
/// A refusal is thrown as a ServerAnswer.
namespace dizur::sample {

/// The 21 values that the lots of one component share; null for those that `fields` leaves out.
Json metadataOf(const Json& fields);

/// "Skåp A / Låda 1", or null.
Json locationPath(SampleWorkshop& workshop, const Json& locationId);

/// A lot as the server answers it, with its location, its thumbnail and its component's totals.
Json lot(SampleWorkshop& workshop, Id id);

/// What `fields` leaves out is null. It is a component of its own unless it names a `component_id`.
/// Thousands are better added straight to the table, each with a `component_id` and a `quantity`.
Json addLot(SampleWorkshop& workshop, const Json& fields);
Json addLotImage(SampleWorkshop& workshop, Id lotId, const QByteArray& content);

/// Changes the quantity and gives the transaction. `booking` may hold `purpose_text`, `project_id` and
/// `expected_inventory`.
Json book(SampleWorkshop& workshop, Id lotId, qint64 delta, const Json& booking = {});

/// Refuses with 409 when the lot differs from a snapshot that is not null.
void requireUnchanged(SampleWorkshop& workshop, Id lotId, const Json& snapshot);

} // namespace dizur::sample
