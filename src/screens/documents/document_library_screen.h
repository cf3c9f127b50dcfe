#pragma once

#include "screens/documents/document_library.h"
#include "screens/documents/local_documents.h"
#include "widgets/kit/page.h"

namespace dizur {

struct DocumentCommand;

/// The workshop's technical documents: the server's library, and the offline view of the local copies.
class DocumentLibraryScreen : public Page {
public:
    explicit DocumentLibraryScreen(AppSettings settings);

private:
    /// The list holds documents or hits, under one header that keeps its focus when the mode changes.
    using Entry = std::variant<TechnicalDocument, DocumentHit>;

    Task<> start() override;

    View refreshButtons();
    View serverView();
    View commandButtons();
    View searchControls();
    View moreButtons();
    View entryRow(const Entry& entry);
    const QList<Entry>& entries() const;
    QString countLine() const;

    Task<> showDetails(TechnicalDocument document);
    Task<> carryOut(DocumentCommand command, TechnicalDocument document);
    Task<> downloadGroup();
    Task<> showLocal();

    AppSettings m_settings;
    DocumentLibrary m_library{*this, m_settings};
    LocalDocuments m_local{*this, m_settings};
    bool m_showLocal = false;
    Memo<std::tuple<bool, QList<TechnicalDocument>, QList<DocumentHit>>, QList<Entry>> m_entries;
};

} // namespace dizur
