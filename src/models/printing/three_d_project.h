#pragma once

#include "models/printing/three_d_file.h"
#include "models/printing/three_d_print.h"

/// The tree of a 3D project. The project list and the model library send the same records, each with some of the keys.
namespace dizur {

/// The formats that the model library offers.
enum class PrintFormat { Stl, ThreeMf };

/// "STL" or "3MF"; in lower case it is the extension and the server's key.
QString printFormatName(PrintFormat format);

class ThreeDRevision : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString label() const { return m_json["label"].text(); }
    QString notes() const { return m_json["notes"].text(); }
    QString cadStatus(const QString& whenAbsent = u"–"_s) const { return m_json["cad_status"].text(whenAbsent); }
    QString safetyStatus() const { return m_json["safety_status"].text(u"ej_verifierad"_s); }
    QList<ThreeDFile> files() const { return list<ThreeDFile>("files"); }
    QList<ThreeDPrint> prints() const { return list<ThreeDPrint>("prints"); }
    QList<ThreeDTest> tests() const { return list<ThreeDTest>("tests"); }

    QList<ThreeDFile> files(PrintFormat format) const;
    /// The chosen file of the format, or else the only one.
    std::optional<ThreeDFile> primary(PrintFormat format) const;
    qsizetype printFileCount() const;
    bool hasPrintFile() const { return printFileCount() > 0; }
};

class ThreeDPart : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString name() const { return m_json["name"].text(); }
    QString description() const { return m_json["description"].text(); }
    /// In the model library, the newest first.
    QList<ThreeDRevision> revisions() const { return list<ThreeDRevision>("revisions"); }
    std::optional<ThreeDImage> thumbnail() const;
    QList<ThreeDFile> previewImages() const { return list<ThreeDFile>("preview_images"); }

    std::optional<ThreeDRevision> newestPrintable() const;
    /// How many revisions, images, print files and CAD files it has.
    QString fileSummary() const;
};

/// An ordinary project that a 3D project belongs to.
class ThreeDLink : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString title() const { return m_json["title"].text(); }
    QString projectNumber() const { return shown("repair_project_id"); }
};

class ThreeDProject : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString title(const QString& whenAbsent = {}) const { return m_json["title"].text(whenAbsent); }
    QString goal() const { return m_json["goal"].text(); }
    QString notes() const { return m_json["notes"].text(); }
    bool isArchived() const { return m_json["status"].text() == u"archived"; }
    std::optional<ThreeDImage> cover() const;
    QList<ThreeDLink> links() const { return list<ThreeDLink>("links"); }
    QList<ThreeDPart> parts() const { return list<ThreeDPart>("parts"); }
    /// The project list has this in place of the parts.
    qint64 partsCount() const { return m_json["parts_count"].optTruncated().value_or(0); }

    /// Whether its title and goal hold the lower-case query.
    bool matches(const QString& query) const { return (title() + u' ' + goal()).toLower().contains(query); }
};

/// A project of the model library, with those of its parts that a search leaves.
struct ThreeDLibraryHit {
    ThreeDProject project;
    QList<ThreeDPart> parts;

    bool operator==(const ThreeDLibraryHit&) const = default;
};

/// The model library as loaded, with the texts that a search looks in lower-cased once. Made on a worker, since a
/// library may be long.
class ThreeDModelIndex {
public:
    ThreeDModelIndex() = default;
    explicit ThreeDModelIndex(const QList<ThreeDProject>& projects);

    /// In the order loaded: each project whose title or goal holds the search whole, else with those of its parts
    /// whose name or description hold it. An empty search leaves every project whole.
    QList<ThreeDLibraryHit> search(const QString& search) const;

private:
    QList<ThreeDLibraryHit> m_library;
    QStringList m_projectTexts;
    QList<QStringList> m_partTexts;
};

} // namespace dizur
