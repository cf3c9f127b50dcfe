#pragma once

#include "widgets/kit/value.h"

class QWidget;

namespace dizur {

/// As the user changes `field`, labelled `label`: a refusal on an errorLine() of a variable within the same page,
/// dialog or section that names the label goes. A label's closing "*" is no part of its name.
void withdrawRefusalsNaming(const QWidget* field, const QString& label);

/// Empties every refusal shown on an errorLine() of a variable, in any open page, dialog or section, for which
/// `noLongerHolds` is true, as a refusal that said the session had ended once a new login has succeeded.
void withdrawRefusals(const Callback<bool(const QString&)>& noLongerHolds);

} // namespace dizur
