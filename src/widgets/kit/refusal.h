#pragma once

#include "widgets/kit/value.h"

class QWidget;

namespace dizur {

/// Whether `refusal` names the field labelled `label`, in any letter case and wherever it stands, as words of their
/// own: the label without a closing "*", or without what it says aside (in brackets, or after a comma, a colon, a dash
/// or a question mark), either of the alternatives of "Kapsling / footprint", or the main word of a label of several
/// words ("mängd" of "Nuvarande mängd", "orsak" of "Orsak till korrigering"); each also in its known or plural form
/// ("namnet", "åtgärden"). A word of which the name is only a part ("profilnamn", "antalsgräns") is another word.
bool refusalNames(const QString& refusal, const QString& label);

/// As the user changes `field`, labelled `label`: a refusal on an errorLine() of a variable within the same page,
/// dialog or section that names the field goes.
void withdrawRefusalsNaming(const QWidget* field, const QString& label);

/// Empties every refusal shown on an errorLine() of a variable, in any open page, dialog or section, for which
/// `noLongerHolds` is true, as a refusal that said the session had ended once a new login has succeeded.
void withdrawRefusals(const Callback<bool(const QString&)>& noLongerHolds);

} // namespace dizur
