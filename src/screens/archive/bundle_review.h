#pragma once

#include "models/archive/inventory_import_bundle.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Lists the parts of a package. Each is reviewed and saved by itself, afresh every time it is opened.
class BundleReview : public Page {
public:
    BundleReview(AppSettings settings, const InventoryImportBundle& bundle);

private:
    View partCard(const Json& part, qsizetype index);

    AppSettings m_settings;
};

} // namespace dizur
