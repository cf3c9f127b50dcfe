#pragma once

#include "models/review/library_snapshot.h"
#include "models/stock/stock_section.h"
#include "services/api/library_api.h"
#include "widgets/kit/surface.h"

namespace dizur {

class ApiService;

/// "Tekniskt referensbibliotek" of one stock item on the server. Every change is confirmed, sent once and followed by a
/// new read. Build it anew when the item's name or part number changes:
///
///     rebuildOn(nameAndModel, [this] { return make<InventoryLibraryCard>(api, ownerId, section, itemId); })
class InventoryLibraryCard : public Section {
public:
    InventoryLibraryCard(const ApiService& api, Id ownerId, StockSection section, Id itemId);

protected:
    Task<> start() override { return load(); }

private:
    enum class State { Loading, Failed, Loaded };

    View content(State state);
    View sections();
    View entries(const QList<LibraryReference>& list);
    View entry(const LibraryReference& item);
    View linkMenu(const LibraryReference& link);
    View purchaseLinks();
    View pdfRows();
    View pdfRow(const PdfStatus& pdf);
    View pdfButton(const PdfStatus& pdf);

    Task<> load();
    Task<> openLink(QString address);
    /// Runs one change at a time, reports its failure behind `failure`, and then reads the library again.
    Task<> change(QString failure, Action work);
    Task<> manage(LinkAction action, LibraryReference item);
    Task<> queuePdf(QString question, QStringList urls, Action request);
    Task<> queueUrls(QStringList urls);
    Task<> choosePrimary(PdfStatus pdf);
    Task<> sendLink(LinkAction action, LibraryReference item, Json identity);
    /// From over the link's form: false when the user declined the confirmation.
    Task<bool> sendTypedLink(Surface& dialog, LinkAction action, LibraryReference item, Json identity, Json link);
    Task<> sendIfConfirmed(QString question, QString message, Action request);

    LibraryApi m_api;
    Id m_ownerId;
    StockSection m_section;
    Id m_itemId;
    State m_state = State::Loading;
    QString m_failure; ///< why the library could not be read
    LibrarySnapshot m_snapshot;
    Generation m_loads;
    BusyFlag m_busy;
    /// Kept here, so that the result of a change shows where the user made it.
    struct {
        bool specifications = false;
        bool datasheets = false;
        bool pdfs = false;
        bool purchaseLinks = false;
    } m_open;
};

} // namespace dizur
