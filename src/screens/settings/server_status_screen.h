#pragma once

#include "services/account/app_settings.h"
#include "services/settings/server_diagnosis.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Checks the network, the name, HTTPS and the API in turn, and says where the way to the server ends.
class ServerStatusScreen : public Page {
public:
    explicit ServerStatusScreen(const AppSettings& settings);

protected:
    Task<> start() override;

private:
    View summaryCard();
    View resultsCard();
    Task<> check();

    QString m_address;
    ServerDiagnosis m_diagnosis;
    BusyFlag m_checking;
};

} // namespace dizur
