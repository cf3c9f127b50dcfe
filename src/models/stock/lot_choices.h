#pragma once

#include <QStringList>

// What the lot forms suggest. The user may always type something else.
namespace dizur {

/// The 19 categories that every workshop starts with.
const QStringList& componentCategories();

/// Those and the given ones, such as the categories in stock, as distinctTexts() orders them.
QStringList categoryChoices(const QStringList& used = {});

const QStringList& unitChoices();
const QStringList& mountingChoices();
const QStringList& packageChoices();

/// Each non-empty text once, in the order of the lower-cased texts. "IC" and "ic" are two.
QStringList distinctTexts(QStringList texts);

} // namespace dizur
