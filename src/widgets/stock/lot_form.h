#pragma once

#include "models/stock/location.h"
#include "models/stock/lot_draft.h"
#include "widgets/kit/fields.h"

namespace dizur {

/// The entry for one field of a draft, under its usual label unless another is given. A mistyped number is marked
/// at once. Add suggestions from lot_choices.h: `lotField(m_draft, &LotDraft::valueUnit).suggestions(unitChoices())`.
TextFieldView lotField(LotDraft& draft, LotDraft::Field field, const QString& label = {});

/// The draft's fields() to save, whose refusal of a mistyped number is about that number's field.
LotFields checkedFields(const LotDraft& draft);

/// "Oplacerad", then every location by its path. A chosen id that the list lacks stays chosen, and shows as
/// `missingLabel`.
FieldView locationPicker(const QString& label, Bound<std::optional<Id>> chosen, Value<QList<Location>> locations,
    const QString& missingLabel = {});

} // namespace dizur
