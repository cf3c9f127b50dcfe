#include "core/portable_name.h"

namespace dizur {
namespace {

bool isControl(QChar character)
{
    return character.unicode() < 0x20;
}

/// Windows holds these, but nobody sees them: DEL and the C1 controls.
bool isInvisibleControl(QChar character)
{
    return character.unicode() >= 0x7F && character.unicode() <= 0x9F;
}

/// The embeddings, overrides and isolates turn what follows around as it is shown: "\u202Egnp.exe" reads "exe.png".
bool isDirectionControl(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

/// Half of a pair without its other half. UTF-8 cannot hold one, so Linux would write each as the same U+FFFD.
bool isLoneSurrogate(QStringView name, qsizetype at)
{
    const QChar unit = name[at];
    if (unit.isHighSurrogate())
        return at + 1 == name.size() || !name[at + 1].isLowSurrogate();
    return unit.isLowSurrogate() && (at == 0 || !name[at - 1].isHighSurrogate());
}

/// The name with each lone surrogate made `replacement`.
QString withLoneSurrogatesAs(QString name, QChar replacement)
{
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (isLoneSurrogate(name, at))
            name[at] = replacement;
    }
    return name;
}

bool isReserved(QChar character)
{
    return QStringView(uR"(<>:"/\|?*)").contains(character);
}

bool endsBadly(QStringView name)
{
    return name.endsWith(u'.') || name.endsWith(u' ');
}

/// Linux's file systems hold 255 bytes of UTF-8 in a name, and Windows 255 UTF-16 units: the bytes run out first.
constexpr qsizetype longestName = 255;

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

/// The name cut to a length that every system holds, at a whole character, keeping a short extension: a long title
/// still ends in ".stl".
QString shortened(const QString& name)
{
    if (utf8Size(name) <= longestName)
        return name;
    constexpr qsizetype longestExtension = 16;
    const qsizetype point = name.lastIndexOf(u'.');
    const QString ending = point > 0 && name.size() - point <= longestExtension ? name.sliced(point) : QString();
    const QStringView stem = QStringView(name).chopped(ending.size());
    qsizetype room = longestName - utf8Size(ending);
    qsizetype kept = 0;
    while (kept < stem.size()) {
        const qsizetype units = stem[kept].isHighSurrogate() && kept + 1 < stem.size() ? 2 : 1;
        room -= utf8Size(stem.sliced(kept, units));
        if (room < 0)
            break;
        kept += units;
    }
    return stem.left(kept).toString() + ending;
}

/// Drops a trailing dot or blank as Windows would.
QString withGoodEnding(QString name)
{
    while (endsBadly(name))
        name.chop(1);
    return name;
}

/// Windows finds the device in the part before the first dot, blanks at its end ignored: "nul .txt" is NUL.
QStringView deviceStem(QStringView name)
{
    QStringView stem = name.left(name.indexOf(u'.'));
    while (stem.endsWith(u' '))
        stem.chop(1);
    static const QStringList devices{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    static const QStringView numbered = u"0123456789\u00B9\u00B2\u00B3";
    const bool isNumbered = stem.size() == 4 && numbered.contains(stem.back())
        && (stem.startsWith(u"COM", Qt::CaseInsensitive) || stem.startsWith(u"LPT", Qt::CaseInsensitive));
    return isNumbered || devices.contains(stem, Qt::CaseInsensitive) ? stem : QStringView();
}

} // namespace

QString shownName(const QString& name)
{
    QString text;
    for (const QChar character : name) {
        const QString code = QString::number(character.unicode(), 16).toUpper();
        if (isControl(character) || isInvisibleControl(character))
            text += u"\\x"_s + code.rightJustified(2, u'0');
        else if (isDirectionControl(character))
            text += u"\\u"_s + code;
        else
            text += character;
    }
    return text;
}

QString nameFault(QStringView name)
{
    if (name.isEmpty())
        return u"ett namn är tomt"_s;
    if (std::ranges::any_of(name, isControl))
        return u"det har ett styrtecken"_s;
    if (const auto reserved = std::ranges::find_if(name, isReserved); reserved != name.end())
        return u"tecknet "_s + *reserved + u" är reserverat"_s;
    if (endsBadly(name))
        return u"ett namn slutar med punkt eller blanksteg"_s;
    if (const QStringView device = deviceStem(name); !device.isEmpty())
        return device.toString() + u" är ett enhetsnamn"_s;
    return {};
}

bool isPortablePath(const QString& path)
{
    return std::ranges::all_of(
        QStringView(path).split(u'/'), [](QStringView name) { return nameFault(name).isEmpty(); });
}

void requirePortablePath(const QString& path)
{
    for (const QStringView name : QStringView(path).split(u'/')) {
        if (const QString fault = nameFault(name); !fault.isEmpty())
            throw Error::format(u"Filnamnet "_s + shownName(path) + u" kan inte sparas i Windows: "_s + fault + u'.');
    }
}

QString withoutReservedCharacters(QString name)
{
    for (QChar& character : name) {
        if (isControl(character) || isInvisibleControl(character) || isReserved(character))
            character = u'_';
    }
    return name;
}

QString portableFileName(QString name)
{
    name.removeIf(isDirectionControl);
    name = withLoneSurrogatesAs(std::move(name), u'_');
    name = withGoodEnding(shortened(withoutReservedCharacters(std::move(name))));
    return name.isEmpty() || !deviceStem(name).isEmpty() ? withGoodEnding(shortened(u'_' + name)) : name;
}

QString fileNameKey(const QString& name)
{
    return withLoneSurrogatesAs(name, QChar::ReplacementCharacter).normalized(QString::NormalizationForm_C).toLower();
}

} // namespace dizur
