#pragma once

#include "support/stand_in_server.h"

#include <map>

namespace dizur {

/// The document endpoints of a stand-in server, over a library that its requests really change.
class FakeDocumentLibrary {
public:
    struct Document {
        Json record;
        QByteArray pdf;
        /// With none, the page text is refused.
        QStringList pages;
        /// The ids of its revision group, the current one first.
        QList<Id> group;
    };

    FakeDocumentLibrary(StandInServer& server, Id workshop);
    FakeDocumentLibrary(const FakeDocumentLibrary&) = delete;

    /// Gives the record. The PDF is made up from the title unless one is given.
    Json add(const QString& title, const QStringList& pages = {QStringLiteral("Sida ett")},
        const QString& type = QStringLiteral("manual"), QByteArray pdf = {});
    void addStockItem(const QString& section, Id item, const QString& name);

    /// "GET /api/workshops/7/documents/3/file" for ("GET", "/3/file").
    QString route(const char* verb, const char* tail = "") const;

    std::map<Id, Document> documents;

private:
    Document& documentOf(const ServerRequest& request);
    Json listing(Id afterId) const;
    Json search(const QString& query, qsizetype offset) const;
    Json stockPage(const QString& section) const;
    Json pageText(const ServerRequest& request);
    Json revisions(const Document& document) const;
    /// Refuses a change made to an older read of the document, and gives each change a new token.
    Json changeMetadata(const ServerRequest& request);
    Json changeRevisions(const ServerRequest& request);
    Json changeLinks(const ServerRequest& request, bool attach);

    Id m_workshop;
    JsonList m_stock;
    /// As on a real server, a text's digest is computed once.
    QHash<Id, std::pair<QStringList, Json>> m_pageTexts;
};

} // namespace dizur
