#pragma once

#include "models/stock/library_reference.h"

namespace dizur {

/// How far the server has come with one datasheet link of a lot.
class PdfStatus : public Record {
public:
    /// What the user can do about it.
    enum class Offer { None, Queue, Retry, Repair, ChoosePrimary };

    using Record::Record;

    QString url() const { return m_json["url"].text(); }
    bool isPrimary() const { return m_json["primary"].isTrue(); }
    /// Whether the user has chosen it as the document to show.
    bool isPreferred() const { return m_json["preferred"].isTrue(); }
    std::optional<Id> documentId() const { return m_json["document_id"].optInt(); }
    std::optional<Id> jobId() const { return m_json["job"]["id"].optInt(); }
    QString jobError() const { return m_json["job"]["error"].text(); }

    QString stateText() const;
    /// An offer is made only when the row has the id that it needs.
    Offer offer() const;
};

/// What the reference library holds for one stock item.
struct LibrarySnapshot {
    /// The item as the server read it. It goes back unchanged with every change.
    Json identity;
    QList<LibraryReference> items;
    QList<PdfStatus> pdfs;

    /// Throws a type error for a malformed answer.
    static LibrarySnapshot of(const Json& answer);

    /// Favourites first.
    QList<LibraryReference> purchaseLinks() const;
    QStringList unqueuedUrls() const;
};

enum class LinkAction { Add, Edit, Favorite, Delete };

/// The request that changes a purchase link. `entry` is empty for Add, and `link` is null unless adding or editing.
Json linkChange(LinkAction action, const LibraryReference& entry, const Json& identity, const Json& link);

} // namespace dizur
