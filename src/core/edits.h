#pragma once

namespace dizur {

/// Lays one member of an edit over the record as stored now, which another computer may have changed since the form
/// was filled: what the user left as it was shown takes the stored value, and what the user changed is kept.
///
///     keepEdited(current.notes, typed.notes, shown.notes);
template <class T>
void keepEdited(T& stored, const T& edited, const T& shown)
{
    if (edited != shown)
        stored = edited;
}

} // namespace dizur
