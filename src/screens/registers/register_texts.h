#pragma once

#include "models/registers/register_item.h"

namespace dizur {

/// What each register calls things.
struct RegisterTexts {
    static const RegisterTexts& of(RegisterKind kind);

    /// One of its items.
    QString label;
    /// Follows "Lägg till", "Redigera" and "Fotografera".
    QString noun;

    QString title;
    QString heading;
    QString introduction;
    /// Follows the number of items.
    QString counted;
    QString searchLabel;
    QString addLabel;
    QString noMatch;

    QString deleteTitle;
    /// Follows "Ta bort" and the name.
    QString deleteEnding;
    QString photoTitle;

    QString quantityLabel;
    QString unitHint;
    QString alertOff;
};

} // namespace dizur
