#include "core/portable_name.h"

namespace dizur {
namespace {

bool isControl(QChar character)
{
    return character.unicode() < 0x20;
}

bool isReserved(QChar character)
{
    return QStringView(uR"(<>:"/\|?*)").contains(character);
}

bool endsBadly(QStringView name)
{
    return name.endsWith(u'.') || name.endsWith(u' ');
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
    for (const QChar character : name)
        text += isControl(character)
            ? u"\\x"_s + QString::number(character.unicode(), 16).rightJustified(2, u'0').toUpper()
            : QString(character);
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
        if (isControl(character) || isReserved(character))
            character = u'_';
    }
    return name;
}

QString portableFileName(QString name)
{
    name = withoutReservedCharacters(std::move(name));
    while (endsBadly(name))
        name.chop(1);
    return name.isEmpty() || !deviceStem(name).isEmpty() ? u'_' + name : name;
}

QString fileNameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toLower();
}

} // namespace dizur
