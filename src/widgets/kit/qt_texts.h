#pragma once

#include <QString>

class QObject;
class QTranslator;

namespace dizur {

/// Swedish words for what Qt draws itself: the edit menu of text fields, and the file picker with its questions where
/// the system offers no picker of its own. Every other text passes through untranslated.
QTranslator* qtTexts(QObject* parent);

/// What qtTexts() makes of an entry of the text fields' edit menu, such as "&Copy"; Qt names the entries in no other
/// way that a menu's action shows.
QString editMenuText(const char* source);

} // namespace dizur
