#pragma once

#include "screens/stock/lot/lot_model.h"
#include "widgets/kit/page.h"
#include "widgets/navigation/destinations.h"

namespace dizur {

/// A lot's own page: on the server, in the local store, or read-only from the offline copy. It answers true when the
/// lot was deleted or its identity changed.
class ComponentDetailScreen : public PageOf<bool> {
public:
    ComponentDetailScreen(AppSettings settings, StockLot lot, std::optional<OfflineComponentDetailData> offline = {});

protected:
    Task<> start() override { return m_model.report(m_model.loadImages()); }

private:
    Views titleActions();
    View body();
    View pictureCard();

    Task<> remove();
    template <class IdentityScreen>
    Task<> openIdentityScreen();

    LotModel m_model;
};

} // namespace dizur
