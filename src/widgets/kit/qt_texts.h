#pragma once

class QObject;
class QTranslator;

namespace dizur {

/// Swedish words for what Qt draws itself: the edit menu of text fields, and the file picker with its questions where
/// the system offers no picker of its own. Every other text passes through untranslated.
QTranslator* qtTexts(QObject* parent);

} // namespace dizur
