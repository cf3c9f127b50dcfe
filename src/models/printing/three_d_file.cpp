/*
 * Sorts attachments into display groups by the ending of their name, and words the size line and
 * the proposed file name of a ThreeDFile. One table holds the groups with their headings and
 * endings, and the lookups in both directions read it, so a new ending belongs there.
 */
#include "models/printing/three_d_file.h"

#include "core/portable_name.h"
#include "core/text.h"

namespace dizur {
namespace {

struct GroupRule {
    ThreeDFileGroup group;
    QString name;
    QStringList extensions;
};

const QList<GroupRule>& groupRules()
{
    using enum ThreeDFileGroup;
    static const QList<GroupRule> rules = {
        {Images, u"Bilder"_s, splitWords(u".jpg .jpeg .png .webp")},
        {PrintFiles, u"Utskriftsfiler"_s, splitWords(u".stl .3mf .gcode")},
        {Cad, u"CAD-original"_s, splitWords(u".step .stp .skp .f3d .blend .fcstd .obj .amf")},
        {Code, u"Konstruktionskod"_s, splitWords(u".scad .py")},
        {Documents, u"Dokument och underlag"_s, splitWords(u".pdf .txt .md .csv .json")},
        {Other, u"Övriga filer"_s, {}},
    };
    return rules;
}

} // namespace

ThreeDFileGroup fileGroup(const QString& name)
{
    // Only the last point counts, in either case of letters: "Del.v2.STL" gives ".stl" and lands
    // in PrintFiles.
    const qsizetype point = name.lastIndexOf(u'.');
    const QString ending = point < 0 ? QString() : name.sliced(point).toLower();
    for (const GroupRule& rule : groupRules()) {
        if (rule.extensions.contains(ending))
            return rule.group;
    }
    return ThreeDFileGroup::Other;
}

QString fileGroupName(ThreeDFileGroup group)
{
    // Each ThreeDFileGroup needs its row in groupRules(), since the iterator is dereferenced
    // without a test for the end.
    return std::ranges::find(groupRules(), group, &GroupRule::group)->name;
}

QString ThreeDFile::sizeAndDigest() const
{
    return shown("size_bytes") + u" byte · SHA-256 "_s + truncate(sha256(), 12) + u'…';
}

QString ThreeDFile::saveName() const
{
    // Both separators, whatever this system uses: the name was given on another, where "C:a.stl" names no drive.
    const QString last = name().section(u'/', -1).section(u'\\', -1);
    // "mapp/" leaves an empty last section and is proposed as "modell.stl", as are "." and "..",
    // which name folders.
    return last.isEmpty() || last == u"." || last == u".." ? u"modell.stl"_s : portableFileName(last);
}

} // namespace dizur
