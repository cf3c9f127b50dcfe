#pragma once

#include "core/json.h"
#include "core/timestamp.h"
#include "models/stock/stock_section.h"

#include <map>

// The names and the JSON documents of the complete stock archive. Other programs read these, so the order of the
// members is part of the format.
namespace dizur {

/// The digits of the time's ISO 8601 text in UTC, for a file name.
QString timeDigits(Timestamp time);

QString archivedImagePath(StockSection section, Id lot, Id image);
QString archivedDatasheetPath(Id lot, Id document);

/// What tells one export from every other.
struct ArchiveIdentity {
    Id ownerId = 0;
    Timestamp time;
    /// Two independent random ids.
    QString nameId;
    QString exportUid;

    QString timeText() const { return time.toUtc().iso(); }
    QString exportId() const { return timeText() + u'-' + exportUid; }
    QString baseName() const { return u"DIZUR_LAGERARKIV_"_s + timeDigits(time) + u'_' + nameId; }
    QString stagingName() const { return u'.' + baseName() + u".part"_s; }
    QString metadataName() const { return baseName() + u"_DEL_000_METADATA.zip"_s; }
    QString mediaName(int number) const { return baseName() + u"_DEL_"_s + paddedText(number, 3) + u".zip"_s; }
    QString indexName() const { return baseName() + u"_INDEX.json"_s; }
};

/// A file's bytes with their digest, which is computed once.
struct Attachment {
    explicit Attachment(QByteArray content);

    QByteArray bytes;
    QString sha256;
};

/// A file inside one of the ZIP parts.
struct ArchivedFile {
    QString path;
    QString sha256;
    qint64 bytes = 0;
    QString part;
};

/// One of the ZIP parts.
struct ArchivePart {
    QString filename;
    QString sha256;
    qint64 bytes = 0;
};

/// The stock as it was read at one moment.
struct StockSnapshot {
    bool includePrivate = false;
    JsonList locations;
    std::map<StockSection, JsonList> sections;
    JsonList aiValues;
    JsonList libraryReferences;

    Json toJson() const;
};

/// All that the archive says about the stock and its attachments.
class ArchiveContents {
public:
    explicit ArchiveContents(StockSnapshot stock) : m_stock(std::move(stock)) {}

    void addImage(StockSection section, const Json& lot, const Json& image, const ArchivedFile& file);
    void addLinkedDatasheet(const Json& lot);
    void addStoredDatasheet(const Json& lot, const Json& datasheet, const ArchivedFile& file);
    void addSources(const JsonList& rows) { m_sources += rows; }

    qsizetype lotCount(StockSection section) const { return m_stock.sections.at(section).size(); }
    qsizetype imageCount() const { return m_images.size(); }
    qsizetype storedPdfCount() const { return m_datasheets.size() - m_linkedOnly; }
    qsizetype linkedOnlyCount() const { return m_linkedOnly; }

    Json stockDocument(const ArchiveIdentity& identity) const;
    Json manifest(const ArchiveIdentity& identity, const QStringList& parts, const QList<ArchivedFile>& files) const;
    Json index(const ArchiveIdentity& identity, const QList<ArchivePart>& parts, qint64 totalMediaBytes) const;

private:
    Json counts() const;

    StockSnapshot m_stock;
    JsonList m_images;
    JsonList m_datasheets;
    JsonList m_sources;
    qsizetype m_linkedOnly = 0;
};

Json partManifest(const ArchiveIdentity& identity, int number, const QList<ArchivedFile>& files);

} // namespace dizur
